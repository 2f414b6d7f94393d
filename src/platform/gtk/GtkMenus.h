// TGtkMenuItem: a menu item, menu bar or pop-up menu of the GTK widget set, and the helpers menus and tool bars share.
#pragma once

#include "platform/WSMenus.h"
#include "platform/gtk/GtkWrappers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TImageList;
class TMenuItem;

// A widget this code made and placed: destroyed (taken out of its container) and unreferenced.
struct TWidgetRelease {
  void operator()(GtkWidget* W) const {
    gtk_widget_destroy(W);
    g_object_unref(W);
  }
};
using TOwnedWidget = std::unique_ptr<GtkWidget, TWidgetRelease>;
using TEventPtr = std::unique_ptr<GdkEvent, TReleaser<gdk_event_free>>;

// "&Save" becomes "_Save", "&&" a plain "&" and "_" a plain "_".
std::string GtkMnemonic(const std::string& Caption);
// The image at Index of Images at the list's size; none when it has none there.
GtkWidget* GtkImageOf(TImageList* Images, int32_t Index);

// A line of a menu (plain, check or separator item, with a sub-menu made when sub-items come),
// or, given its Shell, the root of a menu bar or pop-up menu.
class TGtkMenuItem : public TWSPopupMenu {
public:
  TGtkMenuItem(TMenuItem& Item, GtkWidget* Shell);
  ~TGtkMenuItem() override;
  TGtkMenuItem(const TGtkMenuItem&) = delete;
  TGtkMenuItem& operator=(const TGtkMenuItem&) = delete;

  void Update() override;
  void InsertChild(TWSMenuItem& Child, int32_t Index) override;
  void Popup(int32_t X, int32_t Y) override;

  GtkWidget* Widget() const { return FWidget.get(); }
  // The menu the sub-items sit in; none before the first one came.
  GtkWidget* SubMenu() const { return FSubMenu.get(); }

private:
  enum TKind { kPlain, kCheck, kSeparator };
  TKind WantedKind() const;
  // Makes the widget of the wanted kind, in place of the old one.
  void Rebuild();
  void ShowState();
  // The image and the label with its shortcut, made again only when one of them changed.
  void ShowContent();
  // Sets the mark without running the item.
  void SetActive(bool Active);
  GtkWidget* Shell();

  static void Activated(GtkMenuItem*, gpointer Data);
  static void SubMenuShown(GtkWidget*, gpointer Data);
  static void Selected(GtkMenuItem*, gpointer Data);
  static void Deselected(GtkMenuItem*, gpointer Data);

  TMenuItem& FItem;
  bool FIsRoot;
  TKind FKind = kPlain;
  TOwnedWidget FWidget;
  TOwnedWidget FSubMenu;
  // What the content shows; an item's state changes far more often than its text.
  struct TContent {
    std::string Caption, IconName;
    int32_t IconSize = 0;
    uint16_t ShortCut = 0;
    bool operator==(const TContent&) const = default;
  };
  std::optional<TContent> FShown;
};
