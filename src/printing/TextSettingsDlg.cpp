// TTextSettingsDlg: the "Printing" dialog for the text layout's columns, column gap and wrap.
#include "printing/TextSettingsDlg.h"

#include "platform/CheckCtrls.h"
#include "platform/DialogNav.h"
#include "platform/StaticCtrls.h"
#include "printing/SpinEdit.h"

namespace {

constexpr int32_t DialogWidth = 250;
constexpr int32_t DialogHeight = 160;

}  // namespace

// Stores no settings itself: the control fields are public, so whoever opens the dialog can fill
// them beforehand and read them once it closes with mrOK.
TTextSettingsDlg::TTextSettingsDlg(TComponent* AOwner) : TFixForm(AOwner) {
  SetCaption("Printing");
  // A fixed dialog border: the size cannot change, and the window goes to the screen's centre.
  SetSizeLimits({DialogWidth, DialogHeight}, {DialogWidth, DialogHeight});
  TSize Screen = RequireWidgetSet().ScreenSize();
  SetPosition(poDesigned);
  // Half of the space left over goes to each side: on a 1920 by 1080 screen the window's corner
  // lands at 835, 460.
  SetBounds((Screen.cx - DialogWidth) / 2, (Screen.cy - DialogHeight) / 2, DialogWidth, DialogHeight);

  Bevel = new TPanel(this);
  Bevel->SetParent(this);
  Bevel->SetBevelOuter(bvLowered);
  Bevel->SetBounds(8, 8, DialogWidth - 16, 105);

  Wrap = new TCheckBox(this);
  Wrap->SetParent(Bevel);
  Wrap->SetCaption("&Wrap");
  Wrap->SetBounds(16, 10, 120, 20);

  Columns = new TSpinBox(this);
  Columns->SetParent(Bevel);
  Columns->SetBounds(110, 38, 60, 24);
  Columns->SetCaption("&Columns:");
  Columns->SetMinValue(1);
  Columns->SetMaxValue(10);
  Columns->SetValue(1);

  Separation = new TSpinBox(this);
  Separation->SetParent(Bevel);
  Separation->SetBounds(110, 70, 60, 24);
  Separation->SetCaption("&Gap / mm:");

  OKBtn = new TButton(this);
  OKBtn->SetParent(this);
  OKBtn->SetCaption("OK");
  OKBtn->SetDefault(true);
  OKBtn->SetModalResult(mrOK);
  // Both buttons are placed from the right edge: OK spans 80 to 155 and Cancel 165 to 240, 10
  // apart.
  OKBtn->SetBounds(DialogWidth - 170, 124, 75, 25);

  CancelBtn = new TButton(this);
  CancelBtn->SetParent(this);
  CancelBtn->SetCaption("Cancel");
  CancelBtn->SetCancel(true);
  CancelBtn->SetModalResult(mrCancel);
  CancelBtn->SetBounds(DialogWidth - 85, 124, 75, 25);

  // A member, because the key handler reads it long after the constructor has returned; a control
  // added to the dialog needs its place here too.
  FTabOrder = {Wrap, Columns, Separation, OKBtn, CancelBtn};
  SetActiveControl(Wrap);
  OnShortCut = [this](uint16_t Key, TShiftState Shift, bool& Handled) {
    // A button with the focus takes Enter itself.
    if (Key == VK_RETURN && dynamic_cast<TButton*>(ActiveControl()) && ActiveControl()->Focused()) return;
    // The first helper to take the key ends the chain, so their order decides which one wins.
    Handled = DialogKey(*this, Key, Shift) || TabKey(FTabOrder, Key, Shift) || MnemonicKey(*this, Key, Shift);
  };
}
