// TListBox: sorted items, selection by mouse and keys, and scrolling that keeps the selection in view.
#include "headless/HeadlessTest.h"
#include "platform/ListBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives a list box with simulated keys, clicks and wheel turns, then reads back the selection and
// the first visible item. The form is shown and activated before the box takes the focus, because
// keys are sent to the active form and go on to the focused control. The box has room for four
// items, and the expected scroll positions rest on that number.
class ListBoxTest : public HeadlessTest {
protected:
  ListBoxTest() {
    Form.SetBounds(0, 0, 200, 200);
    // The 2 is one pixel above and one below the items; the clicks further down add 1 to skip the
    // upper one.
    Box->SetBounds(0, 0, 150, 2 + 4 * Box->ItemHeight());  // room for four items
    Box->SetParent(&Form);
    Form.Show();
    WS.Activate(Form);
    Box->SetFocus();
  }
  ~ListBoxTest() override { Form.Hide(); }
  void Fill(int32_t N) {
    for (int32_t I = 0; I < N; ++I) Box->Add("item " + std::string(1, char('a' + I)));
  }
  TCustomForm Form{&App};
  TListBox* Box = new TListBox(&Form);
};

TEST_F(ListBoxTest, SortedItemsGoInAlphabeticalPlaceAndAreFoundIgnoringCase) {
  Box->SetSorted(true);
  for (const char* S : {"delta", "Bravo", "alpha", "charlie"}) Box->Add(S);
  std::string All;
  for (int32_t I = 0; I < Box->Count(); ++I) All += Box->Items(I) + " ";
  EXPECT_EQ(All, "alpha Bravo charlie delta ");
  EXPECT_EQ(Box->IndexOf("charlie"), 2);
  EXPECT_EQ(Box->IndexOf("Charlie"), 2);
  EXPECT_EQ(Box->IndexOf("echo"), -1);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndScrollItIntoView) {
  Fill(10);
  struct Step {
    uint16_t Key;
    int32_t Index;
    int32_t Top;
  };
  Box->SetItemIndex(0);
  // Page keys move by four: from 1 to 5, where the top becomes 5 - 3 = 2 so that the selection is
  // the last visible item. The last possible top is 10 - 4 = 6. Moving up scrolls only once the
  // selection would leave the view, as from 8 to 4. At either end the key changes nothing.
  for (Step S : {Step{VK_DOWN, 1, 0}, {VK_NEXT, 5, 2}, {VK_END, 9, 6}, {VK_DOWN, 9, 6}, {VK_UP, 8, 6},
                 {VK_PRIOR, 4, 4}, {VK_HOME, 0, 0}, {VK_UP, 0, 0}}) {
    WS.PressKey(Form, S.Key);
    EXPECT_EQ(Box->ItemIndex(), S.Index) << S.Key;
    EXPECT_EQ(Box->TopIndex(), S.Top) << S.Key;
  }
}

TEST_F(ListBoxTest, ClickSelectsTheItemUnderTheMouseAndTheWheelScrolls) {
  Fill(10);
  WS.Click(*Box, 5, 1 + 2 * Box->ItemHeight() + 1);
  EXPECT_EQ(Box->ItemIndex(), 2);
  // One wheel notch scrolls three items. The three notches that follow would lead to 12 but stop
  // at 6.
  WS.Wheel(*Box, -120);
  EXPECT_EQ(Box->TopIndex(), 3);
  WS.Wheel(*Box, -3 * 120);
  EXPECT_EQ(Box->TopIndex(), 6);  // no further than the last page
  // The first visible row is now item 6, so the click must count from the top index.
  WS.Click(*Box, 5, 1);
  EXPECT_EQ(Box->ItemIndex(), 6);
  // Below the last item nothing changes.
  Box->Clear();
  Fill(2);
  Box->SetItemIndex(1);
  // This is the fourth row, while the list holds two items.
  WS.Click(*Box, 5, 1 + 3 * Box->ItemHeight());
  EXPECT_EQ(Box->ItemIndex(), 1);
}

}  // namespace
