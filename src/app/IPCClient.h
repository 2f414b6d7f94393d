// TSimpleIPCClient: a writer's connection to one server's pipe.
#pragma once

#include "app/IPCPipe.h"

#include <cstdint>
#include <string>
#include <string_view>

class TSimpleIPCClient {
public:
  explicit TSimpleIPCClient(std::string AServerID = "") : FServerID(std::move(AServerID)) {}

  const std::string& ServerID() const { return FServerID; }
  // Disconnects first.
  void SetServerID(const std::string& Value);

  // The pipe exists, belongs to us and has a reader. A pipe of ours without a reader is what a
  // vanished server left behind: it is deleted.
  bool ServerRunning();
  // Opens the pipe for writing; EOSError when the server is not running.
  void Connect();
  void Disconnect() { FPipe.Reset(); }
  bool Active() const { return FPipe.Valid(); }
  // Writes one whole frame; EOSError when the server stops reading (it gets SendTimeOutMs to
  // make room in a full pipe).
  void SendMessage(int32_t MsgType, std::string_view Payload);
  // Writes one whole frame only if the pipe has room for it now, never waiting; false when the
  // server does not run or its pipe is too full.
  bool SendMessageNow(int32_t MsgType, std::string_view Payload);

  static constexpr int SendTimeOutMs = 5000;

private:
  // The pipe opened for writing without blocking; invalid when no server of ours runs there.
  TFd OpenPipe();

  std::string FServerID;
  TFd FPipe;
};
