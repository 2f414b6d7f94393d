// TLog's caret and selection: clamping positions, extending by characters and by lines, and
// storing a selection with the least repainting.
#include "text/LogControl.h"

#include "text/LogColumns.h"

#include <algorithm>
#include <utility>

namespace {

constexpr TCharRect NoSelection{CharX(-1), -1, CharX(-1), -1};

}  // namespace

void TLog::MakeSane(TCharPoint& P, bool ColumnMode) const {
  const int32_t Count = FLines->Count();
  if (P.Y < 0) {
    P.Y = 0;
    if (!ColumnMode) P.X = CharX(0);
  } else if (P.Y >= Count) {
    P.Y = Count;
    if (!ColumnMode) P.X = CharX(0);
  } else if (!ColumnMode) {
    std::string_view Line = FLines->View(P.Y);
    P.X = ::TabCharPos(Line, ::UnTabCharPos(Line, P.X, FTabSpacing), FTabSpacing);
  }
  if (P.X < CharX(0)) P.X = CharX(0);
}

void TLog::ChangeCaretPos(CharX X, int32_t Y, bool Extend) {
  if (Extend) return ExtendSelectionTo({X, Y}, true, {});
  SetCaretPos({X, Y});
  FAnchor = FCaretPos;
  SetAreaSelected(false);
}

void TLog::ExtendSelectionTo(TCharPoint P, bool MakeVis, TShiftState Shift) {
  SetCaretPos(P);
  if (MakeVis) MakeVisible(FCaretPos);
  // The kind is fixed when the selection starts and kept while it grows.
  if (!AreaSelected()) FColumnSelect = FColumnSelect || Shift.Contains(ssAlt);
  SetSelRect(TCharRect::Of(FAnchor, {P.X, FCaretPos.Y}));
}

void TLog::ExtendLineSelectionTo(int32_t Line, bool MakeVis) {
  if (Line >= FAnchor.Y) return ExtendSelectionTo({CharX(0), ClampToInt32(int64_t(Line) + 1)}, MakeVis, {});
  SetCaretPos({CharX(0), std::max(0, Line)});
  // An anchor at a line start means its line is one of the selected ones.
  TCharPoint Far = FAnchor.X == CharX(0) ? TCharPoint{CharX(0), ClampToInt32(int64_t(FAnchor.Y) + 1)} : FAnchor;
  if (MakeVis) MakeVisible(FCaretPos);
  SetSelRect(TCharRect::Of(FCaretPos, Far));
}

void TLog::SetSelRect(TCharRect R) {
  TCharPoint A = R.TopLeft(), B = R.BottomRight();
  if (AboveLeft(B, A)) std::swap(A, B);
  if (AboveLeft(A, B)) {
    MakeSane(A, FColumnSelect);
    MakeSane(B, FColumnSelect);
  }
  // Clamping may make the corners meet; such a rectangle is no selection either.
  R = AboveLeft(A, B) ? TCharRect::Of(A, B) : NoSelection;

  const bool HadArea = AreaSelected(), HasArea = R.Top >= 0;
  auto WholeLines = [this](int32_t First, int32_t Last) {
    InvalidateCharRect({CharX(0), First, CharX(0), ClampToInt32(int64_t(Last) + 1)});
  };
  if (HadArea && !HasArea) {
    InvalidateSelection(FSelRect, FWasColumnSelecting);
  } else if (HadArea && (FWasColumnSelecting || FColumnSelect)) {
    WholeLines(std::min(FSelRect.Top, R.Top), std::max(FSelRect.Bottom, R.Bottom));
  } else if (HadArea) {
    // Only what lies in one of the two selections changes colour: with starts A <= C and ends
    // B and D, the ranges A..min(B, C) and the rest between the ends.
    TCharRect First = FSelRect, Second = R;
    if (AboveLeft(R.TopLeft(), FSelRect.TopLeft())) std::swap(First, Second);
    TCharPoint PA = First.TopLeft(), PB = First.BottomRight(), PC = Second.TopLeft(), PD = Second.BottomRight();
    if (AboveLeft(PC, PB)) std::swap(PB, PC);
    if (AboveLeft(PD, PC)) std::swap(PC, PD);
    InvalidateCharRect(TCharRect::Of(PA, PB));
    InvalidateCharRect(TCharRect::Of(PC, PD));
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
  SetSelRect({CharX(0), 0, CharX(0), FLines->Count()});
}
