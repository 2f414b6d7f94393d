// GtkTest: a fixture that installs the GTK widget set and an application for one test, and runs
// the event loop until a condition holds.
#pragma once

#include "platform/Application.h"
#include "platform/gtk/GtkWidgetSet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

class GtkTest : public ::testing::Test {
protected:
  GtkTest() {
    WidgetSet = &Gtk;
    Application = &App;
    App.Initialize();
  }
  // A derived fixture frees its forms in its own destructor, which runs first.
  ~GtkTest() override {
    Application = nullptr;
    WidgetSet = nullptr;
  }

  // Runs the loop until Done holds, for a bounded number of rounds of about 5 ms.
  template <class P>
  bool PumpUntil(P Done, int Rounds = 300) {
    for (int Round = 0; Round < Rounds && !Done(); ++Round) {
      Gtk.AppProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Done();
  }

  TGtkWidgetSet Gtk;
  TApplication App{nullptr};
};
