// Running the GTK event loop in a test until a condition holds, for a bounded time.
#pragma once

#include "platform/gtk/GtkWidgetSet.h"

#include <chrono>
#include <thread>

template <class P>
bool PumpUntil(TGtkWidgetSet& Gtk, P Done) {
  for (int Round = 0; Round < 300 && !Done(); ++Round) {
    Gtk.AppProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return Done();
}
