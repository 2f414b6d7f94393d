// TStretchHandle: grips around controls of one parent that move and resize them with the mouse or the arrow keys.
#include "printing/Handles.h"

#include "platform/Forms.h"
#include "printing/PrintRounding.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Space between the handle's edges and the controls it frames.
constexpr int32_t MarginBefore = 2;
// With the 2 pixels before, a control 100 wide gets a handle 105 wide.
constexpr int32_t MarginAfter = 3;
constexpr int32_t GripSize = 5;
constexpr int32_t DetachedSize = 24;

// One side of the band, dotted black on white so that it shows on any background.
class TBandEdge : public TCustomControl {
public:
  using TCustomControl::TCustomControl;

protected:
  void Paint() override {
    TCanvas& C = Canvas();
    C.Brush().SetColor(clWhite);
    C.FillRect({0, 0, Width(), Height()});
    C.Brush().SetColor(clBlack);
    bool Across = Width() >= Height();
    // Every second pixel along the longer side turns black, the rest keep the white laid down
    // first.
    for (int32_t I = 0; I < (Across ? Width() : Height()); I += 2)
      C.FillRect(Across ? TRect{I, 0, I + 1, Height()} : TRect{0, I, Width(), I + 1});
  }
};

// The freeze of the window's shape, thawed also when attaching fails.
class TMaskFreeze {
public:
  explicit TMaskFreeze(TStretchHandle& Handle) : FHandle(Handle) { FHandle.FreezeMask(); }
  ~TMaskFreeze() { FHandle.ThawMask(); }
  TMaskFreeze(const TMaskFreeze&) = delete;
  TMaskFreeze& operator=(const TMaskFreeze&) = delete;

private:
  TStretchHandle& FHandle;
};

bool IsCorner(TDragStyle S) {
  return S == dsSizeTopLeft || S == dsSizeTopRight || S == dsSizeBottomLeft || S == dsSizeBottomRight;
}

}  // namespace

int32_t FixWidth(int32_t W, int32_t H, double R) { return R > 0 ? RoundToInt(H * R) : W; }

int32_t FixHeight(int32_t W, int32_t H, double R) { return R > 0 ? RoundToInt(W / R) : H; }

TRubberBand::~TRubberBand() { Hide(); }

void TRubberBand::Show(TWinControl& AParent, const TRect& R) {
  const TRect Sides[4] = {{R.Left, R.Top, R.Right, R.Top + 1},
                          {R.Left, R.Bottom - 1, R.Right, R.Bottom},
                          {R.Left, R.Top, R.Left + 1, R.Bottom},
                          {R.Right - 1, R.Top, R.Right, R.Bottom}};
  for (size_t I = 0; I < FEdges.size(); ++I) {
    // The edges are made on the first call and only moved by later ones, until Hide frees them.
    // They get no owner because the unique_ptr destroys them.
    if (!FEdges[I]) {
      FEdges[I] = std::make_unique<TBandEdge>(nullptr);
      // A disabled edge takes no mouse input, so the band does not get in the way of the drag that
      // draws it.
      FEdges[I]->SetEnabled(false);
    }
    FEdges[I]->SetParent(&AParent);
    FEdges[I]->SetBoundsRect(Sides[I]);
    FEdges[I]->Show();
    FEdges[I]->BringToFront();
  }
}

void TRubberBand::Hide() {
  for (auto& Edge : FEdges) Edge.reset();
}

std::vector<TRect> TRubberBand::Strips() const {
  std::vector<TRect> Result;
  for (const auto& Edge : FEdges)
    if (Edge) Result.push_back(Edge->BoundsRect());
  return Result;
}

TStretchHandle::TStretchHandle(TComponent* AOwner) : TCustomControl(AOwner) {
  TControl::SetBounds(0, 0, DetachedSize, DetachedSize);
  SetEnabled(false);
  SetVisible(false);
}

TStretchHandle::~TStretchHandle() {
  // A control can outlive the handle and must not notify it after it is gone.
  for (TControl* C : FChildList) C->RemoveFreeNotification(this);
}

TControl* TStretchHandle::GetChildControl(int32_t Index) const {
  return Index >= 0 && Index < GetChildCount() ? FChildList[static_cast<size_t>(Index)] : nullptr;
}

void TStretchHandle::PlainBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TStretchHandle::Attach(TControl* ChildControl) {
  // Moving and showing the handle below would rebuild its shape each time through Resize and
  // VisibleChanged. The freeze is counted, so the one inside Detach nests in this one and the
  // shape is built once, at the end.
  TMaskFreeze Frozen(*this);
  if (dynamic_cast<TCustomForm*>(ChildControl)) throw EBadChild("Handles can not be attached to a Form!");
  if (!ChildControl || std::find(FChildList.begin(), FChildList.end(), ChildControl) != FChildList.end()) return;
  // The grips are placed in one parent's coordinates, so controls of two parents can't share a
  // handle.
  if (!FChildList.empty() && ChildControl->Parent() != Parent()) Detach();
  if (FChildList.empty()) {
    SetParent(ChildControl->Parent());
    Rubberband(0, 0, false);
    SetEnabled(true);
    SetVisible(true);
    // The control must be in the list before Reframe, which does nothing for an empty one.
    FChildList.push_back(ChildControl);
    Reframe();
  } else {
    const TControl& C = *ChildControl;
    // Grows the present frame to take in the new control. A handle at 8, 105 wide, frames 10 to
    // 110; adding a control from 150 to 200 keeps L at 8 and gives W = 200 - 8 + 3 = 195.
    int32_t L = std::min(Left(), C.Left() - MarginBefore);
    int32_t T = std::min(Top(), C.Top() - MarginBefore);
    int32_t W = std::max(Left() + Width() - MarginAfter, C.Left() + C.Width()) - L + MarginAfter;
    int32_t H = std::max(Top() + Height() - MarginAfter, C.Top() + C.Height()) - T + MarginAfter;
    // SetBounds would resize the controls already attached, and would do nothing while locked.
    PlainBounds(L, T, W, H);
    FChildList.push_back(ChildControl);
  }
  // Notification drops the control from the list when it is destroyed, so no dangling pointer
  // stays behind.
  ChildControl->FreeNotification(this);
  SaveAspectRatio();
  FDragStyle = dsMove;
  BringToFront();
  if (HandleAllocated() && Visible() && Enabled() && Parent() && Parent()->IsVisible() && CanFocus()) SetFocus();
}

void TStretchHandle::Reframe() {
  if (FChildList.empty()) return;
  TRect U = FChildList[0]->BoundsRect();
  for (const TControl* C : FChildList) {
    TRect R = C->BoundsRect();
    U = {std::min(U.Left, R.Left), std::min(U.Top, R.Top), std::max(U.Right, R.Right), std::max(U.Bottom, R.Bottom)};
  }
  // PlainBounds changes the handle alone; the controls are already where they belong.
  PlainBounds(U.Left - MarginBefore, U.Top - MarginBefore, U.Width() + MarginBefore + MarginAfter,
              U.Height() + MarginBefore + MarginAfter);
}

void TStretchHandle::Detach() {
  TMaskFreeze Frozen(*this);
  for (TControl* C : FChildList) C->RemoveFreeNotification(this);
  FChildList.clear();
  // A lock belongs to one attachment and does not carry over to the next.
  FLocked = false;
  SetVisible(false);
  PlainBounds(Left(), Top(), DetachedSize, DetachedSize);
  SetEnabled(false);
  SetParent(nullptr);
  // With the parent already cleared, this only frees the band and zeroes FDragRect.
  Rubberband(0, 0, false);
}

void TStretchHandle::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // Compared as components: the control is half destroyed by now.
  if (Operation == opRemove)
    std::erase_if(FChildList, [AComponent](const TControl* C) { return static_cast<const TComponent*>(C) == AComponent; });
}

void TStretchHandle::SetPrimaryColor(TColor Value) {
  FPrimaryColor = Value;
  Invalidate();
}

void TStretchHandle::SetSecondaryColor(TColor Value) {
  FSecondaryColor = Value;
  Invalidate();
}

void TStretchHandle::SetLocked(bool Value) {
  FLocked = Value;
  SetCursor(FLocked ? crNoDrop : crDefault);
}

// A step is at least 1 because GetModifiedRect divides by it.
void TStretchHandle::SetGridX(int32_t Value) { FGridX = std::clamp(Value, 1, 32); }

void TStretchHandle::SetGridY(int32_t Value) { FGridY = std::clamp(Value, 1, 32); }

void TStretchHandle::SetGridState(bool Value) {
  SetGridX(Value ? 8 : 1);
  SetGridY(Value ? 8 : 1);
}

// Thaws beyond the number of freezes are ignored, and only the one that brings the count to zero
// rebuilds the shape.
void TStretchHandle::ThawMask() {
  if (FFreezeCount > 0 && --FFreezeCount == 0) CheckMask();
}

std::vector<TRect> TStretchHandle::Grips() const {
  std::vector<TRect> Result;
  for (const TControl* C : FChildList) {
    // Controls and handle are both placed in the parent, so subtracting the handle's corner gives
    // client pixels. Each corner grip straddles its control's corner, partly outside and partly
    // over it.
    int32_t L = C->Left() - MarginBefore - Left(), T = C->Top() - MarginBefore - Top();
    int32_t R = C->Left() + C->Width() + MarginAfter - Left(), B = C->Top() + C->Height() + MarginAfter - Top();
    Result.push_back({L, T, L + GripSize, T + GripSize});
    Result.push_back({R - GripSize, T, R, T + GripSize});
    Result.push_back({L, B - GripSize, L + GripSize, B});
    Result.push_back({R - GripSize, B - GripSize, R, B});
  }
  // Side grips appear only for a single control, matching HitTest, which offers sizing only then.
  if (FChildList.size() == 1) {
    int32_t MX = Width() / 2, MY = Height() / 2;
    Result.push_back({MX - 2, 0, MX + 3, GripSize});
    Result.push_back({MX - 2, Height() - GripSize, MX + 3, Height()});
    Result.push_back({0, MY - 2, GripSize, MY + 3});
    Result.push_back({Width() - GripSize, MY - 2, Width(), MY + 3});
  }
  return Result;
}

// Fixes the ratio that corner drags keep, so that it does not drift as the size changes. A set
// FAspectRatio wins; otherwise a single control 200 by 100 gives 2, and one of zero height gives
// 0, which leaves the sides free. With several controls and no set ratio the earlier value stays.
void TStretchHandle::SaveAspectRatio() {
  if (FAspectRatio != 0)
    FMouseDownAspectRatio = FAspectRatio;
  else if (FChildList.size() == 1)
    FMouseDownAspectRatio =
        FChildList[0]->Height() != 0 ? static_cast<double>(FChildList[0]->Width()) / FChildList[0]->Height() : 0;
}

TRect TStretchHandle::GetModifiedRect(int32_t XPos, int32_t YPos, TDragStyle DragStyle) const {
  // Integer division cuts toward zero, so the drag snaps in both directions alike: on a grid of 8,
  // distances of 7 and -7 give 0, and 15 gives 8. It is the distance that snaps, not the resulting
  // position.
  int32_t GX = (XPos - FDragOffset.X) / FGridX * FGridX;
  int32_t GY = (YPos - FDragOffset.Y) / FGridY * FGridY;
  int32_t L = Left(), T = Top(), W = Width(), H = Height();
  int32_t NL = L, NT = T, NW = W, NH = H;
  switch (DragStyle) {
    case dsMove: NL = L + GX; NT = T + GY; break;
    // Where the left or top edge is dragged, the position changes by as much as the size shrinks,
    // which keeps the opposite edge in place.
    case dsSizeTopLeft: NL = L + GX; NT = T + GY; NW = W - GX; NH = H - GY; break;
    case dsSizeTopRight: NT = T + GY; NW = W + GX; NH = H - GY; break;
    case dsSizeBottomLeft: NL = L + GX; NW = W - GX; NH = H + GY; break;
    case dsSizeBottomRight: NW = W + GX; NH = H + GY; break;
    // Edge drags follow FAspectRatio only, so at 0 the other side keeps its length, while corners
    // use the ratio saved at the start of the drag.
    case dsSizeTop: NT = T + GY; NH = H - GY; NW = FixWidth(W, NH, FAspectRatio); break;
    case dsSizeLeft: NL = L + GX; NW = W - GX; NH = FixHeight(NW, H, FAspectRatio); break;
    case dsSizeBottom: NH = H + GY; NW = FixWidth(W, NH, FAspectRatio); break;
    case dsSizeRight: NW = W + GX; NH = FixHeight(NW, H, FAspectRatio); break;
  }
  if (IsCorner(DragStyle)) {
    double R = FMouseDownAspectRatio;
    bool TopCorner = DragStyle == dsSizeTopLeft || DragStyle == dsSizeTopRight;
    bool LeftCorner = DragStyle == dsSizeTopLeft || DragStyle == dsSizeBottomLeft;
    // The side that is too long for the ratio is cut, so the result fits inside the dragged
    // rectangle. At ratio 2, 120 by 100 is too narrow for its height (120 < 200) and becomes 120
    // by 60. At ratio 0 both helpers return the size unchanged.
    if (NW < NH * R) {
      NH = FixHeight(NW, NH, R);
      // The height was changed after the top was placed, so the top is worked out again to hold
      // the bottom edge still. The left edge gets the same treatment below.
      if (TopCorner) NT = T + H - NH;
    } else {
      NW = FixWidth(NW, NH, R);
      if (LeftCorner) NL = L + W - NW;
    }
  }
  // The least size, 5, equals the two margins together, so a single framed control shrinks to 0
  // and not below.
  return {NL, NT, NL + std::max(NW, GripSize), NT + std::max(NH, GripSize)};
}

void TStretchHandle::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  if (FLocked) return;
  // The controls must go first, since their offsets are taken from the handle's old bounds. Going
  // from left 8, width 105 to left 18, width 125 takes a control at 10, 100 wide, to 20 and 120
  // wide. Several controls all receive the same change in size.
  for (TControl* C : FChildList)
    C->SetBounds(ALeft + (C->Left() - Left()), ATop + (C->Top() - Top()), AWidth + (C->Width() - Width()),
                 AHeight + (C->Height() - Height()));
  PlainBounds(ALeft, ATop, AWidth, AHeight);
}

void TStretchHandle::StartDrag(int32_t X, int32_t Y) {
  // Later positions are measured from this point. The handle itself stays put until the button is
  // released, so client coordinates remain comparable throughout the drag.
  FDragOffset = {X, Y};
  FDragging = true;
  SaveAspectRatio();
}

TPoint TStretchHandle::ClampToParent(int32_t X, int32_t Y) const {
  if (!Parent()) return {X, Y};
  // The point is limited in the parent's coordinates and then turned back: with the handle at 50,
  // an X of -80 lies at -30 in the parent, is raised to 0 and returns as -50.
  return {std::clamp(Left() + X, 0, Parent()->ClientWidth()) - Left(),
          std::clamp(Top() + Y, 0, Parent()->ClientHeight()) - Top()};
}

void TStretchHandle::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  int32_t PX = Left() + X, PY = Top() + Y;
  bool OverControl = std::any_of(FChildList.begin(), FChildList.end(), [&](const TControl* C) {
    return PX >= C->Left() - MarginBefore && PX <= C->Left() + C->Width() + MarginBefore &&
           PY >= C->Top() - MarginBefore && PY <= C->Top() + C->Height() + MarginBefore;
  });
  // A handle around several controls also spans the gaps between them, and a press there starts
  // nothing.
  if (!OverControl) return;
  if (Button == mbLeft && !FLocked) StartDrag(X, Y);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TStretchHandle::HitTest(int32_t X, int32_t Y) {
  SetCursor(crDefault);
  if (FLocked) return SetCursor(crNoDrop);
  // Several controls can only be moved together, so the search for a sizing zone stops at the next
  // line.
  FDragStyle = dsMove;
  if (FChildList.size() != 1) return;
  int32_t W = Width(), H = Height();
  bool NearLeft = std::abs(X) <= 5, NearRight = std::abs(X - W) <= 5;
  bool NearTop = std::abs(Y) <= 5, NearBottom = std::abs(Y - H) <= 5;
  bool MiddleY = std::abs(Y - H / 2) <= 3, MiddleX = std::abs(X - W / 2) <= 3;
  struct TRule {
    bool Hit;
    TDragStyle Style;
    TCursor Cursor;
  };
  const TRule Rules[] = {
      {NearLeft && NearTop, dsSizeTopLeft, crSizeNWSE},      {NearLeft && NearBottom, dsSizeBottomLeft, crSizeNESW},
      {NearLeft && MiddleY, dsSizeLeft, crSizeWE},           {NearRight && NearBottom, dsSizeBottomRight, crSizeNWSE},
      {NearRight && NearTop, dsSizeTopRight, crSizeNESW},    {NearRight && MiddleY, dsSizeRight, crSizeWE},
      {NearTop && MiddleX, dsSizeTop, crSizeNS},             {NearBottom && MiddleX, dsSizeBottom, crSizeNS},
  };
  // Zones overlap on a small control and the first hit wins; the corners stand before the sides
  // they touch. At height 10, a pointer at the left edge with Y = 4 is near both the top and the
  // middle, and takes the top left corner.
  for (const TRule& R : Rules)
    if (R.Hit) {
      FDragStyle = R.Style;
      return SetCursor(R.Cursor);
    }
}

void TStretchHandle::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // The button may be down without a drag having begun here; the drag then starts from this point,
  // with the style of the last hit test.
  if (Shift.Contains(ssLeft) && !FDragging && !FLocked) return StartDrag(X, Y);
  if (!FDragging) {
    HitTest(X, Y);
  } else {
    TPoint P = ClampToParent(X, Y);
    if (FDragStyle == dsMove) SetCursor(crDrag);
    Rubberband(P.X, P.Y, true);
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TStretchHandle::Rubberband(int32_t X, int32_t Y, bool Show) {
  FDragRect = {};
  if (Show && Parent()) {
    FDragRect = GetModifiedRect(X, Y, FDragStyle);
    // The margins come off again, so the band outlines the controls and not the grips around them.
    FBand.Show(*Parent(), {FDragRect.Left + MarginBefore, FDragRect.Top + MarginBefore,
                           FDragRect.Right - MarginAfter, FDragRect.Bottom - MarginAfter});
    return;
  }
  FBand.Hide();
  if (Parent()) {
    // The parent is repainted to restore what the band covered.
    Parent()->Invalidate();
    Invalidate();
  }
}

void TStretchHandle::Apply(const TRect& R, bool Resized) {
  SetBounds(R.Left, R.Top, R.Width(), R.Height());
  Invalidate();
  if (Resized) {
    // One change raises one event: a resize that also shifts the left or top edge raises OnResized
    // alone.
    if (OnResized) OnResized(this);
  } else if (OnMoved) {
    OnMoved(this);
  }
}

void TStretchHandle::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (!FDragging || Button != mbLeft) return TCustomControl::MouseUp(Button, Shift, X, Y);
  TPoint P = ClampToParent(X, Y);
  Rubberband(P.X, P.Y, false);
  // A plain click leaves the pointer at the drag's start and must not touch the bounds.
  if (P.X != FDragOffset.X || P.Y != FDragOffset.Y) {
    TRect R = GetModifiedRect(P.X, P.Y, FDragStyle);
    bool Resized = R.Width() != Width() || R.Height() != Height();
    bool Moved = !Resized && (R.Left != Left() || R.Top != Top());
    // A pointer that moved less than a grid step snaps back to the old bounds, and then no event
    // is raised.
    if (Resized || Moved) Apply(R, Resized);
  }
  if (Visible() && Enabled() && CanFocus()) SetFocus();
  FDragging = false;
  SetCursor(FLocked ? crNoDrop : crDefault);
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

TPoint TStretchHandle::FromChild(const TControl& Child, int32_t X, int32_t Y) const {
  // Both corners are in the parent's pixels: X = 5 in a control at 10 becomes 7 in a handle at 8.
  return {X + Child.Left() - Left(), Y + Child.Top() - Top()};
}

void TStretchHandle::ChildMouseDown(const TControl& Child, TMouseButton Button, TShiftState Shift, int32_t X,
                                    int32_t Y) {
  TPoint P = FromChild(Child, X, Y);
  MouseDown(Button, Shift, P.X, P.Y);
}

void TStretchHandle::ChildMouseMove(const TControl& Child, TShiftState Shift, int32_t X, int32_t Y) {
  TPoint P = FromChild(Child, X, Y);
  MouseMove(Shift, P.X, P.Y);
}

void TStretchHandle::ChildMouseUp(const TControl& Child, TMouseButton Button, TShiftState Shift, int32_t X,
                                  int32_t Y) {
  TPoint P = FromChild(Child, X, Y);
  MouseUp(Button, Shift, P.X, P.Y);
}

void TStretchHandle::KeyDown(uint16_t& Key, TShiftState Shift) {
  int32_t DX = Key == VK_LEFT ? -FGridX : Key == VK_RIGHT ? FGridX : 0;
  int32_t DY = Key == VK_UP ? -FGridY : Key == VK_DOWN ? FGridY : 0;
  if ((DX == 0 && DY == 0) || FLocked) return TCustomControl::KeyDown(Key, Shift);
  if (!Shift.Contains(ssShift)) {
    // GetModifiedRect subtracts FDragOffset again, so adding it here leaves exactly one grid step.
    // The arrow keys thereby share the arithmetic of the mouse.
    Apply(GetModifiedRect(FDragOffset.X + DX, FDragOffset.Y + DY, dsMove), false);
  } else if (FChildList.size() == 1) {
    TDragStyle Style = DY != 0 ? dsSizeBottom : dsSizeRight;
    if (Shift.Contains(ssCtrl)) {
      Style = dsSizeBottomRight;
      // One arrow key sets only one of DX and DY, so their sum is that step, now used for both
      // sides.
      DX = DY = DX + DY;
    }
    Apply(GetModifiedRect(FDragOffset.X + DX, FDragOffset.Y + DY, Style), true);
  }
  // A zero key tells the framework that it has been used. This also holds for Shift with several
  // controls, where nothing changes.
  Key = 0;
}

void TStretchHandle::Paint() {
  TCustomControl::Paint();
  Canvas().Brush().SetColor(FChildList.size() == 1 ? FPrimaryColor : FSecondaryColor);
  for (const TRect& G : Grips()) Canvas().FillRect(G);
}

void TStretchHandle::Resize() {
  TCustomControl::Resize();
  // The grips sit at the edges, so a shape made for the old size would no longer match.
  CheckMask();
}

void TStretchHandle::VisibleChanged() {
  TCustomControl::VisibleChanged();
  CheckMask();
}

void TStretchHandle::HandleCreated() {
  TCustomControl::HandleCreated();
  CheckMask();
}

void TStretchHandle::CheckMask() {
  // A call skipped here is made up for later: ThawMask, VisibleChanged and HandleCreated each come
  // back once their condition is met.
  if (FFreezeCount > 0 || !Visible() || !HandleAllocated()) return;
  // Only the grips show, so the framed control stays visible and takes the mouse between them.
  SetShape(Grips());
}
