// Tests of the main window's editor commands: the Special and Options menu items on the active
// document, the "Recording" panel, result messages, and commands while another window has the focus.
#include "app/MainWindowFixture.h"

#include "editing/LogActn.h"
#include "platform/ActnList.h"
#include "platform/StdCtrls.h"
#include "text/CharPositions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MainTextActions : public MainWindowTest {
protected:
  MainTextActions() {
    Write("n.txt", "width 41 x\n");
    Open("n.txt");
    Form->UpdateActions();  // focuses the document
  }
  TCustomAction& Command(const char* Name) const { return dynamic_cast<TCustomAction&>(*Form->FindComponent(Name)); }
  TStatusPanels& Panels() const { return Form->StatusBar->Panels(); }
  std::string Line() const { return Active().Lines().Get(0); }
};

TEST_F(MainTextActions, RecordItemTogglesItsCaptionAndTheRecordingPanel) {
  TMenuItem& Record = Item("RecordKeyStrokes");
  EXPECT_NE(dynamic_cast<TTextRecordMacro*>(&Command("TextRecordMacro")), nullptr);
  EXPECT_EQ(Record.Caption(), "&Record KeyStrokes");
  Record.Click();
  EXPECT_TRUE(Active().Recording());
  EXPECT_EQ(Record.Caption(), "Stop &Recording");
  Form->UpdateActions();
  EXPECT_EQ(Panels()[3].Text(), "Recording");

  // The panel's double click is the same command.
  int32_t OnRecording = Panels()[0].Width() + Panels()[1].Width() + Panels()[2].Width() + 2;
  WS.DoubleClick(*Form->StatusBar, OnRecording, 3);
  EXPECT_FALSE(Active().Recording());
  EXPECT_EQ(Record.Caption(), "&Record KeyStrokes");
  Form->UpdateActions();
  EXPECT_EQ(Panels()[3].Text(), "");

  // Its shortcut switches once, not again in the document's own key table.
  WS.PressKey(*Form, VK_F12, {ssShift});
  EXPECT_TRUE(Active().Recording());
  EXPECT_EQ(Record.Caption(), "Stop &Recording");
}

TEST_F(MainTextActions, StepsTheNumberAtTheCaretOrSaysThereIsNone) {
  Active().SetCaretPos(CharPoint(2, 0));
  Item("Increment").Click();
  EXPECT_EQ(Line(), "width 41 x");
  EXPECT_EQ(Panels()[4].Text(), "No number to increment");
  EXPECT_TRUE(WS.Dialogs().empty());

  // The next command clears the message.
  Active().SetCaretPos(CharPoint(8, 0));
  Item("Decrement").Click();
  EXPECT_EQ(Line(), "width 40 x");
  EXPECT_EQ(Panels()[4].Text(), "");
}

TEST_F(MainTextActions, DoNothingToTheDocumentWhileAnotherWindowHasTheFocus) {
  Active().SetCaretPos(CharPoint(8, 0));
  auto* Dialog = App.CreateForm<TCustomForm>();
  auto* Edit = new TEdit(Dialog);
  Edit->SetParent(Dialog);
  Dialog->Show();
  Edit->SetFocus();
  ASSERT_FALSE(Active().Focused());
  for (const char* Name : {"TextIncrement", "TextRecordMacro", "TextRemoveTabs"}) {
    SCOPED_TRACE(Name);
    EXPECT_FALSE(Command(Name).Execute());
    EXPECT_FALSE(Command(Name).Enabled());
  }
  EXPECT_EQ(Line(), "width 41 x");
  EXPECT_FALSE(Active().Recording());
}

}  // namespace
