// TAlignedEdit, a one-line edit for dialogs, and TCustomEditExtra, which adds a caption label on
// its left and an extra control on its right.
#include "printing/EditExtra.h"

#include "platform/StaticCtrls.h"

// Keeps a label and an extra control beside an edit as if the three were one. Each setter for
// parent, visibility or enabling first passes the value to the base edit, then to whichever
// companions exist, and bounds changes end in PositionExtraControl, which computes both positions
// from the edit's current bounds. Companions set later copy the edit's state through Follow. The
// base edit adds select-on-enter, swallowing of Enter, and a cached digit count.
TAlignedEdit::TAlignedEdit(TComponent* AOwner) : TCustomEdit(AOwner) { SetWantReturns(true); }

int32_t TAlignedEdit::GetnVisibleDigits() {
  if (FnVisibleDigits < 0) {
    // Ten digits are measured together to average their widths: at 70 pixels for the ten, a client
    // width of 100 gives 100 * 10 / 70 = 14.
    int32_t DigitsWidth = Font().GetHandle()->TextExtent("0123456789").cx;
    FnVisibleDigits = DigitsWidth > 0 ? ClientWidth() * 10 / DigitsWidth : 0;
  }
  return FnVisibleDigits;
}

// A click that enters the edit places the caret itself (the native entry does it after this).
void TAlignedEdit::DoEnter() {
  SelectAll();
  TCustomEdit::DoEnter();
}

void TAlignedEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_RETURN) {
    // Zeroing the key consumes it; the same press as a character is cleared separately in
    // UTF8KeyPress.
    Key = 0;
    return;
  }
  TCustomEdit::KeyDown(Key, Shift);
}

void TAlignedEdit::UTF8KeyPress(std::string& UTF8Key) {
  if (UTF8Key == "\r") {
    UTF8Key.clear();
    return;
  }
  TCustomEdit::UTF8KeyPress(UTF8Key);
}

void TAlignedEdit::Resize() {
  // -1 marks the count as unmeasured, so the next GetnVisibleDigits uses the new client width.
  FnVisibleDigits = -1;
  TCustomEdit::Resize();
}

TCustomEditExtra::TCustomEditExtra(TComponent* AOwner) : TAlignedEdit(AOwner) {}

void TCustomEditExtra::SetCaption(const std::string& Value) {
  FCaption = Value;
  if (Value.empty()) {
    delete FEditLabel;
    FEditLabel = nullptr;
    return;
  }
  if (!FEditLabel) {
    FEditLabel = new TLabel(this);
    FEditLabel->SetShowAccelChar(true);
    FEditLabel->SetAutoSize(true);
    FEditLabel->SetFocusControl(this);
    Follow(*FEditLabel);
  }
  FEditLabel->SetCaption(Value);
  PositionExtraControl();
}

void TCustomEditExtra::SetLabelSpacing(int32_t Value) {
  FLabelSpacing = Value;
  PositionExtraControl();
}

int32_t TCustomEditExtra::ExtraWidth() const {
  return FExtraControl && FExtraControl->Visible() ? FExtraControl->Width() : 0;
}

void TCustomEditExtra::SetExtraWidth(int32_t Value) {
  if (!FExtraControl) return;
  if (Value < 1) {
    FExtraControl->Hide();
    return;
  }
  FExtraControl->SetWidth(Value);
  // Not simply shown: while the edit is hidden, its extra control stays hidden too.
  FExtraControl->SetVisible(Visible());
  PositionExtraControl();
}

void TCustomEditExtra::SetExtraControl(TControl* Control) {
  FExtraControl = Control;
  if (Control) Follow(*Control);
  PositionExtraControl();
}

void TCustomEditExtra::Follow(TControl& Control) {
  Control.SetVisible(Visible());
  Control.SetEnabled(Enabled());
  Control.SetParent(Parent());
}

void TCustomEditExtra::PositionExtraControl() {
  // Without a parent nothing is placed; SetParent calls this again once there is one.
  if (!Parent()) return;
  if (FExtraControl && FExtraControl->Visible() && FExtraControl->Width() > 0)
    FExtraControl->SetBounds(Left() + Width(), Top(), FExtraControl->Width(), Height());
  if (FEditLabel) {
    // With the edit at 100 and a label 40 wide, spacing 3 gives 57, while spacing -60 gives 40
    // whatever the label's width.
    int32_t X = FLabelSpacing >= 0 ? Left() - FEditLabel->Width() - FLabelSpacing : Left() + FLabelSpacing;
    FEditLabel->SetBounds(X, Top() + (Height() - FEditLabel->Height()) / 2, FEditLabel->Width(), FEditLabel->Height());
  }
}

void TCustomEditExtra::BoundsChanged() {
  TAlignedEdit::BoundsChanged();
  PositionExtraControl();
}

void TCustomEditExtra::SetParent(TWinControl* AParent) {
  TAlignedEdit::SetParent(AParent);
  if (FEditLabel) FEditLabel->SetParent(AParent);
  if (FExtraControl) FExtraControl->SetParent(AParent);
  PositionExtraControl();
}

void TCustomEditExtra::SetVisible(bool Value) {
  TAlignedEdit::SetVisible(Value);
  if (FEditLabel) FEditLabel->SetVisible(Value);
  if (FExtraControl) FExtraControl->SetVisible(Value);
  PositionExtraControl();
}

void TCustomEditExtra::SetEnabled(bool Value) {
  TAlignedEdit::SetEnabled(Value);
  if (FEditLabel) FEditLabel->SetEnabled(Value);
  if (FExtraControl) FExtraControl->SetEnabled(Value);
}

// Compared, not cast: the component may be half destroyed.
void TCustomEditExtra::Notification(TComponent* AComponent, TOperation Operation) {
  TAlignedEdit::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Forgetting a removed companion keeps later moves and state changes from reaching a dead
  // object.
  if (AComponent == FEditLabel) FEditLabel = nullptr;
  if (AComponent == FExtraControl) FExtraControl = nullptr;
}
