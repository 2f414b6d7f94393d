// TToolBarEx: a tool bar whose buttons keep the proportions they were first laid out with when scaled.
#include "app/ToolBarEx.h"

void TToolBarEx::ChangeScale(int32_t M, int32_t D) {
  if (M == D || D == 0) return;
  if (OrgButtonHeight == 0) {
    OrgButtonHeight = ButtonHeight();
    OrgButtonWidth = ButtonWidth();
  }
  const int32_t H = ButtonHeight();
  TToolBar::ChangeScale(M, D);
  const int64_t A = int64_t(M) * H, B = int64_t(D) * OrgButtonHeight;
  auto Of = [&](int32_t V) { return static_cast<int32_t>(V * A / B); };
  if (ButtonHeight() != Of(OrgButtonHeight)) {
    SetButtonHeight(Of(OrgButtonHeight));
    SetButtonWidth(Of(OrgButtonWidth));
  }
  // The images may have a new size too.
  ButtonsChanged();
}
