// TLogComboBox: the input box of log mode: Enter hands the line to the log, Ctrl+C copies from
// the box or the log, and typing brings the box back into view.
#include "text/LogComboBox.h"

#include "text/LogControl.h"

TLogComboBox::TLogComboBox(TLog& ALog) : TComboBox(&ALog), FLog(ALog) {
  SetParentFont(false);
  SetParent(&ALog);
  // Not SetTabStop(false): a native entry that may not take the focus by Tab could not take
  // it at all, and the log hands its focus on to the box anyway.
}

void TLogComboBox::HandleCreated() {
  TComboBox::HandleCreated();
  FLog.FixedFont().CopyTo(Font());
}

void TLogComboBox::CopyToClipboard() { FLog.CopyToClipboard(); }

bool TLogComboBox::CanCopyToClipboard() { return FLog.CanCopyToClipboard(); }

void TLogComboBox::DoEnter() {
  TComboBox::DoEnter();
  FAnyFocused = true;
  ShowLogSelection();
}

void TLogComboBox::DoExit() {
  TComboBox::DoExit();
  FAnyFocused = false;
  ShowLogSelection();
}

void TLogComboBox::ShowLogSelection() {
  if (FLog.HideSelection()) FLog.InvalidateCharRect(FLog.SelRect());
}

void TLogComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  FLog.ForceInputWindowVisible();
  if (Key == VK_RETURN) {
    if (DroppedDown()) return;
    FLog.DoNewLine(Text());
    SetText(std::string());
    // The owner may have withdrawn the request while handling the line.
    if (FLog.AcceptingInput()) {
      if (FLog.AlwaysShowComboBox()) FLog.ForceInputWindowVisible();
      else FLog.SetAcceptingInput(false);
    }
    Key = 0;
    return;
  }
  if ((Key == VK_INSERT || Key == VK_A + ('C' - 'A')) && Shift.Contains(ssCtrl)) {
    FLog.CopyToClipboard();
    Key = 0;
    return;
  }
  TComboBox::KeyDown(Key, Shift);
}

// Enter inserts nothing.
void TLogComboBox::UTF8KeyPress(std::string& UTF8Key) {
  if (UTF8Key == "\r") UTF8Key.clear();
  TComboBox::UTF8KeyPress(UTF8Key);
}
