// TScrollableControl and TControlScrollBarEx: own scroll bars, frame, margins, pixel scrolling
// and the mouse wheel.
#include "text/ScrlCtrl.h"

#include "platform/FlagScope.h"
#include "platform/WCompat.h"

#include <algorithm>
#include <cstdlib>

// ---- TControlScrollBarEx ------------------------------------------------------------------------

TControlScrollBarEx::TControlScrollBarEx(TScrollableControl& Control, TScrollBarKind Kind)
    : FControl(Control), FKind(Kind) {}

// The widget belongs to the control and can outlive this object, while its OnChange handler
// captures this object; clearing the handler stops a late change from calling into freed memory.
TControlScrollBarEx::~TControlScrollBarEx() {
  if (FScrollBar) FScrollBar->OnChange = nullptr;
}

// The bar's thickness across its scrolling direction, zero until the widget exists. A hidden
// widget still reports its thickness, so callers that reserve room ask Visible() first.
int32_t TControlScrollBarEx::Size() const {
  if (!FScrollBar) return 0;
  return FKind == sbVertical ? FScrollBar->Width() : FScrollBar->Height();
}

// Out-of-range values are clamped to 0..FRange. The FPositionChanging guard ends the loop in which
// updating the widget fires OnChange and comes back here through ScrollBarScroll.
void TControlScrollBarEx::SetPosition(int32_t Value) {
  Value = std::clamp(Value, 0, std::max(FRange, 0));
  if (Value == FPosition || FPositionChanging) return;
  TFlagScope Changing(FPositionChanging);
  // Positive when moving towards the start: from position 10 to 7 with a ScaleFactor of 16 it is
  // 48, so the content moves 48 pixels down or right. It is held in 64 bits because a long jump
  // can exceed 32; the casts below are reached only when it is at most half the extent.
  int64_t Delta = static_cast<int64_t>(FPosition - Value) * ScaleFactor;
  int32_t Extent = FKind == sbVertical ? FControl.ClientHeight() : FControl.ClientWidth();
  // Scrolling pixels that all leave the window costs more than painting it afresh.
  bool Big = std::abs(Delta) > Extent / 2;
  FPosition = Value;
  if (Big) FControl.Invalidate();
  else if (FKind == sbVertical) FControl.ScrollBy(0, static_cast<int32_t>(Delta));
  else FControl.ScrollBy(static_cast<int32_t>(Delta), 0);
  CheckScrollBar();
}

// FRange is the highest position, not a count. It is stored before SetPosition runs, which clamps
// against it: at position 70, a range cut from 100 to 40 scrolls to 40.
void TControlScrollBarEx::SetRange(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == FRange) return;
  FRange = Value;
  if (FRange < FPosition) SetPosition(FRange);
  CheckScrollBar();
}

// Only the large step is passed on to the widget here; its page and maximum follow at the next
// CheckScrollBar.
void TControlScrollBarEx::SetPageSize(int32_t Value) {
  if (Value == FPageSize) return;
  FPageSize = Value <= 0 ? 1 : Value;
  SetLargeChange();
}

// A page of 20 steps by 18, keeping two units of the old page in view; a page of 2 or less steps
// by 2, as subtracting would leave nothing.
void TControlScrollBarEx::SetLargeChange() {
  if (FScrollBar) FScrollBar->SetLargeChange(FPageSize > 2 ? FPageSize - 2 : 2);
}

// The widget is made the first time there is something to scroll, and afterwards only hidden and
// shown again.
void TControlScrollBarEx::CheckScrollBar() {
  if (ForceOff || FRange <= 0) {
    if (FScrollBar) FScrollBar->Hide();
    return;
  }
  // The widget's last position is Max - PageSize + 1, which must be Range; a page of at least
  // one keeps that true before the first page size arrives.
  int32_t Page = std::max(FPageSize, 1);
  // With a range of 100 and a page of 20 this is 119, and 119 - 20 + 1 gives back 100 as the last
  // position.
  int32_t Max = FRange + Page - 1;
  if (!FScrollBar) {
    FScrollBar = new TScrollBar(&FControl);
    FScrollBar->SetKind(FKind);
    FScrollBar->SetParams(FPosition, 0, Max, Page);
    // A page size set before the widget existed could not reach it, so it is applied now.
    SetLargeChange();
    PositionBar();
    FScrollBar->SetParent(&FControl);
    FScrollBar->SetTabStop(false);
    // Connected after the first SetParams, so that setting the initial position does not report
    // back as a scroll.
    FScrollBar->OnChange = [this](TObject*) { ScrollBarScroll(); };
    FScrollBar->SetColor(clBtnFace);
  } else {
    FScrollBar->SetParams(FPosition, 0, Max, Page);
    PositionBar();
  }
  FScrollBar->Show();
}

// Places the bar inside the frame: in a control 300 wide with a border of 2, a vertical bar 16
// wide starts at 282 and ends at 298.
void TControlScrollBarEx::PositionBar() {
  if (!FScrollBar) return;
  int32_t B = FControl.BorderSize();
  if (FKind == sbVertical) {
    int32_t W = FScrollBar->Width();
    FScrollBar->SetBounds(FControl.Width() - W - B, B, W, FControl.ClientHeight() - 2 * B);
  } else {
    int32_t H = FScrollBar->Height();
    FScrollBar->SetBounds(B, FControl.Height() - H - B, FControl.ClientWidth() - 2 * B, H);
  }
}

void TControlScrollBarEx::ScrollBarScroll() { SetPosition(FScrollBar->Position()); }

// ---- TScrollableControl -------------------------------------------------------------------------

TScrollableControl::TScrollableControl(TComponent* AOwner)
    : TCustomControl(AOwner),
      FHorzScrollBar(std::make_unique<TControlScrollBarEx>(*this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBarEx>(*this, sbVertical)) {}

// The bar objects go first; the widgets and the corner panel are owned components.
TScrollableControl::~TScrollableControl() = default;

// Only visible bars take room, at the right and bottom. The frame is still included;
// AdjustClientRect removes it.
TRect TScrollableControl::GetClientRect() const {
  TRect R = TCustomControl::GetClientRect();
  if (FHorzScrollBar->Visible()) R.Bottom -= FHorzScrollBar->Size();
  if (FVertScrollBar->Visible()) R.Right -= FVertScrollBar->Size();
  return R;
}

void TScrollableControl::AdjustClientRect(TRect& R) const {
  TCustomControl::AdjustClientRect(R);
  int32_t B = BorderSize();
  R = {R.Left + B, R.Top + B, R.Right - B, R.Bottom - B};
}

int32_t TScrollableControl::BorderSize() const {
  return BorderWidth() + (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
}

void TScrollableControl::SetBevelInner(TBevelCut Value) {
  if (Value == FBevelInner) return;
  FBevelInner = Value;
  Invalidate();
}

void TScrollableControl::SetBevelOuter(TBevelCut Value) {
  if (Value == FBevelOuter) return;
  FBevelOuter = Value;
  Invalidate();
}

void TScrollableControl::SetBevelWidth(int32_t Value) {
  if (Value == FBevelWidth) return;
  FBevelWidth = Value;
  Invalidate();
}

void TScrollableControl::SetTopMargin(int32_t Value) {
  FTopMargin = Value;
  Invalidate();
  UpdatePaintRect();
}

void TScrollableControl::SetLeftMargin(int32_t Value) {
  FLeftMargin = Value;
  Invalidate();
  UpdatePaintRect();
}

// A bar that is not forced off still needs a range above zero to appear; CheckScrollBar applies
// both conditions.
void TScrollableControl::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  FVertScrollBar->ForceOff = Value == ssNone || Value == ssHorizontal;
  FHorzScrollBar->ForceOff = Value == ssNone || Value == ssVertical;
}

// Computes the area left for content after bars, frame and margins. Before the handle exists it
// does nothing, and HandleCreated calls it again.
void TScrollableControl::UpdatePaintRect() {
  if (!HandleAllocated()) return;
  TRect R = GetClientRect();
  AdjustClientRect(R);
  R.Left += FLeftMargin;
  R.Top += FTopMargin;
  // When frame and margins use up the space, one pixel is kept at the far edge, so the rectangle
  // is never empty or inverted: top 30 and bottom 20 become top 19.
  if (R.Height() < 1) R.Top = R.Bottom - 1;
  if (R.Width() < 1) R.Left = R.Right - 1;
  FPaintRect = R;
}

void TScrollableControl::UpdateScrollBars() {
  FHorzScrollBar->CheckScrollBar();
  FVertScrollBar->CheckScrollBar();
  // The horizontal bar was placed before the vertical one may have appeared beside it.
  if (FHorzScrollBar->Visible()) FHorzScrollBar->PositionBar();
  if (FHorzScrollBar->Visible() && FVertScrollBar->Visible()) {
    if (!FCornerWidget) {
      FCornerWidget = new TPanel(this);
      FCornerWidget->SetParent(this);
      FCornerWidget->SetColor(clBtnFace);
      FCornerWidget->SetBorderStyle(bsNone);
      FCornerWidget->SetBevelOuter(bvNone);
      FCornerWidget->SetBevelInner(bvNone);
    }
    int32_t B = BorderSize();
    // ClientWidth and ClientHeight already exclude the bars, so stepping back by the border lines
    // the panel up with them: 300 wide with a 16 pixel bar and a border of 2 gives 282, the
    // vertical bar's own left edge.
    FCornerWidget->SetBounds(ClientWidth() - B, ClientHeight() - B, FVertScrollBar->Size(), FHorzScrollBar->Size());
    FCornerWidget->Show();
  } else if (FCornerWidget && FCornerWidget->Visible()) {
    FCornerWidget->Hide();
  }
  // Comes last because the client area depends on which bars ended up visible.
  UpdatePaintRect();
}

// Only the content moves: frame and margins stay in place and need no repair, and the repaint
// is the uncovered strip alone (a widget set that paints the bounding box of what is invalid
// would otherwise repaint from the strip to a band at the far edge, i.e. everything).
void TScrollableControl::ScrollBy(int32_t DeltaX, int32_t DeltaY) {
  if (!HandleAllocated() || !Visible()) return;
  ScrollWindow(DeltaX, DeltaY, FPaintRect);
}

void TScrollableControl::PaintBorder() {
  // The inherited rectangle still includes the bars, so the frame is drawn around them too.
  TRect R = TCustomControl::GetClientRect();
  if (BorderStyle() == bsSingle) {
    Canvas().Rectangle(R);
    R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
  }
  if (FBevelOuter != bvNone) {
    DrawBevel(Canvas(), R, FBevelOuter, FBevelWidth);
    R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
  }
  if (FBevelInner != bvNone) DrawBevel(Canvas(), R, FBevelInner, FBevelWidth);
}

// Frame and margins lie outside FPaintRect and must be drawn before the clip is narrowed to it;
// painting that follows is then confined to the content area.
void TScrollableControl::Paint() {
  PaintBorder();
  const TRect& P = FPaintRect;
  // This strip includes the corner above the left margin, so the left strip starts only at P.Top.
  if (FTopMargin > 0) Canvas().FillRect({P.Left - FLeftMargin, P.Top - FTopMargin, P.Right, P.Top});
  if (FLeftMargin > 0) Canvas().FillRect({P.Left - FLeftMargin, P.Top, P.Left, P.Bottom});
  Canvas().IntersectClipRect(P);
}

void TScrollableControl::Resize() {
  TCustomControl::Resize();
  UpdateScrollBars();
}

void TScrollableControl::HandleCreated() {
  TCustomControl::HandleCreated();
  UpdatePaintRect();
}

// A positive delta moves towards the start: 240 with three lines per step gives 6, multiplied by
// ScrollJump. The horizontal bar is used only when there is nothing to scroll vertically. Ranges
// are tested, not visibility, so the wheel also works with the bars forced off.
bool TScrollableControl::DoMouseWheel(TShiftState, int32_t WheelDelta, TPoint) {
  int32_t Lines = WheelScrollLines() * (WheelDelta / 120);
  if (FVertScrollBar->Range() > 0)
    FVertScrollBar->SetPosition(FVertScrollBar->Position() - Lines * FVertScrollBar->ScrollJump);
  else if (FHorzScrollBar->Range() > 0)
    FHorzScrollBar->SetPosition(FHorzScrollBar->Position() - Lines * FHorzScrollBar->ScrollJump);
  return true;
}
