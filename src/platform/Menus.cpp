// Menus: trees of TMenuItem, a form's main menu and pop-up menus.
#include "platform/Menus.h"

#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/WidgetSet.h"

#include <algorithm>

// Keeps a tree of menu items and, once a menu supplies a root handle, a matching tree of native
// items. Setters store a value and call Changed, which updates the native item if there is one;
// Insert and Delete keep both trees in step. TMainMenu makes its native tree when it gets a form,
// TPopupMenu at its first Popup. A key press goes from IsFormShortCut to a menu's IsShortCut,
// which finds the item, lets its action update it and clicks it.
TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FActionLink([this] { ActionChanged(); }) {}

TMenuItem::~TMenuItem() {
  // Native items go first, children before parents, so that no native call sees a freed item.
  DestroyHandle();
  Clear();
  if (FParent) FParent->Remove(this);
}

void TMenuItem::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (Value == FShortCut) return;
  FShortCut = Value;
  Changed();
}

void TMenuItem::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Changed();
}

void TMenuItem::SetAutoCheck(bool Value) {
  if (Value == FAutoCheck) return;
  FAutoCheck = Value;
  Changed();
}

void TMenuItem::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Changed();
}

void TMenuItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed();
}

void TMenuItem::SetImageIndex(int32_t Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Changed();
}

// Writes the fields directly instead of calling the setters, so the native item is updated once
// for the whole change. An action that is not a TCustomAction leaves the item as it is.
void TMenuItem::ActionChanged() {
  auto* A = dynamic_cast<TCustomAction*>(Action());
  if (!A) return;
  FCaption = A->Caption();
  FHint = A->Hint();
  FShortCut = A->ShortCut();
  FImageIndex = A->ImageIndex();
  FEnabled = A->Enabled();
  FChecked = A->Checked();
  FVisible = A->Visible();
  Changed();
}

void TMenuItem::Changed() {
  if (FHandle) FHandle->Update();
}

int32_t TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : static_cast<int32_t>(It - FItems.begin());
}

void TMenuItem::Insert(int32_t Index, TMenuItem* Item) {
  // Refuses the item itself and its ancestors: a cycle would keep the loops that climb FParent, as
  // in GetParentMenu, from ending.
  for (const TMenuItem* P = this; P; P = P->FParent)
    if (P == Item) throw EMenuError("A menu item cannot hold itself");
  // Leaving the old parent comes before the index check, so a move within one parent counts places
  // without the item: among three items, the highest valid index is 2.
  if (Item->FParent) Item->FParent->Remove(Item);
  if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  if (FHandle) CreateChildHandle(Index);
  Changed();
}

void TMenuItem::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
  TMenuItem* Item = FItems[static_cast<size_t>(Index)];
  // The native items of the whole branch go while the item is still linked here; the TMenuItem
  // objects themselves live on.
  Item->DestroyHandle();
  FItems.erase(FItems.begin() + Index);
  Item->FParent = nullptr;
  Changed();
}

void TMenuItem::Remove(TMenuItem* Item) {
  int32_t Index = IndexOf(Item);
  if (Index >= 0) Delete(Index);
}

// The loop ends because each deleted item's destructor calls Remove on its parent, which erases it
// from FItems.
void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* Root = this;
  while (Root->FParent) Root = Root->FParent;
  return Root->FMenu;
}

void TMenuItem::Click() {
  if (!FEnabled) return;
  if (!FItems.empty()) {
    if (OnClick) OnClick(this);
    InitiateActions();
    return;
  }
  // The mark changes before OnClick runs, so the handler sees the new state. An item with an
  // action is not toggled here, as ActionChanged copies the mark from the action.
  if (FAutoCheck && !Action()) SetChecked(!FChecked);
  if (OnClick)
    OnClick(this);
  else
    FActionLink.Execute(this);
}

void TMenuItem::InitiateActions() {
  // A copy: an update handler may change the menu.
  std::vector<TMenuItem*> Items = FItems;
  // IndexOf compares pointers only, so an item that an earlier update freed is skipped without
  // being touched.
  for (TMenuItem* Item : Items)
    if (IndexOf(Item) >= 0) Item->FActionLink.Update();
}

bool TMenuItem::IsReachable() const {
  for (const TMenuItem* P = this; P; P = P->FParent)
    if (!P->FEnabled || !P->FVisible) return false;
  return true;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut Value) {
  for (TMenuItem* Item : FItems) {
    if (Item->FShortCut == Value) return Item;
    if (TMenuItem* Found = Item->FindShortCut(Value)) return Found;
  }
  return nullptr;
}

void TMenuItem::SetHandle(std::unique_ptr<TWSMenuItem> Value) {
  DestroyHandle();
  FHandle = std::move(Value);
  if (!FHandle) return;
  for (int32_t I = 0; I < Count(); ++I) CreateChildHandle(I);
}

void TMenuItem::DestroyHandle() {
  // Sub-items release their native items first, since those were inserted into this one.
  for (TMenuItem* Item : FItems) Item->DestroyHandle();
  FHandle.reset();
}

// Needs FHandle to be set already. The new native item joins its parent before its own sub-items
// are made, so the branch is built from the top down.
void TMenuItem::CreateChildHandle(int32_t Index) {
  TMenuItem& Item = *FItems[static_cast<size_t>(Index)];
  Item.FHandle = RequireWidgetSet().CreateMenuItem(Item);
  FHandle->InsertChild(*Item.FHandle, Index);
  for (int32_t I = 0; I < Item.Count(); ++I) Item.CreateChildHandle(I);
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
  FItems->FMenu = this;
}

// The items go while the menu is still whole: they may ask for it.
TMenu::~TMenu() { FItems.reset(); }

// Setting the same list again is not skipped: ScaleImages does so after resizing a list, to make
// the native items update.
void TMenu::SetImages(TImageList* Value) {
  if (FImages) RemoveFreeNotification(FImages);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
  ImagesChanged(*FItems);
}

void TMenu::ImagesChanged(TMenuItem& Item) {
  Item.Changed();
  for (TMenuItem* Sub : Item.FItems) ImagesChanged(*Sub);
}

bool TMenu::IsShortCut(uint16_t Key, TShiftState Shift) {
  TShortCut Wanted = ShortCut(Key, Shift);
  // Items without a shortcut hold scNone, so searching for it would click the first of them.
  if (Wanted == scNone) return false;
  TMenuItem* Item = FItems->FindShortCut(Wanted);
  if (!Item) return false;
  // The update may enable, disable, show or hide the item, so it has to run before IsReachable is
  // asked.
  Item->FActionLink.Update();
  if (!Item->IsReachable()) return false;
  Item->Click();
  return true;
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void TMainMenu::SetForm(TCustomForm* Value) {
  if (Value == FForm) return;
  if (FForm) {
    Items().SetHandle(nullptr);
    RemoveFreeNotification(FForm);
  }
  FForm = Value;
  if (!FForm) return;
  FForm->FreeNotification(this);
  // The form's window has to exist before a menu bar is made for it.
  FForm->HandleNeeded();
  Items().SetHandle(RequireWidgetSet().CreateMenuBar(Items(), *FForm));
}

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FForm) SetForm(nullptr);
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  if (OnPopup) OnPopup(this);
  // Runs after OnPopup, so entries the handler adds have their actions updated too.
  Items().InitiateActions();
  if (!Items().HandleAllocated()) {
    std::unique_ptr<TWSPopupMenu> Handle = RequireWidgetSet().CreatePopupMenu(Items());
    // The plain pointer is taken before the move; the root item then owns the native menu, which
    // later calls reuse while it stays allocated.
    FPopupHandle = Handle.get();
    Items().SetHandle(std::move(Handle));
  }
  FPopupHandle->Popup(X, Y);
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (FPopupComponent) RemoveFreeNotification(FPopupComponent);
  FPopupComponent = Value;
  if (FPopupComponent) FPopupComponent->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  // The component is already going away, so the pointer is just cleared.
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

bool IsFormShortCut(TCustomForm& Form, uint16_t Key, TShiftState Shift) {
  for (TControl* C = Form.ActiveControl(); C; C = C->Parent())
    if (C->PopupMenu() && C->PopupMenu()->IsShortCut(Key, Shift)) return true;
  // Looks only at main menus that the form owns and that are set on this same form.
  for (int32_t I = 0; I < Form.ComponentCount(); ++I)
    if (auto* Menu = dynamic_cast<TMainMenu*>(Form.Components(I)); Menu && Menu->Form() == &Form)
      if (Menu->IsShortCut(Key, Shift)) return true;
  return IsOwnedActionListShortCut(Form, Key, Shift);
}
