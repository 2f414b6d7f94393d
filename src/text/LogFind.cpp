// The shared find and replace components.
#include "text/LogFind.h"

#include "platform/InputQuery.h"

TLogFindDialog* LogFindDialog = nullptr;
TLogReplaceDialog* LogReplaceDialog = nullptr;

std::string CannotFindMessage(const std::string& FindText) { return "Cannot find \"" + FindText + "\"."; }

TLogFindDialog::TLogFindDialog(TComponent* AOwner) : TComponent(AOwner) {}

TLogFindDialog::~TLogFindDialog() {
  if (LogFindDialog == this) LogFindDialog = nullptr;
}

void TLogFindDialog::SetTarget(TComponent* Value) {
  if (Value == FTarget) return;
  if (FTarget) FTarget->RemoveFreeNotification(this);
  FTarget = Value;
  if (FTarget) FTarget->FreeNotification(this);
}

void TLogFindDialog::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove || AComponent != FTarget) return;
  FTarget = nullptr;
  OnFind = nullptr;
}

bool TLogFindDialog::AskText(const std::string& Caption, const std::string& Prompt, std::string& Value) {
  return InputQuery(Caption, Prompt, Value) && !Value.empty();
}

bool TLogFindDialog::Execute() {
  std::string Text = FFindText;
  if (AskText("Find", "Find what:", Text)) {
    FFindText = Text;
    DoFind(this);
  }
  return false;
}

void TLogFindDialog::DoFind(TObject*) {
  FOptions = FOptions - TFindOptions{frReplace, frReplaceAll} + TFindOptions{frFindNext};
  if (OnFind) OnFind(this);
}

TLogReplaceDialog::TLogReplaceDialog(TComponent* AOwner) : TLogFindDialog(AOwner) {}

TLogReplaceDialog::~TLogReplaceDialog() {
  if (LogReplaceDialog == this) LogReplaceDialog = nullptr;
}

void TLogReplaceDialog::Notification(TComponent* AComponent, TOperation Operation) {
  const bool TargetGoes = Operation == opRemove && AComponent == FTarget;
  TLogFindDialog::Notification(AComponent, Operation);
  if (TargetGoes) OnReplace = nullptr;
}

bool TLogReplaceDialog::Execute() {
  std::string Find = FFindText, With = FReplaceText;
  if (!AskText("Replace", "Find what:", Find)) return false;
  if (!InputQuery("Replace", "Replace with:", With)) return false;
  FFindText = Find;
  FReplaceText = With;
  LastOption = frReplaceAll;
  DoReplace(this);
  return false;
}

void TLogReplaceDialog::DoReplace(TObject*) {
  FOptions = FOptions - TFindOptions{frFindNext, frReplace, frReplaceAll} + TFindOptions{LastOption};
  if (OnReplace) OnReplace(this);
}
