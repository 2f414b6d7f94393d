// Starting a detached process and collecting it when it ends.
#include "app/Detach.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

extern char** environ;

std::atomic<int32_t> LastPID = 0;
std::atomic<int32_t> LastStatus = 0;

namespace {

// A started child the handler collects when it ends. Signals coalesce, so one signal may stand
// for several ended children: the handler looks at every watched one.
struct TWatched {
  std::atomic<pid_t> Pid = 0;  // 0: a free slot
  std::atomic<bool> Ended = false;
  std::atomic<int> Status = 0;
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<int32_t>::is_always_lock_free);

// More children than this running at once are not collected before the editor ends.
TWatched Watched[64];

// A free slot, or one whose child ended, now for Child; none when all are taken.
TWatched* Watch(pid_t Child) {
  for (TWatched& W : Watched) {
    if (W.Pid != 0 && !W.Ended) continue;
    // Ended before Pid: the handler must never see the new child as already collected.
    W.Ended = false;
    W.Pid = Child;
    return &W;
  }
  return nullptr;
}

// The child's state without waiting: 0 while it runs, its id once it ended, -1 when it can no
// longer be looked at and the signal handler has not recorded it.
pid_t Look(TWatched* W, pid_t Child, int& Status) {
  const pid_t Result = waitpid(Child, &Status, WNOHANG);
  if (W && Result == Child) W->Ended = true;
  if (W && Result < 0 && W->Ended) {
    Status = W->Status;
    return Child;
  }
  return Result;
}

class TSpawnAttr {
public:
  TSpawnAttr() { posix_spawnattr_init(&FAttr); }
  ~TSpawnAttr() { posix_spawnattr_destroy(&FAttr); }
  TSpawnAttr(const TSpawnAttr&) = delete;
  TSpawnAttr& operator=(const TSpawnAttr&) = delete;
  posix_spawnattr_t* operator&() { return &FAttr; }

private:
  posix_spawnattr_t FAttr;
};

}  // namespace

void HandleChildSignal(int) {
  // The interrupted code may be about to read errno.
  const int SavedErrno = errno;
  for (TWatched& W : Watched) {
    const pid_t Pid = W.Pid;
    int Status = 0;
    if (Pid == 0 || W.Ended || waitpid(Pid, &Status, WNOHANG) != Pid) continue;
    W.Status = Status;
    W.Ended = true;
    LastPID = Pid;
    LastStatus = Status;
  }
  errno = SavedErrno;
}

// The handler goes in before the look: a child ending between a look that saw it running and
// the handler's installation would otherwise stay a zombie for good.
bool CheckStartedChild(int32_t Child) {
  TWatched* W = Watch(Child);
  struct sigaction Action {};
  Action.sa_handler = HandleChildSignal;
  sigemptyset(&Action.sa_mask);
  Action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigaction(SIGCHLD, &Action, nullptr);
  int Status = 0;
  pid_t Seen = Look(W, Child, Status);
  if (Seen == Child && !WIFEXITED(Status)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Seen = Look(W, Child, Status);
  }
  if (Seen == 0) return true;
  return Seen == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

// posix_spawnp reports a program that cannot be executed as an error of its own (its child
// ends with 127 and is collected there), so such a start is never mistaken for one that runs;
// its error is left in errno for callers that report it.
bool Detach1(const std::string& AppName, const std::string& Argument) {
  if (AppName.empty()) return false;
  std::string Name = AppName;
  std::string Arg = Argument;
  char* Argv[] = {Name.data(), Arg.empty() ? nullptr : Arg.data(), nullptr};
  // The editor ignores broken pipes; the started program should not inherit that.
  TSpawnAttr Attr;
  sigset_t Default;
  sigemptyset(&Default);
  sigaddset(&Default, SIGPIPE);
  posix_spawnattr_setsigdefault(&Attr, &Default);
  posix_spawnattr_setflags(&Attr, POSIX_SPAWN_SETSIGDEF);
  pid_t Child = 0;
  if (const int Error = posix_spawnp(&Child, Name.c_str(), nullptr, &Attr, Argv, environ); Error != 0) {
    errno = Error;
    return false;
  }
  return CheckStartedChild(Child);
}
