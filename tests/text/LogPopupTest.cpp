// Tests of the text control's default context menu: made once on the first right click, with the edit commands enabled by the control's state.
#include "text/LogControl.h"

#include "headless/HeadlessTest.h"
#include "text/CharPositions.h"
#include "platform/Forms.h"
#include "platform/Menus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class LogPopup : public HeadlessTest {
protected:
  LogPopup() {
    Form->SetBounds(0, 0, 300, 200);
    Log->SetName("Log1");
    Log->SetParent(Form);
    Log->SetBounds(0, 0, 200, 100);
    Log->SetTabStop(true);
    Log->Lines().SetText("first line\nsecond\n");
    Form->Show();
  }
  // The menu as last shown, without the position line.
  std::string Shown() const {
    const std::string& P = WS.MenuSide.Popups().back();
    return P.substr(P.find('\n') + 1);
  }

  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TLog* Log = new TLog(Form);
};

TEST_F(LogPopup, TheFirstRightClickMakesTheEditMenuWhichLaterClicksShowAgain) {
  int Made = 0;
  Log->OnNewPopupMenu = [&](TObject* Sender, TPopupMenu* Menu) {
    EXPECT_EQ(Sender, Log);
    ++Made;
    auto* Extra = new TMenuItem(Form);
    Extra->SetCaption("Extra");
    Menu->Items().Add(Extra);
  };
  WS.Click(*Log, 5, 5, mbRight);
  ASSERT_EQ(WS.MenuSide.Popups().size(), 1u);
  // Setting the text can be undone; nothing is selected; the clipboard is empty.
  EXPECT_EQ(Shown(),
            "&Undo Ctrl+Z #3\n&Redo Ctrl+Shift+Z #4 (disabled)\nCu&t Ctrl+X #0 (disabled)\n"
            "&Copy Ctrl+C #1 (disabled)\n&Paste Ctrl+V #2 (disabled)\nSelect &All Ctrl+A\nExtra\n");
  TPopupMenu* Menu = Log->PopupMenu();
  ASSERT_NE(Menu, nullptr);
  EXPECT_EQ(Menu->Owner(), Form);
  EXPECT_EQ(Form->FindComponent("Log1DefaultPopupMenu"), Menu);

  Log->SetSelRect(CharRect(0, 0, 5, 0));
  WS.Click(*Log, 5, 5, mbRight);
  EXPECT_EQ(Made, 1);
  EXPECT_EQ(Log->PopupMenu(), Menu);
  EXPECT_NE(Shown().find("Cu&t Ctrl+X #0\n&Copy Ctrl+C #1\n"), std::string::npos) << Shown();
}

TEST_F(LogPopup, AControlsOwnMenuWinsAndUnnamedOrUnownedControlsStillGetOne) {
  auto* Own = new TPopupMenu(Form);
  Log->SetPopupMenu(Own);
  EXPECT_EQ(Log->GetPopupMenu(), Own);

  // Two unnamed controls of one owner: only the first menu can carry the name.
  auto* A = new TLog(Form);
  auto* B = new TLog(Form);
  TPopupMenu* MenuA = A->GetPopupMenu();
  TPopupMenu* MenuB = B->GetPopupMenu();
  ASSERT_NE(MenuB, nullptr);
  EXPECT_NE(MenuA, MenuB);
  EXPECT_EQ(MenuA->Name(), "DefaultPopupMenu");
  EXPECT_EQ(MenuB->Items().Count(), 6);

  auto Unowned = std::make_unique<TLog>(nullptr);
  EXPECT_EQ(Unowned->GetPopupMenu()->Owner(), Unowned.get());
}

}  // namespace
