// Tests of the main window's edit commands on a document and on a dialog's edit and combo box, and of result messages in the status bar.
#include "MainWindowFixture.h"

#include "platform/ActnList.h"
#include "platform/Clipboard.h"
#include "platform/ExActn.h"
#include "platform/ResActn.h"
#include "platform/StdCtrls.h"
#include "text/CharPositions.h"
#include "text/Huge.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EditActions : public MainWindowTest {
protected:
  EditActions() {
    InstallHandleClipboard();
    Dialog->SetBounds(0, 0, 300, 100);
    Edit->SetParent(Dialog);
    Combo->SetParent(Dialog);
    Combo->SetTop(40);
  }
  // The cast to a reference throws std::bad_cast if the component is no action, so a wrong kind of
  // component ends the test at once.
  TAction& Command(const char* Name) const { return dynamic_cast<TAction&>(*Form->FindComponent(Name)); }
  // The Ex* commands that are enabled against the focused control, in a fixed order.
  std::string Enabled() {
    std::string S;
    for (const char* Name : {"ExUndo", "ExRedo", "ExCut", "ExCopy", "ExClear", "ExPaste", "ExSelectAll"}) {
      TAction& A = Command(Name);
      // Enabled() gives the state left by the last update, so the action has to look at the
      // focused control again first.
      A.Update();
      // Skips the "Ex" prefix and ends the word with a space, so ExCut and ExCopy together give
      // "Cut Copy ".
      if (A.Enabled()) S += std::string(Name + 2) + " ";
    }
    return S;
  }

  TCustomForm* Dialog = App.CreateForm<TCustomForm>();
  TEdit* Edit = new TEdit(Dialog);
  TComboBox* Combo = new TComboBox(Dialog);
};

TEST_F(EditActions, InADocumentCutCopiesThenDeletesAndNeedsASelection) {
  EXPECT_NE(dynamic_cast<TExCut*>(&Command("ExCut")), nullptr);
  EXPECT_EQ(Item("Cut").Caption(), "Cu&t");
  TFileMemo& M = Active();
  M.Lines().SetText("alpha beta\n");
  // Drops any undo step left by filling in the text, as Undo must be missing from the first list
  // below.
  M.Lines().ClearUndo();
  Form->UpdateActions();  // focuses the document
  ASSERT_EQ(Form->ActiveControl(), &M);
  // An editor offers Paste without asking the clipboard.
  EXPECT_EQ(Enabled(), "Paste SelectAll ");

  // The end column is exclusive: columns 6 to 10 of "alpha beta" are "beta".
  M.SetSelRect(CharRect(6, 0, 10, 0));
  EXPECT_EQ(Enabled(), "Cut Copy Clear Paste SelectAll ");
  ASSERT_TRUE(Command("ExCut").Execute());
  EXPECT_EQ(Clipboard().GetAsText(), "beta");
  EXPECT_EQ(M.Lines().Get(0), "alpha ");
  EXPECT_EQ(Enabled(), "Undo Paste SelectAll ");
  ASSERT_TRUE(Command("ExUndo").Execute());
  EXPECT_EQ(M.Lines().Get(0), "alpha beta");
  ASSERT_TRUE(Command("ExSelectAll").Execute());
  EXPECT_TRUE(M.AreaSelected());
}

TEST_F(EditActions, InADialogsEntryCopyNeedsASelectionPasteClipboardTextAndUndoDoesNothing) {
  Dialog->Show();
  // The casts give both controls one type, which the braced list needs.
  for (TCustomTextEntry* Entry : {static_cast<TCustomTextEntry*>(Edit), static_cast<TCustomTextEntry*>(Combo)}) {
    SCOPED_TRACE(Entry == Edit ? "edit" : "combo box");
    // A block that is no text keeps Paste disabled at first. In the second round it also replaces
    // the "ell" which the first round left on the clipboard.
    Clipboard().SetBlock("image/png", {});
    Entry->SetText("hello");
    Entry->SetFocus();
    ASSERT_EQ(Dialog->ActiveControl(), Entry);
    EXPECT_EQ(Enabled(), "Undo Redo SelectAll ");
    Entry->SetSelStart(1);
    // One character in and three long selects "ell" of "hello". Cutting leaves "ho" with the caret
    // after the "h", so pasting there restores the word.
    Entry->SetSelLength(3);
    EXPECT_EQ(Enabled(), "Undo Redo Cut Copy Clear SelectAll ");
    ASSERT_TRUE(Command("ExCut").Execute());
    EXPECT_EQ(Clipboard().GetAsText(), "ell");
    EXPECT_EQ(Entry->Text(), "ho");
    EXPECT_EQ(Enabled(), "Undo Redo Paste SelectAll ");
    ASSERT_TRUE(Command("ExPaste").Execute());
    EXPECT_EQ(Entry->Text(), "hello");
    // Undo and Redo are enabled in an entry and report that they ran, but the text stays as it
    // was.
    ASSERT_TRUE(Command("ExUndo").Execute());
    ASSERT_TRUE(Command("ExRedo").Execute());
    EXPECT_EQ(Entry->Text(), "hello");
    ASSERT_TRUE(Command("ExSelectAll").Execute());
    EXPECT_EQ(Entry->SelText(), "hello");
  }
}

TEST_F(EditActions, AResultAboutTheActiveDocumentShowsInTheLastPanelUntilAnEmptyOneClearsIt) {
  Write("a.txt", "a\n");
  Write("b.txt", "b\n");
  TFileMemo& First = Open("a.txt");
  TFileMemo& Second = Open("b.txt");
  // Makes sure of two separate documents, since the checks below depend on First being in a tab
  // behind Second.
  ASSERT_NE(&First, &Second);
  SetResultForControl(&Second, "No number to increment");
  EXPECT_EQ(Message(), "No number to increment");
  SetResultForControl(&First, "Not shown");  // a document in a tab behind
  SetResultForControl(Edit, "Not shown");    // a control of another window
  SetResultForControl(nullptr, "Not shown");
  EXPECT_EQ(Message(), "No number to increment");
  // An empty message from the active document clears the panel, while the three calls above left
  // it alone.
  SetResultForControl(&Second, "");
  EXPECT_EQ(Message(), "");
}

}  // namespace
