// Moving about a dialog with the keyboard: mnemonics with Alt, and the focus order of Tab.
#pragma once

#include "base/Types.h"

#include <cstdint>
#include <vector>

class TWinControl;

// Alt+letter (or digit) chooses the visible, enabled control under Root whose caption marks that
// mnemonic: a button is clicked, a check box is focused and toggled, a radio item is chosen and its
// group focused, a label focuses its FocusControl. True when one took the key.
bool MnemonicKey(TWinControl& Root, uint16_t Key, TShiftState Shift);

// Tab (forwards) and Shift+Tab (backwards) focus the next control of Order that can take the
// focus, going round; the search starts at the focused one (or the form's active control). True
// when the key was Tab.
bool TabKey(const std::vector<TWinControl*>& Order, uint16_t Key, TShiftState Shift);
