// TBackupStream: writes a new version of a file and puts it in place only on Save.
#include "text/TempStrm.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "text/BackupDiscard.h"
#include "text/FileMetadata.h"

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

// The directory takes no new file, though the file in it may still be writable.
bool DirectoryRefuses(int Error) { return Error == EACCES || Error == EPERM; }

// Unnamed files get their name through /proc; without it they could never be put in place.
bool UnnamedFilesLinkable() { return access("/proc/self/fd", X_OK) == 0; }

std::string UniqueSuffix() {
  static const char Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string Suffix(6, ' ');
  for (char& C : Suffix) C = Chars[arc4random_uniform(sizeof Chars - 1)];
  return Suffix;
}

void DiscardTmpFile(int Fd, const std::string& TmpName) {
  if (Fd >= 0) close(Fd);
  if (!TmpName.empty()) unlink(TmpName.c_str());
}

}  // namespace

int TmpFileHandleFor(const std::string& FileName, std::string& TmpName) {
  TmpName = ExpandFileName(FileName) + "XXXXXX";
  // Close-on-exec: files started from the editor must not inherit a half-written document.
  int Fd = mkostemp(TmpName.data(), O_CLOEXEC);
  if (Fd < 0) RaiseLastOSError();
  return Fd;
}

TBackupStream::TBackupStream(const std::string& AFileName, bool AKeepBackup)
    : THandleStream(-1), FFileName(AFileName), FTargetName(ResolveTarget(AFileName)), FKeepBackup(AKeepBackup) {
  struct stat St;
  const bool Exists = stat(FTargetName.c_str(), &St) == 0;
  if (Exists) {
    if (S_ISDIR(St.st_mode)) RaiseOSError(EISDIR);
    if (access(FTargetName.c_str(), W_OK) != 0) throw Exception(AFileName + " is read only");
  }
  const bool Regular = Exists && S_ISREG(St.st_mode);
  // A new file would part the other links from the new text.
  if (Regular && St.st_nlink > 1) {
    OpenInPlace();
  } else if (!OpenNewVersion(Exists, Regular)) {
    OpenInPlace();
  } else if (Exists && !CarryMetadata(FHandle, FTargetName, St) && Regular) {
    DiscardTmpFile(FHandle, FTmpName);
    FHandle = -1;
    FTmpName.clear();
    OpenInPlace();
  }
}

// False when the directory takes no new file and the existing target may be written in place
// instead (CanWriteInPlace: a regular file, whose old content can be copied first).
bool TBackupStream::OpenNewVersion(bool Exists, bool CanWriteInPlace) {
  if (UnnamedFilesLinkable()) {
    // A new file gets what the umask leaves of 0666; an existing one's mode is copied after.
    FHandle = open(ExtractFilePath(FTargetName).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, Exists ? 0600 : 0666);
    if (FHandle >= 0) return true;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      if (CanWriteInPlace && DirectoryRefuses(errno)) return false;
      RaiseLastOSError();
    }
  }
  try {
    FHandle = TmpFileHandleFor(FTargetName, FTmpName);
  } catch (const EOSError& E) {
    if (CanWriteInPlace && DirectoryRefuses(E.ErrorCode)) return false;
    throw;
  }
  if (!Exists && fchmod(FHandle, 0666 & ~CurrentUmask()) != 0) {
    int Error = errno;
    DiscardTmpFile(FHandle, FTmpName);
    RaiseOSError(Error);
  }
  return true;
}

void TBackupStream::OpenInPlace() {
  FHandle = open(FTargetName.c_str(), O_RDWR | O_CLOEXEC);
  if (FHandle < 0) RaiseLastOSError();
  try {
    FSafetyCopy = std::make_unique<TSafetyCopy>(FTargetName, FHandle, FKeepBackup);
  } catch (...) {
    close(FHandle);
    FHandle = -1;
    throw;
  }
}

TBackupStream::~TBackupStream() { Abandon(); }

std::string TBackupStream::Abandon() {
  if (FHandle == -1 || HandleClosed) return "";
  HandleClosed = true;
  std::string Kept;
  if (FSafetyCopy) {
    if (FSafetyCopy->RestoreInto(FHandle)) FSafetyCopy->Release();
    else Kept = FSafetyCopy->Name();
    close(FHandle);
  } else {
    DiscardTmpFile(FHandle, FTmpName);
  }
  return Kept;
}

int64_t TBackupStream::Write(const void* Buffer, int64_t Count) {
  int64_t N = THandleStream::Write(Buffer, Count);
  if (N > 0) FWritten += N;
  // Without this the whole file would sit in the page cache until the final sync, which then
  // takes as long again as the writing did.
  constexpr int64_t Stride = 8 << 20;
  if (FWritten - FWrittenBack >= Stride) {
    sync_file_range(FHandle, FWrittenBack, FWritten - FWrittenBack, SYNC_FILE_RANGE_WRITE);
    FWrittenBack = FWritten;
  }
  return N;
}

void TBackupStream::Save() {
  if (FHandle == -1 || HandleClosed) return;
  if (FSafetyCopy) SaveInPlace();
  else SaveNewVersion();
}

// Links the unnamed new version under a fresh name beside the target, from where it can be
// renamed over the target in one step.
void TBackupStream::NameNewVersion() {
  const std::string Proc = "/proc/self/fd/" + std::to_string(FHandle);
  for (int Try = 0;; ++Try) {
    std::string Name = FTargetName + UniqueSuffix();
    if (linkat(AT_FDCWD, Proc.c_str(), AT_FDCWD, Name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      FTmpName = Name;
      return;
    }
    if (errno != EEXIST || Try == 100) RaiseLastOSError();
  }
}

void TBackupStream::SaveNewVersion() {
  // Until the data is on disk the old file stays where it is: a crash right after the rename
  // must not leave an empty or partial target. Failures up to the close are write failures:
  // the stream stays open, and abandoning it removes the new version.
  if (fsync(FHandle) != 0) RaiseLastOSError();
  const std::string BackupName = FTargetName + ".bak";
  // A hard link keeps the target in place until the rename below replaces it in one step;
  // only where links are impossible is the old file moved aside, once the new one has a name.
  bool BackedUp = true;
  if (FKeepBackup) {
    DiscardOldBackup(BackupName);
    BackedUp = link(FTargetName.c_str(), BackupName.c_str()) == 0 || errno == ENOENT;
  }
  // From naming the new version to renaming it over the target nothing else happens: a crash
  // in between is the only one that leaves it behind, whole.
  if (FTmpName.empty()) NameNewVersion();
  HandleClosed = true;
  if (!BackedUp && rename(FTargetName.c_str(), BackupName.c_str()) != 0) {
    DiscardTmpFile(FHandle, FTmpName);
    throw Exception(Format("Can't rename old file (%s) to %s", FTargetName.c_str(), BackupName.c_str()));
  }
  const bool Renamed = rename(FTmpName.c_str(), FTargetName.c_str()) == 0;
  close(FHandle);  // the data is on disk already: closing cannot lose it
  if (!Renamed)
    throw Exception(Format("Can't rename new file (%s) to %s", FTmpName.c_str(), FTargetName.c_str()));
  SyncDirectoryOf(FTargetName);
}

void TBackupStream::SaveInPlace() {
  // Failures here leave the stream open: abandoning it puts the old content back.
  const off_t End = lseek(FHandle, 0, SEEK_CUR);
  if (End < 0 || ftruncate(FHandle, End) != 0 || fsync(FHandle) != 0) RaiseLastOSError();
  HandleClosed = true;
  close(FHandle);
  FSafetyCopy->Release();
}
