// TEditLog beyond single keys: pages and scrolling, undo and redo keys, the owner's key handler,
// the blinking caret, the published commands and a paste that fails.
#include "editing/EditFixture.h"
#include "platform/Caret.h"
#include "platform/Clipboard.h"
#include "platform/Published.h"
#include "text/Huge.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class EditLogCommands : public EditFixture {
protected:
  // Lines l0 .. l29 with the caret on line CaretLine, column 1.
  void LoadLines(int CaretLine) {
    std::string T;
    for (int I = 0; I < 30; ++I) T += (I == CaretLine ? "l|" : "l") + std::to_string(I) + "\n";
    Load(T);
  }
  int32_t Top() { return Log->VertScrollBar().Position(); }
};

TEST_F(EditLogCommands, PageKeysMoveByThePageLessTwoLinesOrToTheViewsEdges) {
  struct TCase {
    int From;
    int32_t ViewTop;
    const char* Keys;
    TPoint Caret;
    int32_t TopAfter;
  };
  // A page shows 10 lines.
  const TCase Cases[] = {
      {3, 0, "Next", {1, 11}, 3},         // scrolled so that the caret shows with a line below
      {3, 0, "Prior", {1, 0}, 0},         // clamped to the first line, still aiming at the column
      {15, 10, "Prior", {1, 7}, 6},
      {15, 10, "C-Prior", {1, 10}, 10},   // first visible line
      {15, 10, "C-Next", {1, 19}, 10},    // last visible line
      {28, 21, "Next", {0, 30}, 21},      // onto the place after the last line
      {15, 10, "C-Up C-Up", {1, 15}, 8},  // scrolls; the caret stays
      {15, 10, "C-Down", {1, 15}, 11},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "from line " << C.From << " keys " << C.Keys);
    LoadLines(C.From);
    Log->VertScrollBar().SetPosition(C.ViewTop);
    Play(C.Keys);
    EXPECT_EQ(Log->CaretPos(), CharPoint(C.Caret));
    EXPECT_EQ(Top(), C.TopAfter);
  }
}

TEST_F(EditLogCommands, PageUpOnTheFirstLineLeavesTheSelectionAlone) {
  Load("a[b|\nc\n");
  Play("Prior S-Prior");
  EXPECT_EQ(State(), "a[b|\nc\n");
}

TEST_F(EditLogCommands, ShiftPageDownExtendsTheSelection) {
  LoadLines(10);
  Play("S-Next");
  EXPECT_EQ(Log->SelRect(), CharRect(1, 10, 1, 18));
}

TEST_F(EditLogCommands, AltBackSpaceUndoesAndCtrlShiftZRedoesWithTheCaret) {
  Load("ab|\n");
  Play("x Return y");
  EXPECT_EQ(State(), "abx\ny|\n");
  Play("A-BackSpace A-BackSpace");
  EXPECT_EQ(State(), "abx|\n");
  Play("C-S-z");
  EXPECT_EQ(State(), "abx\n|\n");
  Play("C-z C-z");
  EXPECT_EQ(State(), "ab|\n");
  Play("C-z");
  EXPECT_EQ(State(), "ab|\n") << "nothing left to undo";
}

// A key that changes nothing leaves no step behind, so what was undone can still be redone.
TEST_F(EditLogCommands, KeysThatChangeNothingKeepWhatCanBeRedone) {
  for (const char* Idle : {"Home BackSpace", "C-End Delete", "C-End C-k"}) {
    SCOPED_TRACE(Idle);
    Load("|ab\n");
    Play("x A-BackSpace");
    Play(Idle);
    EXPECT_TRUE(Log->Lines().CanRedo());
    EXPECT_FALSE(Log->Lines().CanUndo());
    Play("C-S-z");
    EXPECT_EQ(Log->Lines().GetText(), "xab\n");
  }
}

TEST_F(EditLogCommands, TheOwnersKeyHandlerRunsFirstAndMayTakeTheKey) {
  Load("a|b\n");
  Log->OnKeyDown = [](TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_DELETE) Key = 0;
    if (Key == VK_F2) Key = VK_BACK;
  };
  Play("Delete F2");
  EXPECT_EQ(State(), "|b\n");
}

TEST_F(EditLogCommands, TheCaretFollowsTheTextAndTheViewWhileFocused) {
  Load("ab|c\n");
  auto CaretAt = [this](int32_t X, int32_t Y) -> std::optional<TRect> {
    // Two pixels wide, centred on the boundary before the cell; cells of 8 x 16 from (4, 2).
    return Rect(4 + X * 8 - 1, 2 + Y * 16, 4 + X * 8 + 1, 2 + Y * 16 + 16);
  };
  EXPECT_EQ(CaretToPaint(*Log), CaretAt(2, 0));
  Play("x Return");
  EXPECT_EQ(CaretToPaint(*Log), CaretAt(0, 1));
  Play("Tab");
  EXPECT_EQ(CaretToPaint(*Log), CaretAt(8, 1)) << "after the tab's cells";
  Log->Lines().Undo();
  EXPECT_EQ(CaretToPaint(*Log), CaretAt(0, 1)) << "undo moves the caret too";
  for (int I = 0; I < 12; ++I) Play("Return");
  EXPECT_EQ(Log->CaretPos().Y, 13);
  EXPECT_TRUE(Top() <= 13 && 13 < Top() + 10) << "the caret was scrolled into view";
  EXPECT_EQ(CaretToPaint(*Log), CaretAt(0, 13 - Top()));
  Play("C-Down");
  EXPECT_EQ(CaretToPaint(*Log), CaretAt(0, 13 - Top())) << "scrolling carries the caret";
  auto* Other = new TCustomControl(Form);
  Other->SetParent(Form);
  Other->SetBounds(300, 0, 50, 50);
  Other->SetTabStop(true);
  Other->SetFocus();
  EXPECT_EQ(CaretToPaint(*Log), std::nullopt) << "only the focused control has a caret";
  Log->SetFocus();
  EXPECT_EQ(CaretToPaint(*Log), CaretAt(0, 13 - Top()));
}

TEST_F(EditLogCommands, PublishedCommandsReachTheEditorsOwnPaste) {
  Load("a|\n");
  Clipboard().SetAsText("X");
  const TMethodTable* Table = Log->MethodTable();
  ASSERT_NE(Table, nullptr);
  const TPublishedMethod* CanPaste = Table->Find("CanPasteFromClipboard");
  ASSERT_TRUE(CanPaste && CanPaste->Func);
  EXPECT_TRUE(CanPaste->Func(*Log)) << "the editor can always paste, unlike the viewer";
  const TPublishedMethod* Paste = Table->Find("pastefromclipboard");
  ASSERT_TRUE(Paste && Paste->Proc);
  Paste->Proc(*Log);
  EXPECT_EQ(State(), "aX|\n");
  ASSERT_NE(Table->Find("CopyToClipboard"), nullptr) << "the viewer's commands stay published";
}

TEST_F(EditLogCommands, APasteThatYieldsNoDataFailsWithoutTouchingTheSelection) {
  Load("a[b|c\n");
  Clipboard().SetAsText("X");
  TSetHandleFromClipboard Saved = SetHandleFromClipboardProc;
  SetHandleFromClipboardProc = nullptr;  // the block stays empty
  try {
    Log->PasteFromClipboard();
    ADD_FAILURE() << "no error";
  } catch (const std::exception& E) {
    EXPECT_STREQ(E.what(), "TGHandle.GetPointer(0) Size=0");
  }
  SetHandleFromClipboardProc = Saved;
  EXPECT_EQ(State(), "a[b|c\n");
  EXPECT_FALSE(Log->Lines().Updating()) << "the bracket was closed";
  Play("z");
  EXPECT_EQ(State(), "az|c\n");
}

}  // namespace
