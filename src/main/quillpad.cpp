// Program entry of the editor: GTK application, main window, command line, event loop.
#include "app/CommandLine.h"
#include "app/ImageMod.h"
#include "app/PrintToPdf.h"
#include "app/TabTextForm.h"
#include "platform/Application.h"
#include "platform/gtk/GtkWidgetSet.h"
#include "text/Huge.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void RunEditor(TApplication& App, const std::vector<std::string>& Args) {
  // The shared images come before the window that shows them.
  SharedImageList();
  TTabbedMainText* MainForm = App.CreateForm<TTabbedMainText>();
  // On screen before the files load.
  MainForm->Show();
  App.ProcessMessages();
  try {
    ProcessCommandLine(*MainForm, ParseCommandLine(Args));
  } catch (...) {
    App.HandleException(MainForm);
  }
  App.Run();
}

}  // namespace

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
      std::vector<std::string> Args(argv + 1, argv + argc);
      // Printing from the command line shows no window.
      if (!Args.empty() && Args[0] == "--print-to-pdf")
        ExitCode = PrintToPdf({Args.begin() + 1, Args.end()});
      else
        RunEditor(App, Args);
    } catch (const std::exception& E) {
      std::fprintf(stderr, "quillpad: %s\n", E.what());
      ExitCode = 1;
    }
    Application = nullptr;
  }
  WidgetSet = nullptr;
  return ExitCode;
}
