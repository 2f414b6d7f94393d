// Tests of edits, memos and combo boxes: character positions in UTF-8 text, the native entry in step both ways, change events.
#include "platform/StdCtrls.h"

#include "headless/HeadlessEdits.h"
#include "headless/HeadlessTest.h"
#include "platform/Clipboard.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds a form with an edit and a combo box, and logs the edit's text in Changes at each OnChange.
// The constructor doesn't show the form, so a test that looks at a native entry calls Show first.
class StdCtrls : public HeadlessTest {
protected:
  StdCtrls() {
    Form->SetBounds(0, 0, 300, 100);
    Edit->SetParent(Form);
    Combo->SetParent(Form);
    Combo->SetTop(40);
    // Attached before a test sets any text, so the log also holds the changes made while a test
    // prepares its edit.
    Edit->OnChange = [this](TObject*) { Changes.push_back(Edit->Text()); };
  }

  // Must stay above Edit and Combo, whose initializers pass Form to their constructors.
  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TEdit* Edit = new TEdit(Form);
  TComboBox* Combo = new TComboBox(Form);
  std::vector<std::string> Changes;
};

// Selection of (Start, Length) in "aé€b" (1-, 2- and 3-byte characters): what it covers and
// what replacing it with "XY" leaves, with the caret after the insertion.
struct TSelectionCase {
  // Both count characters and may lie outside the text: (-2, 1) starts at 0 and selects "a", (2,
  // 9) stops at the end with "€b".
  int32_t Start, Length;
  const char* Selected;
  const char* Replaced;
  int32_t Caret;
};

TEST_F(StdCtrls, SelectionCountsCharactersAndIsClampedToTheText) {
  const TSelectionCase Cases[] = {
      {0, 0, "", "XYaé€b", 2},        {1, 2, "é€", "aXYb", 3},  {2, 9, "€b", "aéXY", 4},
      {3, 1, "b", "aé€XY", 5},         {9, 3, "", "aé€bXY", 6}, {-2, 1, "a", "XYé€b", 2},
  };
  for (const TSelectionCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Start << "," << C.Length);
    // Set anew for each case, since the replacement below alters it.
    Edit->SetText("aé€b");
    Edit->SetSelStart(C.Start);
    Edit->SetSelLength(C.Length);
    EXPECT_EQ(Edit->SelText(), C.Selected);
    Edit->SetSelText("XY");
    EXPECT_EQ(Edit->Text(), C.Replaced);
    EXPECT_EQ(Edit->SelStart(), C.Caret);
    EXPECT_EQ(Edit->SelLength(), 0);
  }
}

TEST_F(StdCtrls, TheNativeEntryShowsTheProgramsChangesAndReportsTheUsers) {
  Edit->SetText("before");
  Form->Show();
  THeadlessEntry& Native = EntryOf(*Edit);
  EXPECT_EQ(Native.Text, "before");
  EXPECT_EQ(Native.SelStart, 6);
  Edit->SelectAll();
  EXPECT_EQ(Native.SelLength, 6);
  // Drops the entry for "before", so the final comparison sees just what follows.
  Changes.clear();

  // Characters 2 and 3 of "before" are "fo". Typing over them puts the caret at 2 + 1 = 3,
  // although the euro sign takes three bytes, and reports one change, not a removal and an
  // insertion.
  Native.Select(2, 2);
  EXPECT_EQ(Edit->SelText(), "fo");
  Native.Type("€");
  EXPECT_EQ(Edit->Text(), "be€re");
  EXPECT_EQ(Edit->SelStart(), 3);
  Edit->SetText("be€re");  // unchanged: no event
  Edit->ClearSelection();  // nothing selected: no change
  EXPECT_EQ(Changes, std::vector<std::string>{"be€re"});

  Combo->Items().Add("one");
  Combo->Items().Add("two");
  EXPECT_EQ(EntryOf(*Combo).Items, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(Combo->CanFocus());
}

TEST_F(StdCtrls, CutCopiesTheSelectionThenRemovesItAndPasteTakesOneLine) {
  Edit->SetText("one two");
  Edit->SetSelStart(4);
  Edit->SetSelLength(3);
  Edit->CutToClipboard();
  EXPECT_EQ(Clipboard().GetAsText(), "two");
  EXPECT_EQ(Edit->Text(), "one ");
  Edit->CopyToClipboard();  // nothing selected: the clipboard keeps its text
  EXPECT_EQ(Clipboard().GetAsText(), "two");
  Clipboard().SetAsText("three\r\nfour");
  // The cut left the caret at 4, so the paste lands after "one " and stops before the line break.
  Edit->PasteFromClipboard();
  EXPECT_EQ(Edit->Text(), "one three");
  EXPECT_EQ(Changes, (std::vector<std::string>{"one two", "one ", "one three"}));
}

TEST_F(StdCtrls, AMemoPastesEveryLineAndLeavesEnterToTheDialog) {
  auto* Memo = new TMemo(Form);
  Memo->SetParent(Form);
  Form->Show();
  Memo->SetFocus();
  Memo->SetText("a");
  Clipboard().SetAsText("one\ntwo");
  Memo->PasteFromClipboard();
  EXPECT_EQ(Memo->Text(), "aone\ntwo");
  EXPECT_EQ(EntryOf(*Memo).Text, "aone\ntwo");
  WS.Activate(*Form);
  // True with the text unchanged shows that Enter was dealt with but added no line to the focused
  // memo.
  EXPECT_TRUE(WS.KeyDown(*Form, VK_RETURN));
  EXPECT_EQ(Memo->Text(), "aone\ntwo");
}

}  // namespace
