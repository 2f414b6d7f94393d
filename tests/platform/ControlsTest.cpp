// Tests of controls and forms: layout, exact scaling, focus and keys, mouse capture, hints, repaints, scroll bars.
#include "base/SysUtils.h"
#include "headless/HeadlessTest.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises controls on a headless window system, where WS plays the user and the native side
// records what it is told. The Controls fixture offers a form that is not yet shown, enough for
// layout and scaling; ShownControls adds two focusable probes and shows it, for tests of input,
// focus and painting. Probes log the calls that reach them, so most of those tests compare whole
// sequences and the order of entries matters. Add makes the form the owner of each control,
// whatever its parent.
std::string Str(const TRect& R) { return Format("%d,%d,%d,%d", R.Left, R.Top, R.Right, R.Bottom); }

// A custom control that logs what reaches it.
class TProbe : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::vector<std::string> Log;

protected:
  // Logs the key before passing it on, so a key that a handler then sets to 0 still appears in the
  // log. The inherited call is what lets the tests' OnKeyDown handlers run; the mouse, text and
  // focus overrides below only log.
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    Log.push_back(Format("down %d%s", Key, Shift.Contains(ssCtrl) ? " ctrl" : ""));
    TCustomControl::KeyDown(Key, Shift);
  }
  void UTF8KeyPress(std::string& Key) override { Log.push_back("text " + Key); }
  // Capture is recorded at the moment of the press, which shows that the control already holds the
  // mouse when it is told of it.
  void MouseDown(TMouseButton, TShiftState Shift, int32_t X, int32_t Y) override {
    Log.push_back(
        Format("press %d,%d%s%s", X, Y, MouseCapture() ? " captured" : "", Shift.Contains(ssDouble) ? " double" : ""));
  }
  void MouseMove(TShiftState, int32_t X, int32_t Y) override { Log.push_back(Format("move %d,%d", X, Y)); }
  void MouseUp(TMouseButton, TShiftState, int32_t X, int32_t Y) override {
    Log.push_back(Format("release %d,%d", X, Y));
  }
  void Click() override { Log.push_back("click"); }
  void DblClick() override { Log.push_back("dblclick"); }
  void DoEnter() override { Log.push_back("enter"); }
  void DoExit() override { Log.push_back("exit"); }
};

class Controls : public HeadlessTest {
protected:
  Controls() {
    Form = App.CreateForm<TCustomForm>();
    Form->SetBounds(0, 0, 400, 300);
  }
  // Sets bounds and alignment before the parent, so the parent's first layout with this control
  // already sees both.
  template <class T>
  T* Add(TWinControl* Parent, int32_t L, int32_t T0, int32_t W, int32_t H, TAlign A = alNone) {
    auto* C = new T(Form);
    C->SetBounds(L, T0, W, H);
    C->SetAlign(A);
    C->SetParent(Parent);
    return C;
  }
  TCustomForm* Form;
};

TEST_F(Controls, AlignedChildrenShareTheClientAreaInTheirOrderAndFollowResizes) {
  auto* Bottom = Add<TPanel>(Form, 0, 0, 10, 20, alBottom);
  // Created before Top1 but placed lower, at 50 against 0: bars on the same side are stacked by
  // position, not by creation.
  auto* Top2 = Add<TPanel>(Form, 0, 50, 10, 25, alTop);
  auto* Top1 = Add<TPanel>(Form, 0, 0, 10, 30, alTop);
  auto* Left = Add<TPanel>(Form, 0, 0, 50, 10, alLeft);
  auto* Right = Add<TPanel>(Form, 0, 0, 40, 10, alRight);
  auto* Client = Add<TPanel>(Form, 0, 0, 1, 1, alClient);
  auto* Hidden = Add<TPanel>(Form, 0, 0, 10, 99, alTop);
  Hidden->Hide();

  // The expected bounds follow from the sizes: the top bars take 30 + 25 = 55 and the bottom bar
  // 20 over the full width. The side bars share the height between them, and the client gets what
  // is left. The hidden bar of height 99 must take no room.
  auto Check = [&](int W, int H) {
    SCOPED_TRACE(Format("%dx%d", W, H));
    EXPECT_EQ(Str(Top1->BoundsRect()), Format("0,0,%d,30", W));
    EXPECT_EQ(Str(Top2->BoundsRect()), Format("0,30,%d,55", W));
    EXPECT_EQ(Str(Bottom->BoundsRect()), Format("0,%d,%d,%d", H - 20, W, H));
    EXPECT_EQ(Str(Left->BoundsRect()), Format("0,55,50,%d", H - 20));
    EXPECT_EQ(Str(Right->BoundsRect()), Format("%d,55,%d,%d", W - 40, W, H - 20));
    EXPECT_EQ(Str(Client->BoundsRect()), Format("50,55,%d,%d", W - 40, H - 20));
  };
  // The layout must already be right before the form is shown.
  Check(400, 300);
  Form->Show();
  WS.ResizeForm(*Form, 500, 200);
  Check(500, 200);
  // Growing a bar takes the room from the client.
  Top1->SetHeight(40);
  // The top bars now take 40 + 25 = 65, and the other edges are 500 - 40 = 460 and 200 - 20 = 180.
  EXPECT_EQ(Str(Client->BoundsRect()), "50,65,460,180");
  // Space too small for the bars leaves the client empty, not negative.
  WS.ResizeForm(*Form, 60, 50);
  // The side bars need 50 + 40 = 90 of 60 pixels, and the top and bottom bars 65 + 20 = 85 of 50.
  EXPECT_EQ(Client->Width(), 0);
  EXPECT_EQ(Client->Height(), 0);
}

TEST_F(Controls, AnchorsKeepDistancesWithoutDriftingAcrossResizes) {
  struct TCase {
    TAnchors Anchors;
    const char* Grown;  // bounds after the parent grew from 200x100 to 300x160
  };
  // An anchored edge keeps its distance: the right edge at 60 is 140 from 200, so it moves to 160
  // in a parent 300 wide. With both sides anchored the child stretches. With no anchors it keeps
  // its size and its centre moves in proportion: 40 of 200 becomes 60 of 300, hence 40 to 80.
  const TCase Cases[] = {
      {{akLeft, akTop}, "20,10,60,30"},
      {{akRight, akBottom}, "120,70,160,90"},
      {{akLeft, akRight, akTop}, "20,10,160,30"},
      {{akLeft, akTop, akBottom}, "20,10,60,90"},
      {{}, "40,22,80,42"},
  };
  for (const TCase& C : Cases) {
    auto* Parent = Add<TPanel>(Form, 0, 0, 200, 100);
    auto* Child = Add<TPanel>(Parent, 20, 10, 40, 20);
    Child->SetAnchors(C.Anchors);
    Parent->SetBounds(0, 0, 300, 160);
    EXPECT_EQ(Str(Child->BoundsRect()), C.Grown) << C.Grown;
    // This parent is smaller than the distances the child has to keep. The child must still return
    // to its exact bounds, so the distances cannot be taken anew from the squeezed layout.
    Parent->SetBounds(0, 0, 37, 21);
    Parent->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(Str(Child->BoundsRect()), "20,10,60,30") << C.Grown;
    delete Parent;
  }
}

TEST_F(Controls, ChangeScaleScalesBoundsAndFontsExactlyAndBack) {
  auto* Bar = Add<TPanel>(Form, 0, 0, 10, 21, alBottom);
  auto* Box = Add<TPanel>(Form, 10, 7, 33, 21);
  auto* Pinned = Add<TPanel>(Form, 350, 7, 40, 20);
  Pinned->SetAnchors({akRight, akTop});
  Box->Font().SetHeight(-12);

  Form->ChangeScale(150, 100);
  EXPECT_EQ(Form->Width(), 600);
  EXPECT_EQ(Form->Height(), 450);
  // Position and size are scaled separately, with halves rounded up: top 7 becomes 10.5, so 11,
  // and height 21 becomes 31.5, so 32. The bottom is therefore 11 + 32 = 43, not 28 * 1.5 = 42.
  EXPECT_EQ(Str(Box->BoundsRect()), "15,11,65,43");
  EXPECT_EQ(Box->Font().Height(), -18);
  EXPECT_EQ(Str(Bar->BoundsRect()), "0,418,600,450");
  EXPECT_EQ(Str(Pinned->BoundsRect()), "525,11,585,41");
  // The anchor keeps the scaled distance from now on.
  Form->SetBounds(0, 0, 700, 450);
  // The distance to the right edge was 400 - 390 = 10 and is now 15, so the left is 700 - 15 - 60
  // = 625.
  EXPECT_EQ(Pinned->Left(), 625);

  Form->SetBounds(0, 0, 600, 450);
  // Scaling back must undo the earlier rounding: 32 * 100 / 150 is 21.3, which gives the original
  // 21, and 50 gives 33.
  Form->ChangeScale(100, 150);
  EXPECT_EQ(Form->Width(), 400);
  EXPECT_EQ(Str(Box->BoundsRect()), "10,7,43,28");
  EXPECT_EQ(Box->Font().Height(), -12);
  EXPECT_EQ(Str(Bar->BoundsRect()), "0,279,400,300");
  EXPECT_EQ(Str(Pinned->BoundsRect()), "350,7,390,27");
}

// Puts two probes side by side, A from x 0 to 100 and B from 100 to 200, so x 150 of the form is x
// 50 of B. Neither has the focus until a test sets it.
class ShownControls : public Controls {
protected:
  ShownControls() {
    A = Add<TProbe>(Form, 0, 0, 100, 100);
    B = Add<TProbe>(Form, 100, 0, 100, 100);
    A->SetTabStop(true);
    B->SetTabStop(true);
    Form->Show();
  }
  TProbe* A;
  TProbe* B;
};

TEST_F(ShownControls, KeysGoToTheFocusedControlAfterTheFormsShortcuts) {
  A->SetFocus();
  EXPECT_TRUE(A->Focused());
  EXPECT_EQ(Form->ActiveControl(), A);
  // The form sees each key first. Ctrl+Z is handled here, so the log of A has no entry for it.
  Form->OnShortCut = [](uint16_t Key, TShiftState Shift, bool& Handled) {
    Handled = Key == VK_Z && Shift == TShiftState{ssCtrl};
  };
  WS.PressKey(*Form, VK_A, {}, "a");
  WS.PressKey(*Form, VK_Z, {ssCtrl});
  WS.TypeText(*Form, "é");
  // A key taken in KeyDown brings no text.
  A->OnKeyDown = [](TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_B) Key = 0;
  };
  WS.PressKey(*Form, VK_B, {}, "b");
  // Keys without text of their own type control characters.
  WS.PressKey(*Form, VK_A + 2, {ssCtrl});
  WS.PressKey(*Form, VK_RETURN);
  EXPECT_EQ(A->Log, (std::vector<std::string>{"enter", "down 65", "text a", "text é", "down 66", "down 67 ctrl",
                                              "text \x03", "down 13", "text \r"}));
  EXPECT_TRUE(B->Log.empty());
}

TEST_F(ShownControls, FocusMovesWithEnterAndExitAndComesBackWithTheWindow) {
  A->SetFocus();
  B->SetFocus();
  EXPECT_FALSE(A->Focused());
  EXPECT_TRUE(B->Focused());
  // Losing the window counts as an exit for B, and B gets no second "enter" because the focus has
  // been given to A by the time the window returns.
  WS.Deactivate(*Form);
  EXPECT_FALSE(B->Focused());
  // Focus asked for while the window is inactive arrives with the window.
  A->SetFocus();
  EXPECT_FALSE(A->Focused());
  WS.Activate(*Form);
  EXPECT_TRUE(A->Focused());
  EXPECT_EQ(A->Log, (std::vector<std::string>{"enter", "exit", "enter"}));
  EXPECT_EQ(B->Log, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(ShownControls, ClickFocusesOnlyControlsThatTakeTheKeyboard) {
  // Unlike A and B, this probe is given no tab stop, and a click on it leaves the focus where it
  // was.
  auto* Bar = Add<TProbe>(Form, 0, 200, 400, 20);
  A->SetFocus();
  WS.Click(*Bar, 5, 5);
  EXPECT_TRUE(A->Focused());
  WS.Click(*B, 5, 5);
  EXPECT_TRUE(B->Focused());
  // Hidden controls and controls on hidden parents cannot take it.
  B->Hide();
  EXPECT_FALSE(B->CanFocus());
}

TEST_F(ShownControls, AFocusedControlThatGoesAwayLeavesNoTraceInTheForm) {
  B->SetFocus();
  delete B;
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  WS.PressKey(*Form, VK_A, {}, "a");
  // The focus is not handed on to A when B is freed, so the key reaches neither.
  EXPECT_EQ(A->Log, std::vector<std::string>{});
}

TEST_F(ShownControls, AnExceptionInAHandlerIsShownAndTheNextKeyStillArrives) {
  A->SetFocus();
  A->OnKeyDown = [](TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_K) throw Exception("broken handler");
  };
  // Prepared beforehand, because the message is shown and answered while the key press is still
  // being handled.
  WS.AnswerDialog(mrOK);
  WS.PressKey(*Form, VK_K);
  WS.PressKey(*Form, VK_B);
  ASSERT_EQ(WS.Dialogs().size(), 1u);
  EXPECT_EQ(WS.Dialogs()[0].Msg, "broken handler");
  EXPECT_EQ(A->Log.back(), "down 66");
}

TEST_F(ShownControls, TheControlPressedHoldsTheMouseUntilRelease) {
  WS.Drag(*A, {10, 10}, {150, 20});
  // The second point is over B, yet A receives it in its own coordinates until the release. Focus
  // arrives before the press is told, and no click follows because the button goes up outside A.
  EXPECT_EQ(A->Log,
            (std::vector<std::string>{"move 10,10", "enter", "press 10,10 captured", "move 150,20", "release 150,20"}));
  EXPECT_TRUE(B->Log.empty());
  EXPECT_FALSE(A->MouseCapture());
  // After the release the mouse goes where it is again.
  WS.MouseMove(*Form, {}, 150, 20);
  EXPECT_EQ(B->Log, (std::vector<std::string>{"move 50,20"}));
}

TEST_F(ShownControls, ClicksAndDoubleClicks) {
  WS.DoubleClick(*A, 5, 6);
  // The first click comes after its release, but the double click comes right after the second
  // press, before its release. The second press makes no further "click".
  EXPECT_EQ(A->Log, (std::vector<std::string>{"move 5,6", "enter", "press 5,6 captured", "release 5,6", "click",
                                              "press 5,6 captured double", "dblclick", "release 5,6"}));
}

TEST_F(ShownControls, AWheelNotTakenGoesToTheParentInItsPixels) {
  auto* Holder = Add<TPanel>(Form, 0, 100, 200, 100);
  auto* Inner = Add<TProbe>(Holder, 20, 30, 50, 50);
  TPoint Seen{-1, -1};
  Holder->OnMouseWheel = [&](TObject*, TShiftState, int32_t Delta, TPoint P, bool& Handled) {
    Seen = P;
    Handled = Delta == -120;
  };
  EXPECT_TRUE(WS.Wheel(*Inner, -120));
  // The point has been moved into the parent's coordinates: the middle of Inner, 25,25, plus its
  // place at 20,30 gives 45,55.
  EXPECT_EQ(Seen, (TPoint{45, 55}));
  // The handler leaves this direction unhandled, so the wheel is reported as not taken.
  EXPECT_FALSE(WS.Wheel(*Inner, 120));
}

TEST_F(ShownControls, TheHintFollowsTheControlUnderTheMouse) {
  std::vector<std::string> Hints;
  App.OnHint = [&](TObject*) { Hints.push_back(App.Hint()); };
  A->SetHint("Open|Open a file");
  B->SetHint("Save");
  WS.MouseMove(*Form, {}, 10, 10);
  WS.MouseMove(*Form, {}, 150, 10);
  B->SetHint("Save|Save it now");
  delete B;
  WS.MouseMove(*Form, {}, 300, 250);
  // The application's hint is the part after the bar, or the whole text when there is no bar. It
  // is cleared between two controls, follows a change to the hint of the control under the mouse,
  // and is cleared once when that control is freed.
  EXPECT_EQ(Hints, (std::vector<std::string>{"Open a file", "", "Save", "Save it now", ""}));
  EXPECT_EQ(A->TooltipAt(0, 0), "");
  Form->SetShowHint(true);
  // The tooltip is the part before the bar, and A shows it once its form allows hints.
  EXPECT_EQ(A->TooltipAt(0, 0), "Open");
}

TEST_F(ShownControls, DroppedFilesReachTheFormOnlyWhileItAcceptsThem) {
  std::vector<std::string> Got;
  Form->OnDropFiles = [&](TObject*, const std::vector<std::string>& Names) { Got = Names; };
  // Nothing may arrive yet, although the handler is already set.
  WS.DropFiles(*Form, {"/tmp/a"});
  EXPECT_TRUE(Got.empty());
  Form->SetAllowDropFiles(true);
  WS.DropFiles(*Form, {"/tmp/a", "/tmp/b"});
  EXPECT_EQ(Got, (std::vector<std::string>{"/tmp/a", "/tmp/b"}));
}

TEST_F(ShownControls, TheActiveFormUpdatesItsActionsWhenIdleAndTheProgramActivatesOnce) {
  class TCountingForm : public TCustomForm {
  public:
    using TCustomForm::TCustomForm;
    int Updates = 0;
    void UpdateActions() override { ++Updates; }
  };
  auto* Other = App.CreateForm<TCountingForm>();
  std::vector<std::string> Events;
  App.OnActivate = [&](TObject*) { Events.push_back("activate"); };
  App.OnDeactivate = [&](TObject*) { Events.push_back("deactivate"); };
  Other->Show();
  App.ProcessMessages();
  App.Idle(false);
  EXPECT_EQ(Other->Updates, 1);
  // Moving between the program's own windows keeps it active.
  WS.Activate(*Form);
  App.ProcessMessages();
  App.Idle(false);
  // Form is the active one now, so this idle round must not update the actions of Other.
  EXPECT_EQ(Other->Updates, 1);
  WS.Deactivate(*Form);
  App.ProcessMessages();
  EXPECT_EQ(Events, std::vector<std::string>{"deactivate"});
  WS.Activate(*Other);
  // The activation is expected at once, without another call of ProcessMessages.
  EXPECT_EQ(Events, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(ShownControls, InvalidationAndPixelScrollsRepaintOnlyWhatTheyExpose) {
  A->SetColor(clWhite);
  THeadlessRecord& N = WS.NativeOf(*A);
  // Clears the areas pending since the form was shown, so the rectangles below come from this test
  // alone.
  WS.Paint(*A);
  A->InvalidateRect({0, 10, 100, 20});
  A->ScrollWindow(0, 16, {0, 4, 100, 100});
  EXPECT_EQ(N.Scrolls, std::vector<std::string>{"Scroll 0,4,100,100 by 0,16"});
  std::vector<std::string> Rects;
  for (const TRect& R : N.Invalid) Rects.push_back(Str(R));
  // The pending area moved with the pixels, and the uncovered strip is new.
  EXPECT_EQ(Rects, (std::vector<std::string>{"0,10,100,20", "0,26,100,36", "0,4,100,20"}));
  // Nothing is drawn because A has no OnPaint yet, but the painting uses up the pending areas,
  // which keeps them out of the next check.
  EXPECT_EQ(WS.Paint(*A), std::vector<std::string>{});
  A->OnPaint = [](TObject* Sender) {
    auto* C = static_cast<TProbe*>(Sender);
    C->Canvas().FillRect(C->Canvas().ClipRect());
  };
  A->ScrollWindow(-5, 0, {0, 0, 100, 100});
  // Moving the pixels 5 to the left uncovers only the strip from 95 to 100, and the clip rectangle
  // is exactly that strip.
  EXPECT_EQ(WS.Paint(*A), std::vector<std::string>{"FillRect 95,0,100,100 clWhite"});
  // A jump as large as the area repaints all of it without moving pixels.
  A->ScrollWindow(0, -100, {0, 0, 100, 50});
  EXPECT_EQ(WS.Paint(*A), std::vector<std::string>{"FillRect 0,0,100,50 clWhite"});
  // The jump by 100 in an area 50 high added no scroll, so only the two earlier ones are recorded.
  EXPECT_EQ(N.Scrolls.size(), 2u);
}

TEST_F(Controls, ScrollBarKeepsItsPositionInRangeAndTellsOfChanges) {
  auto* Bar = Add<TScrollBar>(Form, 0, 0, 200, 14);
  Form->Show();
  std::vector<int> Changes;
  Bar->OnChange = [&](TObject*) { Changes.push_back(Bar->Position()); };
  auto& N = dynamic_cast<THeadlessScrollBar&>(WS.NativeOf(*Bar));

  // With a maximum of 109 and a page of 10 the last position is 109 - 10 + 1 = 100, which is where
  // a request for 500 ends up.
  Bar->SetParams(50, 0, 109, 10);
  EXPECT_EQ(Bar->Position(), 50);
  Bar->SetPosition(500);
  EXPECT_EQ(Bar->Position(), 100);
  Bar->SetPosition(100);
  Bar->SetPosition(-3);
  // Setting 100 a second time is no change and is not told; -3 is brought up to 0 before it is
  // reported.
  EXPECT_EQ(Changes, (std::vector<int>{50, 100, 0}));
  EXPECT_EQ(N.Max, 109);
  EXPECT_EQ(N.PageSize, 10);

  // The user's move passes through OnScroll, which may change it.
  Bar->OnScroll = [](TObject*, TScrollCode Code, int32_t& Pos) {
    if (Code == scTrack) Pos = Pos / 10 * 10;
  };
  WS.ScrollBarScroll(*Bar, scTrack, 37);
  EXPECT_EQ(Bar->Position(), 30);
  // 37 is rounded down to 30 by the handler, and the native bar must be moved to the corrected
  // position too.
  EXPECT_EQ(N.Position, 30);
  // A move GTK would let go past the end comes back to the last position.
  WS.ScrollBarScroll(*Bar, scLineDown, 110);
  EXPECT_EQ(N.Position, 100);

  // Turning the bar swaps its width and height, 200x14 to 14x200. N was taken before the turn, so
  // the last check also needs the control to keep the same native bar.
  Bar->SetKind(sbVertical);
  EXPECT_EQ(Bar->Width(), 14);
  EXPECT_EQ(Bar->Height(), 200);
  EXPECT_TRUE(N.Vertical);
}

}  // namespace
