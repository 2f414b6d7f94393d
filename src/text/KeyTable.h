// The text controls' one table of keys: each key with its modifiers bound to one command, for the
// controls' key handling and for the shortcut texts of the actions that run the same commands.
#pragma once

#include "base/Types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Named for what they do; a viewer runs the moving ones by scrolling or extending the selection.
enum class TKeyCommand : uint8_t {
  CharLeft, CharRight, WordLeft, WordRight, LineUp, LineDown, ScrollLineUp, ScrollLineDown,
  PageUp, PageDown, PageTop, PageBottom, LineStart, LineEnd, TextStart, TextEnd,
  DeleteLeft, DeleteRight, DeleteToLineEnd, InsertTab, PreviousTabStop, NewLine,
  SelectAll, Copy, Cut, Paste, Undo, Redo,
  // Taken and recorded, doing nothing: there is no overwrite mode.
  NoOverwrite,
  SetBookMark, GotoBookMark, ExchangeWithBookMark, Increment, Decrement, Playback, ToggleRecording,
  // Searching, for viewers and editors alike.
  FindThisWord, FindNext, ShowFind, ShowReplace, GoToLine,
};

// Control letters reach the controls as the characters they type, the other keys as key presses.
enum class TKeyArrival : uint8_t { Pressed, Typed };

struct TKeyBinding {
  uint16_t Key;
  // Modifiers (of Shift, Alt, Ctrl, Meta) that must be held ...
  TShiftState Held;
  // ... and those that may be held or not; any other must not be. Shift here extends the selection.
  TShiftState Free;
  TKeyCommand Command;
  TKeyArrival Arrival;
};

std::span<const TKeyBinding> KeyBindings();
// Whether B takes Key pressed with Shift (mouse buttons in Shift do not count).
bool Binds(const TKeyBinding& B, uint16_t Key, TShiftState Shift);
// nullptr when no row takes the pressed key.
const TKeyBinding* FindPressedKey(uint16_t Key, TShiftState Shift);
// nullptr unless UTF8Key is a control letter some row takes.
const TKeyBinding* FindTypedKey(std::string_view UTF8Key);
// The first row of Command as menus show it: "F11", "Ctrl+Shift+B"; empty when unbound.
std::string ShortCutTextOf(TKeyCommand Command);
