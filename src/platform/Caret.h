// The blinking text caret: one for the program, as a desktop has one keyboard focus, drawn by
// the control that holds it on top of its own painting.
#pragma once

#include "base/Types.h"

#include <cstdint>
#include <optional>

class TCustomControl;

// Replaces any caret (of any control) by a hidden one of Width x Height pixels on Control.
void CreateCaret(TCustomControl& Control, int32_t Width, int32_t Height);
// Does nothing unless Control holds the caret.
void DestroyCaret(TCustomControl& Control);
// Top-left corner in Control's client pixels. A move starts the visible phase of the blink, and
// the blink again when it had stopped.
void SetCaretPosition(TCustomControl& Control, int32_t X, int32_t Y);
void ShowCaret(TCustomControl& Control);
void HideCaret(TCustomControl& Control);

// For the control's painting: the caret's rectangle when Control holds the caret and it is
// shown and in the visible phase of its blink.
std::optional<TRect> CaretToPaint(const TCustomControl& Control);
// Control moved the pixels inside R by (DX, DY): repaints where a drawn caret was carried to
// and where it belongs.
void CaretPixelsScrolled(TCustomControl& Control, const TRect& R, int32_t DX, int32_t DY);
