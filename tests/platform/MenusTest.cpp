// Tests of shortcuts and their text, menu trees and their native items, action-linked items, sub-menus, pop-ups and menu shortcuts.
#include "platform/Menus.h"

#include "headless/HeadlessTest.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks shortcuts and their text, the item tree with its native counterpart, and what clicks,
// shortcuts and pop-ups run. The fixture owns a form and a main menu; items are usually owned by
// that form and sit under a parent item, and the tests follow what happens when either goes. Tree
// changes are checked by comparing two texts, one written from the items and one from the native
// menu. Handlers that run on opening may delete and add entries, so opening has to cope with a
// tree that changes under it.
TEST(ShortCuts, TextRoundTripsForEveryKindOfKey) {
  struct TCase {
    uint16_t Key;
    TShiftState Shift;
    const char* Text;
  };
  // Letters and digits are counted from the first of their kind: VK_A + 18 is S, VK_0 + 7 is 7 and
  // VK_F1 + 23 is F24. The text puts the modifiers in one order, Meta, Ctrl, Alt, Shift, and the
  // loop checks both directions and the split into key and shift state.
  const TCase Cases[] = {
      {VK_A + 18, {ssCtrl, ssShift}, "Ctrl+Shift+S"},
      {VK_F3, {}, "F3"},
      {VK_RETURN, {ssCtrl}, "Ctrl+Enter"},
      {VK_RETURN, {ssAlt}, "Alt+Enter"},
      {VK_DELETE, {ssCtrl}, "Ctrl+Delete"},
      {VK_F11, {ssShift}, "Shift+F11"},
      {VK_F1 + 23, {ssMeta, ssCtrl, ssAlt, ssShift}, "Meta+Ctrl+Alt+Shift+F24"},
      {VK_0 + 7, {ssAlt}, "Alt+7"},
      {VK_PRIOR, {}, "PgUp"},
      {VK_ESCAPE, {}, "Esc"},
      {VK_SPACE, {ssCtrl}, "Ctrl+Space"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    TShortCut SC = ShortCut(C.Key, C.Shift);
    EXPECT_EQ(ShortCutToText(SC), C.Text);
    EXPECT_EQ(TextToShortCut(C.Text), SC);
    uint16_t Key = 0;
    TShiftState Shift;
    ShortCutToKey(SC, Key, Shift);
    EXPECT_EQ(Key, C.Key);
    EXPECT_EQ(Shift, C.Shift);
  }
}

TEST(ShortCuts, TextIsReadInAnyCaseAndOrderAndNonsenseGivesNone) {
  TShortCut CtrlShiftS = ShortCut(VK_A + 18, {ssCtrl, ssShift});
  EXPECT_EQ(TextToShortCut("shift+ctrl+s"), CtrlShiftS);
  EXPECT_EQ(TextToShortCut("CTRL+SHIFT+S"), CtrlShiftS);
  EXPECT_EQ(TextToShortCut("f12"), ShortCut(VK_F12, {}));
  // F0 and F25 lie just outside the function keys, "Ctrl" is a modifier without a key, and an
  // unknown part such as "Hyper" spoils the whole text instead of being skipped.
  for (const char* Bad : {"", "Ctrl+", "+", "Ctrl", "Foo", "Ctrl+Foo", "Hyper+A", "F0", "F25", "Ctrl++", "AB"})
    EXPECT_EQ(TextToShortCut(Bad), scNone) << '"' << Bad << '"';
  // Mouse buttons in a shift state are not part of a shortcut; there are no keys above 255.
  EXPECT_EQ(ShortCut(VK_A, {ssCtrl, ssLeft, ssDouble}), ShortCut(VK_A, {ssCtrl}));
  EXPECT_EQ(ShortCut(0x100, {ssCtrl}), scNone);
  EXPECT_EQ(ShortCutToText(scNone), "");
  // Key 0xFF has no name, so the whole text is empty and not a bare "Ctrl+".
  EXPECT_EQ(ShortCutToText(scCtrl | 0xFF), "");
}

// What the native tree must show for Root, in the headless widget set's format.
void DescribeModel(const TMenuItem& Item, int Depth, std::string& Out) {
  // The parts and their order have to match what DescribeNativeMenu writes, since the two results
  // are compared as text. An item with everything set would read "Name Ctrl+S [x] #1 (disabled)
  // (hidden)".
  std::string Line = Item.IsLine() ? "-" : Item.Caption();
  if (Item.ShortCut() != scNone) Line += " " + ShortCutToText(Item.ShortCut());
  if (Item.Checked()) Line += " [x]";
  // A negative index means no image; index 0 is a real one and is written.
  if (Item.ImageIndex() >= 0) Line += " #" + std::to_string(Item.ImageIndex());
  if (!Item.Enabled()) Line += " (disabled)";
  if (!Item.Visible()) Line += " (hidden)";
  Out += std::string(static_cast<size_t>(2 * Depth), ' ') + Line + "\n";
  for (int32_t I = 0; I < Item.Count(); ++I) DescribeModel(*Item.Items(I), Depth + 1, Out);
}

// Starts with the root's children at depth 0. The root is not described, so changes to its own
// state do not show in the text.
std::string DescribeModel(const TMenuItem& Root) {
  std::string Out;
  for (int32_t I = 0; I < Root.Count(); ++I) DescribeModel(*Root.Items(I), 0, Out);
  return Out;
}

class MenuFixture : public HeadlessTest {
protected:
  // The form owns the new item and Parent holds it, so the item goes with whichever of the two is
  // freed first.
  TMenuItem* AddItem(TMenuItem& Parent, const std::string& Caption) {
    auto* Item = new TMenuItem(Form);
    Item->SetCaption(Caption);
    Parent.Add(Item);
    return Item;
  }

  // Declared before Menu, which takes the form as its owner while the fixture is being built.
  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TMainMenu* Menu = new TMainMenu(Form);
};

using MenuTree = MenuFixture;

// Makes 400 random changes and compares the native menu with the items after each, which reaches
// orders of change that nobody would write down by hand. The fixed seed repeats the same steps on
// a given standard library, so a failing step can be found again by its number.
TEST_F(MenuTree, NativeItemsFollowEveryChangeOfTheTree) {
  std::mt19937 Rng(7);
  auto Pick = [&](int N) { return static_cast<int32_t>(std::uniform_int_distribution<int>(0, N - 1)(Rng)); };
  // Every item in the tree, the root first.
  auto AllItems = [&] {
    std::vector<TMenuItem*> Items{&Menu->Items()};
    // The list grows while it is walked, so it is read by index: push_back may move the storage,
    // which would break iterators. The walk ends when the last item found has no children left to
    // add.
    for (size_t I = 0; I < Items.size(); ++I)
      for (int32_t J = 0; J < Items[I]->Count(); ++J) Items.push_back(Items[I]->Items(J));
    return Items;
  };
  AddItem(*AddItem(Menu->Items(), "&File"), "&Open");
  Menu->SetForm(Form);
  ASSERT_EQ(DescribeNativeMenu(Menu->Items()), "&File\n  &Open\n");
  int Made = 0;
  std::vector<TMenuItem*> Parked;  // out of the menu, still owned by the form
  for (int Step = 0; Step < 400; ++Step) {
    // Collected again at each step because the step before may have freed items or taken them out.
    std::vector<TMenuItem*> Items = AllItems();
    TMenuItem* Item = Items[static_cast<size_t>(Pick(static_cast<int>(Items.size())))];
    TMenuItem* Other = Items[static_cast<size_t>(Pick(static_cast<int>(Items.size())))];
    // The root belongs to the menu, has no parent and shows no caption, so the steps below leave
    // it out where they would free, move, rename, disable or hide it.
    bool IsRoot = Item == &Menu->Items();
    switch (Pick(9)) {
      case 0:
      case 1: {
        auto* New = new TMenuItem(Form);
        New->SetCaption(Pick(4) == 0 ? "-" : "i" + std::to_string(++Made));
        // Count() + 1 choices cover the positions 0 to Count(), the last of which appends.
        Item->Insert(Pick(Item->Count() + 1), New);
        break;
      }
      case 2:  // freed, with its sub-items
        if (!IsRoot) delete Item;
        break;
      case 3:  // taken out and kept aside, or one kept aside put back
        if (!Parked.empty() && Pick(2) == 0) {
          TMenuItem* Back = Parked.back();
          Parked.pop_back();
          // Other comes from the items still in the menu and Back is outside it, so Back can never
          // be put beneath itself or one of its own children.
          Other->Insert(Pick(Other->Count() + 1), Back);
        } else if (!IsRoot) {
          // The whole branch leaves with the item. It is then missing from AllItems, so nothing
          // inside a parked branch is changed or freed until the branch is put back.
          Item->Parent()->Remove(Item);
          Parked.push_back(Item);
        }
        break;
      case 4:
        // Turns ordinary items into separator lines and back, also while they have a shortcut, a
        // check mark or children.
        if (!IsRoot) Item->SetCaption(Pick(3) == 0 ? "-" : "c" + std::to_string(Step));
        break;
      case 5:
        Item->SetChecked(!Item->Checked());
        break;
      case 6:
        if (!IsRoot) Item->SetEnabled(!Item->Enabled());
        break;
      case 7:
        if (!IsRoot) Item->SetVisible(!Item->Visible());
        break;
      case 8:
        // Half of the picks clear the shortcut. The image index runs from -1, no image, to 1.
        Item->SetShortCut(Pick(2) ? ShortCut(static_cast<uint16_t>(VK_A + Pick(26)), {ssCtrl}) : scNone);
        Item->SetImageIndex(Pick(3) - 1);
        break;
    }
    // ASSERT stops at the first difference, so the step reported is the one that caused it.
    ASSERT_EQ(DescribeNativeMenu(Menu->Items()), DescribeModel(Menu->Items())) << "after step " << Step;
  }
  // Taking the form away frees the native items but keeps the tree, so setting the form again must
  // build an equal native menu from it.
  Menu->SetForm(nullptr);
  EXPECT_FALSE(Menu->Items().HandleAllocated());
  Menu->SetForm(Form);
  EXPECT_EQ(DescribeNativeMenu(Menu->Items()), DescribeModel(Menu->Items()));
}

TEST_F(MenuTree, SubItemsBelongToTheirParentAndOwnerAlike) {
  TMenuItem* File = AddItem(Menu->Items(), "&File");
  TMenuItem* Open = AddItem(*File, "&Open");
  TMenuItem* Save = AddItem(*File, "&Save");
  TMenuItem* Edit = AddItem(Menu->Items(), "&Edit");
  EXPECT_EQ(Save->Parent(), File);
  EXPECT_EQ(Save->MenuIndex(), 1);
  EXPECT_EQ(Save->GetParentMenu(), Menu);

  // Inserting an item that already has a parent takes it out of there first, which leaves File
  // with Open alone.
  Edit->Insert(0, Save);  // moves
  EXPECT_EQ(File->Count(), 1);
  EXPECT_EQ(Edit->IndexOf(Save), 0);
  EXPECT_THROW(Save->Add(Edit), EMenuError);  // Edit holds Save
  // File holds one item, so the positions 0 and 1 are allowed and 2 is not. The refused item is
  // still owned by the form and is freed with it. Delete(1) fails likewise, as 0 is the only index
  // in use.
  EXPECT_THROW(File->Insert(2, new TMenuItem(Form)), EMenuError);
  EXPECT_THROW(File->Delete(1), EMenuError);

  File->Delete(0);  // out, not freed
  EXPECT_EQ(Open->Parent(), nullptr);
  EXPECT_EQ(Open->GetParentMenu(), nullptr);
  // Put back so that the deletion below has a sub-item to take along.
  File->Add(Open);

  int32_t Before = Form->ComponentCount();
  delete File;  // frees Open with it; both leave the form
  // The two that leave are File and Open; Save was moved to Edit and stays.
  EXPECT_EQ(Form->ComponentCount(), Before - 2);
  EXPECT_EQ(Menu->Items().Count(), 1);

  auto* Loose = new TMenuItem(nullptr);  // no owner: its parent frees it
  Edit->Add(Loose);
  Edit->Clear();
  EXPECT_EQ(Edit->Count(), 0);
}

// Counts its own end.
template <class T>
class TCounted : public T {
public:
  TCounted(TComponent* AOwner, int& Freed) : T(AOwner), FFreed(Freed) {}
  ~TCounted() override { ++FFreed; }

private:
  // Refers to the test's own counter, because the object is gone by the time the number is read.
  int& FFreed;
};

TEST_F(MenuTree, FreeingTheFormFreesMenuAndItemsInAnyCreationOrder) {
  int Freed = 0;
  // Items made before their menu, and a parent made after its child.
  auto* Child = new TCounted<TMenuItem>(Form, Freed);
  auto* Late = new TCounted<TMainMenu>(Form, Freed);
  auto* Parent = new TCounted<TMenuItem>(Form, Freed);
  // The child was created before its parent and before the menu, so an owner that frees its
  // components in either order meets an item whose parent or child is already gone.
  Parent->Add(Child);
  Late->Items().Add(Parent);
  Late->SetForm(Form);
  AddItem(*AddItem(Menu->Items(), "&File"), "E&xit");
  delete Form;  // the sanitizer build catches any use of a freed item
  Form = nullptr;
  // Child, Parent and Late are counted once each. The items made by AddItem are plain ones and do
  // not count.
  EXPECT_EQ(Freed, 3);
}

TEST_F(MenuTree, ClickTogglesAutoCheckThenRunsOnClickAndDisabledItemsDoNothing) {
  TMenuItem* Keep = AddItem(Menu->Items(), "Keep &Backup");
  int Clicks = 0;
  bool SeenChecked = false;
  Keep->SetAutoCheck(true);
  // Records the check mark as the handler sees it: true on the first click shows that the toggle
  // comes before OnClick.
  Keep->OnClick = [&](TObject* Sender) {
    ++Clicks;
    SeenChecked = static_cast<TMenuItem*>(Sender)->Checked();
  };
  Keep->Click();
  EXPECT_EQ(Clicks, 1);
  EXPECT_TRUE(SeenChecked);
  Keep->Click();
  EXPECT_FALSE(Keep->Checked());
  Keep->SetEnabled(false);
  Keep->Click();
  // The third click hit a disabled item: it neither ran the handler nor toggled the mark that the
  // second click had cleared.
  EXPECT_EQ(Clicks, 2);
  EXPECT_FALSE(Keep->Checked());
}

TEST_F(MenuTree, OpeningASubMenuRunsItsOnClickWhichMayRebuildItThenUpdatesTheActionsOfItsEntries) {
  TMenuItem* Special = AddItem(Menu->Items(), "&Special");
  TMenuItem* Squash = AddItem(*Special, "Copy S&quashed Table");
  TAction Sort(Form);
  Sort.SetCaption("Sort &Up");
  int SortUpdates = 0, SortRuns = 0;
  Sort.OnUpdate = [&](TObject*) { ++SortUpdates; };
  Sort.OnExecute = [&](TObject*) { ++SortRuns; };
  bool Selected = false;
  int Opened = 0;
  Special->OnClick = [&](TObject*) {
    ++Opened;
    Squash->SetEnabled(Selected);
    // A handler may rebuild the entries, as the paste-special list does.
    while (Special->Count() > 1) delete Special->Items(1);
    // Added without a caption; the item takes "Sort &Up" from the action, as the native text at
    // the end shows.
    AddItem(*Special, "")->SetAction(&Sort);
  };
  Menu->SetForm(Form);
  // Clicking an item that has sub-items stands for opening its sub-menu.
  Special->Click();
  EXPECT_EQ(Opened, 1);
  EXPECT_FALSE(Squash->Enabled());
  // The entry was added by the handler during this same opening, so its action can have been
  // updated only if that happens after the handler has run.
  EXPECT_EQ(SortUpdates, 1);
  EXPECT_EQ(SortRuns, 0);  // opening runs no entry
  Selected = true;
  Special->Click();
  EXPECT_TRUE(Squash->Enabled());
  // The second opening deleted the first Sort entry before adding another, so there are two
  // entries and not three.
  EXPECT_EQ(Special->Count(), 2);
  EXPECT_EQ(DescribeNativeMenu(Menu->Items()), "&Special\n  Copy S&quashed Table\n  Sort &Up\n");
}

using MenuShortCuts = MenuFixture;

TEST_F(MenuShortCuts, ShortCutClicksTheReachableItemOnceAndIgnoresDisabledOrHiddenOnes) {
  TMenuItem* File = AddItem(Menu->Items(), "&File");
  TMenuItem* SaveAll = AddItem(*File, "Save A&ll");
  SaveAll->SetShortCut(TextToShortCut("Ctrl+Shift+S"));
  int Clicks = 0;
  SaveAll->OnClick = [&](TObject*) { ++Clicks; };
  // Without Shift the combination differs from the item's and nothing is clicked.
  EXPECT_FALSE(Menu->IsShortCut(VK_A + 18, {ssCtrl}));
  EXPECT_TRUE(Menu->IsShortCut(VK_A + 18, {ssCtrl, ssShift}));
  EXPECT_EQ(Clicks, 1);
  // The item itself stays visible and enabled; hiding its parent is enough to put it out of reach.
  File->SetVisible(false);
  EXPECT_FALSE(Menu->IsShortCut(VK_A + 18, {ssCtrl, ssShift}));
  File->SetVisible(true);
  SaveAll->SetEnabled(false);
  EXPECT_FALSE(Menu->IsShortCut(VK_A + 18, {ssCtrl, ssShift}));
  EXPECT_EQ(Clicks, 1);
}

TEST_F(MenuShortCuts, ItemOfADisabledActionDoesNotRunAndTheKeyIsNotTaken) {
  TAction Save(Form);
  Save.SetShortCut(TextToShortCut("Ctrl+S"));
  bool Modified = false;
  int Saves = 0;
  // The action enables itself from Modified whenever it is updated. With false the shortcut finds
  // a disabled item, and IsShortCut returns false so that the key is left for others.
  Save.OnUpdate = [&](TObject*) { Save.SetEnabled(Modified); };
  Save.OnExecute = [&](TObject*) { ++Saves; };
  TMenuItem* Item = AddItem(Menu->Items(), "");
  Item->SetAction(&Save);
  EXPECT_FALSE(Menu->IsShortCut(VK_A + 18, {ssCtrl}));
  Modified = true;  // the action updates itself before the item is tried
  EXPECT_TRUE(Menu->IsShortCut(VK_A + 18, {ssCtrl}));
  EXPECT_EQ(Saves, 1);
}

using PopupMenus = MenuFixture;

TEST_F(PopupMenus, PopupRunsOnPopupUpdatesEntriesAndShowsThemAtThePoint) {
  auto* Tabs = new TPopupMenu(Form);
  TMenuItem* Close = AddItem(Tabs->Items(), "&Close Page");
  Close->SetShortCut(TextToShortCut("Ctrl+F4"));
  AddItem(Tabs->Items(), "-");
  std::vector<std::string> Pages{"a.txt", "[Untitled]"};
  // The handler keeps the two fixed entries and rebuilds the rest. It deletes at index 2 until two
  // are left, because later entries move down with each deletion.
  Tabs->OnPopup = [&](TObject*) {
    while (Tabs->Items().Count() > 2) delete Tabs->Items().Items(2);
    for (size_t I = 0; I < Pages.size(); ++I) {
      TMenuItem* Entry = AddItem(Tabs->Items(), Pages[I]);
      Entry->SetTag(static_cast<int64_t>(I));
      Entry->SetChecked(I == 1);
    }
  };
  Tabs->Popup(10, 20);
  Pages.push_back("b.txt");
  Tabs->Popup(30, 40);
  ASSERT_EQ(WS.MenuSide.Popups().size(), 2u);
  // The record starts with the point, followed by the entries as they stand after OnPopup has run,
  // so the pages added there are part of it.
  EXPECT_EQ(WS.MenuSide.Popups()[0], "10,20\n&Close Page Ctrl+F4\n-\na.txt\n[Untitled] [x]\n");
  EXPECT_EQ(WS.MenuSide.Popups()[1], "30,40\n&Close Page Ctrl+F4\n-\na.txt\n[Untitled] [x]\nb.txt\n");
  // Index 4 is the third page after the two fixed entries, and its tag is its index in Pages.
  EXPECT_EQ(Tabs->Items().Items(4)->Tag(), 2);
}

TEST_F(PopupMenus, PopupComponentIsForgottenWhenTheControlGoes) {
  auto* Menu2 = new TPopupMenu(Form);
  auto* Control = new TPanel(Form);
  Menu2->SetPopupComponent(Control);
  EXPECT_EQ(Menu2->PopupComponent(), Control);
  // Control and menu share the form as owner. Foreign, below, has no owner, so the menu cannot
  // rely on a common owner to learn that the control has gone.
  delete Control;
  EXPECT_EQ(Menu2->PopupComponent(), nullptr);
  // The same across owners.
  auto* Foreign = new TPanel(nullptr);
  Menu2->SetPopupComponent(Foreign);
  delete Foreign;
  EXPECT_EQ(Menu2->PopupComponent(), nullptr);
}

}  // namespace
