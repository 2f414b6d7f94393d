// TLog's mouse: selecting by characters, words (double-click) and lines (left margin, Ctrl),
// scrolling while a drag is outside the text, the primary selection, and the wheel.
#include "text/LogControl.h"

#include "platform/Clipboard.h"
#include "platform/Timers.h"
#include "text/LogColumns.h"
#include "text/LogComboBox.h"

#include <algorithm>

namespace {

constexpr uint32_t DragScrollMs = 50;

// Units to scroll per tick for a mouse at V against the range Low..High: one per unit size
// outside, at least one; negative towards Low.
int32_t DragStep(int32_t V, int32_t Low, int32_t High, int32_t UnitSize) {
  if (V < Low) return -std::max<int32_t>(1, (Low - V) / UnitSize);
  if (V > High) return std::max<int32_t>(1, (V - High) / UnitSize);
  return 0;
}

void ScrollBarBy(TControlScrollBarEx& Bar, int32_t Delta) {
  if (Delta != 0) Bar.SetPosition(ClampToInt32(int64_t(Bar.Position()) + Delta));
}

}  // namespace

TCharPoint TLog::ConvertMouse(int32_t X, int32_t Y) {
  const TRect& P = PaintRect();
  const int32_t CellWidth = std::max(1, FCharSize.X), LineHeight = std::max(1, FCharSize.Y);
  const int32_t VP = VertScrollBar().Position(), HP = HorzScrollBar().Position();
  TCharPoint Result;
  Result.Y = Y >= P.Top ? ClampToInt32(int64_t(VP) + (int64_t(Y) - P.Top) / LineHeight) : VP - 1;
  // The left margin is where whole lines are picked.
  if ((FSelecting && FLineSelect) || (HP == 0 && X < P.Left)) Result.X = CharX(-1);
  else Result.X = CharX(ClampToInt32(int64_t(HP) + (int64_t(X) - P.Left) / CellWidth));
  return Result;
}

void TLog::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (!Focused() && CanFocus()) SetFocus();
  if (Button == mbLeft && FLines->Count() > 0) {
    FLineSelect = false;
    TCharPoint P = ConvertMouse(X, Y);
    const bool Extend = Shift.Contains(ssShift), Ctrl = Shift.Contains(ssCtrl);
    if (FSelecting || Shift.Contains(ssDouble)) {
      if (Shift.Contains(ssDouble) && P.X >= CharX(0)) {
        FWordSelect = true;
        FSelecting = true;
        FWordRect = FindWordAt(P);
        const TCharPoint WordStart = FWordRect.TopLeft(), WordEnd = FWordRect.BottomRight();
        if (!Extend) {
          SetSelRect(FWordRect);
          FSel.Anchor = WordStart;
        } else {
          ExtendSelectionTo(AboveLeft(FSel.Rect.TopLeft(), WordStart) ? WordEnd : WordStart, false, {});
        }
      }
    } else {
      FSelecting = true;
      FWordSelect = false;
      if (P.X < CharX(0)) {
        if (Ctrl) {
          SelectAll();
          FSelecting = false;
        } else if (!Extend || AreaSelected()) {
          FLineSelect = true;
          if (!Extend) StartLineSelection(P, true);
          ExtendLineSelectionTo(P.Y, false);
        } else {
          FSelecting = false;
        }
      } else if (Ctrl) {
        FLineSelect = true;
        StartLineSelection(P, !Extend);
        // The caret clamps this to the end of the line.
        ExtendSelectionTo({LineEnd<CharX>, P.Y}, false, {});
      } else {
        FSel.Column = Shift.Contains(ssAlt);
        MakeSane(P, FSel.Column);
        if (!Extend) FSel.Anchor = P;
        ExtendSelectionTo(P, false, {});
      }
    }
  }
  CaretTargetIsHere();
  TScrollableControl::MouseDown(Button, Shift, X, Y);
}

// A new anchor starts a new selection: a column selection still shown does not make the lines
// columns.
void TLog::StartLineSelection(TCharPoint& P, bool SetAnchor) {
  P.X = CharX(0);
  MakeSane(P, false);
  if (!SetAnchor) return;
  FSel.Anchor = P;
  FSel.Column = false;
}

void TLog::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (FSelecting && Shift.Contains(ssLeft)) {
    const TRect& P = PaintRect();
    FDragScrollX = DragStep(X, P.Left, P.Right, std::max(1, FCharSize.X));
    FDragScrollY = DragStep(Y, P.Top, P.Bottom, std::max(1, FCharSize.Y));
    if (FDragScrollX != 0 || FDragScrollY != 0) {
      if (!FRepeatTimer) {
        FRepeatTimer = new TTimer(this);
        FRepeatTimer->OnTimer = [this](TObject* Sender) { TimerExpired(Sender); };
      }
      FRepeatTimer->SetInterval(DragScrollMs);
      FRepeatTimer->SetEnabled(true);
    } else if (FRepeatTimer) {
      // Back inside the text: the mouse itself moves the selection.
      FRepeatTimer->SetEnabled(false);
    }
    FLastMouseX = X;
    FLastMouseY = Y;
    UpdateSelectedArea(X, Y, false);
  }
  TScrollableControl::MouseMove(Shift, X, Y);
}

void TLog::TimerExpired(TObject*) {
  FRepeatTimer->SetInterval(DragScrollMs);
  // The button went up where this control did not hear of it.
  if (!MouseCapture()) {
    FRepeatTimer->SetEnabled(false);
    return;
  }
  ScrollBarBy(HorzScrollBar(), FDragScrollX);
  ScrollBarBy(VertScrollBar(), FDragScrollY);
  UpdateSelectedArea(FLastMouseX, FLastMouseY, false);
}

void TLog::UpdateSelectedArea(int32_t X, int32_t Y, bool MakeVis) {
  if (!FSelecting || FLines->Count() == 0) return;
  TCharPoint P = ConvertMouse(X, Y);
  if (FLineSelect) {
    ExtendLineSelectionTo(P.Y, MakeVis);
  } else if (FWordSelect) {
    const TCharRect W = FindWordAt(P);
    const TCharPoint Start = FSel.Rect.TopLeft(), WordStart = W.TopLeft();
    if (AboveLeft(Start, WordStart)) ExtendSelectionTo(W.BottomRight(), MakeVis, {});
    else if (!(Start == WordStart)) ExtendSelectionTo(WordStart, MakeVis, {});
  } else {
    ExtendSelectionTo(P, MakeVis, {});
  }
  CaretTargetIsHere();
}

void TLog::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    FDragScrollX = FDragScrollY = 0;
    if (FSelecting) {
      UpdateSelectedArea(X, Y, true);
      if (AreaSelected()) PrimarySelection().SetAsText(SelText());
      else SetAreaSelected(false);
    }
    FSelecting = false;
    FWordSelect = false;
  }
  TScrollableControl::MouseUp(Button, Shift, X, Y);
  // The user may select and copy from the log, and goes on typing.
  if (TLogComboBox* Box = ShownBox(); Box && Box->CanFocus()) Box->SetFocus();
}

bool TLog::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  TScrollableControl::DoMouseWheel(Shift, WheelDelta, MousePos);
  TControl::DoMouseWheel(Shift, WheelDelta, MousePos);
  return true;
}
