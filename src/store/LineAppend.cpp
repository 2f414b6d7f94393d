// Lines appended as they arrive (a command's output, a pipe), packed into blocks like a loaded
// file's rather than copied one by one.
#include "store/LineArray.h"

#include <algorithm>
#include <cstdint>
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

std::span<char> TLineArray::AppendSpace(int64_t Want) {
  if (AppendRoom() < Want && !OpenAppendBlock(Want)) return {};
  TTextBlock& Open = FBlocks[FAppendSlot].Block;
  return {Open.End(), static_cast<size_t>(Open.Room())};
}

// Addresses as numbers: Text may lie anywhere.
bool TLineArray::InAppendRoom(std::string_view Text) const {
  // Short enough that no line in it outgrows a line word, which the in-place path does not check.
  if (FAppendSlot == 0 || Text.empty() || Text.back() != '\n' || Text.size() > MaxLength) return false;
  const TTextBlock& Open = FBlocks[FAppendSlot].Block;
  const auto Free = reinterpret_cast<uintptr_t>(Open.Data()) + static_cast<uintptr_t>(Open.Size());
  const auto At = reinterpret_cast<uintptr_t>(Text.data());
  return At >= Free && At - Free <= static_cast<uintptr_t>(Open.Room()) &&
         Text.size() <= static_cast<uintptr_t>(Open.Room()) - (At - Free);
}

TLineArray::TInserted TLineArray::AppendLines(std::string_view Text) {
  TInserted Result;
  const char* const End = Text.data() + Text.size();
  // Read in place: the block takes in the bytes up to Text's end (any before Text are left
  // unused), and every line stays where it is.
  const bool InPlace = InAppendRoom(Text);
  if (InPlace) FBlocks[FAppendSlot].Block.Grow(End - FBlocks[FAppendSlot].Block.End());
  for (const char* Line = Text.data(); Line < End;) {
    const char* Feed = static_cast<const char*>(std::memchr(Line, '\n', static_cast<size_t>(End - Line)));
    const auto Length = static_cast<size_t>((Feed ? Feed : End) - Line);
    const auto Stored = static_cast<int64_t>(Length) + 1;  // with its line feed, as a file holds it
    uint64_t W;
    if (InPlace) {
      TBlockSlot& Open = FBlocks[FAppendSlot];
      W = LineWord(Open.Data, Line - Open.Data, Length, FAppendSlot, tmLF);
      ++FAppendedLines;
    } else if (Length > MaxLength || (AppendRoom() < Stored && !OpenAppendBlock(Stored))) {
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
