// TGtkFont: a Pango font description made from a logical font, with its metrics.
#pragma once

#include "platform/WidgetSet.h"
#include "platform/gtk/GtkWrappers.h"

class TGtkFont : public TWSFont {
public:
  TGtkFont(const TLogFont& LogFont, const std::string& LongName);

  const PangoFontDescription* Description() const { return FDescription.get(); }
  // Integer glyph advances, so that characters stay on the cell grid.
  static TCairoFontOptionsPtr FontOptions();

  // A logical font of height 0 is drawn at Percent of the default size.
  static void SetDefaultScale(int32_t Percent);

  // Pango's own form, such as "monospace Bold 12px".
  std::string Describe() const override;
  TTextMetric GetTextMetrics() const override { return FMetrics; }
  std::optional<TTypographicMetrics> GetTypographicMetrics() const override { return FTypographic; }
  TSize TextExtent(const std::string& Text) const override;

private:
  void Measure();

  TPangoFontDescriptionPtr FDescription;
  TGObjectPtr<PangoContext> FContext;
  TGObjectPtr<PangoLayout> FLayout;
  TTextMetric FMetrics;
  TTypographicMetrics FTypographic;
};
