// TDrawnCheckBox: a drawn box with a caption that the mouse or the space bar ticks and unticks.
#include "platform/DrawnCheckBox.h"

#include "platform/StaticCtrls.h"

#include <algorithm>
#include <cstdlib>

// Draws a check box by hand and keeps its ticked state. A press of the space bar reaches Click,
// which flips the state through SetChecked; that stores the new value, asks for a repaint and then
// runs the inherited click. Paint reads the stored caption and state, so a change shows once
// Invalidate has led to a repaint.
TDrawnCheckBox::TDrawnCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetTabStop(true);
  SetBounds(0, 0, 97, 19);
}

void TDrawnCheckBox::SetCaption(const std::string& Value) {
  FCaption = Value;
  Invalidate();
}

void TDrawnCheckBox::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Invalidate();
  // Calls the base version by name: the overridden Click would toggle again. The value is stored
  // first, so a click handler reads the new state.
  TCustomControl::Click();
}

void TDrawnCheckBox::Click() { SetChecked(!FChecked); }

void TDrawnCheckBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_SPACE && Shift.Empty()) {
    Key = 0;
    Click();
    return;
  }
  TCustomControl::KeyDown(Key, Shift);
}

void TDrawnCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (CanFocus()) SetFocus();
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TDrawnCheckBox::Paint() {
  TCanvas& C = Canvas();
  C.FillRect(GetClientRect());
  int32_t Box = std::min(13, Height());
  // Centred in height: at 19 high the box is 13 and runs from 3 to 16.
  TRect R{0, (Height() - Box) / 2, Box, (Height() - Box) / 2 + Box};
  C.Brush().SetColor(clWindow);
  C.Pen().SetColor(clBtnShadow);
  C.Rectangle(R);
  if (FChecked) {
    C.Brush().SetColor(clWindowText);
    // A tick as two strokes of 2 × 2 squares.
    auto Stroke = [&C](TPoint P, TPoint Q) {
      int32_t Steps = std::max(std::abs(Q.X - P.X), std::abs(Q.Y - P.Y));
      for (int32_t I = 0; I <= Steps; ++I) {
        int32_t X = P.X + (Q.X - P.X) * I / std::max(1, Steps), Y = P.Y + (Q.Y - P.Y) * I / std::max(1, Steps);
        C.FillRect({X, Y, X + 2, Y + 2});
      }
    };
    TPoint Low{R.Left + Box * 2 / 5, R.Bottom - 4};
    Stroke({R.Left + 2, R.Top + Box / 2 - 1}, Low);
    Stroke(Low, {R.Right - 4, R.Top + 2});
  }
  C.Brush().SetStyle(bsClear);
  std::string Text = StripMnemonic(FCaption);
  C.TextOut(Box + 5, (Height() - C.TextHeight(Text)) / 2, Text);
}
