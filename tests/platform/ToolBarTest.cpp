// Tests of the tool bar: button layout, images and frames, buttons that follow their actions, and clicks.
#include "platform/ToolBar.h"

#include "headless/HeadlessTest.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ToolBars : public HeadlessTest {
protected:
  // The member initialisers below run before this body, so Form, Bar and Images exist by now.
  // Images is filled but not given to the bar, which leaves each test to choose when SetImages
  // happens.
  ToolBars() {
    Form->SetBounds(0, 0, 400, 300);
    Bar->SetParent(Form);
    AddStockImages(*Images);
  }

  TToolButton* AddButton(TToolButtonStyle Style = tbsButton) {
    auto* B = new TToolButton(Form);
    B->SetStyle(Style);
    B->SetParent(Bar);
    return B;
  }

  // Reads what the native button displays rather than the control's own properties, so a change
  // that never reaches the widget shows up as a failure. The cast is unchecked and relies on a
  // TToolButton's native being a THeadlessToolButton.
  static std::string Shown(TToolButton& B) {
    return static_cast<THeadlessToolButton&>(THeadlessWidgetSet::NativeOf(B)).Shown;
  }

  // Must stay declared before Bar and Images, whose initialisers take it as their owner.
  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TToolBar* Bar = new TToolBar(Form);
  TImageList* Images = new TImageList(Form);
};

TEST_F(ToolBars, ButtonsLineUpFromTheIndentInsideTheBorderSizedToTheImages) {
  Bar->SetBorderWidth(1);
  Bar->SetIndent(4);
  Bar->SetAutoSize(true);
  TToolButton* Open = AddButton();
  TToolButton* Sep = AddButton(tbsSeparator);
  TToolButton* Hidden = AddButton();
  TToolButton* Cut = AddButton();
  Hidden->SetVisible(false);
  Bar->SetImages(Images);
  EXPECT_EQ(Bar->ButtonWidth(), 23);
  EXPECT_EQ(Bar->ButtonHeight(), 22);
  // Left is border 1 plus indent 4, and the button is 23 wide, ending at 28. The separator takes
  // 8, up to 36. Hidden takes no room, so Cut starts right there.
  EXPECT_EQ(Open->BoundsRect(), Rect(5, 1, 28, 23));
  EXPECT_EQ(Sep->BoundsRect(), Rect(28, 1, 36, 23));
  EXPECT_EQ(Cut->BoundsRect(), Rect(36, 1, 59, 23));
  EXPECT_EQ(Bar->BoundsRect(), Rect(0, 0, 400, 24)) << "across the top, as high as a button and the border";
  // Invisible buttons still count and keep their index, which is why Cut is number 3.
  EXPECT_EQ(Bar->ButtonCount(), 4);
  EXPECT_EQ(Bar->Buttons(3), Cut);

  Bar->SetButtonHeight(44);  // as a scaled tool bar does
  Bar->SetButtonWidth(46);
  // The separator keeps its width of 8 while the buttons grow: 5 + 46 + 8 = 59, and 59 + 46 = 105.
  // The bar's height follows as 44 plus the border twice.
  EXPECT_EQ(Cut->BoundsRect(), Rect(59, 1, 105, 45));
  EXPECT_EQ(Bar->Height(), 46);
}

TEST_F(ToolBars, ButtonsFollowTheirActionsAndShowTheBarsImages) {
  TAction Paste(Form);
  Paste.SetHint("Paste|Inserts Clipboard contents");
  Paste.SetImageIndex(2);
  // Disabled before it is attached, so SetAction itself has to carry the state over to the button.
  Paste.SetEnabled(false);
  int Pastes = 0;
  Paste.OnExecute = [&](TObject*) { ++Pastes; };
  TToolButton* Button = AddButton();
  TToolButton* Sep = AddButton(tbsSeparator);
  Sep->SetImageIndex(5);  // separators carry indices but show no image
  Button->SetAction(&Paste);
  Form->Show();
  // The index 2 has already come from the action, but the bar has no list yet to look it up in.
  EXPECT_EQ(Shown(*Button), "no image");
  Bar->SetImages(Images);
  EXPECT_EQ(Shown(*Button), "edit-paste");
  EXPECT_EQ(Shown(*Sep), "-");
  EXPECT_EQ(Button->Hint(), "Paste|Inserts Clipboard contents");
  EXPECT_FALSE(Button->Enabled());
  EXPECT_FALSE(THeadlessWidgetSet::NativeOf(*Button).Enabled);

  // The click goes through the widget set to a disabled button and must not reach the action.
  WS.Click(*Button, 5, 5);
  EXPECT_EQ(Pastes, 0);
  Paste.SetEnabled(true);
  EXPECT_TRUE(THeadlessWidgetSet::NativeOf(*Button).Enabled);
  WS.Click(*Button, 5, 5);
  EXPECT_EQ(Pastes, 1);
  // Changes made to the action after SetAction must still arrive at the button.
  Paste.SetImageIndex(7);
  Bar->SetFlat(true);
  EXPECT_EQ(Shown(*Button), "document-open flat");
  Paste.SetVisible(false);
  EXPECT_FALSE(Button->Visible());

  delete Images;  // the bar forgets the list and the buttons lose their images
  EXPECT_EQ(Bar->Images(), nullptr);
  EXPECT_EQ(Shown(*Button), "no image flat");
}

TEST_F(ToolBars, OnClickTakesPrecedenceOverTheActionAndSeparatorsDoNothing) {
  TAction Save(Form);
  std::vector<std::string> Log;
  Save.OnExecute = [&](TObject*) { Log.push_back("action"); };
  TToolButton* Button = AddButton();
  Button->SetAction(&Save);
  // With no OnClick set, the click falls through to the action.
  Button->WSClick();
  // From here the button's own handler runs instead of the action's, not in addition to it, so the
  // second click logs a single entry.
  Button->OnClick = [&](TObject*) { Log.push_back("own"); };
  Button->WSClick();
  TToolButton* Sep = AddButton(tbsSeparator);
  Sep->OnClick = [&](TObject*) { Log.push_back("separator"); };
  Sep->WSClick();
  EXPECT_EQ(Log, (std::vector<std::string>{"action", "own"}));
}

}  // namespace
