// Opening a server's pipe safely, telling leftovers from running servers, and writing frames.
#include "app/IPCClient.h"

#include "app/IPCFrame.h"
#include "base/Exceptions.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

void TSimpleIPCClient::SetServerID(const std::string& Value) {
  Disconnect();
  FServerID = Value;
}

TFd TSimpleIPCClient::OpenPipe() {
  const std::string Path = PipePath(FServerID);
  struct stat Before;
  if (!IsPlainServerID(FServerID) || !IsOwnFifo(Path, Before)) return TFd();
  TFd Fd(open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!Fd.Valid()) {
    // Opening a pipe for writing without blocking fails this way only when nobody reads it.
    if (errno == ENXIO) UnlinkOwnFifo(Path, Before);
    return TFd();
  }
  struct stat Opened;
  if (fstat(Fd.Get(), &Opened) != 0 || !IsOwnFifo(Opened) || Opened.st_ino != Before.st_ino ||
      Opened.st_dev != Before.st_dev)
    return TFd();
  return Fd;
}

bool TSimpleIPCClient::ServerRunning() { return Active() || OpenPipe().Valid(); }

void TSimpleIPCClient::Connect() {
  if (Active()) return;
  FPipe = OpenPipe();
  if (!Active()) RaiseOSError(ENOENT);
}

void TSimpleIPCClient::SendMessage(int32_t MsgType, std::string_view Payload) {
  Connect();
  const std::string Frame = EncodeFrame(MsgType, Payload);
  size_t Done = 0;
  while (Done < Frame.size()) {
    ssize_t N = write(FPipe.Get(), Frame.data() + Done, Frame.size() - Done);
    if (N > 0) {
      Done += size_t(N);
      continue;
    }
    if (N < 0 && errno == EINTR) continue;
    if (N < 0 && errno != EAGAIN) RaiseLastOSError();
    pollfd P{FPipe.Get(), POLLOUT, 0};
    int Ready = poll(&P, 1, SendTimeOutMs);
    if (Ready == 0) RaiseOSError(ETIMEDOUT);
    if (Ready < 0 && errno != EINTR) RaiseLastOSError();
  }
}

namespace {

// What a pipe surely takes in one write of any size: all of it while it is empty (its room is
// kept in pages, so what is queued leaves an unknown part of the rest usable), else nothing.
size_t SureRoomIn(int Fd) {
  int Capacity = fcntl(Fd, F_GETPIPE_SZ);
  int Queued = 0;
  if (Capacity < 0 || ioctl(Fd, FIONREAD, &Queued) != 0 || Queued != 0) return 0;
  return size_t(Capacity);
}

}  // namespace

bool TSimpleIPCClient::SendMessageNow(int32_t MsgType, std::string_view Payload) {
  if (!Active()) FPipe = OpenPipe();
  if (!Active()) return false;
  const std::string Frame = EncodeFrame(MsgType, Payload);
  // Up to PIPE_BUF bytes go in whole or not at all; a longer frame only into sure room.
  if (Frame.size() > PIPE_BUF && Frame.size() > SureRoomIn(FPipe.Get())) return false;
  ssize_t N;
  do N = write(FPipe.Get(), Frame.data(), Frame.size());
  while (N < 0 && errno == EINTR);
  return N == ssize_t(Frame.size());
}
