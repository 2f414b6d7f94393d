// TLogComboBox: the input box of a text control in log mode, a one-line combo box with a history
// list on the row below the log's last line.
#pragma once

#include "platform/StdCtrls.h"

class TLog;

class TLogComboBox : public TComboBox {
public:
  // Owned by and placed in ALog, in its fixed-pitch font, out of the Tab order.
  explicit TLogComboBox(TLog& ALog);

  TLog& Log() const { return FLog; }
  // The focus as the box's own enter and exit last reported it.
  bool AnyFocused() const { return FAnyFocused; }
  // The box's selected text if it has some, else the log's selection.
  virtual void CopyToClipboard();
  virtual bool CanCopyToClipboard();

protected:
  void HandleCreated() override;
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void UTF8KeyPress(std::string& UTF8Key) override;

private:
  // Hands the box's text to the log as an entered line.
  void EnterLine();
  void WalkHistory(int32_t Step);
  // The log shows its selection exactly while the box has the focus.
  void ShowLogSelection();

  TLog& FLog;
  bool FAnyFocused = false;
};
