// TFixForm: the base of the program's windows; a window follows the program-wide text size when shown.
#pragma once

#include "platform/Forms.h"

#include <cstdint>

class TFixForm : public TCustomForm {
public:
  using TCustomForm::TCustomForm;

  // A window hidden while the text size changed catches up as it is shown.
  void SetVisible(bool Value) override;
  // Controls, fonts and the window's image lists by M / D.
  void ChangeScale(int32_t M, int32_t D) override;
  static int32_t GetCurrentPPIScreen();
};
