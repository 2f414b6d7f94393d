// The editor's command line: its grammar, carrying it out, and the Open dialog's type from an extension.
#include "app/CommandLine.h"

#include "app/TabTextForm.h"
#include "app/TextCase.h"
#include "platform/Application.h"
#include "platform/FileDialogs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

TCommandLine ParseCommandLine(const std::vector<std::string>& Args) {
  TCommandLine Result;
  if (Args.empty()) return Result;
  const std::string& First = Args[0];
  if (!First.empty() && First[0] == '.' && First.find('/') == std::string::npos) {
    Result.DefaultExt = First;
    return Result;
  }
  size_t FirstFile = 0;
  if (First == "--cd") {
    if (Args.size() > 1) Result.Directory = Args[1];
    FirstFile = 2;
  }
  for (size_t I = FirstFile; I < Args.size(); ++I) {
    if (Args[I] != "--run") Result.Files.push_back(Args[I]);
    else if (++I < Args.size()) Result.Commands.push_back(Args[I]);
    else Result.Commands.emplace_back();
  }
  return Result;
}

namespace {

// A directory that cannot be entered leaves the current one in force.
void ChangeDir(const std::string& Dir) {
  [[maybe_unused]] int Failed = chdir(Dir.c_str());
}

std::string CurrentDir() {
  std::string Buf(4096, '\0');
  while (!getcwd(Buf.data(), Buf.size())) {
    if (errno != ERANGE) return {};
    Buf.resize(Buf.size() * 2);
  }
  Buf.resize(Buf.find('\0'));
  return Buf;
}

}  // namespace

void ProcessCommandLine(TTabbedMainText& Form, const TCommandLine& CommandLine) {
  if (CommandLine.DefaultExt) {
    Form.SetDefaultExt(*CommandLine.DefaultExt);
    Form.TabbedOpenExecute(nullptr);
    return;
  }
  if (CommandLine.Directory) ChangeDir(*CommandLine.Directory);
  // Loading a file may run dialogs that change the current directory; every name on the
  // line is relative to the one in force now.
  std::string Home = CurrentDir();
  bool FirstFile = true;
  for (const std::string& Name : CommandLine.Files) {
    if (!FirstFile && !Home.empty()) ChangeDir(Home);
    FirstFile = false;
    try {
      if (Name == "-") Form.OpenStandardInput();
      else Form.LoadFile(Name, nullptr);
    } catch (...) {
      Application->HandleException(&Form);
    }
  }
  for (const std::string& Command : CommandLine.Commands) {
    try {
      Form.RunCommand(Command, Home);
    } catch (...) {
      Application->HandleException(&Form);
    }
  }
}

void SetDefaultExt(TOpenDialog& Dialog, std::string Ext) {
  if (Ext.empty()) return;
  if (Ext[0] != '.') Ext = "." + Ext;
  const std::string Pattern = "*" + Ext;
  Dialog.SetDefaultExt(Pattern.substr(2));
  const std::string Filter = LowerCase(Dialog.Filter());
  const std::string_view All = Filter;
  int32_t Groups = 0;
  for (size_t Open = All.find('('); Open != std::string_view::npos;) {
    ++Groups;
    size_t Close = All.find(')', Open + 1);
    std::string_view Group = All.substr(Open + 1, Close == std::string_view::npos ? Close : Close - Open - 1);
    // Pieces are split at ";" only: "*.obs, *.lin" is one piece and matches neither.
    for (size_t Start = 0; Start <= Group.size();) {
      size_t End = std::min(Group.find(';', Start), Group.size());
      if (SameText(Group.substr(Start, End - Start), Pattern)) {
        Dialog.SetFilterIndex(Groups);
        return;
      }
      Start = End + 1;
    }
    if (Close == std::string_view::npos) break;
    Open = All.find('(', Close + 1);
  }
  Dialog.SetDefaultExt("");
  Dialog.SetFilterIndex(Groups);
}
