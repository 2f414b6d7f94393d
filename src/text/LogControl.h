// TLog: the text control: a scrolling view of a line store on a fixed-pitch cell grid, with tabs
// expanded, the selection painted, and only changed lines repainted.
#pragma once

#include "text/FixFnt.h"
#include "text/LogStringList.h"
#include "text/ScrlCtrl.h"

#include <cstdint>
#include <memory>
#include <string>

class TApplication;

// Positions are char positions (X a cell column, Y a line index) unless a name says Element.
class TLog : public TScrollableControl {
public:
  explicit TLog(TComponent* AOwner);
  ~TLog() override;

  TLogStringList& Lines() { return *FLines; }
  const TLogStringList& Lines() const { return *FLines; }
  // Cell width and line height in pixels; X is 0 until measured.
  TPoint CharSize() const { return FCharSize; }
  // Cells of the widest line seen; -1 while unknown. The next paint then measures every line,
  // or for a large text only the page it shows, and the idle cycle measures the rest.
  int32_t MaxWidth() const { return FMaxWidth; }
  // Lines are still being measured from the idle cycle; MaxWidth is the widest found so far.
  bool MeasuringWidth() const { return FWidthScanLine >= 0; }
  // Blank lines that may be scrolled into view below the text.
  int32_t nVextra = 0;

  int32_t TabSpacing() const { return FTabSpacing; }
  // At least 1.
  void SetTabSpacing(int32_t Value);
  // Kept for the owner; the view does not use it.
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }
  // Keep the end of the text in view when lines change at the end.
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool Value);
  // Draw the selection only while focused.
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  const TFixedFont& FixedFont() const { return *FFixedFont; }
  // Copies Value.
  void SetFixedFont(const TFixedFont& Value);
  // Bursts of changes are shown at most about once per 10 ms.
  bool RateLimit() const { return FRateLimit; }
  void SetRateLimit(bool Value) { FRateLimit = Value; }

  // Column conversions of line Line; a line outside the text or a column <= 0 passes unchanged.
  int32_t TabCharPos(int32_t ElementX, int32_t Line) const;
  int32_t UnTabCharPos(int32_t CharX, int32_t Line) const;
  TPoint CharPos(TPoint ElementP) const;
  TPoint ElementPos(TPoint CharP) const;
  TPoint ElementCaretPos() const { return ElementPos(FCaretPos); }
  void SetElementCaretPos(TPoint ElementP) { SetCaretPos(CharPos(ElementP)); }
  TRect ElementSelRect() const;
  void SetElementSelRect(const TRect& ElementR);
  // The line with every tab replaced by the spaces it covers on screen.
  std::string LineWithoutTabs(int32_t Line) const;

  TPoint CaretPos() const { return FCaretPos; }
  virtual void SetCaretPos(TPoint P);
  // Start (Left, Top) strictly before end (Right, Bottom) in reading order; all -1 when none.
  const TRect& SelRect() const { return FSelRect; }
  void SetSelRect(TRect R);
  // The selection covers the same cells on every line from top to bottom.
  bool ColumnSelect() const { return FColumnSelect; }
  void SetColumnSelect(bool Value) { FColumnSelect = Value; }
  bool AreaSelected() const;
  // False removes the selection; true does nothing.
  void SetAreaSelected(bool Value);

  virtual void BeginUpdate() { FLines->BeginUpdate(); }
  virtual void EndUpdate() { FLines->EndUpdate(); }

  // Measures the font's cell and follows with paint rectangle, scroll ranges and caret.
  void UpdateCharSize();
  void UpdateScrollBars() override;
  void ChangeScale(int32_t M, int32_t D) override;
  // Lets MaxWidth grow to the widest of lines First..Last.
  void CheckLines(int32_t First, int32_t Last);
  // Shows a change the rate limit holds back.
  void ShowPendingUpdates();
  // Repaints the characters from R's top-left to its bottom-right in reading order.
  void InvalidateCharRect(TRect R);
  void ScrollToEnd();
  // Scrolls so that P shows, with a line or column of context.
  void MakeVisible(TPoint P);

  TNotifyEvent OnChange;

protected:
  void Paint() override;
  void HandleCreated() override;
  void DoEnter() override;
  void DoExit() override;
  void LinesChanged(TLogChangeType ChangeType, int32_t First, int32_t Last);
  void FixedFontChanged();

private:
  // Lines and columns a page shows; 0 before measuring.
  int32_t PageLines() const;
  int32_t PageColumns() const;
  // Whole lines for a column selection, else its characters.
  void InvalidateSelection(const TRect& R, bool Column);
  void InvalidateCells(int32_t From, int32_t To, int32_t Y);
  void PaintLines(const TRect& UpdateArea, bool ShowSelection);
  // Widest line: measured at once, or for a large text by slices from the idle cycle.
  void FindMaxWidth();
  // One slice; true once every line is measured.
  bool ScanWidthSlice();
  void StopWidthScan();
  void MeasureChange(TLogChangeType ChangeType, int32_t First, int32_t Last);

  std::unique_ptr<TLogStringList> FLines;
  std::unique_ptr<TFixedFont> FFixedFont;
  TPoint FCharSize;
  int32_t FMaxWidth = -1;
  int32_t FWidthScanLine = -1;  // the next line the idle scan measures; -1 while none runs
  TApplication* FWidthScanApp = nullptr;  // where the scan's idle handler is registered
  int FWidthScanIdle = 0;
  int32_t FTabSpacing = 8;
  bool FWantTabs = false;
  bool FAutoScroll = true;
  bool FScrollToEndPending = false;
  bool HadFirstPaint = false;
  bool FHideSelection = true;
  int64_t LastUpdate;  // clock milliseconds of the last change shown
  bool UpdatePending = false;
  bool FRateLimit = false;
  TPoint FCaretPos;
  TRect FSelRect{-1, -1, -1, -1};
  bool FColumnSelect = false;
  bool FWasColumnSelecting = false;  // the kind of FSelRect when it was stored
};
