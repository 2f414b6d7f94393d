// Numeric spin edits: TCustomSpinBox and its integer kind TSpinBox.
#include "printing/SpinEdit.h"

#include "base/SysUtils.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

// Turns the text of an edit into a checked number and steps it by buttons, keys and wheel. Steps
// go through ChangeClick, which checks the text and then calls the kind's IncrementBy. CheckText
// does more than answer yes or no: in TSpinBox it also leaves the number in LastValue and any
// message in FLastErr, where GetValue and IncrementBy pick them up.
constexpr int32_t NotchDelta = 120;
constexpr int32_t PageSteps = 10;

}  // namespace

std::string TrimBlanks(const std::string& S) {
  // Without the cast, bytes from 0x80 would be negative where char is signed and would count as
  // blanks.
  auto Blank = [](char C) { return static_cast<unsigned char>(C) <= ' '; };
  auto First = std::find_if_not(S.begin(), S.end(), Blank);
  // The backward search stops at First, so a text of blanks alone gives an empty string.
  auto Last = std::find_if_not(S.rbegin(), std::make_reverse_iterator(First), Blank).base();
  return std::string(First, Last);
}

bool IsNullNumberText(const std::string& Trimmed) {
  return Trimmed.empty() || Trimmed == "-" || Trimmed == "." || Trimmed == "-.";
}

// TCustomSpinBox ------------------------------------------------------------------------------

TCustomSpinBox::TCustomSpinBox(TComponent* AOwner) : TCustomEditExtra(AOwner), FUpDown(new TUpDown(this)) {
  SetAlignment(taRightJustify);
  SetMaxLength(50);
  FUpDown->SetWidth(15);
  FUpDown->OnButtonClick = [this](TObject* Sender, TUDBtnType Button) { UpDownClick(Sender, Button); };
  SetExtraControl(FUpDown);
}

void TCustomSpinBox::UpDownClick(TObject*, TUDBtnType Button) {
  ChangeClick(Button == btNext ? 1 : -1);
  TCustomForm* Form = GetParentForm();
  if (TabStop() && Form && Form->ActiveControl() != this && CanFocus()) SetFocus();
}

void TCustomSpinBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  int32_t Steps = Key == VK_PRIOR ? PageSteps : Key == VK_NEXT ? -PageSteps : Key == VK_UP ? 1 : Key == VK_DOWN ? -1 : 0;
  if (Steps == 0) return TCustomEditExtra::KeyDown(Key, Shift);
  Key = 0;
  ChangeClick(Steps);
}

bool TCustomSpinBox::DoMouseWheel(TShiftState, int32_t WheelDelta, TPoint) {
  // Division drops part notches: 240 gives 2 steps, 60 gives 0.
  ChangeClick(WheelDelta / NotchDelta);
  return true;
}

void TCustomSpinBox::ChangeClick(int32_t N) {
  // The failed check has already put a valid number in LastValue: with a range of 1 to 10, "50"
  // becomes 10, not 11.
  if (!CheckText(Text(), false)) N = 0;
  if (IncrementBy(N)) SetModified(true);
}

bool TCustomSpinBox::SetAsText(const std::string& S) {
  // A refused S leaves the text alone, but the check has still changed LastValue and FLastErr.
  if (!CheckText(S, false)) return false;
  if (HandleAllocated()) {
    int32_t Caret = SelStart() + SelLength();
    if (S != Text()) SetText(S);
    SetSelStart(Caret);
  } else {
    SetText(S);
  }
  return true;
}

bool TCustomSpinBox::CheckCurrentValue(bool Report, bool NullOK) {
  SetColor(clWindow);
  if (CheckText(Text(), NullOK)) return false;
  SetColor(clRed);
  if (Report) MessageDlg(FLastErr, mtWarning, {mbOK});
  return true;
}

// TSpinBox ------------------------------------------------------------------------------------

TSpinBox::TSpinBox(TComponent* AOwner) : TCustomSpinBox(AOwner) { SetText("0"); }

int32_t TSpinBox::GetValue() {
  if (CheckCurrentValue(true, true)) SetValue(LastValue);
  return LastValue;
}

void TSpinBox::SetValue(int32_t V) {
  std::string S = std::to_string(V);
  // The handler may reword S, and LastValue comes from parsing S again, so OnGetIntegerValue must
  // understand whatever OnSetIntegerValue writes.
  DoSetIntegerValue(V, S);
  SetAsText(S);
}

void TSpinBox::DoGetIntegerValue(int32_t& Value, const std::string& Text, bool& OK) {
  if (OnGetIntegerValue) OnGetIntegerValue(this, Value, Text, OK);
}

void TSpinBox::DoSetIntegerValue(int32_t Value, std::string& Text) {
  if (OnSetIntegerValue) OnSetIntegerValue(this, Value, Text);
}

bool TSpinBox::CheckText(const std::string& Text, bool NullOK) {
  std::string S = TrimBlanks(Text);
  if (IsNullNumberText(S)) {
    LastValue = 0;
    return NullOK;
  }
  std::string_view Digits = S;
  bool Plus = Digits[0] == '+';
  if (Plus) Digits.remove_prefix(1);
  // from_chars accepts "-" but not "+", so the plus is removed by hand and "+-5" refused.
  bool OK = !Digits.empty() && !(Plus && Digits[0] == '-');
  if (OK) {
    auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), LastValue);
    // Both tests are needed: "12a" parses without error but stops early.
    OK = Error == std::errc() && End == Digits.data() + Digits.size();
  }
  // Called even after a failed parse, so a handler can accept text that is no plain number.
  DoGetIntegerValue(LastValue, S, OK);
  if (!OK) {
    LastValue = FMinValue;
    FLastErr = Format("Bad Number: %s", S.c_str());
  } else if (FMaxValue > FMinValue && (LastValue < FMinValue || LastValue > FMaxValue)) {
    OK = false;
    FLastErr = Format("%s out of range (%d to %d)", S.c_str(), FMinValue, FMaxValue);
    LastValue = LastValue < FMinValue ? FMinValue : FMaxValue;
  }
  return OK;
}

bool TSpinBox::IncrementBy(int32_t N) {
  int32_t Old = LastValue;
  // 64 bits hold the full product and sum, so a step beyond int32_t is clamped instead of
  // wrapping.
  int64_t Wanted = int64_t(LastValue) + int64_t(N) * FIncrement;
  if (FMaxValue > FMinValue) Wanted = std::clamp<int64_t>(Wanted, FMinValue, FMaxValue);
  int32_t New = static_cast<int32_t>(std::clamp<int64_t>(Wanted, INT32_MIN, INT32_MAX));
  if (OnIncrement) OnIncrement(this, New, Old, N);
  FLastErr.clear();
  SetValue(New);
  // A message here means the handler's value was refused, say 12 in 1 to 10; the check left 10 in
  // LastValue, which is now written out.
  if (!FLastErr.empty()) SetValue(LastValue);
  return LastValue != Old;
}
