// TShortCut: a key with its modifiers in one word, and its text form ("Ctrl+Shift+S").
#pragma once

#include "base/Types.h"

#include <cstdint>
#include <string>

// The key code in the low byte, the modifiers in the high bits.
using TShortCut = uint16_t;
constexpr TShortCut scNone = 0;
constexpr TShortCut scMeta = 0x1000;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// scNone for a key code above 255; mouse and other non-key members of Shift are dropped.
TShortCut ShortCut(uint16_t Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift);

// Modifiers in the order Meta, Ctrl, Alt, Shift, then the key: "Ctrl+Shift+S", "F3",
// "Ctrl+Enter"; empty for scNone or a key without a name.
std::string ShortCutToText(TShortCut ShortCut);
// The inverse, ignoring case and the order of the modifiers; scNone for text it cannot read.
TShortCut TextToShortCut(const std::string& Text);
