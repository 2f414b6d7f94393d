// Fonts, brushes, pens and TCanvas, the drawing interface controls paint through.
#pragma once

#include "base/Types.h"
#include "platform/Component.h"
#include "platform/LogFont.h"
#include "platform/WidgetSet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The RGB value of C; system colours through the widget set.
TColor ColorToRGB(TColor C);
// "clWindow", "clBlack", ... for the named colours, else "$00BBGGRR".
std::string ColorToString(TColor C);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };

// A platform font: a description (name, height, style, pitch, colour) and the widget-set font
// made from it on first need. Setting a handle takes the handle's description over.
class TFont : public TPersistent {
public:
  TFont();

  void Assign(const TPersistent* Source) override;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  // < 0: character height in pixels; > 0: cell height in pixels; 0: default.
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t Value);
  // The toolkit's default size changed (TWidgetSet::SetTextScale): a default-sized font
  // (height 0) is made anew.
  void DefaultSizeChanged() {
    if (FHeight == 0) Changed(false);
  }
  // Points at PixelsPerInch; negative when the height is a cell height.
  int32_t Size() const;
  void SetSize(int32_t Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }
  // The angle text is drawn at, in tenths of a degree counter-clockwise; the text turns about
  // the top-left corner it is drawn at.
  int32_t Orientation() const { return FOrientation; }
  void SetOrientation(int32_t Value);

  TFontHandle GetHandle() const;
  void SetHandle(TFontHandle Value);
  TLogFont GetLogFont() const;

  TNotifyEvent OnChange;

private:
  void Changed(bool KeepHandle);

  std::string FName = "default";
  int32_t FHeight = 0;
  TFontStyles FStyle;
  TFontPitch FPitch = fpDefault;
  TColor FColor = clWindowText;
  int32_t FPixelsPerInch = 96;
  int32_t FOrientation = 0;
  mutable TFontHandle FHandle;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value) { FStyle = Value; }

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

enum TPenStyle { psSolid, psClear };

class TPen {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t Value) { FWidth = Value; }
  // psClear draws no outline.
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value) { FStyle = Value; }

private:
  TColor FColor = clBlack;
  int32_t FWidth = 1;
  TPenStyle FStyle = psSolid;
};

// A picture of Width x Height colours, row after row.
class TBitmap {
public:
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Negative sizes become 0; every pixel becomes Fill.
  void SetSize(int32_t AWidth, int32_t AHeight, TColor Fill = clWhite);
  // Outside the picture: clBlack, and setting does nothing.
  TColor Pixel(int32_t X, int32_t Y) const;
  void SetPixel(int32_t X, int32_t Y, TColor Value);

private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  std::vector<TColor> FPixels;
};

enum TTextOutOption { etoOpaque, etoClipped };
using TTextOutOptions = TSet<TTextOutOption>;

// Measures without a device; draws only while a device is attached (TCanvasPaint).
class TCanvas : public TPersistent {
public:
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  TBrush& Brush() { return FBrush; }
  TPen& Pen() { return FPen; }

  bool HandleAllocated() const { return FDevice != nullptr; }
  // The area drawing may change: the paint area narrowed by IntersectClipRect; empty without device.
  TRect ClipRect() const { return FClipRect; }
  void IntersectClipRect(const TRect& R);

  void FillRect(const TRect& R);
  // A frame in the pen around a fill with the brush.
  void Rectangle(const TRect& R);
  // Text in the font's colour; with a solid brush the text's extent is filled first.
  void TextOut(int32_t X, int32_t Y, const std::string& Text);
  // etoOpaque fills R with the brush behind the text; etoClipped cuts the text to R.
  void ExtTextOut(int32_t X, int32_t Y, TTextOutOptions Options, const TRect& R, const std::string& Text);

  void DrawIcon(const TRect& R, const std::string& IconName);
  // Filled with the brush (unless clear) inside an outline in the pen (unless clear).
  void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  // The first Count points joined by lines in the pen.
  void Polyline(const TPoint* Points, int32_t Count);
  // The first Count points as a closed shape, filled even-odd with the brush, outlined in the pen.
  void Polygon(const TPoint* Points, int32_t Count);
  void SetPixel(int32_t X, int32_t Y, TColor Color);
  // Bitmap scaled to fill R.
  void StretchDraw(const TRect& R, const TBitmap& Bitmap);
  // The device's dots per inch; none without a device.
  TPoint Resolution() const;
  TSize TextExtent(const std::string& Text) const;
  int32_t TextWidth(const std::string& Text) const { return TextExtent(Text).cx; }
  int32_t TextHeight(const std::string& Text) const { return TextExtent(Text).cy; }
  TTextMetric GetTextMetrics() const;
  std::optional<TTypographicMetrics> GetTypographicMetrics() const;

private:
  friend class TCanvasPaint;
  TWSCanvas& Device();
  void Shape(TShapeKind Kind, std::vector<TPoint> Points, bool Filled);

  TFont FFont;
  TBrush FBrush;
  TPen FPen;
  TWSCanvas* FDevice = nullptr;
  TRect FClipRect;
};

// Attaches a device to a canvas for one paint and detaches it on leaving the scope.
class TCanvasPaint {
public:
  TCanvasPaint(TCanvas& Canvas, TWSCanvas& Device);
  ~TCanvasPaint();
  TCanvasPaint(const TCanvasPaint&) = delete;
  TCanvasPaint& operator=(const TCanvasPaint&) = delete;

private:
  TCanvas& FCanvas;
};
