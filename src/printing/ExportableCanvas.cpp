// TExportableCanvas, the surface page drawing receives, and TCanvasCanvas over a platform canvas.
#include "printing/ExportableCanvas.h"

#include "printing/PrintRounding.h"

#include <cmath>
#include <numbers>

// Draws onto a borrowed platform canvas, turning the reference point at the bottom of a text into
// the top-left corner that canvas takes.
void TExportableCanvas::SetUpPen(int32_t Width, TColor Colour) {
  Pen().SetColor(Colour);
  Pen().SetStyle(psSolid);
  Pen().SetWidth(Width);
  Brush().SetColor(Colour);
  Brush().SetStyle(bsSolid);
}

int32_t TCanvasCanvas::DPI() {
  if (!FCanvas.HandleAllocated()) return 72;
  TPoint R = FCanvas.Resolution();
  int32_t Average = static_cast<int32_t>((int64_t(R.X) + R.Y) / 2);
  return Average != 0 ? Average : 2540;
}

// Goes straight to the platform canvas: the inherited TextOut calls RotatedTextOut, which ends in
// TextOut, and would recurse without end.
void TCanvasCanvas::TextOut(int32_t X, int32_t Y, const std::string& Str) { FCanvas.TextOut(X, Y, Str); }

void TCanvasCanvas::TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Str) {
  FCanvas.ExtTextOut(X, Y, {etoClipped}, R, Str);
}

void TCanvasCanvas::RotatedTextOut(int32_t X, int32_t Y, const std::string& Str, double RealTextAngle,
                                   TAlignment Justify) {
  TFont& Font = FCanvas.Font();
  int32_t Saved = Font.Orientation();
  // The extent must be that of unturned text.
  Font.SetOrientation(0);
  TSize Extent = FCanvas.TextExtent(Str);
  double F = Justify == taRightJustify ? 1 : Justify == taCenter ? 0.5 : 0;
  if (RealTextAngle == 0) {
    if (Justify != taLeftJustify) X -= RoundToInt(Extent.cx * F);
    Y -= Extent.cy;
  } else {
    // Moves from the reference point to the turned text's top-left corner. For a centred 40 by 10
    // text at 900 (90 degrees), X drops by 10 and Y grows by 20.
    double Radians = RealTextAngle * std::numbers::pi / 1800, S = std::sin(Radians), C = std::cos(Radians);
    X -= RoundToInt(C * Extent.cx * F + S * Extent.cy);
    Y += RoundToInt(S * Extent.cx * F - C * Extent.cy);
  }
  Font.SetOrientation(RoundToInt(RealTextAngle));
  TextOut(X, Y, Str);
  Font.SetOrientation(Saved);
}
