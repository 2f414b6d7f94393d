// The shared find and replace window: its two layouts, its keys, what its buttons do with the
// options set in it, its edits' pop-up menu, where it goes, and what it remembers.
#include "editing/EditFixture.h"
#include "editing/ResultPanel.h"
#include "headless/HeadlessEdits.h"
#include "platform/CheckCtrls.h"
#include "platform/Clipboard.h"
#include "platform/Menus.h"
#include "platform/ResActn.h"
#include "platform/StdCtrls.h"
#include "text/LogFiDlg.h"
#include "text/LogFind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LogFiDlg : public EditFixture {
protected:
  LogFiDlg() {
    Panel->SetBounds(0, 0, 400, 300);
    Panel->SetParent(Form);
    Log->SetParent(Panel);
    Log->SetFocus();
  }
  ~LogFiDlg() override {
    ::EditLogMacro.reset();
    ApplicationScale = 100;
  }

  // Opens the window as Ctrl+F (or Ctrl+R) does and gives it the keyboard.
  TLogFindDlg& Open(bool Replace) {
    Replace ? Log->ShowReplaceDialog() : Log->ShowFindDialog();
    EXPECT_TRUE(LogFindDlg);
    WS.Activate(*LogFindDlg);
    return *LogFindDlg;
  }
  void Type(TMemo* Edit, const std::string& Text) {
    EntryOf(*Edit).Select(0, UTF8Length(Edit->Text()));
    EntryOf(*Edit).Type(Text);
  }
  void Key(uint16_t Key, TShiftState Shift = {}) { WS.PressKey(*LogFindDlg, Key, Shift); }
  void Alt(char Letter) { Key(static_cast<uint16_t>(VK_A + (Letter - 'a')), {ssAlt}); }
  std::string LastResult() const { return Panel->Results.empty() ? "(none)" : Panel->Results.back(); }

  TResultPanel* Panel = new TResultPanel(Form);
};

TEST_F(LogFiDlg, OneWindowSwitchesBetweenTheFindAndTheReplaceLayout) {
  struct TCase {
    bool Replace;
    const char* Caption;
    bool ReplaceShown;
    int32_t CancelTop;
  };
  const TCase Cases[] = {{false, "Find", false, 37}, {true, "Replace", true, 95}, {false, "Find", false, 37}};
  TLogFindDlg* First = nullptr;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Caption);
    TLogFindDlg& Dlg = Open(C.Replace);
    if (!First) First = &Dlg;
    EXPECT_EQ(&Dlg, First);
    EXPECT_EQ(Dlg.Caption(), C.Caption);
    EXPECT_TRUE(Dlg.Visible());
    for (TControl* Control : std::vector<TControl*>{Dlg.Label2, Dlg.ReplaceText, Dlg.Replace, Dlg.ReplaceAll})
      EXPECT_EQ(Control->Visible(), C.ReplaceShown);
    EXPECT_EQ(Dlg.Cancel->Top(), C.CancelTop);
    EXPECT_EQ(Dlg.Height(), Dlg.LayoutHeight());
    // Laid out inside the window: the edits end above the check boxes, the buttons in a column.
    EXPECT_LE(Dlg.FindText->Top() + Dlg.FindText->Height(), Dlg.WholeWord->Top());
    EXPECT_LE(Dlg.Direction->Left() + Dlg.Direction->Width(), Dlg.FindNext->Left());
    EXPECT_LE(Dlg.NewLine->Top() + Dlg.NewLine->Height(), Dlg.Height());
    auto& Native = dynamic_cast<THeadlessForm&>(THeadlessWidgetSet::NativeOf(Dlg));
    EXPECT_TRUE(Native.StayOnTop);
    EXPECT_FALSE(Native.Modal);
    EXPECT_EQ(Native.MinSize.cy, Dlg.LayoutHeight());
    EXPECT_EQ(Native.MaxSize.cy, C.Replace ? 0 : Dlg.LayoutHeight());
    EXPECT_EQ(Dlg.ActiveControl(), Dlg.FindText);
  }
  EXPECT_TRUE(First->FindNext->Default());
  EXPECT_TRUE(First->Cancel->Cancel());
  EXPECT_EQ(First->Direction->ItemIndex(), 1);
}

// Rows: the text with its caret, what is typed, the options ticked (C case, W whole word, U up),
// then the text after Enter and the result message.
TEST_F(LogFiDlg, EnterFindsWithTheOptionsTickedInTheWindow) {
  struct TCase {
    const char* Before;
    const char* Find;
    const char* Options;
    const char* After;
    const char* Result;
  };
  const TCase Cases[] = {
      {"|Cat cat\n", "cat", "", "[Cat| cat\n", ""},
      {"|Cat cat\n", "cat", "C", "Cat [cat|\n", ""},
      {"|concat cat\n", "cat", "W", "concat [cat|\n", ""},
      {"|concat cat\n", "cat", "", "con[cat| cat\n", ""},
      {"cat cat|\n", "cat", "U", "cat |cat[\n", ""},
      {"cat cat|\n", "CAT", "CU", "cat cat|\n", "Cannot find \"CAT\"."},
      {"|ab\n", "", "", "|ab\n", "(none)"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Before) + " / " + C.Find + " / " + C.Options);
    Load(C.Before);
    Panel->Results.clear();
    TLogFindDlg& Dlg = Open(false);
    Dlg.MatchCase->SetChecked(false);
    Dlg.WholeWord->SetChecked(false);
    Dlg.Direction->SetItemIndex(1);
    for (const char* O = C.Options; *O; ++O) Alt(*O == 'C' ? 'c' : *O == 'W' ? 'w' : 'u');
    Type(Dlg.FindText, C.Find);
    Key(VK_RETURN);
    EXPECT_EQ(State(), C.After);
    EXPECT_EQ(LastResult(), C.Result);
    EXPECT_TRUE(Dlg.Visible());
  }
}

// Rows: the text, find and replacement, the options, the button (R Replace, A Replace All), then
// the text, the caret and selection (Replace selects the next match) and the message.
TEST_F(LogFiDlg, ReplaceAndReplaceAllUseTheWindowsTextsAndOptions) {
  struct TCase {
    const char* Before;
    const char* Find;
    const char* With;
    const char* Options;
    char Button;
    const char* After;
    const char* Result;
  };
  const TCase Cases[] = {
      {"|aaa\n", "a", "ab", "", 'A', "ababab|\n", "3 replacement(s) made"},
      {"a|aa\n", "a", "ab", "", 'A', "aabab|\n", "2 replacement(s) made"},
      {"|Cat cat\n", "cat", "dog", "C", 'A', "Cat dog|\n", "1 replacement(s) made"},
      {"|cat concat\n", "cat", "dog", "W", 'A', "dog| concat\n", "1 replacement(s) made"},
      {"cat cat|\n", "cat", "x", "U", 'A', "|x x\n", "2 replacement(s) made"},
      {"|cat cat\n", "cat", "x", "", 'R', "x [cat|\n", ""},
      {"|abc\n", "zz", "x", "", 'A', "|abc\n", "0 replacement(s) made"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Before) + " / " + C.Find + " -> " + C.With + " / " + C.Button);
    Load(C.Before);
    Panel->Results.clear();
    TLogFindDlg& Dlg = Open(true);
    Dlg.MatchCase->SetChecked(false);
    Dlg.WholeWord->SetChecked(false);
    Dlg.Direction->SetItemIndex(1);
    for (const char* O = C.Options; *O; ++O) Alt(*O == 'C' ? 'c' : *O == 'W' ? 'w' : 'u');
    Type(Dlg.FindText, C.Find);
    Type(Dlg.ReplaceText, C.With);
    Alt(C.Button == 'R' ? 'r' : 'a');
    EXPECT_EQ(State(), C.After);
    EXPECT_EQ(LastResult(), C.Result);
  }
  EXPECT_TRUE(WS.Dialogs().empty());
}

TEST_F(LogFiDlg, NewLineAndTabGoIntoTheLastEditAndFindAcrossLines) {
  Load("|x\na\tb\nc\n");
  TLogFindDlg& Dlg = Open(true);
  Type(Dlg.ReplaceText, "r");
  Dlg.ReplaceText->SetFocus();
  Alt('t');
  EXPECT_EQ(Dlg.ReplaceText->Text(), "r\t");
  Type(Dlg.FindText, "b");
  Dlg.FindText->SetFocus();
  Dlg.FindText->SetSelStart(0);
  Alt('l');
  Dlg.FindText->SetSelStart(0);
  Dlg.FindText->SetSelText("\t");
  EXPECT_EQ(Dlg.FindText->Text(), "\t\nb");
  EXPECT_EQ(Dlg.LastText, Dlg.FindText);
  // Enter in an edit presses Find Next, never a line break.
  Key(VK_RETURN);
  EXPECT_EQ(Dlg.FindText->Text(), "\t\nb");
  EXPECT_EQ(State(), "|x\na\tb\nc\n");
  Type(Dlg.FindText, "b\nc");
  Key(VK_RETURN);
  EXPECT_EQ(State(), "x\na\t[b\nc|\n");
}

TEST_F(LogFiDlg, EscapeHidesTheWindowWhichKeepsItsTextsAndOptions) {
  TLogFindDlg& Dlg = Open(true);
  Type(Dlg.FindText, "cat");
  Type(Dlg.ReplaceText, "dog");
  Alt('c');
  Alt('u');
  Key(VK_ESCAPE);
  EXPECT_FALSE(Dlg.Visible());
  EXPECT_EQ(LogFindDlg, &Dlg);

  // The find component reads the same window, with its texts selected for typing over.
  Open(false);
  EXPECT_EQ(Log->FindDialogComponent()->FindText(), "cat");
  EXPECT_EQ(Log->ReplaceDialogComponent()->ReplaceText(), "dog");
  const TFindOptions Chosen = Log->FindDialogComponent()->Options() * TFindOptions{frDown, frMatchCase, frWholeWord};
  EXPECT_EQ(Chosen, TFindOptions{frMatchCase});
  EXPECT_EQ(Dlg.FindText->SelLength(), 3);
  Log->FindDialogComponent()->SetOptions({frDown, frWholeWord});
  EXPECT_EQ(Dlg.Direction->ItemIndex(), 1);
  EXPECT_TRUE(Dlg.WholeWord->Checked());
  EXPECT_FALSE(Dlg.MatchCase->Checked());
}

TEST_F(LogFiDlg, TabFollowsTheLayoutAndSkipsHiddenControls) {
  const auto Walk = [this](TLogFindDlg& Dlg, TShiftState Shift) {
    std::vector<std::string> Seen;
    for (int I = 0; I < 12; ++I) {
      Key(VK_TAB, Shift);
      TWinControl* C = Dlg.ActiveControl();
      Seen.push_back(C == Dlg.FindText      ? "find"
                     : C == Dlg.ReplaceText ? "replace"
                     : C == Dlg.Direction   ? "direction"
                     : dynamic_cast<TButtonControl*>(C)
                         ? StripMnemonic(dynamic_cast<TButtonControl*>(C)->Caption())
                         : "?");
    }
    return Seen;
  };
  TLogFindDlg& Dlg = Open(true);
  EXPECT_EQ(Walk(Dlg, {}), (std::vector<std::string>{"replace", "Match whole word only", "Match case", "direction",
                                                     "Newline", "Tab", "Find Next", "Replace", "Replace All",
                                                     "Cancel", "find", "replace"}));
  Open(false);
  EXPECT_EQ(Walk(Dlg, {ssShift}),
            (std::vector<std::string>{"Cancel", "Find Next", "Tab", "Newline", "direction", "Match case",
                                      "Match whole word only", "find", "Cancel", "Find Next", "Tab", "Newline"}));
}

TEST_F(LogFiDlg, MnemonicsChooseTheirControls) {
  TLogFindDlg& Dlg = Open(true);
  Alt('p');
  EXPECT_EQ(Dlg.ActiveControl(), Dlg.ReplaceText);
  Alt('n');
  EXPECT_EQ(Dlg.ActiveControl(), Dlg.FindText);
  Alt('w');
  EXPECT_TRUE(Dlg.WholeWord->Checked());
  EXPECT_EQ(Dlg.ActiveControl(), Dlg.WholeWord);
  Key(VK_SPACE);
  EXPECT_FALSE(Dlg.WholeWord->Checked());
  Alt('u');
  EXPECT_EQ(Dlg.Direction->ItemIndex(), 0);
  Key(VK_RIGHT);
  EXPECT_EQ(Dlg.Direction->ItemIndex(), 1);
  // The replace buttons' mnemonics do nothing while the find layout hides them.
  Open(false);
  Load("|aa\n");
  Type(Dlg.FindText, "a");
  Alt('a');
  EXPECT_EQ(Text(), "aa\n");
}

TEST_F(LogFiDlg, ThePopupMenuActsOnTheLastEdit) {
  TLogFindDlg& Dlg = Open(true);
  Type(Dlg.FindText, "abc");
  Type(Dlg.ReplaceText, "xyz");
  Dlg.ReplaceText->SetFocus();
  Dlg.ReplaceText->SetSelStart(1);
  Dlg.PopupMenuPopup(nullptr);
  EXPECT_FALSE(Dlg.CopyItem->Enabled());
  EXPECT_FALSE(Dlg.CutItem->Enabled());
  EXPECT_TRUE(Dlg.SelectAllItem->Enabled());
  Dlg.DeleteItem->Click();
  EXPECT_EQ(Dlg.ReplaceText->Text(), "xz");
  Key(VK_A, {ssCtrl});
  EXPECT_EQ(Dlg.ReplaceText->SelLength(), 2);
  Key(static_cast<uint16_t>(VK_A + ('X' - 'A')), {ssCtrl});
  EXPECT_EQ(Dlg.ReplaceText->Text(), "");
  EXPECT_EQ(Clipboard().GetAsText(), "xz");
  Clipboard().SetAsText("one\ntwo");
  Key(static_cast<uint16_t>(VK_A + ('V' - 'A')), {ssCtrl});
  EXPECT_EQ(Dlg.ReplaceText->Text(), "one\ntwo");
  EXPECT_EQ(Dlg.FindText->Text(), "abc");
}

TEST_F(LogFiDlg, GoesBelowTheMainWindowsRightEdgeAndStaysOnTheScreen) {
  struct TCase {
    TRect Main;
    TPoint Expected;
  };
  // The window is 440 wide; the screen 1280 x 1024.
  const TCase Cases[] = {
      {{100, 100, 900, 500}, {460, 500}},
      {{100, 700, 900, 1000}, {460, 1024 - 154 * 12 / 10}},
      {{600, 100, 1280, 500}, {840, 500}},
      {{1100, 100, 1600, 500}, {1280 - 440, 500}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Main.Left);
    Form->SetBoundsRect(C.Main);
    TLogFindDlg& Dlg = Open(false);
    EXPECT_EQ(TPoint(Dlg.Left(), Dlg.Top()), C.Expected);
    EXPECT_TRUE(dynamic_cast<THeadlessForm&>(THeadlessWidgetSet::NativeOf(Dlg)).PlacedByProgram);
  }
}

// Options can hide or disable the check boxes and the direction; the window reports back what
// it shows, and what it left out comes back with the next options.
TEST_F(LogFiDlg, HideAndDisableOptionsActOnTheirControls) {
  TLogFindDlg& Dlg = Open(false);
  TLogFindDialog& Finder = *Log->FindDialogComponent();
  struct TCase {
    TFindOption Option;
    TControl* Control;
    bool Hides;
  };
  const TCase Cases[] = {
      {frHideMatchCase, Dlg.MatchCase, true},    {frDisableMatchCase, Dlg.MatchCase, false},
      {frHideWholeWord, Dlg.WholeWord, true},    {frDisableWholeWord, Dlg.WholeWord, false},
      {frHideUpDown, Dlg.Direction, true},       {frDisableUpDown, Dlg.Direction, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(static_cast<int>(C.Option));
    Finder.SetOptions({frDown, C.Option});
    EXPECT_EQ(C.Control->Visible(), !C.Hides);
    EXPECT_EQ(C.Control->Enabled(), C.Hides);
    EXPECT_EQ(Finder.Options(), (TFindOptions{frDown, C.Option}));
    Finder.SetOptions({frDown});
    EXPECT_TRUE(C.Control->Visible() && C.Control->Enabled());
    EXPECT_EQ(Finder.Options(), TFindOptions{frDown});
  }
}

// The layout is computed in code, so it must take the text size itself: at its first showing at a
// larger size, and when the size changes while the window is open.
TEST_F(LogFiDlg, TheLayoutFollowsTheTextSize) {
  Form->SetBoundsRect({600, 100, 1280, 500});
  TLogFindDlg& Dlg = Open(true);
  const std::vector<TControl*> Controls = {Dlg.Label1, Dlg.FindText, Dlg.Label2,    Dlg.ReplaceText, Dlg.WholeWord,
                                           Dlg.MatchCase, Dlg.Direction, Dlg.NewLine, Dlg.Tab, Dlg.FindNext,
                                           Dlg.Replace, Dlg.ReplaceAll, Dlg.Cancel};
  std::vector<TRect> AtHundred;
  for (TControl* C : Controls) AtHundred.push_back(C->BoundsRect());
  auto ExpectScaled = [&](int32_t Percent) {
    for (size_t I = 0; I < Controls.size(); ++I) {
      SCOPED_TRACE(I);
      const TRect& R = AtHundred[I];
      const TRect Now = Controls[I]->BoundsRect();
      EXPECT_NEAR(Now.Left, R.Left * Percent / 100, 2);
      EXPECT_NEAR(Now.Top, R.Top * Percent / 100, 2);
      EXPECT_NEAR(Now.Right, R.Right * Percent / 100, 2);
      EXPECT_NEAR(Now.Bottom, R.Bottom * Percent / 100, 2);
    }
  };
  Key(VK_ESCAPE);
  ASSERT_FALSE(Dlg.Visible());
  ApplicationScale = 150;
  Open(true);
  ExpectScaled(150);
  // Placed by its grown size: the right edge stays on the screen.
  EXPECT_LE(Dlg.Left() + Dlg.Width(), RequireWidgetSet().ScreenSize().cx);
  // What the Options menu does to every open window.
  ApplicationScale = 200;
  Dlg.ChangeScale(192, Dlg.PixelsPerInch());
  ExpectScaled(200);
}

}  // namespace
