// TMyDecompressionStream: raw inflate through the system's zlib.
#include "app/DecompressionStream.h"

#include "base/SysUtils.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

// Inflates raw deflate data from another stream, forward only and on demand. Read refills the
// input buffer from the source once zlib has used it up, lets inflate write straight into the
// caller's buffer, and repeats until the request is met or the data ends. The zlib state and the
// buffer last between calls, so input left over from one Read serves the next. FInputLeft caps
// what is taken from the source, and FEnded makes later reads return 0.
struct TMyDecompressionStream::TInflater {
  static constexpr int64_t InputSize = 64 * 1024;
  z_stream Z{};
  unsigned char Input[InputSize];

  TInflater() {
    // Negative window bits: raw deflate, no zlib header or trailer.
    if (inflateInit2(&Z, -MAX_WBITS) != Z_OK) throw EDecompressionError("Cannot start decompression");
  }
  ~TInflater() { inflateEnd(&Z); }
};

TMyDecompressionStream::TMyDecompressionStream(TStream& ASource, int64_t CompressedSize, int64_t, uint32_t)
    : FSource(ASource), FInputLeft(std::max<int64_t>(CompressedSize, 0)), FInflater(std::make_unique<TInflater>()) {}

TMyDecompressionStream::~TMyDecompressionStream() = default;

int64_t TMyDecompressionStream::Read(void* Buffer, int64_t Count) {
  z_stream& Z = FInflater->Z;
  int64_t Done = 0;
  while (Done < Count && !FEnded) {
    if (Z.avail_in == 0 && FInputLeft > 0) {
      int64_t Got = FSource.Read(FInflater->Input, std::min(FInputLeft, TInflater::InputSize));
      if (Got <= 0) {
        // A source that gives nothing more counts as used up, so the loop ends below instead of
        // asking it again.
        FInputLeft = 0;
      } else {
        FInputLeft -= Got;
        Z.next_in = FInflater->Input;
        Z.avail_in = static_cast<uInt>(Got);
      }
    }
    Z.next_out = static_cast<Bytef*>(Buffer) + Done;
    // zlib counts in uInt, so a larger request takes several rounds.
    Z.avail_out = static_cast<uInt>(std::min<int64_t>(Count - Done, UINT_MAX));
    uInt Before = Z.avail_out;
    int Result = inflate(&Z, Z_NO_FLUSH);
    // With 1000 bytes offered and 400 still free afterwards, 600 were produced.
    Done += Before - Z.avail_out;
    if (Result == Z_STREAM_END) {
      FEnded = true;
    } else if (Result == Z_BUF_ERROR || (Result == Z_OK && Before == Z.avail_out && Z.avail_in == 0)) {
      // No progress: the compressed bytes ran out before the deflate data ended.
      if (Z.avail_in == 0 && FInputLeft == 0) FEnded = true;
    } else if (Result != Z_OK) {
      throw EDecompressionError(Format("Decompression error: %s", Z.msg ? Z.msg : "bad data"));
    }
  }
  FPosition += Done;
  return Done;
}

int64_t TMyDecompressionStream::Write(const void*, int64_t) { throw EStreamError("Cannot write to a decompression stream"); }

int64_t TMyDecompressionStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  // A zero move from the current position is how callers ask for the position.
  if (Offset == 0 && Origin == soCurrent) return FPosition;
  throw EStreamError("Cannot seek in a decompression stream");
}
