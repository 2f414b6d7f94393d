// The form base: windows catch up with the text size when shown, secondary windows stay above the
// main one, dialogs restore a maximised main window; image lists and tool bar buttons scale from
// their first size.
#include "platform/FixForm.h"
#include "app/FxFntDlg.h"
#include "platform/ScaleImages.h"
#include "app/ToolBarEx.h"
#include "headless/HeadlessTest.h"
#include "platform/ImgList.h"
#include "platform/Menus.h"
#include "platform/StaticCtrls.h"
#include "text/FixFnt.h"

#include <gtest/gtest.h>

namespace {

// Tests of scaling and window behaviour on the headless widget set, where native state can be read
// back directly. They show or hide forms, change the scale, then compare sizes with the expected
// whole numbers. The application scale is global, so the fixture puts it back to 100 even when a
// test stops halfway.
class FormBaseTest : public HeadlessTest {
protected:
  ~FormBaseTest() override { ApplicationScale = 100; }
};

TEST_F(FormBaseTest, AWindowHiddenDuringATextSizeChangeCatchesUpWhenShown) {
  TFixForm Shown(&App), Hidden(&App);
  Shown.SetBounds(0, 0, 200, 100);
  Hidden.SetBounds(0, 0, 200, 100);
  Shown.Show();
  // Only the shown window follows at once: 200 * 150 / 100 = 300. The hidden one keeps 200 until
  // Show.
  ChangeApplicationScale(150);
  EXPECT_EQ(Shown.Width(), 300);
  EXPECT_EQ(Hidden.Width(), 200);
  Hidden.Show();
  EXPECT_EQ(Hidden.Width(), 300);
  // 96 pixels per inch at 150 % are 144.
  EXPECT_EQ(Hidden.PixelsPerInch(), 144);
  // Shown again at the same size: nothing changes.
  Hidden.Hide();
  Hidden.Show();
  EXPECT_EQ(Hidden.Width(), 300);
  ChangeApplicationScale(100);
  EXPECT_EQ(Shown.Width(), 200);
  // Both windows are visible this time, so both go back directly: 300 * 100 / 150 = 200.
  EXPECT_EQ(Hidden.Width(), 200);
  Shown.Hide();
  Hidden.Hide();
}

TEST_F(FormBaseTest, AWindowMadeAfterATextSizeChangeStartsAtThatSizeWithItsDefaultFonts) {
  TFixForm Before(&App);
  auto* OldLabel = new TLabel(&Before);
  OldLabel->SetParent(&Before);
  Before.Show();
  // Reading the metrics also makes the font's handle at the old size, which the check after the
  // change needs: a font not yet made would prove nothing.
  ASSERT_EQ(OldLabel->Font().GetHandle()->GetTextMetrics().tmHeight, 16);
  ChangeApplicationScale(200);
  EXPECT_EQ(WS.TextScale, 200);
  // A default-sized font that was already made is made anew.
  EXPECT_EQ(OldLabel->Font().GetHandle()->GetTextMetrics().tmHeight, 32);

  TFixForm Form(&App);
  // Bounds are given in 100 % units although the scale is already 200; showing the form doubles
  // them. The label's rectangle 10, 10, 60, 30 becomes 20, 20, 120, 60.
  Form.SetBounds(0, 0, 200, 100);
  auto* Label = new TLabel(&Form);
  Label->SetParent(&Form);
  Label->SetBounds(10, 10, 50, 20);
  Form.Show();
  EXPECT_EQ(Form.Width(), 400);
  EXPECT_EQ(Label->BoundsRect(), (TRect{20, 20, 120, 60}));
  EXPECT_EQ(Label->Font().GetHandle()->GetTextMetrics().tmHeight, 32);
  ChangeApplicationScale(100);
  EXPECT_EQ(WS.TextScale, 100);
  EXPECT_EQ(Label->Font().GetHandle()->GetTextMetrics().tmHeight, 16);
  Form.Hide();
  Before.Hide();
}

// The cast is to a reference, so a native object of another class throws std::bad_cast instead of
// giving null.
THeadlessForm& NativeForm(TCustomForm& Form) { return dynamic_cast<THeadlessForm&>(THeadlessWidgetSet::NativeOf(Form)); }

TEST_F(FormBaseTest, SecondaryWindowsLoseTheMinimiseButtonAndStayAboveTheMainWindow) {
  auto* Main = App.CreateForm<TFixForm>();
  auto* Other = new TFixForm(&App);
  Main->Show();
  Other->Show();
  EXPECT_TRUE(NativeForm(*Main).BorderIcons.Contains(biMinimize));
  EXPECT_FALSE(NativeForm(*Main).StayOnTop);
  EXPECT_TRUE(Other->FixThisForm());
  EXPECT_FALSE(NativeForm(*Other).BorderIcons.Contains(biMinimize));
  EXPECT_TRUE(NativeForm(*Other).BorderIcons.Contains(biMaximize));
  EXPECT_TRUE(NativeForm(*Other).StayOnTop);

  // A window made while a modal one runs is left as it is.
  TFixForm Modal(&App), Inner(&App);
  // OnShow runs inside ShowModal, so Inner gets its native window while the modal level is above
  // zero. Setting the modal result there ends the loop; without it ShowModal would not return.
  Modal.OnShow = [&](TObject*) {
    Inner.HandleNeeded();
    Modal.SetModalResult(mrOK);
  };
  EXPECT_EQ(App.ModalLevel(), 0);
  Modal.ShowModal();
  EXPECT_EQ(App.ModalLevel(), 0);
  EXPECT_TRUE(Modal.FixThisForm());
  EXPECT_FALSE(Inner.FixThisForm());
  EXPECT_TRUE(NativeForm(Inner).BorderIcons.Contains(biMinimize));
  Other->Hide();
  Main->Hide();
}

class CountingDialog : public THelpForm {
public:
  using THelpForm::THelpForm;
  // Counts the calls and still passes them on, so the dialog is laid out as usual.
  void ArrangeForm(const TRect& Area) override {
    ++Arranged;
    LastArea = Area;
    THelpForm::ArrangeForm(Area);
  }
  int Arranged = 0;
  TRect LastArea;
};

TEST_F(FormBaseTest, ADialogRestoresAMaximisedMainWindowAtEveryShowingAndIsArrangedOnce) {
  auto* Main = App.CreateForm<TFixForm>();
  Main->Show();
  Main->SetWindowState(wsMaximized);
  EXPECT_EQ(NativeForm(*Main).WindowState, wsMaximized);
  CountingDialog Dialog(&App);
  for (int Showing = 1; Showing <= 2; ++Showing) {
    // Maximised anew in each round, because the previous showing restored it. Arranged stays at 1
    // in the second round: restoring repeats, arranging does not.
    Main->SetWindowState(wsMaximized);
    Dialog.Show();
    EXPECT_EQ(Main->WindowState(), wsNormal) << Showing;
    EXPECT_EQ(NativeForm(*Main).WindowState, wsNormal) << Showing;
    EXPECT_EQ(Dialog.Arranged, 1) << Showing;
    Dialog.Hide();
  }
  // Without a window manager that tells, the area is the whole screen.
  EXPECT_EQ(Dialog.LastArea, (TRect{0, 0, WS.ScreenSize().cx, WS.ScreenSize().cy}));
  Main->Hide();
}

TEST_F(FormBaseTest, AMenusImageListOwnedElsewhereScalesWithTheWindowThatShowsIt) {
  // The list has no owner, so the form can reach it only through the menu.
  TImageList Shared(nullptr);
  TFixForm Form(&App);
  auto* Menu = new TPopupMenu(&Form);
  Menu->SetImages(&Shared);
  Form.ChangeScale(192, 96);
  EXPECT_EQ(Shared.Width(), 32);
  Form.ChangeScale(96, 192);
  EXPECT_EQ(Shared.Width(), 16);
}

TEST_F(FormBaseTest, ImageListsScaleFromTheirFirstSizeAndASharedListOncePerRun) {
  TFixForm Form(&App);
  auto* List = new TImageList(&Form);
  struct Step {
    int32_t M, D, Size;
  };
  // 100 % -> 125 % -> 150 % -> 100 % at 96 pixels per inch.
  for (Step S : {Step{120, 96, 20}, {144, 120, 24}, {96, 144, 16}, {144, 96, 24}, {96, 144, 16}}) {
    Form.ChangeScale(S.M, S.D);
    EXPECT_EQ(List->Width(), S.Size) << S.M << "/" << S.D;
    EXPECT_EQ(List->Height(), S.Size) << S.M << "/" << S.D;
  }
  // Two menus and the form's own list: one list, scaled once.
  auto* A = new TPopupMenu(&Form);
  auto* B = new TPopupMenu(&Form);
  A->SetImages(List);
  B->SetImages(List);
  // The list is reachable three ways. Doubled once it is 32; doubled for each way it would be 128.
  ScaleImagesSize(Form, 2, 1);
  EXPECT_EQ(List->Width(), 32);
}

TEST_F(FormBaseTest, ToolBarButtonsScaleFromTheirFirstLayout) {
  TFixForm Form(&App);
  auto* Bar = new TToolBarEx(&Form);
  Bar->SetParent(&Form);
  ASSERT_EQ(Bar->ButtonWidth(), 23);
  ASSERT_EQ(Bar->ButtonHeight(), 22);
  struct Step {
    int32_t M, D, Width, Height;
  };
  // At 3/2 the width 34.5 becomes 34. Two thirds of 34 would be 22.67, whereas counting from the
  // first layout gives exactly 23, so rounding does not build up.
  for (Step S : {Step{2, 1, 46, 44}, {2, 1, 92, 88}, {1, 4, 23, 22}, {3, 2, 34, 33}, {2, 3, 23, 22}}) {
    Bar->ChangeScale(S.M, S.D);
    EXPECT_EQ(Bar->ButtonWidth(), S.Width) << S.M << "/" << S.D;
    EXPECT_EQ(Bar->ButtonHeight(), S.Height) << S.M << "/" << S.D;
  }
}

}  // namespace
