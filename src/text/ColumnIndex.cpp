// TColumnIndex: one walk over a line, checkpoints on the way, and the search among them.
#include "text/ColumnIndex.h"

#include <algorithm>
#include <limits>

TColumnIndex::TColumnIndex(std::string_view Line, int32_t TabSpacing, size_t Step)
    : FFirstNul(Line.find('\0')) {
  FStops.reserve(Line.size() / Step + 2);
  TCellStop Stop;
  FStops.push_back(Stop);
  // Each walk ends on the first boundary at or past its limit, so every step moves on.
  while (Stop.Pos < Line.size()) {
    Stop = WalkCells(Line, TabSpacing, Stop, Stop.Pos + Step, std::numeric_limits<int64_t>::max());
    FStops.push_back(Stop);
  }
}

TCellStop TColumnIndex::AtOrBefore(size_t Pos) const {
  auto After = std::upper_bound(FStops.begin(), FStops.end(), Pos, [](size_t P, const TCellStop& S) { return P < S.Pos; });
  return *std::prev(After);
}

TCellStop TColumnIndex::AtOrBeforeCell(int64_t Cells) const {
  auto After =
      std::upper_bound(FStops.begin(), FStops.end(), Cells, [](int64_t C, const TCellStop& S) { return C < S.Cells; });
  return *std::prev(After);
}
