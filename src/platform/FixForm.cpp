// TFixForm and THelpForm: the bases of every window and every dialog.
#include "platform/FixForm.h"

#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/ScaleImages.h"
#include "platform/WCompat.h"
#include "platform/WidgetSet.h"

int32_t ApplicationScale = 100;

int32_t TFixForm::GetCurrentPPIScreen() { return RequireWidgetSet().ScreenPixelsPerInch(); }

int32_t TFixForm::Scale96(int32_t Value) const { return MulDivRound(Value, PixelsPerInch(), 96); }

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
  if (Value && !Visible()) FollowTextSize();
  TCustomForm::SetVisible(Value);
}

void TFixForm::FollowTextSize() { ChangeScale(MulDiv(GetCurrentPPIScreen(), ApplicationScale, 100), PixelsPerInch()); }

// The images first: the tool bar lays its buttons out for their new size.
void TFixForm::ChangeScale(int32_t M, int32_t D) {
  if (M == D || D == 0) return;
  auto Scaled = [M, D](TSize S) { return TSize{MulDivRound(S.cx, M, D), MulDivRound(S.cy, M, D)}; };
  // First, so that the limits let the window take its new size.
  SetSizeLimits(Scaled(MinSize()), Scaled(MaxSize()));
  ScaleImagesSize(*this, M, D);
  TCustomForm::ChangeScale(M, D);
  SetPixelsPerInch(MulDivRound(PixelsPerInch(), M, D));
  // A layout computed in code ran while the window grew, still at the old scale.
  Resize();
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
