// TFixForm and THelpForm: the bases of every window and every dialog.
#include "platform/FixForm.h"

#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/ScaleImages.h"
#include "platform/WCompat.h"
#include "platform/WidgetSet.h"

int32_t ApplicationScale = 100;

int32_t TFixForm::GetCurrentPPIScreen() { return RequireWidgetSet().ScreenPixelsPerInch(); }

std::unique_ptr<TWSWinControl> TFixForm::CreateHandle() {
  FFixThisForm = FixAllForms && (!Application || Application->ModalLevel() == 0);
  ApplyFix();
  return TCustomForm::CreateHandle();
}

void TFixForm::ApplyFix() {
  TCustomForm* Main = Application ? Application->MainForm() : nullptr;
  if (!FFixThisForm || !Main || Main == this) return;
  if (!AllOnTaskBarMode) SetBorderIcons(BorderIcons() - TBorderIcons{biMinimize});
  // A window that stays on top stays above the program's main window here: its popup parent.
  if (ChildrenOnTop) SetFormStyle(fsStayOnTop);
}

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

void THelpForm::DoShow() {
  TFixForm::DoShow();
  TCustomForm* Main = Application ? Application->MainForm() : nullptr;
  TRect Area = ScreenAreaFor(Main);
  if (Main && Main != this && Main->WindowState() == wsMaximized) Main->SetWindowState(wsNormal);
  if (!HasBeenArranged) ArrangeForm(Area);
  HasBeenArranged = true;
}

void THelpForm::ArrangeForm(const TRect&) {
  if (HandleAllocated()) Handle().SetVisible(true);
}
