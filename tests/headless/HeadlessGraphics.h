// Fonts with fixed cell metrics and a canvas device that records every drawing call as text.
#pragma once

#include "platform/WidgetSet.h"

#include <string>
#include <vector>

// Every character is one cell: height |lfHeight| (DefaultHeight when 0), width lfWidth when given, else
// half the height. Ascent is three quarters of the cell.
class THeadlessFont : public TWSFont {
public:
  using TWSFont::TWSFont;
  int32_t CellWidth() const;
  int32_t CellHeight() const;
  // 16 at the usual text size.
  int32_t DefaultHeight = 16;
  // "monospace -12 bold": face, lfHeight, then bold / italic when set.
  std::string Describe() const override;
  TTextMetric GetTextMetrics() const override;
  std::optional<TTypographicMetrics> GetTypographicMetrics() const override;
  TSize TextExtent(const std::string& Text) const override;
};

// Records calls such as
//   FillRect 0,0,100,16 clWindow
//   FrameRect 0,0,100,16 clBlack 1
//   TextOut 0,0 "abc" monospace -12 clWindowText
//   Clip 0,0,50,50
//   Icon 0,0,48,48 quillpad
//   Polygon 0,0 10,0 5,8 pen clBlack 1 fill clRed      (Polyline, Ellipse alike; "fill none")
//   StretchDraw 0,0,20,10 2x1
class TRecordingCanvas : public TWSCanvas {
public:
  explicit TRecordingCanvas(TRect Area, int32_t Dpi = 96) : FArea(Area), FDpi(Dpi) {}
  TRect PaintArea() const override { return FArea; }
  void SetClipRect(const TRect& R) override;
  void FillRect(const TRect& R, TColor Color) override;
  void FrameRect(const TRect& R, TColor Color, int32_t Width) override;
  void TextOut(int32_t X, int32_t Y, const std::string& Text, const TWSFont& Font, TColor Color) override;
  void DrawIcon(const TRect& R, const std::string& IconName) override;
  void Shape(TShapeKind Kind, const std::vector<TPoint>& Points, const TShapeStyle& Style) override;
  void StretchDraw(const TRect& R, const TBitmap& Bitmap) override;
  TPoint Resolution() const override { return {FDpi, FDpi}; }

  std::vector<std::string> Records;

private:
  TRect FArea;
  int32_t FDpi;
};
