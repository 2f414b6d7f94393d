// The text controls' one table of keys.
#include "text/KeyTable.h"

#include "platform/ShortCuts.h"

namespace {

// Looks up the command for a key by scanning one constant table, and reads the same rows backwards
// to name a command's shortcut. Key presses and typed control characters search separate sets of
// rows, told apart by Arrival, and both leave the modifier test to Binds. The lookups return
// pointers into the table, which stay valid for the whole run, and nothing here changes after
// start.
constexpr TShiftState Modifiers{ssShift, ssAlt, ssCtrl, ssMeta};
constexpr TShiftState None{};
constexpr TShiftState Shift{ssShift};
constexpr TShiftState Ctrl{ssCtrl};
constexpr TShiftState Alt{ssAlt};
constexpr TShiftState CtrlShift{ssCtrl, ssShift};
constexpr TShiftState AnyButCtrl{ssShift, ssAlt, ssMeta};
constexpr TShiftState AnyButShift{ssAlt, ssCtrl, ssMeta};
constexpr TShiftState AnyButAlt{ssShift, ssCtrl, ssMeta};
constexpr TShiftState ShiftMeta{ssShift, ssMeta};
constexpr TShiftState AltMeta{ssAlt, ssMeta};

using enum TKeyCommand;
constexpr TKeyArrival Pressed = TKeyArrival::Pressed;
constexpr TKeyArrival Typed = TKeyArrival::Typed;

// Letters' key codes are their capitals.
constexpr uint16_t Letter(char C) { return static_cast<uint16_t>(C); }

// No two rows with the same arrival take the same key and modifiers, so order does not affect key
// lookups. It does matter between rows of one command, where the first supplies the shortcut text:
// Copy shows its Insert row, not the letter C.
constexpr TKeyBinding Table[] = {
    {VK_BACK, Alt, AnyButAlt, Undo, Pressed},
    {VK_BACK, None, AnyButAlt, DeleteLeft, Pressed},
    {VK_TAB, Shift, AnyButShift, PreviousTabStop, Pressed},
    {VK_TAB, None, AnyButShift, InsertTab, Pressed},
    {VK_RETURN, None, None, NewLine, Pressed},
    {VK_PRIOR, Ctrl, AnyButCtrl, PageTop, Pressed},
    {VK_PRIOR, None, AnyButCtrl, PageUp, Pressed},
    {VK_NEXT, Ctrl, AnyButCtrl, PageBottom, Pressed},
    {VK_NEXT, None, AnyButCtrl, PageDown, Pressed},
    {VK_HOME, Ctrl, AnyButCtrl, TextStart, Pressed},
    {VK_HOME, None, AnyButCtrl, LineStart, Pressed},
    {VK_END, Ctrl, AnyButCtrl, TextEnd, Pressed},
    {VK_END, None, AnyButCtrl, LineEnd, Pressed},
    {VK_LEFT, Ctrl, AnyButCtrl, WordLeft, Pressed},
    {VK_LEFT, Alt, ShiftMeta, WordLeft, Pressed},
    {VK_LEFT, None, ShiftMeta, CharLeft, Pressed},
    {VK_RIGHT, Ctrl, AnyButCtrl, WordRight, Pressed},
    {VK_RIGHT, Alt, ShiftMeta, WordRight, Pressed},
    {VK_RIGHT, None, ShiftMeta, CharRight, Pressed},
    {VK_UP, Ctrl, AnyButCtrl, ScrollLineUp, Pressed},
    {VK_UP, None, AnyButCtrl, LineUp, Pressed},
    {VK_DOWN, Ctrl, AnyButCtrl, ScrollLineDown, Pressed},
    {VK_DOWN, None, AnyButCtrl, LineDown, Pressed},
    {VK_INSERT, Ctrl, AnyButCtrl, Copy, Pressed},
    {VK_INSERT, Shift, AltMeta, Paste, Pressed},
    {VK_INSERT, None, AltMeta, NoOverwrite, Pressed},
    {VK_DELETE, Shift, AnyButShift, Cut, Pressed},
    {VK_DELETE, None, AnyButShift, DeleteRight, Pressed},
    {Letter('K'), Ctrl, AnyButCtrl, DeleteToLineEnd, Pressed},
    {Letter('Z'), CtrlShift, None, Redo, Pressed},
    {Letter('B'), CtrlShift, None, ExchangeWithBookMark, Pressed},
    {VK_F2, None, None, FindThisWord, Pressed},
    {VK_F3, None, None, FindNext, Pressed},
    {VK_F11, None, None, Increment, Pressed},
    {VK_F11, Shift, None, Decrement, Pressed},
    {VK_F12, None, None, Playback, Pressed},
    {VK_F12, Shift, None, ToggleRecording, Pressed},
    {Letter('A'), Ctrl, None, SelectAll, Typed},
    {Letter('B'), Ctrl, None, SetBookMark, Typed},
    {Letter('C'), Ctrl, None, Copy, Typed},
    {Letter('F'), Ctrl, None, ShowFind, Typed},
    {Letter('G'), Ctrl, None, GoToLine, Typed},
    {Letter('Q'), Ctrl, None, GotoBookMark, Typed},
    {Letter('R'), Ctrl, None, ShowReplace, Typed},
    {Letter('V'), Ctrl, None, Paste, Typed},
    {Letter('X'), Ctrl, None, Cut, Typed},
    {Letter('Z'), Ctrl, None, Undo, Typed},
};

}  // namespace

std::span<const TKeyBinding> KeyBindings() { return Table; }

bool Binds(const TKeyBinding& B, uint16_t Key, TShiftState Shift) {
  // Free modifiers are dropped before the comparison, so Held and Free must not overlap or the row
  // could never match. Ctrl+Shift+Left minus Shift, Alt and Meta leaves Ctrl, which is WordLeft;
  // the Alt row for that key keeps Ctrl+Shift and fails.
  return B.Key == Key && (Shift * Modifiers) - B.Free == B.Held;
}

const TKeyBinding* FindPressedKey(uint16_t Key, TShiftState Shift) {
  // Typed rows are passed over, so a press of Ctrl+C finds nothing here and is left to its
  // character.
  for (const TKeyBinding& B : Table)
    if (B.Arrival == Pressed && Binds(B, Key, Shift)) return &B;
  return nullptr;
}

const TKeyBinding* FindTypedKey(std::string_view UTF8Key) {
  // Ctrl+A types 1, Ctrl+Z 26.
  if (UTF8Key.size() != 1 || UTF8Key[0] < 1 || UTF8Key[0] > 26) return nullptr;
  const uint16_t Key = static_cast<uint16_t>(VK_A + UTF8Key[0] - 1);
  // The character tells nothing of Shift, so Ctrl alone is assumed and a Typed row has to hold
  // exactly that.
  for (const TKeyBinding& B : Table)
    if (B.Arrival == Typed && Binds(B, Key, Ctrl)) return &B;
  return nullptr;
}

std::string ShortCutTextOf(TKeyCommand Command) {
  // Only Held goes into the text; the modifiers in Free are not shown.
  for (const TKeyBinding& B : Table)
    if (B.Command == Command) return ShortCutToText(ShortCut(B.Key, B.Held));
  return {};
}
