// Program entry of the editor.
#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/Forms.h"
#include "platform/gtk/GtkWidgetSet.h"

#include <cstdio>

int main() {
  TGtkWidgetSet Gtk;
  WidgetSet = &Gtk;
  int ExitCode = 0;
  {
    TApplication App(nullptr);
    Application = &App;
    try {
      App.Initialize();
      TCustomForm* MainForm = App.CreateForm<TCustomForm>();
      MainForm->SetCaption("Quillpad");
      MainForm->SetBounds(300, 413, 426, 314);
      App.Run();
    } catch (const std::exception& E) {
      std::fprintf(stderr, "quillpad: %s\n", E.what());
      ExitCode = 1;
    }
    Application = nullptr;
  }
  WidgetSet = nullptr;
  return ExitCode;
}
