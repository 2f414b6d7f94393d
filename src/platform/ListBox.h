// TListBox: a drawn list of text items, one of which may be selected, with a scroll bar when long.
#pragma once

#include "platform/Controls.h"

#include <cstdint>
#include <string>
#include <vector>

class TListBox : public TCustomControl {
public:
  explicit TListBox(TComponent* AOwner);

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const std::string& Items(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)); }
  // Adds S (in alphabetical place when Sorted) and returns its index.
  int32_t Add(const std::string& S);
  void Clear();
  // -1 when no item equals S, ignoring case.
  int32_t IndexOf(const std::string& S) const;
  // Items keep alphabetical order, ignoring case.
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value) { FSorted = Value; }

  // -1: none selected. Setting it scrolls the item into view.
  int32_t ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int32_t Value);
  // The first item shown.
  int32_t TopIndex() const { return FTopIndex; }
  void SetTopIndex(int32_t Value);
  int32_t ItemHeight() const;
  // Items that fit the box completely (at least 1).
  int32_t VisibleItems() const;
  // The item at client position Y, -1 below the last.
  int32_t ItemAtPos(int32_t Y) const;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
  void Resize() override;
  void FontChanged() override;

private:
  // The scroll bar shows when the items do not all fit, and follows the top item.
  void UpdateScrollBar();

  std::vector<std::string> FItems;
  bool FSorted = false;
  int32_t FItemIndex = -1;
  int32_t FTopIndex = 0;
  TScrollBar* FScrollBar;
};
