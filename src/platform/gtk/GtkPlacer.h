// QpPlacer: a GTK container that puts each child at the rectangle it is given and asks for no size itself.
#pragma once

#include <gtk/gtk.h>

// GtkFixed would make a window as large as its children and could never shrink; this container
// leaves every size decision to the component layer. A windowed placer has a GDK window of its
// own (custom-drawn controls paint on it and take events); a plain one draws on its parent's.
GtkWidget* qp_placer_new(gboolean Windowed);
gboolean qp_is_placer(GtkWidget* Widget);
// Called with the placer's new size each time GTK lays it out, before its children are placed, so
// that their rectangles may follow at once.
using TPlacerResized = void (*)(GtkWidget* Placer, gint Width, gint Height, gpointer Data);
void qp_placer_on_resize(GtkWidget* Placer, TPlacerResized Handler, gpointer Data);
// Rectangles are in the placer's own pixels.
void qp_placer_put(GtkWidget* Placer, GtkWidget* Child, const GdkRectangle& Rect);
void qp_placer_move(GtkWidget* Placer, GtkWidget* Child, const GdkRectangle& Rect);
// Puts Child above its siblings.
void qp_placer_raise(GtkWidget* Placer, GtkWidget* Child);
