// Opening a server's pipe safely, telling leftovers from running servers, and writing frames.
#include "app/IPCClient.h"

#include "app/IPCFrame.h"
#include "base/Exceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

void TSimpleIPCClient::SetServerID(const std::string& Value) {
  Disconnect();
  FServerID = Value;
}

TFd TSimpleIPCClient::OpenPipe() {
  const std::string Path = PipePath(FServerID);
  struct stat Before;
  if (FServerID.empty() || !IsOwnFifo(Path, Before)) return TFd();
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
