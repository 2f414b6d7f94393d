// Filling one block from a stream or from memory.
#include "store/TextBlock.h"

#include "base/Exceptions.h"
#include "base/Streams.h"
#include "base/SysUtils.h"
#include "store/HugePages.h"
#include "store/Prefaulter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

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
  // Some descriptors (directories, devices) report sizes that mean nothing: then grow as we go.
  constexpr int64_t Believable = int64_t(1) << 40;
  int64_t Capacity = Expected >= 0 && Expected < Believable ? std::max(Expected + 1, MinCapacity) : MinCapacity;
  TTextBlock Block;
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
  Block.Allocate(std::max<int64_t>(Capacity, 1));
  Block.FCapacity = Capacity;
  return Block;
}

void TTextBlock::Append(const char* Bytes, int64_t Size) {
  std::memcpy(FData.get() + FSize, Bytes, static_cast<size_t>(Size));
  FSize += Size;
}

void TTextBlock::Trim() {
  if (FCapacity <= FSize) return;
  // Shrinking in place never fails in practice; where it does, the block simply keeps its room.
  if (void* P = std::realloc(FData.get(), static_cast<size_t>(std::max<int64_t>(FSize, 1)))) {
    FData.release();
    FData.reset(static_cast<char*>(P));
  }
  FCapacity = FSize;
}
