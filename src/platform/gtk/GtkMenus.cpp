// Menus of the GTK widget set: menu items with mnemonics, images, check marks and shortcut labels, menu bars and pop-up menus.
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/Menus.h"
#include "platform/gtk/GtkControls.h"
#include "platform/gtk/GtkMenus.h"
#include "platform/gtk/GtkWidgetSet.h"

#include <iterator>

namespace {

// Shows the program's menu items as GTK widgets and brings the user's choices back to them. A
// TGtkMenuItem stands either for a whole menu (a bar or a pop-up, the root) or for one entry,
// whose widget is plain, checkable or a separator as the item's state demands. Update refreshes
// the entry, or goes through Rebuild when it needs another kind of widget; sub-menus are made when
// the first child is inserted. Signals carry a plain pointer to the object, so they are
// disconnected before it goes.
struct TKeyval {
  uint16_t Key;
  guint Keyval;
};

// Keys outside the runs of letters, digits and function keys, which KeyToKeyval works out by
// offset.
constexpr TKeyval NamedKeys[] = {
    {VK_BACK, GDK_KEY_BackSpace}, {VK_TAB, GDK_KEY_Tab},   {VK_RETURN, GDK_KEY_Return},  {VK_ESCAPE, GDK_KEY_Escape},
    {VK_SPACE, GDK_KEY_space},    {VK_PRIOR, GDK_KEY_Page_Up}, {VK_NEXT, GDK_KEY_Page_Down}, {VK_END, GDK_KEY_End},
    {VK_HOME, GDK_KEY_Home},      {VK_LEFT, GDK_KEY_Left}, {VK_UP, GDK_KEY_Up},          {VK_RIGHT, GDK_KEY_Right},
    {VK_DOWN, GDK_KEY_Down},      {VK_INSERT, GDK_KEY_Insert}, {VK_DELETE, GDK_KEY_Delete},
};

// The keyval a shortcut's key shows as; 0 when it has none.
guint KeyToKeyval(uint16_t Key) {
  // Both sides number the letters without gaps: VK_A + 2 gives GDK_KEY_A + 2, the keyval of C.
  if (Key >= VK_A && Key <= VK_Z) return GDK_KEY_A + (Key - VK_A);
  if (Key >= VK_0 && Key <= VK_0 + 9) return GDK_KEY_0 + (Key - VK_0);
  if (Key >= VK_F1 && Key < VK_F1 + 24) return GDK_KEY_F1 + (Key - VK_F1);
  for (const auto& K : NamedKeys)
    if (K.Key == Key) return K.Keyval;
  return 0;
}

GdkModifierType ShiftToModifiers(TShiftState Shift) {
  unsigned M = 0;
  if (Shift.Contains(ssShift)) M |= GDK_SHIFT_MASK;
  if (Shift.Contains(ssCtrl)) M |= GDK_CONTROL_MASK;
  // Alt is conventionally the first modifier on X11.
  if (Shift.Contains(ssAlt)) M |= GDK_MOD1_MASK;
  if (Shift.Contains(ssMeta)) M |= GDK_META_MASK;
  return static_cast<GdkModifierType>(M);
}

}  // namespace

// Turns "&" marks into GTK's "_" marks: "&Save_As && Exit" becomes "_Save__As & Exit". Going byte
// by byte is fine for UTF-8, as neither character occurs inside a longer sequence.
std::string GtkMnemonic(const std::string& Caption) {
  std::string Result;
  for (size_t I = 0; I < Caption.size(); ++I) {
    // Doubled, or GTK would take it for a mnemonic mark.
    if (Caption[I] == '_') {
      Result += "__";
    } else if (Caption[I] == '&') {
      // The length check comes first, so a single "&" at the very end never looks past the
      // caption.
      if (I + 1 < Caption.size() && Caption[I + 1] == '&')
        Result += '&', ++I;
      else
        Result += '_';
    } else {
      Result += Caption[I];
    }
  }
  return Result;
}

// The image is null without a list or an icon name. Otherwise it has a floating reference, which
// the container it is packed into takes over.
GtkWidget* GtkImageOf(TImageList* Images, int32_t Index) {
  std::string Name = Images ? Images->IconName(Index) : std::string();
  if (Name.empty()) return nullptr;
  // The theme's full-colour icon if it has one, else its symbolic one.
  TGObjectPtr<GIcon> Icon(g_themed_icon_new_with_default_fallbacks(Name.c_str()));
  GtkWidget* Image = gtk_image_new_from_gicon(Icon.get(), GTK_ICON_SIZE_MENU);
  // Overrides the menu icon size given above, so the image follows the list's width.
  gtk_image_set_pixel_size(GTK_IMAGE(Image), Images->Width());
  return Image;
}

TGtkMenuItem::TGtkMenuItem(TMenuItem& Item, GtkWidget* Shell) : FItem(Item), FIsRoot(Shell != nullptr) {
  if (FIsRoot) {
    // Sinking makes the floating reference our own, so the widget stays valid whatever its
    // container does.
    FWidget.reset(GTK_WIDGET(g_object_ref_sink(Shell)));
    gtk_widget_set_no_show_all(Shell, TRUE);
    return;
  }
  Rebuild();
}

TGtkMenuItem::~TGtkMenuItem() {
  // GTK can hold references of its own to the widgets, so they may outlive this object.
  if (FSubMenu) g_signal_handlers_disconnect_by_data(FSubMenu.get(), this);
  if (FWidget) g_signal_handlers_disconnect_by_data(FWidget.get(), this);
}

TGtkMenuItem::TKind TGtkMenuItem::WantedKind() const {
  if (FItem.IsLine()) return kSeparator;
  // An AutoCheck item is checkable even while unmarked. Any other gets a check widget only once it
  // is checked, which makes Update rebuild it.
  return FItem.Checked() || FItem.AutoCheck() ? kCheck : kPlain;
}

void TGtkMenuItem::Rebuild() {
  FKind = WantedKind();
  GtkWidget* W = FKind == kSeparator ? gtk_separator_menu_item_new()
                 : FKind == kCheck   ? gtk_check_menu_item_new()
                                     : gtk_menu_item_new();
  g_object_ref_sink(W);
  gtk_widget_set_no_show_all(W, TRUE);
  g_signal_connect(W, "activate", G_CALLBACK(Activated), this);
  g_signal_connect(W, "select", G_CALLBACK(Selected), this);
  g_signal_connect(W, "deselect", G_CALLBACK(Deselected), this);
  if (FWidget) {
    // Same place in the same menu, same sub-menu.
    GtkWidget* Shell = gtk_widget_get_parent(FWidget.get());
    int Position = -1;
    if (Shell) {
      GList* Children = gtk_container_get_children(GTK_CONTAINER(Shell));
      Position = g_list_index(Children, FWidget.get());
      // Frees the list only; the children belong to the menu.
      g_list_free(Children);
    }
    // A menu can be attached to one item at a time, so it leaves the old widget before joining the
    // new one. FSubMenu's reference keeps it alive in between.
    if (FSubMenu) gtk_menu_item_set_submenu(GTK_MENU_ITEM(FWidget.get()), nullptr);
    g_signal_handlers_disconnect_by_data(FWidget.get(), this);
    FWidget.reset(W);
    // The new widget is empty; with the old record kept, ShowContent would see no change and add
    // no label.
    FShown.reset();
    if (Shell) gtk_menu_shell_insert(GTK_MENU_SHELL(Shell), W, Position);
    if (FSubMenu) gtk_menu_item_set_submenu(GTK_MENU_ITEM(W), FSubMenu.get());
  } else {
    FWidget.reset(W);
  }
  ShowState();
}

void TGtkMenuItem::Update() {
  if (FIsRoot) return;
  if (WantedKind() != FKind) return Rebuild();
  ShowState();
}

void TGtkMenuItem::ShowState() {
  GtkWidget* W = FWidget.get();
  if (FKind != kSeparator) ShowContent();
  if (FKind == kCheck) SetActive(FItem.Checked());
  gtk_widget_set_sensitive(W, FItem.Enabled());
  gtk_widget_set_visible(W, FItem.Visible());
  // An entry whose last child is gone becomes an ordinary one that can be clicked. Shell makes a
  // new sub-menu if children return.
  if (FSubMenu && FItem.Count() == 0) {
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(W), nullptr);
    g_signal_handlers_disconnect_by_data(FSubMenu.get(), this);
    FSubMenu.reset();
  }
}

void TGtkMenuItem::ShowContent() {
  TMenu* Menu = FItem.GetParentMenu();
  TImageList* Images = Menu ? Menu->Images() : nullptr;
  TContent Wanted{FItem.Caption(), Images ? Images->IconName(FItem.ImageIndex()) : std::string(),
                  Images ? Images->Width() : 0, FItem.ShortCut()};
  // A change of the mark, enabled state or visibility alone leaves the label and image as they
  // are.
  if (FShown == Wanted) return;
  FShown = Wanted;
  GtkWidget* W = FWidget.get();
  // A menu item holds a single child, so the old content has to go before the new box is added.
  if (GtkWidget* Old = gtk_bin_get_child(GTK_BIN(W))) gtk_widget_destroy(Old);
  GtkWidget* Box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  if (GtkWidget* Image = GtkImageOf(Images, FItem.ImageIndex())) gtk_box_pack_start(GTK_BOX(Box), Image, FALSE, FALSE, 0);
  GtkWidget* Label = gtk_accel_label_new("");
  gtk_label_set_text_with_mnemonic(GTK_LABEL(Label), GtkMnemonic(Wanted.Caption).c_str());
  gtk_label_set_xalign(GTK_LABEL(Label), 0);
  gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(Label), W);
  uint16_t Key = 0;
  TShiftState Shift;
  ShortCutToKey(Wanted.ShortCut, Key, Shift);
  // This only displays the shortcut; the key itself is handled by the form's window. Without a
  // keyval no shortcut is shown.
  if (guint Keyval = KeyToKeyval(Key)) gtk_accel_label_set_accel(GTK_ACCEL_LABEL(Label), Keyval, ShiftToModifiers(Shift));
  gtk_box_pack_start(GTK_BOX(Box), Label, TRUE, TRUE, 0);
  gtk_widget_show_all(Box);
  gtk_container_add(GTK_CONTAINER(W), Box);
}

void TGtkMenuItem::SetActive(bool Active) {
  // Setting the mark activates the item.
  GtkWidget* W = FWidget.get();
  // Unblocked, a mere update of the mark would run the item's Click as if the user had chosen it.
  g_signal_handlers_block_by_func(W, reinterpret_cast<gpointer>(Activated), this);
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(W), Active);
  g_signal_handlers_unblock_by_func(W, reinterpret_cast<gpointer>(Activated), this);
}

GtkWidget* TGtkMenuItem::Shell() {
  if (FIsRoot) return FWidget.get();
  if (!FSubMenu) {
    FSubMenu.reset(GTK_WIDGET(g_object_ref_sink(gtk_menu_new())));
    g_signal_connect(FSubMenu.get(), "show", G_CALLBACK(SubMenuShown), this);
    // Attached at once, so the entry opens the menu its children are about to be put into.
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(FWidget.get()), FSubMenu.get());
  }
  return FSubMenu.get();
}

void TGtkMenuItem::InsertChild(TWSMenuItem& Child, int32_t Index) {
  gtk_menu_shell_insert(GTK_MENU_SHELL(Shell()), dynamic_cast<TGtkMenuItem&>(Child).FWidget.get(), Index);
}

void TGtkMenuItem::Popup(int32_t X, int32_t Y) {
  // A rectangle of one pixel in root window coordinates; with both anchors north-west the menu's
  // top left corner lands on it.
  GdkRectangle At{X, Y, 1, 1};
  GdkWindow* Root = gdk_get_default_root_window();
  // May be null when no event is being handled; GTK accepts that.
  TEventPtr Trigger(gtk_get_current_event());
  gtk_menu_popup_at_rect(GTK_MENU(FWidget.get()), Root, &At, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                         Trigger.get());
}

void TGtkMenuItem::Activated(GtkMenuItem*, gpointer Data) {
  auto* Self = static_cast<TGtkMenuItem*>(Data);
  TMenuItem& Item = Self->FItem;
  if (Item.Count() > 0) return;  // a sub-menu: its opening is the click
  // GTK toggled the mark itself; the item decides.
  if (Self->FKind == kCheck) Self->SetActive(Item.Checked());
  // The handler may change the menu, so nothing of Self is used after the click.
  CallGuarded(&Item, [&Item] { Item.Click(); });
}

void TGtkMenuItem::SubMenuShown(GtkWidget*, gpointer Data) {
  // Runs at each opening, which lets the item's click handler bring the entries up to date.
  TMenuItem& Item = static_cast<TGtkMenuItem*>(Data)->FItem;
  CallGuarded(&Item, [&Item] { Item.Click(); });
}

void TGtkMenuItem::Selected(GtkMenuItem*, gpointer Data) {
  if (Application) Application->SetHint(GetLongHint(static_cast<TGtkMenuItem*>(Data)->FItem.Hint()));
}

void TGtkMenuItem::Deselected(GtkMenuItem*, gpointer) {
  // Moving along a menu deselects the old entry before selecting the next, so this does not wipe
  // out the new hint.
  if (Application) Application->SetHint("");
}

std::unique_ptr<TWSMenuItem> TGtkWidgetSet::CreateMenuItem(TMenuItem& Item) {
  return std::make_unique<TGtkMenuItem>(Item, nullptr);
}

std::unique_ptr<TWSMenuItem> TGtkWidgetSet::CreateMenuBar(TMenuItem& Items, TCustomForm& Form) {
  auto Bar = std::make_unique<TGtkMenuItem>(Items, gtk_menu_bar_new());
  // Shown here because Update returns early for a root and never sets its visibility.
  gtk_widget_show(Bar->Widget());
  GtkSetFormMenuBar(dynamic_cast<TWSForm&>(Form.Handle()), Bar->Widget());
  return Bar;
}

std::unique_ptr<TWSPopupMenu> TGtkWidgetSet::CreatePopupMenu(TMenuItem& Items) {
  return std::make_unique<TGtkMenuItem>(Items, gtk_menu_new());
}
