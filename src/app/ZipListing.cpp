// The listing of a ZIP archive, with damaged members marked and the total size bounded.
#include "app/ZipListing.h"

#include "app/DecompressionStream.h"
#include "app/ZipLoader.h"
#include "base/SysUtils.h"

#include <zlib.h>

#include <memory>
#include <string>

namespace {

// Turns an archive into one text: a heading, then each member's name and content in directory
// order, with a marker where the content cannot be read or fails its checksum. WriteZipListing
// steps the loader from entry to entry; TListingWriter prepares the current member, reads it whole
// into memory and only then writes it. Output passes through one Write, whose running count is
// what the limit is measured against.
class TListingWriter {
public:
  TListingWriter(TStream& Out, int64_t Limit) : FOut(Out), FLimit(Limit) {}

  void Write(const void* Buffer, int64_t Count) {
    FOut.WriteBuffer(Buffer, Count);
    FWritten += Count;
  }
  void Write(const std::string& S) { Write(S.data(), static_cast<int64_t>(S.size())); }

  // The member's content; a member the listing has no room for stops it.
  void WriteMember(TZipFileLoader& Loader) {
    if (!Loader.PrepareStream()) {
      if (Loader.MemberDamaged()) Write(ZipDamagedMarker);
      return;
    }
    int64_t Size = Loader.StreamSize;
    if (Size <= 0) return;
    // Tested before the allocation: with a limit of 1000 and 990 bytes written, a member of 10
    // bytes fits and one of 11 raises.
    if (Size > FLimit - FWritten)
      throw EReportException(Format("The archive member \"%s\" unpacks to %lld bytes, more than can be pasted",
                                    Loader.CurrentFileName.c_str(), static_cast<long long>(Size)));
    auto Content = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(Size));
    if (!ReadContent(*Loader.DStream, Content.get(), Size)) {
      Write(ZipDamagedMarker);
      return;
    }
    uLong Crc = crc32_z(0, reinterpret_cast<const Bytef*>(Content.get()), static_cast<z_size_t>(Size));
    if (Crc != Loader.CentralHdr.Crc32) Write(ZipCrcMarker);
    Write(Content.get(), Size);
  }

private:
  // False when the data ends early or is not deflate.
  static bool ReadContent(TStream& Source, char* Buffer, int64_t Size) {
    try {
      for (int64_t Done = 0; Done < Size;) {
        int64_t Got = Source.Read(Buffer + Done, Size - Done);
        if (Got <= 0) return false;
        Done += Got;
      }
    } catch (const EDecompressionError&) {
      return false;
    }
    return true;
  }

  TStream& FOut;
  int64_t FLimit;
  int64_t FWritten = 0;
};

}  // namespace

bool WriteZipListing(TStream& Data, TStream& Out, int64_t Limit) {
  TZipFileLoader Loader(Data);
  if (!Loader.ReadHeader()) return false;
  TListingWriter Writer(Out, Limit);
  Writer.Write("Zip Format\n");
  Loader.FirstEntry();
  // Reading a member moves the stream the directory is read from, so the loader is told to go back
  // to its saved place each time.
  while (Loader.NextEntry(true)) {
    Writer.Write("File: " + Loader.CurrentFileName);
    Writer.WriteMember(Loader);
    Writer.Write("\n");
  }
  if (Loader.ArchiveDamaged()) Writer.Write(std::string(ZipDamagedArchiveLine) + "\n");
  return true;
}
