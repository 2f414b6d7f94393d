// Actions (commands with caption, hint, shortcut, image and enabling), action lists and the links clients follow them by.
#pragma once

#include "platform/Component.h"
#include "platform/ShortCuts.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TActionList;
class TBasicAction;
class TImageList;

// Held by a client (menu item, tool button) to follow an action: OnChange runs when the action
// is set and each time one of its properties changes. The action clears the link when it goes.
class TActionLink {
public:
  explicit TActionLink(std::function<void()> OnChange) : FOnChange(std::move(OnChange)) {}
  ~TActionLink() { SetAction(nullptr); }
  TActionLink(const TActionLink&) = delete;
  TActionLink& operator=(const TActionLink&) = delete;

  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* Value);
  // Runs the action on behalf of Client; false when nothing handled it.
  bool Execute(TComponent* Client);
  // Lets the action bring its state up to date, as before a menu opens.
  void Update();

private:
  friend class TBasicAction;
  TBasicAction* FAction = nullptr;
  std::function<void()> FOnChange;
};

// A command that may run on its own (OnExecute) or act on a target: the focused control or one of
// its parents, for actions that override the target methods.
class TBasicAction : public TComponent {
public:
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
  ~TBasicAction() override;

  // Runs OnExecute; false when it is not set.
  virtual bool Execute();
  // Runs OnUpdate; false when it is not set.
  virtual bool Update();
  virtual bool HandlesTarget(TObject* Target);
  virtual void UpdateTarget(TObject* Target);
  virtual void ExecuteTarget(TObject* Target);

  // The client (menu item, tool button) whose click is running the action; none otherwise.
  TComponent* ActionComponent() const { return FActionComponent; }

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

protected:
  // Tells every linked client that a property changed.
  void Change();

private:
  friend class TActionLink;
  std::vector<TActionLink*> FLinks;
  TComponent* FActionComponent = nullptr;
};

// An action that may belong to an action list. When neither the list nor OnExecute / OnUpdate
// handle it, it is offered to the focused control of the active form and then to its parents.
class TContainedAction : public TBasicAction {
public:
  explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  ~TContainedAction() override;

  bool Execute() override;
  bool Update() override;

  TActionList* ActionList() const { return FActionList; }
  void SetActionList(TActionList* Value);
  // Position in its list; -1 without one.
  int32_t Index() const;
  const std::string& Category() const { return FCategory; }
  void SetCategory(const std::string& Value) { FCategory = Value; }

private:
  TActionList* FActionList = nullptr;
  std::string FCategory;
};

// An action with the properties its clients show. A hint is "short|long"; one without "|" is both.
class TCustomAction : public TContainedAction {
public:
  explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

  // Brings the state up to date first; a disabled action does not run. With AutoCheck the check
  // mark toggles before it runs.
  bool Execute() override;
  // When nothing handles the update and DisableIfNoHandler is set, the action is enabled exactly
  // when it has an OnExecute.
  bool Update() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value) { FAutoCheck = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool DisableIfNoHandler() const { return FDisableIfNoHandler; }
  void SetDisableIfNoHandler(bool Value) { FDisableIfNoHandler = Value; }

private:
  template <class T>
  void SetProperty(T& Field, const T& Value);

  std::string FCaption;
  std::string FHint;
  TShortCut FShortCut = scNone;
  int32_t FImageIndex = -1;
  bool FEnabled = true;
  bool FChecked = false;
  bool FAutoCheck = false;
  bool FVisible = true;
  bool FDisableIfNoHandler = true;
};

class TAction : public TCustomAction {
public:
  using TCustomAction::TCustomAction;
};

// Holds actions; freeing the list frees them.
class TActionList : public TComponent {
public:
  explicit TActionList(TComponent* AOwner) : TComponent(AOwner) {}
  ~TActionList() override;

  int32_t ActionCount() const { return static_cast<int32_t>(FActions.size()); }
  TContainedAction* Actions(int32_t Index) const { return FActions.at(static_cast<size_t>(Index)); }
  int32_t IndexOf(const TContainedAction* Action) const;

  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);

  // Runs the first enabled action whose shortcut is Key with Shift; false when none ran.
  bool IsShortCut(uint16_t Key, TShiftState Shift);
  // Update of every action, in list order: what the idle cycle does.
  void UpdateActions();

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TContainedAction;
  std::vector<TContainedAction*> FActions;
  TImageList* FImages = nullptr;
};

// The idle update of a form: every action of every action list the form owns updates itself.
void UpdateOwnedActionLists(TComponent& Owner);
// The action lists Owner owns, in creation order, each asked IsShortCut until one runs an action.
bool IsOwnedActionListShortCut(TComponent& Owner, uint16_t Key, TShiftState Shift);

// Offers the action to the focused control of the active form, then to each of its parents:
// the first whose ExecuteAction / UpdateAction handles it ends the search. False when none did.
bool DispatchActionExecute(TBasicAction& Action);
bool DispatchActionUpdate(TBasicAction& Action);
