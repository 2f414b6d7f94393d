// Menus: trees of TMenuItem, a form's main menu and pop-up menus.
#pragma once

#include "platform/ActnList.h"
#include "platform/Component.h"
#include "platform/ShortCuts.h"
#include "platform/WSMenus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCustomForm;
class TImageList;
class TMenu;

class EMenuError : public Exception {
  using Exception::Exception;
};

// One entry of a menu, or a sub-menu when it has sub-items. The caption marks the mnemonic with
// "&" ("&&" is a plain "&"); the caption "-" makes a separator. An item bound to an action shows
// the action's caption, hint, shortcut, image, enabling, check mark and visibility, each time the
// action changes; setting one of them on the item holds until the action changes again.
class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* AOwner);
  // Frees the sub-items and leaves the parent.
  ~TMenuItem() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool IsLine() const { return FCaption == "-"; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  // A click toggles the check mark.
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  // Into the image list of the item's menu; -1 for none.
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value);
  int64_t Tag() const { return FTag; }
  void SetTag(int64_t Value) { FTag = Value; }

  TBasicAction* Action() const { return FActionLink.Action(); }
  void SetAction(TBasicAction* Value) { FActionLink.SetAction(Value); }

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TMenuItem* Items(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)); }
  // -1 when Item is not a sub-item of this one.
  int32_t IndexOf(const TMenuItem* Item) const;
  // Item leaves its former parent first.
  void Add(TMenuItem* Item) { Insert(Count(), Item); }
  void Insert(int32_t Index, TMenuItem* Item);
  // Takes the sub-item out without freeing it; its owner (or whoever made it) frees it.
  void Delete(int32_t Index);
  void Remove(TMenuItem* Item);
  // Frees every sub-item.
  void Clear();
  TMenuItem* Parent() const { return FParent; }
  int32_t MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
  // The menu whose tree holds this item; none while it hangs in no menu.
  TMenu* GetParentMenu() const;

  // A sub-menu being opened runs OnClick, then lets the actions of its sub-items update
  // themselves. Any other enabled item toggles its check mark when AutoCheck, then runs OnClick,
  // or its action when it has no OnClick.
  virtual void Click();
  TNotifyEvent OnClick;
  // Lets the actions of the sub-items update themselves, as before the sub-menu shows.
  void InitiateActions();

  // The item and its parents are visible and enabled.
  bool IsReachable() const;
  // The first reachable item of this tree (this one included) with that shortcut, depth first.
  TMenuItem* FindShortCut(TShortCut Value);

  // The native item; none until the menu asks for it.
  TWSMenuItem* Handle() const { return FHandle.get(); }
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Makes the native items of the sub-items, and keeps them made while they change. The root
  // item of a menu receives its handle from the menu.
  void SetHandle(std::unique_ptr<TWSMenuItem> Value);
  void DestroyHandle();

private:
  friend class TMenu;
  void ActionChanged();
  void Changed();
  void CreateChildHandle(int32_t Index);
  void ParentChanged();

  std::string FCaption;
  TShortCut FShortCut = scNone;
  bool FChecked = false;
  bool FAutoCheck = false;
  bool FEnabled = true;
  bool FVisible = true;
  std::string FHint;
  int32_t FImageIndex = -1;
  int64_t FTag = 0;
  TActionLink FActionLink;
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on the root item only
  std::unique_ptr<TWSMenuItem> FHandle;
};

// The common part of main and pop-up menus: the root item whose sub-items are the menu's entries.
class TMenu : public TComponent {
public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;

  TMenuItem& Items() { return *FItems; }
  const TMenuItem& Items() const { return *FItems; }
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);

  // Clicks the item with that shortcut after its action updated itself; false when there is none
  // or it is disabled or hidden.
  bool IsShortCut(uint16_t Key, TShiftState Shift);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  // The native items show the new list's images.
  static void ImagesChanged(TMenuItem& Item);

  std::unique_ptr<TMenuItem> FItems;
  TImageList* FImages = nullptr;
};

// A form's menu bar.
class TMainMenu : public TMenu {
public:
  using TMenu::TMenu;

  // The form whose window shows the bar above its client area; none takes the bar away.
  TCustomForm* Form() const { return FForm; }
  void SetForm(TCustomForm* Value);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TCustomForm* FForm = nullptr;
};

// A menu shown at a point, usually for a control's right click.
class TPopupMenu : public TMenu {
public:
  using TMenu::TMenu;

  // Runs OnPopup, lets the actions of the entries update themselves and shows the menu at the
  // screen point.
  virtual void Popup(int32_t X, int32_t Y);
  // The control the menu was last shown for.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);

  TNotifyEvent OnPopup;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TComponent* FPopupComponent = nullptr;
  TWSPopupMenu* FPopupHandle = nullptr;  // the root item's handle, once made
};

// The shortcut search of a form, made before the focused control sees a key: the pop-up menus of
// the focused control and of its parents, the main menu shown on the form, then the form's action
// lists. True when an item or an action ran.
bool IsFormShortCut(TCustomForm& Form, uint16_t Key, TShiftState Shift);
