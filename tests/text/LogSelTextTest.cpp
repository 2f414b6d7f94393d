// Tests of the selection's text, deleting the selection as one undo step, the clipboard
// commands and shortcuts, and the operations the text control publishes by name.
#include "text/LogFixture.h"

#include "platform/Clipboard.h"
#include "platform/Published.h"
#include "store/LineArray.h"
#include "text/Huge.h"

#include <limits>
#include <string>

namespace {

constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();
const std::vector<std::string> ABC{"alpha", "beta", "gamma"};

// Two tests share these cases: one reads the area's text, the other deletes the area, undoes and
// redoes. R holds Left, Top, Right, Bottom in cells and line numbers, and the cell at Right is
// left out.
struct TAreaCase {
  const char* Name;
  std::vector<std::string> Lines;
  TRect R;
  bool Column;
  std::string Text;            // the selection's text
  std::vector<std::string> After;  // the lines once it is deleted
  TPoint Caret;                // the caret after deleting (column selections leave it alone)
};

// A normal selection joins what is left of its first and last lines: "across lines" takes "pha",
// "beta" and "gam", so "al" and "ma" meet as "alma". A column selection includes line Bottom, ends
// every row with a line break, even an empty one, and joins no lines. Columns count cells: in
// "a\tb\tc" the tabs end at 8 and 16, so 8 to 17 is "b\tc". A tab that begins left of the columns
// is kept, as in the last case, where 3 to 9 takes just "x".
const TAreaCase AreaCases[] = {
    {"within a line", ABC, {1, 1, 3, 1}, false, "et", {"alpha", "ba", "gamma"}, {1, 1}},
    {"across lines", ABC, {2, 0, 3, 2}, false, "pha\nbeta\ngam", {"alma"}, {2, 0}},
    {"ending at a line start", ABC, {0, 0, 0, 2}, false, "alpha\nbeta\n", {"gamma"}, {0, 0}},
    {"to the end of the text", ABC, {0, 1, 0, 3}, false, "beta\ngamma\n", {"alpha"}, {0, 1}},
    {"from inside a line to the end", ABC, {2, 1, 0, 3}, false, "ta\ngamma\n", {"alpha", "be"}, {2, 1}},
    {"everything", ABC, {0, 0, 0, 3}, false, "alpha\nbeta\ngamma\n", {}, {0, 0}},
    {"tabs count in cells", {"a\tb\tc"}, {8, 0, 17, 0}, false, "b\tc", {"a\t"}, {8, 0}},
    {"columns", ABC, {1, 0, 3, 2}, true, "lp\net\nam\n", {"aha", "ba", "gma"}, {0, 0}},
    {"columns given right to left", ABC, {3, 0, 1, 2}, true, "lp\net\nam\n", {"aha", "ba", "gma"}, {0, 0}},
    {"columns past short lines", {"x", "", "abcdef"}, {2, 0, 4, 2}, true, "\n\ncd\n", {"x", "", "abef"}, {0, 0}},
    {"columns to the place after the last line", ABC, {1, 1, 2, 3}, true, "e\na\n", {"alpha", "bta", "gmma"}, {0, 0}},
    {"columns to the end of every line", {"ab", "abcdef"}, {1, 0, MaxInt, 1}, true, "b\nbcdef\n", {"a", "a"}, {0, 0}},
    {"columns inside a tab start after it", {"\tx", "abcdefghij"}, {3, 0, 9, 1}, true, "x\ndefghi\n", {"\t", "abcj"}, {0, 0}},
};

TEST_F(LogFixture, TheSelectionsTextIsWrittenInReadingOrderOrByColumns) {
  for (const auto& C : AreaCases) {
    SCOPED_TRACE(C.Name);
    Text(C.Lines);
    Select(C.R, C.Column);
    EXPECT_EQ(Log->SelText(), C.Text);
    EXPECT_EQ(Log->SelLength(), static_cast<int64_t>(C.Text.size()));
    // A null stream turns the call into a measurement that returns the byte count; with a stream
    // it writes the text, then one NUL that the count leaves out, and returns 0.
    EXPECT_EQ(Log->SaveAreaToStream(nullptr, CharRect(C.R), C.Column), static_cast<int64_t>(C.Text.size()));
    THugeMemoryStream Stream;
    EXPECT_EQ(Log->SaveAreaToStream(&Stream, CharRect(C.R), C.Column), 0);
    EXPECT_EQ(std::string(Stream.Memory(), static_cast<size_t>(Stream.GetSize())), C.Text + '\0');
  }
}

// Lines that lie one after another in a text's block are written a run at a time; a changed
// line, a CR LF ending and the selection's ends each break a run, and the text must not show it.
TEST_F(LogFixture, TheSelectionsTextIsTheSameWhereRunsOfLinesInABlockBreak) {
  std::string Block;
  for (int I = 0; Block.size() < 2 * TLineArray::MinBlockText; ++I)
    Block += "line " + std::to_string(I) + (I % 997 == 5 ? "\r\n" : "\n");
  Log->Lines().InsertLines(0, Block);
  // Two neighbours are replaced, one by an empty line. The third area starts one line before them
  // and ends one line after, so both breaks fall inside it.
  Log->Lines().Put(3000, "changed");
  Log->Lines().Put(3001, "");
  const std::vector<std::string> Lines = LinesNow();
  const int32_t Last = static_cast<int32_t>(Lines.size()) - 1;
  const TRect Areas[] = {{2, 0, 3, Last}, {0, 1, 0, Last}, {4, 2999, 2, 3002}, {0, 0, 0, Last + 1}};
  for (const TRect& R : Areas) {
    SCOPED_TRACE(testing::Message() << R.Top << ".." << R.Bottom);
    // The expected text is put together line by line, with no notion of runs: the first line from
    // Left, the whole lines between, then the start of line Bottom. In the last area Bottom is one
    // past the last line, so that part is missing and the text ends with a line break.
    std::string Want = Lines[static_cast<size_t>(R.Top)].substr(static_cast<size_t>(R.Left)) + '\n';
    for (int32_t I = R.Top + 1; I < R.Bottom && I <= Last; ++I) Want += Lines[static_cast<size_t>(I)] + '\n';
    if (R.Bottom <= Last) Want += Lines[static_cast<size_t>(R.Bottom)].substr(0, static_cast<size_t>(R.Right));
    Select(R);
    EXPECT_EQ(Log->SelLength(), static_cast<int64_t>(Want.size()));
    EXPECT_EQ(Log->SelText(), Want);
  }
}

TEST_F(LogFixture, DeletingTheSelectionIsOneUndoStep) {
  for (const auto& C : AreaCases) {
    SCOPED_TRACE(C.Name);
    Text(C.Lines);
    // Deleting columns leaves the caret where this puts it, which is why the column cases expect
    // (0, 0).
    Log->SetCaretPos(CharPoint(0, 0));
    Select(C.R, C.Column);
    Log->ClearSelection();
    EXPECT_EQ(LinesNow(), C.After);
    EXPECT_EQ(Log->CaretPos(), CharPoint(C.Caret));
    EXPECT_FALSE(Log->AreaSelected());
    EXPECT_FALSE(Log->ColumnSelect());
    ASSERT_TRUE(Log->CanUndo());
    Log->Undo();
    EXPECT_EQ(LinesNow(), C.Lines);
    // One Undo must use up the history, so this also relies on Text leaving no undo step of its
    // own.
    EXPECT_FALSE(Log->CanUndo());
    Log->Redo();
    EXPECT_EQ(LinesNow(), C.After);
  }
}

TEST_F(LogFixture, WithNothingSelectedThereIsNoTextAndNothingToDelete) {
  Text(ABC);
  Log->SetCaretPos(CharPoint(2, 1));
  EXPECT_EQ(Log->SelLength(), 0);
  EXPECT_EQ(Log->SelText(), "");
  char Buffer[4] = "xyz";
  EXPECT_EQ(Log->GetSelTextBuf(Buffer, 4), 1);
  EXPECT_EQ(Buffer[0], '\0');
  // The caret is inside "beta", so a Delete that took the character after it would show in the
  // lines.
  Log->ClearSelection();
  Log->DeleteKey();
  EXPECT_EQ(LinesNow(), ABC);
  EXPECT_FALSE(Log->CanUndo());
  EXPECT_EQ(Log->MakeStream()->GetSize(), 1) << "only the NUL";
}

TEST_F(LogFixture, GetSelTextBufTruncatesAndAlwaysEndsInANul) {
  Text(ABC);
  Select({2, 0, 3, 2});  // "pha\nbeta\ngam", 12 bytes
  // Copied is the smaller of Size and 13, the text plus its NUL: with 12 bytes of room, 11 bytes
  // of text and the NUL are written.
  struct TCase {
    int64_t Size;
    int64_t Copied;
    std::string Text;
  } Cases[] = {{100, 13, "pha\nbeta\ngam"}, {13, 13, "pha\nbeta\ngam"}, {12, 12, "pha\nbeta\nga"}, {1, 1, ""}, {0, 0, ""}};
  for (const auto& C : Cases) {
    std::string Buffer(200, '#');
    EXPECT_EQ(Log->GetSelTextBuf(Buffer.data(), C.Size), C.Copied) << C.Size;
    // With no room not even the NUL is written, so the buffer holds no result to compare.
    if (C.Copied > 0) {
      EXPECT_EQ(std::string(Buffer.c_str()), C.Text) << C.Size;
    }
    EXPECT_EQ(Buffer[static_cast<size_t>(C.Size)], '#') << "nothing written past the buffer";
  }
}

// "old" is on the clipboard at the start, so a command that must not write there is caught even if
// it writes an empty string.
class LogClipboard : public LogFixture {
protected:
  LogClipboard() {
    InstallHandleClipboard();
    Text(ABC);
    Clipboard().SetAsText("old");
  }
  void Key(uint16_t K, TShiftState Shift) { WS.PressKey(*Form, K, Shift); }
};

TEST_F(LogClipboard, CopyAndCutPutTheSelectionOnTheClipboard) {
  Log->CopyToClipboard();
  EXPECT_EQ(Clipboard().GetAsText(), "old") << "nothing selected, nothing copied";
  EXPECT_FALSE(Log->CanCopyToClipboard());

  Select({1, 0, 3, 2}, true);
  EXPECT_TRUE(Log->CanCopyToClipboard());
  Log->CopyToClipboard();
  EXPECT_EQ(Clipboard().GetAsText(), "lp\net\nam\n");
  EXPECT_EQ(LinesNow(), ABC);

  Select({2, 0, 3, 2});
  Log->CutToClipboard();
  EXPECT_EQ(Clipboard().GetAsText(), "pha\nbeta\ngam");
  EXPECT_EQ(LinesNow(), std::vector<std::string>{"alma"});
  EXPECT_FALSE(Log->CanPasteFromClipboard());
}

TEST_F(LogClipboard, ShortcutsReachTheCommands) {
  struct TCase {
    const char* Name;
    uint16_t Key;
    TShiftState Shift;
    std::string Clipboard;
    std::vector<std::string> Lines;
  } Cases[] = {
      {"Ctrl+C", VK_A + 2, {ssCtrl}, "pha\nbeta\ngam", ABC},
      {"Ctrl+Insert", VK_INSERT, {ssCtrl}, "pha\nbeta\ngam", ABC},
      {"Ctrl+X", VK_A + 23, {ssCtrl}, "pha\nbeta\ngam", {"alma"}},
      {"Shift+Delete", VK_DELETE, {ssShift}, "pha\nbeta\ngam", {"alma"}},
      {"Delete", VK_DELETE, {}, "old", {"alma"}},
      {"Shift+Insert (the viewer takes no text)", VK_INSERT, {ssShift}, "old", ABC},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Text(ABC);
    Clipboard().SetAsText("old");
    Select({2, 0, 3, 2});
    Key(C.Key, C.Shift);
    EXPECT_EQ(Clipboard().GetAsText(), C.Clipboard);
    EXPECT_EQ(LinesNow(), C.Lines);
  }

  Key(VK_A, {ssCtrl});
  EXPECT_EQ(Log->SelRect(), CharRect(0, 0, 0, 3));
  Key(VK_DELETE, {});
  EXPECT_EQ(LinesNow(), std::vector<std::string>{});
  Key(VK_Z, {ssCtrl});
  EXPECT_EQ(LinesNow(), ABC);
  Key(VK_Z, {ssCtrl, ssShift});
  EXPECT_EQ(LinesNow(), std::vector<std::string>{});
}

// A derived control that overrides a published operation: the table still reaches the text
// control's own one, so a derived class must publish its override itself.
class TLoggingLog : public TLog {
public:
  using TLog::TLog;
  // The inherited method is not called, so a selection made through SelectAll on such a control
  // can only come from TLog's own version.
  void SelectAll() override { ++Calls; }
  int Calls = 0;
};

TEST_F(LogFixture, TheTenOperationsArePublishedByName) {
  Text(ABC);
  const TMethodTable* Table = Log->MethodTable();
  ASSERT_NE(Table, nullptr);
  const char* Procs[] = {"CopyToClipboard", "ClearSelection", "PasteFromClipboard", "Undo", "Redo", "SelectAll"};
  const char* Funcs[] = {"CanCopyToClipboard", "CanPasteFromClipboard", "CanUndo", "CanRedo"};
  for (const char* N : Procs) EXPECT_TRUE(Table->Find(N) && Table->Find(N)->Proc) << N;
  for (const char* N : Funcs) EXPECT_TRUE(Table->Find(N) && Table->Find(N)->Func) << N;
  EXPECT_EQ(Table->Find("CutToClipboard"), nullptr);

  // The calls build on each other: selecting all makes copying possible, clearing then empties the
  // text, and that gives Undo something to restore.
  Table->Find("SelectAll")->Proc(*Log);
  EXPECT_TRUE(Table->Find("CanCopyToClipboard")->Func(*Log));
  Table->Find("ClearSelection")->Proc(*Log);
  EXPECT_TRUE(LinesNow().empty());
  EXPECT_TRUE(Table->Find("CanUndo")->Func(*Log));
  Table->Find("Undo")->Proc(*Log);
  EXPECT_EQ(LinesNow(), ABC);

  auto* Derived = new TLoggingLog(Form);
  Derived->Lines().SetText("x\n");
  Derived->MethodTable()->Find("SelectAll")->Proc(*Derived);
  // Zero calls together with a selected area show that the table's entry bypasses the virtual
  // override.
  EXPECT_EQ(Derived->Calls, 0);
  EXPECT_TRUE(Derived->AreaSelected());
}

}  // namespace
