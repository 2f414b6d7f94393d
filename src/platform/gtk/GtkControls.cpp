// The GTK side of controls: each native window's widgets, placement in its parent, events and signals.
#include "platform/gtk/GtkControls.h"

#include "platform/Controls.h"
#include "platform/gtk/GtkCanvas.h"
#include "platform/gtk/GtkPlacer.h"
#include "platform/gtk/GtkWidgetSet.h"

#include <algorithm>
#include <cmath>

// Sinking Outer's floating reference makes this core an owner, so the widget's memory outlives its
// removal from the parent. Inner is null for a leaf, and PlaceIn is null when nothing places
// Outer, in which case the bounds and stacking calls do nothing.
TGtkControlCore::TGtkControlCore(TWinControl& AControl, GtkWidget* Outer, GtkWidget* Inner, GtkWidget* PlaceIn)
    : Control(AControl), FOuter(GTK_WIDGET(g_object_ref_sink(Outer))), FInner(Inner), FPlacer(PlaceIn) {
  // Outer enters the parent with an empty rectangle and gets a real one from CoreSetBounds.
  if (FPlacer) qp_placer_put(FPlacer, Outer, {0, 0, 0, 0});
  gtk_widget_set_has_tooltip(Outer, TRUE);
  Connect(Outer, "query-tooltip", G_CALLBACK(QueryTooltip));
}

// The order matters: destroying a widget can emit signals, and their handlers would call into a
// control that is going away. FOuter still holds its reference during the destroy call and drops
// it afterwards.
TGtkControlCore::~TGtkControlCore() {
  DisconnectAll();
  gtk_widget_destroy(FOuter.get());
}

void TGtkControlCore::DisconnectAll() {
  // FConnected holds bare pointers without references, so each listed widget must still exist
  // here. One call per widget drops all its handlers that carry this core as data.
  for (GtkWidget* W : FConnected) g_signal_handlers_disconnect_by_data(W, this);
  FConnected.clear();
  // The resize callback is set through the placer and not through Connect, so the loop above does
  // not end it.
  if (FInner && qp_is_placer(FInner)) qp_placer_on_resize(FInner, nullptr, nullptr);
}

// Many signals of one widget make a single entry in FConnected; RouteMouse, for one, connects nine
// and adds at most one.
void TGtkControlCore::Connect(GtkWidget* Widget, const char* Signal, GCallback Handler, bool After) {
  // The data is a TGtkControlCore pointer. Handlers must cast it back to exactly that type before
  // going to a derived class, as CoreData does, because the core is not the first base of
  // TGtkNative.
  g_signal_connect_data(Widget, Signal, Handler, this, nullptr, After ? G_CONNECT_AFTER : GConnectFlags(0));
  if (std::find(FConnected.begin(), FConnected.end(), Widget) == FConnected.end()) FConnected.push_back(Widget);
}

// A rectangle turned inside out becomes an empty one: Left 10 and Right 5 give width -5, which is
// passed on as 0.
void TGtkControlCore::CoreSetBounds(const TRect& B) {
  if (FPlacer) qp_placer_move(FPlacer, Outer(), {B.Left, B.Top, std::max(B.Width(), 0), std::max(B.Height(), 0)});
}

// The flag tested is the one CoreSetTabStop sets, so a control taken out of the tab order does not
// take the focus from here either.
void TGtkControlCore::CoreSetFocus() {
  if (gtk_widget_get_can_focus(Outer())) gtk_widget_grab_focus(Outer());
}

// The cursor is kept because there may be no GdkWindow yet; Realized applies it later for widgets
// that went through RouteMouse.
void TGtkControlCore::CoreSetCursor(TCursor Cursor) {
  FCursor = Cursor;
  ApplyCursor();
}

namespace {

// The CSS cursor name GDK knows each cursor by.
const char* CursorName(TCursor Cursor) {
  switch (Cursor) {
    case crIBeam: return "text";
    case crDrag: return "move";
    case crNoDrop: return "no-drop";
    case crSizeNWSE: return "nwse-resize";
    case crSizeNESW: return "nesw-resize";
    case crSizeWE: return "ew-resize";
    case crSizeNS: return "ns-resize";
    // crDefault does not get this far, since ApplyCursor handles it first; this serves the
    // remaining cursors without a case.
    default: return "default";
  }
}

}  // namespace

void TGtkControlCore::ApplyCursor() {
  // A widget without a window of its own draws in its parent's, so setting a cursor there would
  // change it for the parent too.
  if (!gtk_widget_get_has_window(Outer()) || !gtk_widget_get_realized(Outer())) return;
  GdkWindow* Window = gtk_widget_get_window(Outer());
  // A null cursor makes the window show its parent's cursor, which differs from asking for the
  // arrow by name.
  if (FCursor == crDefault) return gdk_window_set_cursor(Window, nullptr);
  TGObjectPtr<GdkCursor> C(gdk_cursor_new_from_name(gdk_window_get_display(Window), CursorName(FCursor)));
  gdk_window_set_cursor(Window, C.get());
}

// The rectangles are kept, like the cursor, so that the shape can be set again when the widget is
// realized.
void TGtkControlCore::CoreSetShape(const std::vector<TRect>& Rects) {
  FShape = Rects;
  ApplyShape();
}

void TGtkControlCore::ApplyShape() {
  if (!gtk_widget_get_has_window(Outer()) || !gtk_widget_get_realized(Outer())) return;
  GdkWindow* Window = gtk_widget_get_window(Outer());
  // No rectangles means no shape at all. The null region removes an earlier shape, whereas an
  // empty region would hide the whole window.
  if (FShape.empty()) {
    gdk_window_shape_combine_region(Window, nullptr, 0, 0);
    gdk_window_input_shape_combine_region(Window, nullptr, 0, 0);
    return;
  }
  std::unique_ptr<cairo_region_t, TReleaser<cairo_region_destroy>> Region(cairo_region_create());
  for (const TRect& R : FShape) {
    cairo_rectangle_int_t Area{R.Left, R.Top, R.Width(), R.Height()};
    // Uniting the areas lets the rectangles overlap or come in any order.
    cairo_region_union_rectangle(Region.get(), &Area);
  }
  gdk_window_shape_combine_region(Window, Region.get(), 0, 0);
  // The input shape matches the visible one, so clicks outside the rectangles go to whatever lies
  // beneath.
  gdk_window_input_shape_combine_region(Window, Region.get(), 0, 0);
}

void TGtkControlCore::CoreBringToFront() {
  if (FPlacer) qp_placer_raise(FPlacer, Outer());
}

void TGtkControlCore::CoreInvalidate(const TRect& R) {
  // An unrealized widget has nothing on the screen to refresh and is drawn when it first appears.
  if (gtk_widget_get_realized(Outer()) && !R.IsEmpty())
    gtk_widget_queue_draw_area(Outer(), R.Left, R.Top, R.Width(), R.Height());
}

// R is where the pixels are now, and DX and DY say how far they move. With R from 0 to 50 in
// height and DY -10, the strip from 40 to 50 is uncovered and gets redrawn.
void TGtkControlCore::CoreScrollRect(const TRect& R, int32_t DX, int32_t DY) {
  if (!gtk_widget_get_has_window(Outer()) || !gtk_widget_get_realized(Outer())) return;
  cairo_rectangle_int_t Area{R.Left, R.Top, R.Width(), R.Height()};
  std::unique_ptr<cairo_region_t, TReleaser<cairo_region_destroy>> Region(cairo_region_create_rectangle(&Area));
  gdk_window_move_region(gtk_widget_get_window(Outer()), Region.get(), DX, DY);
}

// Gives the screen position of Outer's top-left, or 0, 0 before it is realized, which a caller
// cannot tell from a real origin there.
TPoint TGtkControlCore::CoreClientOrigin() {
  GtkWidget* W = Outer();
  if (!gtk_widget_get_realized(W)) return {0, 0};
  gint X = 0, Y = 0;
  gdk_window_get_origin(gtk_widget_get_window(W), &X, &Y);
  // Without its own window the widget reports its parent's, so its allocation has to be added: a
  // window at 300, 200 and an allocation at 10, 5 give 310, 205. A widget with its own window
  // already has that offset in the origin.
  if (!gtk_widget_get_has_window(W)) {
    GtkAllocation A;
    gtk_widget_get_allocation(W, &A);
    X += A.x;
    Y += A.y;
  }
  return {X, Y};
}

// GDK delivers only the events a window's mask asks for, so the mask and the handlers below have
// to change together.
void TGtkControlCore::RouteMouse(GtkWidget* Widget) {
  gtk_widget_add_events(Widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                    GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                                    GDK_LEAVE_NOTIFY_MASK | GDK_FOCUS_CHANGE_MASK);
  Connect(Widget, "button-press-event", G_CALLBACK(ButtonPress));
  Connect(Widget, "button-release-event", G_CALLBACK(ButtonRelease));
  Connect(Widget, "motion-notify-event", G_CALLBACK(Motion));
  Connect(Widget, "scroll-event", G_CALLBACK(Scroll));
  Connect(Widget, "enter-notify-event", G_CALLBACK(Crossing));
  Connect(Widget, "leave-notify-event", G_CALLBACK(Crossing));
  Connect(Widget, "focus-in-event", G_CALLBACK(Focus));
  Connect(Widget, "focus-out-event", G_CALLBACK(Focus));
  // Each realize brings a new GdkWindow that knows nothing of the cursor and shape kept here.
  Connect(Widget, "realize", G_CALLBACK(Realized));
}

void TGtkControlCore::RouteWheel(GtkWidget* Widget) {
  gtk_widget_add_events(Widget, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
  Connect(Widget, "scroll-event", G_CALLBACK(Scroll));
}

// DisconnectAll clears the callback of Inner alone, so Placer has to be that widget for the
// callback to end with the core.
void TGtkControlCore::RouteSize(GtkWidget* Placer) { qp_placer_on_resize(Placer, PlacerResized, this); }

// The control is asked at each query, so the text can differ from point to point; FALSE means no
// tip is shown.
gboolean TGtkControlCore::QueryTooltip(GtkWidget*, gint X, gint Y, gboolean, GtkTooltip* Tooltip, gpointer Data) {
  std::string Text = static_cast<TGtkControlCore*>(Data)->Control.TooltipAt(X, Y);
  if (Text.empty()) return FALSE;
  gtk_tooltip_set_text(Tooltip, Text.c_str());
  return TRUE;
}

namespace {

// Callers have already turned away buttons above 3, so the fall-through to mbLeft is button 1.
TMouseButton ButtonOf(guint Button) { return Button == 3 ? mbRight : Button == 2 ? mbMiddle : mbLeft; }

// GDK reports the second press of a double click twice: as a press and then as a double press.
// The control hears it once, as the double press.
bool DoublePressFollows() {
  // Peeking returns a copy, which has to be freed, and leaves the event itself in the queue; it is
  // null when nothing waits.
  GdkEvent* Next = gdk_event_peek();
  bool Follows = Next && Next->type == GDK_2BUTTON_PRESS;
  if (Next) gdk_event_free(Next);
  return Follows;
}

}  // namespace

// A double click reaches the control as down, up, down with Double set, up. A third click sends a
// plain press, heard as a single one, and then a triple press that is dropped here. Buttons above
// 3 are left to GTK.
gboolean TGtkControlCore::ButtonPress(GtkWidget* Widget, GdkEventButton* E, gpointer Data) {
  auto* Self = static_cast<TGtkControlCore*>(Data);
  if (E->button > 3 || E->type == GDK_3BUTTON_PRESS) return FALSE;
  bool Double = E->type == GDK_2BUTTON_PRESS;
  if (!Double && DoublePressFollows()) return TRUE;
  // Root coordinates are used because E's own x and y are relative to the window that got the
  // event, which need not be Widget's.
  TPoint P = GtkWidgetPoint(Widget, E->x_root, E->y_root);
  Self->Control.WSMouseDown(ButtonOf(E->button), GtkShiftState(E->state), P.X, P.Y, Double);
  // The notebook still switches pages on its own.
  return GTK_IS_NOTEBOOK(Widget) ? FALSE : TRUE;
}

gboolean TGtkControlCore::ButtonRelease(GtkWidget* Widget, GdkEventButton* E, gpointer Data) {
  if (E->button > 3) return FALSE;
  TPoint P = GtkWidgetPoint(Widget, E->x_root, E->y_root);
  static_cast<TGtkControlCore*>(Data)->Control.WSMouseUp(ButtonOf(E->button), GtkShiftState(E->state), P.X, P.Y);
  return GTK_IS_NOTEBOOK(Widget) ? FALSE : TRUE;
}

gboolean TGtkControlCore::Motion(GtkWidget* Widget, GdkEventMotion* E, gpointer Data) {
  TPoint P = GtkWidgetPoint(Widget, E->x_root, E->y_root);
  static_cast<TGtkControlCore*>(Data)->Control.WSMouseMove(GtkShiftState(E->state), P.X, P.Y);
  // FALSE lets GTK go on with its own handling of the motion.
  return FALSE;
}

// Upward is positive here. Sideways scrolling leaves Notches at 0, so it is consumed without being
// reported.
gboolean TGtkControlCore::Scroll(GtkWidget* Widget, GdkEventScroll* E, gpointer Data) {
  auto* Self = static_cast<TGtkControlCore*>(Data);
  // Smooth scrolling arrives in fractions of a notch; the control hears whole notches.
  double Notches = 0;
  if (E->direction == GDK_SCROLL_UP) Notches = 1;
  if (E->direction == GDK_SCROLL_DOWN) Notches = -1;
  if (E->direction == GDK_SCROLL_SMOOTH) {
    // GDK's delta_y grows downward, hence the subtraction. Three events of -0.4 bring the rest to
    // 0.4, 0.8 and 1.2; the third reports one notch and keeps 0.2. Truncating treats both
    // directions alike, where rounding down would turn -0.1 into a whole notch.
    Self->FWheelRest -= E->delta_y;
    Notches = std::trunc(Self->FWheelRest);
    Self->FWheelRest -= Notches;
  }
  // Even a fraction counts as handled, or it would travel on and scroll a parent.
  if (Notches == 0) return TRUE;
  TPoint P = GtkWidgetPoint(Widget, E->x_root, E->y_root);
  // One notch is 120 units, so two notches down arrive as -240.
  Self->Control.WSMouseWheel(GtkShiftState(E->state), static_cast<int32_t>(Notches) * 120, P.X, P.Y);
  return TRUE;
}

gboolean TGtkControlCore::Crossing(GtkWidget*, GdkEventCrossing* E, gpointer Data) {
  // Passing into or out of a child window (a scroll bar) does not leave the control.
  if (E->detail == GDK_NOTIFY_INFERIOR) return FALSE;
  auto& C = static_cast<TGtkControlCore*>(Data)->Control;
  if (E->type == GDK_ENTER_NOTIFY)
    C.WSMouseEnter();
  else
    C.WSMouseLeave();
  return FALSE;
}

// Serves both focus signals, told apart by E->in. Returning FALSE lets GTK do its own focus work
// as well.
gboolean TGtkControlCore::Focus(GtkWidget*, GdkEventFocus* E, gpointer Data) {
  static_cast<TGtkControlCore*>(Data)->Control.WSFocusChanged(E->in != 0);
  return FALSE;
}

void TGtkControlCore::PlacerResized(GtkWidget*, gint Width, gint Height, gpointer Data) {
  static_cast<TGtkControlCore*>(Data)->Control.WSResized(Width, Height);
}

void TGtkControlCore::Realized(GtkWidget*, gpointer Data) {
  auto* Self = static_cast<TGtkControlCore*>(Data);
  Self->ApplyCursor();
  Self->ApplyShape();
}

// This casts sideways, from one base of TGtkNative to the other, so a native window that has no
// TGtkControlCore throws std::bad_cast.
TGtkControlCore& GtkCore(TWSWinControl& Native) { return dynamic_cast<TGtkControlCore&>(Native); }

// Null for a leaf such as the scroll bar; a control created with such a parent is not placed
// anywhere.
GtkWidget* GtkChildPlacer(TWSWinControl& Native) { return GtkCore(Native).Inner(); }

TPoint GtkWidgetPoint(GtkWidget* Widget, double XRoot, double YRoot) {
  GdkWindow* Window = gtk_widget_get_window(Widget);
  if (!Window) return {0, 0};
  gint X = 0, Y = 0;
  gdk_window_get_origin(Window, &X, &Y);
  if (!gtk_widget_get_has_window(Widget)) {
    GtkAllocation A;
    gtk_widget_get_allocation(Widget, &A);
    X += A.x;
    Y += A.y;
  }
  return {static_cast<int32_t>(std::floor(XRoot)) - X, static_cast<int32_t>(std::floor(YRoot)) - Y};
}

namespace {

// One placer is both Outer and Inner, so the control paints on the same widget that holds its
// children.
class TGtkCustomControl : public TGtkNative<TWSWinControl> {
public:
  TGtkCustomControl(TCustomControl& Control, GtkWidget* Placer, GtkWidget* PlaceIn)
      : TGtkNative(Control, Placer, Placer, PlaceIn) {
    // The stored pointer is a TGtkCustomControl, not the core, so whoever reads it must cast it to
    // that type; CoreData does not fit here.
    g_object_set_data(G_OBJECT(Placer), "qp-custom", this);
    RouteMouse(Placer);
    Connect(Placer, "draw", G_CALLBACK(Draw));
  }

private:
  static gboolean Draw(GtkWidget*, cairo_t* Cr, gpointer Data) {
    auto* Self = CoreData<TGtkCustomControl>(Data);
    GdkRectangle Clip;
    // Nothing is visible to paint when the clip is empty.
    if (!gdk_cairo_get_clip_rectangle(Cr, &Clip)) return FALSE;
    // The canvas takes edges where GDK gives a size: a clip at 10, 20 of 100 by 50 becomes 10, 20,
    // 110, 70.
    TGtkCanvas Canvas(Cr, {Clip.x, Clip.y, Clip.x + Clip.width, Clip.y + Clip.height},
                      RequireWidgetSet().ScreenPixelsPerInch());
    static_cast<TCustomControl&>(Self->Control).WSPaint(Canvas);
    // The handler runs before GTK's own drawing, and FALSE lets that follow, so children appear
    // over the painted content.
    return FALSE;
  }
};

class TGtkScrollBar : public TGtkNative<TWSScrollBar> {
public:
  TGtkScrollBar(TScrollBar& Bar, GtkWidget* PlaceIn)
      : TGtkNative(Bar, gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, nullptr), nullptr, PlaceIn) {
    Connect(Outer(), "change-value", G_CALLBACK(ChangeValue));
    // Common themes hide the slider of a disabled bar, but a window that takes no input while
    // it loads a file should still show how far the lines so far reach. No fading between
    // states: the bar lies on its text control, and each step of a fade repaints the text
    // beneath it, a third of a second after every load and hover.
    static constexpr char BarStyle[] = "scrollbar slider:disabled { background-color: alpha(@theme_fg_color, 0.35); }"
                                       "scrollbar, scrollbar * { transition: none; }";
    TGObjectPtr<GtkCssProvider> Css(gtk_css_provider_new());
    gtk_css_provider_load_from_data(Css.get(), BarStyle, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(Outer()), GTK_STYLE_PROVIDER(Css.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }

  // With Min 0, Max 99 and PageSize 10, upper is 100 and the last position 90. A page size of 0 is
  // raised to 1, so that the last position is Max itself.
  void SetParams(bool Vertical, int32_t Position, int32_t Min, int32_t Max, int32_t PageSize, int32_t SmallChange,
                 int32_t LargeChange) override {
    gtk_orientable_set_orientation(GTK_ORIENTABLE(Outer()),
                                   Vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL);
    // GTK's range ends at upper − page size; the bar's last position is Max − PageSize + 1.
    gtk_adjustment_configure(gtk_range_get_adjustment(GTK_RANGE(Outer())), Position, Min, Max + 1.0, SmallChange,
                             LargeChange, std::max(PageSize, 1));
  }

private:
  // Both orientations share the codes, so left counts as up and right as down. A dragged slider
  // arrives as GTK_SCROLL_JUMP and becomes scTrack.
  static TScrollCode CodeOf(GtkScrollType T) {
    switch (T) {
      case GTK_SCROLL_STEP_BACKWARD:
      case GTK_SCROLL_STEP_UP:
      case GTK_SCROLL_STEP_LEFT:
        return scLineUp;
      case GTK_SCROLL_STEP_FORWARD:
      case GTK_SCROLL_STEP_DOWN:
      case GTK_SCROLL_STEP_RIGHT:
        return scLineDown;
      case GTK_SCROLL_PAGE_BACKWARD:
      case GTK_SCROLL_PAGE_UP:
      case GTK_SCROLL_PAGE_LEFT:
        return scPageUp;
      case GTK_SCROLL_PAGE_FORWARD:
      case GTK_SCROLL_PAGE_DOWN:
      case GTK_SCROLL_PAGE_RIGHT:
        return scPageDown;
      case GTK_SCROLL_JUMP:
        return scTrack;
      case GTK_SCROLL_START:
        return scTop;
      case GTK_SCROLL_END:
        return scBottom;
      default:
        return scPosition;
    }
  }
  // The bar follows the control's answer (SetParams), not GTK's own idea of the value.
  static gboolean ChangeValue(GtkRange*, GtkScrollType Type, gdouble Value, gpointer Data) {
    // GTK asks before it limits the value to the range, so the position passed on can lie outside
    // Min and the last position.
    auto* Self = CoreData<TGtkScrollBar>(Data);
    static_cast<TScrollBar&>(Self->Control).WSScroll(CodeOf(Type), static_cast<int32_t>(std::lround(Value)));
    // TRUE keeps GTK from moving the slider, which stays put until SetParams is called.
    return TRUE;
  }
};

}  // namespace

// The placer serves as Outer and Inner, so children land directly in it. No mouse routing is set
// up for a container.
std::unique_ptr<TWSWinControl> TGtkWidgetSet::CreateContainer(TWinControl& Control, TWSWinControl& Parent) {
  GtkWidget* Placer = qp_placer_new(FALSE);
  return std::make_unique<TGtkNative<TWSWinControl>>(Control, Placer, Placer, GtkChildPlacer(Parent));
}

std::unique_ptr<TWSWinControl> TGtkWidgetSet::CreateCustomControl(TCustomControl& Control, TWSWinControl& Parent) {
  return std::make_unique<TGtkCustomControl>(Control, qp_placer_new(TRUE), GtkChildPlacer(Parent));
}

std::unique_ptr<TWSScrollBar> TGtkWidgetSet::CreateScrollBar(TScrollBar& Bar, TWSWinControl& Parent) {
  return std::make_unique<TGtkScrollBar>(Bar, GtkChildPlacer(Parent));
}

// Measures a spare vertical bar that is never shown, then keeps the answer. Zero stands for not
// measured yet, and the lower limit of 1 keeps a real result from looking like that.
int32_t TGtkWidgetSet::ScrollBarThickness() {
  if (FScrollBarThickness == 0) {
    TGObjectPtr<GtkWidget> Bar(GTK_WIDGET(g_object_ref_sink(gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, nullptr))));
    gint Minimum = 0, Natural = 0;
    gtk_widget_get_preferred_width(Bar.get(), &Minimum, &Natural);
    FScrollBarThickness = std::max(Natural, 1);
  }
  return FScrollBarThickness;
}
