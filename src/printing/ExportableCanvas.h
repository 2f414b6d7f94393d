// TExportableCanvas, the surface page drawing receives, and TCanvasCanvas over a platform canvas.
#pragma once

#include "platform/Graphics.h"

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
  virtual TPen& Pen() = 0;
  virtual TBrush& Brush() = 0;
  // The platform canvas behind the surface; none for one that writes elsewhere.
  virtual TCanvas* RealCanvas() { return nullptr; }
  virtual void FillRect(const TRect& R) = 0;
  // Top-left corner of the text at (X, Y).
  virtual void TextOut(int32_t X, int32_t Y, const std::string& Str) = 0;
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
  TPen& Pen() override { return FCanvas.Pen(); }
  TBrush& Brush() override { return FCanvas.Brush(); }
  TCanvas* RealCanvas() override { return &FCanvas; }
  void FillRect(const TRect& R) override { FCanvas.FillRect(R); }
  void TextOut(int32_t X, int32_t Y, const std::string& Str) override;
  void TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Str) override;

private:
  TCanvas& FCanvas;
};
