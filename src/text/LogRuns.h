// TLineRuns: walks one line left to right for painting and cuts it into runs of cells, one per
// colour segment, with tabs turned into spaces.
#pragma once

#include "text/LineCells.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Columns here are view columns: absolute char column minus the horizontal scroll position.
// Cells left of the view are skipped without being gathered, walked one by one only from where
// the line's cells let painting start, cells from MaxCol on are never reached, and a NUL byte
// ends the line.
class TLineRuns {
public:
  TLineRuns(const TLineCells& Cells, int32_t HorzPosition, int32_t MaxCol)
      : TLineRuns(Cells.Text(), Cells.PaintFrom(CharX(HorzPosition)), HorzPosition, MaxCol, Cells.TabSpacing()) {}

  // Gathers the cells from where the previous run stopped up to view column UpTo (a tab that
  // starts before UpTo is taken whole). Text() is then the run, drawn from StartCol() to Col();
  // empty when there is nothing to draw.
  void Next(int32_t UpTo);
  const std::string& Text() const { return FChunk; }
  int32_t StartCol() const { return FStartCol; }
  // The view column where the next run starts.
  int32_t Col() const { return FCol; }

private:
  TLineRuns(std::string_view Line, TCellStop From, int32_t HorzPosition, int32_t MaxCol, int32_t TabSpacing)
      : FLine(Line), FHorzPosition(HorzPosition), FMaxCol(MaxCol), FTabSpacing(TabSpacing),
        FCol(static_cast<int32_t>(From.Cells - HorzPosition)), FPos(From.Pos) {}
  int32_t TabCellsHere() const;
  bool AtEnd() const { return FPos >= FLine.size() || FLine[FPos] == '\0'; }

  std::string_view FLine;
  int32_t FHorzPosition, FMaxCol, FTabSpacing;
  int32_t FCol;
  size_t FPos;
  int32_t FStartCol = 0;
  std::string FChunk;
};
