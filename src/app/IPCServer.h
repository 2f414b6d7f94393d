// TSimpleIPCServer: a server's own pipe, read on a thread of its own or polled by its owner.
#pragma once

#include "app/IPCFrame.h"
#include "app/IPCPipe.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class TApplication;

class TSimpleIPCServer {
public:
  // Makes the pipe of AServerID (mode 0600) and starts listening: on a thread of its own when
  // Threaded, which hands each message to the main thread through the application. EOSError
  // with EEXIST when the name is taken by any file.
  TSimpleIPCServer(std::string AServerID, bool Threaded);
  // Stops listening, closes the pipe and deletes it if it is still ours.
  ~TSimpleIPCServer();
  TSimpleIPCServer(const TSimpleIPCServer&) = delete;
  TSimpleIPCServer& operator=(const TSimpleIPCServer&) = delete;

  const std::string& ServerID() const { return FServerID; }
  bool Threaded() const { return FThread.joinable(); }

  // Makes the next message the current one. Threaded: the message the thread has handed over,
  // if any. Otherwise reads the pipe, waiting up to TimeOutMs for a whole message.
  bool PeekMessage(int32_t TimeOutMs);
  int32_t MsgType() const { return FCurrent.MsgType; }
  const std::string& MsgData() const { return FCurrent.Data; }

  // Threaded: runs on the main thread once for each message the thread hands over; it takes the
  // message with PeekMessage (one not taken is dropped).
  std::function<void(TSimpleIPCServer& Server)> OnMessageQueued;
  // Threaded: runs on the receiving thread for a message the main thread has not taken within
  // HandOverMs (a modal dialog or a long command holds it), and for every later one until the
  // main thread takes one again. True: the message is dealt with. False: it waits for the main
  // thread, unless MaxWaiting messages wait already (then it is dropped).
  // Safe while the thread runs.
  void SetOnUnattended(std::function<bool(const TIPCMessage& Message)> Handler);

  // A partial message whose writer has been silent this long is dropped.
  int64_t StaleMs = 1000;
  int64_t HandOverMs = 200;
  static constexpr size_t MaxWaiting = 16;

private:
  // Waits up to TimeOutMs for bytes and reads one chunk into FReader; false when nothing came
  // or the server is stopping.
  bool Fill(int32_t TimeOutMs);
  void Execute();
  // Queues Message for the main thread and returns its number.
  uint64_t HandOver(TIPCMessage Message);
  // Waits until the main thread has taken message Number, up to HandOverMs; false when it has
  // not (the message then leaves the queue into Message) or the server is stopping.
  bool AwaitTaking(uint64_t Number, TIPCMessage& Message);
  // Runs the handler for the Number-th message handed over.
  void MessageQueued(uint64_t Number);

  std::string FServerID;
  std::string FPath;
  TFd FPipe;
  struct stat FPipeStat {};
  TFrameReader FReader;
  int64_t FLastByteMs = 0;
  TIPCMessage FCurrent;

  // Threaded mode. Messages wait for the main thread one at a time while it takes them, so a
  // flood backs up in the pipe rather than in memory; while it does not, the receiving thread
  // deals with them itself.
  struct TWaiting {
    uint64_t Number;
    TIPCMessage Message;
  };
  TApplication* FApplication = nullptr;
  TFd FStopRead, FStopWrite;
  std::mutex FLock;
  std::condition_variable FTaken;
  std::function<bool(const TIPCMessage& Message)> FOnUnattended;
  std::deque<TWaiting> FWaiting;
  uint64_t FHandOverCount = 0;
  uint64_t FLastTaken = 0;
  bool FMainThreadHeld = false;
  bool FStopping = false;
  // Queued calls reach the server only while it lives; both run on the main thread.
  std::shared_ptr<TSimpleIPCServer*> FAlive;
  std::thread FThread;
};
