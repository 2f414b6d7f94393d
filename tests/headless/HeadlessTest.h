// HeadlessTest: a fixture that installs a headless widget set and an application for one test.
#pragma once

#include "headless/HeadlessWidgetSet.h"
#include "platform/Application.h"
#include "platform/WidgetSet.h"

#include <gtest/gtest.h>

#include <memory>

// Installs the widget set and the application on construction and removes them (freeing
// every form) on destruction. Usable on its own where a fixture does not fit.
class THeadlessEnvironment {
public:
  THeadlessEnvironment() {
    WidgetSet = &WS;
    App = std::make_unique<TApplication>(nullptr);
    Application = App.get();
    App->Initialize();
  }
  ~THeadlessEnvironment() {
    App.reset();
    Application = nullptr;
    WidgetSet = nullptr;
  }
  THeadlessEnvironment(const THeadlessEnvironment&) = delete;
  THeadlessEnvironment& operator=(const THeadlessEnvironment&) = delete;

  THeadlessWidgetSet WS;
  std::unique_ptr<TApplication> App;
};

class HeadlessTest : public ::testing::Test {
protected:
  THeadlessEnvironment Env;
  THeadlessWidgetSet& WS = Env.WS;
  TApplication& App = *Env.App;
};
