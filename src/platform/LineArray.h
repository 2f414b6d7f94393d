// TLineArray: the lines of a string list, one 64-bit word each: either a view into the loaded
// text block or a pointer to an owned copy made when the line was changed.
#pragma once

#include "platform/LineIndex.h"
#include "platform/TextBlock.h"

#include <string>
#include <string_view>

class TLineArray {
public:
  TLineArray() = default;
  ~TLineArray() { FreeOwned(); }
  TLineArray(const TLineArray&) = delete;
  TLineArray& operator=(const TLineArray&) = delete;

  int32_t Count() const { return FIndex.Count(); }
  // Indexes are checked by the caller. A view stays valid until the next change.
  std::string_view View(int32_t I) const { return Decode(FIndex.Get(I)); }
  void Set(int32_t I, std::string S);
  void Insert(int32_t I, std::string S);
  void Delete(int32_t I);
  void Exchange(int32_t I, int32_t J);
  void Clear();
  // Replaces the lines by those read from Stream (a UTF-8 byte-order mark dropped), kept as
  // views into one block. On failure the array is left empty.
  void Load(TStream& Stream);
  // Every line followed by LineEnd.
  void Write(TStream& Stream, std::string_view LineEnd) const;

private:
  // Word layout: bit 0 set = view: bits 1..2 how the line ended in the block (TerminatedBy),
  // bits 3..26 length, bits 27..63 offset into FBlock; bit 0 clear = std::string* (heap
  // pointers are aligned, so the bit is free).
  static constexpr int LengthShift = 3;
  static constexpr int LengthBits = 24;
  static constexpr int OffsetShift = LengthShift + LengthBits;
  static constexpr uint64_t MaxLength = (uint64_t(1) << LengthBits) - 1;
  static constexpr uint64_t MaxOffset = (uint64_t(1) << (64 - OffsetShift)) - 1;
  enum TTerminator : uint64_t { tmOther, tmLF, tmCRLF };
  static bool IsView(uint64_t W) { return W & 1; }
  static uint64_t ViewWord(uint64_t Offset, uint64_t Length, TTerminator Terminator) {
    return (Offset << OffsetShift) | (Length << LengthShift) | (Terminator << 1) | 1;
  }
  static uint64_t ViewOffset(uint64_t W) { return W >> OffsetShift; }
  static uint64_t ViewLength(uint64_t W) { return (W >> LengthShift) & MaxLength; }
  static TTerminator TerminatedBy(uint64_t W) { return static_cast<TTerminator>((W >> 1) & 3); }
  static uint64_t Encode(std::string S);  // an owned copy, or the empty view
  static void Free(uint64_t W) {
    if (!IsView(W)) delete reinterpret_cast<std::string*>(W);
  }
  std::string_view Decode(uint64_t W) const {
    if (!IsView(W)) return *reinterpret_cast<const std::string*>(W);
    return {FBlock.Data() + ViewOffset(W), static_cast<size_t>(ViewLength(W))};
  }
  void FreeOwned();

  TLineIndex FIndex;
  TTextBlock FBlock;
};
