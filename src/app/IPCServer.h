// TSimpleIPCServer: a server's own pipe, read on a thread of its own or polled by its owner.
#pragma once

#include "app/IPCFrame.h"
#include "app/IPCPipe.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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

  // A partial message whose writer has been silent this long is dropped.
  int64_t StaleMs = 1000;

private:
  // Waits up to TimeOutMs for bytes and reads one chunk into FReader; false when nothing came
  // or the server is stopping.
  bool Fill(int32_t TimeOutMs);
  void Execute();
  // Runs the handler for the Number-th message handed over.
  void MessageQueued(uint64_t Number);

  std::string FServerID;
  std::string FPath;
  TFd FPipe;
  struct stat FPipeStat {};
  TFrameReader FReader;
  int64_t FLastByteMs = 0;
  TIPCMessage FCurrent;

  // Threaded mode. The thread hands over one message at a time and waits until the main thread
  // has taken it, so a flood backs up in the pipe rather than in memory.
  TApplication* FApplication = nullptr;
  TFd FStopRead, FStopWrite;
  std::mutex FLock;
  std::condition_variable FTaken;
  std::optional<TIPCMessage> FHandedOver;
  uint64_t FHandOverCount = 0;
  bool FStopping = false;
  // Queued calls reach the server only while it lives; both run on the main thread.
  std::shared_ptr<TSimpleIPCServer*> FAlive;
  std::thread FThread;
};
