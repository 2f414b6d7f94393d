// Paths and ownership checks of the channel's named pipes.
#include "app/IPCPipe.h"

#include "base/SysUtils.h"

#include <algorithm>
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

bool IsPlainServerID(const std::string& ServerID) {
  constexpr size_t MaxNameBytes = 255;
  if (ServerID.empty() || ServerID.size() > MaxNameBytes || ServerID == "." || ServerID == "..") return false;
  // Bytes from 0x80 up are let through: an executable's name, and so a master's, may be UTF-8.
  return std::none_of(ServerID.begin(), ServerID.end(), [](char C) {
    const auto U = static_cast<unsigned char>(C);
    return C == '/' || U < 0x20 || U == 0x7F;
  });
}

bool IsOwnFifo(const struct stat& St) { return S_ISFIFO(St.st_mode) && St.st_uid == geteuid(); }

bool IsOwnFifo(const std::string& Path, struct stat& St) { return lstat(Path.c_str(), &St) == 0 && IsOwnFifo(St); }

void UnlinkOwnFifo(const std::string& Path, const struct stat& Expected) {
  struct stat Now;
  if (IsOwnFifo(Path, Now) && Now.st_dev == Expected.st_dev && Now.st_ino == Expected.st_ino) unlink(Path.c_str());
}
