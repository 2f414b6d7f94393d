// Tests of the main window's tabs and commands: switching, closing, tab menu, status bar, options, menus.
#include "app/MainWindowFixture.h"

#include "base/Exceptions.h"
#include "headless/HeadlessControls.h"
#include "headless/HeadlessMenus.h"
#include "platform/ActnList.h"
#include "platform/Dialogs.h"
#include "text/CharPositions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Tabs : public MainWindowTest {
protected:
  // Three files, each open in its own tab, the third active.
  void OpenThree() {
    // Each file holds its own name and a line feed, which the tests below count on when they read
    // files back after a save or a refused save.
    for (const char* Name : {"a.txt", "b.txt", "c.txt"}) {
      Write(Name, std::string(Name) + "\n");
      Open(Name);
    }
  }
  // The cast is to a reference, so a component of another type throws std::bad_cast instead of
  // giving a null pointer.
  TCustomAction& Action(const std::string& Name) { return dynamic_cast<TCustomAction&>(*Form->FindComponent(Name)); }
};

// The two files differ only in their line ends, and the tabs are shown one after the other, so the
// menu mark must be both set and cleared by switching. The mark stands for CR LF here.
TEST_F(Tabs, ShowingATabSetsTitleHintAndNewlineMark) {
  Write("dos.txt", "a\r\nb\r\n");
  Write("unix.txt", "a\nb\n");
  Open("dos.txt");
  Open("unix.txt");
  struct TCase {
    int32_t Tab;
    const char* Title;
    std::string Hint;
    bool Alien;
  };
  for (const TCase& C : {TCase{0, "dos.txt - Quillpad", Path("dos.txt"), true},
                         TCase{1, "unix.txt - Quillpad", Path("unix.txt"), false}}) {
    SCOPED_TRACE(C.Title);
    WS.ClickTab(Pages(), C.Tab);
    EXPECT_EQ(Pages().ActivePageIndex(), C.Tab);
    EXPECT_EQ(Form->Caption(), C.Title);
    EXPECT_EQ(Pages().Hint(), C.Hint);
    EXPECT_EQ(Item("AlienNewline").Checked(), C.Alien);
  }
  // A new document has no path, so the title falls back to the program's name and the hint is
  // empty.
  Form->TabbedNewExecute(nullptr);
  EXPECT_EQ(Form->Caption(), "Quillpad");
  EXPECT_EQ(Pages().Hint(), "");
  auto& Window = dynamic_cast<THeadlessForm&>(THeadlessWidgetSet::NativeOf(*Form));
  EXPECT_EQ(Window.IconName, "quillpad");
}

TEST_F(Tabs, HoveringATabShowsItsPathAndLeavingShowsTheActiveOne) {
  Write("a.txt", "");
  Write("b.txt", "");
  Open("a.txt");
  Open("b.txt");
  // The second tab is the active one, so a hint with the first tab's path can only come from
  // hovering. The point lies 2 pixels inside that tab's corner.
  TRect First = Pages().TabRect(0);
  Pages().WSMouseMove({}, First.Left + 2, First.Top + 2);
  EXPECT_EQ(Pages().Hint(), Path("a.txt"));
  Pages().WSMouseLeave();
  EXPECT_EQ(Pages().Hint(), Path("b.txt"));
}

TEST_F(Tabs, AlienNewlineTogglesTheActiveDocumentsLineEnd) {
  Write("a.txt", "x\n");
  TFileMemo& M = Open("a.txt");
  Item("AlienNewline").Click();
  EXPECT_TRUE(M.AlienNewline);
  EXPECT_TRUE(Item("AlienNewline").Checked());
  // The document was read with a line feed alone; saving after the toggle writes CR LF, which
  // shows that the mark changes the bytes and not only the menu.
  M.Save();
  EXPECT_EQ(Read("a.txt"), "x\r\n");
  Item("AlienNewline").Click();
  EXPECT_FALSE(Item("AlienNewline").Checked());
}

TEST_F(Tabs, ClosingTheActiveTabShowsItsLeftNeighbourOrElseItsRightOne) {
  OpenThree();
  // With b.txt closed from the middle, a.txt on its left is shown. Closing a.txt, which has no
  // left neighbour, then shows c.txt.
  Form->SwitchToSheet(Pages().Pages(1));
  Form->CloseMemo(&Active());
  EXPECT_EQ(Captions(), "a.txt c.txt");
  EXPECT_EQ(Form->Caption(), "a.txt - Quillpad");
  Form->CloseMemo(&Active());
  EXPECT_EQ(Form->Caption(), "c.txt - Quillpad");
  // The close button of a tab that is not active closes that one.
  Form->TabbedNewExecute(nullptr);
  // Tab 0 is c.txt while the new untitled tab is active, so only the untitled one may remain.
  WS.ClickTabClose(Pages(), 0);
  EXPECT_EQ(Captions(), "[Untitled]");
}

TEST_F(Tabs, ClosingTheLastTabLeavesAFreshStartUpTab) {
  Write("a.txt", "x\n");
  Write("b.txt", "y\n");
  Edit(Open("a.txt"));
  // Answers are queued before the action that asks, because the dialog is run and answered inside
  // that action.
  WS.AnswerDialog(mrNo);
  WS.PressKey(*Form, VK_F1 + 3, {ssCtrl});  // Ctrl+F4
  EXPECT_EQ(Questions(), std::vector<std::string>{"File " + Path("a.txt") + " has been modified. Save file?"});
  EXPECT_EQ(Read("a.txt"), "x\n");
  EXPECT_EQ(Captions(), "[Untitled]");
  EXPECT_EQ(Form->Caption(), "Quillpad");
  // The fresh start-up tab gives way to the opened file, so one tab is left and not two.
  Open("b.txt");
  EXPECT_EQ(Captions(), "b.txt");
}

TEST_F(Tabs, UntitledDocumentSavedWhileClosingAsksForAName) {
  // The first attempt answers Yes but cancels the file dialog, which must keep the tab and its
  // changes. The second gives a name, and only then is the tab closed.
  Edit(Active());
  WS.AnswerDialog(mrYes);
  WS.MenuSide.CancelFileDialog();
  Form->CloseMemo(&Active());
  // The two blanks are expected: the name between them is empty for an untitled document.
  EXPECT_EQ(Questions(), std::vector<std::string>{"File  has been modified. Save file?"});
  EXPECT_EQ(TabCount(), 1);
  EXPECT_TRUE(Active().Lines().Modified());

  WS.AnswerDialog(mrYes);
  WS.MenuSide.AnswerFileDialog({Path("named.txt")});
  Form->CloseMemo(&Active());
  EXPECT_EQ(Read("named.txt"), "edit\n");
  EXPECT_EQ(Captions(), "[Untitled]");
}

TEST_F(Tabs, ClosingTheWindowAsksFromTheRightAndStopsAtCancel) {
  OpenThree();
  for (int32_t I = 0; I < 3; ++I) Edit(Memo(I));
  // Answers are used in the order they are queued, so the comments name the document each one
  // meets. Cancel at b.txt means that a.txt is never asked about.
  WS.AnswerDialog(mrNo);      // c.txt
  WS.AnswerDialog(mrCancel);  // b.txt
  Form->Close();
  EXPECT_EQ(Questions(), (std::vector<std::string>{"File " + Path("c.txt") + " has been modified. Save file?",
                                                   "File " + Path("b.txt") + " has been modified. Save file?"}));
  // Cancel does not bring back what was closed before it: c.txt is gone, its edit dropped, while
  // the other two stay open.
  EXPECT_EQ(Captions(), "a.txt b.txt");
  EXPECT_EQ(Read("c.txt"), "c.txt\n");
  EXPECT_FALSE(App.Terminated());

  WS.AnswerDialog(mrYes);  // b.txt
  WS.AnswerDialog(mrNo);   // a.txt
  // The second close starts again from the right with the two tabs left, saves b.txt, drops the
  // edit in a.txt and ends the program.
  WS.CloseForm(*Form);
  EXPECT_EQ(Read("b.txt"), "b.txt\nedit\n");
  EXPECT_EQ(Read("a.txt"), "a.txt\n");
  EXPECT_TRUE(App.Terminated());
}

TEST_F(Tabs, FailedSaveWhileClosingKeepsTheTabOpen) {
  Write("a.txt", "x\n");
  Edit(Open("a.txt"));
  // A directory takes the file's place, so writing to that path must fail whatever rights the test
  // runs with.
  std::filesystem::remove(Path("a.txt"));
  std::filesystem::create_directory(Path("a.txt"));
  WS.AnswerDialog(mrYes);
  WS.AnswerDialog(mrOK);  // the error
  Form->Close();
  // The first dialog is the question about saving, the second the error that follows from the Yes.
  ASSERT_EQ(WS.Dialogs().size(), 2u);
  EXPECT_EQ(WS.Dialogs()[1].DlgType, mtError);
  EXPECT_EQ(Captions(), "a.txt");
  EXPECT_FALSE(App.Terminated());
}

TEST_F(Tabs, CloseAllOtherPagesAsksAboutEachModifiedOneAndStopsAtCancel) {
  OpenThree();
  Write("d.txt", "d\n");
  Open("d.txt");
  Edit(Memo(2));
  Edit(Memo(3));
  // The tab to keep is b.txt. Of the others, c.txt and d.txt are modified and a.txt is not.
  Form->SwitchToSheet(Pages().Pages(1));
  WS.AnswerDialog(mrNo);      // d.txt
  WS.AnswerDialog(mrCancel);  // c.txt
  Item("CloseAllOtherPagesItem").Click();
  // d.txt was closed before the Cancel at c.txt. a.txt is still open too, because the command
  // stopped before it got there.
  EXPECT_EQ(Captions(), "a.txt b.txt c.txt");
  EXPECT_EQ(Pages().ActivePageIndex(), 1);

  // One answer is enough for the second run: a.txt is unchanged and closes without a question.
  WS.AnswerDialog(mrNo);  // c.txt
  Item("CloseAllOtherPagesItem").Click();
  EXPECT_EQ(Captions(), "b.txt");
}

TEST_F(Tabs, TabMenuListsTheTabsAndSwitchesToTheOneChosen) {
  OpenThree();
  Form->SwitchToSheet(Pages().Pages(1));
  // The menu is shown twice because its tab entries are made from the open tabs; the second
  // showing must not list them twice.
  for (int Round = 0; Round < 2; ++Round) WS.Click(Pages(), 5, 5, mbRight);
  ASSERT_EQ(WS.MenuSide.Popups().size(), 2u);
  const std::string& Shown = WS.MenuSide.Popups().back();
  // The first line of the recorded popup is cut off and only the items after it are compared.
  EXPECT_EQ(Shown.substr(Shown.find('\n') + 1),
            "&Close Page Ctrl+F4\nClose All &Other Pages\n-\na.txt\nb.txt [x]\nc.txt\n");
  TMenuItem& Items = Form->TabPopupMenu->Items();
  // The tab entries come last in the menu, so the last item is c.txt.
  Items.Items(Items.Count() - 1)->Click();
  EXPECT_EQ(Pages().ActivePageIndex(), 2);
  EXPECT_EQ(Form->Caption(), "c.txt - Quillpad");
}

TEST_F(Tabs, StatusBarShowsCaretAndModifiedAndDoubleClickTogglesModified) {
  Write("a.txt", "one\ntwo\n");
  TFileMemo& M = Open("a.txt");
  M.SetCaretPos(CharPoint(2, 1));
  Form->UpdateActions();
  TStatusPanels& Panels = Form->StatusBar->Panels();
  EXPECT_EQ(Panels[0].Text(), "2 ");
  EXPECT_EQ(Panels[1].Text(), "3 ");
  EXPECT_EQ(Panels[2].Text(), "");
  EXPECT_FALSE(Action("TabbedSave").Enabled());

  // A point 2 pixels into the third panel, found from the widths of the two before it.
  int32_t OnModified = Panels[0].Width() + Panels[1].Width() + 2;
  WS.DoubleClick(*Form->StatusBar, OnModified, 3);
  Form->UpdateActions();
  EXPECT_TRUE(M.Lines().Modified());
  EXPECT_EQ(Panels[2].Text(), "Modified");
  EXPECT_TRUE(Action("TabbedSave").Enabled());

  WS.DoubleClick(*Form->StatusBar, 2, 3);  // on the line number: nothing
  EXPECT_TRUE(M.Lines().Modified());
  // A second double click clears the mark again, although no text was changed or saved in between.
  WS.DoubleClick(*Form->StatusBar, OnModified, 3);
  EXPECT_FALSE(M.Lines().Modified());
}

TEST_F(Tabs, TabSpacingAppliesToEveryTabAndABadEntryChangesNone) {
  OpenThree();
  WS.MenuSide.AnswerInputQuery("4");
  Item("SetTabSpacing").Click();
  const TInputQueryRecord& Asked = WS.MenuSide.InputQueries().at(0);
  EXPECT_EQ(Asked.Caption, "Set Tab Spacing");
  EXPECT_EQ(Asked.Prompt, "Tab spacing in characters");
  // The prompt offers the current spacing, 8 before any change.
  EXPECT_EQ(Asked.Value, "8");
  for (int32_t I = 0; I < 3; ++I) EXPECT_EQ(Memo(I).TabSpacing(), 4);

  WS.MenuSide.AnswerInputQuery("x");
  // An entry that is no number leaves the command by an exception, before any tab is changed.
  EXPECT_THROW(Item("SetTabSpacing").Click(), EConvertError);
  for (int32_t I = 0; I < 3; ++I) EXPECT_EQ(Memo(I).TabSpacing(), 4);

  // Out of range: refused, and asked again until it fits or is cancelled.
  for (const char* Bad : {"0", "257", "1000000000", "-3"}) {
    WS.MenuSide.AnswerInputQuery(Bad);
    WS.AnswerDialog(mrOK);
  }
  WS.MenuSide.AnswerInputQuery("256");
  Item("SetTabSpacing").Click();
  // One query for "4", one for "x", four refused entries and the accepted 256 make seven.
  EXPECT_EQ(WS.MenuSide.InputQueries().size(), 7u);
  EXPECT_EQ(Questions(), std::vector<std::string>(4, "The tab spacing must be from 1 to 256 characters."));
  for (int32_t I = 0; I < 3; ++I) EXPECT_EQ(Memo(I).TabSpacing(), 256);
  WS.MenuSide.AnswerInputQuery("300");
  WS.AnswerDialog(mrOK);
  // An empty optional stands for cancelling the prompt. After the refused 300 this ends the asking
  // and leaves 256 in place.
  WS.MenuSide.AnswerInputQuery(std::nullopt);
  Item("SetTabSpacing").Click();
  for (int32_t I = 0; I < 3; ++I) EXPECT_EQ(Memo(I).TabSpacing(), 256);
}

TEST_F(Tabs, SaveAllButtonFollowsTheSlaveOptionWhileTheMenuAlwaysSaves) {
  OpenThree();
  Edit(Memo(0));
  Edit(Memo(2));
  Form->UpdateActions();
  EXPECT_TRUE(Action("TabbedSaveAll").Enabled());
  // The option is on at the start, so this click turns it off. The button then goes dead although
  // two documents are still modified.
  Item("Slave").Click();
  EXPECT_FALSE(Item("Slave").Checked());
  Form->UpdateActions();
  EXPECT_FALSE(Action("TabbedSaveAll").Enabled());

  // The menu item has to save both documents with the option off.
  Item("SaveAllItem").Click();
  EXPECT_EQ(Read("a.txt"), "a.txt\nedit\n");
  EXPECT_EQ(Read("c.txt"), "c.txt\nedit\n");
  Form->UpdateActions();
  EXPECT_FALSE(Action("TabbedSave").Enabled());
}

// Commands that come with later work are shown but stay disabled, whatever the idle update does.
TEST_F(Tabs, CommandsWithoutBehaviourStayDisabled) {
  Form->UpdateActions();  // focuses the start-up document for the next update
  Form->UpdateActions();
  TActionList& List = *Form->ActionList;
  std::string Enabled;
  // Names are gathered in the list's own order, so the expected text below depends on the order of
  // the actions as well as on which are enabled.
  for (int32_t I = 0; I < List.ActionCount(); ++I) {
    auto& A = dynamic_cast<TCustomAction&>(*List.Actions(I));
    if (A.Enabled()) Enabled += A.Name() + " ";
  }
  // On a focused, unchanged document: no undo, nothing to copy or sort.
  EXPECT_EQ(Enabled,
            "ExSelectAll LogFind LogFindNext LogFindThisWord TextGoToLine TextFind TextFindNext ExPaste "
            "TextDecrement TextExchangeWithBookMark TextGoToBookMark TextIncrement TextPlayBackMacro "
            "TextRecordMacro TextSetBookMark TextReplace TextRemoveTabs TabbedOpen TabbedNew ");
  EXPECT_FALSE(Item("CopySquashedTableItem").Enabled());
  for (const char* Name : {"Print", "PrintPreview", "N6"}) EXPECT_TRUE(Item(Name).Visible()) << Name;
  for (const char* Name : {"KeepBackup", "PreserveNewline", "Slave"}) EXPECT_TRUE(Item(Name).Checked()) << Name;
  // A disabled command's shortcut does nothing.
  WS.PressKey(*Form, VK_A + 25, {ssCtrl});
  EXPECT_TRUE(WS.Dialogs().empty());
}

}  // namespace
