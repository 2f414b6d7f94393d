// Offering actions to the focused control of the active form and to its parents, the way target actions find what they act on.
#include "platform/ActnList.h"
#include "platform/Application.h"
#include "platform/Forms.h"

namespace {

// The first control from the focused one up to the form that the action handles; none when none does.
TControl* HandlingTarget(TBasicAction& Action) {
  TCustomForm* Form = Application ? Application->ActiveForm() : nullptr;
  if (!Form) return nullptr;
  TControl* Start = Form->ActiveControl() ? static_cast<TControl*>(Form->ActiveControl()) : Form;
  for (TControl* C = Start; C; C = C->Parent())
    if (Action.HandlesTarget(C)) return C;
  return nullptr;
}

}  // namespace

bool DispatchActionExecute(TBasicAction& Action) {
  TControl* Target = HandlingTarget(Action);
  if (!Target) return false;
  Action.ExecuteTarget(Target);
  return true;
}

bool DispatchActionUpdate(TBasicAction& Action) {
  TControl* Target = HandlingTarget(Action);
  if (!Target) return false;
  Action.UpdateTarget(Target);
  return true;
}
