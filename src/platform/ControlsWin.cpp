// TWinControl: children and their layout, the native window, focus and keys.
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/FlagScope.h"
#include "platform/Forms.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// Holds a control's layout for one scope and lays it out at the end.
class TAlignLock {
public:
  explicit TAlignLock(TWinControl& Control) : FControl(Control) { FControl.DisableAlign(); }
  ~TAlignLock() noexcept(false) {
    // More exceptions in flight than at construction means the scope is being left by a throw. A
    // second exception escaping then would end the program, so it is swallowed; otherwise a layout
    // error reaches the caller, which is why the destructor is noexcept(false).
    if (std::uncaught_exceptions() > FUnwinding) {
      try {
        FControl.EnableAlign();
      } catch (...) {
      }
    } else {
      FControl.EnableAlign();
    }
  }
  TAlignLock(const TAlignLock&) = delete;
  TAlignLock& operator=(const TAlignLock&) = delete;

private:
  TWinControl& FControl;
  int FUnwinding = std::uncaught_exceptions();
};

}  // namespace

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Must come before the list is cleared, since DestroyHandle reaches the children's windows
  // through FControls.
  DestroyHandle();
  // Children this control does not own stay behind without a parent.
  for (TControl* C : FControls) C->FParent = nullptr;
  FControls.clear();
}

void TWinControl::InsertControl(TControl* AControl) {
  FControls.push_back(AControl);
  AControl->FParent = this;
  // Done before the realign below, which places anchored controls by their stored distances.
  AControl->RecordAnchorDistances();
  if (auto* W = dynamic_cast<TWinControl*>(AControl); W && HandleAllocated()) W->HandleNeeded();
  RealignFor(AControl);
}

void TWinControl::RemoveControl(TControl* AControl) {
  // The window goes and the form is told while the control is still in the list and linked to its
  // parent.
  if (auto* W = dynamic_cast<TWinControl*>(AControl)) W->DestroyHandle();
  if (TCustomForm* Form = GetParentForm()) Form->ControlLeaving(AControl);
  std::erase(FControls, AControl);
  AControl->FParent = nullptr;
  Realign();
}

// Searches from the last child to the first, so a later child wins where two overlap, and returns
// the innermost hit by recursing with P made relative to the child. A child that is skipped takes
// its whole subtree with it.
TControl* TWinControl::ControlAtPos(TPoint P, bool AllowDisabled) const {
  for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
    TControl* C = *It;
    if (!C->Visible() || (!AllowDisabled && !C->Enabled())) continue;
    if (P.X < C->Left() || P.Y < C->Top() || P.X >= C->Left() + C->Width() || P.Y >= C->Top() + C->Height()) continue;
    auto* W = dynamic_cast<TWinControl*>(C);
    // A non-empty shape narrows the hit area to its rectangles, in the child's own coordinates. A
    // point in a gap falls through to the siblings beneath.
    if (W && !W->FShape.empty() &&
        std::none_of(W->FShape.begin(), W->FShape.end(), [&](const TRect& R) {
          int32_t X = P.X - C->Left(), Y = P.Y - C->Top();
          return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
        }))
      continue;
    if (W)
      if (TControl* Inner = W->ControlAtPos({P.X - C->Left(), P.Y - C->Top()}, AllowDisabled)) return Inner;
    return C;
  }
  return nullptr;
}

std::string TWinControl::TooltipAt(int32_t X, int32_t Y) const {
  // Disabled children count as hits here, so the parent's tooltip does not show over them.
  return ControlAtPos({X, Y}, true) ? std::string() : TControl::TooltipAt(X, Y);
}

void TWinControl::SetBorderWidth(int32_t Value) {
  if (Value == FBorderWidth) return;
  FBorderWidth = Value;
  Realign();
  Invalidate();
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::EnableAlign() {
  // Locks nest, and only the release that brings the count to zero lays out. A call without a
  // matching lock does nothing.
  if (FAlignLock > 0 && --FAlignLock == 0) Realign();
}

void TWinControl::Realign() { RealignFor(nullptr); }

void TWinControl::RealignFor(TControl* Trigger) {
  // Placing a child can lead back here. Such a nested request is dropped, not queued, as is one
  // made under a lock; for the latter EnableAlign lays out later.
  if (FAlignLock > 0 || FAligning) return;
  TFlagScope Aligning(FAligning);
  FAlignTrigger = Trigger;
  TRect R = GetClientRect();
  AdjustClientRect(R);
  AlignControls(R);
  FAlignTrigger = nullptr;
}

// Each placed control cuts its strip off R for the next one. With R.Top 0, two alTop controls of
// heights 20 and 30 land at 0 and 20 and leave R.Top at 50.
void TWinControl::AlignChildren(TAlign A, TRect& R) {
  std::vector<TControl*> List;
  for (TControl* C : FControls)
    if (C->Align() == A && C->Visible()) List.push_back(C);
  // Their current places give the order, so that a control moved above another stays there.
  auto Key = [A](const TControl* C) {
    switch (A) {
      case alTop:
        return C->Top();
      case alBottom:
        // Negated so that the control nearest the bottom edge is placed first: a lower edge at 200
        // gives -200, which sorts before -150.
        return -(C->Top() + C->Height());
      case alLeft:
        return C->Left();
      case alRight:
        return -(C->Left() + C->Width());
      default:
        return 0;
    }
  };
  // On equal positions the control that triggered the layout goes first; other ties keep their
  // order in FControls, thanks to the stable sort.
  auto Place = [&](const TControl* C) { return std::pair(Key(C), C == FAlignTrigger ? 0 : 1); };
  std::stable_sort(List.begin(), List.end(), [&](const TControl* X, const TControl* Y) { return Place(X) < Place(Y); });
  for (TControl* C : List) {
    // Earlier strips may have used more than the whole area, so a negative remainder becomes zero.
    int32_t W = std::max(R.Width(), 0);
    int32_t H = std::max(R.Height(), 0);
    switch (A) {
      case alTop:
        C->ChangeBounds(R.Left, R.Top, W, C->Height());
        // The height is read again after ChangeBounds, so R shrinks by what the control really
        // ended up with.
        R.Top += C->Height();
        break;
      case alBottom:
        C->ChangeBounds(R.Left, R.Bottom - C->Height(), W, C->Height());
        R.Bottom -= C->Height();
        break;
      case alLeft:
        C->ChangeBounds(R.Left, R.Top, C->Width(), H);
        R.Left += C->Width();
        break;
      case alRight:
        C->ChangeBounds(R.Right - C->Width(), R.Top, C->Width(), H);
        R.Right -= C->Width();
        break;
      case alClient:
        // R is left as it is, so several alClient controls all get the same area.
        C->ChangeBounds(R.Left, R.Top, W, H);
        break;
      case alNone:
        break;
    }
  }
}

void TWinControl::AlignControls(TRect& Rect) {
  // Anchored controls keep their distances to the edges of the whole client area.
  const TRect Client = Rect;
  for (TControl* C : FControls) {
    if (C->Align() != alNone) continue;
    TAnchors A = C->Anchors();
    int32_t L = C->Left(), T = C->Top(), W = C->Width(), H = C->Height();
    // With both sides anchored the width stretches; with only the right one the control moves. For
    // Client.Right 300 and a right distance of 10, a control at 20 becomes 270 wide, while one 80
    // wide and anchored right only moves to 210.
    if (A.Contains(akRight)) {
      if (A.Contains(akLeft))
        W = Client.Right - C->FAnchorRight - L;
      else
        L = Client.Right - C->FAnchorRight - W;
    } else if (!A.Contains(akLeft) && C->FAnchorParentWidth > 0) {
      // Without either side the centre keeps its relative place. With a recorded parent width of
      // 200, right distance 50 and W 40, Centre is 130; a client 400 wide starting at 0 puts it at
      // 260, so L is 240.
      int32_t Centre = C->FAnchorParentWidth - C->FAnchorRight - W + W / 2;
      L = Client.Left + MulDivRound(Centre, Client.Width(), C->FAnchorParentWidth) - W / 2;
    }
    if (A.Contains(akBottom)) {
      if (A.Contains(akTop))
        H = Client.Bottom - C->FAnchorBottom - T;
      else
        T = Client.Bottom - C->FAnchorBottom - H;
    } else if (!A.Contains(akTop) && C->FAnchorParentHeight > 0) {
      int32_t Centre = C->FAnchorParentHeight - C->FAnchorBottom - H + H / 2;
      T = Client.Top + MulDivRound(Centre, Client.Height(), C->FAnchorParentHeight) - H / 2;
    }
    C->ChangeBounds(L, T, W, H);
  }
  // The order settles the corners: top and bottom strips take the full width before left and right
  // share the height between them, and alClient gets what remains.
  for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient}) AlignChildren(A, Rect);
}

bool TWinControl::CanFocus() const { return GetParentForm() != nullptr && IsVisible() && IsEnabled(); }

void TWinControl::SetFocus() {
  TCustomForm* Form = GetParentForm();
  if (Form && CanFocus()) Form->SetActiveControl(this);
}

void TWinControl::SetTabStop(bool Value) {
  if (Value == FTabStop) return;
  FTabStop = Value;
  if (FHandle) FHandle->SetTabStop(Value);
}

// Creates the window on demand, parents first. Every control but a form needs a parent, otherwise
// this throws.
void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (!dynamic_cast<TCustomForm*>(this)) {
    if (!Parent()) throw EComponentError("Control \"" + Name() + "\" has no parent window");
    // Making the parent's window makes this one too.
    Parent()->HandleNeeded();
    // A parent that already had its window returned at once without making its children's, so this
    // control may still have to make its own.
    if (FHandle) return;
  }
  FHandle = CreateHandle();
  // Setters reach the native side only once a window exists, so the state stored until now is
  // handed over here.
  FHandle->SetBounds(BoundsRect());
  FHandle->SetEnabled(Enabled());
  FHandle->SetTabStop(FTabStop);
  FHandle->SetCursor(Cursor());
  if (!FShape.empty()) FHandle->SetShape(FShape);
  FHandle->HintChanged();
  HandleCreated();
  for (TControl* C : FControls)
    if (auto* W = dynamic_cast<TWinControl*>(C)) W->HandleNeeded();
  // Comes last, so the window is shown only after its children have theirs.
  FHandle->SetVisible(Visible());
}

void TWinControl::SetShape(std::vector<TRect> Value) {
  if (Value == FShape) return;
  FShape = std::move(Value);
  if (FHandle) FHandle->SetShape(FShape);
}

// Creates the window if need be, and so can throw for a control without a parent. Code that merely
// passes on a change tests for a window first.
TWSWinControl& TWinControl::Handle() {
  HandleNeeded();
  return *FHandle;
}

TWSWinControl& TWinControl::ParentHandle() const { return Parent()->Handle(); }

std::unique_ptr<TWSWinControl> TWinControl::CreateHandle() {
  return RequireWidgetSet().CreateContainer(*this, ParentHandle());
}

void TWinControl::DestroyHandle() {
  // Children's windows go before the one that contains them.
  for (TControl* C : FControls)
    if (auto* W = dynamic_cast<TWinControl*>(C)) W->DestroyHandle();
  FHandle.reset();
  // Cleared directly instead of through WSFocusChanged, so this line raises no OnExit.
  FFocused = false;
}

void TWinControl::BoundsChanged() {
  // A size that came from the native window is not sent back to it; WSResized sets the flag for
  // that time.
  if (FHandle && !FNativeSizing) FHandle->SetBounds(BoundsRect());
}

void TWinControl::VisibleChanged() {
  if (FHandle) FHandle->SetVisible(Visible());
}

void TWinControl::EnabledChanged() {
  if (FHandle) FHandle->SetEnabled(Enabled());
}

void TWinControl::HintChanged() {
  if (FHandle) FHandle->HintChanged();
}

void TWinControl::CursorChanged() {
  if (FHandle) FHandle->SetCursor(Cursor());
}

void TWinControl::Invalidate() {
  if (FHandle) FHandle->Invalidate(GetClientRect());
}

void TWinControl::ChangeScale(int32_t M, int32_t D) {
  if (M == D || D == 0) return;
  // Children are placed once, after all of them have their new sizes.
  TAlignLock Lock(*this);
  TControl::ChangeScale(M, D);
  // A copy, so that a change to FControls during scaling does not upset the loops.
  const std::vector<TControl*> Children(FControls);
  for (TControl* C : Children) C->ChangeScale(M, D);
  for (TControl* C : Children) C->SiblingsScaled();
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::UTF8KeyPress(std::string& UTF8Key) {
  if (OnUTF8KeyPress) OnUTF8KeyPress(this, UTF8Key);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

bool TWinControl::DispatchKeyDown(uint16_t Key, TShiftState Shift) {
  // KeyDown takes its own copy of Key by reference; setting it to 0 marks the key as used, which
  // the result reports.
  KeyDown(Key, Shift);
  return Key == 0;
}

void TWinControl::DispatchKeyPress(const std::string& UTF8Key) {
  // Handlers may alter this copy; the caller's text stays unchanged.
  std::string Text = UTF8Key;
  UTF8KeyPress(Text);
}

void TWinControl::DispatchKeyUp(uint16_t Key, TShiftState Shift) { KeyUp(Key, Shift); }

void TWinControl::WSFocusChanged(bool Focused) {
  CallGuarded(this, [&] {
    // A repeated report is ignored, so enter and exit run once per change. The flag is set before
    // the form and the handlers run, so they see the new state.
    if (Focused == FFocused) return;
    FFocused = Focused;
    if (TCustomForm* Form = GetParentForm()) Form->FocusChanged(this, Focused);
    if (Focused)
      DoEnter();
    else
      DoExit();
  });
}

void TWinControl::WSResized(int32_t AWidth, int32_t AHeight) {
  CallGuarded(this, [&] {
    TFlagScope NativeSizing(FNativeSizing);
    ChangeBounds(Left(), Top(), AWidth, AHeight);
  });
}
