// TGtkFont: a Pango font description made from a logical font, with its metrics.
#include "platform/gtk/GtkFont.h"

#include "platform/gtk/GtkWidgetSet.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The size of a logical font that asks for the default, at the usual text size.
constexpr int32_t DefaultPixelHeight = 12;
// The program-wide text size, in percent.
int32_t DefaultScale = 100;

// An empty name or "default" leaves the choice to the pitch, held in the low two bits of
// lfPitchAndFamily; the mask drops the family bits above them.
std::string FamilyOf(const TLogFont& LF) {
  if (!LF.lfFaceName.empty() && LF.lfFaceName != "default") return LF.lfFaceName;
  return (LF.lfPitchAndFamily & 3) == FIXED_PITCH ? "monospace" : "sans";
}

}  // namespace

// Read when a font is constructed, so fonts that already exist keep their size.
void TGtkFont::SetDefaultScale(int32_t Percent) { DefaultScale = std::clamp(Percent, 1, 1000); }

TCairoFontOptionsPtr TGtkFont::FontOptions() {
  TCairoFontOptionsPtr Options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(Options.get(), CAIRO_HINT_METRICS_ON);
  return Options;
}

TGtkFont::TGtkFont(const TLogFont& LogFont, const std::string& LongName)
    : TWSFont(LogFont, LongName),
      FDescription(pango_font_description_new()),
      FContext(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
  // Set before anything is measured, because hinted metrics change the advances that the layout
  // and Measure report.
  TCairoFontOptionsPtr Options = FontOptions();
  pango_cairo_context_set_font_options(FContext.get(), Options.get());
  FLayout.reset(pango_layout_new(FContext.get()));

  PangoFontDescription* D = FDescription.get();
  pango_font_description_set_family(D, FamilyOf(LogFont).c_str());
  // A weight of 0 or less means normal; others are held within 100 to 1000.
  int32_t Weight = LogFont.lfWeight > 0 ? std::clamp(LogFont.lfWeight, 100, 1000) : FW_NORMAL;
  pango_font_description_set_weight(D, static_cast<PangoWeight>(Weight));
  pango_font_description_set_style(D, LogFont.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // The sign is dropped here and matters again below. Height 0 at a scale of 150 gives 12 * 150 /
  // 100 = 18 pixels.
  int32_t Height = LogFont.lfHeight != 0 ? std::abs(LogFont.lfHeight) : DefaultPixelHeight * DefaultScale / 100;
  pango_font_description_set_absolute_size(D, Height * PANGO_SCALE);
  Measure();
  // Example: a height of 20 whose line measures 25 gives 20 * 20 / 25 = 16 pixels, and measuring
  // again replaces the metrics. Negative heights already name the character size and skip this.
  if (LogFont.lfHeight > 0 && FMetrics.tmHeight > 0 && FMetrics.tmHeight != Height) {
    // A cell height: choose the character size whose line is that high.
    pango_font_description_set_absolute_size(D, static_cast<double>(Height) * Height * PANGO_SCALE / FMetrics.tmHeight);
    Measure();
  }
}

// FTypographic keeps Pango units, while FMetrics holds whole pixels, each part rounded up by
// itself: an ascent of 11.2 and a descent of 2.5 give 12 + 3 = 15. The layout must get the
// description before TextExtent is called, or the widths would come from the previous size.
void TGtkFont::Measure() {
  TPangoFontMetricsPtr M(pango_context_get_metrics(FContext.get(), FDescription.get(), nullptr));
  FTypographic = {pango_font_metrics_get_ascent(M.get()), pango_font_metrics_get_descent(M.get())};
  FMetrics.tmAscent = PANGO_PIXELS_CEIL(FTypographic.Ascent);
  FMetrics.tmDescent = PANGO_PIXELS_CEIL(FTypographic.Descent);
  FMetrics.tmHeight = FMetrics.tmAscent + FMetrics.tmDescent;
  pango_layout_set_font_description(FLayout.get(), FDescription.get());
  FMetrics.tmAveCharWidth = TextExtent("0").cx;
  FMetrics.tmMaxCharWidth = std::max(FMetrics.tmAveCharWidth, TextExtent("W").cx);
}

std::string TGtkFont::Describe() const {
  TGCharPtr S(pango_font_description_to_string(FDescription.get()));
  return S.get();
}

// Const, yet it replaces the text of the one layout the font owns, so each call discards the
// previous call's text. The length passed is in bytes, not characters.
TSize TGtkFont::TextExtent(const std::string& Text) const {
  PangoLayout* L = FLayout.get();
  pango_layout_set_text(L, Text.data(), static_cast<int>(Text.size()));
  int W = 0, H = 0;
  pango_layout_get_pixel_size(L, &W, &H);
  return {W, H};
}

TFontHandle TGtkWidgetSet::CreateFontIndirect(const TLogFont& LogFont, const std::string& LongName) {
  return std::make_shared<TGtkFont>(LogFont, LongName);
}
