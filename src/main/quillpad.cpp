// Program entry of the editor: GTK application, main window, command line, event loop.
#include "app/CommandLine.h"
#include "app/TabTextForm.h"
#include "platform/Application.h"
#include "platform/gtk/GtkWidgetSet.h"
#include "text/Huge.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  TGtkWidgetSet Gtk;
  WidgetSet = &Gtk;
  InstallHandleClipboard();
  int ExitCode = 0;
  {
    TApplication App(nullptr);
    Application = &App;
    try {
      App.Initialize();
      TTabbedMainText* MainForm = App.CreateForm<TTabbedMainText>();
      // On screen before the files load.
      MainForm->Show();
      App.ProcessMessages();
      try {
        ProcessCommandLine(*MainForm, ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc)));
      } catch (...) {
        App.HandleException(MainForm);
      }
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
