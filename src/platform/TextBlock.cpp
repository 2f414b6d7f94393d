// Reading a whole stream into one block.
#include "platform/TextBlock.h"

#include "platform/Exceptions.h"
#include "platform/Prefaulter.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>

TTextBlock TTextBlock::ReadFrom(TStream& Stream, const TPieceEvent& OnPiece) {
  constexpr int64_t MinCapacity = 64 * 1024;
  constexpr int64_t Piece = 1 << 20;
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
      if (Block.FData) Capacity *= 2;
      void* P = std::realloc(Block.FData.get(), static_cast<size_t>(Capacity));
      if (!P) throw std::bad_alloc();
      Block.FData.release();
      Block.FData.reset(static_cast<char*>(P));
      Prefaulter.emplace(Block.FData.get(), Capacity);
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
