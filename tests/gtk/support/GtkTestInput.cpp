// Desktop input synthesized on the GTK widget set, for its tests: window focus, keys, tab clicks and native geometry.
#include "gtk/support/GtkTestInput.h"

#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/gtk/GtkControls.h"

#include <memory>

namespace {

using TGdkEventPtr = std::unique_ptr<GdkEvent, TReleaser<gdk_event_free>>;

GtkWidget* WidgetOf(TWinControl& Control) { return GtkCore(Control.Handle()).Outer(); }

guint ModifiersOf(TShiftState Shift) {
  guint M = 0;
  if (Shift.Contains(ssShift)) M |= GDK_SHIFT_MASK;
  if (Shift.Contains(ssCtrl)) M |= GDK_CONTROL_MASK;
  if (Shift.Contains(ssAlt)) M |= GDK_MOD1_MASK;
  return M;
}

}  // namespace

void GtkSendWindowFocus(TCustomForm& Form, bool In) {
  GdkWindow* Window = gtk_widget_get_window(WidgetOf(Form));
  TGdkEventPtr E(gdk_event_new(GDK_FOCUS_CHANGE));
  // Freeing the event drops a reference on its window, so the event must own one; without it the
  // form's window would lose a reference with each event sent.
  E->focus_change.window = GDK_WINDOW(g_object_ref(Window));
  E->focus_change.send_event = TRUE;
  E->focus_change.in = In;
  gdk_event_set_device(E.get(), gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(Window))));
  gtk_main_do_event(E.get());
}

// The form must be realized, as an unrealized widget has no GdkWindow to address. Both events are
// dispatched before this returns, so their handlers have already run.
void GtkSendKey(TCustomForm& Form, char32_t Char, TShiftState Shift, uint32_t KeyVal) {
  GdkWindow* Window = gtk_widget_get_window(WidgetOf(Form));
  GdkDisplay* Display = gdk_window_get_display(Window);
  guint Value = Char ? gdk_unicode_to_keyval(Char) : KeyVal;
  GdkKeymapKey* Keys = nullptr;
  gint Count = 0;
  guint16 Code = 0;
  // The first key in the keymap that yields the value supplies the hardware code; Code stays 0
  // when the layout has no such key.
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(Display), Value, &Keys, &Count) && Count > 0)
    Code = static_cast<guint16>(Keys[0].keycode);
  g_free(Keys);
  // Press and release carry the same modifier state; the modifiers get no key events of their own.
  for (GdkEventType Type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    TGdkEventPtr E(gdk_event_new(Type));
    E->key.window = GDK_WINDOW(g_object_ref(Window));
    E->key.send_event = TRUE;
    E->key.time = GDK_CURRENT_TIME;
    E->key.state = ModifiersOf(Shift);
    E->key.keyval = Value;
    E->key.hardware_keycode = Code;
    gdk_event_set_device(E.get(), gdk_seat_get_keyboard(gdk_display_get_default_seat(Display)));
    gtk_main_do_event(E.get());
  }
}

void GtkSwitchTab(TPageControl& PageControl, int32_t Index) {
  gtk_notebook_set_current_page(GTK_NOTEBOOK(WidgetOf(PageControl)), Index);
}

// Emits the close button's clicked signal without any pointer events. The tab label must carry its
// button under the "qp-close" key.
void GtkClickTabClose(TPageControl& PageControl, int32_t Index) {
  GtkNotebook* Notebook = GTK_NOTEBOOK(WidgetOf(PageControl));
  GtkWidget* Tab = gtk_notebook_get_tab_label(Notebook, gtk_notebook_get_nth_page(Notebook, Index));
  gtk_button_clicked(GTK_BUTTON(g_object_get_data(G_OBJECT(Tab), "qp-close")));
}

bool GtkRealized(TWinControl& Control) { return gtk_widget_get_realized(WidgetOf(Control)); }

// GTK gives position and size, while TRect holds edges: x 10 with width 30 becomes Left 10, Right
// 40.
TRect GtkBoundsOf(TWinControl& Control) {
  GtkAllocation A;
  gtk_widget_get_allocation(WidgetOf(Control), &A);
  return {A.x, A.y, A.x + A.width, A.y + A.height};
}
