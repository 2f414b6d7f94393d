// TToolBar and TToolButton: a row of image buttons and separators, each button able to follow an action.
#include "platform/ToolBar.h"

#include "platform/Application.h"
#include "platform/ImgList.h"

// Frame around a button's image.
constexpr int32_t ButtonFrameWidth = 7;
constexpr int32_t ButtonFrameHeight = 6;

TToolButton::TToolButton(TComponent* AOwner) : TWinControl(AOwner), FActionLink([this] { ActionChanged(); }) {
  SetBounds(0, 0, 23, 22);
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  // Separators and buttons differ in width, so a new style shifts every button to the right of
  // this one and the bar must lay itself out again.
  if (Parent()) Parent()->Realign();
  Changed();
}

void TToolButton::SetImageIndex(int32_t Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Changed();
}

TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

std::string TToolButton::IconName() const {
  TToolBar* Bar = ToolBar();
  if (FStyle == tbsSeparator || !Bar || !Bar->Images()) return {};
  return Bar->Images()->IconName(FImageIndex);
}

void TToolButton::ActionChanged() {
  // A plain basic action has no hint, image or enabled state to copy, so the button keeps its own.
  auto* A = dynamic_cast<TCustomAction*>(Action());
  if (!A) return;
  SetHint(A->Hint());
  SetEnabled(A->Enabled());
  SetVisible(A->Visible());
  SetImageIndex(A->ImageIndex());
}

void TToolButton::Changed() {
  if (HandleAllocated()) dynamic_cast<TWSToolButton&>(Handle()).Update();
}

void TToolButton::WSClick() {
  CallGuarded(this, [this] { Click(); });
}

void TToolButton::Click() {
  // A separator or disabled button swallows the click here, before either OnClick or the action
  // can run.
  if (FStyle == tbsSeparator || !IsEnabled()) return;
  if (OnClick)
    TWinControl::Click();
  else
    FActionLink.Execute(this);
}

std::unique_ptr<TWSWinControl> TToolButton::CreateHandle() {
  return RequireWidgetSet().CreateToolButton(*this, ParentHandle());
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetAlign(alTop);
  SetBounds(0, 0, 150, 26);
}

void TToolBar::SetImages(TImageList* Value) {
  if (Value == FImages) return;
  // The bar asks to be told when the list is freed, so the request moves from the old list to the
  // new one.
  if (FImages) RemoveFreeNotification(FImages);
  FImages = Value;
  if (FImages) {
    FImages->FreeNotification(this);
    // A 16 × 16 list gives buttons of 16 + 7 = 23 by 16 + 6 = 22, the initial size. Setting no
    // list keeps the last size.
    FButtonWidth = FImages->Width() + ButtonFrameWidth;
    FButtonHeight = FImages->Height() + ButtonFrameHeight;
  }
  Realign();
  ButtonsChanged();
}

void TToolBar::SetButtonWidth(int32_t Value) {
  if (Value == FButtonWidth) return;
  FButtonWidth = Value;
  Realign();
}

void TToolBar::SetButtonHeight(int32_t Value) {
  if (Value == FButtonHeight) return;
  FButtonHeight = Value;
  Realign();
}

void TToolBar::SetIndent(int32_t Value) {
  if (Value == FIndent) return;
  FIndent = Value;
  Realign();
}

void TToolBar::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  ButtonsChanged();
}

void TToolBar::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  Realign();
}

int32_t TToolBar::ButtonCount() const {
  int32_t N = 0;
  for (int32_t I = 0; I < ControlCount(); ++I) N += dynamic_cast<TToolButton*>(Controls(I)) != nullptr;
  return N;
}

TToolButton* TToolBar::Buttons(int32_t Index) const {
  // Index falls only when a child is a TToolButton, so other controls are skipped without
  // counting. A negative Index moves away from 0 and ends in the exception, as one past the last
  // button does.
  for (int32_t I = 0; I < ControlCount(); ++I)
    if (auto* B = dynamic_cast<TToolButton*>(Controls(I)); B && Index-- == 0) return B;
  throw EListError("Tool button index out of range");
}

void TToolBar::AlignControls(TRect& Rect) {
  int32_t X = BorderWidth() + FIndent;
  int32_t Y = BorderWidth();
  for (int32_t I = 0; I < ControlCount(); ++I) {
    auto* B = dynamic_cast<TToolButton*>(Controls(I));
    // Hidden buttons take no room: X stays put and the next visible button closes the gap.
    if (!B || !B->Visible()) continue;
    int32_t W = B->Style() == tbsSeparator ? SeparatorWidth : FButtonWidth;
    B->Place(X, Y, W, FButtonHeight);
    X += W;
  }
  // With buttons 22 high and a border of 2 the bar becomes 26 high; the height is set only when it
  // differs.
  if (FAutoSize && Height() != FButtonHeight + 2 * BorderWidth()) SetHeight(FButtonHeight + 2 * BorderWidth());
  TWinControl::AlignControls(Rect);
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // FImages is cleared before the buttons refresh, so that IconName returns an empty name instead
  // of reaching into a list being freed.
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    ButtonsChanged();
  }
}

void TToolBar::ButtonsChanged() {
  for (int32_t I = 0; I < ButtonCount(); ++I) Buttons(I)->Changed();
}
