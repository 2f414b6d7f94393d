// Desktop queries the GTK widget set answers from X11 and Pango: window properties and the like.
#include "platform/gtk/GtkDesktop.h"

#include "platform/gtk/GtkFont.h"
#include "platform/gtk/GtkWidgetSet.h"
#include "platform/gtk/GtkWrappers.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cmath>
#include <string>

std::optional<std::vector<int64_t>> GtkCardinalProperty(GdkWindow* Window, const std::string& Name, int32_t Count) {
  if (!Window || !GDK_IS_X11_WINDOW(Window) || Count <= 0) return std::nullopt;
  Display* D = GDK_WINDOW_XDISPLAY(Window);
  Atom Property = XInternAtom(D, Name.c_str(), False);
  Atom ActualType = 0;
  int ActualFormat = 0;
  unsigned long Items = 0, BytesAfter = 0;
  unsigned char* Data = nullptr;
  gdk_x11_display_error_trap_push(gdk_window_get_display(Window));
  int Read = XGetWindowProperty(D, GDK_WINDOW_XID(Window), Property, 0, Count, False, XA_CARDINAL, &ActualType,
                                  &ActualFormat, &Items, &BytesAfter, &Data);
  gdk_x11_display_error_trap_pop_ignored(gdk_window_get_display(Window));
  if (Read != Success || !Data) return std::nullopt;
  std::vector<int64_t> Values;
  // 32-bit values arrive one per native long.
  if (ActualType == XA_CARDINAL && ActualFormat == 32) {
    const auto* Longs = reinterpret_cast<const unsigned long*>(Data);
    for (unsigned long I = 0; I < std::min<unsigned long>(Items, Count); ++I)
      Values.push_back(static_cast<int64_t>(Longs[I] & 0xFFFFFFFFul));
  }
  XFree(Data);
  if (Values.empty()) return std::nullopt;
  return Values;
}

std::vector<TFontFamily> TGtkWidgetSet::FontFamilies() {
  std::vector<TFontFamily> Result;
  PangoFontFamily** Families = nullptr;
  int N = 0;
  pango_font_map_list_families(pango_cairo_font_map_get_default(), &Families, &N);
  for (int I = 0; I < N; ++I)
    Result.push_back({pango_font_family_get_name(Families[I]), pango_font_family_is_monospace(Families[I]) != 0});
  g_free(Families);
  return Result;
}

// GTK 3 keeps no wheel setting of its own; the caller's default applies.
int32_t TGtkWidgetSet::WheelScrollLines() { return 0; }

std::optional<std::vector<int64_t>> TGtkWidgetSet::RootCardinalProperty(const std::string& Name, int32_t Count) {
  return GtkCardinalProperty(gdk_get_default_root_window(), Name, Count);
}

std::vector<TRect> TGtkWidgetSet::MonitorRects() {
  std::vector<TRect> Result;
  GdkDisplay* Display = gdk_display_get_default();
  if (!Display) return Result;
  for (int I = 0; I < gdk_display_get_n_monitors(Display); ++I) {
    GdkRectangle G;
    gdk_monitor_get_geometry(gdk_display_get_monitor(Display, I), &G);
    Result.push_back({G.x, G.y, G.x + G.width, G.y + G.height});
  }
  return Result;
}

std::string TGtkWidgetSet::WindowManagerName() {
  GdkScreen* Screen = gdk_screen_get_default();
  if (!Screen || !GDK_IS_X11_SCREEN(Screen)) return "";
  const char* Name = gdk_x11_screen_get_window_manager_name(Screen);
  return Name ? Name : "";
}

namespace {

// Scales GTK's own text on the screen while the text size is not 100 %; one per program, as the
// screen is.
TGObjectPtr<GtkCssProvider> TextScaleCss;

// The size of the desktop's interface font in points.
double DesktopFontPoints() {
  TGCharPtr Name;
  if (GtkSettings* Settings = gtk_settings_get_default()) {
    gchar* Value = nullptr;
    g_object_get(Settings, "gtk-font-name", &Value, nullptr);
    Name.reset(Value);
  }
  PangoFontDescription* D = pango_font_description_from_string(Name ? Name.get() : "Sans 10");
  double Size = pango_font_description_get_size(D) / double(PANGO_SCALE);
  // An absolute size is in pixels at 96 per inch.
  if (pango_font_description_get_size_is_absolute(D)) Size = Size * 72 / 96;
  pango_font_description_free(D);
  return Size > 0 ? Size : 10;
}

}  // namespace

// Everything of GTK's own that has text (menus, tab labels, tool tips, its dialogs) takes the
// scaled size; text with a font of the program's own keeps that font.
void TGtkWidgetSet::SetTextScale(int32_t Percent) {
  TGtkFont::SetDefaultScale(Percent);
  GdkScreen* Screen = gdk_screen_get_default();
  if (!Screen) return;
  if (TextScaleCss) gtk_style_context_remove_provider_for_screen(Screen, GTK_STYLE_PROVIDER(TextScaleCss.get()));
  TextScaleCss.reset();
  if (Percent == 100) return;
  // Hundredths of a point, written without the locale's decimal sign.
  const long Hundredths = std::lround(DesktopFontPoints() * Percent);
  const std::string Css = "* { font-size: " + std::to_string(Hundredths / 100) + "." +
                          std::to_string(Hundredths % 100 / 10) + std::to_string(Hundredths % 10) + "pt; }";
  TextScaleCss.reset(gtk_css_provider_new());
  gtk_css_provider_load_from_data(TextScaleCss.get(), Css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(Screen, GTK_STYLE_PROVIDER(TextScaleCss.get()),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}
