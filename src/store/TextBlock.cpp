// Filling one block from a stream or from memory.
#include "store/TextBlock.h"

#include "base/Exceptions.h"
#include "base/Streams.h"
#include "base/SysUtils.h"
#include "store/HugePages.h"
#include "store/Prefaulter.h"
#include "store/ReadAhead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

namespace {

// A block filled as a stream arrives has its pages mapped this far ahead of its bytes, from this
// size on: far enough that the reader rarely meets an unmapped page, near enough that a stream
// that ends leaves little mapped and unused.
constexpr int64_t MapAheadFrom = int64_t(8) << 20;
constexpr int64_t MapAhead = int64_t(8) << 20;
// A text that fills a few pieces is read on several threads where the stream allows.
constexpr int64_t ReadAheadFrom = 2 * TReadAhead::Piece;

}  // namespace

TTextBlock::TTextBlock() = default;
TTextBlock::TTextBlock(TTextBlock&&) noexcept = default;
TTextBlock& TTextBlock::operator=(TTextBlock&&) noexcept = default;
// The helper stops before the bytes go.
TTextBlock::~TTextBlock() { FAhead.reset(); }

void TTextBlock::Allocate(int64_t Capacity) {
  void* P = std::realloc(FData.get(), static_cast<size_t>(Capacity));
  if (!P) throw std::bad_alloc();
  FData.release();
  FData.reset(static_cast<char*>(P));
  AdviseHugePages(P, static_cast<size_t>(Capacity));
}

TTextBlock TTextBlock::ReadFrom(TStream& Stream, const TPieceEvent& OnPiece) {
  constexpr int64_t MinCapacity = 64 * 1024;
  // One spare byte lets the read that meets the end report it without growing the block.
  int64_t Expected = Stream.GetSize() - Stream.GetPosition();
  int64_t Capacity = Expected >= 0 && Expected < BelievableSize ? std::max(Expected + 1, MinCapacity) : MinCapacity;
  TTextBlock Block;
  if (Capacity >= ReadAheadFrom && Stream.CanReadAt()) {
    auto Size = static_cast<size_t>(Capacity);
    Block.FData.reset(static_cast<char*>(AllocateHugeFrames(Size)));
    if (!Block.FData) throw std::bad_alloc();
    const int64_t Said = Capacity;
    Capacity = static_cast<int64_t>(Size);
    // The frame the text ends in is partly filled: in small pages it maps in only what it holds.
    const auto Tail = static_cast<size_t>(Said) & ~(HugeFrameBytes - 1);
    AdvisePageSize(Block.FData.get() + Tail, Size - Tail, false);
    TReadAhead Ahead(Stream, Stream.GetPosition(), Block.FData.get(), Said);
    while (!Ahead.Done()) {
      const int64_t End = Ahead.Next();
      Stream.Skip(End - Block.FSize);
      Block.FSize = End;
      OnPiece(Block.FData.get(), Block.FSize, false);
    }
    if (Ahead.Ended()) {
      OnPiece(Block.FData.get(), Block.FSize, true);
      return Block;
    }
    // The stream is longer than it said: the rest comes as from a stream of unknown size.
  }
  std::optional<TPrefaulter> Prefaulter;
  for (;;) {
    if (!Block.FData || Block.FSize == Capacity) {
      Prefaulter.reset();  // its pages may move
      bool Moves = Block.FData != nullptr;
      if (Moves) Capacity *= 2;
      Block.Allocate(Capacity);
      Prefaulter.emplace(Block.FData.get(), Capacity);
      // Views of the bytes so far follow them before anyone reads them again.
      if (Moves) OnPiece(Block.FData.get(), Block.FSize, false);
    }
    Prefaulter->SetFront(Block.FSize);
    int64_t N = Stream.Read(Block.FData.get() + Block.FSize, std::min(Capacity - Block.FSize, Piece));
    if (N < 0) throw EReadError("Stream read error: " + SysErrorMessage(errno));
    if (N == 0) break;
    Block.FSize += N;
    OnPiece(Block.FData.get(), Block.FSize, false);
  }
  OnPiece(Block.FData.get(), Block.FSize, true);
  return Block;
}

TTextBlock TTextBlock::CopyOf(const char* Data, int64_t Size, const TPieceEvent& OnPiece) {
  TTextBlock Block;
  Block.Allocate(std::max<int64_t>(Size, 1));
  TPrefaulter Prefaulter(Block.FData.get(), Size);
  while (Block.FSize < Size) {
    int64_t N = std::min(Size - Block.FSize, Piece);
    Prefaulter.SetFront(Block.FSize);
    std::memcpy(Block.FData.get() + Block.FSize, Data + Block.FSize, static_cast<size_t>(N));
    Block.FSize += N;
    OnPiece(Block.FData.get(), Block.FSize, Block.FSize == Size);
  }
  if (Size == 0) OnPiece(Block.FData.get(), 0, true);
  return Block;
}

TTextBlock TTextBlock::WithCapacity(int64_t Capacity) {
  TTextBlock Block;
  if (Capacity < static_cast<int64_t>(HugeFrameBytes)) {
    Block.Allocate(std::max<int64_t>(Capacity, 1));
  } else {
    auto Size = static_cast<size_t>(Capacity);
    Block.FData.reset(static_cast<char*>(AllocateHugeFrames(Size)));
    if (!Block.FData) throw std::bad_alloc();
    Capacity = static_cast<int64_t>(Size);
  }
  Block.FCapacity = Capacity;
  if (Capacity >= MapAheadFrom) Block.FAhead = std::make_unique<TPrefaulter>(Block.FData.get(), Capacity, MapAhead);
  return Block;
}

void TTextBlock::Grow(int64_t Size) {
  FSize += Size;
  if (FAhead) FAhead->SetFront(FSize);
}

void TTextBlock::Append(const char* Bytes, int64_t Size) {
  std::memcpy(FData.get() + FSize, Bytes, static_cast<size_t>(Size));
  FSize += Size;
}

void TTextBlock::Trim() {
  FAhead.reset();
  if (FCapacity <= FSize) return;
  // Shrinking in place never fails in practice; where it does, the block simply keeps its room.
  if (void* P = std::realloc(FData.get(), static_cast<size_t>(std::max<int64_t>(FSize, 1)))) {
    FData.release();
    FData.reset(static_cast<char*>(P));
  }
  FCapacity = FSize;
}
