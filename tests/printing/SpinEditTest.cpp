// Tests of the numeric spin edits: checking and clamping, stepping by buttons, keys and wheel,
// fixed-point reading and showing, the caption label and the extra control.
#include "printing/SpinEdit.h"

#include "headless/HeadlessEdits.h"
#include "headless/HeadlessTest.h"
#include "platform/Forms.h"
#include "platform/StaticCtrls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Drives an integer spin box and a fixed-point one on a headless form, so that typed text, keys,
// wheel turns, clicks and timers reach them through the simulated window system WS. Most tests run
// tables of cases through the same two edits, so each case sets its own range or text before
// acting. Reading the value is what checks the text: it may rewrite the text, change the colour
// and open a warning box. An expected box is therefore answered before the read, and Warning()
// looks at the box list after it.
class SpinEditTest : public HeadlessTest {
protected:
  SpinEditTest() {
    Form->SetBounds(0, 0, 300, 120);
    Spin->SetParent(Form);
    Spin->SetBounds(100, 10, 60, 24);
    Fixed->SetParent(Form);
    Fixed->SetBounds(100, 50, 80, 24);
  }

  // Shows the form with Control holding the keyboard.
  void Focus(TWinControl& Control) {
    Form->Show();
    Control.SetFocus();
  }
  // The message of the only warning box shown since the last call; empty when none.
  std::string Warning() {
    // Dialogs() holds every box so far, so one is new only when the list has grown past Shown. Two
    // new ones fail the check below, as the message returned would hide the first.
    std::string Text = WS.Dialogs().size() > Shown ? WS.Dialogs().back().Msg : "";
    EXPECT_LE(WS.Dialogs().size(), Shown + 1) << "more than one box";
    // Moves the mark past the box just seen; otherwise the next case would get this message again.
    Shown = WS.Dialogs().size();
    return Text;
  }

  // Members are initialized in the order they are declared, so Form has to stay above the two
  // edits constructed with it.
  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TSpinBox* Spin = new TSpinBox(Form);
  TFixedSpin* Fixed = new TFixedSpin(Form);
  size_t Shown = 0;
};

// An empty Warning means that the read must open no box and leave the window colour.
struct TReadCase {
  int32_t Min, Max;
  const char* Text;
  int32_t Value;
  const char* TextAfter;
  const char* Warning;
};

// Equal bounds switch the range off, so 123456 passes with 5 to 5. A bad text becomes the lower
// bound. An empty text or a lone minus, as while typing, reads as 0 without a box and stays as it
// is, even where 0 is out of range. 2147483648 does not fit 32 bits and so counts as a bad number,
// not as one out of range.
TEST_F(SpinEditTest, ReadingTheValueClampsReportsAndRewritesABadText) {
  const TReadCase Cases[] = {
      {1, 10, "12", 10, "10", "12 out of range (1 to 10)"},
      {1, 10, "-3", 1, "1", "-3 out of range (1 to 10)"},
      {1, 99, "abc", 1, "1", "Bad Number: abc"},
      {1, 99, " 7 ", 7, " 7 ", ""},
      {1, 10, "-", 0, "-", ""},
      {1, 10, "", 0, "", ""},
      {0, 0, "-2147483648", INT32_MIN, "-2147483648", ""},
      {0, 0, "2147483648", 0, "0", "Bad Number: 2147483648"},
      {0, 0, "+7", 7, "+7", ""},
      {0, 0, "+-7", 0, "0", "Bad Number: +-7"},
      {0, 0, "1.5", 0, "0", "Bad Number: 1.5"},
      {5, 5, "123456", 123456, "123456", ""},
  };
  for (const TReadCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    Spin->SetMinValue(C.Min);
    Spin->SetMaxValue(C.Max);
    Spin->SetText(C.Text);
    if (*C.Warning) WS.AnswerDialog(mrOK);
    EXPECT_EQ(Spin->GetValue(), C.Value);
    EXPECT_EQ(Spin->Text(), C.TextAfter);
    EXPECT_EQ(Warning(), C.Warning);
    EXPECT_EQ(Spin->Color(), *C.Warning ? clRed : clWindow);
  }
}

TEST_F(SpinEditTest, TheNativeEntryShowsTheColourAndIsRightAligned) {
  Form->Show();
  THeadlessEntry& Native = EntryOf(*Spin);
  EXPECT_EQ(Native.Alignment, taRightJustify);
  Spin->SetMinValue(1);
  Spin->SetMaxValue(10);
  // Selects the first character so that the typing replaces it.
  Native.Select(0, 1);
  Native.Type("12");
  WS.AnswerDialog(mrOK);
  EXPECT_EQ(Spin->GetValue(), 10);
  EXPECT_EQ(Native.Color, clRed);
  EXPECT_EQ(Native.Text, "10");
  // Called for its effect: the first read left a corrected "10" but kept the red, and only this
  // second read, finding a good text, clears it.
  Spin->GetValue();
  EXPECT_EQ(Native.Color, clWindow);
}

// Key and WheelDelta exclude each other: the wheel is turned only when Key is 0.
struct TStepCase {
  const char* Name;
  int32_t Min, Max, Increment;
  const char* Text;
  uint16_t Key;       // 0: the wheel
  int32_t WheelDelta;
  const char* TextAfter;
};

// Page keys make ten increments, so 5 with step 3 falls by 30 to -25. A wheel notch is 120, and
// -240 makes two steps down. In 1 to 10, "40" with Down ends at 10, not 9, and at the largest
// integer Up must stay there instead of wrapping round.
TEST_F(SpinEditTest, KeysAndWheelStepTheValueWithinTheRange) {
  const TStepCase Cases[] = {
      {"Up", 0, 0, 1, "5", VK_UP, 0, "6"},
      {"Down", 0, 0, 1, "5", VK_DOWN, 0, "4"},
      {"Page Up adds ten steps", 0, 0, 1, "5", VK_PRIOR, 0, "15"},
      {"Page Down with step 3", 0, 0, 3, "5", VK_NEXT, 0, "-25"},
      {"Up at the top stays", 1, 10, 1, "10", VK_UP, 0, "10"},
      {"Page Up clamps", 1, 10, 1, "5", VK_PRIOR, 0, "10"},
      {"a notch", 0, 0, 1, "5", 0, 120, "6"},
      {"half a notch adds nothing", 0, 0, 1, "5", 0, 60, "5"},
      {"two notches down", 0, 0, 1, "5", 0, -240, "3"},
      {"a lone minus steps by 0 into the range", 1, 10, 1, "-", VK_UP, 0, "1"},
      {"a bad text is rewritten with the bound", 1, 10, 1, "x", VK_UP, 0, "1"},
      {"above the range steps from the bound", 1, 10, 1, "40", VK_DOWN, 0, "10"},
      {"no overflow past the largest integer", 0, 0, 1, "2147483647", VK_UP, 0, "2147483647"},
  };
  // Keys are sent to the form, which hands them to the focused control, so the spin box needs the
  // focus before the loop.
  Focus(*Spin);
  for (const TStepCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Spin->SetMinValue(C.Min);
    Spin->SetMaxValue(C.Max);
    Spin->SetIncrement(C.Increment);
    Spin->SetText(C.Text);
    if (C.Key)
      EXPECT_TRUE(WS.KeyDown(*Form, C.Key));
    else
      EXPECT_TRUE(WS.Wheel(*Spin, C.WheelDelta));
    EXPECT_EQ(Spin->Text(), C.TextAfter);
  }
  // Stepping mends "x" and "40" silently, whereas reading the value reports them in a box.
  EXPECT_TRUE(WS.Dialogs().empty());
}

TEST_F(SpinEditTest, StepsMarkTheEditModifiedOnlyWhenTheValueChanges) {
  Spin->SetMinValue(1);
  Spin->SetMaxValue(10);
  Spin->SetText("10");
  // The step without effect has to come first: nothing here resets the flag once a real step has
  // set it.
  Spin->ChangeClick(1);
  EXPECT_FALSE(Spin->Modified());
  Spin->ChangeClick(-1);
  EXPECT_TRUE(Spin->Modified());
  EXPECT_EQ(Spin->Text(), "9");
}

TEST_F(SpinEditTest, OnIncrementMayChangeTheSteppedValue) {
  Spin->SetText("4");
  // New is passed by reference and replaces the stepped value. Steps carries the sign, so 4 + (-1)
  // * 100 gives -96.
  Spin->OnIncrement = [](TObject*, int32_t& New, int32_t Old, int32_t Steps) { New = Old + Steps * 100; };
  Spin->ChangeClick(-1);
  EXPECT_EQ(Spin->Text(), "-96");
}

TEST_F(SpinEditTest, TheButtonsStepAndRepeatWhileHeldAndTakeTheFocus) {
  Form->Show();
  TUpDown& Buttons = *Spin->UpDown();
  // The buttons start at the edit's right edge, 100 + 60 = 160, are 15 wide and share its top and
  // height.
  EXPECT_EQ(Buttons.BoundsRect(), (TRect{160, 10, 175, 34}));
  EXPECT_FALSE(Buttons.TabStop());
  Spin->SetText("5");
  // In a height of 24, y = 3 hits the upper half, which steps up; y = 20 below hits the lower one.
  WS.Click(Buttons, 7, 3);
  EXPECT_EQ(Spin->Text(), "6");
  EXPECT_EQ(Form->ActiveControl(), Spin);
  WS.Click(Buttons, 7, 20);
  EXPECT_EQ(Spin->Text(), "5");

  // In form pixels: 167, 30 is the point 7, 20 of the buttons, the lower half again.
  WS.MouseDown(*Form, mbLeft, {}, 167, 30);
  EXPECT_EQ(Spin->Text(), "4");
  WS.Advance(TUpDown::RepeatDelay - 1);
  EXPECT_EQ(Spin->Text(), "4");
  // The first millisecond completes the delay and brings one repeat, and the two intervals bring
  // two more: 4 falls to 1.
  WS.Advance(1 + 2 * TUpDown::RepeatInterval);
  EXPECT_EQ(Spin->Text(), "1");
  WS.MouseUp(*Form, mbLeft, {}, 167, 30);
  // The release must stop the repeating, so even a long wait changes nothing.
  WS.Advance(10 * TUpDown::RepeatInterval);
  EXPECT_EQ(Spin->Text(), "1");
}

TEST_F(SpinEditTest, EnterStaysInTheEditAndPressesNoDefaultButton) {
  auto* OK = new TButton(Form);
  OK->SetParent(Form);
  OK->SetDefault(true);
  OK->SetModalResult(mrOK);
  // Gives the form the dialog handling of Enter, which could press the default button; the edit
  // has to keep the key from it.
  Form->OnShortCut = [this](uint16_t Key, TShiftState Shift, bool& Handled) { Handled = DialogKey(*Form, Key, Shift); };
  Focus(*Spin);
  WS.PressKey(*Form, VK_RETURN);
  EXPECT_EQ(Form->ModalResult(), mrNone);
  // The counter-check: with the button focused the same key does close with mrOK, so the form
  // above was not simply deaf to Enter.
  OK->SetFocus();
  WS.PressKey(*Form, VK_RETURN);
  EXPECT_EQ(Form->ModalResult(), mrOK);
}

TEST_F(SpinEditTest, EnteringFromTheKeyboardSelectsTheText) {
  Spin->SetText("123");
  Focus(*Spin);
  EXPECT_EQ(Spin->SelLength(), 3);
}

TEST_F(SpinEditTest, TheUserTypesAtMostFiftyCharacters) {
  Form->Show();
  // Emptied first so that the old text takes none of the fifty places.
  Spin->SetText("");
  EntryOf(*Spin).Type(std::string(60, '1'));
  EXPECT_EQ(Spin->Text(), std::string(50, '1'));
  EXPECT_EQ(EntryOf(*Spin).Text, std::string(50, '1'));
}

TEST_F(SpinEditTest, TheCaptionLabelSitsLeftOfTheEditAndFollowsIt) {
  Spin->SetCaption("&Columns:");
  TLabel* Label = Spin->EditLabel();
  ASSERT_NE(Label, nullptr);
  EXPECT_EQ(Label->Parent(), Form);
  EXPECT_EQ(Label->FocusControl(), Spin);
  EXPECT_EQ(Label->Left() + Label->Width(), 100 - 3);
  EXPECT_EQ(Label->Top(), 10 + (24 - Label->Height()) / 2);
  Spin->SetLeft(150);
  // The label's right edge keeps 3 pixels off the edit, 150 - 3, and the buttons follow to 150 +
  // 60.
  EXPECT_EQ(Label->Left() + Label->Width(), 147);
  EXPECT_EQ(Spin->UpDown()->Left(), 210);
  Spin->SetLabelSpacing(-4);
  // A negative spacing places the label's left edge instead of its right one: 150 - 4 = 146.
  EXPECT_EQ(Label->Left(), 146);

  Spin->SetEnabled(false);
  Spin->Hide();
  EXPECT_FALSE(Label->Enabled());
  EXPECT_FALSE(Label->Visible());
  EXPECT_FALSE(Spin->UpDown()->Visible());
  // A hidden edit reports no extra width, but the 15 pixels come back when it is shown.
  EXPECT_EQ(Spin->ExtraWidth(), 0);
  Spin->Show();
  EXPECT_EQ(Spin->ExtraWidth(), 15);
  Spin->SetExtraWidth(0);
  EXPECT_FALSE(Spin->UpDown()->Visible());
  Spin->SetExtraWidth(20);
  EXPECT_EQ(Spin->UpDown()->Width(), 20);

  Spin->SetCaption("");
  EXPECT_EQ(Spin->EditLabel(), nullptr);
}

// Value counts only when OK is true.
struct TParseCase {
  const char* Text;
  bool OK;
  double Value;
};

// D stands for E in an exponent, so 1.5D-1 is 0.15. Hexadecimal and "infinity", which strtod would
// accept, are refused, and so is 1e999, which overflows a double.
TEST_F(SpinEditTest, FixedNumbersReadTheExponentLetterDAndNanAndInf) {
  const double Inf = INFINITY;
  const TParseCase Cases[] = {
      {"1.5", true, 1.5},     {"1.5d2", true, 150},     {"1.5D-1", true, 0.15}, {".5", true, 0.5},
      {"5.", true, 5},        {"+2e3", true, 2000},     {"-inf", true, -Inf},   {"+Inf", true, Inf},
      {"INF", true, Inf},     {"1e", false, 0},         {"abc", false, 0},      {"1d2d3", false, 0},
      {"0x10", false, 0},     {"+-1", false, 0},        {"1,5", false, 0},      {"1e999", false, 0},
      {"infinity", false, 0}, {"d2", false, 0},         {"-", false, 0},
  };
  for (const TParseCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    double V = 0;
    ASSERT_EQ(ParseFixedNumber(C.Text, V), C.OK);
    if (C.OK) {
      EXPECT_DOUBLE_EQ(V, C.Value);
    }
  }
  double V = 0;
  // Kept out of the table because NaN equals nothing, itself included, so a comparison with an
  // expected value would fail.
  EXPECT_TRUE(ParseFixedNumber("nAn", V));
  EXPECT_TRUE(std::isnan(V));
}

// The increment is one unit of the last place shown: 0.01 for two places, 1 for none. Changing the
// places rewrites the text at once from the value.
TEST_F(SpinEditTest, FixedSpinShowsItsPlacesAndStepsByTheLastDecimal) {
  EXPECT_EQ(Fixed->Text(), "0.00");
  EXPECT_DOUBLE_EQ(Fixed->Increment(), 0.01);
  Fixed->SetPlaces(1);
  Fixed->SetValue(250);
  EXPECT_EQ(Fixed->Text(), "250.0");
  EXPECT_DOUBLE_EQ(Fixed->Increment(), 0.1);
  Fixed->SetText("1.5d2");
  EXPECT_DOUBLE_EQ(Fixed->GetValue(), 150);
  Fixed->SetPlaces(3);
  EXPECT_EQ(Fixed->Text(), "150.000");
  Fixed->ChangeClick(-2);
  // Two steps of 0.001 down from 150.
  EXPECT_EQ(Fixed->Text(), "149.998");
  Fixed->SetPlaces(0);
  EXPECT_EQ(Fixed->Text(), "150");
  EXPECT_DOUBLE_EQ(Fixed->Increment(), 1);
  Fixed->SetValue(NAN);
  EXPECT_EQ(Fixed->Text(), "Nan");
}

// The message quotes the text as typed and the bounds without padding, "10.5", while the corrected
// text gets its two places, "10.50". NaN lies in no range and becomes the lower bound.
TEST_F(SpinEditTest, FixedSpinClampsAndQuotesTheEditsText) {
  Fixed->SetMinValue(0);
  Fixed->SetMaxValue(10.5);
  const struct {
    const char* Text;
    double Value;
    const char* TextAfter;
    const char* Warning;
  } Cases[] = {
      {"12.5", 10.5, "10.50", "12.5 out of range (0 to 10.5)"},
      {"-1", 0, "0.00", "-1 out of range (0 to 10.5)"},
      {"nan", 0, "0.00", "nan out of range (0 to 10.5)"},
      {"x1", 0, "0.00", "Bad Number: x1"},
      {"2.25", 2.25, "2.25", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    Fixed->SetText(C.Text);
    if (*C.Warning) WS.AnswerDialog(mrOK);
    EXPECT_DOUBLE_EQ(Fixed->GetValue(), C.Value);
    EXPECT_EQ(Fixed->Text(), C.TextAfter);
    EXPECT_EQ(Warning(), C.Warning);
  }
  Fixed->SetText("10.49");
  // Ten steps of 0.01 would reach 10.59, so the upper bound takes over.
  Fixed->ChangeClick(10);
  EXPECT_EQ(Fixed->Text(), "10.50");
}

}  // namespace
