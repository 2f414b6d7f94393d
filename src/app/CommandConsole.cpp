// TCommandConsole: starting the command, its output into the document, entered lines to its
// input through a queue, and ending it.
#include "app/CommandConsole.h"

#include "app/FileMemo.h"
#include "app/PipeReader.h"
#include "app/StreamFill.h"
#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "platform/Dialogs.h"
#include "platform/WidgetSet.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

// Runs a shell command with its output and errors appended to a memo and the lines typed there
// sent to its input. Start makes two pipes and spawns the shell; a pipe reader then passes output
// through Arrived to the feed, while Entered queues lines that SendQueued writes as the pipe takes
// them. The end has two parts, the process exiting and the output closing, which may come in
// either order, and FinishWhenDone acts once both are in. Terminate forces both.
extern char** environ;

namespace {

// The exit is noticed by polling, so it can be reported about this much late.
constexpr uint32_t ExitCheckMs = 100;
// Terminate blocks its caller for up to this long before it turns to SIGKILL.
constexpr auto TermGrace = std::chrono::seconds(2);

// The spawn's attributes and file actions, released on every path.
struct TSpawnSetup {
  TSpawnSetup() {
    posix_spawnattr_init(&Attr);
    posix_spawn_file_actions_init(&Actions);
  }
  ~TSpawnSetup() {
    posix_spawnattr_destroy(&Attr);
    posix_spawn_file_actions_destroy(&Actions);
  }
  // A copy would destroy the same attributes and actions a second time.
  TSpawnSetup(const TSpawnSetup&) = delete;
  TSpawnSetup& operator=(const TSpawnSetup&) = delete;
  posix_spawnattr_t Attr;
  posix_spawn_file_actions_t Actions;
};

// Status is the raw value from waitpid, not an exit code: a command that calls exit(3) gives
// "[exit status 3]", one killed by SIGKILL gives signal 9 with its name.
std::string ExitText(int Status) {
  if (WIFEXITED(Status)) return Format("[exit status %d]", WEXITSTATUS(Status));
  if (WIFSIGNALED(Status)) return Format("[ended by signal %d: %s]", WTERMSIG(Status), strsignal(WTERMSIG(Status)));
  return "[ended]";
}

}  // namespace

TCommandConsole::TCommandConsole(TFileMemo& Memo, const std::string& Command, const std::string& Directory)
    : TComponent(&Memo), FMemo(Memo), FFeed(Memo) {
  FMemo.SetMaxLines(70000);
  // Typing goes to the input box; the output is only appended.
  StartFilling(FMemo);
  FMemo.SetEcho(true);
  FMemo.SetTypeAhead(true);
  FMemo.OnNewLine = [this](TObject*, std::string& Line, bool& Echo) { Entered(Line, Echo); };
  FMemo.OnEndOfInput = [this](TObject*) { EndInput(); };
  // With the command no longer running, CanClose is left as the caller set it.
  FMemo.OnCloseQuery = [this](TObject*, bool& CanClose) {
    if (!Running()) return;
    CanClose = MessageDlg("The command is still running. End it?", mtConfirmation, {mbYes, mbNo}) == mrYes;
    if (CanClose) Terminate();
  };
  std::string Error;
  if (!Start(Command, Directory, Error)) {
    FFeed.Feed("The command could not be started: " + Error + "\n");
    // Nothing will exit here, so the flag is set by hand; with no output reader either,
    // FinishWhenDone goes through at once, and the missing pid keeps it from adding an exit line.
    FExited = true;
    FinishWhenDone();
    return;
  }
  FExitTimer = RequireWidgetSet().CreateTimer(ExitCheckMs, [this] { CheckExit(); });
  FMemo.SetAcceptingInput(true);
}

TCommandConsole::~TCommandConsole() {
  // The handlers capture this object and the memo may outlive it, so they are cleared before
  // anything else.
  FMemo.OnNewLine = nullptr;
  FMemo.OnEndOfInput = nullptr;
  FMemo.OnCloseQuery = nullptr;
  if (Running()) Terminate();
}

bool TCommandConsole::Start(const std::string& Command, const std::string& Directory, std::string& Error) {
  // Broken pipes come back as EPIPE from write, not as a signal that ends the editor.
  std::signal(SIGPIPE, SIG_IGN);
  int Out[2], In[2];
  // Close-on-exec keeps the original pipe ends out of the command. If it inherited the write end
  // of its own input, closing ours would never give it an end of file.
  if (pipe2(Out, O_CLOEXEC) != 0) {
    Error = SysErrorMessage(errno);
    return false;
  }
  TFd OutRead(Out[0]), OutWrite(Out[1]);
  if (pipe2(In, O_CLOEXEC) != 0) {
    Error = SysErrorMessage(errno);
    return false;
  }
  TFd InRead(In[0]), InWrite(In[1]);

  TSpawnSetup S;
  // The duplicates do not carry the close-on-exec flag, so these three are what the command keeps.
  // Output and errors share one pipe and arrive in the order written.
  posix_spawn_file_actions_adddup2(&S.Actions, InRead.Get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&S.Actions, OutWrite.Get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&S.Actions, OutWrite.Get(), STDERR_FILENO);
  if (!Directory.empty()) posix_spawn_file_actions_addchdir_np(&S.Actions, Directory.c_str());
  // A group of its own, so that ending it also ends the children it left running; and the
  // default for broken pipes, which the editor ignores.
  sigset_t Default;
  sigemptyset(&Default);
  sigaddset(&Default, SIGPIPE);
  posix_spawnattr_setsigdefault(&S.Attr, &Default);
  // Group 0 means a new group numbered like the child's pid, which is why Terminate can signal
  // -FPid.
  posix_spawnattr_setpgroup(&S.Attr, 0);
  posix_spawnattr_setflags(&S.Attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  // The command is one argument of the shell: nothing else is pasted into it.
  std::string Shell = "/bin/sh", Option = "-c", Text = Command;
  char* Argv[] = {Shell.data(), Option.data(), Text.data(), nullptr};
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (int Failed = posix_spawn(&FPid, Shell.c_str(), &S.Actions, &S.Attr, Argv, environ); Failed != 0) {
    FPid = -1;
    Error = SysErrorMessage(Failed);
    if (!Directory.empty()) Error += " (in " + Directory + ")";
    return false;
  }
  // A command that does not read its input would otherwise block the editor in write once the pipe
  // is full.
  fcntl(InWrite.Get(), F_SETFL, fcntl(InWrite.Get(), F_GETFL) | O_NONBLOCK);
  FInput = std::move(InWrite);
  FOutput = std::make_unique<TPipeReader>(
      std::move(OutRead), [this](std::string_view Data) { Arrived(Data); },
      [this](const std::string& Error) { OutputEnded(Error); }, [this](size_t Want) { return FFeed.Room(Want); });
  return true;
}

void TCommandConsole::Arrived(std::string_view Data) {
  try {
    FFeed.Feed(Data);
  } catch (const EAbort&) {
    // "Abort" at the line limit: the lines are in, the question comes again with the next ones.
  }
}

void TCommandConsole::OutputEnded(const std::string& Error) {
  // A null FOutput is how FinishWhenDone knows the output is over, so this comes before CheckExit.
  FOutput.reset();
  if (!Error.empty()) Arrived("\n[reading the output failed: " + Error + "]\n");
  CheckExit();
}

void TCommandConsole::Entered(std::string& Line, bool&) {
  if (!FInput.Valid()) return;
  FQueue += Line;
  FQueue += '\n';
  SendQueued();
}

void TCommandConsole::SendQueued() {
  while (!FQueue.empty()) {
    ssize_t N = write(FInput.Get(), FQueue.data(), FQueue.size());
    if (N > 0) {
      // A write may take only part: of 10 queued bytes, 4 accepted leave 6 at the front for the
      // next round.
      FQueue.erase(0, static_cast<size_t>(N));
      continue;
    }
    if (N < 0 && errno == EINTR) continue;
    // The pipe is full. The rest stays queued, and the watch set below calls back when there is
    // room.
    if (N < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return StopInput("[the command no longer reads its input: " + SysErrorMessage(errno) + "]");
  }
  // The input is closed only after the queue has drained, so lines entered before the end of input
  // still reach the command.
  if (FQueue.empty() && FInputEnding) return StopInput("");
  // An idle pipe is nearly always writable, so a watch kept with nothing to send would fire over
  // and over.
  if (FQueue.empty()) FInputWatch.reset();
  else if (!FInputWatch) FInputWatch = RequireWidgetSet().WatchHandle(FInput.Get(), true, [this] { SendQueued(); });
}

void TCommandConsole::EndInput() {
  if (!FInput.Valid()) return;
  FInputEnding = true;
  SendQueued();
}

void TCommandConsole::StopInput(const std::string& Reason) {
  // The watch goes before the descriptor it watches is closed.
  FInputWatch.reset();
  FInput.Reset();
  FQueue.clear();
  FMemo.SetAcceptingInput(false);
  FMemo.SetTypeAhead(false);
  if (Reason.empty()) return;
  FFeed.Finish();
  Arrived(Reason + "\n");
}

void TCommandConsole::CheckExit() {
  // Once reaped, the pid must not be waited for again, as the system may give it to another
  // process.
  if (FPid > 0 && !FExited) {
    int Status = 0;
    if (waitpid(FPid, &Status, WNOHANG) == FPid) {
      FExited = true;
      FStatus = Status;
    }
  }
  FinishWhenDone();
}

void TCommandConsole::FinishWhenDone() {
  // Output may still be in the pipe after the exit, and a background child can hold the pipe open
  // longer; the exit line has to come after all of it.
  if (!FExited || FOutput) return;
  FExitTimer.reset();
  FFeed.Finish();
  StopInput("");
  if (FPid > 0) Arrived(ExitText(FStatus) + "\n");
  FPid = -1;
  EndFilling(FMemo);
}

void TCommandConsole::Terminate() {
  if (FPid <= 0) return;
  kill(-FPid, SIGTERM);
  const auto Deadline = std::chrono::steady_clock::now() + TermGrace;
  // Short polls let a command that obeys SIGTERM end the wait early.
  while (!FExited && std::chrono::steady_clock::now() < Deadline) {
    int Status = 0;
    if (waitpid(FPid, &Status, WNOHANG) == FPid) {
      FExited = true;
      FStatus = Status;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Whatever of the group is still there, the command itself included.
  kill(-FPid, SIGKILL);
  // SIGKILL cannot be ignored, so this wait may block; it collects the status and leaves no
  // zombie.
  if (!FExited) {
    int Status = 0;
    while (waitpid(FPid, &Status, 0) < 0 && errno == EINTR) {
    }
    FExited = true;
    FStatus = Status;
  }
  // Dropped without waiting for the end of the output, so that FinishWhenDone can complete now.
  FOutput.reset();
  FinishWhenDone();
}
