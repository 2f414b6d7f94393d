// TUpDown: a pair of small buttons, one above the other, that step a value up or down.
#include "platform/UpDown.h"

#include "platform/Timers.h"

#include <algorithm>

namespace {

// A filled triangle in R, pointing up or down, drawn as rows of the canvas's brush.
void DrawArrow(TCanvas& Canvas, const TRect& R, bool Up) {
  // A half of 15 × 12 gives min(15 / 2 - 2, 12 / 2) = 5 rows, the widest 2 * 4 + 1 = 9 pixels; a
  // tiny one still gets one row.
  int32_t Rows = std::max(1, std::min(R.Width() / 2 - 2, R.Height() / 2));
  int32_t CX = R.Left + R.Width() / 2, Top = R.Top + (R.Height() - Rows) / 2;
  for (int32_t I = 0; I < Rows; ++I) {
    int32_t W = Up ? I : Rows - 1 - I;
    Canvas.FillRect({CX - W, Top + I, CX + W + 1, Top + I + 1});
  }
}

}  // namespace

TUpDown::TUpDown(TComponent* AOwner) : TCustomControl(AOwner), FRepeat(new TTimer(this)) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 15, 24);
  // A new TTimer starts enabled, so it is stopped until a button is held.
  FRepeat->SetEnabled(false);
  FRepeat->OnTimer = [this](TObject*) {
    // The first tick comes after RepeatDelay and switches to the shorter RepeatInterval; on later
    // ticks the value is unchanged and the call does nothing.
    FRepeat->SetInterval(RepeatInterval);
    Press();
  };
}

void TUpDown::Press() {
  if (OnButtonClick) OnButtonClick(this, FButton);
}

void TUpDown::Release() {
  FPressed = false;
  FRepeat->SetEnabled(false);
  Invalidate();
}

void TUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !IsEnabled()) return;
  FPressed = true;
  // This is the split Paint uses: at height 24, Y 0 to 11 is btNext and 12 onwards btPrev.
  FButton = Y < Height() / 2 ? btNext : btPrev;
  Invalidate();
  // An earlier hold may have left RepeatInterval here, so the long delay is restored before the
  // timer starts. Press then gives the first click at once.
  FRepeat->SetInterval(RepeatDelay);
  FRepeat->SetEnabled(true);
  Press();
}

void TUpDown::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) Release();
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TUpDown::Paint() {
  const int32_t Middle = Height() / 2;
  for (TUDBtnType B : {btNext, btPrev}) {
    TRect R = B == btNext ? TRect{0, 0, Width(), Middle} : TRect{0, Middle, Width(), Height()};
    DrawBevel(Canvas(), R, FPressed && FButton == B ? bvLowered : bvRaised, 1);
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(R);
    Canvas().Brush().SetColor(IsEnabled() ? clBtnText : clGrayText);
    DrawArrow(Canvas(), R, B == btNext);
  }
}
