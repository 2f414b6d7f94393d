// TCustomControl (painting, invalidation, pixel scrolling), TPanel and the bevel frame.
#include "platform/Application.h"
#include "platform/Caret.h"
#include "platform/Controls.h"

#include <cstdlib>

// Gives self-drawing controls a canvas that is tied to the native device during a paint, and
// builds a bevelled panel on it. A native paint enters WSPaint, which attaches the canvas, sets
// its brush to the control's colour, runs the virtual Paint and draws the caret on top. Setters
// store a changed value and invalidate instead of drawing. The canvas has its own font, assigned
// from the control's font at construction and again on each font change.
TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) { FCanvas.Font().Assign(&Font()); }

TCustomControl::~TCustomControl() { DestroyCaret(*this); }

void TCustomControl::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  Invalidate();
}

void TCustomControl::Invalidate() { InvalidateRect({0, 0, Width(), Height()}); }

void TCustomControl::InvalidateRect(const TRect& R) {
  if (HandleAllocated() && !R.IsEmpty()) Handle().Invalidate(R);
}

void TCustomControl::ScrollWindow(int32_t DX, int32_t DY, const TRect& R) {
  if (!HandleAllocated() || R.IsEmpty() || (DX == 0 && DY == 0)) return;
  // A shift of at least the whole width or height leaves no old pixel to keep, so R is simply
  // repainted.
  if (std::abs(DX) >= R.Width() || std::abs(DY) >= R.Height()) return InvalidateRect(R);
  Handle().ScrollRect(R, DX, DY);
  CaretPixelsScrolled(*this, R, DX, DY);
  // Only the strip the shift uncovered needs painting: with R from 0 to 100 and DX = -10, that is
  // 90 to 100.
  if (DX > 0) InvalidateRect({R.Left, R.Top, R.Left + DX, R.Bottom});
  if (DX < 0) InvalidateRect({R.Right + DX, R.Top, R.Right, R.Bottom});
  if (DY > 0) InvalidateRect({R.Left, R.Top, R.Right, R.Top + DY});
  if (DY < 0) InvalidateRect({R.Left, R.Bottom + DY, R.Right, R.Bottom});
}

void TCustomControl::FontChanged() {
  FCanvas.Font().Assign(&Font());
  TWinControl::FontChanged();
}

void TCustomControl::WSPaint(TWSCanvas& Device) {
  CallGuarded(this, [&] {
    TCanvasPaint Attached(FCanvas, Device);
    FCanvas.Brush().SetColor(Color());
    FCanvas.Brush().SetStyle(bsSolid);
    Paint();
    // Comes after Paint so the caret lies over the content. The brush colour it leaves behind does
    // no harm, as each paint sets the brush anew.
    if (std::optional<TRect> Caret = CaretToPaint(*this)) {
      FCanvas.Brush().SetColor(Font().Color());
      FCanvas.Brush().SetStyle(bsSolid);
      FCanvas.FillRect(*Caret);
    }
  });
}

void TCustomControl::Paint() {
  if (OnPaint) OnPaint(this);
}

std::unique_ptr<TWSWinControl> TCustomControl::CreateHandle() {
  return RequireWidgetSet().CreateCustomControl(*this, ParentHandle());
}

// Draws one ring per unit of Width and shrinks R past each, so a second call nests inside the
// first. A 185 by 41 rectangle with Width 1 leaves 1, 1, 184, 40.
void DrawBevel(TCanvas& Canvas, TRect& R, TBevelCut Cut, int32_t Width) {
  if (Cut == bvNone || Width <= 0) return;
  TColor Saved = Canvas.Brush().Color();
  // Any other cut is drawn in the current brush colour: it takes up room but does not stand out on
  // a background filled with that brush.
  TColor TopLeft = Cut == bvLowered ? clBtnShadow : Cut == bvRaised ? clBtnHighlight : Saved;
  TColor BottomRight = Cut == bvLowered ? clBtnHighlight : Cut == bvRaised ? clBtnShadow : Saved;
  for (int32_t I = 0; I < Width && !R.IsEmpty(); ++I) {
    Canvas.Brush().SetColor(TopLeft);
    // The top and left lines stop one pixel short, leaving the shared corners to the bottom and
    // right lines.
    Canvas.FillRect({R.Left, R.Top, R.Right - 1, R.Top + 1});
    Canvas.FillRect({R.Left, R.Top, R.Left + 1, R.Bottom - 1});
    Canvas.Brush().SetColor(BottomRight);
    Canvas.FillRect({R.Left, R.Bottom - 1, R.Right, R.Bottom});
    Canvas.FillRect({R.Right - 1, R.Top, R.Right, R.Bottom});
    R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
  }
  Canvas.Brush().SetColor(Saved);
}

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TBevelCut Value) {
  if (Value == FBevelOuter) return;
  FBevelOuter = Value;
  Invalidate();
}

void TPanel::SetBevelInner(TBevelCut Value) {
  if (Value == FBevelInner) return;
  FBevelInner = Value;
  Invalidate();
}

void TPanel::SetBevelWidth(int32_t Value) {
  if (Value == FBevelWidth) return;
  FBevelWidth = Value;
  Invalidate();
}

void TPanel::Paint() {
  TRect R = GetClientRect();
  Canvas().FillRect(R);
  DrawBevel(Canvas(), R, FBevelOuter, FBevelWidth);
  DrawBevel(Canvas(), R, FBevelInner, FBevelWidth);
  // OnPaint runs last, so a handler draws over the fill and the bevels.
  TCustomControl::Paint();
}
