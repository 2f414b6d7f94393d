// The main window's documents that fill from a stream: standard input ("-" on the command line)
// and commands run in a tab.
#include "app/TabTextForm.h"

#include "app/CommandConsole.h"
#include "app/FileMemo.h"
#include "app/StreamFill.h"
#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "platform/ComCtrls.h"
#include "platform/InputQuery.h"

#include <fcntl.h>
#include <unistd.h>

void TTabbedMainText::OpenStandardInput() {
  if (fcntl(STDIN_FILENO, F_GETFD) < 0) throw EReportException("Standard input is closed: there is nothing to read.");
  // Reading a terminal would wait for the user to type the document blind.
  if (isatty(STDIN_FILENO))
    throw EReportException("Standard input is a terminal: give \"-\" only with data piped in, as in \"ls | quillpad -\".");
  TTabSheet* Sheet = MakeNewTab();
  InitialTabSheet = nullptr;
  Sheet->SetCaption("[stdin]");
  TFileMemo* Memo = MemoOf(Sheet);
  new TStreamFill(*Memo, TFd(STDIN_FILENO), "[stdin]", [this](const std::string& Text) { SetStatusMessage(Text); });
  SwitchToSheet(Sheet);
}

void TTabbedMainText::RunCommand(const std::string& Command, const std::string& Directory) {
  if (Command.find_first_not_of(" \t\r\n") == std::string::npos) throw EReportException("No command was given to run.");
  TTabSheet* Sheet = MakeNewTab();
  InitialTabSheet = nullptr;
  Sheet->SetCaption(Command);
  new TCommandConsole(*MemoOf(Sheet), Command, Directory);
  SwitchToSheet(Sheet);
}

void TTabbedMainText::RunCommandItemClick(TObject*) {
  std::string Command;
  if (!InputQuery("Run Command", "Command line", Command)) return;
  TFileMemo* Memo = ActiveMemo();
  RunCommand(Command, Memo && !Memo->FileName().empty() ? ExtractFilePath(Memo->FileName()) : std::string());
}
