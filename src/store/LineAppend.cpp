// Lines appended as they arrive (a command's output, a pipe), packed into blocks like a loaded
// file's rather than copied one by one.
#include "store/LineArray.h"

#include <algorithm>
#include <cstring>

namespace {

// A new block is about as large as the text kept so far, so that a stream of any length needs
// a few blocks (doubling), while a log under a line limit keeps small ones that its discards
// free. Only pages written cost memory, so the room left in the open block costs nothing.
constexpr int64_t MinAppendBlock = int64_t(1) << 20;
constexpr int64_t MaxAppendBlock = int64_t(1) << 30;

}  // namespace

bool TLineArray::OpenAppendBlock(int64_t Need) {
  const int64_t PerLine =
      FAppendSlot != 0 && FAppendedLines > 0 ? FBlocks[FAppendSlot].Block.Size() / FAppendedLines : 0;
  CloseAppendBlock();
  const int Slot = FreeBlock();
  if (Slot == 0) return false;
  const int64_t Kept = int64_t(Count()) * PerLine;
  SetBlock(Slot, TTextBlock::WithCapacity(std::max(Need, std::clamp(Kept, MinAppendBlock, MaxAppendBlock))));
  FBlocks[Slot].Views = 1;
  FAppendSlot = Slot;
  FAppendedLines = 0;
  return true;
}

void TLineArray::CloseAppendBlock() noexcept {
  if (FAppendSlot == 0) return;
  TBlockSlot& Open = FBlocks[FAppendSlot];
  FAppendSlot = 0;
  if (--Open.Views == 0) {
    Open.Block = TTextBlock();
    Open.Data = nullptr;
    return;
  }
  Open.Block.Trim();
  Open.Data = Open.Block.Data();
}

TLineArray::TInserted TLineArray::AppendLines(std::string_view Text) {
  TInserted Result;
  const char* const End = Text.data() + Text.size();
  for (const char* Line = Text.data(); Line < End;) {
    const char* Feed = static_cast<const char*>(std::memchr(Line, '\n', static_cast<size_t>(End - Line)));
    const auto Length = static_cast<size_t>((Feed ? Feed : End) - Line);
    const auto Stored = static_cast<int64_t>(Length) + 1;  // with its line feed, as a file holds it
    uint64_t W;
    if (Length > MaxLength || (AppendRoom() < Stored && !OpenAppendBlock(Stored))) {
      W = Encode(std::string(Line, Length));
    } else {
      TBlockSlot& Open = FBlocks[FAppendSlot];
      const int64_t Offset = Open.Block.Size();
      Open.Block.Append(Line, static_cast<int64_t>(Length));
      Open.Block.Append("\n", 1);
      W = LineWord(Open.Data, Offset, Length, FAppendSlot, tmLF);
      ++FAppendedLines;
    }
    try {
      FIndex.PushBack(W);
    } catch (...) {
      Free(W);
      throw;
    }
    ++Result.Lines;
    Result.Bytes += static_cast<int64_t>(Length);
    Line += Stored;
  }
  return Result;
}

int64_t TLineArray::BlockBytes() const {
  int64_t Bytes = 0;
  for (const TBlockSlot& S : FBlocks) Bytes += S.Views > 0 ? S.Block.Size() : 0;
  return Bytes;
}
