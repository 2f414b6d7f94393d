// Moving about a dialog with the keyboard: mnemonics with Alt, and the focus order of Tab.
#include "platform/DialogNav.h"

#include "platform/CheckCtrls.h"
#include "platform/Forms.h"

#include <algorithm>

namespace {

// Acts on C when its caption marks Mnemonic; true when it did.
bool ChooseByMnemonic(TControl& C, char Mnemonic) {
  if (auto* Label = dynamic_cast<TLabel*>(&C)) {
    TWinControl* Target = Label->FocusControl();
    // A label whose target cannot take the focus does not use up the key, and the search goes on
    // to other controls.
    if (!Label->ShowAccelChar() || MnemonicKeyOf(Label->Caption()) != Mnemonic || !Target || !Target->CanFocus())
      return false;
    Target->SetFocus();
    return true;
  }
  if (auto* Group = dynamic_cast<TRadioGroup*>(&C)) {
    const std::vector<std::string>& Items = Group->Items();
    // The first matching item wins. It is chosen even when the group cannot take the focus.
    for (size_t I = 0; I < Items.size(); ++I) {
      if (MnemonicKeyOf(Items[I]) != Mnemonic) continue;
      if (Group->CanFocus()) Group->SetFocus();
      Group->SetItemIndex(static_cast<int32_t>(I));
      return true;
    }
    return false;
  }
  if (auto* Box = dynamic_cast<TCheckBox*>(&C)) {
    if (MnemonicKeyOf(Box->Caption()) != Mnemonic) return false;
    if (Box->CanFocus()) Box->SetFocus();
    Box->Click();
    return true;
  }
  auto* Button = dynamic_cast<TButton*>(&C);
  if (!Button || MnemonicKeyOf(Button->Caption()) != Mnemonic) return false;
  Button->Click();
  return true;
}

// Depth first in child order, with a control tried before its own children. A hidden or disabled
// control rules out everything inside it.
bool FindMnemonic(TWinControl& Root, char Mnemonic) {
  for (int32_t I = 0; I < Root.ControlCount(); ++I) {
    TControl* C = Root.Controls(I);
    if (!C->IsVisible() || !C->IsEnabled()) continue;
    if (ChooseByMnemonic(*C, Mnemonic)) return true;
    if (auto* W = dynamic_cast<TWinControl*>(C); W && FindMnemonic(*W, Mnemonic)) return true;
  }
  return false;
}

}  // namespace

bool MnemonicKey(TWinControl& Root, uint16_t Key, TShiftState Shift) {
  // Alt must be the only state set; Ctrl+Alt or Shift+Alt is refused.
  if (Shift != TShiftState{ssAlt}) return false;
  const bool Letter = Key >= VK_A && Key <= VK_Z, Digit = Key >= VK_0 && Key <= VK_0 + 9;
  if (!Letter && !Digit) return false;
  // Letters become upper case whatever was typed: VK_A + 2 gives 'C'.
  return FindMnemonic(Root, static_cast<char>(Letter ? 'A' + (Key - VK_A) : '0' + (Key - VK_0)));
}

bool TabKey(const std::vector<TWinControl*>& Order, uint16_t Key, TShiftState Shift) {
  if (Key != VK_TAB || (!Shift.Empty() && Shift != TShiftState{ssShift}) || Order.empty()) return false;
  const int32_t Count = static_cast<int32_t>(Order.size());
  // The control that really has the focus comes first; the form's active control serves only when
  // none in Order has it.
  auto At = std::find_if(Order.begin(), Order.end(), [](TWinControl* C) { return C->Focused(); });
  if (At == Order.end())
    if (TCustomForm* Form = Order.front()->GetParentForm())
      At = std::find(Order.begin(), Order.end(), Form->ActiveControl());
  const int32_t Step = Shift.Empty() ? 1 : -1;
  // With no starting point, -1 makes the first forward step land on 0, and Count makes the first
  // backward step land on the last entry.
  int32_t I = At == Order.end() ? (Step > 0 ? -1 : Count) : static_cast<int32_t>(At - Order.begin());
  for (int32_t Tries = 0; Tries < Count; ++Tries) {
    // Adding Count keeps the remainder from going negative: from 0 backwards among 3, (0 - 1 + 3)
    // % 3 is 2. Count tries visit each entry once at most, the starting one last.
    I = (I + Step + Count) % Count;
    if (Order[static_cast<size_t>(I)]->CanFocus()) {
      Order[static_cast<size_t>(I)]->SetFocus();
      break;
    }
  }
  // Tab counts as handled even when no control could take the focus.
  return true;
}
