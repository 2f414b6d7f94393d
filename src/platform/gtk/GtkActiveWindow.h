// The window a dialog of the GTK widget set belongs to.
#pragma once

#include <gtk/gtk.h>

// The program's window that has the keyboard; none when no window of it is active.
GtkWindow* ActiveWindow();
