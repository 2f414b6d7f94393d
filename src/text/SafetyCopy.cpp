// TSafetyCopy: the old content of a file that is about to be written in place, kept complete on
// disk until the new content is.
#include "text/SafetyCopy.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "text/BackupDiscard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// Copies all of Source over the start of Dest, cutting Dest to that size, and makes it durable;
// the size copied, or -1 with errno set.
int64_t CopyWhole(int Source, int Dest) {
  std::vector<char> Buf(1 << 20);
  int64_t Done = 0;
  for (;;) {
    ssize_t N = pread(Source, Buf.data(), Buf.size(), Done);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return -1;
    if (N == 0) break;
    for (ssize_t Put = 0; Put < N;) {
      ssize_t W = pwrite(Dest, Buf.data() + Put, static_cast<size_t>(N - Put), Done + Put);
      if (W < 0 && errno == EINTR) continue;
      if (W <= 0) return -1;
      Put += W;
    }
    Done += N;
  }
  if (ftruncate(Dest, Done) != 0 || fsync(Dest) != 0) return -1;
  return Done;
}

// A fresh file named Prefix + six unique characters holding Source's bytes; false with errno set.
bool WriteNewCopy(int Source, const std::string& Prefix, std::string& Name, int64_t& Size) {
  Name = Prefix + "XXXXXX";
  int Fd = mkostemp(Name.data(), O_CLOEXEC);
  if (Fd < 0) return false;
  Size = CopyWhole(Source, Fd);
  int Error = errno;
  close(Fd);
  if (Size >= 0) return true;
  unlink(Name.c_str());
  errno = Error;
  return false;
}

// In a directory that takes no new file, an existing backup that is a plain file of its own is
// overwritten; anything else there is not ours to write through.
bool OverwriteBackup(int Source, const std::string& Backup, int64_t& Size) {
  int Fd = open(Backup.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (Fd < 0) return false;
  struct stat St;
  bool Plain = fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && St.st_nlink == 1;
  Size = Plain ? CopyWhole(Source, Fd) : -1;
  close(Fd);
  return Size >= 0;
}

}  // namespace

TSafetyCopy::TSafetyCopy(const std::string& Target, int Source, bool KeepBackup) {
  if (KeepBackup) {
    const std::string Backup = Target + ".bak";
    std::string Fresh;
    if (WriteNewCopy(Source, Backup, Fresh, FSize)) {
      try {
        DiscardOldBackup(Backup);
      } catch (...) {
        unlink(Fresh.c_str());
        throw;
      }
      if (rename(Fresh.c_str(), Backup.c_str()) == 0) {
        FName = Backup;
        FTemporary = false;
        SyncDirectoryOf(Backup);
        return;
      }
      unlink(Fresh.c_str());
    } else if (OverwriteBackup(Source, Backup, FSize)) {
      FName = Backup;
      FTemporary = false;
      return;
    }
  }
  if (WriteNewCopy(Source, Target, FName, FSize)) {
    SyncDirectoryOf(FName);
    return;
  }
  const int Beside = errno;
  if (WriteNewCopy(Source, GetTempDir() + ExtractFileName(Target) + ".", FName, FSize)) {
    SyncDirectoryOf(FName);
    return;
  }
  RaiseOSError(Beside);
}

bool TSafetyCopy::RestoreInto(int Fd) const {
  int Copy = open(FName.c_str(), O_RDONLY | O_CLOEXEC);
  if (Copy < 0) return false;
  bool Restored = CopyWhole(Copy, Fd) == FSize;
  close(Copy);
  return Restored;
}

void TSafetyCopy::Release() const {
  if (FTemporary) unlink(FName.c_str());
}
