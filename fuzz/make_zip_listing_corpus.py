#!/usr/bin/env python3
"""Writes the seed corpus of the ZIP listing fuzzer into fuzz/corpus/zip_listing/: archives
stored and deflated, empty, with directories, a comment or ZIP64 records, and damaged forms."""
import io
import os
import struct
import zipfile

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus', 'zip_listing')
EXAMPLE = [('a.txt', b'ab\n'), ('b/', b'')]


def save(name, data):
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(data)


def archive(members, comment=b'', method=zipfile.ZIP_STORED):
    b = io.BytesIO()
    with zipfile.ZipFile(b, 'w', method) as z:
        for name, data in members:
            z.writestr(name, data)
        z.comment = comment
    return b.getvalue()


def patch(data, offset, fmt, value):
    x = bytearray(data)
    struct.pack_into(fmt, x, offset, value)
    return bytes(x)


def zip64_end_record(data):
    """The archive with a ZIP64 end record and locator, and the classic record pointing to them."""
    end = data.rfind(b'PK\x05\x06')
    size, offset = struct.unpack('<II', data[end + 12:end + 20])
    record = struct.pack('<IQHHIIQQQQ', 0x06064B50, 44, 45, 45, 0, 0, 2, 2, size, offset)
    locator = struct.pack('<IIQI', 0x07064B50, 0, end, 1)
    classic = bytearray(data[end:])
    classic[8:12] = b'\xff\xff\xff\xff'
    classic[16:20] = b'\xff\xff\xff\xff'
    return data[:end] + record + locator + bytes(classic)


def main():
    os.makedirs(OUT, exist_ok=True)
    stored = archive(EXAMPLE)
    save('example-stored.zip', stored)
    save('example-deflated.zip', archive(EXAMPLE, method=zipfile.ZIP_DEFLATED))
    save('empty.zip', archive([]))
    save('directories.zip', archive([('d/', b''), ('d/e/', b''), ('d/e/f.txt', b'f\n')], method=zipfile.ZIP_DEFLATED))
    save('comment.zip', archive(EXAMPLE, comment=b'an archive comment'))
    save('mixed.zip', archive([('s.txt', b'stored text\n'), ('t.txt', b'one\ntwo\n' * 50)], method=zipfile.ZIP_DEFLATED))
    b = io.BytesIO()
    with zipfile.ZipFile(b, 'w', zipfile.ZIP_DEFLATED) as z:
        with z.open('big.txt', 'w', force_zip64=True) as f:
            f.write(b'zip64 member\n')
    save('zip64-member.zip', b.getvalue())
    save('zip64-end-record.zip', zip64_end_record(stored))

    end = stored.rfind(b'PK\x05\x06')
    first = stored.find(b'PK\x01\x02')
    second = stored.find(b'PK\x01\x02', first + 1)
    save('damaged-dir-offset.zip', patch(stored, end + 16, '<I', 0x7FFFFF00))
    save('dir-offset-above-2GiB.zip', patch(stored, end + 16, '<I', 0x80000000))
    save('damaged-entry-count.zip', patch(stored, end + 8, '<H', 60000))
    save('damaged-name-length.zip', patch(stored, first + 28, '<H', 5000))
    save('damaged-local-offset.zip', patch(stored, first + 42, '<I', 0xFFFFFFF0))
    save('damaged-compressed-size.zip', patch(stored, first + 20, '<I', 0xFFFFFFFF))
    save('damaged-crc.zip', patch(stored, first + 16, '<I', 1))
    save('overlapping-members.zip', patch(stored, second + 42, '<I', 0))
    save('truncated-archive.zip', stored[:len(stored) // 2] + stored[-22:])

    deflated = archive([('t.txt', b'one\ntwo\nthree\n' * 20)], method=zipfile.ZIP_DEFLATED)
    entry = deflated.find(b'PK\x01\x02')
    save('bomb-claimed-size.zip', patch(deflated, entry + 24, '<I', 4000000000))
    save('truncated-deflate.zip', patch(deflated, entry + 20, '<I', 3))
    save('not-deflate.zip', patch(deflated, 30 + len('t.txt'), '<B', 0xFF))
    save('not-a-zip.txt', b'<html><body>plain text</body></html>\n')


if __name__ == '__main__':
    main()
