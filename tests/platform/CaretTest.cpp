// Tests of the blinking caret: where it is drawn, its blink, what it repaints, and pixel scrolling.
#include "base/SysUtils.h"
#include "headless/HeadlessTest.h"
#include "platform/Caret.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Str(const TRect& R) { return Format("%d,%d,%d,%d", R.Left, R.Top, R.Right, R.Bottom); }

class Caret : public HeadlessTest {
protected:
  Caret() {
    Form = App.CreateForm<TCustomForm>();
    Form->SetBounds(0, 0, 300, 200);
    Control = NewControl(0);
    Form->Show();
  }
  TCustomControl* NewControl(int32_t Left) {
    auto* C = new TCustomControl(Form);
    C->SetBounds(Left, 0, 100, 100);
    C->SetParent(Form);
    C->Font().SetColor(clRed);
    return C;
  }
  // Paints what is invalid; the caret's rectangle when it was drawn, else "".
  std::string PaintedCaret(TCustomControl& C) {
    std::string Found;
    for (const std::string& Record : WS.Paint(C))
      if (Record.rfind("FillRect", 0) == 0 && Record.find("clRed") != std::string::npos) Found = Record;
    return Found;
  }
  std::vector<std::string> Invalid(TCustomControl& C) {
    std::vector<std::string> Rects;
    for (const TRect& R : THeadlessWidgetSet::NativeOf(C).Invalid) Rects.push_back(Str(R));
    return Rects;
  }
  void Validate(TCustomControl& C) { THeadlessWidgetSet::NativeOf(C).Invalid.clear(); }

  TCustomForm* Form;
  TCustomControl* Control;
};

TEST_F(Caret, DrawnInTheTextColourOnlyWhileShownAndInItsVisiblePhase) {
  CreateCaret(*Control, 2, 16);
  SetCaretPosition(*Control, 10, 20);
  EXPECT_EQ(PaintedCaret(*Control), "");  // created hidden
  ShowCaret(*Control);
  EXPECT_EQ(PaintedCaret(*Control), "FillRect 10,20,12,36 clRed");

  // Each phase lasts 600 ms and repaints only the caret.
  Validate(*Control);
  WS.Advance(599);
  EXPECT_TRUE(Invalid(*Control).empty());
  WS.Advance(1);
  EXPECT_EQ(Invalid(*Control), std::vector<std::string>{"10,20,12,36"});
  EXPECT_EQ(PaintedCaret(*Control), "");
  WS.Advance(600);
  EXPECT_EQ(PaintedCaret(*Control), "FillRect 10,20,12,36 clRed");

  HideCaret(*Control);
  EXPECT_EQ(PaintedCaret(*Control), "");
  WS.Advance(6000);
  EXPECT_TRUE(Invalid(*Control).empty());
}

TEST_F(Caret, AMoveOrAShowRestartsTheVisiblePhase) {
  CreateCaret(*Control, 2, 16);
  ShowCaret(*Control);
  WS.Advance(900);  // in the hidden phase
  PaintedCaret(*Control);
  SetCaretPosition(*Control, 30, 0);
  EXPECT_EQ(Invalid(*Control), (std::vector<std::string>{"0,0,2,16", "30,0,32,16"}));
  EXPECT_EQ(PaintedCaret(*Control), "FillRect 30,0,32,16 clRed");
  WS.Advance(599);
  EXPECT_TRUE(Invalid(*Control).empty());

  HideCaret(*Control);
  WS.Advance(900);
  ShowCaret(*Control);
  EXPECT_EQ(PaintedCaret(*Control), "FillRect 30,0,32,16 clRed");
}

// Left alone, the caret stops blinking in its visible phase, so the program stops waking; a
// move blinks it again.
TEST_F(Caret, BlinkingStopsVisibleAfterTenSecondsUntilTheNextMove) {
  CreateCaret(*Control, 2, 16);
  ShowCaret(*Control);
  WS.Advance(10200);  // the hidden phase that starts at 10,200 ms
  EXPECT_EQ(PaintedCaret(*Control), "");
  WS.Advance(600);
  EXPECT_EQ(PaintedCaret(*Control), "FillRect 0,0,2,16 clRed");
  Validate(*Control);
  WS.Advance(60000);
  EXPECT_TRUE(Invalid(*Control).empty());
  EXPECT_TRUE(CaretToPaint(*Control));
  SetCaretPosition(*Control, 30, 0);
  PaintedCaret(*Control);
  WS.Advance(600);
  EXPECT_EQ(PaintedCaret(*Control), "");
}

TEST_F(Caret, OneCaretForTheProgram) {
  TCustomControl* Other = NewControl(150);
  CreateCaret(*Control, 2, 16);
  ShowCaret(*Control);
  PaintedCaret(*Control);

  // Calls for a control that does not hold the caret change nothing.
  ShowCaret(*Other);
  SetCaretPosition(*Other, 5, 5);
  DestroyCaret(*Other);
  EXPECT_EQ(WS.PaintRect(*Control, {0, 0, 100, 100}).back(), "FillRect 0,0,2,16 clRed");

  // A new caret elsewhere takes the old one away.
  CreateCaret(*Other, 4, 8);
  EXPECT_EQ(PaintedCaret(*Control), "");
  ShowCaret(*Other);
  EXPECT_EQ(PaintedCaret(*Other), "FillRect 0,0,4,8 clRed");

  // Freeing the holder frees the caret: its blink must not reach a freed control.
  delete Other;
  WS.Advance(3000);
  ShowCaret(*Control);
  EXPECT_EQ(PaintedCaret(*Control), "");
}

TEST_F(Caret, ScrollingPixelsLeavesNoStaleCaret) {
  struct TCase {
    int32_t DX, DY;
    TRect Area;
    std::vector<std::string> Repainted;  // where the caret went, where it belongs, the uncovered strip
  };
  const TCase Cases[] = {
      {0, -10, {0, 0, 100, 90}, {"20,20,22,36", "20,30,22,46", "0,80,100,90"}},
      {5, 0, {0, 0, 100, 90}, {"25,30,27,46", "20,30,22,46", "0,0,5,90"}},
      {0, -4, {0, 0, 100, 40}, {"20,26,22,36", "20,30,22,46", "0,36,100,40"}},
      {0, 10, {0, 50, 100, 90}, {"0,50,100,60"}},  // the caret lies outside
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(Format("by %d,%d in %s", C.DX, C.DY, Str(C.Area).c_str()));
    CreateCaret(*Control, 2, 16);
    SetCaretPosition(*Control, 20, 30);
    ShowCaret(*Control);
    PaintedCaret(*Control);
    Control->ScrollWindow(C.DX, C.DY, C.Area);
    EXPECT_EQ(Invalid(*Control), C.Repainted);
    DestroyCaret(*Control);
    Validate(*Control);
  }
}

}  // namespace
