// TLineRuns: the runs of cells one line is painted in.
#include "text/LogRuns.h"

#include "text/LogColumns.h"

#include <algorithm>

int32_t TLineRuns::TabCellsHere() const { return TabCells(FCol + FHorzPosition, FTabSpacing); }

void TLineRuns::Next(int32_t UpTo) {
  FChunk.clear();
  FStartCol = -1;
  while (FCol < 0 && FCol < UpTo && !AtEnd()) {
    if (FLine[FPos] == '\t') {
      FCol += TabCellsHere();
      // The part of a tab that reaches into the view is drawn as spaces from column 0.
      if (FCol >= 1) {
        FChunk.assign(static_cast<size_t>(std::min(FCol, FMaxCol)), ' ');
        FStartCol = 0;
      }
    } else {
      ++FCol;
    }
    FPos += CellLength(FLine, FPos);
  }
  if (FStartCol < 0) FStartCol = FCol;
  // Bytes are gathered in stretches between tabs and appended whole.
  size_t Stretch = FPos;
  while (FCol < UpTo && FCol < FMaxCol && !AtEnd()) {
    if (FLine[FPos] == '\t') {
      FChunk.append(FLine, Stretch, FPos - Stretch);
      int32_t N = TabCellsHere();
      // Cells past the view are not drawn, so a wide tab costs what shows of it.
      FChunk.append(static_cast<size_t>(std::clamp(FMaxCol - FCol, 0, N)), ' ');
      FCol += N;
      FPos += CellLength(FLine, FPos);
      Stretch = FPos;
    } else {
      ++FCol;
      FPos += CellLength(FLine, FPos);
    }
  }
  FChunk.append(FLine, Stretch, FPos - Stretch);
}
