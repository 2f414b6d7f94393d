// TClipboard: text on the desktop's clipboard and on the X primary selection.
#include "platform/Clipboard.h"

std::string TClipboard::GetAsText() const { return RequireWidgetSet().ClipboardGetText(FType).value_or(std::string()); }

void TClipboard::SetAsText(const std::string& Text) { RequireWidgetSet().ClipboardSetText(FType, Text); }

TClipboard& Clipboard() {
  static TClipboard Instance(ctClipboard);
  return Instance;
}

TClipboard& PrimarySelection() {
  static TClipboard Instance(ctPrimarySelection);
  return Instance;
}
