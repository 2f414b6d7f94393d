// TRegularFileStream: the file a document is loaded from.
#include "app/RegularFileStream.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

namespace {

std::string NotRegular(mode_t Mode) {
  const char* Kind = S_ISDIR(Mode)    ? "a directory"
                     : S_ISCHR(Mode)  ? "a character device"
                     : S_ISBLK(Mode)  ? "a block device"
                     : S_ISFIFO(Mode) ? "a named pipe"
                     : S_ISSOCK(Mode) ? "a socket"
                                      : "a special file";
  return std::string("it is ") + Kind + ", not a regular file";
}

// Memory the kernel could hand out now without swapping, from /proc/meminfo; -1 when unknown.
int64_t AvailableMemory() {
  std::ifstream Info("/proc/meminfo");
  std::string Key, Unit;
  int64_t Kb = 0;
  while (Info >> Key >> Kb && std::getline(Info, Unit))
    if (Key == "MemAvailable:") return Kb * 1024;
  return -1;
}

[[noreturn]] void Refuse(const std::string& FileName, const std::string& Why) {
  throw EFOpenError(Format("Unable to open file \"%s\": %s", FileName.c_str(), Why.c_str()));
}

}  // namespace

TRegularFileStream::TRegularFileStream(const std::string& FileName) : THandleStream(-1) {
  // Looked at before opening, since opening a device can act on it (a tape rewinds).
  struct stat St;
  if (stat(FileName.c_str(), &St) == 0 && !S_ISREG(St.st_mode)) Refuse(FileName, NotRegular(St.st_mode));
  // Without O_NONBLOCK a named pipe put there meanwhile would wait for a writer; kernel files
  // that block (/proc/kmsg) fail instead of waiting. Disk files ignore it.
  do FHandle = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  while (FHandle < 0 && errno == EINTR);
  if (FHandle < 0) Refuse(FileName, SysErrorMessage(errno));
  // The name may have been given to another file between the look and the opening.
  std::string Why;
  if (fstat(FHandle, &St) != 0)
    Why = SysErrorMessage(errno);
  else if (!S_ISREG(St.st_mode))
    Why = NotRegular(St.st_mode);
  if (!Why.empty()) {
    ::close(FHandle);
    Refuse(FileName, Why);
  }
  // The text and its line index must fit in what is free: a load that failed half-way would first
  // have taken the memory the other documents and programs need.
  const int64_t Free = AvailableMemory();
  const int64_t Needed = St.st_size + St.st_size / 8;
  if (Free >= 0 && Needed > Free) Why = Format("it needs more memory than is free (%lld MiB, %lld MiB free)",
                                               static_cast<long long>(Needed >> 20), static_cast<long long>(Free >> 20));
  if (!Why.empty()) {
    ::close(FHandle);
    Refuse(FileName, Why);
  }
  FSize = St.st_size;
  FLimit = FSize > 0 ? FSize : UnsizedLimit;
}

TRegularFileStream::~TRegularFileStream() { ::close(FHandle); }

// What is appended while the file is read is left for a reload.
int64_t TRegularFileStream::Read(void* Buffer, int64_t Count) {
  const int64_t Position = Seek(0, soCurrent);
  if (Position < 0) return -1;
  const int64_t Allowed = std::min(Count, FLimit - Position);
  return Allowed > 0 ? THandleStream::Read(Buffer, Allowed) : 0;
}

int64_t TRegularFileStream::ReadAt(void* Buffer, int64_t Count, int64_t Offset) {
  const int64_t Allowed = std::min(Count, FLimit - Offset);
  return Allowed > 0 ? THandleStream::ReadAt(Buffer, Allowed, Offset) : 0;
}
