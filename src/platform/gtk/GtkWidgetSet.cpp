// TGtkWidgetSet: the event loop, clock, timers, theme colours and screen resolution on GTK 3.
#include "platform/gtk/GtkWidgetSet.h"

#include "base/Exceptions.h"
#include "platform/gtk/GtkWrappers.h"

#include <glib-unix.h>

#include <algorithm>
#include <cmath>

namespace {

class TGtkTimer : public TWSTimer {
public:
  TGtkTimer(uint32_t IntervalMs, std::function<void()> OnTimer)
      : FOnTimer(std::move(OnTimer)), FSource(g_timeout_add(IntervalMs, &TGtkTimer::Tick, this)) {}
  ~TGtkTimer() override { g_source_remove(FSource); }
  TGtkTimer(const TGtkTimer&) = delete;
  TGtkTimer& operator=(const TGtkTimer&) = delete;

private:
  static gboolean Tick(gpointer Data) {
    // A copy: the handler may destroy this timer.
    std::function<void()> OnTimer = static_cast<TGtkTimer*>(Data)->FOnTimer;
    OnTimer();
    return G_SOURCE_CONTINUE;
  }

  std::function<void()> FOnTimer;
  guint FSource;
};

class TGtkHandleWatch : public TWSHandleWatch {
public:
  TGtkHandleWatch(int Fd, bool Write, std::function<void()> OnReady)
      : FOnReady(std::move(OnReady)),
        // Below input and redrawing: a descriptor that is always ready (a fast command's
        // output) must not keep the window from taking keys and painting.
        FSource(g_unix_fd_add_full(G_PRIORITY_DEFAULT_IDLE, Fd,
                                   static_cast<GIOCondition>((Write ? G_IO_OUT : G_IO_IN) | G_IO_HUP | G_IO_ERR),
                                   &TGtkHandleWatch::Ready, this, nullptr)) {}
  ~TGtkHandleWatch() override { g_source_remove(FSource); }
  TGtkHandleWatch(const TGtkHandleWatch&) = delete;
  TGtkHandleWatch& operator=(const TGtkHandleWatch&) = delete;

private:
  static gboolean Ready(gint, GIOCondition, gpointer Data) {
    // A copy: the handler may destroy this watch.
    std::function<void()> OnReady = static_cast<TGtkHandleWatch*>(Data)->FOnReady;
    OnReady();
    return G_SOURCE_CONTINUE;
  }

  std::function<void()> FOnReady;
  guint FSource;
};

struct TThemeColor {
  TColor SysColor;
  const char* Name;  // a colour the GTK theme defines
  TColor Fallback;
};

constexpr TThemeColor ThemeColors[] = {
    {clWindow, "theme_base_color", clWhite},
    {clWindowText, "theme_text_color", clBlack},
    {clHighlight, "theme_selected_bg_color", RGBToColor(0x35, 0x84, 0xE4)},
    {clHighlightText, "theme_selected_fg_color", clWhite},
    {clBtnFace, "theme_bg_color", RGBToColor(0xF6, 0xF5, 0xF4)},
    {clBtnText, "theme_fg_color", clBlack},
    {clGrayText, "insensitive_fg_color", clGray},
    {clBtnShadow, "borders", clGray},
    {clBtnHighlight, "theme_base_color", clWhite},
    {clInfoBk, "theme_tooltip_bg_color", RGBToColor(0xFF, 0xFF, 0xE1)},
    {clInfoText, "theme_tooltip_fg_color", clBlack},
};

TColor ToColor(const GdkRGBA& C) {
  auto Byte = [](double V) { return static_cast<uint8_t>(std::lround(std::clamp(V, 0.0, 1.0) * 255)); };
  return RGBToColor(Byte(C.red), Byte(C.green), Byte(C.blue));
}

}  // namespace

void TGtkWidgetSet::AppInit() {
  // The font map reads the font configuration on a thread of its own: begun now, that runs
  // beside the display's opening and the theme's parsing instead of holding up the first text
  // measured.
  pango_cairo_font_map_get_default();
  // A window that takes dropped files asks the desktop's file-transfer service, over the session
  // bus, whether it runs. Connecting to the bus now, on GLib's worker thread, takes the
  // connection's wait out of the window's making; the question itself stays where it was.
  g_bus_get(
      G_BUS_TYPE_SESSION, nullptr,
      [](GObject*, GAsyncResult* Result, gpointer) {
        if (GDBusConnection* Bus = g_bus_get_finish(Result, nullptr)) g_object_unref(Bus);
      },
      nullptr);
  gdk_set_allowed_backends("x11");
  // Nothing here draws with OpenGL, and probing for it loads the GL driver and its shader
  // compiler at every start: most of the start-up's time and memory. A setting the user made
  // holds; programs started from here see the environment as it was.
  const bool Chosen = g_getenv("GDK_GL") != nullptr;
  if (!Chosen) g_setenv("GDK_GL", "disable", TRUE);
  const bool Opened = gtk_init_check(nullptr, nullptr);
  if (!Chosen) g_unsetenv("GDK_GL");
  if (!Opened) throw Exception("Cannot open the X display");
  AddProgramIconPaths();
}

// The program's own icons are found by name also when it runs from its build directory or from
// a prefix the desktop does not search: beside the program (bin/../share/icons) and in the
// source tree's data folder (build/../data/icons).
void TGtkWidgetSet::AddProgramIconPaths() {
  TGCharPtr Exe(g_file_read_link("/proc/self/exe", nullptr));
  if (!Exe) return;
  TGCharPtr Dir(g_path_get_dirname(Exe.get()));
  for (const char* Relative : {"../share/icons", "../data/icons"}) {
    TGCharPtr Path(g_build_filename(Dir.get(), Relative, nullptr));
    TGCharPtr Canonical(g_canonicalize_filename(Path.get(), nullptr));
    if (g_file_test(Canonical.get(), G_FILE_TEST_IS_DIR))
      gtk_icon_theme_append_search_path(gtk_icon_theme_get_default(), Canonical.get());
  }
}

void TGtkWidgetSet::AppProcessMessages() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

void TGtkWidgetSet::AppWaitMessage() { g_main_context_iteration(nullptr, TRUE); }

void TGtkWidgetSet::AppWakeup() { g_main_context_wakeup(nullptr); }

bool TGtkWidgetSet::WindowEventsPending() { return gdk_events_pending(); }

int64_t TGtkWidgetSet::GetTickCount64() { return g_get_monotonic_time() / 1000; }

std::unique_ptr<TWSTimer> TGtkWidgetSet::CreateTimer(uint32_t IntervalMs, std::function<void()> OnTimer) {
  return std::make_unique<TGtkTimer>(IntervalMs, std::move(OnTimer));
}

std::unique_ptr<TWSHandleWatch> TGtkWidgetSet::WatchHandle(int Fd, bool Write, std::function<void()> OnReady) {
  return std::make_unique<TGtkHandleWatch>(Fd, Write, std::move(OnReady));
}

TColor TGtkWidgetSet::SysColorToRGB(TColor SysColor) {
  if (FSysColors.empty()) {
    // The colours a text view is drawn with under the current theme.
    GtkWidget* View = gtk_text_view_new();
    TGObjectPtr<GtkWidget> Holder(GTK_WIDGET(g_object_ref_sink(View)));
    GtkStyleContext* Style = gtk_widget_get_style_context(View);
    for (const auto& T : ThemeColors) {
      GdkRGBA C;
      FSysColors[T.SysColor] = gtk_style_context_lookup_color(Style, T.Name, &C) ? ToColor(C) : T.Fallback;
    }
  }
  auto It = FSysColors.find(SysColor);
  return It != FSysColors.end() ? It->second : clBlack;
}

// The root window spans every monitor of the X screen.
TSize TGtkWidgetSet::ScreenSize() {
  GdkWindow* Root = gdk_get_default_root_window();
  return Root ? TSize{gdk_window_get_width(Root), gdk_window_get_height(Root)} : TSize{1024, 768};
}

int32_t TGtkWidgetSet::ScreenPixelsPerInch() {
  GdkScreen* Screen = gdk_screen_get_default();
  double Resolution = Screen ? gdk_screen_get_resolution(Screen) : -1;
  return Resolution > 0 ? static_cast<int32_t>(std::lround(Resolution)) : 96;
}
