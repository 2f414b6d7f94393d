// Owning pointers for the GLib, GTK, Pango and Cairo objects the widget set holds.
#pragma once

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <memory>

template <auto Release>
struct TReleaser {
  template <class T>
  void operator()(T* P) const {
    Release(P);
  }
};

template <class T>
using TGObjectPtr = std::unique_ptr<T, TReleaser<g_object_unref>>;
// A top-level widget (window, dialog): destroyed, not merely unreferenced.
using TGtkWindowPtr = std::unique_ptr<GtkWidget, TReleaser<gtk_widget_destroy>>;
using TGCharPtr = std::unique_ptr<gchar, TReleaser<g_free>>;
using TPangoFontDescriptionPtr = std::unique_ptr<PangoFontDescription, TReleaser<pango_font_description_free>>;
using TPangoFontMetricsPtr = std::unique_ptr<PangoFontMetrics, TReleaser<pango_font_metrics_unref>>;
using TPangoAttrListPtr = std::unique_ptr<PangoAttrList, TReleaser<pango_attr_list_unref>>;
using TCairoFontOptionsPtr = std::unique_ptr<cairo_font_options_t, TReleaser<cairo_font_options_destroy>>;
