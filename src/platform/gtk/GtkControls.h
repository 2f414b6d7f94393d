// The GTK side of controls: each native window's widgets, placement in its parent, events and signals.
#pragma once

#include "platform/WidgetSet.h"
#include "platform/gtk/GtkWrappers.h"

#include <vector>

class TWinControl;

// What every GTK native window holds: its outer widget (placed in the parent), the placer its
// children go in (none for leaves), and the signals it connected, which go with it.
class TGtkControlCore {
public:
  // Outer is sunk and held; PlaceIn, when given, is the parent's placer that receives Outer.
  TGtkControlCore(TWinControl& Control, GtkWidget* Outer, GtkWidget* Inner, GtkWidget* PlaceIn);
  virtual ~TGtkControlCore();
  TGtkControlCore(const TGtkControlCore&) = delete;
  TGtkControlCore& operator=(const TGtkControlCore&) = delete;

  TWinControl& Control;
  GtkWidget* Outer() const { return FOuter.get(); }
  GtkWidget* Inner() const { return FInner; }

  // Connects Handler (whose data is this core) to Widget's Signal until the core goes.
  void Connect(GtkWidget* Widget, const char* Signal, GCallback Handler, bool After = false);
  // Ends every connection now (before widgets it reaches are destroyed).
  void DisconnectAll();

  void CoreSetBounds(const TRect& Bounds);
  void CoreSetVisible(bool Visible) { gtk_widget_set_visible(Outer(), Visible); }
  void CoreSetEnabled(bool Enabled) { gtk_widget_set_sensitive(Outer(), Enabled); }
  void CoreSetFocus();
  void CoreSetTabStop(bool TabStop) { gtk_widget_set_can_focus(Outer(), TabStop); }
  // Only a widget on screen can have its tooltip up or due, and asking asks the X server where
  // the pointer is: a round trip for each control made.
  void CoreHintChanged() {
    if (gtk_widget_get_mapped(Outer())) gtk_widget_trigger_tooltip_query(Outer());
  }
  void CoreSetCursor(TCursor Cursor);
  void CoreInvalidate(const TRect& R);
  void CoreScrollRect(const TRect& R, int32_t DX, int32_t DY);
  TPoint CoreClientOrigin();
  void CoreSetShape(const std::vector<TRect>& Rects);
  void CoreBringToFront();

protected:
  // Mouse, wheel, crossing and focus events of Widget go to the control.
  void RouteMouse(GtkWidget* Widget);
  // Only the wheel of Widget goes to the control; its clicks stay with GTK.
  void RouteWheel(GtkWidget* Widget);
  // The size GTK gives Placer goes to the control before Placer's children are placed.
  void RouteSize(GtkWidget* Placer);

private:
  void ApplyCursor();
  void ApplyShape();

  TGObjectPtr<GtkWidget> FOuter;
  GtkWidget* FInner;
  GtkWidget* FPlacer;
  std::vector<GtkWidget*> FConnected;
  TCursor FCursor = crDefault;
  std::vector<TRect> FShape;
  double FWheelRest = 0;

  static gboolean QueryTooltip(GtkWidget*, gint X, gint Y, gboolean, GtkTooltip* Tooltip, gpointer Data);
  static gboolean ButtonPress(GtkWidget*, GdkEventButton* E, gpointer Data);
  static gboolean ButtonRelease(GtkWidget*, GdkEventButton* E, gpointer Data);
  static gboolean Motion(GtkWidget*, GdkEventMotion* E, gpointer Data);
  static gboolean Scroll(GtkWidget*, GdkEventScroll* E, gpointer Data);
  static gboolean Crossing(GtkWidget*, GdkEventCrossing* E, gpointer Data);
  static gboolean Focus(GtkWidget*, GdkEventFocus* E, gpointer Data);
  static void PlacerResized(GtkWidget*, gint Width, gint Height, gpointer Data);
  static void Realized(GtkWidget*, gpointer Data);
};

// The TWSWinControl operations of every kind of native window.
template <class Base>
class TGtkNative : public Base, public TGtkControlCore {
public:
  using TGtkControlCore::TGtkControlCore;
  void SetBounds(const TRect& R) override { CoreSetBounds(R); }
  void SetVisible(bool V) override { CoreSetVisible(V); }
  void SetEnabled(bool E) override { CoreSetEnabled(E); }
  void SetFocus() override { CoreSetFocus(); }
  void SetTabStop(bool T) override { CoreSetTabStop(T); }
  void HintChanged() override { CoreHintChanged(); }
  void SetCursor(TCursor C) override { CoreSetCursor(C); }
  void Invalidate(const TRect& R) override { CoreInvalidate(R); }
  void ScrollRect(const TRect& R, int32_t DX, int32_t DY) override { CoreScrollRect(R, DX, DY); }
  TPoint ClientOrigin() override { return CoreClientOrigin(); }
  void SetShape(const std::vector<TRect>& Rects) override { CoreSetShape(Rects); }
  void BringToFront() override { CoreBringToFront(); }
};

// The native window behind the data of a handler connected by TGtkControlCore::Connect.
template <class T>
T* CoreData(gpointer Data) {
  return static_cast<T*>(static_cast<TGtkControlCore*>(Data));
}

// The GTK side of a native window made by this widget set.
TGtkControlCore& GtkCore(TWSWinControl& Native);
// The placer children of Native go in (for tool buttons and other widgets placed by bounds).
GtkWidget* GtkChildPlacer(TWSWinControl& Native);
// Puts a menu bar above the form's client area.
void GtkSetFormMenuBar(TWSForm& Form, GtkWidget* MenuBar);

// Key codes and shift states of GDK events.
uint16_t GtkKeyCode(const GdkEventKey& E);
TShiftState GtkShiftState(guint State);
// A point of the screen in Widget's own pixels (its allocation's top-left is 0, 0).
TPoint GtkWidgetPoint(GtkWidget* Widget, double XRoot, double YRoot);
