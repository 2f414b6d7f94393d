// Painting for the view benchmarks: a canvas that draws nothing and only counts what it is
// given, and a control painted onto it through the headless widget set.
#pragma once

#include "headless/HeadlessWidgetSet.h"
#include "platform/Controls.h"
#include "platform/WidgetSet.h"

#include <cstdint>
#include <string>
#include <vector>

class TCountingCanvas : public TWSCanvas {
public:
  explicit TCountingCanvas(TRect Area) : FArea(Area) {}
  TRect PaintArea() const override { return FArea; }
  void SetClipRect(const TRect&) override {}
  void FillRect(const TRect&, TColor) override { ++Fills; }
  void FrameRect(const TRect&, TColor, int32_t) override {}
  void DrawIcon(const TRect&, const std::string&) override {}
  void Shape(TShapeKind, const std::vector<TPoint>&, const TShapeStyle&) override {}
  void StretchDraw(const TRect&, const TBitmap&) override {}
  TPoint Resolution() const override { return {96, 96}; }
  void TextOut(int32_t, int32_t, const std::string& Text, const TWSFont&, TColor) override {
    ++TextOuts;
    Bytes += Text.size();
  }
  int64_t Fills = 0, TextOuts = 0, Bytes = 0;

private:
  TRect FArea;
};

// Paints what waits to be repainted in Control; its whole area when Full.
inline TCountingCanvas PaintCounting(TCustomControl& Control, bool Full) {
  TRect R = THeadlessWidgetSet::TakeInvalid(Control);
  if (Full) R = {0, 0, Control.Width(), Control.Height()};
  THeadlessWidgetSet::NativeOf(Control).Scrolls.clear();  // kept for tests; here they would only pile up
  TCountingCanvas Canvas(R);
  Control.WSPaint(Canvas);
  return Canvas;
}
