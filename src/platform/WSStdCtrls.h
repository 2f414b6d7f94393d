// The widget set's side of edits, memos and combo boxes: the native entry the component drives.
#pragma once

#include "platform/WidgetSet.h"

#include <cstdint>
#include <string>
#include <vector>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A native text entry of one line, or of several for a memo. The component holds the text and selection; the entry shows
// them, and reports what the user changes through TCustomTextEntry's WS* entry points (not
// what it was told to show). Positions count characters (code points), not bytes.
class TWSTextEntry : public TWSWinControl {
public:
  virtual void SetText(const std::string& Text) = 0;
  // The caret goes to Start + Length.
  virtual void SetSelection(int32_t Start, int32_t Length) = 0;
  // Text shown in Font rather than the theme's.
  virtual void SetFont(const TWSFont& Font) = 0;
  virtual void SetAlignment(TAlignment Alignment) = 0;
  // The background; clWindow is the theme's.
  virtual void SetColor(TColor Color) = 0;
};

// A native combo box with an entry and a drop-down list of items.
class TWSComboBox : public TWSTextEntry {
public:
  virtual void SetItems(const std::vector<std::string>& Items) = 0;
  // The list is open for picking.
  virtual bool DroppedDown() = 0;
};
