// Small ZIP archives built byte by byte, with the places of their records, so that tests can
// damage any field.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct TZipMember {
  std::string Name;
  std::string Content;
  bool Deflate = false;
};

// The positions are byte offsets from the start of Bytes, with one entry in each vector per
// member, in member order.
struct TZipImage {
  std::string Bytes;
  std::vector<size_t> LocalHeaders;
  std::vector<size_t> CentralEntries;
  size_t EndRecord = 0;

  // Writes the low byte first, as ZIP stores its numbers. at() throws for a position outside the
  // archive, so a wrong offset cannot make it longer.
  void Put16(size_t At, uint16_t V) {
    for (int I = 0; I < 2; ++I) Bytes.at(At + I) = static_cast<char>(V >> (8 * I));
  }
  void Put32(size_t At, uint32_t V) {
    for (int I = 0; I < 4; ++I) Bytes.at(At + I) = static_cast<char>(V >> (8 * I));
  }
  // Fields of the central entry of member M, at their offsets in the entry.
  void Central32(size_t M, size_t Field, uint32_t V) { Put32(CentralEntries.at(M) + Field, V); }
  void Central16(size_t M, size_t Field, uint16_t V) { Put16(CentralEntries.at(M) + Field, V); }
};

// Field offsets within a central entry and the end record.
enum : size_t { cenMethod = 10, cenCrc = 16, cenCompressed = 20, cenUncompressed = 24, cenNameLength = 28, cenLocalOffset = 42 };
// These count from EndRecord, so a test adds them to it before calling Put16 or Put32.
enum : size_t { endEntries = 8, endTotalEntries = 10, endDirOffset = 16 };

inline std::string RawDeflate(const std::string& Data) {
  z_stream Z{};
  // Negative window bits make zlib write the bare deflate data without its own header and
  // checksum, which is the form ZIP members use.
  if (deflateInit2(&Z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
  // deflateBound gives a size that is enough for the whole result, so the single call with
  // Z_FINISH can complete. The string is cut to the real length afterwards.
  std::string Out(deflateBound(&Z, Data.size()), '\0');
  Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  Z.avail_in = static_cast<uInt>(Data.size());
  Z.next_out = reinterpret_cast<Bytef*>(Out.data());
  Z.avail_out = static_cast<uInt>(Out.size());
  deflate(&Z, Z_FINISH);
  Out.resize(Z.total_out);
  deflateEnd(&Z);
  return Out;
}

// Lays out the members with their local headers, then the central directory, then the end record
// and comment. One stored member "a" with content "x" takes 30 + 1 + 1 bytes, so the directory
// starts at 32; its entry takes 46 + 1, so the end record starts at 79.
inline TZipImage MakeZip(const std::vector<TZipMember>& Members, const std::string& Comment = "") {
  TZipImage Z;
  auto Add16 = [&](uint16_t V) { Z.Bytes += {static_cast<char>(V), static_cast<char>(V >> 8)}; };
  auto Add32 = [&](uint32_t V) { Add16(static_cast<uint16_t>(V)), Add16(static_cast<uint16_t>(V >> 16)); };
  std::vector<std::string> Data;
  std::vector<uint32_t> Crcs;
  for (const TZipMember& M : Members) {
    Data.push_back(M.Deflate ? RawDeflate(M.Content) : M.Content);
    // The checksum is taken over the content before compression, while the first size written is
    // that of the stored data and the second that of the content.
    Crcs.push_back(static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(M.Content.data()), static_cast<uInt>(M.Content.size()))));
    // Noted before the header is written, since the central entry must later point to its first
    // byte.
    Z.LocalHeaders.push_back(Z.Bytes.size());
    Add32(0x04034B50), Add16(20), Add16(0), Add16(M.Deflate ? 8 : 0), Add16(0), Add16(0);
    Add32(Crcs.back()), Add32(static_cast<uint32_t>(Data.back().size())), Add32(static_cast<uint32_t>(M.Content.size()));
    Add16(static_cast<uint16_t>(M.Name.size())), Add16(0);
    Z.Bytes += M.Name + Data.back();
  }
  size_t Directory = Z.Bytes.size();
  for (size_t I = 0; I < Members.size(); ++I) {
    const TZipMember& M = Members[I];
    Z.CentralEntries.push_back(Z.Bytes.size());
    // The order and widths of these fields give the offsets in the enum above: the method comes
    // after 4 + 2 + 2 + 2 bytes, at 10.
    Add32(0x02014B50), Add16(20), Add16(20), Add16(0), Add16(M.Deflate ? 8 : 0), Add16(0), Add16(0);
    Add32(Crcs[I]), Add32(static_cast<uint32_t>(Data[I].size())), Add32(static_cast<uint32_t>(M.Content.size()));
    Add16(static_cast<uint16_t>(M.Name.size())), Add16(0), Add16(0), Add16(0), Add16(0), Add32(0);
    Add32(static_cast<uint32_t>(Z.LocalHeaders[I]));
    Z.Bytes += M.Name;
  }
  Z.EndRecord = Z.Bytes.size();
  Add32(0x06054B50), Add16(0), Add16(0), Add16(static_cast<uint16_t>(Members.size())),
      Add16(static_cast<uint16_t>(Members.size()));
  // The directory's size comes first and then its start, which puts the start at offset 16 of the
  // end record.
  Add32(static_cast<uint32_t>(Z.EndRecord - Directory)), Add32(static_cast<uint32_t>(Directory));
  Add16(static_cast<uint16_t>(Comment.size()));
  Z.Bytes += Comment;
  return Z;
}
