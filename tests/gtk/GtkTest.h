// GtkTest: a fixture that installs the GTK widget set and an application for one test, and runs
// the event loop until a condition holds.
#pragma once

#include "platform/Application.h"
#include "platform/gtk/GtkWidgetSet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Installs the widget set and the application on construction and removes them on destruction.
// Usable on its own where a fixture does not fit.
class TGtkEnvironment {
public:
  TGtkEnvironment() {
    WidgetSet = &Gtk;
    Application = &App;
    App.Initialize();
  }
  ~TGtkEnvironment() {
    Application = nullptr;
    WidgetSet = nullptr;
  }
  TGtkEnvironment(const TGtkEnvironment&) = delete;
  TGtkEnvironment& operator=(const TGtkEnvironment&) = delete;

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

class GtkTest : public ::testing::Test {
protected:
  template <class P>
  bool PumpUntil(P Done, int Rounds = 300) {
    return Env.PumpUntil(Done, Rounds);
  }

  // A derived fixture frees its forms in its own destructor, which runs first.
  TGtkEnvironment Env;
  TGtkWidgetSet& Gtk = Env.Gtk;
  TApplication& App = Env.App;
};
