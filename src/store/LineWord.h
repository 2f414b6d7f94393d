// TLineWord: how one line of a line array is held in 64 bits, shared by the array that makes the
// words and the index that packs runs of them.
#pragma once

#include <cstdint>

// Bit 0 set = view: bits 1..2 how the line ended in its block (TTerminator), bits 3..26 length,
// bits 27..30 block, bits 31..63 offset into the block; bit 0 clear = std::string* (heap
// pointers are aligned, so the bit is free). Block 0 is no block: the empty line.
struct TLineWord {
  static constexpr int LengthShift = 3;
  static constexpr int LengthBits = 24;
  static constexpr int BlockShift = LengthShift + LengthBits;
  static constexpr int BlockBits = 4;
  static constexpr int OffsetShift = BlockShift + BlockBits;
  static constexpr uint64_t MaxLength = (uint64_t(1) << LengthBits) - 1;
  static constexpr uint64_t MaxOffset = (uint64_t(1) << (64 - OffsetShift)) - 1;
  static constexpr int MaxBlocks = 1 << BlockBits;
  enum TTerminator : uint64_t { tmOther, tmLF, tmCRLF };
  static bool IsView(uint64_t W) { return W & 1; }
  static uint64_t ViewWord(uint64_t Offset, uint64_t Length, int Block, TTerminator Terminator) {
    return (Offset << OffsetShift) | (uint64_t(Block) << BlockShift) | (Length << LengthShift) | (Terminator << 1) | 1;
  }
  static uint64_t ViewOffset(uint64_t W) { return W >> OffsetShift; }
  static uint64_t ViewLength(uint64_t W) { return (W >> LengthShift) & MaxLength; }
  static int BlockOf(uint64_t W) { return static_cast<int>((W >> BlockShift) & (MaxBlocks - 1)); }
  static TTerminator TerminatedBy(uint64_t W) { return static_cast<TTerminator>((W >> 1) & 3); }
};
