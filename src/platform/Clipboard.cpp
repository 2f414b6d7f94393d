// TClipboard: text and blocks of any format on the desktop's clipboard and on the X primary selection.
#include "platform/Clipboard.h"

// Passes each request straight to the widget set, with FType telling it which of the two
// selections is meant; no clipboard data is kept here.
std::string TClipboard::GetAsText() const { return RequireWidgetSet().ClipboardGetText(FType).value_or(std::string()); }

void TClipboard::SetAsText(const std::string& Text) { RequireWidgetSet().ClipboardSetText(FType, Text); }

bool TClipboard::HasText() const { return RequireWidgetSet().ClipboardHasText(FType); }

std::vector<TClipboardFormat> TClipboard::Formats() const { return RequireWidgetSet().ClipboardFormats(FType); }

void TClipboard::SetBlock(const TClipboardFormat& Format, TClipboardBlock Block) {
  RequireWidgetSet().ClipboardSetBlock(FType, Format, std::move(Block));
}

std::optional<TClipboardBlock> TClipboard::GetBlock(const TClipboardFormat& Format) const {
  return RequireWidgetSet().ClipboardGetBlock(FType, Format);
}

TClipboard& Clipboard() {
  // Made on the first call and kept to the end of the program. It holds just its type, so it may
  // be made before a widget set exists.
  static TClipboard Instance(ctClipboard);
  return Instance;
}

TClipboard& PrimarySelection() {
  static TClipboard Instance(ctPrimarySelection);
  return Instance;
}
