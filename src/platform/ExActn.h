// The generic edit commands (cut, copy, paste, clear, undo, redo, select all): actions that find
// their operation by name on whatever control has the focus, and the holders that give plain
// edits and combo boxes those names.
#pragma once

#include "platform/ActnList.h"
#include "platform/Published.h"

#include <string>
#include <string_view>

class TCustomComboBox;
class TCustomEdit;
class TCustomTextEntry;
class TWinControl;

// A published method bound to the object it runs on.
struct TMethod {
  const TPublishedMethod* Code = nullptr;
  TObject* Data = nullptr;
};

// The method Name as published by Obj's class (or the nearest ancestor that publishes it); for an
// edit or a combo box that publishes none, the holder's, bound to the holder. False when none.
bool GetMethod(TObject* Obj, TMethod& Method, std::string_view Name);
// Calls Obj's parameterless method Name when there is one.
void DoExecuteMethod(TObject* Obj, std::string_view Name);

// An action that may be tied to one control: then it serves that control only.
class TActionBase : public TAction {
public:
  explicit TActionBase(TComponent* AOwner) : TAction(AOwner) {}

  TWinControl* Control() const { return FControl; }
  void SetControl(TWinControl* Value);
  using TCustomAction::SetShortCut;
  void SetShortCut(uint16_t Key, TShiftState Shift) { SetShortCut(::ShortCut(Key, Shift)); }

protected:
  // Caption, hint ("short|long"), shortcut ("Ctrl+X", "" for none) and image index.
  void Describe(const char* ACaption, const char* AHint, const char* AShortCut, int32_t AImage = -1);
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TWinControl* FControl = nullptr;
};

// Acts on any target that publishes FExecuteMethod; enabled by the boolean FUpdateMethod (always,
// when that is empty).
class TExAction : public TActionBase {
public:
  bool HandlesTarget(TObject* Target) override;
  void UpdateTarget(TObject* Target) override;
  void ExecuteTarget(TObject* Target) override;

protected:
  TExAction(TComponent* AOwner, std::string UpdateMethod, std::string ExecuteMethod);

  std::string FUpdateMethod;
  std::string FExecuteMethod;
};

// Enabled while the target has a selection to copy.
class TExSelAction : public TExAction {
protected:
  TExSelAction(TComponent* AOwner, std::string ExecuteMethod)
      : TExAction(AOwner, "CanCopyToClipboard", std::move(ExecuteMethod)) {}
};

// Copies the selection, then clears it.
class TExCut : public TExSelAction {
public:
  explicit TExCut(TComponent* AOwner);
  void ExecuteTarget(TObject* Target) override;
};

class TExCopy : public TExSelAction {
public:
  explicit TExCopy(TComponent* AOwner);
};

class TExClear : public TExSelAction {
public:
  explicit TExClear(TComponent* AOwner);
};

class TExPaste : public TExAction {
public:
  explicit TExPaste(TComponent* AOwner);
};

class TExUndo : public TExAction {
public:
  explicit TExUndo(TComponent* AOwner);
};

class TExRedo : public TExAction {
public:
  explicit TExRedo(TComponent* AOwner);
};

class TExSelectAll : public TExAction {
public:
  explicit TExSelectAll(TComponent* AOwner);
};

// The ten operations the edit commands look for, published for a text entry that has none of its
// own: copy, can-copy, clear, paste, can-paste, can-undo, undo, redo, can-redo, select all.
class TTextEntryHolder : public TPersistent {
public:
  const TMethodTable* MethodTable() const override;
  virtual TCustomTextEntry* Entry() const = 0;
};

class TCustomEditHolder : public TTextEntryHolder {
public:
  TCustomEdit* Control = nullptr;
  TCustomTextEntry* Entry() const override;
};

// Undo and redo through the combo box's own (which do nothing).
class TCustomComboBoxHolder : public TTextEntryHolder {
public:
  TCustomComboBox* Control = nullptr;
  TCustomTextEntry* Entry() const override;
  const TMethodTable* MethodTable() const override;
};

// The holders GetMethod fills in for the edit or combo box it is asked about.
extern TCustomEditHolder CustomEditHolder;
extern TCustomComboBoxHolder CustomComboBoxHolder;
