// Tests of the scrollable control base: frame and paint rectangle, its own scroll bars, pixel
// scrolling with repair of the fixed bands, and the mouse wheel.
#include "text/ScrlCtrl.h"

#include "headless/HeadlessTest.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts one 200 by 100 scrollable control on a shown form and compares its layout, and what reaches
// its recorded native widget, with exact pixels. The control keeps its bars and the corner panel
// as child controls, so the helpers find them by type among the children. Tests set ranges, which
// brings the bars into being, and then set positions or send events. The native record collects
// scrolls and invalid rectangles in lists, so a test clears them just before the step it measures.
// In all the expected rectangles a bar is 14 pixels thick.
class Scrollable : public HeadlessTest {
protected:
  Scrollable() {
    Form->SetBounds(0, 0, 400, 300);
    S->SetParent(Form);
    S->SetBounds(0, 0, 200, 100);
    Form->Show();
  }

  THeadlessRecord& Native() { return THeadlessWidgetSet::NativeOf(*S); }
  // The bar widget of one direction; none while it was never needed.
  TScrollBar* Widget(TScrollBarKind Kind) {
    // Goes by type and direction alone, so a hidden bar is returned too and a test must ask
    // Visible() separately.
    for (int32_t I = 0; I < S->ControlCount(); ++I)
      if (auto* B = dynamic_cast<TScrollBar*>(S->Controls(I)); B && B->Kind() == Kind) return B;
    return nullptr;
  }
  TPanel* Corner() {
    for (int32_t I = 0; I < S->ControlCount(); ++I)
      if (auto* P = dynamic_cast<TPanel*>(S->Controls(I))) return P;
    return nullptr;
  }
  void Ranges(int32_t Horz, int32_t Vert) {
    // Both ranges are set before the one update, so the layout is worked out with both directions
    // known. A range of 0 means no bar in that direction.
    S->HorzScrollBar().SetRange(Horz);
    S->VertScrollBar().SetRange(Vert);
    S->UpdateScrollBars();
  }
  // A vertical bar of 100 lines of 16 pixels, nothing to repaint yet.
  void Lines() {
    S->VertScrollBar().ScaleFactor = 16;
    S->VertScrollBar().SetPageSize(5);
    Ranges(0, 100);
    // Cleared last, so that repaints caused by setting up the bar do not count in the test that
    // follows.
    Native().Invalid.clear();
    Native().Scrolls.clear();
  }

  // Form must stay declared before S: members are initialized in this order, and S takes Form as
  // its constructor argument.
  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TScrollableControl* S = new TScrollableControl(Form);
};

TEST_F(Scrollable, ThePaintRectangleLiesInsideFrameMarginsAndVisibleBars) {
  struct TCase {
    const char* Name;
    TBorderStyle Border;
    int32_t BorderWidth;
    TBevelCut Outer, Inner;
    int32_t BevelWidth, TopMargin, LeftMargin, HorzRange, VertRange;
    TRect Expected;
  };
  // In "every part of the frame" the two bevels of 2 and the border width of 1 make 5 pixels a
  // side. The margins add 4 at the left and 2 at the top only, which gives 9,7,195,95. A vertical
  // bar inside a bevel of 1 ends the content at 200 - 1 - 14 = 185.
  const TCase Cases[] = {
      {"defaults", bsNone, 0, bvRaised, bvNone, 1, 0, 0, 0, 0, {1, 1, 199, 99}},
      {"margins only", bsNone, 0, bvNone, bvNone, 1, 2, 4, 0, 0, {4, 2, 200, 100}},
      {"every part of the frame", bsSingle, 1, bvLowered, bvRaised, 2, 2, 4, 0, 0, {9, 7, 195, 95}},
      {"both bars", bsNone, 0, bvNone, bvNone, 1, 0, 0, 10, 10, {0, 0, 186, 86}},
      {"vertical bar inside a bevel", bsNone, 0, bvRaised, bvNone, 1, 0, 0, 0, 10, {1, 1, 185, 99}},
      {"horizontal bar", bsNone, 0, bvNone, bvNone, 1, 0, 0, 10, 0, {0, 0, 200, 86}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // One control serves all cases, so each round sets every property; one left out would carry
    // over from the case before.
    S->SetBorderStyle(C.Border);
    S->SetBorderWidth(C.BorderWidth);
    S->SetBevelOuter(C.Outer);
    S->SetBevelInner(C.Inner);
    S->SetBevelWidth(C.BevelWidth);
    S->SetTopMargin(C.TopMargin);
    S->SetLeftMargin(C.LeftMargin);
    Ranges(C.HorzRange, C.VertRange);
    EXPECT_EQ(S->PaintRect(), C.Expected);
    EXPECT_EQ(S->PaintWidth(), C.Expected.Width());
  }
}

TEST_F(Scrollable, BarsHugTheEdgesInsideTheFrameAndACornerPanelFillsTheSquareBetween) {
  S->SetBevelOuter(bvLowered);  // a frame of 1
  Ranges(10, 0);
  TScrollBar* H = Widget(sbHorizontal);
  ASSERT_NE(H, nullptr);
  EXPECT_EQ(Widget(sbVertical), nullptr) << "made only when first needed";
  // The bar is 14 high and ends at the frame: 99 - 14 = 85. Alone it runs the full inner width,
  // from 1 to 199.
  EXPECT_EQ(H->BoundsRect(), Rect(1, 85, 199, 99));
  EXPECT_EQ(Corner(), nullptr);

  Ranges(10, 10);
  TScrollBar* V = Widget(sbVertical);
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(V->BoundsRect(), Rect(185, 1, 199, 85));
  EXPECT_EQ(H->BoundsRect(), Rect(1, 85, 185, 99)) << "leaves the corner free";
  ASSERT_NE(Corner(), nullptr);
  EXPECT_EQ(Corner()->BoundsRect(), Rect(185, 85, 199, 99));
  EXPECT_TRUE(Corner()->Visible());
  EXPECT_EQ(Corner()->Color(), clBtnFace);

  // A range of 0 hides the bar (kept for later) and gives the client area back.
  Ranges(0, 10);
  EXPECT_FALSE(H->Visible());
  EXPECT_FALSE(Corner()->Visible());
  EXPECT_EQ(S->PaintRect(), Rect(1, 1, 185, 99));
  // The client height is the whole control, 100, while the paint rectangle above still leaves out
  // the frame.
  EXPECT_EQ(S->ClientHeight(), 100);
  Ranges(10, 10);
  // The same pointer shows that the hidden widget was used again and no second one was made.
  EXPECT_EQ(Widget(sbHorizontal), H);

  // The range of the horizontal bar is still 10 here, so ScrollBars alone can hide a bar whose
  // range would show it.
  S->SetScrollBars(ssVertical);
  Ranges(10, 10);
  EXPECT_FALSE(H->Visible());
  EXPECT_TRUE(V->Visible());
  S->SetScrollBars(ssNone);
  Ranges(10, 10);
  EXPECT_FALSE(V->Visible());
  EXPECT_EQ(S->PaintRect(), Rect(1, 1, 199, 99));
}

// The text view sets its bars on every paint; a native bar told anything then may repaint its
// parent, and the view would paint for ever.
TEST_F(Scrollable, BarsSetAgainWithNothingChangedLeaveTheirWidgetsAlone) {
  S->VertScrollBar().SetPageSize(5);
  S->HorzScrollBar().SetPageSize(8);
  Ranges(10, 10);
  // Needs the ranges set first, as Widget returns null for a bar not yet made. A cast to a
  // reference throws if the native record is of another type.
  auto& H = dynamic_cast<THeadlessScrollBar&>(THeadlessWidgetSet::NativeOf(*Widget(sbHorizontal)));
  auto& V = dynamic_cast<THeadlessScrollBar&>(THeadlessWidgetSet::NativeOf(*Widget(sbVertical)));
  // Counts and bounds are taken after the first full setup, so the comparison sees only what the
  // repeated calls send.
  const int32_t HSent = H.ParamsSent, VSent = V.ParamsSent;
  const TRect HBounds = H.Bounds, VBounds = V.Bounds;
  Native().Invalid.clear();

  Ranges(10, 10);
  S->UpdateScrollBars();
  EXPECT_EQ(H.ParamsSent, HSent);
  EXPECT_EQ(V.ParamsSent, VSent);
  EXPECT_EQ(H.Bounds, HBounds);
  EXPECT_EQ(V.Bounds, VBounds);
  EXPECT_TRUE(Native().Invalid.empty());

  Ranges(10, 20);
  EXPECT_EQ(V.ParamsSent, VSent + 1) << "a change still reaches the widget, once";
  // Range 20 plus page 5 minus 1; it was 14 with the range of 10.
  EXPECT_EQ(V.Max, 24);
  EXPECT_EQ(H.ParamsSent, HSent);
}

TEST_F(Scrollable, APaintRectangleTooSmallForContentStaysOnePixelHighAndWide) {
  S->SetBevelOuter(bvNone);
  S->SetTopMargin(2);
  S->SetLeftMargin(4);
  S->SetBounds(0, 0, 4, 2);
  // The left margin of 4 would put the left edge at 4, on the right edge. The right and bottom
  // edges hold and the others give way: left 4 - 1 = 3, top 2 - 1 = 1.
  EXPECT_EQ(S->PaintRect(), Rect(3, 1, 4, 2));
  S->SetBounds(0, 0, 3, 1);
  EXPECT_EQ(S->PaintRect(), Rect(2, 0, 3, 1));
}

TEST_F(Scrollable, PositionsAreClampedToTheRangeAndTheWidgetFollowsBothWays) {
  Lines();
  struct TCase {
    int32_t Set, Expected;
  };
  // The range itself is a valid position, so 100 stays and 101 is cut to it.
  const TCase Cases[] = {{20, 20}, {-5, 0}, {101, 100}, {100, 100}, {INT32_MIN, 0}};
  TScrollBar* V = Widget(sbVertical);
  ASSERT_NE(V, nullptr);
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Set);
    S->VertScrollBar().SetPosition(C.Set);
    EXPECT_EQ(S->VertScrollBar().Position(), C.Expected);
    EXPECT_EQ(V->Position(), C.Expected);
  }
  EXPECT_EQ(V->Max(), 104) << "range + page - 1: the widget's last position is the range";
  EXPECT_EQ(V->PageSize(), 5);
  EXPECT_EQ(V->LargeChange(), 3);

  // Scrolls from the widget's side, as a user dragging the thumb would; positions are in lines,
  // not pixels.
  WS.ScrollBarScroll(*V, scTrack, 42);
  EXPECT_EQ(S->VertScrollBar().Position(), 42);

  S->VertScrollBar().SetRange(30);
  EXPECT_EQ(S->VertScrollBar().Position(), 30) << "a range below the position pulls it along";
}

TEST_F(Scrollable, SmallStepsMoveTheContentsPixelsBigJumpsRepaintEverything) {
  S->SetBevelOuter(bvLowered);
  S->SetTopMargin(2);
  S->SetLeftMargin(4);
  Lines();  // the content lies in 5,3,185,99 beside the bar
  auto Step = [&](int32_t Position) {
    Native().Invalid.clear();
    Native().Scrolls.clear();
    S->VertScrollBar().SetPosition(Position);
  };
  // Only brings the position to 3; its records are thrown away by the next Step.
  Step(3);
  Step(2);  // the content moves down one line
  EXPECT_EQ(Native().Scrolls, std::vector<std::string>{"Scroll 5,3,185,99 by 0,16"});
  EXPECT_EQ(Native().Invalid, std::vector<TRect>{Rect(5, 3, 185, 19)}) << "the strip it uncovered; frame and margins stay";

  Step(2);
  EXPECT_TRUE(Native().Scrolls.empty()) << "the same position again does nothing";
  EXPECT_TRUE(Native().Invalid.empty());

  Step(5);  // 48 pixels up: not more than half of 100
  EXPECT_EQ(Native().Scrolls, std::vector<std::string>{"Scroll 5,3,185,99 by 0,-48"});
  // The content moved up by 3 lines of 16, so the bottom 48 pixels are new: 99 - 48 = 51.
  EXPECT_EQ(Native().Invalid, std::vector<TRect>{Rect(5, 51, 185, 99)});

  // From 5 to 9 is 4 lines of 16 pixels. Past the limit nothing is moved and the whole control is
  // repainted, frame included.
  Step(9);  // 64 pixels: more than half
  EXPECT_TRUE(Native().Scrolls.empty());
  EXPECT_EQ(Native().Invalid, std::vector<TRect>{Rect(0, 0, 200, 100)});

  S->HorzScrollBar().ScaleFactor = 8;
  Ranges(50, 100);  // the content lies in 5,3,185,85 between the bars
  S->HorzScrollBar().SetPosition(5);
  // The move to 5 was only preparation. The step from 5 to 6 is 8 pixels to the left and uncovers
  // 177 to 185.
  Native().Invalid.clear();
  Native().Scrolls.clear();
  S->HorzScrollBar().SetPosition(6);
  EXPECT_EQ(Native().Scrolls, std::vector<std::string>{"Scroll 5,3,185,85 by -8,0"});
  EXPECT_EQ(Native().Invalid, std::vector<TRect>{Rect(177, 3, 185, 85)});
}

TEST_F(Scrollable, TheWheelScrollsThreeLinesANotchVerticallyOrElseHorizontally) {
  struct TCase {
    int32_t HorzRange, VertRange, Delta, Jump, Horz, Vert;
  };
  // A notch is 120 and moves 3 times ScrollJump lines: with a jump of 2, 10 - 6 = 4. The
  // horizontal bar moves only where the vertical range is 0. A delta of 119 moves nothing and is
  // not carried over, since the -360 after it moves exactly 9 lines, from 10 to 19.
  const TCase Cases[] = {
      {100, 100, 120, 1, 10, 7},   {100, 100, -240, 1, 10, 16}, {100, 100, 120, 2, 10, 4},
      {100, 0, 120, 2, 4, 0},      {100, 0, -120, 1, 13, 0},    {0, 0, 120, 1, 0, 0},
      {100, 100, 119, 1, 10, 10}, {100, 100, -360, 1, 10, 19},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "delta " << C.Delta << " jump " << C.Jump << " ranges " << C.HorzRange << ","
                                    << C.VertRange);
    // Must come before the positions, which are clamped to the range; with a range of 0 the 10
    // becomes 0.
    Ranges(C.HorzRange, C.VertRange);
    S->HorzScrollBar().SetPosition(10);
    S->VertScrollBar().SetPosition(10);
    S->HorzScrollBar().ScrollJump = S->VertScrollBar().ScrollJump = C.Jump;
    EXPECT_TRUE(WS.Wheel(*S, C.Delta)) << "the control keeps the wheel";
    EXPECT_EQ(S->HorzScrollBar().Position(), C.Horz);
    EXPECT_EQ(S->VertScrollBar().Position(), C.Vert);
  }
}

TEST_F(Scrollable, PaintDrawsTheFrameFillsTheMarginsAndClipsToThePaintRectangle) {
  S->SetBounds(0, 0, 20, 10);
  S->SetBorderStyle(bsSingle);
  S->SetTopMargin(2);
  S->SetLeftMargin(4);
  // The lists are compared in order, so the sequence of drawing is checked as well. The raised
  // bevel is light at the top and left and dark at the bottom and right. The clip starts at 1 + 4
  // = 5 and 1 + 2 = 3, after frame and margins.
  EXPECT_EQ(WS.PaintRect(*S, {0, 0, 20, 10}), (std::vector<std::string>{
                                                 "FillRect 0,0,20,10 clWindow",
                                                 "FrameRect 0,0,20,10 clBlack 1",
                                                 "FillRect 1,1,18,2 clBtnHighlight",
                                                 "FillRect 1,1,2,8 clBtnHighlight",
                                                 "FillRect 1,8,19,9 clBtnShadow",
                                                 "FillRect 18,1,19,9 clBtnShadow",
                                                 "FillRect 1,1,19,3 clWindow",
                                                 "FillRect 1,3,5,9 clWindow",
                                                 "Clip 5,3,19,9",
                                             }));
}

}  // namespace
