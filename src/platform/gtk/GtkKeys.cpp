// Key codes and shift states from GDK key and pointer events.
#include "platform/gtk/GtkControls.h"

#include <gdk/gdkkeysyms.h>

namespace {

// Turns the keyval and state bits of GDK events into virtual key codes and shift states.
// GtkKeyCode first maps letters, digits and function keys by their distance from the start of a
// range, then tries the key's unshifted symbol, and last searches the table. GtkShiftState tests
// the state bits one by one. Neither keeps anything between calls.
struct TKeyMap {
  guint KeyVal;
  uint16_t Key;
};

constexpr TKeyMap Keys[] = {
    {GDK_KEY_BackSpace, VK_BACK},    {GDK_KEY_Tab, VK_TAB},           {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_Return, VK_RETURN},     {GDK_KEY_KP_Enter, VK_RETURN},   {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_space, VK_SPACE},       {GDK_KEY_Page_Up, VK_PRIOR},     {GDK_KEY_KP_Page_Up, VK_PRIOR},
    {GDK_KEY_Page_Down, VK_NEXT},    {GDK_KEY_KP_Page_Down, VK_NEXT}, {GDK_KEY_End, VK_END},
    {GDK_KEY_KP_End, VK_END},        {GDK_KEY_Home, VK_HOME},         {GDK_KEY_KP_Home, VK_HOME},
    {GDK_KEY_Left, VK_LEFT},         {GDK_KEY_KP_Left, VK_LEFT},      {GDK_KEY_Up, VK_UP},
    {GDK_KEY_KP_Up, VK_UP},          {GDK_KEY_Right, VK_RIGHT},       {GDK_KEY_KP_Right, VK_RIGHT},
    {GDK_KEY_Down, VK_DOWN},         {GDK_KEY_KP_Down, VK_DOWN},      {GDK_KEY_Insert, VK_INSERT},
    {GDK_KEY_KP_Insert, VK_INSERT},  {GDK_KEY_Delete, VK_DELETE},     {GDK_KEY_KP_Delete, VK_DELETE},
    {GDK_KEY_Shift_L, VK_SHIFT},     {GDK_KEY_Shift_R, VK_SHIFT},     {GDK_KEY_Control_L, VK_CONTROL},
    {GDK_KEY_Control_R, VK_CONTROL}, {GDK_KEY_Alt_L, VK_MENU},        {GDK_KEY_Alt_R, VK_MENU},
};

}  // namespace

uint16_t GtkKeyCode(const GdkEventKey& E) {
  // Folding to upper case gives a letter one code whatever Shift or Caps Lock do: both c and C end
  // as VK_A + 2.
  guint K = gdk_keyval_to_upper(E.keyval);
  if (K >= GDK_KEY_A && K <= GDK_KEY_Z) return static_cast<uint16_t>(VK_A + (K - GDK_KEY_A));
  if (K >= GDK_KEY_0 && K <= GDK_KEY_9) return static_cast<uint16_t>(VK_0 + (K - GDK_KEY_0));
  if (K >= GDK_KEY_F1 && K <= GDK_KEY_F24) return static_cast<uint16_t>(VK_F1 + (K - GDK_KEY_F1));
  // Shifted digits and punctuation: the key's unshifted symbol tells which digit key it is.
  guint Plain = 0;
  // Translating with no modifiers but the event's own group keeps the user's layout. On a US
  // layout Shift+1 arrives as an exclamation mark, translates back to GDK_KEY_1 and yields VK_0 +
  // 1. A symbol that is not a digit goes on to the table.
  if (gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_window_get_display(E.window)),
                                          E.hardware_keycode, GdkModifierType(0), E.group, &Plain, nullptr, nullptr,
                                          nullptr) &&
      Plain >= GDK_KEY_0 && Plain <= GDK_KEY_9)
    return static_cast<uint16_t>(VK_0 + (Plain - GDK_KEY_0));
  // Several keyvals may share one code; a key without an entry gives 0.
  for (const TKeyMap& M : Keys)
    if (M.KeyVal == E.keyval) return M.Key;
  return 0;
}

TShiftState GtkShiftState(guint State) {
  TShiftState S;
  if (State & GDK_SHIFT_MASK) S.Include(ssShift);
  if (State & GDK_CONTROL_MASK) S.Include(ssCtrl);
  if (State & GDK_MOD1_MASK) S.Include(ssAlt);
  if (State & (GDK_META_MASK | GDK_SUPER_MASK)) S.Include(ssMeta);
  if (State & GDK_BUTTON1_MASK) S.Include(ssLeft);
  if (State & GDK_BUTTON2_MASK) S.Include(ssMiddle);
  if (State & GDK_BUTTON3_MASK) S.Include(ssRight);
  return S;
}
