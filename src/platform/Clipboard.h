// TClipboard: text on the desktop's clipboard and on the X primary selection.
#pragma once

#include "platform/WidgetSet.h"

#include <string>

class TClipboard {
public:
  explicit TClipboard(TClipboardType Type) : FType(Type) {}
  // Empty when the clipboard holds no text.
  std::string GetAsText() const;
  void SetAsText(const std::string& Text);

private:
  TClipboardType FType;
};

TClipboard& Clipboard();
// The selection X programs paste with the middle mouse button.
TClipboard& PrimarySelection();
