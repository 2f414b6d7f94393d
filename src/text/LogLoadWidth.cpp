// TLog's widest line, measured while a file loads.
#include "text/LogControl.h"

#include "text/PieceWidths.h"

#include <algorithm>

void TLog::BeginLoadWidth(const TPieceWidths* Pieces) {
  FLoadMeasured = 0;
  FLoadWidth = 0;
  FLoadPieces = Pieces;
}

void TLog::MeasureLoaded() {
  if (FLoadMeasured < 0) return;
  const int32_t Count = FLines->Count();
  // Fewer lines than were measured: something else replaced the text being loaded.
  if (Count < FLoadMeasured) return EndLoadWidth();
  while (FLoadMeasured < Count) FLoadWidth = std::max(FLoadWidth, RunWidth(FLoadMeasured, Count - FLoadMeasured, FLoadPieces));
  // Every line so far is measured: the horizontal range is known without a scan.
  StopWidthScan();
  FMaxWidth = FLoadWidth;
}

bool TLog::TakeLoadWidth() {
  MeasureLoaded();  // the last piece's lines
  const bool Whole = FLoadMeasured >= 0;
  EndLoadWidth();
  return Whole;
}
