// QpPlacer: a GTK container that puts each child at the rectangle it is given and asks for no size itself.
#include "platform/gtk/GtkPlacer.h"

#include <algorithm>
#include <vector>

namespace {

// Defines a GTK container class that gives each visible child exactly the rectangle stored for it.
// qp_placer_put stores the rectangle and parents the child, qp_placer_move changes it, and
// PlacerSizeAllocate applies it at the next layout. The order of the list is also the stacking
// order, which qp_placer_raise changes.
struct TPlaced {
  GtkWidget* Widget;
  GdkRectangle Rect;
};

// Parent must stay first, because GObject treats a pointer to the instance as one to its parent
// type. GObject zero-fills the instance and runs no C++ constructor, so the vector is made in
// PlacerInit and deleted in PlacerFinalize, and OnResize starts out null.
struct QpPlacer {
  GtkContainer Parent;
  std::vector<TPlaced>* Children;
  TPlacerResized OnResize;
  gpointer OnResizeData;
};

struct QpPlacerClass {
  GtkContainerClass ParentClass;
};

GType qp_placer_get_type();
// Set once in PlacerClassInit; finalize and realize use it to call GtkContainer's versions.
gpointer ParentClass = nullptr;

QpPlacer* AsPlacer(gpointer P) { return G_TYPE_CHECK_INSTANCE_CAST(P, qp_placer_get_type(), QpPlacer); }

void PlacerInit(GTypeInstance* Instance, gpointer) {
  AsPlacer(Instance)->Children = new std::vector<TPlaced>;
  gtk_widget_set_has_window(GTK_WIDGET(Instance), FALSE);
}

void PlacerFinalize(GObject* Object) {
  delete AsPlacer(Object)->Children;
  G_OBJECT_CLASS(ParentClass)->finalize(Object);
}

// A child added by gtk_container_add has an empty rectangle until qp_placer_move gives it another.
void PlacerAdd(GtkContainer* Container, GtkWidget* Child) { qp_placer_put(GTK_WIDGET(Container), Child, {0, 0, 0, 0}); }

void PlacerRemove(GtkContainer* Container, GtkWidget* Child) {
  auto& Children = *AsPlacer(Container)->Children;
  auto It = std::find_if(Children.begin(), Children.end(), [Child](const TPlaced& P) { return P.Widget == Child; });
  if (It == Children.end()) return;
  // Read before unparenting, which may drop the last reference to Child.
  bool WasVisible = gtk_widget_get_visible(Child);
  gtk_widget_unparent(Child);
  Children.erase(It);
  if (WasVisible) gtk_widget_queue_resize(GTK_WIDGET(Container));
}

void PlacerForall(GtkContainer* Container, gboolean, GtkCallback Callback, gpointer Data) {
  // A copy: the callback may remove children.
  std::vector<TPlaced> Children = *AsPlacer(Container)->Children;
  for (const TPlaced& P : Children) Callback(P.Widget, Data);
}

void NoSize(GtkWidget*, gint* Minimum, gint* Natural) { *Minimum = *Natural = 0; }

void PlacerSizeAllocate(GtkWidget* Widget, GtkAllocation* Allocation) {
  gtk_widget_set_allocation(Widget, Allocation);
  bool Windowed = gtk_widget_get_has_window(Widget);
  if (Windowed && gtk_widget_get_realized(Widget))
    gdk_window_move_resize(gtk_widget_get_window(Widget), Allocation->x, Allocation->y, Allocation->width,
                           Allocation->height);
  QpPlacer* Self = AsPlacer(Widget);
  if (Self->OnResize) Self->OnResize(Widget, Allocation->width, Allocation->height, Self->OnResizeData);
  for (const TPlaced& P : *AsPlacer(Widget)->Children) {
    if (!gtk_widget_get_visible(P.Widget)) continue;
    GtkRequisition Minimum;
    // GTK expects a widget to be asked for its size before it is allocated. The answer is ignored,
    // so a child may get less than its minimum.
    gtk_widget_get_preferred_size(P.Widget, &Minimum, nullptr);
    GtkAllocation A = P.Rect;
    // Without a window of its own the placer's children are positioned in the parent's window. For
    // a placer at 10, 20 a child stored at 5, 5 is allocated at 15, 25; in a windowed placer it
    // stays at 5, 5.
    if (!Windowed) {
      A.x += Allocation->x;
      A.y += Allocation->y;
    }
    gtk_widget_size_allocate(P.Widget, &A);
  }
}

void PlacerRealize(GtkWidget* Widget) {
  // A plain placer leaves this to the parent class, which uses the parent's window.
  if (!gtk_widget_get_has_window(Widget)) return GTK_WIDGET_CLASS(ParentClass)->realize(Widget);
  gtk_widget_set_realized(Widget, TRUE);
  GtkAllocation A;
  gtk_widget_get_allocation(Widget, &A);
  GdkWindowAttr Attr{};
  Attr.window_type = GDK_WINDOW_CHILD;
  Attr.x = A.x;
  Attr.y = A.y;
  Attr.width = A.width;
  Attr.height = A.height;
  Attr.wclass = GDK_INPUT_OUTPUT;
  Attr.visual = gtk_widget_get_visual(Widget);
  Attr.event_mask = gtk_widget_get_events(Widget) | GDK_EXPOSURE_MASK;
  GdkWindow* Window = gdk_window_new(gtk_widget_get_parent_window(Widget), &Attr, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
  gtk_widget_set_window(Widget, Window);
  // Registering the window makes GTK deliver its events to this widget.
  gtk_widget_register_window(Widget, Window);
}

void PlacerClassInit(gpointer Class, gpointer) {
  ParentClass = g_type_class_peek_parent(Class);
  G_OBJECT_CLASS(Class)->finalize = PlacerFinalize;
  auto* W = GTK_WIDGET_CLASS(Class);
  W->get_preferred_width = NoSize;
  W->get_preferred_height = NoSize;
  W->size_allocate = PlacerSizeAllocate;
  W->realize = PlacerRealize;
  auto* C = GTK_CONTAINER_CLASS(Class);
  C->add = PlacerAdd;
  C->remove = PlacerRemove;
  C->forall = PlacerForall;
}

GType qp_placer_get_type() {
  // The static registers the type once, at the first call.
  static GType Type = g_type_register_static_simple(GTK_TYPE_CONTAINER, "QpPlacer", sizeof(QpPlacerClass),
                                                    PlacerClassInit, sizeof(QpPlacer), PlacerInit, GTypeFlags(0));
  return Type;
}

}  // namespace

GtkWidget* qp_placer_new(gboolean Windowed) {
  auto* W = GTK_WIDGET(g_object_new(qp_placer_get_type(), nullptr));
  // Must be settled before the widget is realized, since PlacerRealize decides by it whether to
  // create a window.
  gtk_widget_set_has_window(W, Windowed);
  return W;
}

gboolean qp_is_placer(GtkWidget* Widget) { return G_TYPE_CHECK_INSTANCE_TYPE(Widget, qp_placer_get_type()); }

void qp_placer_on_resize(GtkWidget* Placer, TPlacerResized Handler, gpointer Data) {
  AsPlacer(Placer)->OnResize = Handler;
  AsPlacer(Placer)->OnResizeData = Data;
}

// Child must not have a parent yet. It is listed first, so that the placer already knows it when
// GTK parents it.
void qp_placer_put(GtkWidget* Placer, GtkWidget* Child, const GdkRectangle& Rect) {
  AsPlacer(Placer)->Children->push_back({Child, Rect});
  gtk_widget_set_parent(Child, Placer);
}

void qp_placer_move(GtkWidget* Placer, GtkWidget* Child, const GdkRectangle& Rect) {
  for (TPlaced& P : *AsPlacer(Placer)->Children)
    if (P.Widget == Child) {
      P.Rect = Rect;
      // A hidden child needs no layout now; showing it later queues one.
      if (gtk_widget_get_visible(Child)) gtk_widget_queue_allocate(Placer);
      return;
    }
}

// Raising A in A, B, C gives B, C, A: the others keep their order. A widget that is not in the
// list is ignored.
void qp_placer_raise(GtkWidget* Placer, GtkWidget* Child) {
  auto& Children = *AsPlacer(Placer)->Children;
  auto It = std::find_if(Children.begin(), Children.end(), [Child](const TPlaced& P) { return P.Widget == Child; });
  if (It == Children.end()) return;
  // Last in the list is realized, and so stacked, last; a realized window is raised at once.
  std::rotate(It, It + 1, Children.end());
  if (gtk_widget_get_has_window(Child) && gtk_widget_get_realized(Child)) gdk_window_raise(gtk_widget_get_window(Child));
  // Children without a window are painted in list order, so the new order shows only after a
  // redraw.
  gtk_widget_queue_draw(Placer);
}
