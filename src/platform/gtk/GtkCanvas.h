// TGtkCanvas: drawing on a Cairo context for the duration of one paint.
#pragma once

#include "platform/WidgetSet.h"
#include "platform/gtk/GtkWrappers.h"

class TGtkCanvas : public TWSCanvas {
public:
  // Cr is borrowed; its clip on entry bounds every drawing; Area is the part being painted, in
  // dots of Dpi to the inch.
  TGtkCanvas(cairo_t* Cr, TRect Area, int32_t Dpi);
  ~TGtkCanvas() override;
  TGtkCanvas(const TGtkCanvas&) = delete;
  TGtkCanvas& operator=(const TGtkCanvas&) = delete;

  TRect PaintArea() const override { return FArea; }
  void SetClipRect(const TRect& R) override;
  void FillRect(const TRect& R, TColor Color) override;
  void FrameRect(const TRect& R, TColor Color, int32_t Width) override;
  void TextOut(int32_t X, int32_t Y, const std::string& Text, const TWSFont& Font, TColor Color) override;
  void DrawIcon(const TRect& R, const std::string& IconName) override;
  void Shape(TShapeKind Kind, const std::vector<TPoint>& Points, const TShapeStyle& Style) override;
  void StretchDraw(const TRect& R, const TBitmap& Bitmap) override;
  TPoint Resolution() const override { return {FDpi, FDpi}; }

private:
  void SetSource(TColor Color);

  cairo_t* FCr;
  TRect FArea;
  int32_t FDpi;
  TGObjectPtr<PangoLayout> FLayout;
};
