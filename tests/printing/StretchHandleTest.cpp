// The stretch handle: its bounds and grips, hit testing, drags with grid and aspect ratio, keys, lock and shape.
#include "base/SysUtils.h"
#include "headless/HeadlessTest.h"
#include "platform/Forms.h"
#include "printing/Handles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how a stretch handle frames controls and turns drags and arrow keys into moves or
// resizes. The fixture puts Area into Box on a shown form, and Area passes its own mouse events to
// the handle, so a drag may start on a grip or inside the control. During a drag only DragRect and
// the rubber band change; the drop moves the controls and reports through Events. The handle's
// rectangle is that of its controls, grown by 2 pixels at the left and top and by 3 at the right
// and bottom. Rectangles are compared as text, so a failure shows readable numbers.
std::string Str(const TRect& R) { return Format("%d,%d,%d,%d", R.Left, R.Top, R.Right, R.Bottom); }

class StretchHandle : public HeadlessTest {
protected:
  // The expected numbers of nearly all tests rest on these bounds: Area covers 100,50 to 300,150,
  // which makes the handle 98,48 to 303,153. Box sits at 0,0 of the form, so positions in the two
  // agree.
  StretchHandle() {
    Form.SetBounds(0, 0, 640, 480);
    Box->SetParent(&Form);
    Box->SetBounds(0, 0, 600, 400);
    Area->SetParent(Box);
    Area->SetBounds(100, 50, 200, 100);
    Handle->OnMoved = [this](TObject*) { Events.push_back("moved"); };
    Handle->OnResized = [this](TObject*) { Events.push_back("resized"); };
    // Only the grips take the mouse; the framed control hands its own on, as the preview does.
    Area->OnMouseDown = [this](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
      Handle->ChildMouseDown(*Area, B, S, X, Y);
    };
    Area->OnMouseMove = [this](TObject*, TShiftState S, int32_t X, int32_t Y) { Handle->ChildMouseMove(*Area, S, X, Y); };
    Area->OnMouseUp = [this](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
      Handle->ChildMouseUp(*Area, B, S, X, Y);
    };
    Form.Show();
    WS.Activate(Form);
  }

  // A press at From, a move to To and the release there, in the handle's client pixels.
  void Drag(TPoint From, TPoint To) { WS.Drag(*Handle, From, To); }

  // Has to stay the first member, as the three controls below are constructed with it.
  TCustomForm Form{nullptr};
  TCustomControl* Box = new TCustomControl(&Form);
  TCustomControl* Area = new TCustomControl(&Form);
  TStretchHandle* Handle = new TStretchHandle(&Form);
  std::vector<std::string> Events;
};

TEST_F(StretchHandle, FramesOneControlWithTwelveGrips) {
  EXPECT_EQ(Str(Handle->BoundsRect()), "0,0,24,24");
  EXPECT_FALSE(Handle->Visible());
  EXPECT_FALSE(Handle->Enabled());
  Handle->Attach(Area);
  EXPECT_EQ(Handle->Parent(), Box);
  EXPECT_TRUE(Handle->Visible() && Handle->Enabled());
  // The margins at work: 100 - 2, 50 - 2, 300 + 3 and 150 + 3.
  EXPECT_EQ(Str(Handle->BoundsRect()), "98,48,303,153");
  std::vector<std::string> Grips;
  for (const TRect& G : Handle->Grips()) Grips.push_back(Str(G));
  // The corners come first, then the middles of the top, bottom, left and right edges, each a
  // square of 5 pixels. The middle ones start at (205 - 5) / 2 = 100 and (105 - 5) / 2 = 50. Other
  // tests index this order.
  EXPECT_EQ(Grips, (std::vector<std::string>{"0,0,5,5", "200,0,205,5", "0,100,5,105", "200,100,205,105",
                                             "100,0,105,5", "100,100,105,105", "0,50,5,55", "200,50,205,55"}));
  // Only the grips show and take the mouse: a press between them reaches the framed control.
  EXPECT_EQ(THeadlessWidgetSet::NativeOf(*Handle).Shape, Handle->Grips());
  EXPECT_EQ(Box->ControlAtPos({150, 100}), Area);
  // This point of Box is 1,1 of the handle and so lies on its top left grip.
  EXPECT_EQ(Box->ControlAtPos({99, 49}), Handle);
  EXPECT_TRUE(Handle->Focused());
}

TEST_F(StretchHandle, FramesSeveralControlsWithCornerGripsOnly) {
  auto* Second = new TCustomControl(&Form);
  Second->SetParent(Box);
  Second->SetBounds(350, 20, 50, 40);
  Handle->Attach(Area);
  Handle->Attach(Second);
  EXPECT_EQ(Handle->GetChildCount(), 2);
  // The union of both controls with the margins: the top comes from Second, 20 - 2, the right from
  // Second, 400 + 3, and the bottom from Area, 150 + 3.
  EXPECT_EQ(Str(Handle->BoundsRect()), "98,18,403,153");
  EXPECT_EQ(Handle->Grips().size(), 8u);
  // Four corner grips for each control, in the order attached, so index 4 is Second's top left:
  // 350 - 2 - 98 = 250 from the handle's left edge.
  EXPECT_EQ(Str(Handle->Grips()[4]), "250,0,255,5");
  // Any drag of several controls moves them all, even from a corner grip.
  Drag({251, 1}, {261, 21});
  EXPECT_EQ(Str(Area->BoundsRect()), "110,70,310,170");
  EXPECT_EQ(Str(Second->BoundsRect()), "360,40,410,80");
  // One event for the whole drag, not one for each control.
  EXPECT_EQ(Events, std::vector<std::string>{"moved"});

  // Detaching brings back the state before the first Attach: no parent, hidden, disabled and 24
  // pixels wide.
  Handle->Detach();
  EXPECT_EQ(Handle->GetChildCount(), 0);
  EXPECT_EQ(Handle->GetChildControl(0), nullptr);
  EXPECT_EQ(Handle->Parent(), nullptr);
  EXPECT_EQ(Handle->Width(), 24);
  EXPECT_FALSE(Handle->Visible() || Handle->Enabled());
}

TEST_F(StretchHandle, RefusesAFormAndDetachesForAnotherParent) {
  TCustomForm Other(nullptr);
  Handle->Attach(Area);
  try {
    Handle->Attach(&Other);
    ADD_FAILURE() << "no exception";
  } catch (const EBadChild& E) {
    EXPECT_EQ(E.Message(), "Handles can not be attached to a Form!");
  }
  // The refused call must leave the earlier attachment as it was.
  EXPECT_EQ(Handle->GetChildCount(), 1);
  EXPECT_EQ(Str(Handle->BoundsRect()), "98,48,303,153");

  auto* Elsewhere = new TCustomControl(&Form);
  Elsewhere->SetParent(&Form);
  Elsewhere->SetBounds(10, 420, 30, 20);
  // The handle lives in the parent of its controls and can have only one, so a control from
  // another parent replaces Area instead of joining it.
  Handle->Attach(Elsewhere);
  EXPECT_EQ(Handle->GetChildCount(), 1);
  EXPECT_EQ(Handle->GetChildControl(0), Elsewhere);
  EXPECT_EQ(Handle->Parent(), &Form);
  EXPECT_EQ(Str(Handle->BoundsRect()), "8,418,43,443");
}

TEST_F(StretchHandle, HitTestingChoosesTheDragAndTheCursor) {
  Handle->Attach(Area);
  struct TCase {
    TPoint At;
    TDragStyle Style;
    TCursor Cursor;
  };
  // The handle is 205 × 105.
  const TCase Cases[] = {
      {{1, 1}, dsSizeTopLeft, crSizeNWSE},       {{2, 103}, dsSizeBottomLeft, crSizeNESW},
      {{2, 53}, dsSizeLeft, crSizeWE},           {{203, 103}, dsSizeBottomRight, crSizeNWSE},
      {{203, 2}, dsSizeTopRight, crSizeNESW},    {{203, 51}, dsSizeRight, crSizeWE},
      {{102, 2}, dsSizeTop, crSizeNS},           {{104, 104}, dsSizeBottom, crSizeNS},
  };
  for (const TCase& C : Cases) {
    // No button is down: hovering alone chooses the drag style and the cursor.
    WS.MouseMove(Form, {}, Handle->Left() + C.At.X, Handle->Top() + C.At.Y);
    EXPECT_EQ(Handle->DragStyle(), C.Style) << C.At.X << "," << C.At.Y;
    EXPECT_EQ(Handle->Cursor(), C.Cursor) << C.At.X << "," << C.At.Y;
  }
  // Inside the control, away from the grips, a drag moves it.
  WS.MouseMove(Form, {}, 200, 100);
  EXPECT_EQ(Handle->DragStyle(), dsMove);
  EXPECT_EQ(Handle->Cursor(), crDefault);
  // Given in Area's own pixels; its handlers pass the drag on to the handle, which moves it by
  // -10, 10.
  WS.Drag(*Area, {100, 50}, {90, 60});
  EXPECT_EQ(Str(Area->BoundsRect()), "90,60,290,160");
  EXPECT_EQ(Events, std::vector<std::string>{"moved"});
  Handle->SetLocked(true);
  WS.MouseMove(Form, {}, Handle->Left() + 1, Handle->Top() + 1);
  EXPECT_EQ(Handle->Cursor(), crNoDrop);
}

// The same Grid is used for both axes. An AspectRatio of 0 sets no ratio of its own.
struct TDragCase {
  const char* Name;
  TPoint From, To;  // handle client pixels
  int32_t Grid;
  double AspectRatio;
  const char* Handle;  // bounds after the drop
  const char* Event;   // "" for none
};

class StretchDrag : public StretchHandle, public ::testing::WithParamInterface<TDragCase> {};

TEST_P(StretchDrag, MovesOrResizesOnTheDrop) {
  const TDragCase& C = GetParam();
  Handle->Attach(Area);
  Handle->SetGridX(C.Grid);
  Handle->SetGridY(C.Grid);
  Handle->SetAspectRatio(C.AspectRatio);
  Drag(C.From, C.To);
  EXPECT_EQ(Str(Handle->BoundsRect()), C.Handle);
  // The control keeps the margins.
  TRect H = Handle->BoundsRect();
  // Checks the control apart from the handle, since either could move without the other. At the
  // smallest handle, 5 by 5, the control's size comes down to 0 by 0.
  EXPECT_EQ(Str(Area->BoundsRect()), Str({H.Left + 2, H.Top + 2, H.Right - 3, H.Bottom - 3}));
  EXPECT_EQ(Events, C.Event[0] ? std::vector<std::string>{C.Event} : std::vector<std::string>{});
  // The drop has to clear the drag state, also when it changed nothing.
  EXPECT_EQ(Handle->DragRect(), TRect{});
  EXPECT_TRUE(Handle->Band().Strips().empty());
}

// On a grid of 8 a move of 13,7 counts as 8,0, the part steps being dropped. With ratio 1.5 the
// edge drag makes the width 205 + 95 = 300 and so the height 200. The top left drag gives 225 wide
// and 112 high, and as the bottom stays at 153 the top lands on 41. The clamped pointer goes from
// 148 to 600 in the parent, a shift of 452, which puts the left edge at 550.
const TDragCase DragCases[] = {
    {"Move", {50, 50}, {63, 57}, 1, 0, "111,55,316,160", "moved"},
    {"MoveOnGrid", {50, 50}, {63, 57}, 8, 0, "106,48,311,153", "moved"},
    {"DropWhereItStarted", {50, 50}, {50, 50}, 1, 0, "98,48,303,153", ""},
    // The control's 2 : 1 holds on a corner drag: the smaller side wins.
    {"CornerKeepsTheShape", {203, 103}, {243, 143}, 1, 0, "98,48,343,170", "resized"},
    {"EdgeChangesOneSide", {203, 51}, {243, 80}, 1, 0, "98,48,343,153", "resized"},
    {"EdgeWithRatio", {203, 51}, {298, 51}, 1, 1.5, "98,48,398,248", "resized"},
    // Moving the left edge is a resize only.
    {"TopLeftCorner", {1, 1}, {-19, -9}, 1, 0, "78,41,303,153", "resized"},
    {"NeverBelowTheGrips", {203, 103}, {-300, -300}, 1, 0, "98,48,103,53", "resized"},
    // Dragged past the parent's edge: the pointer stops there (the parent is 600 wide).
    {"ClampedToTheParent", {50, 50}, {900, 50}, 1, 0, "550,48,755,153", "moved"},
};

// GoogleTest needs these names unique and made of letters, digits and underscores, so no case name
// may hold a space.
INSTANTIATE_TEST_SUITE_P(Cases, StretchDrag, ::testing::ValuesIn(DragCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(StretchHandle, ShowsTheRubberBandWhileDragging) {
  Handle->Attach(Area);
  TPoint Origin{Handle->Left(), Handle->Top()};
  // Moving there before the press lets the handle choose its drag style, as a real mouse would.
  WS.MouseMove(Form, {}, Origin.X + 50, Origin.Y + 50);
  WS.MouseDown(Form, mbLeft, {}, Origin.X + 50, Origin.Y + 50);
  WS.MouseMove(Form, {ssLeft}, Origin.X + 60, Origin.Y + 45);
  // The pointer went by 10,-5, and the rectangle is the handle's shifted by as much.
  EXPECT_EQ(Str(Handle->DragRect()), "108,43,313,148");
  // The band frames where the control will go, above everything else in the parent.
  std::vector<TRect> Strips = Handle->Band().Strips();
  ASSERT_EQ(Strips.size(), 4u);
  // The strips are one pixel thick and frame the control's future place, 110,45 to 310,145, not
  // the handle's larger one.
  EXPECT_EQ(Str(Strips[0]), "110,45,310,46");
  EXPECT_EQ(Str(Strips[3]), "309,45,310,145");
  // The last child of a parent lies on top, so the band's last strip must be the last child.
  EXPECT_EQ(Box->Controls(Box->ControlCount() - 1)->BoundsRect(), Strips[3]);
  EXPECT_EQ(Handle->Cursor(), crDrag);
  // Until the drop nothing moves.
  EXPECT_EQ(Str(Area->BoundsRect()), "100,50,300,150");
  WS.MouseMove(Form, {ssLeft}, 5000, Origin.Y + 45);
  EXPECT_EQ(Str(Handle->DragRect()), "550,43,755,148");
  WS.MouseUp(Form, mbLeft, {}, 5000, Origin.Y + 45);
  EXPECT_TRUE(Handle->Band().Strips().empty());
  EXPECT_EQ(Handle->Cursor(), crDefault);
}

TEST_F(StretchHandle, ArrowKeysMoveAndResizeByTheGrid) {
  Handle->Attach(Area);
  struct TCase {
    uint16_t Key;
    TShiftState Shift;
    const char* Handle;
    const char* Event;
  };
  // Each case starts from the bounds the one before left, so the rows cannot be reordered or
  // removed alone. Plain arrows move by one pixel; with Shift they move the right or bottom edge.
  const TCase Cases[] = {
      {VK_RIGHT, {}, "99,48,304,153", "moved"},
      {VK_UP, {}, "99,47,304,152", "moved"},
      {VK_RIGHT, {ssShift}, "99,47,305,152", "resized"},
      {VK_DOWN, {ssShift}, "99,47,305,153", "resized"},
      // Both ways at once, then the control's 2 : 1 taken at the start: 207 × 107 becomes 207 × 104.
      {VK_RIGHT, {ssShift, ssCtrl}, "99,47,306,151", "resized"},
  };
  for (const TCase& C : Cases) {
    Events.clear();
    WS.KeyDown(Form, C.Key, C.Shift);
    EXPECT_EQ(Str(Handle->BoundsRect()), C.Handle) << C.Key;
    EXPECT_EQ(Events, std::vector<std::string>{C.Event}) << C.Key;
  }
  // With the grid on, one key press covers 8 pixels: 99 becomes 91.
  Handle->SetGridState(true);
  EXPECT_TRUE(Handle->GetGridState());
  WS.KeyDown(Form, VK_LEFT);
  EXPECT_EQ(Handle->Left(), 91);
}

TEST_F(StretchHandle, ALockedHandleMovesNothing) {
  Handle->Attach(Area);
  Handle->SetLocked(true);
  // The lock holds against direct calls as well as against the mouse and the keys tried next.
  Handle->SetBounds(0, 0, 50, 50);
  Drag({50, 50}, {80, 80});
  WS.KeyDown(Form, VK_RIGHT);
  EXPECT_EQ(Str(Handle->BoundsRect()), "98,48,303,153");
  EXPECT_EQ(Str(Area->BoundsRect()), "100,50,300,150");
  EXPECT_TRUE(Events.empty());
  EXPECT_EQ(Handle->Cursor(), crNoDrop);
}

TEST_F(StretchHandle, ForgetsAControlThatGoes) {
  Handle->Attach(Area);
  // Deleted without a Detach, so the handle has to notice by itself; a pointer it kept would
  // dangle.
  delete Area;
  Area = nullptr;
  EXPECT_EQ(Handle->GetChildCount(), 0);
}

}  // namespace
