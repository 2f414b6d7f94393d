// TMyDecompressionStream: raw deflate data of a ZIP member inflated through zlib, as a stream.
#pragma once

#include "base/Exceptions.h"
#include "base/Streams.h"

#include <cstdint>
#include <memory>

// Corrupt deflate data.
class EDecompressionError : public EStreamError {
  using EStreamError::EStreamError;
};

// Read-only; reads from the source's current position, but never more than CompressedSize bytes
// of it, so that a damaged member cannot run into the data behind it.
class TMyDecompressionStream : public TStream {
public:
  TMyDecompressionStream(TStream& ASource, int64_t CompressedSize, int64_t UncompressedSize, uint32_t Crc);
  ~TMyDecompressionStream() override;
  TMyDecompressionStream(const TMyDecompressionStream&) = delete;
  TMyDecompressionStream& operator=(const TMyDecompressionStream&) = delete;

  // Short only at the end of the deflate data or of the compressed bytes; raises
  // EDecompressionError for data that is not deflate.
  int64_t Read(void* Buffer, int64_t Count) override;
  // Raises EStreamError.
  int64_t Write(const void* Buffer, int64_t Count) override;
  // Only tells the position (the bytes inflated so far).
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;

private:
  struct TInflater;
  TStream& FSource;
  int64_t FInputLeft;
  int64_t FPosition = 0;
  bool FEnded = false;
  std::unique_ptr<TInflater> FInflater;
};
