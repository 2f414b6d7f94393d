// TLineCells: the column conversions, started from a checkpoint where the line has an index.
#include "text/LineCells.h"

#include <algorithm>

CharX TLineCells::TabCharPos(ElementX E) const {
  TCellStop From = FIndex && E.V > 0 ? FIndex->AtOrBefore(static_cast<size_t>(E.V)) : TCellStop{};
  return ::TabCharPos(FLine, E, FTabSpacing, From);
}

ElementX TLineCells::UnTabCharPos(CharX C) const {
  TCellStop From = FIndex && C.V > 0 ? FIndex->AtOrBeforeCell(C.V) : TCellStop{};
  return ::UnTabCharPos(FLine, C, FTabSpacing, From);
}

int32_t TLineCells::Width() const { return FIndex ? ClampToInt32(FIndex->Width()) : LineWidth(FLine, FTabSpacing); }

TCellStop TLineCells::PaintFrom(CharX C) const {
  if (C.V <= 0) return {};
  const size_t Nul = FIndex ? FIndex->FirstNul() : FLine.find('\0');
  const TCellStop From = FIndex ? FIndex->AtOrBefore(std::min(Nul, FIndex->AtOrBeforeCell(C.V).Pos)) : TCellStop{};
  // The quick walk stops where a tab could still reach into the view; a NUL is a cell boundary.
  return WalkCells(FLine, FTabSpacing, From, Nul, int64_t(C.V) - FTabSpacing + 1);
}
