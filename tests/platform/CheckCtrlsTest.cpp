// Tests of the drawn dialog controls: mnemonic markers, check boxes and radio groups under the mouse and keys.
#include "platform/CheckCtrls.h"

#include "headless/HeadlessTest.h"
#include "platform/DialogNav.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Mnemonics, TheKeyIsTheCharacterAfterTheFirstSingleAmpersand) {
  const std::pair<const char*, char> Cases[] = {
      {"&Find Next", 'F'}, {"Re&place with:", 'P'}, {"Tom && &Jerry", 'J'}, {"A && B", 0},
      {"Cancel", 0},       {"&1st", '1'},           {"end&", 0},            {"&-", 0},
  };
  for (const auto& [Caption, Key] : Cases) EXPECT_EQ(MnemonicKeyOf(Caption), Key) << Caption;
}

class CheckCtrls : public HeadlessTest {
protected:
  CheckCtrls() {
    Form->SetBounds(0, 0, 300, 200);
    Box->SetCaption("Match &case");
    Box->SetParent(Form);
    Group->SetCaption("Direction");
    Group->SetItems({"&Up", "&Down"});
    Group->SetColumns(2);
    Group->SetBounds(0, 40, 200, 50);
    Group->SetParent(Form);
    Box->OnClick = [this](TObject*) { Clicks.push_back(Box->Checked() ? "ticked" : "cleared"); };
    Group->OnClick = [this](TObject*) { Clicks.push_back("item " + std::to_string(Group->ItemIndex())); };
    Form->Show();
    WS.Activate(*Form);
  }

  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TCheckBox* Box = new TCheckBox(Form);
  TRadioGroup* Group = new TRadioGroup(Form);
  std::vector<std::string> Clicks;
};

TEST_F(CheckCtrls, ClicksKeysAndMnemonicsChooseAndReportEachChange) {
  WS.Click(*Box, 5, 5);
  const TRect Down = Group->ItemRect(1);
  WS.Click(*Group, Down.Left + 3, Down.Top + 3);
  WS.PressKey(*Form, VK_LEFT);
  WS.PressKey(*Form, VK_LEFT);  // already the first item: nothing changes
  EXPECT_TRUE(MnemonicKey(*Form, VK_A + ('C' - 'A'), {ssAlt}));
  EXPECT_TRUE(Box->Focused());
  WS.PressKey(*Form, VK_SPACE);
  EXPECT_TRUE(MnemonicKey(*Form, VK_A + ('D' - 'A'), {ssAlt}));
  EXPECT_FALSE(MnemonicKey(*Form, VK_A + ('D' - 'A'), {}));
  EXPECT_FALSE(MnemonicKey(*Form, VK_A + ('Q' - 'A'), {ssAlt}));
  Box->SetEnabled(false);
  EXPECT_FALSE(MnemonicKey(*Form, VK_A + ('C' - 'A'), {ssAlt}));
  EXPECT_EQ(Clicks, (std::vector<std::string>{"ticked", "item 1", "item 0", "cleared", "ticked", "item 1"}));
}

}  // namespace
