// TLogComboBox: the input box of log mode: Enter hands the line to the log, Up and Down walk the
// history, Ctrl+C copies from the box or the log, Ctrl+D ends the input, and typing brings the
// box back into view.
#include "text/LogComboBox.h"

#include "text/LogControl.h"

#include <algorithm>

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

void TLogComboBox::EnterLine() {
  FLog.DoNewLine(Text());
  SetText(std::string());
  // The owner may have withdrawn the request while handling the line.
  if (!FLog.AcceptingInput()) return;
  if (FLog.AlwaysShowComboBox()) FLog.ForceInputWindowVisible();
  else FLog.SetAcceptingInput(false);
}

// Up and Down walk the history as a shell does: the entered lines, then the empty last item.
void TLogComboBox::WalkHistory(int32_t Step) {
  const int32_t Count = Items().Count();
  if (Count == 0) return;
  const int32_t From = ItemIndex() < 0 ? Count : ItemIndex();
  SetItemIndex(std::clamp(From + Step, int32_t(0), Count - 1));
  SetSelStart(UTF8Length(Text()));
}

void TLogComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  FLog.ForceInputWindowVisible();
  if (Key == VK_RETURN) {
    if (DroppedDown()) return;
    EnterLine();
    Key = 0;
    return;
  }
  if ((Key == VK_UP || Key == VK_DOWN) && Shift.Empty() && !DroppedDown()) {
    WalkHistory(Key == VK_UP ? -1 : 1);
    Key = 0;
    return;
  }
  if ((Key == VK_INSERT || Key == VK_A + ('C' - 'A')) && Shift.Contains(ssCtrl)) {
    FLog.CopyToClipboard();
    Key = 0;
    return;
  }
  // End of input, as at a terminal; a line typed so far is entered first rather than lost.
  if (Key == VK_A + ('D' - 'A') && Shift == TShiftState{ssCtrl} && FLog.OnEndOfInput) {
    if (!Text().empty()) EnterLine();
    FLog.OnEndOfInput(&FLog);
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
