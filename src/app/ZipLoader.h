// TZipFileLoader: walks the central directory of a ZIP archive and gives each member's data,
// stored or through an inflating stream. The archive is outside data: every offset and size it
// holds is checked against the data before it is used.
#pragma once

#include "base/Exceptions.h"
#include "base/Streams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A value outside the range its type holds.
class ERangeError : public Exception {
public:
  ERangeError() : Exception("Range check error") {}
};

// The fixed part of a central directory file header (46 bytes, little-endian).
struct TZipCentralHeader {
  uint32_t Signature = 0;
  uint16_t VersionMadeBy = 0;
  uint16_t VersionNeeded = 0;
  uint16_t Flags = 0;
  uint16_t CompressionMethod = 0;
  uint16_t Time = 0;
  uint16_t Date = 0;
  uint32_t Crc32 = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t FileNameLength = 0;
  uint16_t ExtraFieldLength = 0;
  uint16_t CommentLength = 0;
  uint16_t DiskNumber = 0;
  uint16_t InternalAttributes = 0;
  uint32_t ExternalAttributes = 0;
  uint32_t LocalHeaderOffset = 0;
};

class TZipFileLoader {
public:
  explicit TZipFileLoader(TStream& AStream);
  virtual ~TZipFileLoader();
  TZipFileLoader(const TZipFileLoader&) = delete;
  TZipFileLoader& operator=(const TZipFileLoader&) = delete;

  // Finds the end-of-central-directory record in the last 4096 bytes, the one nearest the end.
  // A central directory offset beyond 2 GiB raises ERangeError.
  bool ReadHeader();
  void FirstEntry();
  bool NextEntry(bool RestoreLastPosition);
  // The central entry at the current position; false past the last member, or when the entry
  // does not lie whole inside the directory (ArchiveDamaged then tells).
  bool ReadEntry();
  // False when the current member's local header or data lies outside the archive's members, or
  // overlaps another member (MemberDamaged then tells).
  bool PrepareStream();
  void FreeStream();

  // The directory cannot hold the members it claims, or an entry of it is cut short.
  bool ArchiveDamaged() const { return FArchiveDamaged; }
  // The current member's local header or data is missing, out of place or overlapping.
  bool MemberDamaged() const { return FMemberDamaged; }

  TStream& Stream;
  // Stream itself for a stored member, else an owned inflating stream; none when not prepared.
  TStream* DStream = nullptr;
  // Bytes as stored in the archive.
  std::string CurrentFileName;
  std::string Extra_Field;
  int64_t LastEntryPosition = 0;
  int32_t nEntries = 0;
  int32_t CenDirPos = 0;
  int32_t CurrentEntry = -1;
  // Wide enough for the 4 GiB a member can claim.
  int64_t StreamSize = 0;
  TZipCentralHeader CentralHdr;

private:
  // Where a member's local header and data lie: [Start, End) of Stream.
  struct TSpan {
    int64_t Start;
    int64_t End;
    int32_t Entry;
  };
  // The span of the member of H, reading its local header; false when that header is not where
  // H says or the member's data runs out of the members' area.
  bool MemberSpan(const TZipCentralHeader& H, TSpan& Span, int64_t& DataStart);
  // Which members overlap another, from the spans of every member; once per walk.
  void FindOverlaps();

  // Where the end record begins: the directory lies before it, the members before the directory.
  int64_t FEndPos = 0;
  bool FArchiveDamaged = false;
  bool FMemberDamaged = false;
  bool FOverlapsKnown = false;
  std::vector<bool> FOverlapping;
  std::unique_ptr<TStream> FInflater;
};
