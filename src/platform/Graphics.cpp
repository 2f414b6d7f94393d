// Fonts, brushes, pens and TCanvas, the drawing interface controls paint through.
#include "platform/Graphics.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Fonts cache a widget-set font made from their description, and TCanvas draws with that font plus
// its brush and pen on a device it borrows. A TCanvasPaint must be alive for drawing: it lends the
// canvas the device and its paint area, and every drawing call fetches the device through
// Device(), which throws when there is none. Text measuring goes through the font alone and needs
// no device. Colours are handed to the device as they are, system colours included; ColorToRGB
// resolves those through the widget set.
struct TColorName {
  TColor Color;
  const char* Name;
};

constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"},         {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},         {clNavy, "clNavy"},
    {clGray, "clGray"},           {clSilver, "clSilver"},
    {clRed, "clRed"},             {clBlue, "clBlue"},
    {clWhite, "clWhite"},         {clWindow, "clWindow"},
    {clWindowText, "clWindowText"}, {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},     {clBtnHighlight, "clBtnHighlight"},
    {clInfoText, "clInfoText"},   {clInfoBk, "clInfoBk"},
};

}  // namespace

TColor ColorToRGB(TColor C) {
  if (IsSysColor(C)) return RequireWidgetSet().SysColorToRGB(C) & 0xFFFFFF;
  return C & 0xFFFFFF;
}

std::string ColorToString(TColor C) {
  for (const auto& N : ColorNames)
    if (N.Color == C) return N.Name;
  // Eight hex digits, zero-padded: 0x123456 without a name gives "$00123456".
  return Format("$%.8X", static_cast<unsigned>(C));
}

TFont::TFont() {
  // A font made before the widget set exists keeps the default of 96.
  if (WidgetSet) FPixelsPerInch = WidgetSet->ScreenPixelsPerInch();
}

// Shares the source's widget-set font instead of making a second one, which is why the handle is
// kept in Changed. OnChange is not copied, so this font's own listener is told.
void TFont::Assign(const TPersistent* Source) {
  auto* Other = dynamic_cast<const TFont*>(Source);
  if (!Other) return TPersistent::Assign(Source);
  FName = Other->FName;
  FHeight = Other->FHeight;
  FStyle = Other->FStyle;
  FPitch = Other->FPitch;
  FColor = Other->FColor;
  FPixelsPerInch = Other->FPixelsPerInch;
  FOrientation = Other->FOrientation;
  FHandle = Other->FHandle;
  Changed(true);
}

void TFont::SetName(const std::string& Value) {
  if (Value == FName) return;
  FName = Value;
  Changed(false);
}

void TFont::SetHeight(int32_t Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed(false);
}

// The sign flips because a negative height is a character height: -16 at 96 per inch gives 12
// points, and SetSize(12) gives -16 again.
int32_t TFont::Size() const { return -MulDivRound(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int32_t Value) { SetHeight(-MulDivRound(Value, FPixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed(false);
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == FPitch) return;
  FPitch = Value;
  Changed(false);
}

void TFont::SetOrientation(int32_t Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  Changed(false);
}

// The colour is not part of the TLogFont but is passed with each drawing call, so the existing
// handle stays usable.
void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed(true);
}

TLogFont TFont::GetLogFont() const {
  TLogFont LF;
  LF.lfHeight = FHeight;
  LF.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  LF.lfItalic = FStyle.Contains(fsItalic);
  LF.lfUnderline = FStyle.Contains(fsUnderline);
  LF.lfStrikeOut = FStyle.Contains(fsStrikeOut);
  LF.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
  LF.lfFaceName = FName;
  // Both angles get the same value; SetHandle reads it back from lfEscapement.
  LF.lfEscapement = LF.lfOrientation = FOrientation;
  return LF;
}

// Made on first use and cached until a change of the description drops it, hence the mutable field
// in a const method.
TFontHandle TFont::GetHandle() const {
  if (!FHandle) FHandle = RequireWidgetSet().CreateFontIndirect(GetLogFont(), FName);
  return FHandle;
}

// A null Value leaves the description alone and only drops the cached font, so the next GetHandle
// builds one from the description. Colour and PixelsPerInch are kept either way.
void TFont::SetHandle(TFontHandle Value) {
  if (Value) {
    const TLogFont& LF = Value->LogFont();
    FName = Value->LongName().empty() ? LF.lfFaceName : Value->LongName();
    FHeight = LF.lfHeight;
    FStyle = {};
    // Semi-bold and heavier faces count as bold.
    if (LF.lfWeight >= 600) FStyle.Include(fsBold);
    if (LF.lfItalic) FStyle.Include(fsItalic);
    if (LF.lfUnderline) FStyle.Include(fsUnderline);
    if (LF.lfStrikeOut) FStyle.Include(fsStrikeOut);
    // The low two bits carry the pitch; the bits above them describe the font family and are
    // masked off.
    uint8_t Pitch = LF.lfPitchAndFamily & 3;
    FPitch = Pitch == FIXED_PITCH ? fpFixed : Pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
    FOrientation = LF.lfEscapement;
  }
  FHandle = std::move(Value);
  Changed(true);
}

// Setters pass false when the change alters the TLogFont. The old handle goes before OnChange
// runs, so a listener that measures text already gets the new font.
void TFont::Changed(bool KeepHandle) {
  if (!KeepHandle) FHandle.reset();
  if (OnChange) OnChange(this);
}

TWSCanvas& TCanvas::Device() {
  if (!FDevice) throw Exception("Canvas does not allow drawing");
  return *FDevice;
}

// Can only narrow: a clip of 0..100 cut with 50..200 becomes 50..100. The wider area comes back
// with the next TCanvasPaint.
void TCanvas::IntersectClipRect(const TRect& R) {
  FClipRect = IntersectRect(FClipRect, R);
  Device().SetClipRect(FClipRect);
}

void TCanvas::FillRect(const TRect& R) { Device().FillRect(R, FBrush.Color()); }

void TCanvas::Rectangle(const TRect& R) {
  TWSCanvas& D = Device();
  if (FBrush.Style() == bsSolid) D.FillRect(R, FBrush.Color());
  // Drawn after the fill so that the frame lies on top of it.
  if (FPen.Width() > 0) D.FrameRect(R, FPen.Color(), FPen.Width());
}

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
  TWSCanvas& D = Device();
  TFontHandle F = FFont.GetHandle();
  if (FBrush.Style() == bsSolid) {
    TSize E = F->TextExtent(Text);
    D.FillRect({X, Y, X + E.cx, Y + E.cy}, FBrush.Color());
  }
  D.TextOut(X, Y, Text, *F, FFont.Color());
}

void TCanvas::ExtTextOut(int32_t X, int32_t Y, TTextOutOptions Options, const TRect& R, const std::string& Text) {
  TWSCanvas& D = Device();
  TFontHandle F = FFont.GetHandle();
  // Filled before the clip is narrowed, so the background covers R behind the text. The option
  // decides this, not the brush style.
  if (Options.Contains(etoOpaque)) D.FillRect(R, FBrush.Color());
  if (!Options.Contains(etoClipped)) return D.TextOut(X, Y, Text, *F, FFont.Color());
  // Intersecting with FClipRect keeps the text inside the canvas's own clip even where R reaches
  // beyond it; that clip is put back afterwards for later drawing.
  D.SetClipRect(IntersectRect(FClipRect, R));
  D.TextOut(X, Y, Text, *F, FFont.Color());
  D.SetClipRect(FClipRect);
}

void TCanvas::DrawIcon(const TRect& R, const std::string& IconName) { Device().DrawIcon(R, IconName); }

void TCanvas::Shape(TShapeKind Kind, std::vector<TPoint> Points, bool Filled) {
  // Width 0 stands for no outline and an absent Fill for no interior, so a clear pen of width 3 is
  // passed as 0.
  TShapeStyle Style{FPen.Color(), FPen.Style() == psClear ? 0 : std::max(0, FPen.Width()), std::nullopt};
  if (Filled && FBrush.Style() == bsSolid) Style.Fill = FBrush.Color();
  Device().Shape(Kind, Points, Style);
}

// The two points are opposite corners of the box around the ellipse.
void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { Shape(skEllipse, {{X1, Y1}, {X2, Y2}}, true); }

void TCanvas::Polyline(const TPoint* Points, int32_t Count) {
  // A negative Count is taken as 0 and gives an empty list.
  Shape(skPolyline, std::vector<TPoint>(Points, Points + std::max(0, Count)), false);
}

void TCanvas::Polygon(const TPoint* Points, int32_t Count) {
  Shape(skPolygon, std::vector<TPoint>(Points, Points + std::max(0, Count)), true);
}

// Right and bottom edges are exclusive, so this rectangle covers exactly one pixel.
void TCanvas::SetPixel(int32_t X, int32_t Y, TColor Color) { Device().FillRect({X, Y, X + 1, Y + 1}, Color); }

void TCanvas::StretchDraw(const TRect& R, const TBitmap& Bitmap) { Device().StretchDraw(R, Bitmap); }

TPoint TCanvas::Resolution() const { return FDevice ? FDevice->Resolution() : TPoint{}; }

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight, TColor Fill) {
  FWidth = std::max(0, AWidth);
  FHeight = std::max(0, AHeight);
  // Widened before multiplying: 50000 x 50000 would overflow 32 bits. The earlier picture is not
  // kept.
  FPixels.assign(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), Fill);
}

TColor TBitmap::Pixel(int32_t X, int32_t Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clBlack;
  // Rows follow each other: with a width of 10, pixel (3, 2) is at index 23.
  return FPixels[static_cast<size_t>(Y) * static_cast<size_t>(FWidth) + static_cast<size_t>(X)];
}

void TBitmap::SetPixel(int32_t X, int32_t Y, TColor Value) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  FPixels[static_cast<size_t>(Y) * static_cast<size_t>(FWidth) + static_cast<size_t>(X)] = Value;
}

TSize TCanvas::TextExtent(const std::string& Text) const { return FFont.GetHandle()->TextExtent(Text); }

TTextMetric TCanvas::GetTextMetrics() const { return FFont.GetHandle()->GetTextMetrics(); }

std::optional<TTypographicMetrics> TCanvas::GetTypographicMetrics() const {
  return FFont.GetHandle()->GetTypographicMetrics();
}

// The canvas keeps only a pointer, so Device must outlive this object.
TCanvasPaint::TCanvasPaint(TCanvas& Canvas, TWSCanvas& Device) : FCanvas(Canvas) {
  FCanvas.FDevice = &Device;
  FCanvas.FClipRect = Device.PaintArea();
}

// Resets to no device rather than to an earlier one, so scopes on the same canvas must not be
// nested.
TCanvasPaint::~TCanvasPaint() {
  FCanvas.FDevice = nullptr;
  FCanvas.FClipRect = {};
}
