// TTabbedMainText: opening the file named at the caret, and starting another editor.
#include "app/Detach.h"
#include "app/FileMemo.h"
#include "app/TabTextForm.h"
#include "base/SysUtils.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace {

// The extension of a file name with its dot; empty when its last part has no dot.
std::string FileExt(const std::string& FileName) {
  const std::string Name = ExtractFileName(FileName);
  const size_t Dot = Name.rfind('.');
  return Dot == std::string::npos ? "" : Name.substr(Dot);
}

// The running program's file by its real name, so the new process is named like this one; the
// link itself when that file is gone (replaced by a rebuild, say), as it still starts this image.
std::string OwnExecutable() {
  const std::string Link = "/proc/self/exe";
  std::error_code Error;
  const std::string Target = std::filesystem::read_symlink(Link, Error);
  return !Error && FileExists(Target) ? Target : Link;
}

}  // namespace

std::string TTabbedMainText::FileAtCursor() {
  TFileMemo* Memo = ActiveMemo();
  if (!Memo) return "";
  std::string Result = Memo->QuotedWordAtCursor();
  std::replace(Result.begin(), Result.end(), '\\', '/');
  if (Result.empty() || FileExists(Result)) return Result;
  const std::string Beside = ExtractFilePath(Memo->FileName()) + Result;
  if (FileExists(Beside)) return Beside;
  const int Error = errno;
  MessageDlg("Error", Format("Can't open file %s - %s", Result.c_str(), SysErrorMessage(Error).c_str()), mtError,
             {mbOK});
  return Result;
}

void TTabbedMainText::EditFileAtCursorClick(TObject*) {
  const std::string Name = FileAtCursor();
  if (Name.empty()) return;
  SetStatusMessage("Opening " + Name);
  LoadFile(Name, nullptr);
}

// Files open in a tab here too; the name is worked out again by the edit command.
void TTabbedMainText::StartFileatCursorClick(TObject* Sender) {
  if (!FileAtCursor().empty()) EditFileAtCursorClick(Sender);
}

void TTabbedMainText::AnotherClick(TObject*) {
  TFileMemo* Memo = ActiveMemo();
  Detach1(OwnExecutable(), Memo ? FileExt(Memo->FileName()) : "");
}
