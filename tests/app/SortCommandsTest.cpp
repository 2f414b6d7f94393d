// The Sort Up and Sort Down commands of the main window: their enabling, their menu items and tool
// buttons, and a long sort that shows its progress and keeps the window answering.
#include "app/MainWindowFixture.h"

#include "editing/SortActn.h"
#include "platform/ActnList.h"
#include "platform/ToolBar.h"
#include "text/CharPositions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SortCommands : public MainWindowTest {
protected:
  TFileMemo& Document(const std::string& Text) {
    Write("t.txt", Text);
    TFileMemo& M = Open("t.txt");
    Form->UpdateActions();
    return M;
  }
  TAction& Command(const char* Name) const { return dynamic_cast<TAction&>(*Form->FindComponent(Name)); }
};

TEST_F(SortCommands, EnabledOnlyForColumnsOfOneLine) {
  TFileMemo& M = Document("b2\na1\nc3\n");
  EXPECT_NE(dynamic_cast<TTextSortUp*>(&Command("TextSortUp")), nullptr);
  EXPECT_NE(dynamic_cast<TTextSortDown*>(&Command("TextSortDown")), nullptr);
  EXPECT_EQ(Item("SortUp").Caption(), "Sort &Up");
  EXPECT_EQ(Item("SortDown").Caption(), "Sort Do&wn");
  EXPECT_EQ(Command("TextSortUp").ImageIndex(), 19);
  EXPECT_EQ(Command("TextSortDown").ImageIndex(), 20);
  auto* Button = dynamic_cast<TToolButton*>(Form->FindComponent("SortUpButton"));
  ASSERT_NE(Button, nullptr);
  EXPECT_EQ(Button->Action(), &Command("TextSortUp"));
  auto Enabled = [&] {
    Form->UpdateActions();
    return Command("TextSortUp").Enabled() && Command("TextSortDown").Enabled();
  };
  EXPECT_FALSE(Enabled());
  M.SetSelRect(CharRect(0, 0, 1, 1));
  EXPECT_FALSE(Enabled()) << "two lines";
  M.SetSelRect(CharRect(1, 2, 2, 2));
  EXPECT_TRUE(Enabled());
  Item("SortDown").Click();
  EXPECT_EQ(M.Lines().GetText(), "c3\nb2\na1\n");
  EXPECT_FALSE(Enabled()) << "the selection went";
  Item("Undo").Click();
  EXPECT_EQ(M.Lines().GetText(), "b2\na1\nc3\n");
}

// Events are handled during a long sort; commands, and closing, wait until it is done.
TEST_F(SortCommands, LongSortShowsProgressAndKeepsTheDocumentsAlone) {
  std::string Text;
  for (int I = 0; I < 200000; ++I) Text += std::to_string(1000 + I % 977).substr(1) + "\n";
  TFileMemo& M = Document(Text);
  Edit(M, "999");
  Form->LoadProgressDelay = 0;
  M.SetSelRect(CharRect(0, 0, 3, 0));
  Form->UpdateActions();
  std::string Status;
  bool EnabledMeanwhile = true;
  App.QueueAsyncCall([&] {
    Status = Form->StatusBar->Panels()[4].Text();
    EnabledMeanwhile = Form->PageControl->Enabled() || Item("FileItem").Enabled();
    Form->Close();  // would ask about the change, and no answer is scripted
  });
  Item("SortUp").Click();
  EXPECT_EQ(Status.rfind("Sorting t.txt: ", 0), 0u) << Status;
  EXPECT_FALSE(EnabledMeanwhile);
  EXPECT_TRUE(WS.Dialogs().empty());
  EXPECT_FALSE(App.Terminated());
  EXPECT_TRUE(Form->PageControl->Enabled() && Item("FileItem").Enabled());
  EXPECT_EQ(Form->StatusBar->Panels()[4].Text(), "");
  for (int32_t I = 1; I < M.Lines().Count(); ++I) ASSERT_LE(M.Lines().Get(I - 1), M.Lines().Get(I)) << I;
  EXPECT_EQ(M.Lines().Get(M.Lines().Count() - 1), "999");
}

}  // namespace
