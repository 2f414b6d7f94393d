// TTextBlock: one large owned byte buffer, read from a stream or copied from pasted text; lines
// are views into it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

class TPrefaulter;
class TStream;

class TTextBlock {
public:
  TTextBlock();
  TTextBlock(TTextBlock&&) noexcept;
  TTextBlock& operator=(TTextBlock&&) noexcept;
  ~TTextBlock();

  // Sees all bytes read so far after each piece, once more wherever they moved when the block
  // grows, and once more with AtEnd when the stream ends.
  using TPieceEvent = std::function<void(const char* Data, int64_t Size, bool AtEnd)>;
  // Some descriptors (directories, devices) report sizes that mean nothing: a stream that says
  // it is this long or longer is read as one of unknown size.
  static constexpr int64_t BelievableSize = int64_t(1) << 40;

  // Reads Stream from its position to its end into one allocation (grown only when the stream
  // turns out longer than it said), in pieces small enough that OnPiece finds them in the cache.
  static TTextBlock ReadFrom(TStream& Stream, const TPieceEvent& OnPiece);
  // A copy of Data[0, Size), made and reported piece by piece in the same way.
  static TTextBlock CopyOf(const char* Data, int64_t Size, const TPieceEvent& OnPiece);

  // An empty block that takes appended bytes in place up to Capacity (a large one up to the end
  // of its last huge page frame); its pages cost memory only once written. A large one has its
  // next pages mapped ahead of the bytes Grow takes in, on another core.
  static TTextBlock WithCapacity(int64_t Capacity);
  int64_t Room() const { return FCapacity > FSize ? FCapacity - FSize : 0; }
  // Size must be at most Room().
  void Append(const char* Bytes, int64_t Size);
  // Where the room starts, for bytes written in place and then taken in by Grow (Size at most
  // Room()).
  char* End() { return FData.get() + FSize; }
  void Grow(int64_t Size);
  // Gives the room left back; the bytes may move.
  void Trim();

  const char* Data() const { return FData.get(); }
  int64_t Size() const { return FSize; }

private:
  static constexpr int64_t Piece = 1 << 20;
  void Allocate(int64_t Capacity);
  struct TFree {
    void operator()(char* P) const { std::free(P); }
  };
  // Declared before the bytes it maps: assignment stops it before they go.
  std::unique_ptr<TPrefaulter> FAhead;
  // malloc/realloc rather than new[]: a large block grows by remapping pages, not by copying.
  std::unique_ptr<char, TFree> FData;
  int64_t FSize = 0;
  int64_t FCapacity = 0;  // of a block made WithCapacity
};
