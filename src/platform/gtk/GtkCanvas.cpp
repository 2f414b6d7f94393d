// TGtkCanvas: drawing on a Cairo context for the duration of one paint.
#include "platform/gtk/GtkCanvas.h"

#include "platform/Graphics.h"
#include "platform/gtk/GtkFont.h"

#include <algorithm>

TGtkCanvas::TGtkCanvas(cairo_t* Cr, TRect Area) : FCr(Cr), FArea(Area), FLayout(pango_cairo_create_layout(Cr)) {
  // The saved state keeps the clip of the paint; SetClipRect narrows from it each time.
  cairo_save(FCr);
  TCairoFontOptionsPtr Options = TGtkFont::FontOptions();
  pango_cairo_context_set_font_options(pango_layout_get_context(FLayout.get()), Options.get());
  pango_layout_context_changed(FLayout.get());
  SetClipRect(Area);
}

TGtkCanvas::~TGtkCanvas() { cairo_restore(FCr); }

void TGtkCanvas::SetClipRect(const TRect& R) {
  cairo_restore(FCr);
  cairo_save(FCr);
  cairo_rectangle(FCr, R.Left, R.Top, R.Width(), R.Height());
  cairo_clip(FCr);
}

void TGtkCanvas::SetSource(TColor Color) {
  TColor C = ColorToRGB(Color);
  cairo_set_source_rgb(FCr, Red(C) / 255.0, Green(C) / 255.0, Blue(C) / 255.0);
}

void TGtkCanvas::FillRect(const TRect& R, TColor Color) {
  if (R.IsEmpty()) return;
  SetSource(Color);
  cairo_rectangle(FCr, R.Left, R.Top, R.Width(), R.Height());
  cairo_fill(FCr);
}

void TGtkCanvas::FrameRect(const TRect& R, TColor Color, int32_t Width) {
  if (R.IsEmpty() || Width <= 0) return;
  SetSource(Color);
  cairo_set_line_width(FCr, Width);
  double Half = Width / 2.0;
  cairo_rectangle(FCr, R.Left + Half, R.Top + Half, R.Width() - Width, R.Height() - Width);
  cairo_stroke(FCr);
}

void TGtkCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text, const TWSFont& Font, TColor Color) {
  // Every font this widget set hands out is a TGtkFont.
  pango_layout_set_font_description(FLayout.get(), static_cast<const TGtkFont&>(Font).Description());
  pango_layout_set_text(FLayout.get(), Text.data(), static_cast<int>(Text.size()));
  SetSource(Color);
  cairo_move_to(FCr, X, Y);
  pango_cairo_show_layout(FCr, FLayout.get());
}

void TGtkCanvas::DrawIcon(const TRect& R, const std::string& IconName) {
  int Size = std::min(R.Width(), R.Height());
  if (Size <= 0 || IconName.empty()) return;
  TGObjectPtr<GdkPixbuf> Icon(gtk_icon_theme_load_icon(gtk_icon_theme_get_default(), IconName.c_str(), Size,
                                                       GTK_ICON_LOOKUP_FORCE_SIZE, nullptr));
  if (!Icon) return;
  int W = gdk_pixbuf_get_width(Icon.get()), H = gdk_pixbuf_get_height(Icon.get());
  cairo_save(FCr);
  gdk_cairo_set_source_pixbuf(FCr, Icon.get(), R.Left + (R.Width() - W) / 2, R.Top + (R.Height() - H) / 2);
  cairo_paint(FCr);
  cairo_restore(FCr);
}
