// The headless side of edits, memos and combo boxes: the entry's state as a record, and the user's typing and selecting.
#pragma once

#include "headless/HeadlessControls.h"
#include "platform/WSStdCtrls.h"

#include <cstdint>
#include <string>
#include <vector>

class TCustomTextEntry;

// Serves edits, memos and combo boxes alike (an edit's items stay empty).
class THeadlessEntry : public THeadlessNative<TWSComboBox> {
public:
  THeadlessEntry(THeadlessControlSide& Side, TCustomTextEntry& Entry, THeadlessRecord* Parent);

  void SetText(const std::string& AText) override { Text = AText; }
  void SetSelection(int32_t Start, int32_t Length) override;
  void SetItems(const std::vector<std::string>& AItems) override { Items = AItems; }
  void SetFont(const TWSFont& Font) override { FontName = Font.LongName(); }
  void SetAlignment(TAlignment AAlignment) override { Alignment = AAlignment; }
  void SetColor(TColor AColor) override { Color = AColor; }
  bool DroppedDown() override { return Dropped; }

  // The user types Typed over the selection, as a native entry takes keys.
  void Type(const std::string& Typed);
  // The user selects with the mouse.
  void Select(int32_t Start, int32_t Length);

  std::string Text;
  int32_t SelStart = 0;
  int32_t SelLength = 0;
  std::vector<std::string> Items;
  // The font set by the program; empty: the theme's.
  std::string FontName;
  // The user has the list open.
  bool Dropped = false;
  TAlignment Alignment = taLeftJustify;
  TColor Color = clWindow;

private:
  TCustomTextEntry& FEntry;
};

// The record of the entry's native side, made if need be.
THeadlessEntry& EntryOf(TCustomTextEntry& Entry);
