// Tests of actions: running and enabling, linked clients in step, targets along the focus chain, action lists and form shortcuts.
#include "platform/ActnList.h"

#include "headless/HeadlessTest.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/Menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A control that records the keys it is given.
class TKeyLog : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::vector<uint16_t> Keys;
  std::string Typed;

protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    Keys.push_back(Key);
    // The code is logged before the inherited handler runs, because Key is a reference that the
    // handler may change.
    TCustomControl::KeyDown(Key, Shift);
  }
  void UTF8KeyPress(std::string& UTF8Key) override { Typed += UTF8Key; }
};

// Acts on controls tagged 1, as command actions act on text controls; a target whose hint is
// "locked" disables it.
class TTaggedAction : public TAction {
public:
  using TAction::TAction;
  std::vector<TObject*> Executed;

  // A null target and one that is not a control both fail the cast, so they are refused like a
  // control with another tag.
  bool HandlesTarget(TObject* Target) override {
    auto* C = dynamic_cast<TControl*>(Target);
    return C && C->Tag() == 1;
  }
  // The unchecked cast holds only for a target that HandlesTarget has accepted. Enabled is set
  // either way, so a target with another hint also enables an action that was disabled before.
  void UpdateTarget(TObject* Target) override { SetEnabled(static_cast<TControl*>(Target)->Hint() != "locked"); }
  void ExecuteTarget(TObject* Target) override { Executed.push_back(Target); }
};

class ActionFixture : public HeadlessTest {
protected:
  // Leaves Edit focused inside Panel inside Form, the chain that target actions and shortcuts
  // climb. Form is shown and activated before the focus is set, so Edit gets it in an active
  // window.
  ActionFixture() {
    Form->SetBounds(0, 0, 300, 200);
    Panel->SetParent(Form);
    Panel->SetBounds(0, 0, 200, 100);
    Edit->SetParent(Panel);
    Edit->SetBounds(0, 0, 100, 50);
    Edit->SetTabStop(true);
    Form->Show();
    Form->WSActivate();
    Edit->SetFocus();
  }

  // Initialised before the constructor body and in this order: Form has to exist when it is passed
  // as owner to Panel and Edit.
  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TPanel* Panel = new TPanel(Form);
  TKeyLog* Edit = new TKeyLog(Form);
};

using Actions = ActionFixture;

TEST_F(Actions, ExecuteRunsOnExecuteOnlyWhileEnabledAfterUpdatingItself) {
  TAction Save(nullptr);
  int Runs = 0;
  bool Modified = false;
  Save.OnExecute = [&](TObject*) { ++Runs; };
  // Execute calls this first, so Modified alone decides the outcome: false disables Save and
  // Execute returns false with Runs at 0, true enables it again without a separate Update and Runs
  // becomes 1.
  Save.OnUpdate = [&](TObject*) { Save.SetEnabled(Modified); };
  EXPECT_FALSE(Save.Execute());
  EXPECT_EQ(Runs, 0);
  Modified = true;
  EXPECT_TRUE(Save.Execute());
  EXPECT_EQ(Runs, 1);

  TAction Toggle(nullptr);
  Toggle.SetAutoCheck(true);
  // Toggle starts unchecked; the check is flipped before the handler runs, so the handler already
  // sees the new state.
  Toggle.OnExecute = [&](TObject*) { EXPECT_TRUE(Toggle.Checked()); };
  EXPECT_TRUE(Toggle.Execute());
  EXPECT_TRUE(Toggle.Checked());
}

TEST_F(Actions, ActionNothingHandlesIsDisabledUnlessItHasOnExecuteOrKeepsItsEnabling) {
  TAction Plain(nullptr);
  Plain.Update();
  EXPECT_FALSE(Plain.Enabled());
  Plain.OnExecute = [](TObject*) {};
  Plain.Update();
  EXPECT_TRUE(Plain.Enabled());

  TAction Kept(nullptr);
  Kept.SetDisableIfNoHandler(false);
  Kept.Update();
  EXPECT_TRUE(Kept.Enabled());
  EXPECT_FALSE(Kept.Execute());  // runs, but nothing handles it
}

TEST_F(Actions, TargetActionActsOnTheFocusedControlOrTheNearestParentThatItHandles) {
  TTaggedAction Action(Form);
  Action.Update();
  EXPECT_FALSE(Action.Enabled()) << "no control handles it";
  EXPECT_FALSE(Action.Execute());

  // Edit has the focus but is not tagged yet, so the search climbs to Panel. Once Edit is tagged
  // too, the nearer control wins, which gives Executed the order Panel, Edit.
  Panel->SetTag(1);
  Action.Update();
  EXPECT_TRUE(Action.Enabled());
  EXPECT_TRUE(Action.Execute());
  Edit->SetTag(1);
  EXPECT_TRUE(Action.Execute());
  ASSERT_EQ(Action.Executed.size(), 2u);
  EXPECT_EQ(Action.Executed[0], Panel);
  EXPECT_EQ(Action.Executed[1], Edit);

  Edit->SetHint("locked");  // the target's update disables it, so it does not run
  EXPECT_FALSE(Action.Execute());
  EXPECT_FALSE(Action.Enabled());
  // Panel still has tag 1, yet the action does not fall through to it: the nearest control that
  // handles the action settles the matter even when it disables it.
  EXPECT_EQ(Action.Executed.size(), 2u);
}

TEST_F(Actions, LinkedMenuItemsFollowTheActionUntilTheActionGoes) {
  auto* Menu = new TMainMenu(Form);
  auto* Images = new TImageList(Form);
  AddStockImages(*Images);
  Menu->SetImages(Images);
  auto* Record = new TAction(Form);
  Record->SetCaption("&Record KeyStrokes");
  Record->SetHint("Record|Start recording keystrokes");
  Record->SetShortCut(TextToShortCut("Shift+F12"));
  Record->SetImageIndex(3);
  std::vector<TMenuItem*> Items;
  for (int I = 0; I < 2; ++I) {
    Items.push_back(new TMenuItem(Form));
    Menu->Items().Add(Items.back());
    Items.back()->SetAction(Record);
  }
  Menu->SetForm(Form);
  // Each line is one item: caption, shortcut, [x] when checked, # with the image index, and
  // (disabled) when it cannot be chosen.
  EXPECT_EQ(DescribeNativeMenu(Menu->Items()),
            "&Record KeyStrokes Shift+F12 #3\n&Record KeyStrokes Shift+F12 #3\n");
  EXPECT_EQ(Items[0]->Hint(), "Record|Start recording keystrokes");

  Items[1]->SetCaption("Own caption");  // holds until the action changes again
  Record->SetCaption("Stop &Recording");
  Record->SetChecked(true);
  Record->SetEnabled(false);
  EXPECT_EQ(DescribeNativeMenu(Menu->Items()),
            "Stop &Recording Shift+F12 [x] #3 (disabled)\nStop &Recording Shift+F12 [x] #3 (disabled)\n");
  Record->SetVisible(false);
  EXPECT_FALSE(Items[0]->Visible());

  delete Items[0];  // a freed client is no longer told
  // Items[0] is gone while Items[1] is still linked, so this change has to skip the freed item and
  // reach the other.
  Record->SetCaption("&Record KeyStrokes");
  delete Record;
  EXPECT_EQ(Items[1]->Action(), nullptr);
  EXPECT_EQ(Items[1]->Caption(), "&Record KeyStrokes");
  Items[1]->Click();  // nothing to run
}

TEST_F(Actions, ClickOnALinkedItemRunsTheActionOnceWithTheItemAsActionComponent) {
  TAction Open(Form);
  int Runs = 0;
  TComponent* By = nullptr;
  Open.OnExecute = [&](TObject*) {
    ++Runs;
    // Has to be read inside the handler: ActionComponent names the clicked item only while the
    // action runs and is null again once Click returns.
    By = Open.ActionComponent();
  };
  TMenuItem Item(nullptr);
  Item.SetAction(&Open);
  Item.Click();
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(By, &Item);
  EXPECT_EQ(Open.ActionComponent(), nullptr);

  // The item's own handler takes precedence over the action.
  int Own = 0;
  Item.OnClick = [&](TObject*) { ++Own; };
  Item.Click();
  EXPECT_EQ(Own, 1);
  EXPECT_EQ(Runs, 1);
}

TEST_F(Actions, ListUpdatesAndFreesItsActionsAndForgetsFreedOnesAndImages) {
  auto* List = new TActionList(Form);
  auto* Images = new TImageList(nullptr);
  List->SetImages(Images);
  std::vector<std::string> Log;
  for (const char* Name : {"a", "b", "c"}) {
    auto* A = new TAction(Form);
    A->SetName(Name);
    A->SetActionList(List);
    A->OnUpdate = [&Log, Name](TObject*) { Log.push_back(Name); };
  }
  EXPECT_EQ(List->ActionCount(), 3);
  UpdateOwnedActionLists(*Form);
  EXPECT_EQ(Log, (std::vector<std::string>{"a", "b", "c"}));
  TContainedAction* B = List->Actions(1);
  EXPECT_EQ(B->Index(), 1);
  delete B;
  EXPECT_EQ(List->ActionCount(), 2);
  delete Images;
  EXPECT_EQ(List->Images(), nullptr);
  // Taken after B was deleted: what goes with the list is the list itself plus a and c, hence 3.
  // Images had no owner, so it was never in the count.
  int32_t Before = Form->ComponentCount();
  delete List;
  EXPECT_EQ(Form->ComponentCount(), Before - 3);
}

using FormShortCuts = ActionFixture;

TEST_F(FormShortCuts, ShortCutRunsItsActionOnceAndTheFocusedControlNeverSeesTheKey) {
  auto* List = new TActionList(Form);
  auto* Next = new TAction(Form);
  Next->SetActionList(List);
  Next->SetShortCut(TextToShortCut("F3"));
  int Runs = 0;
  Next->OnExecute = [&](TObject*) { ++Runs; };
  // A menu item bound to the same action: one key, one run.
  auto* Menu = new TMainMenu(Form);
  auto* Item = new TMenuItem(Form);
  Menu->Items().Add(Item);
  Item->SetAction(Next);
  Menu->SetForm(Form);

  EXPECT_TRUE(Form->WSKeyDown(VK_F3, {}));
  EXPECT_EQ(Runs, 1);
  EXPECT_TRUE(Edit->Keys.empty());

  Next->OnUpdate = [&](TObject*) { Next->SetEnabled(false); };
  Form->WSKeyDown(VK_F3, {});
  EXPECT_EQ(Runs, 1) << "a disabled action does not run";
  EXPECT_EQ(Edit->Keys, std::vector<uint16_t>{VK_F3}) << "so the key goes on to the control";

  Form->WSKeyDown(VK_F3, {ssShift});
  EXPECT_EQ(Edit->Keys.size(), 2u);
}

TEST_F(FormShortCuts, PopupMenuOfAFocusedControlsParentComesBeforeTheFormsActions) {
  auto* Tabs = new TPopupMenu(Form);
  Panel->SetPopupMenu(Tabs);
  auto* ClosePage = new TMenuItem(Form);
  ClosePage->SetShortCut(TextToShortCut("Ctrl+F4"));
  Tabs->Items().Add(ClosePage);
  std::vector<std::string> Ran;
  ClosePage->OnClick = [&](TObject*) { Ran.push_back("close page"); };
  auto* List = new TActionList(Form);
  auto* Other = new TAction(Form);
  Other->SetActionList(List);
  Other->SetShortCut(TextToShortCut("Ctrl+F4"));
  Other->OnExecute = [&](TObject*) { Ran.push_back("action"); };

  // Runs what it finds besides answering, as Ran shows. Edit has no pop-up menu, so the search
  // climbs to Panel's, whose Ctrl+F4 item wins over the action. VK_F1 + 3 is F4, as the function
  // key codes are consecutive.
  EXPECT_TRUE(IsFormShortCut(*Form, VK_F1 + 3, {ssCtrl}));
  // With the menu detached the same key falls to the action; without Ctrl nothing matches.
  Panel->SetPopupMenu(nullptr);
  EXPECT_TRUE(IsFormShortCut(*Form, VK_F1 + 3, {ssCtrl}));
  EXPECT_FALSE(IsFormShortCut(*Form, VK_F1 + 3, {}));
  EXPECT_EQ(Ran, (std::vector<std::string>{"close page", "action"}));
}

}  // namespace
