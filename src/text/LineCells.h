// TLineCells: the column conversions of one line, walked from its start or, for a long line,
// from the nearest checkpoint of its column index.
#pragma once

#include "text/ColumnIndex.h"
#include "text/Columns.h"
#include "text/LogColumns.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

class TLineCells {
public:
  // Index, when given, was built from Line at TabSpacing.
  TLineCells(std::string_view Line, int32_t TabSpacing, std::shared_ptr<const TColumnIndex> Index = nullptr)
      : FLine(Line), FTabSpacing(TabSpacing), FIndex(std::move(Index)) {}

  std::string_view Text() const { return FLine; }
  int32_t TabSpacing() const { return FTabSpacing; }
  // As the free conversions of the same name.
  CharX TabCharPos(ElementX E) const;
  ElementX UnTabCharPos(CharX C) const;
  int32_t Width() const;
  // Where painting from char column C may start its walk: a cell boundary at most a tab's
  // width before C, or the first NUL (where painting stops) when that comes first.
  TCellStop PaintFrom(CharX C) const;

private:
  std::string_view FLine;
  int32_t FTabSpacing;
  std::shared_ptr<const TColumnIndex> FIndex;
};
