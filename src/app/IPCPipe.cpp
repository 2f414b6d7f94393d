// Paths and ownership checks of the channel's named pipes.
#include "app/IPCPipe.h"

#include "base/SysUtils.h"

#include <unistd.h>

TFd& TFd::operator=(TFd&& Other) noexcept {
  if (this != &Other) Reset(Other.Release());
  return *this;
}

int TFd::Release() {
  int Fd = FFd;
  FFd = -1;
  return Fd;
}

void TFd::Reset(int Fd) {
  if (FFd >= 0) close(FFd);
  FFd = Fd;
}

std::string PipePath(const std::string& ServerID) { return GetTempDir() + ServerID; }

bool IsOwnFifo(const struct stat& St) { return S_ISFIFO(St.st_mode) && St.st_uid == geteuid(); }

bool IsOwnFifo(const std::string& Path, struct stat& St) { return lstat(Path.c_str(), &St) == 0 && IsOwnFifo(St); }

void UnlinkOwnFifo(const std::string& Path, const struct stat& Expected) {
  struct stat Now;
  if (IsOwnFifo(Path, Now) && Now.st_dev == Expected.st_dev && Now.st_ino == Expected.st_ino) unlink(Path.c_str());
}
