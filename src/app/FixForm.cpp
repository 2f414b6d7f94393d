// TFixForm: the base of the program's windows; a window follows the program-wide text size when shown.
#include "app/FixForm.h"

#include "app/ScaleImages.h"
#include "base/SysUtils.h"
#include "platform/WidgetSet.h"
#include "text/FixFnt.h"

int32_t TFixForm::GetCurrentPPIScreen() { return RequireWidgetSet().ScreenPixelsPerInch(); }

// Scaled before it appears, so that the window is never seen at its old size.
void TFixForm::SetVisible(bool Value) {
  if (Value && !Visible()) {
    int32_t Target = MulDiv(GetCurrentPPIScreen(), ApplicationScale, 100);
    ChangeScale(Target, PixelsPerInch());
    SetPixelsPerInch(Target);
  }
  TCustomForm::SetVisible(Value);
}

// The images first: the tool bar lays its buttons out for their new size.
void TFixForm::ChangeScale(int32_t M, int32_t D) {
  ScaleImagesSize(*this, M, D);
  TCustomForm::ChangeScale(M, D);
}
