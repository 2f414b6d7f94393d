// TZipFileLoader: the central directory walk, with every offset and size checked before use.
#include "app/ZipLoader.h"

#include "app/DecompressionStream.h"
#include "base/Exceptions.h"

#include <algorithm>
#include <climits>

namespace {

// Finds a ZIP archive's central directory, walks its entries and opens the data of the current
// one. ReadHeader comes first, as it sets the directory position, entry count and end bound the
// rest relies on; FirstEntry and NextEntry then load one header at a time, and PrepareStream opens
// the member of the header last loaded. All of them move the position of one shared Stream, so a
// caller that touches member data between entries must have NextEntry restore it.
constexpr uint32_t EndSignature = 0x06054B50;
constexpr uint32_t CentralSignature = 0x02014B50;
constexpr uint32_t LocalSignature = 0x04034B50;
constexpr int64_t EndRecordSize = 22;
constexpr int64_t CentralHeaderSize = 46;
constexpr int64_t LocalHeaderSize = 30;
constexpr int64_t EndSearchSize = 4096;

uint16_t Le16(const unsigned char* P) { return static_cast<uint16_t>(P[0] | P[1] << 8); }
uint32_t Le32(const unsigned char* P) {
  return static_cast<uint32_t>(P[0]) | static_cast<uint32_t>(P[1]) << 8 | static_cast<uint32_t>(P[2]) << 16 |
         static_cast<uint32_t>(P[3]) << 24;
}

TZipCentralHeader ParseCentralHeader(const unsigned char* P) {
  TZipCentralHeader H;
  H.Signature = Le32(P);
  H.VersionMadeBy = Le16(P + 4);
  H.VersionNeeded = Le16(P + 6);
  H.Flags = Le16(P + 8);
  H.CompressionMethod = Le16(P + 10);
  H.Time = Le16(P + 12);
  H.Date = Le16(P + 14);
  H.Crc32 = Le32(P + 16);
  H.CompressedSize = Le32(P + 20);
  H.UncompressedSize = Le32(P + 24);
  H.FileNameLength = Le16(P + 28);
  H.ExtraFieldLength = Le16(P + 30);
  H.CommentLength = Le16(P + 32);
  H.DiskNumber = Le16(P + 34);
  H.InternalAttributes = Le16(P + 36);
  H.ExternalAttributes = Le32(P + 38);
  H.LocalHeaderOffset = Le32(P + 42);
  return H;
}

// The name, extra field and comment follow the fixed 46 bytes, so this is the distance from their
// end to the next header.
int64_t VariableSize(const TZipCentralHeader& H) {
  return int64_t{H.FileNameLength} + H.ExtraFieldLength + H.CommentLength;
}

bool ReadWhole(TStream& Stream, void* Buffer, int64_t Count) { return Stream.Read(Buffer, Count) == Count; }

}  // namespace

TZipFileLoader::TZipFileLoader(TStream& AStream) : Stream(AStream) {}

TZipFileLoader::~TZipFileLoader() { FreeStream(); }

bool TZipFileLoader::ReadHeader() {
  int64_t Start = std::max<int64_t>(Stream.GetSize() - EndSearchSize, 0);
  Stream.Seek(Start, soBeginning);
  unsigned char Buffer[EndSearchSize];
  int64_t Got = Stream.Read(Buffer, EndSearchSize);
  for (int64_t I = Got - EndRecordSize; I >= 0; --I) {
    if (Le32(Buffer + I) != EndSignature) continue;
    uint32_t Offset = Le32(Buffer + I + 16);
    if (Offset > static_cast<uint32_t>(INT32_MAX)) throw ERangeError();
    CenDirPos = static_cast<int32_t>(Offset);
    nEntries = Le16(Buffer + I + 8);
    FEndPos = Start + I;
    // Three entries need at least 3 * 46 = 138 bytes, so a directory at 900 with the end record at
    // 1000 is marked damaged. The walk may still go on and give the entries that do fit.
    FArchiveDamaged = CenDirPos > FEndPos || nEntries * CentralHeaderSize > FEndPos - CenDirPos;
    return true;
  }
  return false;
}

void TZipFileLoader::FirstEntry() {
  FreeStream();
  Stream.Seek(CenDirPos, soBeginning);
  LastEntryPosition = CenDirPos;
  CurrentEntry = -1;
}

bool TZipFileLoader::NextEntry(bool RestoreLastPosition) {
  if (RestoreLastPosition) Stream.Seek(LastEntryPosition, soBeginning);
  ++CurrentEntry;
  return ReadEntry();
}

bool TZipFileLoader::ReadEntry() {
  if (CurrentEntry >= nEntries) return false;
  int64_t Position = Stream.GetPosition();
  unsigned char Fixed[CentralHeaderSize];
  if (Position + CentralHeaderSize > FEndPos || !ReadWhole(Stream, Fixed, CentralHeaderSize)) {
    FArchiveDamaged = true;
    return false;
  }
  TZipCentralHeader H = ParseCentralHeader(Fixed);
  if (H.Signature != CentralSignature || Position + CentralHeaderSize + VariableSize(H) > FEndPos) {
    FArchiveDamaged = true;
    return false;
  }
  CentralHdr = H;
  CurrentFileName.resize(H.FileNameLength);
  Extra_Field.resize(H.ExtraFieldLength);
  if (!ReadWhole(Stream, CurrentFileName.data(), H.FileNameLength) ||
      !ReadWhole(Stream, Extra_Field.data(), H.ExtraFieldLength)) {
    FArchiveDamaged = true;
    return false;
  }
  // Past the comment lies the next header, which is where NextEntry(true) resumes.
  LastEntryPosition = Stream.Seek(H.CommentLength, soCurrent);
  return true;
}

bool TZipFileLoader::MemberSpan(const TZipCentralHeader& H, TSpan& Span, int64_t& DataStart) {
  // Members lie before the directory, which lies before the end record.
  int64_t MembersEnd = std::min<int64_t>(CenDirPos, FEndPos);
  Span.Start = H.LocalHeaderOffset;
  if (Span.Start + LocalHeaderSize > MembersEnd) return false;
  Stream.Seek(Span.Start, soBeginning);
  unsigned char Local[LocalHeaderSize];
  if (!ReadWhole(Stream, Local, LocalHeaderSize) || Le32(Local) != LocalSignature) return false;
  // The local header has name and extra lengths of its own, which can differ from the central
  // ones. With a header at 100, a 5-byte name and no extra field, the data starts at 100 + 30 + 5
  // = 135.
  DataStart = Span.Start + LocalHeaderSize + Le16(Local + 26) + Le16(Local + 28);
  Span.End = DataStart + H.CompressedSize;
  return Span.End <= MembersEnd;
}

void TZipFileLoader::FindOverlaps() {
  FOverlapping.assign(static_cast<size_t>(nEntries), false);
  std::vector<TSpan> Spans;
  int64_t Position = CenDirPos;
  unsigned char Fixed[CentralHeaderSize];
  for (int32_t E = 0; E < nEntries; ++E) {
    Stream.Seek(Position, soBeginning);
    // A broken entry ends the scan as it ends the walk; the spans found so far are still compared.
    if (Position + CentralHeaderSize > FEndPos || !ReadWhole(Stream, Fixed, CentralHeaderSize)) break;
    TZipCentralHeader H = ParseCentralHeader(Fixed);
    if (H.Signature != CentralSignature) break;
    Position += CentralHeaderSize + VariableSize(H);
    TSpan S{0, 0, E};
    int64_t DataStart = 0;
    if (MemberSpan(H, S, DataStart)) Spans.push_back(S);
  }
  std::sort(Spans.begin(), Spans.end(), [](const TSpan& A, const TSpan& B) { return A.Start < B.Start; });
  // A span that starts before the furthest end so far overlaps the span that reached it.
  const TSpan* Furthest = nullptr;
  for (const TSpan& S : Spans) {
    // Comparing with the furthest end, not just the previous span, matters for nesting: with
    // [0,100), [10,20) and [50,60), the third overlaps the first although it clears the second.
    // Spans that only touch do not count.
    if (Furthest && S.Start < Furthest->End) {
      FOverlapping[static_cast<size_t>(S.Entry)] = true;
      FOverlapping[static_cast<size_t>(Furthest->Entry)] = true;
    }
    if (!Furthest || S.End > Furthest->End) Furthest = &S;
  }
  FOverlapsKnown = true;
}

bool TZipFileLoader::PrepareStream() {
  FreeStream();
  FMemberDamaged = false;
  // The scan moves Stream, so it has to come before the seek to the member's data.
  if (!FOverlapsKnown) FindOverlaps();
  TSpan Span{0, 0, CurrentEntry};
  int64_t DataStart = 0;
  if (CurrentEntry < 0 || CurrentEntry >= nEntries || !MemberSpan(CentralHdr, Span, DataStart) ||
      FOverlapping[static_cast<size_t>(CurrentEntry)]) {
    FMemberDamaged = true;
    return false;
  }
  Stream.Seek(DataStart, soBeginning);
  if (CentralHdr.CompressionMethod == 0) {
    // Nothing ends this stream at the member's last byte, so the reader must take no more than
    // StreamSize bytes from it.
    DStream = &Stream;
    StreamSize = CentralHdr.CompressedSize;
  } else {
    FInflater = std::make_unique<TMyDecompressionStream>(Stream, CentralHdr.CompressedSize,
                                                         CentralHdr.UncompressedSize, CentralHdr.Crc32);
    DStream = FInflater.get();
    StreamSize = CentralHdr.UncompressedSize;
  }
  return true;
}

void TZipFileLoader::FreeStream() {
  // For an inflated member DStream points into FInflater, so it is cleared before its target goes;
  // for a stored one Stream belongs to the caller and is left alone.
  DStream = nullptr;
  FInflater.reset();
}
