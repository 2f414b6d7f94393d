// Result messages: the short outcome of a command, sent to the window that holds the control it concerns.
#include "platform/ResActn.h"

#include "platform/Application.h"
#include "platform/Controls.h"

#include <memory>

void TResultAction::SetControl(TControl* Value) {
  if (Value == FControl) return;
  if (FControl) FControl->RemoveFreeNotification(this);
  FControl = Value;
  if (FControl) FControl->FreeNotification(this);
}

void TResultAction::Notification(TComponent* AComponent, TOperation Operation) {
  TAction::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FControl) FControl = nullptr;
}

void SetResultForControl(TControl* Control, const std::string& Message) {
  auto Action = std::make_unique<TResultAction>(Application);
  Action->SetDisableIfNoHandler(false);
  Action->SetControl(Control);
  Action->SetHint(Message);
  for (TControl* C = Control; C; C = C->Parent())
    if (C->ExecuteAction(*Action)) return;
  Action->Execute();
}
