// Fonts with fixed cell metrics and a canvas device that records every drawing call as text.
#include "headless/HeadlessGraphics.h"

#include "base/SysUtils.h"
#include "platform/Graphics.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Gives tests text to compare instead of pixels. Font sizes come by arithmetic from the logical
// font, so layouts come out alike on every machine. The canvas turns each drawing call into one
// line appended to Records, in call order, and draws nothing.
std::string RectText(const TRect& R) { return Format("%d,%d,%d,%d", R.Left, R.Top, R.Right, R.Bottom); }

}  // namespace

int32_t THeadlessFont::CellHeight() const {
  int32_t H = std::abs(LogFont().lfHeight);
  return H == 0 ? DefaultHeight : H;
}

// A height of 1 would halve to 0, so the width is held to at least 1; the default height of 16
// gives 8.
int32_t THeadlessFont::CellWidth() const {
  return LogFont().lfWidth > 0 ? LogFont().lfWidth : std::max(1, CellHeight() / 2);
}

std::string THeadlessFont::Describe() const {
  const TLogFont& LF = LogFont();
  std::string S = Format("%s %d", LF.lfFaceName.c_str(), LF.lfHeight);
  if (LF.lfWeight >= FW_BOLD) S += " bold";
  if (LF.lfItalic) S += " italic";
  if (LF.lfEscapement != 0) S += Format(" at %d", LF.lfEscapement);
  return S;
}

// Descent is what ascent leaves over, so the two always add up to the height despite rounding:
// height 13 gives 9 and 4.
TTextMetric THeadlessFont::GetTextMetrics() const {
  TTextMetric M;
  M.tmHeight = CellHeight();
  M.tmAscent = CellHeight() * 3 / 4;
  M.tmDescent = M.tmHeight - M.tmAscent;
  M.tmAveCharWidth = CellWidth();
  M.tmMaxCharWidth = CellWidth();
  return M;
}

std::optional<TTypographicMetrics> THeadlessFont::GetTypographicMetrics() const {
  TTextMetric M = GetTextMetrics();
  return TTypographicMetrics{M.tmAscent * 1024, M.tmDescent * 1024};
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but one
// cell. A line break counts as a cell too, and the height stays one cell.
TSize THeadlessFont::TextExtent(const std::string& Text) const {
  int32_t Chars = static_cast<int32_t>(
      std::count_if(Text.begin(), Text.end(), [](char C) { return (static_cast<unsigned char>(C) & 0xC0) != 0x80; }));
  return {Chars * CellWidth(), CellHeight()};
}

// Only noted: later calls are recorded in full even where they fall outside R.
void TRecordingCanvas::SetClipRect(const TRect& R) { Records.push_back("Clip " + RectText(R)); }

void TRecordingCanvas::FillRect(const TRect& R, TColor Color) {
  Records.push_back("FillRect " + RectText(R) + " " + ColorToString(Color));
}

void TRecordingCanvas::FrameRect(const TRect& R, TColor Color, int32_t Width) {
  Records.push_back(Format("FrameRect %s %s %d", RectText(R).c_str(), ColorToString(Color).c_str(), Width));
}

void TRecordingCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text, const TWSFont& Font, TColor Color) {
  Records.push_back(Format("TextOut %d,%d \"%s\" %s %s", X, Y, Text.c_str(), Font.Describe().c_str(),
                           ColorToString(Color).c_str()));
}

void TRecordingCanvas::DrawIcon(const TRect& R, const std::string& IconName) {
  Records.push_back("Icon " + RectText(R) + " " + IconName);
}

// A kind other than ellipse or polygon is written as a polyline.
void TRecordingCanvas::Shape(TShapeKind Kind, const std::vector<TPoint>& Points, const TShapeStyle& Style) {
  std::string S = Kind == skEllipse ? "Ellipse" : Kind == skPolygon ? "Polygon" : "Polyline";
  for (const TPoint& P : Points) S += Format(" %d,%d", P.X, P.Y);
  S += Format(" pen %s %d fill %s", ColorToString(Style.PenColor).c_str(), Style.PenWidth,
              Style.Fill ? ColorToString(*Style.Fill).c_str() : "none");
  Records.push_back(S);
}

// Keeps the bitmap's size, not its pixels, so two bitmaps of equal size leave the same record.
void TRecordingCanvas::StretchDraw(const TRect& R, const TBitmap& Bitmap) {
  Records.push_back(Format("StretchDraw %s %dx%d", RectText(R).c_str(), Bitmap.Width(), Bitmap.Height()));
}
