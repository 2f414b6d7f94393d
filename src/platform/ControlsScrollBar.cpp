// TScrollBar: a native scroll bar with the position kept within its range.
#include "platform/Application.h"
#include "platform/Controls.h"

#include <algorithm>

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 121, WidgetSet ? WidgetSet->ScrollBarThickness() : 16);
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  SetBounds(Left(), Top(), Height(), Width());
  UpdateNative();
}

void TScrollBar::SetParams(int32_t APosition, int32_t AMin, int32_t AMax, int32_t APageSize) {
  AMax = std::max(AMax, AMin);
  APageSize = std::clamp(APageSize, 0, AMax - AMin + 1);
  int32_t Last = APageSize > 0 ? AMax - APageSize + 1 : AMax;
  APosition = std::clamp(APosition, AMin, Last);
  // A native bar told its unchanged state may lay itself out and repaint its parent again, and
  // a parent that sets its bars while painting would then paint for ever.
  if (APosition == FPosition && AMin == FMin && AMax == FMax && APageSize == FPageSize) return;
  bool Moved = APosition != FPosition;
  FPosition = APosition;
  FMin = AMin;
  FMax = AMax;
  FPageSize = APageSize;
  UpdateNative();
  if (Moved) Change();
}

void TScrollBar::SetSmallChange(int32_t Value) {
  if (Value == FSmallChange) return;
  FSmallChange = Value;
  UpdateNative();
}

void TScrollBar::SetLargeChange(int32_t Value) {
  if (Value == FLargeChange) return;
  FLargeChange = Value;
  UpdateNative();
}

void TScrollBar::WSScroll(TScrollCode ScrollCode, int32_t Pos) {
  CallGuarded(this, [&] {
    Scroll(ScrollCode, Pos);
    SetPosition(Pos);
  });
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int32_t& ScrollPos) {
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::UpdateNative() {
  if (HandleAllocated())
    static_cast<TWSScrollBar&>(Handle()).SetParams(FKind == sbVertical, FPosition, FMin, FMax, FPageSize, FSmallChange,
                                                   FLargeChange);
}

std::unique_ptr<TWSWinControl> TScrollBar::CreateHandle() {
  return RequireWidgetSet().CreateScrollBar(*this, ParentHandle());
}

void TScrollBar::HandleCreated() { UpdateNative(); }
