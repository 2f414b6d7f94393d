// TClipboard: text and blocks of any format on the desktop's clipboard and on the X primary selection.
#pragma once

#include "platform/WidgetSet.h"

#include <optional>
#include <string>
#include <vector>

class TClipboard {
public:
  explicit TClipboard(TClipboardType Type) : FType(Type) {}
  // Empty when the clipboard holds no text.
  std::string GetAsText() const;
  void SetAsText(const std::string& Text);
  bool HasText() const;
  std::vector<TClipboardFormat> Formats() const;
  // The clipboard takes Block over (TWidgetSet::ClipboardSetBlock).
  void SetBlock(const TClipboardFormat& Format, TClipboardBlock Block);
  // None when the clipboard has no data in Format or its owner does not answer.
  std::optional<TClipboardBlock> GetBlock(const TClipboardFormat& Format) const;

private:
  TClipboardType FType;
};

TClipboard& Clipboard();
// The selection X programs paste with the middle mouse button.
TClipboard& PrimarySelection();
