// Desktop input synthesized on the GTK widget set, for its tests: window focus, keys, tab clicks and native geometry.
#pragma once

#include "base/Types.h"

#include <cstdint>

class TCustomForm;
class TPageControl;
class TWinControl;

// The window manager gives the form's window the focus, or takes it away.
void GtkSendWindowFocus(TCustomForm& Form, bool In);
// A key press and release on the form's window, for the key with that character (or GDK key value
// when Char is 0).
void GtkSendKey(TCustomForm& Form, char32_t Char, TShiftState Shift = {}, uint32_t KeyVal = 0);
// The user picks tab Index, or clicks its close button.
void GtkSwitchTab(TPageControl& PageControl, int32_t Index);
void GtkClickTabClose(TPageControl& PageControl, int32_t Index);
// The control's native widget has a window on the display, and the area GTK gave it.
bool GtkRealized(TWinControl& Control);
TRect GtkBoundsOf(TWinControl& Control);
