// TRegularFileStream: the file a document is loaded from: only a regular file, opened without
// waiting, read no further than the size it had when opened.
#pragma once

#include "base/Streams.h"

#include <cstdint>
#include <string>

class TRegularFileStream : public THandleStream {
public:
  // EFOpenError naming the file when it cannot be opened, is not a regular file (a directory,
  // device, named pipe or socket) or would not fit in the free memory.
  explicit TRegularFileStream(const std::string& FileName);
  ~TRegularFileStream() override;
  TRegularFileStream(const TRegularFileStream&) = delete;
  TRegularFileStream& operator=(const TRegularFileStream&) = delete;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t ReadAt(void* Buffer, int64_t Count, int64_t Offset) override;
  int64_t GetSize() override { return FSize; }

  // How much is read of a file that says it is empty: kernel files (/proc) do so and still
  // have text.
  static constexpr int64_t UnsizedLimit = int64_t(16) << 20;

private:
  int64_t FSize;
  int64_t FLimit;
};
