// TLog's caret and selection: clamping positions, extending by characters and by lines, and
// storing a selection with the least repainting.
#include "text/LogControl.h"

#include "text/LogColumns.h"

#include <algorithm>
#include <utility>

namespace {

TPoint TopLeft(const TRect& R) { return {R.Left, R.Top}; }
TPoint BottomRight(const TRect& R) { return {R.Right, R.Bottom}; }
TRect RectOf(TPoint A, TPoint B) { return {A.X, A.Y, B.X, B.Y}; }
constexpr TRect NoSelection{-1, -1, -1, -1};

}  // namespace

void TLog::MakeSane(TPoint& P, bool ColumnMode) const {
  const int32_t Count = FLines->Count();
  if (P.Y < 0) {
    P.Y = 0;
    if (!ColumnMode) P.X = 0;
  } else if (P.Y >= Count) {
    P.Y = Count;
    if (!ColumnMode) P.X = 0;
  } else if (!ColumnMode) {
    std::string_view Line = FLines->View(P.Y);
    P.X = ::TabCharPos(Line, ::UnTabCharPos(Line, P.X, FTabSpacing), FTabSpacing);
  }
  if (P.X < 0) P.X = 0;
}

void TLog::ChangeCaretPos(int32_t X, int32_t Y, bool Extend) {
  if (Extend) return ExtendSelectionTo({X, Y}, true, {});
  SetCaretPos({X, Y});
  FAnchor = FCaretPos;
  SetAreaSelected(false);
}

void TLog::ExtendSelectionTo(TPoint P, bool MakeVis, TShiftState Shift) {
  SetCaretPos(P);
  if (MakeVis) MakeVisible(FCaretPos);
  // The kind is fixed when the selection starts and kept while it grows.
  if (!AreaSelected()) FColumnSelect = FColumnSelect || Shift.Contains(ssAlt);
  SetSelRect(RectOf(FAnchor, {P.X, FCaretPos.Y}));
}

void TLog::ExtendLineSelectionTo(int32_t Line, bool MakeVis) {
  if (Line >= FAnchor.Y) return ExtendSelectionTo({0, ClampToInt32(int64_t(Line) + 1)}, MakeVis, {});
  SetCaretPos({0, std::max(0, Line)});
  // An anchor at a line start means its line is one of the selected ones.
  TPoint Far = FAnchor.X == 0 ? TPoint{0, ClampToInt32(int64_t(FAnchor.Y) + 1)} : FAnchor;
  if (MakeVis) MakeVisible(FCaretPos);
  SetSelRect(RectOf(FCaretPos, Far));
}

void TLog::SetSelRect(TRect R) {
  TPoint A = TopLeft(R), B = BottomRight(R);
  if (AboveLeft(B, A)) std::swap(A, B);
  if (AboveLeft(A, B)) {
    MakeSane(A, FColumnSelect);
    MakeSane(B, FColumnSelect);
  }
  // Clamping may make the corners meet; such a rectangle is no selection either.
  R = AboveLeft(A, B) ? RectOf(A, B) : NoSelection;

  const bool HadArea = AreaSelected(), HasArea = R.Top >= 0;
  auto WholeLines = [this](int32_t First, int32_t Last) {
    InvalidateCharRect({0, First, 0, ClampToInt32(int64_t(Last) + 1)});
  };
  if (HadArea && !HasArea) {
    InvalidateSelection(FSelRect, FWasColumnSelecting);
  } else if (HadArea && (FWasColumnSelecting || FColumnSelect)) {
    WholeLines(std::min(FSelRect.Top, R.Top), std::max(FSelRect.Bottom, R.Bottom));
  } else if (HadArea) {
    // Only what lies in one of the two selections changes colour: with starts A <= C and ends
    // B and D, the ranges A..min(B, C) and the rest between the ends.
    TRect First = FSelRect, Second = R;
    if (AboveLeft(TopLeft(R), TopLeft(FSelRect))) std::swap(First, Second);
    TPoint PA = TopLeft(First), PB = BottomRight(First), PC = TopLeft(Second), PD = BottomRight(Second);
    if (AboveLeft(PC, PB)) std::swap(PB, PC);
    if (AboveLeft(PD, PC)) std::swap(PC, PD);
    InvalidateCharRect(RectOf(PA, PB));
    InvalidateCharRect(RectOf(PC, PD));
  } else if (HasArea) {
    InvalidateSelection(R, FColumnSelect);
  }
  FSelRect = R;
  FWasColumnSelecting = FColumnSelect;
}

void TLog::SetAreaSelected(bool Value) {
  if (Value) return;
  FColumnSelect = false;
  SetSelRect(NoSelection);
}

void TLog::SelectAll() {
  FColumnSelect = false;
  SetSelRect({0, 0, 0, FLines->Count()});
}
