// TLog's reaction to changes of its line store: widest line (with the idle scan of a large new
// text), scrolling to the end, repainting only the changed lines, and the rate limit for bursts.
#include "text/LogControl.h"

#include "platform/Application.h"
#include "platform/Timers.h"
#include "text/LogColumns.h"
#include "text/PieceWidths.h"

#include <algorithm>

namespace {

constexpr int64_t PendingMs = 10;  // while one is held back, changes this close to the last shown one are dropped
constexpr int64_t BurstMs = 1;     // changes closer than this to the last shown one are held back
constexpr int64_t TenDaysMs = int64_t(10) * 24 * 60 * 60 * 1000;
// Above this many lines a new text is measured from the idle cycle, not by the paint that
// first shows it (a second for 12 million lines).
constexpr int32_t ScanFromIdleAbove = 200000;
// A slice of that scan ends after about SliceMs; the clock is read every ClockLines lines, and
// SliceLines bounds a slice also where the clock is coarse or stands still.
constexpr int64_t SliceMs = 10;
constexpr int32_t ClockLines = 4096;
constexpr int32_t SliceLines = 131072;

}  // namespace

void TLog::CheckLines(int32_t First, int32_t Last) {
  int32_t Count = FLines->Count();
  // An unknown width stays unknown until every line is measured: the widest of a few lines
  // would pass for the widest of all.
  if (FMaxWidth < 0 && (First > 0 || Last < Count - 1)) return;
  // A streaming log measures every line it gets.
  for (int32_t I = std::max(0, First), End = std::min(Last, Count - 1); I <= End;)
    FMaxWidth = std::max(FMaxWidth, RunWidth(I, End - I + 1));
}

// Lines that lie one after another in memory (a stream's, a loaded file's) are measured in one
// pass, not line by line through their cells.
int32_t TLog::RunWidth(int32_t& I, int32_t MaxLines, const TPieceWidths* Pieces) {
  int32_t First, N;
  const std::string_view Run = FLines->ViewRun(I, true, MaxLines, First, N);
  const int32_t Width = N <= 1 ? Cells(I).Width() : Pieces ? Pieces->Widest(Run, FTabSpacing) : WidestLine(Run, FTabSpacing);
  I += N;
  return Width;
}

void TLog::FindMaxWidth() {
  int32_t Count = FLines->Count();
  if (Count <= ScanFromIdleAbove || !Application) return CheckLines(0, Count - 1);
  // The page shown gives the horizontal range a start; the cell size tells how many lines it has.
  if (FCharSize.X == 0) UpdateCharSize();
  FMaxWidth = 0;
  int32_t Top = VertScrollBar().Position();
  CheckLines(Top, Top + PageLines());
  FWidthScanLine = 0;
  FWidthScanApp = Application;
  FWidthScanIdle = Application->AddOnIdleHandler([this](TObject*, bool& Done) {
    if (!ScanWidthSlice()) Done = false;
  });
}

bool TLog::ScanWidthSlice() {
  const int64_t Start = GetTickCount64();
  const int32_t Before = FMaxWidth, Count = FLines->Count();
  const int32_t End = ClampToInt32(std::min<int64_t>(Count, int64_t(FWidthScanLine) + SliceLines));
  while (FWidthScanLine < End) {
    const int32_t ChunkEnd = ClampToInt32(std::min<int64_t>(End, int64_t(FWidthScanLine) + ClockLines));
    while (FWidthScanLine < ChunkEnd)
      FMaxWidth = std::max(FMaxWidth, RunWidth(FWidthScanLine, ChunkEnd - FWidthScanLine));
    if (GetTickCount64() - Start >= SliceMs) break;
  }
  bool Finished = FWidthScanLine >= Count;
  if (Finished) StopWidthScan();
  if (Finished || FMaxWidth != Before) UpdateScrollBars();
  return Finished;
}

void TLog::StopWidthScan() {
  FWidthScanLine = -1;
  if (!FWidthScanApp) return;
  // The application may have gone first (a control it does not own).
  if (FWidthScanApp == Application) FWidthScanApp->RemoveOnIdleHandler(FWidthScanIdle);
  FWidthScanApp = nullptr;
}

void TLog::MeasureChange(TLogChangeType ChangeType, int32_t First, int32_t Last) {
  if (ChangeType == loAll) {
    StopWidthScan();
    if (!TakeLoadWidth()) FMaxWidth = -1;
    return;
  }
  if (ChangeType != loRange) return;
  if (First < FLoadMeasured) EndLoadWidth();  // lines the load measured changed
  // Lines before First neither changed nor moved; from First on, a delete or an exchange may
  // have moved a line the scan has not reached above its position, so it goes back to First.
  if (First < FWidthScanLine && FWidthScanLine <= Last) FWidthScanLine = First;
  // Lines that only moved kept their width.
  int32_t WrittenFirst, WrittenLast;
  if (FLines->ContentRange(WrittenFirst, WrittenLast)) CheckLines(WrittenFirst, WrittenLast);
}

void TLog::LinesChanged(TLogChangeType ChangeType, int32_t First, int32_t Last) {
  // Before anything measures: the indexes of lines that changed or moved are stale.
  if (ChangeType == loAll) FColumnIndexes.Clear();
  else if (ChangeType == loRange) FColumnIndexes.Drop(First, Last);
  int64_t Now = GetTickCount64();
  // A change held back is still measured, so that the widest line is not missed.
  if (UpdatePending) {
    if (Now - LastUpdate < PendingMs) return MeasureChange(ChangeType, First, Last);
    Invalidate();
  } else if (FRateLimit && Now - LastUpdate < BurstMs) {
    MeasureChange(ChangeType, First, Last);
    UpdatePending = true;
    ShowPendingLater();
    return;
  }
  UpdatePending = false;
  if (FPendingTimer) FPendingTimer->SetEnabled(false);
  MeasureChange(ChangeType, First, Last);
  if (ChangeType == loAll) {
    Invalidate();
    VertScrollBar().SetPosition(0);
    HorzScrollBar().SetPosition(0);
    if (FAutoScroll) ScrollToEnd();
  } else {
    if (FAutoScroll && Last >= FLines->Count() - 1) ScrollToEnd();
    InvalidateCharRect({CharX(0), First, LineEnd<CharX>, Last});
  }
  CheckDiscardLines();
  LastUpdate = GetTickCount64();
  UpdatePending = false;
  SetCaretPos(FSel.Caret);
  SetAreaSelected(false);
  if (OnChange) OnChange(this);
}

// The last change of a burst shows when the burst has ended, not only when another comes.
void TLog::ShowPendingLater() {
  if (!FPendingTimer) {
    FPendingTimer = new TTimer(this);
    FPendingTimer->SetInterval(PendingMs);
    FPendingTimer->OnTimer = [this](TObject*) {
      FPendingTimer->SetEnabled(false);
      ShowPendingUpdates();
    };
  }
  FPendingTimer->SetEnabled(true);
}

void TLog::ShowPendingUpdates() {
  if (!UpdatePending) return;
  LastUpdate = GetTickCount64() - TenDaysMs;
  int32_t Last = FLines->Count() - 1;
  LinesChanged(loNone, Last, Last);
}
