// TCustomForm: a top-level window that routes keys and focus, activates, takes dropped files and closes.
#include "platform/Forms.h"

#include "platform/ActnList.h"
#include "platform/Application.h"
#include "platform/Menus.h"

// Runs a top-level window between the native window and the program. Setters store a value and
// pass it on when a handle exists; HandleCreated sends the stored values to a new handle, so both
// orders work. The WS methods receive native events and do their work through CallGuarded: a key
// going down is offered to shortcuts first and then to the focused control, a close request goes
// to Close. FActiveControl is shared by focus, key routing and showing, and ControlLeaving clears
// it when its control goes.
char KeyControlChar(uint16_t Key, TShiftState Shift) {
  // Letters map to 1 to 26: Ctrl+C is VK_A + 2, which gives 3. With Alt held as well the letter
  // yields 0.
  if (Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && Key >= VK_A && Key <= VK_Z) return char(Key - VK_A + 1);
  switch (Key) {
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    case VK_RETURN:
      return 13;
    case VK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  // Set through TControl directly, so that a form starts hidden without the show and hide steps of
  // its own SetVisible.
  TControl::SetVisible(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
}

// The native window goes first, so that no event reaches a half-destroyed form; then the
// controls, while the form can still hear of them leaving.
TCustomForm::~TCustomForm() {
  FDestroying = true;
  DestroyHandle();
  DestroyComponents();
}

TWSForm& TCustomForm::FormHandle() { return static_cast<TWSForm&>(Handle()); }

std::unique_ptr<TWSWinControl> TCustomForm::CreateHandle() { return RequireWidgetSet().CreateForm(*this); }

void TCustomForm::HandleCreated() {
  auto& H = static_cast<TWSForm&>(Handle());
  H.SetCaption(FCaption);
  H.SetIconName(FIconName);
  H.SetAcceptFiles(FAllowDropFiles);
  H.SetStayOnTop(FFormStyle == fsStayOnTop);
  H.SetPlacedByProgram(FPosition == poDesigned);
  H.SetSizeLimits(FMinSize, FMaxSize);
  H.SetBorderIcons(FBorderIcons);
  if (FWindowState != wsNormal) H.SetWindowState(FWindowState);
  // The native window took its bounds before it knew it is placed by the program.
  if (FPosition == poDesigned) H.SetBounds(BoundsRect());
}

void TCustomForm::SetCaption(const std::string& Value) {
  FCaption = Value;
  if (HandleAllocated()) FormHandle().SetCaption(Value);
}

void TCustomForm::SetIconName(const std::string& Value) {
  FIconName = Value;
  if (HandleAllocated()) FormHandle().SetIconName(Value);
}

void TCustomForm::SetAllowDropFiles(bool Value) {
  FAllowDropFiles = Value;
  if (HandleAllocated()) FormHandle().SetAcceptFiles(Value);
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  FBorderIcons = Value;
  if (HandleAllocated()) FormHandle().SetBorderIcons(Value);
}

void TCustomForm::SetWindowState(TWindowState Value) {
  FWindowState = Value;
  if (HandleAllocated()) FormHandle().SetWindowState(Value);
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  FFormStyle = Value;
  if (HandleAllocated()) FormHandle().SetStayOnTop(Value == fsStayOnTop);
}

void TCustomForm::SetPosition(TFormPosition Value) {
  FPosition = Value;
  if (HandleAllocated()) FormHandle().SetPlacedByProgram(Value == poDesigned);
}

void TCustomForm::SetSizeLimits(TSize Min, TSize Max) {
  FMinSize = Min;
  FMaxSize = Max;
  if (HandleAllocated()) FormHandle().SetSizeLimits(Min, Max);
}

void TCustomForm::SetVisible(bool Value) {
  if (Value == Visible()) return;
  // The native window must exist before it can be shown. Focus is given once it is visible but
  // before DoShow, so an OnShow handler can still move it.
  if (Value) HandleNeeded();
  TWinControl::SetVisible(Value);
  // Chosen while the window was hidden, when its controls could not take the focus.
  if (Value && FActiveControl && FActiveControl->CanFocus()) FActiveControl->Handle().SetFocus();
  if (Value) DoShow();
  if (!Value && OnHide) OnHide(this);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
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
  // OnClose may keep the window open with caNone; for any other action the main form ends the
  // application and other forms are hidden, not destroyed.
  if (Action == caNone) return;
  if (Application && Application->MainForm() == this)
    Application->Terminate();
  else
    Hide();
}

TModalResult TCustomForm::ShowModal() {
  if (Visible()) throw EComponentError("Cannot make a visible window modal");
  if (!Application) throw EComponentError("No application to run a modal window");
  // Cleared so that the result of an earlier showing cannot end the loop at once.
  FModalResult = mrNone;
  HandleNeeded();
  struct TModalScope {
    TCustomForm& Form;
    explicit TModalScope(TCustomForm& F) : Form(F) {
      Form.FormHandle().SetModal(true);
      Application->ModalStarted();
    }
    // Runs on each way out, also when HandleMessage throws, so modal mode does not outlast this
    // call. The form is hidden before ModalFinished is told.
    ~TModalScope() {
      Form.FormHandle().SetModal(false);
      CallGuarded(&Form, [this] { Form.Hide(); });
      CallGuarded(&Form, [this] { Application->ModalFinished(&Form); });
    }
  } Scope(*this);
  Show();
  while (FModalResult == mrNone && Visible() && !Application->Terminated()) Application->HandleMessage();
  // The loop also ends when the form is hidden, as Close does, or the application terminates;
  // either one without a chosen result counts as cancel.
  if (FModalResult == mrNone) FModalResult = mrCancel;
  return FModalResult;
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control && Control->GetParentForm() != this) throw EComponentError("The control is not on this form");
  // A control that cannot take the focus yet is remembered, and SetVisible tries again when the
  // form appears.
  FActiveControl = Control;
  if (Control && HandleAllocated() && Control->CanFocus()) Control->Handle().SetFocus();
}

void TCustomForm::ControlLeaving(TControl* Control) {
  // Walks up from the active control, so removing a panel also forgets an active edit inside it.
  for (const TControl* C = FActiveControl; C; C = C->Parent())
    if (C == Control) {
      FActiveControl = nullptr;
      return;
    }
}

void TCustomForm::FocusChanged(TWinControl* Control, bool Focused) {
  // Losing the focus leaves FActiveControl set; KeyTarget therefore checks Focused before keys are
  // sent there.
  if (Focused) FActiveControl = Control;
}

TWinControl* TCustomForm::KeyTarget() const {
  return FActiveControl && FActiveControl->Focused() ? FActiveControl : nullptr;
}

void TCustomForm::UpdateActions() { UpdateOwnedActionLists(*this); }

bool TCustomForm::IsShortCut(uint16_t Key, TShiftState Shift) {
  bool Handled = false;
  if (OnShortCut) OnShortCut(Key, Shift, Handled);
  // OnShortCut has first say; the form's own shortcuts are looked up just when it did not handle
  // the key.
  return Handled || IsFormShortCut(*this, Key, Shift);
}

bool TCustomForm::WSKeyDown(uint16_t Key, TShiftState Shift) {
  bool Taken = false;
  CallGuarded(this, [&] {
    if (IsShortCut(Key, Shift)) {
      Taken = true;
    } else if (TWinControl* Target = KeyTarget()) {
      Taken = Target->DispatchKeyDown(Key, Shift);
    }
  });
  return Taken;
}

void TCustomForm::WSKeyPress(const std::string& UTF8Key) {
  CallGuarded(this, [&] {
    if (TWinControl* Target = KeyTarget()) Target->DispatchKeyPress(UTF8Key);
  });
}

void TCustomForm::WSKeyUp(uint16_t Key, TShiftState Shift) {
  CallGuarded(this, [&] {
    if (TWinControl* Target = KeyTarget()) Target->DispatchKeyUp(Key, Shift);
  });
}

void TCustomForm::WSActivate() {
  CallGuarded(this, [&] {
    if (FActive) return;
    FActive = true;
    if (Application) Application->FormActivated(this);
    Activate();
  });
}

void TCustomForm::WSDeactivate() {
  CallGuarded(this, [&] {
    // FActive drops repeated events. The order mirrors WSActivate: there the application hears
    // first and the handler second, here the handler comes first.
    if (!FActive) return;
    FActive = false;
    Deactivate();
    if (Application) Application->FormDeactivated(this);
  });
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::WSDropFiles(const std::vector<std::string>& FileNames) {
  CallGuarded(this, [&] {
    if (FAllowDropFiles && OnDropFiles) OnDropFiles(this, FileNames);
  });
}

void TCustomForm::WSClose() {
  CallGuarded(this, [&] { Close(); });
}
