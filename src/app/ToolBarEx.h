// TToolBarEx: a tool bar whose buttons keep the proportions they were first laid out with when scaled.
#pragma once

#include "platform/ToolBar.h"

#include <cstdint>

class TToolBarEx : public TToolBar {
public:
  using TToolBar::TToolBar;

  // The button height follows the scale, worked out from the first button size; the width
  // keeps the first proportions.
  void ChangeScale(int32_t M, int32_t D) override;

  // The button size at the first scaling; 0 until then.
  int32_t OrgButtonHeight = 0;
  int32_t OrgButtonWidth = 0;
};
