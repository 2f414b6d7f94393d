// Clipboard and primary-selection text of the GTK widget set.
#include "platform/gtk/GtkWidgetSet.h"
#include "platform/gtk/GtkWrappers.h"

namespace {

GtkClipboard* ClipboardOf(TClipboardType Type) {
  return gtk_clipboard_get(Type == ctPrimarySelection ? GDK_SELECTION_PRIMARY : GDK_SELECTION_CLIPBOARD);
}

}  // namespace

std::optional<std::string> TGtkWidgetSet::ClipboardGetText(TClipboardType Type) {
  TGCharPtr Text(gtk_clipboard_wait_for_text(ClipboardOf(Type)));
  if (!Text) return std::nullopt;
  return std::string(Text.get());
}

void TGtkWidgetSet::ClipboardSetText(TClipboardType Type, const std::string& Text) {
  gtk_clipboard_set_text(ClipboardOf(Type), Text.data(), static_cast<gint>(Text.size()));
}
