// Tests of the drawn dialog controls: mnemonic markers, check boxes and radio groups under the mouse and keys.
#include "platform/CheckCtrls.h"
#include "platform/FixForm.h"

#include "headless/HeadlessTest.h"
#include "platform/DialogNav.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <cstdio>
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

// Radio items are round: rows of pixels that widen to the middle and narrow again alike; only the
// chosen item has a dot.
TEST_F(CheckCtrls, RadioItemsAreDrawnRoundWithADotOnTheChosenOne) {
  Group->SetItemIndex(1);
  // The widths of the one-pixel rows filled in Color, no wider than a mark (not the frame's).
  auto Rows = [](const std::vector<std::string>& Records, const std::string& Color) {
    std::vector<int> Widths;
    for (const std::string& R : Records) {
      int L, T, Ri, B;
      char Name[32];
      if (std::sscanf(R.c_str(), "FillRect %d,%d,%d,%d %31s", &L, &T, &Ri, &B, Name) == 5 && B - T == 1 &&
          Ri - L <= 13 && Color == Name)
        Widths.push_back(Ri - L);
    }
    return Widths;
  };
  const std::vector<std::string> Records = WS.PaintRect(*Group, {0, 0, 200, 50});
  const std::vector<int> Ring = Rows(Records, "clBtnShadow");
  ASSERT_EQ(Ring.size(), 26u) << "two items of 13 rows";
  for (size_t I = 0; I < 13; ++I) EXPECT_EQ(Ring[I], Ring[12 - I]) << I;
  EXPECT_LT(Ring[0], Ring[6]);
  EXPECT_EQ(Ring[6], 13);
  EXPECT_EQ(Rows(Records, "clWindowText").size(), 5u) << "one dot";
}

// A ticked box shows a tick, a cleared one an empty square.
TEST_F(CheckCtrls, ATickedBoxShowsATick) {
  Box->SetBounds(0, 0, 240, 40);
  auto Ticks = [&] {
    std::vector<std::string> Found;
    for (const std::string& R : WS.PaintRect(*Box, {0, 0, 240, 40}))
      if (R.rfind("Polyline", 0) == 0) Found.push_back(R);
    return Found;
  };
  Box->SetChecked(true);
  const std::vector<std::string> Ticked = Ticks();
  ASSERT_EQ(Ticked.size(), 1u);
  EXPECT_NE(Ticked[0].find("pen clWindowText 2"), std::string::npos) << Ticked[0];
  Box->SetChecked(false);
  EXPECT_TRUE(Ticks().empty());
}

// A check box's square grows with the program's text size, as its caption does.
TEST_F(CheckCtrls, TheMarkFollowsTheTextSize) {
  Box->SetBounds(0, 0, 240, 40);
  // The white inside of the square, which a one-pixel bevel frames.
  auto MarkSide = [&] {
    for (const std::string& R : WS.PaintRect(*Box, {0, 0, 240, 40})) {
      int L, T, Ri, B;
      char Name[32];
      if (std::sscanf(R.c_str(), "FillRect %d,%d,%d,%d %31s", &L, &T, &Ri, &B, Name) == 5 &&
          std::string(Name) == "clWindow")
        return Ri - L + 2;
    }
    return -1;
  };
  EXPECT_EQ(MarkSide(), 13);
  ApplicationScale = 200;
  const int Doubled = MarkSide();
  ApplicationScale = 100;
  EXPECT_EQ(Doubled, 26);
}

}  // namespace
