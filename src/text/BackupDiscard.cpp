// Removing the previous backup before a save makes a new one.
#include "text/BackupDiscard.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "text/TempStrm.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// Below this a backup is deleted in place: it is quick, and the save stays self-contained.
constexpr off_t LargeBackup = 32 * 1024 * 1024;

// Starts "rm" on Name in a process of its own that outlives this one, so the deletion finishes
// even when the editor exits right after saving. The shell in between ends at once and is
// reaped here, leaving no child behind.
bool DeleteInBackground(const std::string& Name) {
  const char* Argv[] = {"sh", "-c", "rm -f -- \"$1\" </dev/null >/dev/null 2>&1 &", "sh", Name.c_str(), nullptr};
  pid_t Pid;
  if (posix_spawn(&Pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(Argv), environ) != 0) return false;
  int Status;
  while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

[[noreturn]] void CantDelete(const std::string& BackupName) {
  throw Exception(Format("Can't delete old backup file %s", BackupName.c_str()));
}

}  // namespace

void DiscardOldBackup(const std::string& BackupName) {
  struct stat St;
  if (lstat(BackupName.c_str(), &St) != 0) {
    if (errno == ENOENT) return;
    CantDelete(BackupName);
  }
  if (S_ISREG(St.st_mode) && St.st_size >= LargeBackup) {
    // A fresh unique name beside it, taken over by the rename in one step.
    std::string Aside;
    close(TmpFileHandleFor(BackupName, Aside));
    if (rename(BackupName.c_str(), Aside.c_str()) == 0) {
      if (!DeleteInBackground(Aside)) unlink(Aside.c_str());
      return;
    }
    unlink(Aside.c_str());
  }
  if (unlink(BackupName.c_str()) != 0 && errno != ENOENT) CantDelete(BackupName);
}
