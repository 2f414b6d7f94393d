// Tests of the text controls' key table: every key with its modifiers bound at most once, the
// commands keys and control characters find, and the shortcut texts shown for commands.
#include "text/KeyTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Position here is the bit number that ModifierCombinations tests, so four entries go with its
// loop to 4 and its limit of 16. Another modifier means raising both, or some combinations go
// untried.
constexpr TShiftStateEnum ModifierBits[] = {ssShift, ssAlt, ssCtrl, ssMeta};

// All sixteen ways of holding Shift, Alt, Ctrl and Meta.
std::vector<TShiftState> ModifierCombinations() {
  std::vector<TShiftState> Result;
  // The counter serves as a bit mask: 0 gives no modifiers, and 5 (binary 0101) picks entries 0
  // and 2, which is Shift with Ctrl.
  for (unsigned Bits = 0; Bits < 16; ++Bits) {
    TShiftState S;
    for (unsigned I = 0; I < 4; ++I)
      if (Bits & (1u << I)) S.Include(ModifierBits[I]);
    Result.push_back(S);
  }
  return Result;
}

TEST(KeyTable, BindsNoKeyWithItsModifiersTwice) {
  // Pressed and typed rows alike: Ctrl+B is one key whichever way it arrives.
  for (const TKeyBinding& Row : KeyBindings())
    for (TShiftState Shift : ModifierCombinations()) {
      // Counts the matches over the whole table, Row itself included, instead of stopping at the
      // first. Zero is a valid count, since a key need not be bound with all sixteen combinations;
      // two means that the command found would depend on the order of the rows.
      int Rows = 0;
      for (const TKeyBinding& Other : KeyBindings()) Rows += Binds(Other, Row.Key, Shift) ? 1 : 0;
      EXPECT_LE(Rows, 1) << "key " << Row.Key << " with modifiers " << Shift.Bits();
    }
}

TEST(KeyTable, EveryRowTakesItsOwnShortCut) {
  // A row whose held modifiers are also free would show a shortcut it does not take.
  for (const TKeyBinding& Row : KeyBindings()) {
    EXPECT_TRUE((Row.Held * Row.Free).Empty()) << "key " << Row.Key;
    EXPECT_TRUE(Binds(Row, Row.Key, Row.Held)) << "key " << Row.Key;
  }
}

// Turns the row found into an optional command, so that an unbound key compares as nullopt and the
// null pointer is not dereferenced.
std::optional<TKeyCommand> PressedCommand(uint16_t Key, TShiftState Shift) {
  const TKeyBinding* B = FindPressedKey(Key, Shift);
  return B ? std::optional(B->Command) : std::nullopt;
}

// The same for typed input, which is looked up by the UTF-8 text that arrives and takes no
// separate modifiers.
std::optional<TKeyCommand> TypedCommand(const std::string& UTF8Key) {
  const TKeyBinding* B = FindTypedKey(UTF8Key);
  return B ? std::optional(B->Command) : std::nullopt;
}

TEST(KeyTable, FindsTheCommandOfAPressedKey) {
  using C = TKeyCommand;
  struct TCase {
    const char* Name;
    uint16_t Key;
    TShiftState Shift;
    // A nullopt is an expectation too: the lookup must find no row. Ctrl+B and Ctrl+Z expect it
    // here because they are found as typed characters in the next test.
    std::optional<TKeyCommand> Command;
  } Cases[] = {
      {"F11", VK_F11, {}, C::Increment},
      {"Shift+F11", VK_F11, {ssShift}, C::Decrement},
      {"Ctrl+F11 is not bound", VK_F11, {ssCtrl}, std::nullopt},
      {"F12", VK_F12, {}, C::Playback},
      {"Shift+F12", VK_F12, {ssShift}, C::ToggleRecording},
      {"mouse buttons held do not count", VK_F12, {ssShift, ssLeft}, C::ToggleRecording},
      {"Alt+Shift+F12 is not bound", VK_F12, {ssShift, ssAlt}, std::nullopt},
      {"Ctrl+Shift+B", VK_B, {ssCtrl, ssShift}, C::ExchangeWithBookMark},
      {"Ctrl+B is typed, not pressed", VK_B, {ssCtrl}, std::nullopt},
      {"Ctrl+Shift+Z", VK_Z, {ssCtrl, ssShift}, C::Redo},
      {"Ctrl+Z is typed, not pressed", VK_Z, {ssCtrl}, std::nullopt},
      {"Ctrl+K with Shift", VK_K, {ssCtrl, ssShift}, C::DeleteToLineEnd},
      {"K alone is typed", VK_K, {}, std::nullopt},
      {"Return", VK_RETURN, {}, C::NewLine},
      {"Ctrl+Return is not bound", VK_RETURN, {ssCtrl}, std::nullopt},
      {"Left", VK_LEFT, {}, C::CharLeft},
      {"Shift+Left", VK_LEFT, {ssShift}, C::CharLeft},
      {"Ctrl+Left", VK_LEFT, {ssCtrl}, C::WordLeft},
      {"Alt+Shift+Left", VK_LEFT, {ssAlt, ssShift}, C::WordLeft},
      {"Ctrl+Alt+Right", VK_RIGHT, {ssCtrl, ssAlt}, C::WordRight},
      {"Alt+Down", VK_DOWN, {ssAlt}, C::LineDown},
      {"Ctrl+Shift+Down", VK_DOWN, {ssCtrl, ssShift}, C::ScrollLineDown},
      {"Ctrl+Page Up", VK_PRIOR, {ssCtrl}, C::PageTop},
      {"Alt+Page Down", VK_NEXT, {ssAlt}, C::PageDown},
      {"Ctrl+Shift+Home", VK_HOME, {ssCtrl, ssShift}, C::TextStart},
      {"Shift+End", VK_END, {ssShift}, C::LineEnd},
      {"Alt+BackSpace", VK_BACK, {ssAlt}, C::Undo},
      {"Ctrl+BackSpace", VK_BACK, {ssCtrl}, C::DeleteLeft},
      {"Shift+Tab", VK_TAB, {ssShift}, C::PreviousTabStop},
      {"Ctrl+Tab", VK_TAB, {ssCtrl}, C::InsertTab},
      {"Ctrl+Shift+Insert", VK_INSERT, {ssCtrl, ssShift}, C::Copy},
      {"Shift+Insert", VK_INSERT, {ssShift}, C::Paste},
      {"Insert", VK_INSERT, {}, C::NoOverwrite},
      {"Ctrl+Shift+Delete", VK_DELETE, {ssCtrl, ssShift}, C::Cut},
      {"Ctrl+Delete", VK_DELETE, {ssCtrl}, C::DeleteRight},
      {"Escape is not bound", VK_ESCAPE, {}, std::nullopt},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(PressedCommand(Case.Key, Case.Shift), Case.Command);
  }
}

TEST(KeyTable, FindsTheCommandOfATypedControlLetter) {
  using C = TKeyCommand;
  // A control character is its letter's code less 0x40, so B (0x42) arrives as 0x02 and Z (0x5A)
  // as 0x1A. The whole text must match: 0x02 alone sets a bookmark, while two of them in one text
  // find nothing.
  struct TCase {
    const char* Name;
    std::string UTF8Key;
    std::optional<TKeyCommand> Command;
  } Cases[] = {
      {"Ctrl+A", "\x01", C::SelectAll},     {"Ctrl+B", "\x02", C::SetBookMark}, {"Ctrl+C", "\x03", C::Copy},
      {"Ctrl+Q", "\x11", C::GotoBookMark},  {"Ctrl+V", "\x16", C::Paste},       {"Ctrl+X", "\x18", C::Cut},
      {"Ctrl+Z", "\x1A", C::Undo},          {"Ctrl+K", "\x0B", std::nullopt},   {"Escape", "\x1B", std::nullopt},
      {"a letter", "b", std::nullopt},      {"two bytes", "\x02\x02", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(TypedCommand(Case.UTF8Key), Case.Command);
  }
}

// The text does not depend on how the key arrives: SetBookMark is looked up by a control character
// but shown as Ctrl+B. WordLeft answers to both Ctrl+Left and Alt+Shift+Left, and only the first
// is shown.
TEST(KeyTable, ShowsACommandByItsFirstKey) {
  using C = TKeyCommand;
  EXPECT_EQ(ShortCutTextOf(C::Increment), "F11");
  EXPECT_EQ(ShortCutTextOf(C::ExchangeWithBookMark), "Ctrl+Shift+B");
  EXPECT_EQ(ShortCutTextOf(C::SetBookMark), "Ctrl+B");
  EXPECT_EQ(ShortCutTextOf(C::WordLeft), "Ctrl+Left");
}

}  // namespace
