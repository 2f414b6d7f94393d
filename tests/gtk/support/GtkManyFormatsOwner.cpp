// A clipboard owner in this process that offers many formats.
#include "gtk/support/GtkManyFormatsOwner.h"

#include <gtk/gtk.h>

#include <stdexcept>

// Takes the clipboard for a run of numbered formats and serves each request from the format's
// index, leaving one index unanswered. The NUL inside each answer exposes a reader that stops at
// the first one.
std::string TManyFormatsOwner::Answer(unsigned I) { return "bytes " + std::to_string(I) + std::string(1, '\0') + "after"; }

TManyFormatsOwner::TManyFormatsOwner(const std::string& Prefix, unsigned Count, unsigned Silent) : FSilent(Silent) {
  for (unsigned I = 0; I < Count; ++I) FNames.push_back(Prefix + std::to_string(I));
  std::vector<GtkTargetEntry> Table;
  // The entries point into FNames, which is filled first because growing it could move the
  // strings.
  for (unsigned I = 0; I < Count; ++I) Table.push_back({FNames[I].data(), 0, I});
  auto Serve = [](GtkClipboard*, GtkSelectionData* Selection, guint Info, gpointer Data) {
    // Returning without setting data makes GTK report a failed conversion.
    if (Info == static_cast<TManyFormatsOwner*>(Data)->FSilent) return;
    std::string Bytes = Answer(Info);
    gtk_selection_data_set(Selection, gtk_selection_data_get_target(Selection), 8,
                           reinterpret_cast<const guchar*>(Bytes.data()), static_cast<gint>(Bytes.size()));
  };
  if (!gtk_clipboard_set_with_data(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), Table.data(), Count, Serve, nullptr, this))
    throw std::runtime_error("cannot take the clipboard");
}
