// Creating a server's pipe without races, reading frames from it, and the receiving thread.
#include "app/IPCServer.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "platform/Application.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Creates a server's named pipe, cuts the arriving bytes into messages and delivers them in order.
// A polled server does this inside PeekMessage, which calls Fill until a whole message is ready. A
// threaded one runs Execute, which queues a message with HandOver and waits in AwaitTaking; one
// not taken in time is withdrawn and goes to the unattended handler. FLock guards the queue and
// the flags both threads use, while FReader is touched only by the thread that reads the pipe.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The pipe is made and opened under a private name, then linked to its public name, so no
// client ever sees it without its reader (and takes it for a leftover to delete).
TFd CreatePipe(const std::string& Path, struct stat& St) {
  static std::atomic<int> Counter{0};
  const std::string Private =
      GetTempDir() + ".qp-ipc-" + std::to_string(getpid()) + "-" + std::to_string(Counter++);
  unlink(Private.c_str());
  if (mkfifo(Private.c_str(), 0600) != 0) RaiseLastOSError();
  // Opening for both reading and writing needs no peer and keeps a writer on the pipe, so it does
  // not report end of file when the last client closes.
  TFd Fd(open(Private.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  int Error = Fd.Valid() ? 0 : errno;
  if (!Error && (fstat(Fd.Get(), &St) != 0 || !IsOwnFifo(St))) Error = EPERM;
  // link fails with EEXIST when the public name exists, so a running server's pipe is not
  // replaced. The error is saved before unlink can change errno.
  if (!Error && link(Private.c_str(), Path.c_str()) != 0) Error = errno;
  unlink(Private.c_str());
  if (Error) RaiseOSError(Error);
  return Fd;
}

}  // namespace

TSimpleIPCServer::TSimpleIPCServer(std::string AServerID, bool Threaded)
    : FServerID(std::move(AServerID)), FPath(PipePath(FServerID)) {
  if (Threaded && !Application) throw Exception("A threaded server needs the application");
  FPipe = CreatePipe(FPath, FPipeStat);
  if (!Threaded) return;
  try {
    FApplication = Application;
    int Fds[2];
    if (pipe2(Fds, O_CLOEXEC) != 0) RaiseLastOSError();
    FStopRead.Reset(Fds[0]);
    FStopWrite.Reset(Fds[1]);
    FAlive = std::make_shared<TSimpleIPCServer*>(this);
    FThread = std::thread([this] { Execute(); });
  } catch (...) {
    // The destructor does not run when the constructor throws, so the public name must be removed
    // here.
    UnlinkOwnFifo(FPath, FPipeStat);
    throw;
  }
}

TSimpleIPCServer::~TSimpleIPCServer() {
  if (FThread.joinable()) {
    {
      std::lock_guard<std::mutex> Lock(FLock);
      FStopping = true;
    }
    FTaken.notify_all();
    char Byte = 0;
    // Setting FStopping cannot wake a thread that sleeps in poll without a timeout. The byte is
    // never read, so the stop pipe stays readable even if the thread enters poll only later.
    while (write(FStopWrite.Get(), &Byte, 1) < 0 && errno == EINTR) {
    }
    FThread.join();
  }
  FPipe.Reset();
  UnlinkOwnFifo(FPath, FPipeStat);
}

bool TSimpleIPCServer::Fill(int32_t TimeOutMs) {
  pollfd P[2] = {{FPipe.Get(), POLLIN, 0}, {FStopRead.Get(), POLLIN, 0}};
  int Ready = poll(P, FStopRead.Valid() ? 2 : 1, TimeOutMs);
  if (Ready > 0 && (P[1].revents & POLLIN)) return false;
  if (Ready > 0 && (P[0].revents & POLLIN)) {
    char Buffer[65536];
    ssize_t N = read(FPipe.Get(), Buffer, sizeof Buffer);
    if (N > 0) {
      FLastByteMs = NowMs();
      FReader.Feed(std::string_view(Buffer, size_t(N)));
      return true;
    }
  }
  if (FReader.Partial() && NowMs() - FLastByteMs > StaleMs) FReader.DropPartial();
  return false;
}

bool TSimpleIPCServer::PeekMessage(int32_t TimeOutMs) {
  if (Threaded()) {
    {
      std::lock_guard<std::mutex> Lock(FLock);
      if (FWaiting.empty()) return false;
      FCurrent = std::move(FWaiting.front().Message);
      FLastTaken = FWaiting.front().Number;
      FWaiting.pop_front();
      FMainThreadHeld = false;
    }
    FTaken.notify_all();
    return true;
  }
  const int64_t Deadline = NowMs() + TimeOutMs;
  while (FReader.Ready.empty()) {
    const int64_t Left = Deadline - NowMs();
    // Only a negative remainder gives up, so a timeout of 0 normally still looks at the pipe once.
    if (Left < 0) return false;
    Fill(static_cast<int32_t>(Left));
  }
  FCurrent = std::move(FReader.Ready.front());
  FReader.Ready.pop_front();
  return true;
}

uint64_t TSimpleIPCServer::HandOver(TIPCMessage Message) {
  uint64_t Number;
  {
    std::lock_guard<std::mutex> Lock(FLock);
    Number = ++FHandOverCount;
    FWaiting.push_back({Number, std::move(Message)});
  }
  FApplication->QueueAsyncCall([Alive = std::weak_ptr<TSimpleIPCServer*>(FAlive), Number] {
    if (std::shared_ptr<TSimpleIPCServer*> Server = Alive.lock()) (*Server)->MessageQueued(Number);
  });
  return Number;
}

bool TSimpleIPCServer::AwaitTaking(uint64_t Number, TIPCMessage& Message) {
  std::unique_lock<std::mutex> Lock(FLock);
  FTaken.wait_for(Lock, std::chrono::milliseconds(HandOverMs), [&] { return FStopping || FLastTaken >= Number; });
  // Taken in order: the message is still there, at the back, unless the main thread has it.
  if (FStopping || FLastTaken >= Number) return false;
  // The wait ends with FLock held, so the main thread cannot take the message between the test
  // above and its removal.
  Message = std::move(FWaiting.back().Message);
  FWaiting.pop_back();
  FMainThreadHeld = true;
  return true;
}

void TSimpleIPCServer::Execute() {
  // With StaleMs at 1000, a writer silent since 0 ms is checked at about 500, 1000 and 1500 ms, so
  // its partial frame goes by the third check.
  const int32_t WaitMs = 500;
  for (;;) {
    {
      std::lock_guard<std::mutex> Lock(FLock);
      if (FStopping) return;
    }
    if (FReader.Ready.empty()) {
      // Only a half-arrived message needs the clock, to be dropped when it goes stale; otherwise
      // the thread sleeps until bytes come or it is stopped.
      Fill(FReader.Partial() ? WaitMs : -1);
      continue;
    }
    TIPCMessage Message = std::move(FReader.Ready.front());
    FReader.Ready.pop_front();
    bool Held;
    {
      std::lock_guard<std::mutex> Lock(FLock);
      Held = FMainThreadHeld;
    }
    if (!Held && !AwaitTaking(HandOver(std::move(Message)), Message)) continue;
    std::function<bool(const TIPCMessage&)> Handler;
    {
      std::lock_guard<std::mutex> Lock(FLock);
      // The handler runs as a copy and without FLock, so it does not block the main thread; a
      // replaced handler may therefore still be running after SetOnUnattended returns.
      Handler = FOnUnattended;
    }
    if (Handler && Handler(Message)) continue;
    bool Room;
    {
      std::lock_guard<std::mutex> Lock(FLock);
      Room = FWaiting.size() < MaxWaiting;
    }
    // This message is not awaited, so the thread can go on dealing with later ones while it stays
    // queued.
    if (Room) HandOver(std::move(Message));
  }
}

void TSimpleIPCServer::SetOnUnattended(std::function<bool(const TIPCMessage& Message)> Handler) {
  std::lock_guard<std::mutex> Lock(FLock);
  FOnUnattended = std::move(Handler);
}

void TSimpleIPCServer::MessageQueued(uint64_t Number) {
  {
    // The main thread is back.
    std::lock_guard<std::mutex> Lock(FLock);
    FMainThreadHeld = false;
  }
  if (OnMessageQueued) CallGuarded(nullptr, [this] { OnMessageQueued(*this); });
  {
    // The handler may have taken this message, and a later one, meanwhile.
    std::lock_guard<std::mutex> Lock(FLock);
    // If message 5 was withdrawn and 6 is waiting, the call for 5 finds 6 > 5 and leaves it to its
    // own call. If 5 is still in front, the handler did not take it and it is dropped.
    if (FWaiting.empty() || FWaiting.front().Number > Number) return;
    FLastTaken = FWaiting.front().Number;
    FWaiting.pop_front();
    FMainThreadHeld = false;
  }
  FTaken.notify_all();
}
