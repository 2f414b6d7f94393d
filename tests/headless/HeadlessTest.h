// HeadlessTest: a fixture that installs a headless widget set and an application for one test,
// and fails the test for every fault the widget set saw.
#pragma once

#include "headless/HeadlessWidgetSet.h"
#include "platform/Application.h"
#include "platform/WidgetSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Fails the running test for each fault the widget set saw and each scripted answer left unused.
inline void ExpectNoFaults(THeadlessWidgetSet& WS) {
  for (const std::string& Fault : WS.TakeFaults()) ADD_FAILURE() << Fault;
}

// Installs the widget set and the application on construction and removes them (freeing
// every form) on destruction, then checks that the test kept to its script: forms may still ask
// questions while they are freed. Usable on its own where a fixture does not fit.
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
    ExpectNoFaults(WS);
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
