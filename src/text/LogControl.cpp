// TLog: construction, properties, column conversions, selection state, measuring the font and
// the scroll ranges.
#include "text/LogControl.h"

#include "platform/Timers.h"
#include "text/LogComboBox.h"
#include "text/LogColumns.h"

#include <algorithm>

namespace {

// Rounded up when the remainder is positive.
int32_t DivUp(int32_t A, int32_t B) { return A / B + (A % B > 0 ? 1 : 0); }

}  // namespace

TLog::TLog(TComponent* AOwner)
    : TScrollableControl(AOwner),
      FLines(std::make_unique<TLogStringList>()),
      FFixedFont(std::make_unique<TFixedFont>()),
      LastUpdate(GetTickCount64()) {
  // Both handlers capture this and reach other members, so the destructor clears them before any
  // member goes.
  FFixedFont->OnChange = [this](TObject*) { FixedFontChanged(); };
  FLines->OnLogChanged = [this](TObject*, TLogChangeType Type, int32_t First, int32_t Last) {
    LinesChanged(Type, First, Last);
  };
  FLines->SetRecordUndo(true);
  SetBounds(Left(), Top(), 100, 100);
  SetTopMargin(2);
  SetLeftMargin(4);
  SetTabStop(true);
  SetColor(clWindow);
}

// The order matters: the box holds a reference to this log and its exit handler reads the
// selection, so it goes while every member is still alive.
TLog::~TLog() {
  // Before the members its focus events reach.
  delete FComboBox;
  StopWidthScan();
  FLines->OnLogChanged = nullptr;
  FFixedFont->OnChange = nullptr;
}

// ---- properties ---------------------------------------------------------------------------------

void TLog::SetTabSpacing(int32_t Value) {
  // A spacing below 1 must not get through: the cell arithmetic takes a remainder by it. 0 becomes
  // 1, and 1000 becomes 256.
  Value = std::clamp(Value, 1, MaxTabSpacing);
  if (Value == FTabSpacing) return;
  FTabSpacing = Value;
  Invalidate();
}

// There is no test for an unchanged value, so setting true again scrolls to the end once more.
// Setting false also drops a scroll still waiting for the first paint.
void TLog::SetAutoScroll(bool Value) {
  FAutoScroll = Value;
  if (Value) ScrollToEnd();
  else FScrollToEndPending = false;
}

void TLog::SetHideSelection(bool Value) {
  if (Value == FHideSelection) return;
  FHideSelection = Value;
  Repaint(FSel.Shown());
}

void TLog::SetFixedFont(const TFixedFont& Value) { FFixedFont->Assign(&Value); }

void TLog::FixedFontChanged() {
  // Before the first measurement there is nothing to redo; UpdateScrollBars measures with the font
  // current by then.
  if (FCharSize.X == 0) return;
  UpdateCharSize();
  Invalidate();
}

// ---- columns ------------------------------------------------------------------------------------

TLineCells TLog::Cells(int32_t Line) const {
  std::string_view Text = FLines->View(Line);
  // The report of a change drops the line's index; until then the line may change again.
  if (FLines->ChangePending(Line)) return {Text, FTabSpacing};
  return {Text, FTabSpacing, FColumnIndexes.Find(Line, Text, FTabSpacing)};
}

// Outside the text a column has no line to measure it by; it passes with its raw value.
CharX TLog::TabCharPos(ElementX X, int32_t Line) const {
  if (Line < 0 || Line >= FLines->Count()) return CharX(X.V);
  return Cells(Line).TabCharPos(X);
}

ElementX TLog::UnTabCharPos(CharX X, int32_t Line) const {
  if (Line < 0 || Line >= FLines->Count()) return ElementX(X.V);
  return Cells(Line).UnTabCharPos(X);
}

TCharPoint TLog::CharPos(TElementPoint P) const { return {TabCharPos(P.X, P.Y), P.Y}; }

TElementPoint TLog::ElementPos(TCharPoint P) const { return {UnTabCharPos(P.X, P.Y), P.Y}; }

// Each corner is converted by its own line, so equal char columns can give different element
// columns. At a spacing of 8, char column 8 is element column 1 after a leading tab but 8 in plain
// ASCII text.
TElementRect TLog::ElementSelRect() const {
  return TElementRect::Of(ElementPos(FSel.Rect.TopLeft()), ElementPos(FSel.Rect.BottomRight()));
}

void TLog::SetElementSelRect(const TElementRect& R) {
  SetSelRect(TCharRect::Of(CharPos(R.TopLeft()), CharPos(R.BottomRight())));
}

std::string TLog::LineWithoutTabs(int32_t Line) const { return ExpandTabs(FLines->View(Line), FTabSpacing); }

// ---- caret and selection ------------------------------------------------------------------------

void TLog::SetCaretPos(TCharPoint P) {
  MakeSane(P, false);
  FSel.Caret = P;
}


void TLog::DoEnter() {
  // A shown input box takes the focus first, so typing goes there rather than to the log.
  if (TLogComboBox* Box = ShownBox(); Box && Box->CanFocus()) Box->SetFocus();
  TScrollableControl::DoEnter();
  BindSearchComponents();
  if (FHideSelection) Repaint(FSel.Shown());
}

void TLog::DoExit() {
  TScrollableControl::DoExit();
  if (FHideSelection) Repaint(FSel.Shown());
}

// ---- measuring and scrolling --------------------------------------------------------------------

int32_t TLog::PageLines() const { return FCharSize.Y > 0 ? PaintHeight() / FCharSize.Y : 0; }

// Counts whole cells only: 805 pixels at 8 per cell give 100 columns.
int32_t TLog::PageColumns() const { return FCharSize.X > 0 ? PaintWidth() / FCharSize.X : 0; }

void TLog::UpdateCharSize() {
  TCanvas& C = Canvas();
  FFixedFont->CopyTo(C.Font());
  if (TLogComboBox* Box = ShownBox()) FFixedFont->CopyTo(Box->Font());
  TTextMetric M = C.GetTextMetrics();
  int32_t Height = M.tmHeight;
  // Each part is rounded up on its own, so neither is cut: 12800 and 3328 give 13 + 4 = 17, where
  // rounding their sum would give 16.
  if (auto T = C.GetTypographicMetrics()) Height = DivUp(T->Ascent, 1024) + DivUp(T->Descent, 1024);
  // The width must not be 0, which marks an unmeasured font: UpdateScrollBars would call back here
  // without end.
  FCharSize = {std::max(1, M.tmAveCharWidth), std::max(1, Height)};
  UpdatePaintRect();
  VertScrollBar().ScaleFactor = FCharSize.Y;
  HorzScrollBar().ScaleFactor = FCharSize.X;
  UpdateScrollBars();
  PositionEditWindow();
  SetCaretPos(FSel.Caret);
}

void TLog::UpdateScrollBars() {
  if (!HandleAllocated() || !(Canvas().HandleAllocated() || HadFirstPaint)) return;
  if (FCharSize.X == 0) return UpdateCharSize();
  // Showing or hiding a bar changes the page; one more pass then makes ranges and pages agree.
  for (int Pass = 0; Pass < 2; ++Pass) {
    int32_t Lines = PageLines(), Columns = PageColumns();
    // The range ends a little past the text: 100 lines, a page of 30 and no nVextra give 72.
    VertScrollBar().SetRange(ClampToInt32(int64_t(FLines->Count()) - Lines + nVextra + 2));
    HorzScrollBar().SetRange(ClampToInt32(int64_t(FMaxWidth) + 5 - Columns));
    HorzScrollBar().SetPageSize(Columns);
    VertScrollBar().SetPageSize(Lines);
    TScrollableControl::UpdateScrollBars();
    if (PageLines() == Lines && PageColumns() == Columns) break;
  }
  if (FScrollToEndPending) ScrollToEnd();
}

void TLog::ChangeScale(int32_t M, int32_t D) {
  TScrollableControl::ChangeScale(M, D);
  UpdateCharSize();
}

void TLog::HandleCreated() {
  TScrollableControl::HandleCreated();
  // Marks the cell size as unmeasured, so the next UpdateScrollBars that gets past its handle
  // checks measures again.
  FCharSize.X = 0;
}

void TLog::ScrollToEnd() {
  // Until the first paint the request is only remembered; UpdateScrollBars retries it.
  if (!HadFirstPaint) {
    FScrollToEndPending = true;
    return;
  }
  // Cleared before UpdateScrollBars, which would otherwise call this method again.
  FScrollToEndPending = false;
  UpdateScrollBars();
  int32_t Lines = PageLines();
  // A view already showing the end stays put. With 100 lines and a page of 30, positions up to 70
  // move to 75, while 71 and above are left alone.
  if (int64_t(FLines->Count()) >= int64_t(VertScrollBar().Position()) + Lines)
    VertScrollBar().SetPosition(ClampToInt32(int64_t(FLines->Count()) - Lines + 5));
  if (AcceptingInput()) ForceInputWindowVisible();
}

void TLog::MakeVisible(TCharPoint P) {
  // A request for a given place overrides a waiting scroll to the end, which UpdateScrollBars
  // below would otherwise carry out.
  FScrollToEndPending = false;
  if (!Visible() || !HandleAllocated()) return;
  UpdateScrollBars();
  // Scrolls only when the target is off the page. At position 10 with a page of 20, target 5 asks
  // for position 4 and target 50 for 32, so one row or column of context shows beyond it; targets
  // 10 to 29 leave the bar alone.
  auto Follow = [](TControlScrollBarEx& Bar, int32_t Target) {
    int32_t Pos = Bar.Position(), Page = Bar.PageSize();
    if (Target < Pos) Bar.SetPosition(Target - 1);
    else if (int64_t(Target) >= int64_t(Pos) + Page) Bar.SetPosition(ClampToInt32(int64_t(Target) - Page + 2));
  };
  Follow(VertScrollBar(), P.Y);
  Follow(HorzScrollBar(), P.X.V);
}
