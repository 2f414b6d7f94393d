// TWriteBuffer: gathers small writes so that saving costs one write() per mebibyte, not one
// per line.
#pragma once

#include "base/Streams.h"

#include <cstring>
#include <memory>
#include <string_view>

class TWriteBuffer {
public:
  explicit TWriteBuffer(TStream& Stream) : FStream(Stream), FData(new char[Capacity]) {}
  TWriteBuffer(const TWriteBuffer&) = delete;
  TWriteBuffer& operator=(const TWriteBuffer&) = delete;

  void Put(std::string_view S) {
    if (S.size() > Capacity - FUsed) {
      Flush();
      // Large pieces go out directly: copying them first would only cost time.
      if (S.size() >= Capacity / 4) return FStream.WriteBuffer(S.data(), static_cast<int64_t>(S.size()));
    }
    std::memcpy(FData.get() + FUsed, S.data(), S.size());
    FUsed += S.size();
  }
  // Short or failed writes raise the stream's write error.
  void Flush() {
    if (FUsed) FStream.WriteBuffer(FData.get(), static_cast<int64_t>(FUsed));
    FUsed = 0;
  }

private:
  static constexpr size_t Capacity = 1 << 20;
  TStream& FStream;
  std::unique_ptr<char[]> FData;
  size_t FUsed = 0;
};
