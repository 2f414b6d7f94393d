// The form base: windows catch up with the text size when shown, image lists and tool bar buttons
// scale from their first size.
#include "app/FixForm.h"
#include "app/FxFntDlg.h"
#include "app/ScaleImages.h"
#include "app/ToolBarEx.h"
#include "headless/HeadlessTest.h"
#include "platform/ImgList.h"
#include "platform/Menus.h"
#include "text/FixFnt.h"

#include <gtest/gtest.h>

namespace {

class FormBaseTest : public HeadlessTest {
protected:
  ~FormBaseTest() override { ApplicationScale = 100; }
};

TEST_F(FormBaseTest, AWindowHiddenDuringATextSizeChangeCatchesUpWhenShown) {
  TFixForm Shown(&App), Hidden(&App);
  Shown.SetBounds(0, 0, 200, 100);
  Hidden.SetBounds(0, 0, 200, 100);
  Shown.Show();
  ChangeApplicationScale(150);
  EXPECT_EQ(Shown.Width(), 300);
  EXPECT_EQ(Hidden.Width(), 200);
  Hidden.Show();
  EXPECT_EQ(Hidden.Width(), 300);
  EXPECT_EQ(Hidden.PixelsPerInch(), 144);
  // Shown again at the same size: nothing changes.
  Hidden.Hide();
  Hidden.Show();
  EXPECT_EQ(Hidden.Width(), 300);
  ChangeApplicationScale(100);
  EXPECT_EQ(Shown.Width(), 200);
  EXPECT_EQ(Hidden.Width(), 200);
  Shown.Hide();
  Hidden.Hide();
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
  for (Step S : {Step{2, 1, 46, 44}, {2, 1, 92, 88}, {1, 4, 23, 22}, {3, 2, 34, 33}, {2, 3, 23, 22}}) {
    Bar->ChangeScale(S.M, S.D);
    EXPECT_EQ(Bar->ButtonWidth(), S.Width) << S.M << "/" << S.D;
    EXPECT_EQ(Bar->ButtonHeight(), S.Height) << S.M << "/" << S.D;
  }
}

}  // namespace
