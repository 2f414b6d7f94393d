// Actions (commands with caption, hint, shortcut, image and enabling), action lists and the links clients follow them by.
#include "platform/ActnList.h"

#include "platform/ImgList.h"

#include <algorithm>

// Keeps both sides in step: FAction here and the FLinks of the action. Setting null only detaches
// and does not call FOnChange, which lets the destructor use it without calling back into its
// client.
void TActionLink::SetAction(TBasicAction* Value) {
  if (Value == FAction) return;
  if (FAction) std::erase(FAction->FLinks, this);
  FAction = Value;
  if (!FAction) return;
  FAction->FLinks.push_back(this);
  // Runs last, so the client already sees the new action. The callback must not be empty, as
  // calling an empty std::function throws.
  FOnChange();
}

bool TActionLink::Execute(TComponent* Client) {
  if (!FAction) return false;
  TBasicAction& Action = *FAction;
  // Restored also when the handler throws; a client freed meanwhile is not referred to again.
  struct TRestore {
    TBasicAction& A;
    TComponent* Previous;
    ~TRestore() { A.FActionComponent = Previous; }
  } Restore{Action, Action.FActionComponent};
  // The previous client is kept for nested runs: if the handler of one menu item runs the same
  // action through another, ActionComponent is the first item again afterwards.
  Action.FActionComponent = Client;
  return Action.Execute();
}

void TActionLink::Update() {
  if (FAction) FAction->Update();
}

TBasicAction::~TBasicAction() {
  // Clears the field directly, since SetAction would erase from FLinks while this loop walks it.
  // Clients are not told.
  for (TActionLink* L : FLinks) L->FAction = nullptr;
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  // True means that a handler was set and ran, not that it achieved anything.
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

bool TBasicAction::HandlesTarget(TObject*) { return false; }

void TBasicAction::UpdateTarget(TObject*) {}

void TBasicAction::ExecuteTarget(TObject*) {}

void TBasicAction::Change() {
  // A copy: a client may drop its link while it is told.
  std::vector<TActionLink*> Links = FLinks;
  // Each link is looked up again in the live list before it is called. The pointer is only
  // compared, so a link destroyed by an earlier callback is skipped without being touched.
  for (TActionLink* L : Links)
    if (std::find(FLinks.begin(), FLinks.end(), L) != FLinks.end()) L->FOnChange();
}

// Leaving the list here keeps it from holding a dangling pointer, and the destructor of
// TActionList depends on it.
TContainedAction::~TContainedAction() { SetActionList(nullptr); }

// The action's own OnExecute wins; the focused control and its parents are asked only when there
// is none.
bool TContainedAction::Execute() { return TBasicAction::Execute() || DispatchActionExecute(*this); }

bool TContainedAction::Update() { return TBasicAction::Update() || DispatchActionUpdate(*this); }

void TContainedAction::SetActionList(TActionList* Value) {
  if (Value == FActionList) return;
  if (FActionList) std::erase(FActionList->FActions, this);
  FActionList = Value;
  // Joins at the end, so moving an action to another list gives it the last place in the update
  // and shortcut order.
  if (FActionList) FActionList->FActions.push_back(this);
}

int32_t TContainedAction::Index() const { return FActionList ? FActionList->IndexOf(this) : -1; }

bool TCustomAction::Execute() {
  // The enabled state may date from the last idle cycle, so it is refreshed before the test below.
  Update();
  if (!FEnabled) return false;
  // Toggled before the handler runs, so the handler reads the new state. The mark stays toggled
  // even if nothing handles the action.
  if (FAutoCheck) SetChecked(!FChecked);
  return TContainedAction::Execute();
}

bool TCustomAction::Update() {
  bool Handled = TContainedAction::Update();
  // A handled update has already decided on enabling. If the focus leaves the editors, a bookmark
  // command without OnExecute finds no target and is disabled here.
  if (!Handled && FDisableIfNoHandler) SetEnabled(static_cast<bool>(OnExecute));
  return Handled;
}

template <class T>
void TCustomAction::SetProperty(T& Field, const T& Value) {
  // Updates run in every idle cycle, so without this test clients would be notified again and
  // again for unchanged values.
  if (Field == Value) return;
  Field = Value;
  Change();
}

void TCustomAction::SetCaption(const std::string& Value) { SetProperty(FCaption, Value); }
void TCustomAction::SetHint(const std::string& Value) { SetProperty(FHint, Value); }
void TCustomAction::SetShortCut(TShortCut Value) { SetProperty(FShortCut, Value); }
void TCustomAction::SetImageIndex(int32_t Value) { SetProperty(FImageIndex, Value); }
void TCustomAction::SetEnabled(bool Value) { SetProperty(FEnabled, Value); }
void TCustomAction::SetChecked(bool Value) { SetProperty(FChecked, Value); }
void TCustomAction::SetVisible(bool Value) { SetProperty(FVisible, Value); }

// Each deleted action removes itself from FActions through its destructor, which is what makes the
// loop end. Iterating over the vector instead would use invalid iterators.
TActionList::~TActionList() {
  while (!FActions.empty()) delete FActions.back();
}

int32_t TActionList::IndexOf(const TContainedAction* Action) const {
  auto It = std::find(FActions.begin(), FActions.end(), Action);
  return It == FActions.end() ? -1 : static_cast<int32_t>(It - FActions.begin());
}

void TActionList::SetImages(TImageList* Value) {
  if (FImages) RemoveFreeNotification(FImages);
  FImages = Value;
  // Asks to be told when the image list is freed, so that Notification can drop the pointer.
  if (FImages) FImages->FreeNotification(this);
}

bool TActionList::IsShortCut(uint16_t Key, TShiftState Shift) {
  TShortCut Wanted = ShortCut(Key, Shift);
  // Actions without a shortcut hold scNone, so without this test such a key would run the first of
  // them.
  if (Wanted == scNone) return false;
  // A copy: an action may free others, or the list, while it runs.
  std::vector<TContainedAction*> Actions = FActions;
  for (TContainedAction* A : Actions) {
    auto* Custom = dynamic_cast<TCustomAction*>(A);
    // A disabled or unhandled action returns false and the search goes on, so several actions can
    // share a shortcut and the first that can run takes it.
    if (Custom && Custom->ShortCut() == Wanted && Custom->Execute()) return true;
  }
  return false;
}

void TActionList::UpdateActions() {
  // Updates may add or remove actions, so the loop walks a copy and skips those no longer in the
  // list; IndexOf only compares pointers.
  std::vector<TContainedAction*> Actions = FActions;
  for (TContainedAction* A : Actions)
    if (IndexOf(A) >= 0) A->Update();
}

void TActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void UpdateOwnedActionLists(TComponent& Owner) {
  for (int32_t I = 0; I < Owner.ComponentCount(); ++I)
    if (auto* List = dynamic_cast<TActionList*>(Owner.Components(I))) List->UpdateActions();
}

bool IsOwnedActionListShortCut(TComponent& Owner, uint16_t Key, TShiftState Shift) {
  // The first list that runs an action ends the search, so a key runs at most one action across
  // the lists.
  for (int32_t I = 0; I < Owner.ComponentCount(); ++I)
    if (auto* List = dynamic_cast<TActionList*>(Owner.Components(I)))
      if (List->IsShortCut(Key, Shift)) return true;
  return false;
}
