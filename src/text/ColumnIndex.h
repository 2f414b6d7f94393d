// TColumnIndex: checkpoints along one long line, so that a column conversion walks from the
// nearest one rather than from the line's start.
#pragma once

#include "text/LogColumns.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Cell boundaries about every Step bytes with the cells before them, built by one walk over the
// line. The line's start and end are checkpoints too, so the width is known.
class TColumnIndex {
public:
  static constexpr size_t DefaultStep = 1024;

  TColumnIndex(std::string_view Line, int32_t TabSpacing, size_t Step = DefaultStep);

  // The last checkpoint at or before byte offset Pos.
  TCellStop AtOrBefore(size_t Pos) const;
  // The last checkpoint at or before cell column Cells (>= 0).
  TCellStop AtOrBeforeCell(int64_t Cells) const;
  int64_t Width() const { return FStops.back().Cells; }
  // Offset of the first NUL, or npos: painting ends there.
  size_t FirstNul() const { return FFirstNul; }

private:
  std::vector<TCellStop> FStops;  // both offsets and cells strictly rising
  size_t FFirstNul;
};
