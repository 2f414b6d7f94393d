// Desktop queries the GTK widget set answers from X11 and Pango: window properties and the like.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Up to Count values of the CARDINAL property Name of Window (an X11 GDK window); none when
// the window is none or the property is not set.
std::optional<std::vector<int64_t>> GtkCardinalProperty(GdkWindow* Window, const std::string& Name, int32_t Count);
