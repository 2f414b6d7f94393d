// Line storage: owned copies are made only for changed lines and small pasted texts.
#include "store/LineArray.h"

#include "store/HugePages.h"
#include "store/LineSplit.h"
#include "store/WriteBuffer.h"

#include <algorithm>
#include <memory>
#include <new>

// ---- runs --------------------------------------------------------------------------------------

TLineRun& TLineRun::operator=(TLineRun&& Other) noexcept {
  if (this == &Other) return *this;
  Free();
  FOwner = Other.FOwner;
  FWords = std::move(Other.FWords);
  Other.FWords.Clear();
  return *this;
}

void TLineRun::Free() noexcept {
  if (FOwner) FOwner->FreeWords(FWords);
  FWords.Clear();
}

// ---- stacks ------------------------------------------------------------------------------------

void TLineStack::PushWord(uint64_t W) {
  FWords.push_back(W);
  FBytes += FOwner->HeldBytes(W);
}

void TLineStack::Push(std::string Line) {
  uint64_t W = TLineArray::Encode(std::move(Line));
  try {
    PushWord(W);
  } catch (...) {
    FOwner->Free(W);
    throw;
  }
}

void TLineStack::Splice(size_t At, TLineStack& From, size_t First, size_t N) {
  if (N == 0) return;
  auto Begin = From.FWords.begin() + static_cast<std::ptrdiff_t>(First);
  auto End = Begin + static_cast<std::ptrdiff_t>(N);
  int64_t Moved = 0;
  for (auto It = Begin; It != End; ++It) Moved += FOwner->HeldBytes(*It);
  FWords.insert(FWords.begin() + static_cast<std::ptrdiff_t>(At), Begin, End);
  From.FWords.erase(Begin, End);
  FBytes += Moved;
  From.FBytes -= Moved;
}

void TLineStack::Clear() noexcept {
  for (uint64_t W : FWords) FOwner->Free(W);
  FWords.clear();
  FBytes = 0;
}

// ---- words -------------------------------------------------------------------------------------

uint64_t TLineArray::Encode(std::string S) {
  if (S.empty()) return ViewWord(0, 0, 0, tmOther);
  return reinterpret_cast<uint64_t>(new std::string(std::move(S)));
}

uint64_t TLineArray::OwnedCopy(const char* Data, size_t Length) { return Encode(std::string(Data, Length)); }

void TLineArray::Free(uint64_t W) noexcept {
  if (!IsView(W)) {
    delete reinterpret_cast<std::string*>(W);
    return;
  }
  DropViews(BlockOf(W), 1);
}

void TLineArray::DropViews(int B, int64_t N) noexcept {
  if (B != 0 && (FBlocks[B].Views -= N) == 0) SetBlock(B, TTextBlock());
}

template <class TWords>
void TLineArray::FreeWords(const TWords& Words) noexcept {
  Words.ForEachOrBlock([this](uint64_t W) { Free(W); }, [this](int B, size_t N) { DropViews(B, static_cast<int64_t>(N)); });
}

int TLineArray::FreeBlock() const {
  for (int B = 1; B < MaxBlocks; ++B)
    if (FBlocks[B].Views == 0) return B;
  return 0;
}

TLineArray::TTerminator TLineArray::TerminatorOf(TLineEnd Ending) {
  return Ending == TLineEnd::LF ? tmLF : Ending == TLineEnd::CRLF ? tmCRLF : tmOther;
}

// ---- single lines ------------------------------------------------------------------------------

void TLineArray::Set(int32_t I, std::string S) {
  uint64_t W = Encode(std::move(S));
  uint64_t& Slot = FIndex.At(I);
  Free(Slot);
  Slot = W;
}

void TLineArray::Insert(int32_t I, std::string S) {
  uint64_t W = Encode(std::move(S));
  try {
    FIndex.Insert(I, W);
  } catch (...) {
    Free(W);
    throw;
  }
}

void TLineArray::Delete(int32_t I) {
  Free(FIndex.Get(I));
  FIndex.Erase(I);
}

std::string_view TLineArray::ViewRun(int32_t I, bool Forward, int32_t MaxLines, int32_t& First, int32_t& N) const {
  const uint64_t W = FIndex.Get(I);
  First = I;
  N = 1;
  if (!IsView(W) || BlockOf(W) == 0) return Decode(W);
  const int B = BlockOf(W);
  uint64_t Start = ViewOffset(W), End = Start + ViewLength(W);
  // Each line but the last must have ended in a lone line feed, right where the next begins.
  auto Joins = [B](uint64_t Line, uint64_t Next) {
    return IsView(Line) && IsView(Next) && BlockOf(Line) == B && BlockOf(Next) == B && TerminatedBy(Line) == tmLF &&
           ViewOffset(Line) + ViewLength(Line) + 1 == ViewOffset(Next);
  };
  if (Forward) {
    for (uint64_t Last = W; N < MaxLines && I + N < Count();) {
      const uint64_t Next = FIndex.Get(I + N);
      if (!Joins(Last, Next)) break;
      const int32_t Linked = FIndex.LinkedLinesAt(I + N);
      const int32_t Take = Linked > 0 && Linked <= MaxLines - N ? Linked : 1;
      Last = Take > 1 ? FIndex.Get(I + N + Take - 1) : Next;
      End = ViewOffset(Last) + ViewLength(Last);
      N += Take;
    }
  } else {
    for (uint64_t Next = W; N < MaxLines && First > 0; ++N) {
      const uint64_t Line = FIndex.Get(First - 1);
      if (!Joins(Line, Next)) break;
      Start = ViewOffset(Line);
      --First;
      Next = Line;
    }
  }
  return {FBlocks[B].Data + Start, static_cast<size_t>(End - Start)};
}

// A gather from a copy of the words reads them in any order at once; following the permutation's
// cycles in place waits on each read in turn, several times slower on a large text.
void TLineArray::Permute(TPermutation& Order, bool Forward) noexcept {
  const auto N = static_cast<size_t>(Count());
  std::unique_ptr<uint64_t[]> Words(new (std::nothrow) uint64_t[N]);
  std::unique_ptr<uint32_t[]> Inverse(Forward || !Words ? nullptr : new (std::nothrow) uint32_t[N]);
  if (!Words || (!Forward && !Inverse))
    return Order.Apply([this](int32_t I) -> uint64_t& { return FIndex.At(I); }, Forward);
  AdviseHugePages(Words.get(), N * sizeof(uint64_t));
  if (Inverse) AdviseHugePages(Inverse.get(), N * sizeof(uint32_t));
  FIndex.CopyTo(Words.get());
  const uint32_t* From = Order.Data();
  if (!Forward) {
    for (uint32_t I = 0; I < N; ++I) Inverse[From[I]] = I;
    From = Inverse.get();
  }
  FIndex.Gather(Words.get(), From);
}

void TLineArray::Exchange(int32_t I, int32_t J) {
  uint64_t W = FIndex.Get(I);
  uint64_t& Other = FIndex.At(J);
  FIndex.At(I) = Other;
  Other = W;
}

// ---- whole text --------------------------------------------------------------------------------

void TLineArray::FreeOwned() { FreeWords(FIndex); }

// Blocks still viewed by lines in runs stay; the others go with their last view.
void TLineArray::Clear() {
  CloseAppendBlock();
  FreeOwned();
  FIndex.Clear();
}

TTextForm TLineArray::Load(TStream& Stream) {
  Clear();
  int Slot = FreeBlock();
  TLineSplitter Splitter(true);
  try {
    TTextBlock Block = TTextBlock::ReadFrom(Stream, [&](const char* Data, int64_t Size, bool AtEnd) {
      // The lines so far can be read while the rest arrives (a window shows a file's start).
      if (Slot != 0) FBlocks[Slot].Data = Data;
      Splitter.Feed(Data, Size, AtEnd, [&](int64_t Start, size_t Length, TLineEnd Ending) {
        uint64_t W = LineWord(Data, Start, Length, Slot, TerminatorOf(Ending));
        try {
          FIndex.PushBack(W);
        } catch (...) {
          Free(W);
          throw;
        }
      });
    });
    if (Slot != 0) SetBlock(Slot, FBlocks[Slot].Views > 0 ? std::move(Block) : TTextBlock());
  } catch (...) {
    Clear();
    if (Slot != 0 && FBlocks[Slot].Views == 0) SetBlock(Slot, TTextBlock());  // no pointer left to the freed bytes
    throw;
  }
  return Splitter.Form();
}

void TLineArray::Write(TStream& Stream, std::string_view LineEnd) const {
  TWriteBuffer Buffer(Stream);
  // A view that ended in its block with LineEnd is written as those block bytes, and
  // neighbouring ones as one run: a loaded file saved with its own line end goes out in a few
  // large writes straight from the block.
  TTerminator Same = LineEnd == "\n" ? tmLF : LineEnd == "\r\n" ? tmCRLF : tmOther;
  int RunBlock = 0;
  uint64_t RunStart = 0, RunEnd = 0;
  auto FlushRun = [&] {
    if (RunEnd > RunStart)
      Buffer.Put({FBlocks[RunBlock].Data + RunStart, static_cast<size_t>(RunEnd - RunStart)});
    RunStart = RunEnd;
  };
  FIndex.ForEach([&](uint64_t W) {
    if (IsView(W) && Same != tmOther && TerminatedBy(W) == Same) {
      uint64_t Start = ViewOffset(W);
      if (BlockOf(W) != RunBlock || Start != RunEnd) {
        FlushRun();
        RunBlock = BlockOf(W);
        RunStart = Start;
      }
      RunEnd = Start + ViewLength(W) + LineEnd.size();
      return;
    }
    FlushRun();
    Buffer.Put(Decode(W));
    Buffer.Put(LineEnd);
  });
  FlushRun();
  Buffer.Flush();
}

// ---- bulk insertion and removal ----------------------------------------------------------------

TLineArray::TInserted TLineArray::InsertText(int32_t I, std::string_view Text) {
  TInserted Result;
  if (Text.empty()) return Result;
  auto Size = static_cast<int64_t>(Text.size());
  int Slot = Size >= MinBlockText ? FreeBlock() : 0;
  TLineRun Run(this, TWordRun());
  TLineSplitter Splitter(false, true);
  auto Split = [&](const char* Data, int64_t SoFar, bool AtEnd) {
    Splitter.Feed(Data, SoFar, AtEnd, [&](int64_t Start, size_t Length, TLineEnd Ending) {
      uint64_t W = LineWord(Data, Start, Length, Slot, TerminatorOf(Ending));
      try {
        Run.FWords.PushBack(W);
      } catch (...) {
        Free(W);
        throw;
      }
      Result.Bytes += static_cast<int64_t>(Length);
    });
  };
  if (Slot != 0) {
    // Split piece by piece while the copy is still in the cache.
    TTextBlock Block = TTextBlock::CopyOf(Text.data(), Size, Split);
    if (FBlocks[Slot].Views > 0) SetBlock(Slot, std::move(Block));
  } else {
    Split(Text.data(), Size, true);
  }
  Result.Lines = Run.Count();
  InsertRun(I, std::move(Run));
  return Result;
}

// Words are swapped in place where a line meets a line; only the difference moves the index.
void TLineArray::SwapLines(int32_t I, int32_t N, TLineStack& Out, TLineStack& In, int32_t M) {
  const size_t From = In.FWords.size() - static_cast<size_t>(M);
  const int32_t Common = std::min(N, M);
  for (int32_t J = 0; J < Common; ++J) {
    uint64_t& Slot = FIndex.At(I + J);
    Out.PushWord(Slot);
    Slot = In.FWords[From + static_cast<size_t>(J)];
    In.FBytes -= HeldBytes(Slot);
  }
  // A few lines move one by one; a bulk move first rebuilds the chunk starts.
  constexpr int32_t FewLines = 16;
  for (int32_t J = Common; J < N; ++J) Out.PushWord(FIndex.Get(I + J));
  if (N - Common > FewLines)
    FIndex.TakeRun(I + Common, N - Common);  // the words live on in Out
  else
    for (int32_t J = Common; J < N; ++J) FIndex.Erase(I + Common);
  TWordRun Run;
  for (int32_t J = Common; J < M; ++J) {
    const uint64_t W = In.FWords[From + static_cast<size_t>(J)];
    In.FBytes -= HeldBytes(W);
    if (M - Common > FewLines)
      Run.PushBack(W);
    else
      FIndex.Insert(I + J, W);
  }
  if (Run.Count() > 0) FIndex.InsertRun(I + Common, std::move(Run));
  In.FWords.resize(From);
}

TLineRun TLineArray::Take(int32_t I, int32_t N) { return TLineRun(this, FIndex.TakeRun(I, N)); }

void TLineArray::InsertRun(int32_t I, TLineRun&& Run) {
  if (Run.Count() == 0) return;
  FIndex.InsertRun(I, std::move(Run.FWords));
  Run.FWords.Clear();
}
