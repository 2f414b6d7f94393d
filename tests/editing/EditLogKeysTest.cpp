// Golden editing cases: a marked text, keys played through the headless widget set, the marked
// result; and every case's edits undone and redone step by step with the caret.
#include "editing/EditFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs a table of editing cases against a text control: load a marked text, play keys, compare the
// marked result, then walk the undo history back and forward again. Each row is a TGolden, handed
// to GoldenEdits as a test parameter. While the keys play, a callback counts those that change the
// text and notes the caret around them, and the undo and redo checks rely on those notes. The
// marked result is compared first, because undoing changes it.
struct TGolden {
  const char* Name;
  // The caret is | and the other end of a selection is [, so a[bc|d selects bc with the caret at
  // its end, while e|f[ selects f with the caret at its start. A | after the final line break is
  // the place after the last line.
  const char* In;
  const char* Keys;
  // Must equal State() exactly, including the suffix of a column selection, whose two ends are
  // given as column,line pairs.
  const char* Out;
};

// Shown in test output as its name.
void PrintTo(const TGolden& G, std::ostream* Os) { *Os << G.Name; }

// A hex escape takes in every hex digit that follows it, so a literal is split where the next
// letter is one, such as b. The caret target shows in the Down rows: from column 10 through the
// short xyz the caret returns to 10, but after a k typed there it goes on from column 4.
const std::vector<TGolden> Cases = {
    // Typing and Tab
    {"typing inserts at the caret", "ab|c\n", "x y", "abxy|c\n"},
    {"typing on the place after the last line adds a line", "ab\n|", "x", "ab\nx|\n"},
    {"typing into an empty text", "|", "x", "x|\n"},
    {"typing replaces the selection", "a[bc|d\n", "z", "az|d\n"},
    {"a character of several bytes is inserted whole", "a|b\n", "é", "aé|b\n"},
    {"Tab inserts a tab character", "a|b\n", "Tab", "a\t|b\n"},
    {"control characters are not inserted", "a|b\n", "C-b C-q Escape S-Return", "a|b\n"},
    // Return
    {"Return splits the line", "ab|cd\n", "Return", "ab\n|cd\n"},
    {"Return at a line end inserts an empty line", "ab|\ncd\n", "Return", "ab\n|\ncd\n"},
    {"Return after the last line adds an empty line and stays after it", "ab\n|", "Return", "ab\n\n|"},
    {"Return with a modifier is not handled", "ab|cd\n", "C-Return A-Return", "ab|cd\n"},
    {"Return replaces the selection", "a[bc|d\n", "Return", "a\n|d\n"},
    {"no indentation is copied", "  ab|\n", "Return", "  ab\n|\n"},
    // BackSpace
    {"BackSpace at a line start joins it onto the line above", "l0\nab\n|cd\n", "BackSpace", "l0\nab|cd\n"},
    {"BackSpace removes both bytes of a two-byte character", "aé|b\n", "BackSpace", "a|b\n"},
    {"BackSpace removes a combining mark alone", "ae\xCC\x81|b\n", "BackSpace", "ae|b\n"},
    {"BackSpace after the last line only moves to its end", "ab\n|", "BackSpace", "ab|\n"},
    {"BackSpace at the start of the text does nothing", "|ab\n", "BackSpace", "|ab\n"},
    {"BackSpace after a tab removes the tab", "a\t|b\n", "BackSpace", "a|b\n"},
    {"BackSpace deletes only the selection", "a[bc|d\n", "BackSpace", "a|d\n"},
    {"BackSpace deletes a selection over lines", "a[b\ncd\ne|f\n", "BackSpace", "a|f\n"},
    // Delete
    {"Delete at the end of the last line does nothing", "ab|\n", "Delete", "ab|\n"},
    {"Delete after a tab on the last line", "a\t|b\n", "Delete", "a\t|\n"},
    {"Delete at a line end joins the next line", "ab|\ncd\n", "Delete", "ab|cd\n"},
    {"Delete removes a character with its combining mark", "a|e\xCC\x81x\n", "Delete", "a|x\n"},
    {"Delete after the last line does nothing", "ab\n|", "Delete", "ab\n|"},
    {"BackSpace then Delete remove both neighbours", "ab|cd\n", "BackSpace Delete", "a|d\n"},
    {"Delete deletes only the selection", "[ab\nc|d\n", "Delete", "|d\n"},
    {"Delete after an Alt move without a selection joins plainly", "ab|\ncd\n", "A-Up Delete", "ab|cd\n"},
    // Ctrl+K
    {"Ctrl+K deletes to the line end", "a|bc\nd\n", "C-k", "a|\nd\n"},
    {"Ctrl+K at a line end joins the next line", "ab|\ncd\n", "C-k", "ab|cd\n"},
    {"Ctrl+K drops a selection and deletes from the caret", "a[b|cd\nx\n", "C-k", "ab|\nx\n"},
    {"Ctrl+K with the caret after the last line does nothing", "ab\n|", "C-k", "ab\n|"},
    // Characters and lines
    {"Left and Right", "ab|c\n", "Left Left Right", "a|bc\n"},
    {"Left at a line start goes to the end of the line above", "ab\n|c\n", "Left", "ab|\nc\n"},
    {"Left at the start of the text stays", "|ab\n", "Left S-Left", "|ab\n"},
    {"Right at a line end goes to the next line", "ab|\nc\n", "Right", "ab\n|c\n"},
    {"Right at the end of the last line goes to the place after it", "ab|\n", "Right Right", "ab\n|"},
    {"Right steps over a tab", "|\tb\n", "Right", "\t|b\n"},
    {"Left steps over a character and its combining mark", "ae\xCC\x81|b\n", "Left", "a|e\xCC\x81" "b\n"},
    {"Home and End", "ab|cd\n", "Home End Left", "abc|d\n"},
    {"Ctrl+End and Ctrl+Home", "ab\nc|d\nef\n", "C-End S-Left", "ab\ncd\ne|f[\n"},
    {"Ctrl+Home", "ab\nc|d\n", "C-Home", "|ab\ncd\n"},
    {"Up and Down keep aiming at the caret target", "0123456789|ab\nxyz\n0123456789ab\n", "Down Down",
     "0123456789ab\nxyz\n0123456789|ab\n"},
    {"typing resets the caret target", "0123456789|ab\nxyz\n0123456789ab\n", "Down k Down",
     "0123456789ab\nxyzk\n0123|456789ab\n"},
    {"Up on the first line does nothing", "a|b\ncd\n", "Up", "a|b\ncd\n"},
    {"Down from the last line reaches the place after it", "ab\nc|d\n", "Down Down", "ab\ncd\n|"},
    {"Shift+Tab goes to the previous tab stop", "0123456789a|b\n", "S-Tab", "01234567|89ab\n"},
    {"Shift+Tab twice reaches the line start and stays", "0123456789a|b\n", "S-Tab S-Tab S-Tab", "|0123456789ab\n"},
    {"Shift+Tab drops the selection", "01234567[89|ab\n", "S-Tab", "01234567|89ab\n"},
    // Words
    {"Ctrl+Right goes to the next word start", "|foo bar.baz  qux\n", "C-Right C-Right", "foo bar.baz  |qux\n"},
    {"Ctrl+Right at a line end goes to the next line", "foo|\nbar\n", "C-Right", "foo\n|bar\n"},
    {"Ctrl+Left and Alt+Left go to word starts", "foo bar  qu|x\n", "C-Left C-Left A-Left", "|foo bar  qux\n"},
    {"Ctrl+Left at a line start goes to the line above", "foo\n|bar\n", "C-Left", "foo|\nbar\n"},
    {"bytes of UTF-8 characters belong to words", "|é,ü\n", "C-Right", "é,|ü\n"},
    // Selections
    {"Shift+Right selects characters", "a|bcd\n", "S-Right S-Right", "a[bc|d\n"},
    {"Shift+Down selects a run of text", "ab|c\nxyz\n", "S-Down", "ab[c\nxy|z\n"},
    {"a plain move drops the selection", "a[bc|d\n", "Right", "abcd|\n"},
    {"Alt+Shift+Down starts a column selection", "ab|cd\nxyzw\n", "A-S-Down A-S-Right", "abcd\nxyzw|\n [column 2,0 4,1]"},
    {"Shift+Down without Alt makes it a run of text", "ab|cd\nxyzw\nuvst\n", "A-S-Down S-Down", "ab[cd\nxyzw\nuv|st\n"},
    {"Shift+Up keeps the column kind", "ab|cd\nabcd\nxyzw\n", "A-S-Down A-S-Down S-Up", "abcd\nab|cd\nxyzw\n [column 2,0 2,1]"},
    {"typing over a column selection changes every line and inserts on the caret's line only",
     "ab|cd\nabcd\nabcd\n", "A-S-Down A-S-Down S-Right z", "abd\nabd\nabdz|\n"},
    // Clipboard
    {"Ctrl+X and Ctrl+V move text", "a[bc|d\n", "C-x End C-v", "adbc|\n"},
    {"Ctrl+Insert copies and Shift+Insert pastes", "[ab|\ncd\n", "C-Insert Down S-Insert", "ab\ncdab|\n"},
    {"Shift+Delete cuts", "a[bc|d\n", "S-Delete End S-Insert", "adbc|\n"},
    {"Insert alone does nothing", "a|b\n", "Insert", "a|b\n"},
    {"a cut over lines pastes as lines", "a[b\nc|d\n", "C-x Right C-v", "adb\nc|\n"},
    {"pasting lines copied across line ends", "x[ab\nc|d\n", "C-c C-End C-v", "xab\ncdab\nc|\n"},
};

// EditFixture already brings the googletest base class, so only the parameter interface is added;
// TestWithParam would bring a second one.
class GoldenEdits : public EditFixture, public ::testing::WithParamInterface<TGolden> {};

TEST_P(GoldenEdits, KeysGiveTheMarkedResultAndEachEditUndoesWithItsCaret) {
  const TGolden& G = GetParam();
  Load(G.In);
  std::string Before = Text();
  // Each key that changes the text is one undo step; undoing all of them returns the caret to
  // where the first one found it, redoing all to where the last one left it.
  int Steps = 0;
  // Stay unset when no key changes the text; the early return below keeps them from being compared
  // then.
  TCharPoint FirstCaret, LastCaret;
  std::string Seen = Before;
  TCharPoint Caret = Log->CaretPos();
  PlayKeys(WS, *Form, G.Keys, [&](const TScriptKey&) {
    // Comparing the text leaves out moves, copies and keys without effect, which add no undo step:
    // C-x End C-v counts two steps, not three.
    if (Text() != Seen) {
      if (Steps++ == 0) FirstCaret = Caret;
      LastCaret = Log->CaretPos();
      Seen = Text();
    }
    // Renewed for moves too; otherwise a move before the first edit would leave FirstCaret at an
    // outdated place.
    Caret = Log->CaretPos();
  });
  EXPECT_EQ(State(), G.Out);
  EXPECT_TRUE(WS.Dialogs().empty()) << "no error reached the user";
  if (Steps == 0) return;
  std::string After = Text();
  for (int I = 0; I < Steps; ++I) {
    // ASSERT leaves the test at the first missing step, so Undo is not called on an empty history.
    ASSERT_TRUE(Log->Lines().CanUndo()) << "step " << I;
    Log->Lines().Undo();
  }
  // A key that recorded two steps would leave the text short of Before, as only one undo is made
  // per changing key.
  EXPECT_EQ(Text(), Before) << "one undo step per key";
  EXPECT_EQ(Log->CaretPos(), FirstCaret);
  EXPECT_FALSE(Log->Lines().Modified());
  for (int I = 0; I < Steps; ++I) Log->Lines().Redo();
  EXPECT_EQ(Text(), After);
  // Not the caret the keys ended on: moves played after the last edit are not part of what redo
  // brings back.
  EXPECT_EQ(Log->CaretPos(), LastCaret);
}

// Googletest takes only letters, digits and underscores here and needs each name to be unique, so
// two rows whose names differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(EditLog, GoldenEdits, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TGolden>& Info) {
                           // "typing inserts at the caret" becomes TypingInsertsAtTheCaret.
                           std::string N;
                           bool WordStart = true;
                           for (const char* C = Info.param.Name; *C; ++C) {
                             // isalnum and toupper are undefined for negative values, which a
                             // plain char may hold for bytes above 127.
                             auto B = static_cast<unsigned char>(*C);
                             if (std::isalnum(B)) N += WordStart ? static_cast<char>(std::toupper(B)) : *C;
                             // Spaces and punctuation are dropped but start a new word, so "Ctrl+K
                             // drops" gives CtrlKDrops.
                             WordStart = !std::isalnum(B);
                           }
                           return N;
                         });

}  // namespace
