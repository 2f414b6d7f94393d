// Tests of menus and tool bars on a real X display: a form's menu bar, native items in step, keyboard shortcuts, tool buttons.
#include "GtkTest.h"
#include "platform/gtk/GtkWidgetSet.h"

#include "gtk/support/GtkTestInput.h"
#include "platform/ActnList.h"
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/Menus.h"
#include "platform/ToolBar.h"
#include "platform/gtk/GtkControls.h"
#include "platform/gtk/GtkMenus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A control that records the keys it is given.
class TKeyLog : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::vector<uint16_t> Keys;

protected:
  // Key is a reference that the inherited handler may change, so the code is recorded before it is
  // passed on.
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    Keys.push_back(Key);
    TCustomControl::KeyDown(Key, Shift);
  }
};

// Every component is created with the form as its owner, and the destructor deletes just the form.
// The menu is not attached here: a test that wants a menu bar fills Menu and calls SetForm itself.
class GtkMenus : public GtkTest {
protected:
  GtkMenus() {
    // A critical warning of GTK is a fault of ours.
    FFatal = g_log_set_always_fatal(GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_FATAL_MASK));
    // The log mask is already in force when the first component is made, so a critical message
    // during construction ends the process too.
    Form = App.CreateForm<TCustomForm>();
    Images = new TImageList(Form);
    Menu = new TMainMenu(Form);
    Form->SetBounds(0, 0, 400, 300);
    AddStockImages(*Images);
    Menu->SetImages(Images);
  }
  ~GtkMenus() override {
    delete Form;
    // The mask belongs to the whole process, so the old one is put back for later tests, but not
    // before the form is gone: criticals raised while the widgets are destroyed still count.
    g_log_set_always_fatal(FFatal);
  }

  // Appends at the end of Parent, so the order of calls gives the index that Items(n) takes later.
  // The form owns the item, whichever parent it hangs under.
  TMenuItem* AddItem(TMenuItem& Parent, const std::string& Caption) {
    auto* Item = new TMenuItem(Form);
    Item->SetCaption(Caption);
    Parent.Add(Item);
    return Item;
  }

  static GtkWidget* NativeOf(const TMenuItem& Item) { return dynamic_cast<TGtkMenuItem&>(*Item.Handle()).Widget(); }

  // The native item holds a box with the label as its last child, after an image if there is one;
  // taking the last child works in both cases. Freeing the list leaves the widgets alone, as they
  // belong to the box.
  static GtkAccelLabel* LabelOf(const TMenuItem& Item) {
    GtkWidget* Box = gtk_bin_get_child(GTK_BIN(NativeOf(Item)));
    GList* Children = gtk_container_get_children(GTK_CONTAINER(Box));
    GtkAccelLabel* Label = GTK_ACCEL_LABEL(g_list_last(Children)->data);
    g_list_free(Children);
    return Label;
  }

  // Runs the loop until Done holds, or for at most five seconds.
  void RunUntil(const std::function<bool()>& Done) {
    bool TimedOut = false;
    // The loop below blocks while it waits for an event. This timer wakes it after five seconds
    // even when nothing else happens, so a condition that never comes true fails the test instead
    // of hanging it.
    guint Timeout = g_timeout_add(5000, [](gpointer Flag) {
      *static_cast<bool*>(Flag) = true;
      return G_SOURCE_REMOVE;
    }, &TimedOut);
    while (!Done() && !TimedOut) g_main_context_iteration(nullptr, TRUE);
    // A timer that fired has removed itself, and removing it again would log a critical message,
    // fatal under this fixture. One that has not fired must go, as it would write to TimedOut
    // after this function returned.
    if (!TimedOut) g_source_remove(Timeout);
    EXPECT_TRUE(Done()) << "the loop did not get there";
  }

  TCustomForm* Form = nullptr;
  TImageList* Images = nullptr;
  TMainMenu* Menu = nullptr;

private:
  // The mask that was in force before the constructor changed it, kept for the destructor.
  GLogLevelFlags FFatal;
};

TEST_F(GtkMenus, FormWithAMainMenuRealizesTheBarAboveItsControlsWithItemsInStep) {
  TMenuItem* File = AddItem(Menu->Items(), "&File");
  TMenuItem* Open = AddItem(*File, "&Open");
  Open->SetShortCut(TextToShortCut("Ctrl+O"));
  Open->SetImageIndex(7);
  TMenuItem* Print = AddItem(*File, "&Print");
  Print->SetVisible(false);
  TMenuItem* Keep = AddItem(*File, "Keep &Backup && more");
  Keep->SetAutoCheck(true);
  Keep->SetChecked(true);
  // A caption of a lone dash makes a separator. It is item 3 of File, after Open 0, Print 1 and
  // Keep 2: the hidden Print keeps its place in the count.
  AddItem(*File, "-");
  auto* Panel = new TPanel(Form);
  Panel->SetParent(Form);
  Panel->SetAlign(alClient);
  Menu->SetForm(Form);
  Form->Show();
  GtkWidget* Bar = dynamic_cast<TGtkMenuItem&>(*Menu->Items().Handle()).Widget();
  // Allocations mean something once the widgets have been laid out, so both the bar and the panel
  // must be mapped before they are measured.
  RunUntil([&] { return gtk_widget_get_mapped(Bar) && gtk_widget_get_mapped(GtkCore(Panel->Handle()).Outer()); });

  GtkAllocation BarArea, PanelArea;
  gtk_widget_get_allocation(Bar, &BarArea);
  gtk_widget_get_allocation(GtkCore(Panel->Handle()).Outer(), &PanelArea);
  EXPECT_GT(BarArea.height, 0);
  EXPECT_GE(PanelArea.y, BarArea.y + BarArea.height) << "the client area lies below the bar";
  EXPECT_EQ(Form->ClientToScreen({0, 0}), Panel->ClientToScreen({0, 0})) << "the form's client origin is its client's";

  EXPECT_STREQ(gtk_label_get_label(GTK_LABEL(LabelOf(*Open))), "_Open");
  GList* Parts = gtk_container_get_children(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(NativeOf(*Open)))));
  EXPECT_TRUE(GTK_IS_IMAGE(Parts->data)) << "the image stands before the caption";
  g_list_free(Parts);
  // A single ampersand marks the mnemonic and becomes GTK's underscore, while a doubled one stands
  // for a literal ampersand: "&Backup && more" turns into "_Backup & more".
  EXPECT_STREQ(gtk_label_get_label(GTK_LABEL(LabelOf(*Keep))), "Keep _Backup & more");
  guint Key = 0;
  GdkModifierType Mods{};
  gtk_accel_label_get_accel(LabelOf(*Open), &Key, &Mods);
  EXPECT_EQ(Key, static_cast<guint>(GDK_KEY_O));
  EXPECT_EQ(Mods, GDK_CONTROL_MASK);
  EXPECT_FALSE(gtk_widget_get_visible(NativeOf(*Print))) << "showing the window shows no hidden item";
  EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(NativeOf(*File->Items(3))));

  // The native check item runs the item once, and its mark is the item's.
  int Clicks = 0;
  Keep->OnClick = [&](TObject*) { ++Clicks; };
  gtk_menu_item_activate(GTK_MENU_ITEM(NativeOf(*Keep)));
  EXPECT_EQ(Clicks, 1);
  // The item began checked, so one toggle leaves it unchecked. Had both the native item and the
  // program's item toggled it, it would be checked again.
  EXPECT_FALSE(Keep->Checked());
  EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(NativeOf(*Keep))));
  Keep->SetAutoCheck(false);
  Keep->SetChecked(true);  // a mark set by the program does not click the item
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(NativeOf(*Keep))));
  // GTK flips a check item's mark by itself on activation. Without auto-check the item stays
  // checked, so the native mark has to end up back in line with it. Clicks going from 1 to 2 also
  // shows that SetChecked above ran no click.
  gtk_menu_item_activate(GTK_MENU_ITEM(NativeOf(*Keep)));
  EXPECT_EQ(Clicks, 2);
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(NativeOf(*Keep)))) << "the handler left it checked";

  // A sub-menu runs its OnClick as it opens.
  int Opened = 0;
  File->OnClick = [&](TObject*) { ++Opened; };
  GtkWidget* Sub = dynamic_cast<TGtkMenuItem&>(*File->Handle()).SubMenu();
  // Showing the sub-menu's widget emits its show signal at once, so the count can be checked
  // without running the loop.
  gtk_widget_show(Sub);
  EXPECT_EQ(Opened, 1);
  gtk_widget_hide(Sub);
}

// An item shows each change; its label is made again only for a change of what the label or
// the image shows, not for one of its state (enabled, visible, checked), which idle updates
// set over and over.
TEST_F(GtkMenus, AnItemShowsEachChangeAndRemakesItsLabelOnlyForNewText) {
  TMenuItem* File = AddItem(Menu->Items(), "&File");
  TMenuItem* Item = AddItem(*File, "&Open");
  Item->SetShortCut(TextToShortCut("Ctrl+O"));
  Item->SetImageIndex(7);
  Menu->SetForm(Form);
  struct TCase {
    const char* Change;
    std::function<void()> Apply;
    // Whether the change is expected to leave a different label widget in the item.
    bool NewLabel;
    const char* Label;
    guint Key;
    bool Image;
  };
  // The cases build on each other and their order matters: the new caption "_Close" stays for all
  // later rows, and Ctrl+W for those after the shortcut changes. Checking and unchecking swap the
  // native item between a plain and a check item, which is why these two state changes do expect a
  // new label.
  const TCase Cases[] = {
      {"disabled", [&] { Item->SetEnabled(false); }, false, "_Open", GDK_KEY_O, true},
      {"enabled", [&] { Item->SetEnabled(true); }, false, "_Open", GDK_KEY_O, true},
      {"hidden and shown", [&] { Item->SetVisible(false), Item->SetVisible(true); }, false, "_Open", GDK_KEY_O, true},
      {"same caption", [&] { Item->SetCaption("&Open"); }, false, "_Open", GDK_KEY_O, true},
      {"new caption", [&] { Item->SetCaption("&Close"); }, true, "_Close", GDK_KEY_O, true},
      {"new shortcut", [&] { Item->SetShortCut(TextToShortCut("Ctrl+W")); }, true, "_Close", GDK_KEY_W, true},
      {"no image", [&] { Item->SetImageIndex(-1); }, true, "_Close", GDK_KEY_W, false},
      {"checked", [&] { Item->SetChecked(true); }, true, "_Close", GDK_KEY_W, false},
      {"unchecked: a plain item again", [&] { Item->SetChecked(false); }, true, "_Close", GDK_KEY_W, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Change);
    // A mark on the label, as a new one may take the old one's address.
    g_object_set_data(G_OBJECT(LabelOf(*Item)), "shown-before", Item);
    C.Apply();
    GtkAccelLabel* After = LabelOf(*Item);
    // A label that was kept still carries the mark, and a new one has none, so a missing mark must
    // coincide with NewLabel.
    EXPECT_EQ(g_object_get_data(G_OBJECT(After), "shown-before") == nullptr, C.NewLabel);
    EXPECT_STREQ(gtk_label_get_label(GTK_LABEL(After)), C.Label);
    guint Key = 0;
    GdkModifierType Mods{};
    gtk_accel_label_get_accel(After, &Key, &Mods);
    EXPECT_EQ(Key, C.Key);
    GList* Parts = gtk_container_get_children(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(NativeOf(*Item)))));
    EXPECT_EQ(GTK_IS_IMAGE(Parts->data), C.Image);
    g_list_free(Parts);
    EXPECT_EQ(gtk_widget_get_sensitive(NativeOf(*Item)), Item->Enabled());
    EXPECT_EQ(gtk_widget_get_visible(NativeOf(*Item)), Item->Visible());
    // A plain item has no mark to ask for and counts as unchecked; the type test comes first so
    // that the cast is not tried on it.
    EXPECT_EQ(GTK_IS_CHECK_MENU_ITEM(NativeOf(*Item)) &&
                  gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(NativeOf(*Item))),
              Item->Checked());
  }
}

TEST_F(GtkMenus, PopupMenuShowsAtThePointAndItsEntriesRun) {
  Form->Show();
  RunUntil([&] { return gtk_widget_get_mapped(GtkCore(Form->Handle()).Outer()); });
  auto* Popup = new TPopupMenu(Form);
  TMenuItem* Close = AddItem(Popup->Items(), "&Close Page");
  int Closed = 0;
  Close->OnClick = [&](TObject*) { ++Closed; };
  Popup->Popup(60, 70);
  GtkWidget* Native = dynamic_cast<TGtkMenuItem&>(*Popup->Items().Handle()).Widget();
  RunUntil([&] { return gtk_widget_get_mapped(Native); });
  gtk_menu_item_activate(GTK_MENU_ITEM(NativeOf(*Close)));
  EXPECT_EQ(Closed, 1);
  // Activating an item directly emits its signal but does not close the menu, so it is taken down
  // here.
  gtk_menu_popdown(GTK_MENU(Native));
}

TEST_F(GtkMenus, AcceleratorTypedOnTheKeyboardRunsTheActionOnceAndNotTheFocusedControl) {
  auto* Edit = new TKeyLog(Form);
  Edit->SetParent(Form);
  Edit->SetAlign(alClient);
  Edit->SetTabStop(true);
  auto* List = new TActionList(Form);
  auto* Open = new TAction(Form);
  Open->SetActionList(List);
  Open->SetCaption("&Open");
  Open->SetShortCut(TextToShortCut("Ctrl+O"));
  int Runs = 0;
  Open->OnExecute = [&](TObject*) { ++Runs; };
  // The action can now be reached both through the form's action list and through the menu item.
  // The single run expected below shows that one key press does not trigger both.
  AddItem(*AddItem(Menu->Items(), "&File"), "")->SetAction(Open);
  Menu->SetForm(Form);
  Form->Show();
  Edit->SetFocus();
  RunUntil([&] { return GtkRealized(*Edit); });
  GtkSendWindowFocus(*Form, true);

  GtkSendKey(*Form, U'o', {ssCtrl});
  GtkSendKey(*Form, U'x');
  EXPECT_EQ(Runs, 1);
  // VK_A + 23 is the key X, 65 + 23 = 88. Its arrival proves that the control had the focus, so
  // the missing O was held back by the shortcut and not lost.
  EXPECT_EQ(Edit->Keys, std::vector<uint16_t>{VK_A + 23}) << "the shortcut's key never reached the control";
}

TEST_F(GtkMenus, ToolButtonsShowThemedImagesAndRunTheirActions) {
  GtkIconTheme* Theme = gtk_icon_theme_get_default();
  for (int32_t I = 0; I < Images->Count(); ++I) {
    if (Images->IconName(I).empty()) continue;
    // The default fallbacks shorten a name at its dashes: "a-b-c" is also looked up as "a-b" and
    // "a", so a theme with a more general icon passes.
    TGObjectPtr<GIcon> Icon(g_themed_icon_new_with_default_fallbacks(Images->IconName(I).c_str()));
    TGObjectPtr<GtkIconInfo> Info(gtk_icon_theme_lookup_by_gicon(Theme, Icon.get(), 16, GtkIconLookupFlags(0)));
    EXPECT_TRUE(Info) << "the icon theme has no " << Images->IconName(I);
  }

  auto* Bar = new TToolBar(Form);
  Bar->SetParent(Form);
  Bar->SetImages(Images);
  auto* Cut = new TAction(Form);
  Cut->SetImageIndex(0);
  int Cuts = 0;
  Cut->OnExecute = [&](TObject*) { ++Cuts; };
  auto* Button = new TToolButton(Form);
  Button->SetParent(Bar);
  Button->SetAction(Cut);
  auto* Sep = new TToolButton(Form);
  Sep->SetStyle(tbsSeparator);
  Sep->SetParent(Bar);
  Form->Show();
  GtkWidget* Slot = GtkCore(Button->Handle()).Outer();
  RunUntil([&] { return gtk_widget_get_mapped(Slot); });
  GList* Children = gtk_container_get_children(GTK_CONTAINER(Slot));
  // An empty list is a null pointer, so the test has to stop here before Children->data is read.
  ASSERT_EQ(g_list_length(Children), 1u);
  GtkWidget* Native = GTK_WIDGET(Children->data);
  g_list_free(Children);
  ASSERT_TRUE(GTK_IS_BUTTON(Native));
  EXPECT_TRUE(GTK_IS_IMAGE(gtk_bin_get_child(GTK_BIN(Native))));
  GtkAllocation A;
  gtk_widget_get_allocation(Slot, &A);
  // The slot takes the size the tool bar sets for its buttons, whatever size the native button
  // inside would ask for.
  EXPECT_EQ(A.width, Bar->ButtonWidth());
  EXPECT_EQ(A.height, Bar->ButtonHeight());

  gtk_button_clicked(GTK_BUTTON(Native));
  EXPECT_EQ(Cuts, 1);
  Cut->SetEnabled(false);
  // Disabling the action must reach the native button at once, as no events are handled in
  // between.
  EXPECT_FALSE(gtk_widget_is_sensitive(Native));
}

}  // namespace
