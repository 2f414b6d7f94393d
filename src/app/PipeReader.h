// TPipeReader: reads a pipe or other descriptor from the main loop, never blocking the window.
#pragma once

#include "app/IPCPipe.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class TWSHandleWatch;

class TPipeReader {
public:
  // Takes Fd over and makes it non-blocking. OnData gets each piece as it is read; OnEnd comes
  // once, at the end of the stream (Error empty) or on a read error, after which nothing more
  // is read. OnEnd may free the reader; OnData may not. Room, when given, says where to read
  // the next piece of at most Want bytes (empty: into the reader's own buffer).
  TPipeReader(TFd Fd, std::function<void(std::string_view Data)> OnData,
              std::function<void(const std::string& Error)> OnEnd,
              std::function<std::span<char>(size_t Want)> Room = nullptr);
  ~TPipeReader();
  TPipeReader(const TPipeReader&) = delete;
  TPipeReader& operator=(const TPipeReader&) = delete;

  int64_t BytesRead() const { return FBytesRead; }

private:
  // Reads what has arrived, up to a budget per turn of the loop and no further once the window
  // has events waiting, so that it stays responsive while a fast writer keeps the pipe full.
  void Ready();
  // The end of the stream (an error message, or empty at its end); none while more may come.
  std::optional<std::string> ReadArrived();
  void Watch();

  TFd FFd;
  std::function<void(std::string_view)> FOnData;
  std::function<void(const std::string&)> FOnEnd;
  std::function<std::span<char>(size_t)> FRoom;
  std::unique_ptr<TWSHandleWatch> FWatch;
  // Kept from turn to turn: a fresh one each turn would cost its page faults every time.
  std::unique_ptr<char[]> FBuffer;
  int64_t FBytesRead = 0;
  bool FInside = false;  // Ready is running
};
