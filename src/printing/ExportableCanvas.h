// TExportableCanvas, the surface page drawing receives, and TCanvasCanvas over a platform canvas.
#pragma once

#include "platform/Graphics.h"
#include "platform/WSStdCtrls.h"

#include <cstdint>
#include <string>

class TExportableCanvas {
public:
  TExportableCanvas(double AXmm, double AYmm) : Xmm(AXmm), Ymm(AYmm) {}
  virtual ~TExportableCanvas() = default;
  TExportableCanvas(const TExportableCanvas&) = delete;
  TExportableCanvas& operator=(const TExportableCanvas&) = delete;

  // Takes every attribute of Value.
  void SetFont(const TFont& Value) { GetFont().Assign(&Value); }
  virtual TFont& GetFont() = 0;
  virtual void SetPixels(int32_t X, int32_t Y, TColor Colour) = 0;
  // The platform canvas behind the surface; none for one that writes elsewhere.
  virtual TCanvas* RealCanvas() { return nullptr; }
  virtual TPen& Pen() = 0;
  virtual TBrush& Brush() = 0;
  virtual int32_t DPI() = 0;
  // A solid pen of Width and Colour, and a solid brush of the same colour.
  virtual void SetUpPen(int32_t Width, TColor Colour);
  virtual void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
  virtual void FillRect(const TRect& R) = 0;
  virtual void Polyline(const TPoint* Points, int32_t Count) = 0;
  // Filled even-odd.
  virtual void Polygon(const TPoint* Points, int32_t Count) = 0;
  // (X, Y) is the reference point at the bottom of the text: its left end, centre or right end
  // as Justify says, before turning by RealTextAngle tenths of a degree counter-clockwise.
  virtual void RotatedTextOut(int32_t X, int32_t Y, const std::string& Str, double RealTextAngle,
                              TAlignment Justify) = 0;
  virtual void StretchDraw(const TRect& R, const TBitmap& Graphic) = 0;
  virtual void TextOut(int32_t X, int32_t Y, const std::string& Str) { RotatedTextOut(X, Y, Str, 0, taLeftJustify); }
  // One line with its top-left corner at (X, Y), cut to R, on a transparent background; "&" is
  // a character like any other.
  virtual void TextRect(const TRect&, int32_t X, int32_t Y, const std::string& Str) { TextOut(X, Y, Str); }

  // The drawing's size in millimetres, as its maker states it.
  double Xmm;
  double Ymm;
};

class TCanvasCanvas : public TExportableCanvas {
public:
  // Canvas is borrowed; it stays with its owner.
  TCanvasCanvas(TCanvas& Canvas, double AXmm, double AYmm) : TExportableCanvas(AXmm, AYmm), FCanvas(Canvas) {}

  TFont& GetFont() override { return FCanvas.Font(); }
  void SetPixels(int32_t X, int32_t Y, TColor Colour) override { FCanvas.SetPixel(X, Y, Colour); }
  TCanvas* RealCanvas() override { return &FCanvas; }
  TPen& Pen() override { return FCanvas.Pen(); }
  TBrush& Brush() override { return FCanvas.Brush(); }
  // The device's resolution (2540 when it states none); 72 without a device.
  int32_t DPI() override;
  void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override { FCanvas.Ellipse(X1, Y1, X2, Y2); }
  void FillRect(const TRect& R) override { FCanvas.FillRect(R); }
  void Polyline(const TPoint* Points, int32_t Count) override { FCanvas.Polyline(Points, Count); }
  void Polygon(const TPoint* Points, int32_t Count) override { FCanvas.Polygon(Points, Count); }
  void RotatedTextOut(int32_t X, int32_t Y, const std::string& Str, double RealTextAngle, TAlignment Justify) override;
  void StretchDraw(const TRect& R, const TBitmap& Graphic) override { FCanvas.StretchDraw(R, Graphic); }
  void TextOut(int32_t X, int32_t Y, const std::string& Str) override;
  void TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Str) override;

private:
  TCanvas& FCanvas;
};
