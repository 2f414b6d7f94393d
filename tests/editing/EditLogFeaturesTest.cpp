// Stepping the number at the caret, the bookmark and tab removal, each undone as one step.
#include "editing/EditFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EditLogFeatures : public EditFixture {
protected:
  // One undo brings back the text and the caret from before the command (not a selection).
  void ExpectOneUndoStep(std::string Before) {
    Log->Undo();
    std::erase(Before, '[');
    EXPECT_EQ(State(), Before) << "one undo step";
  }
};

TEST_F(EditLogFeatures, SteppingTheNumberAtTheCaretKeepsTheLayoutWhereItCan) {
  struct TCase {
    const char* In;
    int32_t Amount;
    const char* Out;  // nullptr: no number, nothing changes
  };
  const TCase Cases[] = {
      {"x 9| y\n", 1, "x10| y\n"},                // the blank before the number is consumed
      {"x10| y\n", -1, "x 9| y\n"},               // padded by one space
      {"|-5\n", 1, "-4|\n"},                      // the caret on the sign
      {"1-5|\n", 1, "1-4|\n"},                    // a minus before the digits is the sign
      {"a|12 b\n", 1, "a13| b\n"},                // the caret before the digits
      {"a1|2 b\n", 1, "a13| b\n"},                // the caret inside the number
      {"a9|\n", 1, "a10|\n"},                     // no blank to consume: the text grows
      {"x\t9|\n", 1, "x10|\n"},                   // a tab is a blank too
      {"x 5|\n", 100, "x105|\n"},                 // two digits of growth still consume one blank
      {"x100|\n", -95, "x 5|\n"},                 // and two of shrinkage get one space
      {"é 9|\n", 1, "é10|\n"},                    // byte columns behind a two-byte character
      {"2147483647|\n", 1, nullptr},              // the sum leaves 32 bits
      {"-2147483648|\n", -1, nullptr},
      {"99999999999|\n", 1, nullptr},             // not a 32-bit number
      {"ab|c 5\n", 1, nullptr},                   // no digit next to the caret
      {"5\n|", 1, nullptr},                       // the place after the last line
      {"a-|b\n", 1, nullptr},                     // a sign alone
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.In);
    Load(C.In);
    EXPECT_EQ(Log->IncrementNumberAtCursor(C.Amount), C.Out != nullptr);
    EXPECT_EQ(State(), C.Out ? C.Out : C.In);
    if (C.Out) ExpectOneUndoStep(C.In);
  }
}

TEST_F(EditLogFeatures, F11StepsUpAndShiftF11Down) {
  Load("n 9|\n");
  Play("F11 F11");
  EXPECT_EQ(State(), "n11|\n");
  Play("S-F11 S-F11 S-F11");
  EXPECT_EQ(State(), "n 8|\n");
  Play("C-F11 A-F11");
  EXPECT_EQ(State(), "n 8|\n") << "other modifiers are not handled";
}

TEST_F(EditLogFeatures, TheBookmarkIsAPlainPositionSetJumpedToAndSwapped) {
  Load("abc\nde|f\ngh\n");
  Play("C-q");
  EXPECT_EQ(State(), "|abc\ndef\ngh\n") << "before any bookmark: the start of the text";
  // The jump kept the caret target (column 2), so Down lands in column 2.
  Play("Down Right C-b Down C-S-b");
  EXPECT_EQ(State(), "abc\ndef|\ngh\n");
  EXPECT_EQ(Log->BookMark(), CharPoint(2, 2)) << "the caret and the bookmark swapped";
  Play("C-q");
  EXPECT_EQ(State(), "abc\ndef\ngh|\n");
  // Not moved by edits; made sane against the text when jumped to.
  Log->SetBookMark(CharPoint(9, 7));
  Play("C-q");
  EXPECT_EQ(State(), "abc\ndef\ngh\n|");
}

TEST_F(EditLogFeatures, JumpingToTheBookmarkMovesOnlyTheCaret) {
  Load("a[bc|d\nef\n");
  Log->SetBookMark(CharPoint(1, 1));
  Log->GotoBookMark();
  EXPECT_EQ(Log->CaretPos(), CharPoint(1, 1));
  EXPECT_EQ(Log->SelRect(), CharRect(1, 0, 3, 0)) << "the selection stays";
  EXPECT_EQ(Log->CaretTarget(), CharX(3)) << "the caret target stays";
}

TEST_F(EditLogFeatures, RemovingTabsExpandsTheSelectedLinesOrAll) {
  struct TCase {
    const char* In;
    int32_t TabSpacing;
    const char* Out;
  };
  const TCase Cases[] = {
      {"a\tb|\n", 8, "a       b|\n"},
      {"a\tbc\td\n|x\ty\n", 8, "a       bc      d\n|x       y\n"},
      {"a\tb\n|", 4, "a   b\n|"},
      {"x\ty\na[\tb|\nc\td\n", 8, "x\ty\na       b|\nc\td\n"},        // one line selected
      {"x\ty\n[a\tb\n|c\td\ne\tf\n", 8, "x\ty\na       b\n|c       d\ne\tf\n"},  // down to column 0
      {"é\tb|\n", 8, "é       b|\n"},                                // a two-byte character is one cell
      {"e\xCC\x81\tb\n|", 4, "e\xCC\x81   b\n|"},                   // a combining mark takes no cell
      {"a\t\xCC\x81" "b\n|", 4, "a   \xCC\x81" "b\n|"},                   // a mark after a tab is kept
      {"ab\n|", 8, "ab\n|"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.In);
    Log->SetTabSpacing(C.TabSpacing);
    Load(C.In);
    Log->RemoveTabs();
    EXPECT_EQ(State(), C.Out) << "the change also drops the selection";
    if (std::string_view(C.Out) != C.In) ExpectOneUndoStep(C.In);
  }
}

}  // namespace
