// TColumnIndexCache: the column indexes of the long lines a view measured lately, by line.
#pragma once

#include "text/ColumnIndex.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The owner drops a line's index when the line changes or moves; an index is never checked
// against its text.
class TColumnIndexCache {
public:
  // Shorter lines are walked from their start: cheap, and nearly every line is one.
  static constexpr size_t MinLineBytes = 4 * TColumnIndex::DefaultStep;
  // Enough for a tall screen of long lines; the least recently used goes first.
  static constexpr size_t Capacity = 256;

  // The index of Line, whose text is Text, built now if it has none at TabSpacing; none for a
  // line shorter than MinLineBytes.
  std::shared_ptr<const TColumnIndex> Find(int32_t Line, std::string_view Text, int32_t TabSpacing);
  // Lines First..Last changed or moved.
  void Drop(int32_t First, int32_t Last);
  void Clear() { FEntries.clear(); }

private:
  struct TEntry {
    int32_t Line;
    int32_t TabSpacing;
    uint64_t LastUse;
    std::shared_ptr<const TColumnIndex> Index;
  };
  std::vector<TEntry> FEntries;
  uint64_t FUses = 0;
};
