// The generic edit commands and the holders that give plain edits and combo boxes their operations by name.
#include "platform/ExActn.h"

#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/StdCtrls.h"

// Lets one set of edit commands work on whatever target is given, by looking up operations by
// name. An action asks GetMethod for its execute name to see whether it fits a target, for its
// update name to set its enabled state, and again when it runs. Targets that publish the name
// serve themselves; other edits and combo boxes are reached through these two shared holders,
// whose Control is overwritten at each such lookup. A TMethod bound to a holder must therefore be
// called before the next lookup moves the holder to another control.
TCustomEditHolder CustomEditHolder;
TCustomComboBoxHolder CustomComboBoxHolder;

// Method is reset first, so after a false return it holds two null pointers. The object's own
// table wins; a holder is tried just when that table is absent or lacks Name.
bool GetMethod(TObject* Obj, TMethod& Method, std::string_view Name) {
  Method = {};
  if (!Obj) return false;
  TObject* Data = Obj;
  const TMethodTable* Table = Obj->MethodTable();
  const TPublishedMethod* Code = Table ? Table->Find(Name) : nullptr;
  if (!Code) {
    if (auto* Edit = dynamic_cast<TCustomEdit*>(Obj)) {
      CustomEditHolder.Control = Edit;
      Data = &CustomEditHolder;
    } else if (auto* Combo = dynamic_cast<TCustomComboBox*>(Obj)) {
      CustomComboBoxHolder.Control = Combo;
      Data = &CustomComboBoxHolder;
    } else {
      return false;
    }
    Code = Data->MethodTable()->Find(Name);
    if (!Code) return false;
  }
  Method = {Code, Data};
  return true;
}

void DoExecuteMethod(TObject* Obj, std::string_view Name) {
  TMethod M;
  // A target without the name is passed over silently. When there is no Proc, the Func is run and
  // its result dropped.
  if (!GetMethod(Obj, M, Name)) return;
  if (M.Code->Proc)
    M.Code->Proc(*M.Data);
  else
    M.Code->Func(*M.Data);
}

// ---- actions -------------------------------------------------------------------------------------

void TActionBase::SetControl(TWinControl* Value) {
  if (Value == FControl) return;
  // The notification makes the control report its destruction, upon which Notification clears
  // FControl; the old control is released first so that it no longer reports here.
  if (FControl) FControl->RemoveFreeNotification(this);
  FControl = Value;
  if (FControl) FControl->FreeNotification(this);
}

void TActionBase::Notification(TComponent* AComponent, TOperation Operation) {
  TAction::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FControl) FControl = nullptr;
}

TExAction::TExAction(TComponent* AOwner, std::string UpdateMethod, std::string ExecuteMethod)
    : TActionBase(AOwner), FUpdateMethod(std::move(UpdateMethod)), FExecuteMethod(std::move(ExecuteMethod)) {}

void TActionBase::Describe(const char* ACaption, const char* AHint, const char* AShortCut, int32_t AImage) {
  SetCaption(ACaption);
  SetHint(AHint);
  SetShortCut(TextToShortCut(AShortCut));
  SetImageIndex(AImage);
}

bool TExAction::HandlesTarget(TObject* Target) {
  // A tied action answers for its control alone and does not look whether that control publishes
  // the method.
  if (Control()) return Target == Control();
  TMethod M;
  return GetMethod(Target, M, FExecuteMethod);
}

void TExAction::UpdateTarget(TObject* Target) {
  if (FUpdateMethod.empty()) return SetEnabled(true);
  TMethod M;
  // Without a usable test the enabled state stays as it was.
  if (!GetMethod(Target, M, FUpdateMethod) || !M.Code->Func) return;
  bool Result = false;
  try {
    Result = M.Code->Func(*M.Data);
  } catch (...) {
    // A failing test of the target means the command cannot run now.
    Result = false;
  }
  SetEnabled(Result);
}

void TExAction::ExecuteTarget(TObject* Target) { DoExecuteMethod(Target, FExecuteMethod); }

TExCut::TExCut(TComponent* AOwner) : TExSelAction(AOwner, "ClearSelection") {
  Describe("Cu&t", "Cut|Cuts the selection and puts it on the Clipboard", "Ctrl+X", 0);
}

void TExCut::ExecuteTarget(TObject* Target) {
  // Copying comes first, since the inherited step clears the selection that is to be copied.
  DoExecuteMethod(Target, "CopyToClipboard");
  TExSelAction::ExecuteTarget(Target);
}

TExCopy::TExCopy(TComponent* AOwner) : TExSelAction(AOwner, "CopyToClipboard") {
  Describe("&Copy", "Copy|Copies the selection and puts it on the Clipboard", "Ctrl+C", 1);
}

TExClear::TExClear(TComponent* AOwner) : TExSelAction(AOwner, "ClearSelection") {
  Describe("Cle&ar", "Clear|Erases the selection", "Ctrl+Delete", 5);
}

TExPaste::TExPaste(TComponent* AOwner) : TExAction(AOwner, "CanPasteFromClipboard", "PasteFromClipboard") {
  Describe("&Paste", "Paste|Inserts Clipboard contents", "Ctrl+V", 2);
}

TExUndo::TExUndo(TComponent* AOwner) : TExAction(AOwner, "CanUndo", "Undo") {
  Describe("&Undo", "Undo|Undo last action", "Ctrl+Z", 3);
}

TExRedo::TExRedo(TComponent* AOwner) : TExAction(AOwner, "CanRedo", "Redo") {
  Describe("&Redo", "Redo|Redo last undone action", "Ctrl+Shift+Z", 4);
}

TExSelectAll::TExSelectAll(TComponent* AOwner) : TExAction(AOwner, "", "SelectAll") {
  Describe("Select &All", "Select All|Select all text", "Ctrl+A", -1);
}

// ---- holders -------------------------------------------------------------------------------------

namespace {

// The cast is unchecked: Self must be a TTextEntryHolder, which holds because the two tables below
// are returned by holder classes alone.
TCustomTextEntry& EntryOf(TObject& Self) {
  TCustomTextEntry* Entry = static_cast<TTextEntryHolder&>(Self).Entry();
  if (!Entry) throw EComponentError("The holder holds no control");
  return *Entry;
}

// Each row fills one of two slots: a command that returns nothing, or a test that returns a bool,
// which UpdateTarget needs.
const TPublishedMethod EntryMethods[] = {
    {"CopyToClipboard", [](TObject& S) { EntryOf(S).CopyToClipboard(); }, nullptr},
    {"CanCopyToClipboard", nullptr, [](TObject& S) { return EntryOf(S).SelLength() > 0; }},
    {"ClearSelection", [](TObject& S) { EntryOf(S).ClearSelection(); }, nullptr},
    {"PasteFromClipboard", [](TObject& S) { EntryOf(S).PasteFromClipboard(); }, nullptr},
    {"CanPasteFromClipboard", nullptr, [](TObject&) { return Clipboard().HasText(); }},
    {"CanUndo", nullptr, [](TObject&) { return true; }},
    {"Undo", [](TObject&) {}, nullptr},
    {"Redo", [](TObject&) {}, nullptr},
    {"CanRedo", nullptr, [](TObject&) { return true; }},
    {"SelectAll", [](TObject& S) { EntryOf(S).SelectAll(); }, nullptr},
};
const TMethodTable EntryTable{nullptr, EntryMethods};

TCustomComboBox& ComboOf(TObject& Self) { return static_cast<TCustomComboBox&>(EntryOf(Self)); }

const TPublishedMethod ComboMethods[] = {
    {"CanUndo", nullptr, [](TObject& S) { return ComboBoxCanUndo(ComboOf(S)); }},
    {"Undo", [](TObject& S) { ComboBoxUndo(ComboOf(S)); }, nullptr},
    {"Redo", [](TObject& S) { ComboBoxRedo(ComboOf(S)); }, nullptr},
    {"CanRedo", nullptr, [](TObject& S) { return ComboBoxCanRedo(ComboOf(S)); }},
};
// Chained to EntryTable: "CanUndo" is found here, while "SelectAll" is not and comes from the
// parent table.
const TMethodTable ComboTable{&EntryTable, ComboMethods};

}  // namespace

const TMethodTable* TTextEntryHolder::MethodTable() const { return &EntryTable; }

TCustomTextEntry* TCustomEditHolder::Entry() const { return Control; }

TCustomTextEntry* TCustomComboBoxHolder::Entry() const { return Control; }

const TMethodTable* TCustomComboBoxHolder::MethodTable() const { return &ComboTable; }
