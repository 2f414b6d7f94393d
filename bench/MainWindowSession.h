// The main window on the headless widget set, as the application benchmarks drive it.
#pragma once

#include "app/FileMemo.h"
#include "app/TabTextForm.h"
#include "headless/HeadlessWidgetSet.h"
#include "platform/Application.h"
#include "text/Huge.h"

#include <memory>

// Sets up a running application with its main window for the lifetime of one object. The
// constructor points the global WidgetSet at WS before creating the application, and sets
// Application before Initialize and the form's creation.
struct TMainWindowSession {
  THeadlessWidgetSet WS;
  std::unique_ptr<TApplication> App;
  TTabbedMainText* Form = nullptr;

  TMainWindowSession() {
    WidgetSet = &WS;
    App = std::make_unique<TApplication>(nullptr);
    Application = App.get();
    App->Initialize();
    InstallHandleClipboard();
    Form = App->CreateForm<TTabbedMainText>();
    Form->Show();
  }
  ~TMainWindowSession() {
    // Destroyed while WidgetSet still points at WS, so teardown can reach it; the globals are
    // cleared afterwards.
    App.reset();
    Application = nullptr;
    WidgetSet = nullptr;
  }
  TFileMemo& Memo() { return *Form->ActiveMemo(); }
};
