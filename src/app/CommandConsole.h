// TCommandConsole: a command run in a document: its output appended as it comes, lines of the
// input box sent to it, its exit status last.
#pragma once

#include "app/IPCPipe.h"
#include "platform/Component.h"
#include "text/LogFeed.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

class TFileMemo;
class TPipeReader;
class TWSHandleWatch;
class TWSTimer;

// Owned by its document. The command runs as "/bin/sh -c Command" in a process group of its
// own, with standard output and standard error into one pipe and standard input from another.
// Entered lines wait in a queue while the command does not read them, so the window never
// blocks; Ctrl+D in the box closes the input after them. The output is read-only while the
// command runs, and no unsaved edit of the user's. When the command has ended and its output is
// closed, a last line gives its exit status and the document is an ordinary one.
class TCommandConsole : public TComponent {
public:
  // A command that cannot be started leaves a line saying why.
  TCommandConsole(TFileMemo& Memo, const std::string& Command, const std::string& Directory);
  // Ends a command still running.
  ~TCommandConsole() override;

  bool Running() const { return FPid > 0; }
  // The shell's process id while it runs; -1 once it has been collected.
  pid_t ProcessId() const { return FPid; }
  // SIGTERM to the command's process group, SIGKILL after 2 s, then reaps it; its output so far
  // stays in the document.
  void Terminate();
  // Bytes entered but not yet taken by the command.
  size_t Queued() const { return FQueue.size(); }

private:
  bool Start(const std::string& Command, const std::string& Directory, std::string& Error);
  void Arrived(std::string_view Data);
  void OutputEnded(const std::string& Error);
  void Entered(std::string& Line, bool& Echo);
  // Writes what the queue holds as far as the pipe takes it, and watches for room for the rest.
  void SendQueued();
  // Closes the command's input once the lines queued so far have gone (Ctrl+D).
  void EndInput();
  void StopInput(const std::string& Reason);
  // Looks whether the command has ended, without waiting.
  void CheckExit();
  void FinishWhenDone();

  TFileMemo& FMemo;
  TLogFeed FFeed;
  pid_t FPid = -1;
  int FStatus = 0;
  bool FExited = false;
  TFd FInput;
  std::string FQueue;
  bool FInputEnding = false;  // the input closes when the queue is empty
  std::unique_ptr<TWSHandleWatch> FInputWatch;
  std::unique_ptr<TPipeReader> FOutput;
  std::unique_ptr<TWSTimer> FExitTimer;
};
