// The main window's search commands: their menu items and shortcuts on the active document, and
// their results in the status bar.
#include "app/MainWindowFixture.h"

#include "base/Exceptions.h"
#include "editing/LogFindActn.h"
#include "headless/HeadlessEdits.h"
#include "platform/StaticCtrls.h"
#include "platform/StdCtrls.h"
#include "text/CharPositions.h"
#include "text/LogFiDlg.h"
#include "text/LogFind.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MainSearch : public MainWindowTest {
protected:
  MainSearch() {
    Write("s.txt", "cat x\ncat y\n");
    Open("s.txt");
    Form->UpdateActions();  // focuses the document
  }
  std::string Selected() const { return Active().SelText(); }
  // Types over the whole text of one of the find window's edits.
  void TypeInto(TMemo* Edit, const std::string& Text) {
    EntryOf(*Edit).Select(0, UTF8Length(Edit->Text()));
    EntryOf(*Edit).Type(Text);
  }
};

TEST_F(MainSearch, ShortcutsFindAskForALineAndReportWhatWasNotFound) {
  for (const char* Name : {"Find", "FindNext", "FindthisWordItem", "Replace", "GoToLineItem"}) {
    SCOPED_TRACE(Name);
    Form->UpdateActions();
    EXPECT_TRUE(Item(Name).Enabled());
  }
  EXPECT_EQ(Item("Find").Caption(), "&Find...");
  EXPECT_EQ(Item("Replace").Caption(), "&Replace...");

  WS.PressKey(*Form, VK_A + 5, {ssCtrl});
  ASSERT_TRUE(LogFindDlg && LogFindDlg->Visible());
  TypeInto(LogFindDlg->FindText, "cat");
  WS.PressKey(*LogFindDlg, VK_RETURN);
  EXPECT_EQ(Active().CaretPos(), CharPoint(3, 0));
  EXPECT_EQ(Selected(), "cat");
  WS.Activate(*Form);
  WS.PressKey(*Form, VK_F3);
  EXPECT_EQ(Active().CaretPos(), CharPoint(3, 1));
  WS.PressKey(*Form, VK_F3);
  EXPECT_EQ(Message(), "Cannot find \"cat\".");
  EXPECT_FALSE(Active().AreaSelected());

  WS.MenuSide.AnswerInputQuery("1");
  WS.PressKey(*Form, VK_A + 6, {ssCtrl});
  EXPECT_EQ(Active().CaretPos(), CharPoint(3, 0));
  EXPECT_EQ(Message(), "") << "the next command clears the message";

  WS.PressKey(*Form, VK_F2);
  EXPECT_EQ(Selected(), "cat");
  EXPECT_EQ(Active().CaretPos().Y, 1);
}

TEST_F(MainSearch, ReplaceAllReportsItsCountAndSavesTheResult) {
  Item("Replace").Click();
  ASSERT_TRUE(LogFindDlg && LogFindDlg->IsReplace());
  TypeInto(LogFindDlg->FindText, "cat");
  TypeInto(LogFindDlg->ReplaceText, "dog");
  LogFindDlg->ReplaceAll->Click();
  EXPECT_EQ(Message(), "2 replacement(s) made");
  Form->TabbedSaveExecute(nullptr);
  EXPECT_EQ(Read("s.txt"), "dog x\ndog y\n");
}

// A long Replace All shows its progress and keeps the window's controls away from the document;
// Escape stops it and leaves the text as it was before the command.
TEST_F(MainSearch, LongReplaceAllShowsProgressAndStopsOnEscape) {
  std::string Big;
  for (int I = 0; I < 20000; ++I) Big += "a\n";
  Write("big.txt", Big);
  TFileMemo& M = Open("big.txt");
  Form->UpdateActions();
  Form->LoadProgressDelay = 0;
  TBusyView Busy;
  EscapeWhenBusy(Busy);
  TLogReplaceDialog& Replacer = *M.ReplaceDialogComponent();
  Replacer.SetFindText("a");
  Replacer.SetReplaceText("b");
  TFindOptions Options;
  Options.Include(frDown);
  Replacer.SetOptions(Options);
  Replacer.LastOption = frReplaceAll;
  Replacer.DoReplace(nullptr);
  EXPECT_EQ(Busy.Status.rfind("Replacing big.txt: ", 0), 0u) << Busy.Status;
  EXPECT_FALSE(Busy.ControlsEnabled);
  EXPECT_TRUE(Form->PageControl->Enabled() && Item("FileItem").Enabled());
  // Stopped, it leaves the text as it was, with the caret where the command began.
  EXPECT_EQ(M.Lines().GetText(), Big);
  EXPECT_FALSE(M.Lines().Modified());
  EXPECT_EQ(M.CaretPos(), CharPoint(0, 0));
  EXPECT_EQ(Message(), "0 replacement(s) made");
  // The next long command is not stopped by the Escape of this one.
  M.SetCaretPos(CharPoint(0, 0));
  Options.Include(frReplaceAll);
  EXPECT_EQ(M.Replace("a", "c", Options), 20000);
}

// A long find shows its progress too; Escape stops it and leaves the caret and the selection as
// they were, with no message that nothing was found.
TEST_F(MainSearch, LongFindShowsProgressAndStopsOnEscape) {
  std::string Big;
  for (int I = 0; I < 200000; ++I) Big += "abcdefghij\n";
  Write("big.txt", Big + "needle\n");
  TFileMemo& M = Open("big.txt");
  Form->UpdateActions();
  Form->LoadProgressDelay = 0;
  M.SetCaretPos(CharPoint(3, 0));
  M.SetSelRect(TCharRect::Of(CharPoint(1, 0), CharPoint(3, 0)));
  TBusyView Busy;
  EscapeWhenBusy(Busy);
  M.FindDialogComponent()->SetFindText("needle");
  EXPECT_THROW(M.FindNext(), EAbort);
  EXPECT_EQ(Busy.Status.rfind("Searching big.txt: ", 0), 0u) << Busy.Status;
  EXPECT_EQ(M.CaretPos(), CharPoint(3, 0));
  EXPECT_EQ(M.SelText(), "bc");
  EXPECT_EQ(Message(), "");
  // The next find is not stopped by the Escape of this one.
  M.FindNext();
  EXPECT_EQ(M.CaretPos(), CharPoint(6, 200000));
  EXPECT_EQ(M.SelText(), "needle");
}

}  // namespace
