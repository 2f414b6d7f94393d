// The named pipes of the message channel: where they live, descriptors, and the ownership checks.
#pragma once

#include <string>
#include <sys/stat.h>

// A file descriptor that closes itself.
class TFd {
public:
  TFd() = default;
  explicit TFd(int Fd) : FFd(Fd) {}
  TFd(TFd&& Other) noexcept : FFd(Other.Release()) {}
  TFd& operator=(TFd&& Other) noexcept;
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd() { Reset(); }

  int Get() const { return FFd; }
  bool Valid() const { return FFd >= 0; }
  int Release();
  void Reset(int Fd = -1);

private:
  int FFd = -1;
};

// The pipe of a server identifier.
std::string PipePath(const std::string& ServerID);
// An identifier that can only name a file of the temporary directory itself: not empty, at most
// a file name's 255 bytes, no "/", not "." or "..", no control characters.
bool IsPlainServerID(const std::string& ServerID);
// True when St describes a named pipe (not a link) owned by the effective user: the only kind
// of file the channel trusts or deletes.
bool IsOwnFifo(const struct stat& St);
// The same for Path, examined with lstat; St receives what was found.
bool IsOwnFifo(const std::string& Path, struct stat& St);
// Deletes Path only while it is still the very pipe Expected describes.
void UnlinkOwnFifo(const std::string& Path, const struct stat& Expected);
