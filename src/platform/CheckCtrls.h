// Drawn choice controls of dialogs: a check box and a group of radio items.
#pragma once

#include "platform/StaticCtrls.h"

#include <cstdint>
#include <string>
#include <vector>

// A box that a click, Space or its mnemonic ticks or clears; OnClick follows every change.
class TCheckBox : public TButtonControl {
public:
  explicit TCheckBox(TComponent* AOwner);

  bool Checked() const { return FChecked; }
  // Runs OnClick when the state changes.
  void SetChecked(bool Value);
  // Toggles the box.
  void Click() override;

protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Paint() override;

private:
  bool FChecked = false;
};

// A framed group with its caption on the frame and round items laid out in Columns, one chosen.
// The group is one stop of the focus; the arrow keys, a click or an item's mnemonic choose.
class TRadioGroup : public TButtonControl {
public:
  explicit TRadioGroup(TComponent* AOwner);

  const std::vector<std::string>& Items() const { return FItems; }
  void SetItems(std::vector<std::string> Value);
  int32_t Columns() const { return FColumns; }
  void SetColumns(int32_t Value);
  // -1: none chosen. OnClick runs when it changes.
  int32_t ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int32_t Value);
  // Item Index's area in client pixels.
  TRect ItemRect(int32_t Index) const;

protected:
  // The item under the press is chosen; OnClick tells only of changes, not of every click.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void Click() override {}
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Paint() override;

private:
  std::vector<std::string> FItems;
  int32_t FColumns = 1;
  int32_t FItemIndex = -1;
};
