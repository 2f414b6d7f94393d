// TControl: bounds, anchors, visibility, hints, scaling and the mouse.
#include "platform/Controls.h"

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/Menus.h"

#include <algorithm>

// Keeps the geometry, visibility, hint and scaling state of a control, and turns native mouse
// events into virtual methods and handlers. Bounds changes meet in ChangeBounds, which tells the
// native side, lays out children and then, if needed, asks the parent for a new layout. The
// parent's FAligning flag separates moves made by its layout from moves made by the program. The
// WS entry points run their handlers guarded, and track a press in FMouseCapture and FClickArmed
// until its release.
std::string GetShortHint(const std::string& Hint) {
  size_t Bar = Hint.find('|');
  return Bar == std::string::npos ? Hint : Hint.substr(0, Bar);
}

// Only the first bar divides the text: "A|B|C" has the long part "B|C".
std::string GetLongHint(const std::string& Hint) {
  size_t Bar = Hint.find('|');
  return Bar == std::string::npos ? Hint : Hint.substr(Bar + 1);
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FFont.OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
  // The handler captures this, so it is cut before the control comes apart.
  FFont.OnChange = nullptr;
  if (Application) Application->ControlDestroying(this);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  // Walks up from the new parent before anything changes, so a refused move leaves the control
  // where it was.
  for (const TControl* P = AParent; P; P = P->FParent)
    if (P == this) throw EComponentError("A control cannot be placed inside itself");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

TCustomForm* TControl::GetParentForm() const {
  const TControl* C = this;
  while (C->FParent) C = C->FParent;
  // The topmost control need not be a form; the result is then null. A form without a parent
  // yields itself.
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(C));
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  ChangeBounds(ALeft, ATop, AWidth, AHeight);
  // Moves made during the parent's layout must not overwrite the distances that the layout is
  // meant to keep.
  if (!FParent || !FParent->FAligning) RecordAnchorDistances();
}

void TControl::ChangeBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  // This early return also ends layout round trips: placing a control where it already is causes
  // no further calls.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool Resized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsChanged();
  if (Resized) {
    if (auto* W = dynamic_cast<TWinControl*>(this)) W->Realign();
    Resize();
  }
  // A control without alignment takes no space from its siblings, so only aligned ones need a new
  // layout. During a running layout the request would re-enter it.
  if (FParent && !FParent->FAligning && FAlign != alNone) FParent->RealignFor(this);
}

// Measures against the adjusted client area. In a parent with 300 usable pixels from 0, a control
// at Left 200 with Width 80 gets a right distance of 300 - 280 = 20.
void TControl::RecordAnchorDistances() {
  if (!FParent) return;
  TRect R = FParent->GetClientRect();
  FParent->AdjustClientRect(R);
  FAnchorRight = R.Right - (FLeft + FWidth);
  FAnchorBottom = R.Bottom - (FTop + FHeight);
  FAnchorParentWidth = R.Width();
  FAnchorParentHeight = R.Height();
}

TRect TControl::GetClientRect() const { return {0, 0, FWidth, FHeight}; }

TPoint TControl::ClientToParent(TPoint P, const TWinControl* AParent) const {
  for (const TControl* C = this; C && C != AParent; C = C->FParent) {
    // The topmost control's Left and Top are not a place inside any parent, so they are not added.
    if (!C->FParent) break;
    P.X += C->FLeft;
    P.Y += C->FTop;
  }
  return P;
}

// Adds up offsets until a control with a native window can supply its real screen origin. For
// point (2, 3) in a windowless control at (10, 5), whose parent's origin is (400, 300), the sum is
// (12, 8) and the result (412, 308).
TPoint TControl::ClientToScreen(TPoint P) const {
  for (const TControl* C = this; C; C = C->FParent) {
    if (auto* W = dynamic_cast<const TWinControl*>(C); W && W->HandleAllocated()) {
      TPoint O = const_cast<TWinControl*>(W)->Handle().ClientOrigin();
      return {P.X + O.X, P.Y + O.Y};
    }
    if (!C->FParent) return {P.X + C->FLeft, P.Y + C->FTop};
    P.X += C->FLeft;
    P.Y += C->FTop;
  }
  return P;
}

TPoint TControl::ScreenToClient(TPoint P) const {
  // The mapping is a pure shift, so the screen position of the client origin is enough to reverse
  // it.
  TPoint O = ClientToScreen({0, 0});
  return {P.X - O.X, P.Y - O.Y};
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  if (FParent) FParent->RealignFor(this);
}

void TControl::SetAnchors(TAnchors Value) {
  FAnchors = Value;
  // Measured anew, so the new anchors hold the control from its present place.
  RecordAnchorDistances();
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  VisibleChanged();
  if (FParent) FParent->RealignFor(this);
}

bool TControl::IsVisible() const {
  for (const TControl* C = this; C; C = C->FParent)
    if (!C->FVisible) return false;
  return true;
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  EnabledChanged();
  Invalidate();
}

bool TControl::IsEnabled() const {
  for (const TControl* C = this; C; C = C->FParent)
    if (!C->FEnabled) return false;
  return true;
}

void TControl::SetHint(const std::string& Value) {
  if (Value == FHint) return;
  FHint = Value;
  HintChanged();
  if (Application && Application->HintControl() == this) Application->SetHintControl(this);
}

// Climbs to the first control that does not follow its parent, or to the topmost one, and uses its
// own flag. With the defaults the answer is false until some control on that path turns hints on.
bool TControl::ShowHint() const { return FParentShowHint && FParent ? FParent->ShowHint() : FShowHint; }

void TControl::SetShowHint(bool Value) {
  FShowHint = Value;
  // An explicit value ends the following of the parent, which would otherwise hide it.
  FParentShowHint = false;
  HintChanged();
}

void TControl::SetParentShowHint(bool Value) {
  FParentShowHint = Value;
  HintChanged();
}

std::string TControl::TooltipAt(int32_t, int32_t) const { return ShowHint() ? GetShortHint(FHint) : std::string(); }

void TControl::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  ColorChanged();
}

void TControl::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  CursorChanged();
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (Value == FPopupMenu) return;
  // The old menu is unlinked before the pointer is replaced. The link to the new one lets
  // Notification clear FPopupMenu when the menu is freed; if both have the same owner, that owner
  // passes on the news instead.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

bool TControl::ExecuteAction(TBasicAction& Action) {
  if (!Action.HandlesTarget(this)) return false;
  Action.ExecuteTarget(this);
  return true;
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && FPopupMenu && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::ChangeScale(int32_t M, int32_t D) {
  // Equal values would change nothing, and a zero D cannot be divided by. With M = 144 and D = 96,
  // a width of 80 becomes 120.
  if (M == D || D == 0) return;
  auto Scale = [M, D](int32_t V) { return MulDivRound(V, M, D); };
  // A window keeps its place on the screen; only what it holds grows.
  if (FParent)
    SetBounds(Scale(FLeft), Scale(FTop), Scale(FWidth), Scale(FHeight));
  else
    SetBounds(FLeft, FTop, Scale(FWidth), Scale(FHeight));
  // A height of 0 stands for the default size and would stay 0 when multiplied, so the font is
  // told that its default changed.
  if (FFont.Height() != 0)
    FFont.SetHeight(Scale(FFont.Height()));
  else
    FFont.DefaultSizeChanged();
}

void TControl::Invalidate() {}

// The end of the parent's list is the top of the stacking order. A control without a native window
// changes only its place in that list.
void TControl::BringToFront() {
  if (!FParent) return;
  auto& Siblings = FParent->FControls;
  std::erase(Siblings, this);
  Siblings.push_back(this);
  if (auto* W = dynamic_cast<TWinControl*>(this); W && W->HandleAllocated()) W->Handle().BringToFront();
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  bool Handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
  return Handled;
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

namespace {

TShiftStateEnum ButtonShift(TMouseButton Button) {
  switch (Button) {
    case mbRight:
      return ssRight;
    case mbMiddle:
      return ssMiddle;
    default:
      return ssLeft;
  }
}

}  // namespace

void TControl::WSMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool Double) {
  CallGuarded(this, [&] {
    FMouseCapture = true;
    // The second press of a double click is not armed, so its release raises no further Click;
    // DblClick is raised on the press itself.
    FClickArmed = Button == mbLeft && !Double;
    auto* Custom = dynamic_cast<TCustomControl*>(this);
    // Focus moves before MouseDown, so that the handler runs with the control already focused if
    // SetFocus succeeded.
    if (Custom && Custom->TabStop() && !Custom->Focused() && Custom->CanFocus()) Custom->SetFocus();
    Shift.Include(ButtonShift(Button));
    if (Double) Shift.Include(ssDouble);
    MouseDown(Button, Shift, X, Y);
    if (Double && Button == mbLeft) DblClick();
    if (Button != mbRight) return;
    if (TPopupMenu* Menu = GetPopupMenu()) {
      TPoint P = ClientToScreen({X, Y});
      // Set before the menu opens, so that its handlers can tell which control it was opened for.
      Menu->SetPopupComponent(this);
      Menu->Popup(P.X, P.Y);
    }
  });
}

void TControl::WSMouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  CallGuarded(this, [&] { MouseMove(Shift, X, Y); });
}

void TControl::WSMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  CallGuarded(this, [&] {
    // Decided before MouseUp, whose handler may resize the control. On a control 80 wide, X = 79
    // still clicks and X = 80 does not.
    bool Clicked = FClickArmed && Button == mbLeft && X >= 0 && Y >= 0 && X < FWidth && Y < FHeight;
    FMouseCapture = false;
    FClickArmed = false;
    // The released button is added to Shift, so handlers see it in both the press and the release.
    MouseUp(Button, Shift + TShiftState{ButtonShift(Button)}, X, Y);
    if (Clicked) Click();
  });
}

bool TControl::WSMouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y) {
  bool Handled = false;
  CallGuarded(this, [&] { Handled = DoMouseWheel(Shift, WheelDelta, {X, Y}); });
  // An unhandled wheel climbs in the parent's pixels: (3, 4) over a control at (10, 20) arrives as
  // (13, 24). Handled also stays false when a handler throws, so the parent is then asked too.
  if (!Handled && FParent) return FParent->WSMouseWheel(Shift, WheelDelta, X + FLeft, Y + FTop);
  return Handled;
}

void TControl::WSMouseEnter() {
  CallGuarded(this, [&] {
    MouseEnter();
    if (Application) Application->SetHintControl(this);
  });
}

void TControl::WSMouseLeave() {
  CallGuarded(this, [&] {
    MouseLeave();
    // Cleared only while this control still holds the hint, as another control may have been
    // entered before this one was reported left.
    if (Application && Application->HintControl() == this) Application->SetHintControl(nullptr);
  });
}
