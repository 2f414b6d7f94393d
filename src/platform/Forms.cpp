// TCustomForm: a top-level window with a caption and pixel bounds that closes through OnCloseQuery.
#include "platform/Forms.h"

#include "platform/Application.h"

TCustomForm::TCustomForm(TComponent* AOwner) : TComponent(AOwner) {}

// The native window goes first, so that no event reaches a half-destroyed form.
TCustomForm::~TCustomForm() { FHandle.reset(); }

TWSForm& TCustomForm::Handle() {
  if (!FHandle) {
    FHandle = RequireWidgetSet().CreateForm(*this);
    FHandle->SetCaption(FCaption);
    FHandle->SetBounds(FBounds);
  }
  return *FHandle;
}

void TCustomForm::SetCaption(const std::string& Value) {
  FCaption = Value;
  if (FHandle) FHandle->SetCaption(Value);
}

void TCustomForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  FBounds = {ALeft, ATop, ALeft + AWidth, ATop + AHeight};
  if (FHandle) FHandle->SetBounds(FBounds);
}

void TCustomForm::Show() {
  Handle().SetVisible(true);
  FVisible = true;
}

void TCustomForm::Hide() {
  if (FHandle) FHandle->SetVisible(false);
  FVisible = false;
}

bool TCustomForm::CloseQuery() {
  bool CanClose = true;
  if (OnCloseQuery) OnCloseQuery(this, CanClose);
  return CanClose;
}

void TCustomForm::Close() {
  if (!CloseQuery()) return;
  TCloseAction Action = caHide;
  if (OnClose) OnClose(this, Action);
  if (Action == caNone) return;
  if (Application && Application->MainForm() == this)
    Application->Terminate();
  else
    Hide();
}
