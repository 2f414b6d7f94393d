// Cells of a UTF-8 line: code points, combining marks, tab stops, and the conversions between
// element columns (byte offsets) and char columns (screen cells).
#pragma once

#include "text/Columns.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// Cell and line arithmetic is done in 64 bits where it can overflow and saturates into 32.
constexpr int32_t ClampToInt32(int64_t V) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Bytes of the code point at Pos: 1 for a byte below 0xC0 and for a malformed or cut-off
// sequence, else the length its lead byte announces.
size_t CodePointLength(std::string_view Line, size_t Pos);
bool IsCombiningMark(uint32_t CodePoint);
// Bytes of the cell that starts at Pos: one code point and the combining marks after it.
size_t CellLength(std::string_view Line, size_t Pos);

// Cells of a tab that starts at the absolute char column CharX: up to the next stop.
constexpr int32_t TabCells(int32_t CharX, int32_t TabSpacing) { return TabSpacing - CharX % TabSpacing; }

// A cell boundary of a line: its byte offset and the cells before it, counted in 64 bits (many
// tabs at a wide spacing overflow 32).
struct TCellStop {
  size_t Pos = 0;
  int64_t Cells = 0;
};

// Walks whole cells from From (a cell boundary) while the byte offset is below ByteLimit and the
// cell count below CellLimit; a cell that crosses a limit is taken whole. TabSpacing is at least
// 1 everywhere below.
TCellStop WalkCells(std::string_view Line, int32_t TabSpacing, TCellStop From, size_t ByteLimit, int64_t CellLimit);

// Element to char column; an offset past the end gives the line's width. Columns <= 0 are
// returned unchanged. The walk starts at From, a cell boundary at or before E.
CharX TabCharPos(std::string_view Line, ElementX E, int32_t TabSpacing, TCellStop From = {});
// Char to element column: a column inside a tab gives the offset after the tab, one past the
// width gives the line's length. Columns <= 0 are returned unchanged. The walk starts at From,
// a cell boundary at or before C.
ElementX UnTabCharPos(std::string_view Line, CharX C, int32_t TabSpacing, TCellStop From = {});
// Cells of the whole line.
int32_t LineWidth(std::string_view Line, int32_t TabSpacing);
// Cells of the widest of the lines of Lines, each ended by a line feed (a last one need not be).
int32_t WidestLine(std::string_view Lines, int32_t TabSpacing);
// The line with every tab replaced by the spaces it covers.
std::string ExpandTabs(std::string_view Line, int32_t TabSpacing);
