// TBackupStream: writes a new version of a file beside it and swaps it in only on Save.
#include "text/TempStrm.h"

#include "platform/Exceptions.h"
#include "platform/SysUtils.h"
#include "text/BackupDiscard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// The file a save through FileName really replaces: symbolic links are followed to their end
// (a dangling one to where it points), so that the link survives and the backup sits beside
// the real file.
std::string ResolveTarget(const std::string& FileName) {
  std::string Path = ExpandFileName(FileName);
  int Hops = 0;
  for (;; ++Hops) {
    struct stat St;
    if (lstat(Path.c_str(), &St) != 0 || !S_ISLNK(St.st_mode)) break;
    if (Hops == 40) RaiseOSError(ELOOP);
    std::vector<char> Buf(static_cast<size_t>(St.st_size > 0 ? St.st_size : PATH_MAX) + 1);
    ssize_t N = readlink(Path.c_str(), Buf.data(), Buf.size());
    if (N <= 0 || static_cast<size_t>(N) >= Buf.size()) RaiseOSError(N < 0 ? errno : ENOENT);
    std::string Link(Buf.data(), static_cast<size_t>(N));
    Path = Link[0] == '/' ? Link : ExtractFilePath(Path) + Link;
  }
  if (Hops == 0) return Path;
  // A link may climb through "..": let the system name the directory rather than fold by text.
  std::string Dir = ExtractFilePath(Path);
  char Real[PATH_MAX];
  if (Dir.empty() || !realpath(Dir.c_str(), Real)) return Path;
  std::string RealDir = Real;
  if (RealDir.back() != '/') RealDir += '/';
  return RealDir + ExtractFileName(Path);
}

// Best effort: the renames only survive a power loss once the directory itself is on disk.
void SyncDirectory(const std::string& FileName) {
  int Fd = open(ExtractFilePath(FileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return;
  fsync(Fd);
  close(Fd);
}

void DiscardTmpFile(int Fd, const std::string& TmpName) {
  if (Fd >= 0) close(Fd);
  unlink(TmpName.c_str());
}

}  // namespace

int TmpFileHandleFor(const std::string& FileName, std::string& TmpName) {
  TmpName = ExpandFileName(FileName) + "XXXXXX";
  // Close-on-exec: files started from the editor must not inherit a half-written document.
  int Fd = mkostemp(TmpName.data(), O_CLOEXEC);
  if (Fd < 0) RaiseLastOSError();
  return Fd;
}

TBackupStream::TBackupStream(const std::string& AFileName)
    : THandleStream(-1), FFileName(AFileName), FTargetName(ResolveTarget(AFileName)) {
  struct stat St;
  const bool Exists = stat(FTargetName.c_str(), &St) == 0;
  if (Exists) {
    if (S_ISDIR(St.st_mode)) RaiseOSError(EISDIR);
    if (access(FTargetName.c_str(), W_OK) != 0) throw Exception(AFileName + " is read only");
  }
  FHandle = TmpFileHandleFor(FTargetName, FTmpName);
  // Permission bits only: a set-user-id bit must not pass to a file the saver now owns.
  if (Exists && fchmod(FHandle, St.st_mode & 0777) != 0) {
    int Error = errno;
    DiscardTmpFile(FHandle, FTmpName);
    RaiseOSError(Error);
  }
}

TBackupStream::~TBackupStream() {
  if (FHandle == -1 || HandleClosed) return;
  HandleClosed = true;
  DiscardTmpFile(FHandle, FTmpName);
}

void TBackupStream::Save() {
  if (FHandle == -1 || HandleClosed) return;
  // Until the data is on disk the old file stays where it is: a crash right after the rename
  // must not leave an empty or partial target. A failure here is a write failure, so the stream
  // stays open and its destruction removes the temporary file.
  if (fsync(FHandle) != 0) RaiseLastOSError();
  HandleClosed = true;
  if (close(FHandle) != 0 && errno != EINTR) {
    int Error = errno;
    DiscardTmpFile(-1, FTmpName);
    RaiseOSError(Error);
  }

  const std::string BackupName = FTargetName + ".bak";
  DiscardOldBackup(BackupName);
  // A hard link keeps the target in place until the rename below replaces it in one step;
  // only where links are impossible is the old file moved aside first.
  if (link(FTargetName.c_str(), BackupName.c_str()) != 0 && errno != ENOENT &&
      rename(FTargetName.c_str(), BackupName.c_str()) != 0)
    throw Exception(
        Format("Can't rename old file (%s) to %s", FTargetName.c_str(), BackupName.c_str()));
  if (rename(FTmpName.c_str(), FTargetName.c_str()) != 0)
    throw Exception(
        Format("Can't rename new file (%s) to %s", FTmpName.c_str(), FTargetName.c_str()));
  SyncDirectory(FTargetName);
}
