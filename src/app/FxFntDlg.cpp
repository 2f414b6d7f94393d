// TFixedFontDialog: the font description shared by the program's documents, chosen in TFixedFontForm;
// and the program-wide text size.
#include "app/FxFntDlg.h"

#include "app/FixDlg.h"
#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/Forms.h"

#include <algorithm>
#include <vector>

namespace {

// The one description of every shared dialog, from its first use to the end of the program.
std::unique_ptr<TFixedFont> SharedFixedFont;
std::vector<TFixedFontDialog*> CommonFixedFontDialogs;
// Set while a change goes round the shared dialogs, so that each tells its own handler.
bool ChangedLockout = false;

TFixedFont& Shared() {
  if (!SharedFixedFont) SharedFixedFont = std::make_unique<TFixedFont>();
  return *SharedFixedFont;
}

void BindShared(TFixedFontDialog* Dialog) {
  Shared().OnChange = Dialog ? TNotifyEvent([Dialog](TObject* Sender) { Dialog->Changed(Sender); }) : nullptr;
}

void CollectVisibleForms(TComponent& Owner, std::vector<TCustomForm*>& Forms) {
  for (int32_t I = 0; I < Owner.ComponentCount(); ++I) {
    TComponent* C = Owner.Components(I);
    if (auto* Form = dynamic_cast<TCustomForm*>(C); Form && Form->Visible()) Forms.push_back(Form);
    CollectVisibleForms(*C, Forms);
  }
}

}  // namespace

TFixedFontDialog::TFixedFontDialog(TComponent* AOwner) : TComponent(AOwner) { SetLocal(false); }

TFixedFontDialog::~TFixedFontDialog() { SetLocal(true); }

TFixedFont& TFixedFontDialog::FixedFont() {
  if (!FLocal) return Shared();
  if (!FFixedFont) {
    FFixedFont = std::make_unique<TFixedFont>();
    FFixedFont->OnChange = [this](TObject* Sender) { Changed(Sender); };
  }
  return *FFixedFont;
}

void TFixedFontDialog::SetLocal(bool Value) {
  if (Value == FLocal) return;
  FLocal = Value;
  if (!Value) {
    FFixedFont.reset();
    CommonFixedFontDialogs.push_back(this);
    BindShared(this);
  } else {
    std::erase(CommonFixedFontDialogs, this);
    if (SharedFixedFont) BindShared(CommonFixedFontDialogs.empty() ? nullptr : CommonFixedFontDialogs.front());
  }
}

void TFixedFontDialog::Changed(TObject* Sender) {
  if (!FLocal && !ChangedLockout) {
    ChangedLockout = true;
    struct TReset {
      ~TReset() { ChangedLockout = false; }
    } Reset;
    for (TFixedFontDialog* D : std::vector<TFixedFontDialog*>(CommonFixedFontDialogs)) D->Changed(Sender);
  } else if (OnChange) {
    OnChange(Sender);
  }
}

bool TFixedFontDialog::Execute() {
  auto Form = std::make_unique<TFixedFontForm>(Application);
  if (!Title.empty()) Form->SetCaption(Title);
  Form->SetFixedFont(FixedFont());
  if (Form->ShowModal() != mrOK) return false;
  FixedFont().Assign(&Form->FixedFont());
  return true;
}

void ChangeApplicationScale(int32_t Scale) {
  if (Scale == ApplicationScale) return;
  ApplicationScale = Scale;
  if (!Application) return;
  std::vector<TCustomForm*> Forms;
  CollectVisibleForms(*Application, Forms);
  int32_t Target = MulDiv(RequireWidgetSet().ScreenPixelsPerInch(), Scale, 100);
  for (TCustomForm* Form : Forms) {
    Form->ChangeScale(Target, Form->PixelsPerInch());
    Form->SetPixelsPerInch(Target);
  }
}
