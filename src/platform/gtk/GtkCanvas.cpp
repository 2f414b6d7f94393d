// TGtkCanvas: drawing on a Cairo context for the duration of one paint.
#include "platform/gtk/GtkCanvas.h"

#include "platform/Graphics.h"
#include "platform/gtk/GtkFont.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

// Draws rectangles, text, shapes, bitmaps and icons on a borrowed Cairo context. One saved state
// stays open from constructor to destructor: SetClipRect pops and renews it, and the destructor
// pops it for good. A drawing method that moves the origin, scales or clips must therefore balance
// its own save and restore before it returns. Fills, outlines and text take their colour through
// SetSource, and one Pango layout is reused for all text.
TGtkCanvas::TGtkCanvas(cairo_t* Cr, TRect Area, int32_t Dpi)
    : FCr(Cr), FArea(Area), FDpi(Dpi), FLayout(pango_cairo_create_layout(Cr)) {
  // The saved state keeps the clip of the paint; SetClipRect narrows from it each time.
  cairo_save(FCr);
  TCairoFontOptionsPtr Options = TGtkFont::FontOptions();
  pango_cairo_context_set_font_options(pango_layout_get_context(FLayout.get()), Options.get());
  pango_layout_context_changed(FLayout.get());
  SetClipRect(Area);
}

TGtkCanvas::~TGtkCanvas() { cairo_restore(FCr); }

// A Cairo clip can only shrink, so popping the saved state first is what lets R reach outside the
// previous clip.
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
  // A stroke straddles its path, so the path is inset by half the width: with Left 10 and Width 2
  // it runs at 11 and covers 10 to 12.
  double Half = Width / 2.0;
  cairo_rectangle(FCr, R.Left + Half, R.Top + Half, R.Width() - Width, R.Height() - Width);
  cairo_stroke(FCr);
}

void TGtkCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text, const TWSFont& Font, TColor Color) {
  // Every font this widget set hands out is a TGtkFont.
  pango_layout_set_font_description(FLayout.get(), static_cast<const TGtkFont&>(Font).Description());
  pango_layout_set_text(FLayout.get(), Text.data(), static_cast<int>(Text.size()));
  SetSource(Color);
  cairo_save(FCr);
  // Moving the origin before rotating turns the text about its top-left corner; an escapement of
  // 900 becomes -pi/2.
  cairo_translate(FCr, X, Y);
  // Tenths of a degree counter-clockwise on a surface whose y runs down.
  if (int32_t Angle = Font.LogFont().lfEscapement; Angle != 0) cairo_rotate(FCr, -Angle * G_PI / 1800.0);
  cairo_move_to(FCr, 0, 0);
  // The layout has to pick up the rotation just set on the context.
  pango_cairo_update_layout(FCr, FLayout.get());
  pango_cairo_show_layout(FCr, FLayout.get());
  cairo_restore(FCr);
}

void TGtkCanvas::Shape(TShapeKind Kind, const std::vector<TPoint>& Points, const TShapeStyle& Style) {
  if (Points.empty()) return;
  cairo_new_path(FCr);
  if (Kind == skEllipse) {
    if (Points.size() < 2) return;
    double W = Points[1].X - Points[0].X, H = Points[1].Y - Points[0].Y;
    if (W == 0 || H == 0) return;
    // A unit circle is stretched to the box: corners (10, 20) and (30, 30) give centre (20, 25)
    // and radii 10 and 5. Restoring keeps the path but drops the scale, which would otherwise
    // distort the pen.
    cairo_save(FCr);
    cairo_translate(FCr, Points[0].X + W / 2, Points[0].Y + H / 2);
    cairo_scale(FCr, W / 2, H / 2);
    cairo_arc(FCr, 0, 0, 1, 0, 2 * G_PI);
    cairo_restore(FCr);
  } else {
    // With no current point, the first cairo_line_to only sets the start.
    for (const TPoint& P : Points) cairo_line_to(FCr, P.X, P.Y);
    if (Kind == skPolygon) cairo_close_path(FCr);
  }
  if (Style.Fill && Kind != skPolyline) {
    cairo_set_fill_rule(FCr, CAIRO_FILL_RULE_EVEN_ODD);
    SetSource(*Style.Fill);
    cairo_fill_preserve(FCr);
  }
  if (Style.PenWidth > 0) {
    SetSource(Style.PenColor);
    cairo_set_line_width(FCr, Style.PenWidth);
    cairo_stroke_preserve(FCr);
  }
  cairo_new_path(FCr);
}

void TGtkCanvas::StretchDraw(const TRect& R, const TBitmap& Bitmap) {
  if (R.IsEmpty() || Bitmap.Width() <= 0 || Bitmap.Height() <= 0) return;
  std::unique_ptr<cairo_surface_t, TReleaser<cairo_surface_destroy>> Image(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, Bitmap.Width(), Bitmap.Height()));
  if (cairo_surface_status(Image.get()) != CAIRO_STATUS_SUCCESS) return;
  cairo_surface_flush(Image.get());
  unsigned char* Data = cairo_image_surface_get_data(Image.get());
  int Stride = cairo_image_surface_get_stride(Image.get());
  for (int32_t Y = 0; Y < Bitmap.Height(); ++Y) {
    auto* Row = reinterpret_cast<uint32_t*>(Data + static_cast<ptrdiff_t>(Y) * Stride);
    for (int32_t X = 0; X < Bitmap.Width(); ++X) {
      TColor C = ColorToRGB(Bitmap.Pixel(X, Y));
      // Cairo wants red in the high byte while TColor has it in the low one: 0x0000FF becomes
      // 0xFF0000.
      Row[X] = (uint32_t(Red(C)) << 16) | (uint32_t(Green(C)) << 8) | Blue(C);
    }
  }
  // Cairo must be told that the pixels were written behind its back.
  cairo_surface_mark_dirty(Image.get());
  cairo_save(FCr);
  cairo_rectangle(FCr, R.Left, R.Top, R.Width(), R.Height());
  cairo_clip(FCr);
  cairo_translate(FCr, R.Left, R.Top);
  // The cast avoids integer division: 24 pixels over a 16-pixel bitmap scale by 1.5, not 1.
  cairo_scale(FCr, double(R.Width()) / Bitmap.Width(), double(R.Height()) / Bitmap.Height());
  cairo_set_source_surface(FCr, Image.get(), 0, 0);
  cairo_paint(FCr);
  cairo_restore(FCr);
}

void TGtkCanvas::DrawIcon(const TRect& R, const std::string& IconName) {
  // The icon is sized to the shorter side and centred: in a 40 by 20 rectangle, a 20-pixel icon
  // starts 10 pixels from the left.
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
