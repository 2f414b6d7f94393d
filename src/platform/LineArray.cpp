// Line storage: owned copies are made only for changed lines.
#include "platform/LineArray.h"

#include "platform/LineSplit.h"
#include "platform/WriteBuffer.h"

uint64_t TLineArray::Encode(std::string S) {
  if (S.empty()) return ViewWord(0, 0, tmOther);
  return reinterpret_cast<uint64_t>(new std::string(std::move(S)));
}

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

void TLineArray::Exchange(int32_t I, int32_t J) {
  uint64_t W = FIndex.Get(I);
  uint64_t& Other = FIndex.At(J);
  FIndex.At(I) = Other;
  Other = W;
}

void TLineArray::FreeOwned() {
  FIndex.ForEach([](uint64_t W) { Free(W); });
}

void TLineArray::Clear() {
  FreeOwned();
  FIndex.Clear();
  FBlock = TTextBlock();
}

void TLineArray::Load(TStream& Stream) {
  Clear();
  TLineSplitter Splitter(true);
  try {
    FBlock = TTextBlock::ReadFrom(Stream, [&](const char* Data, int64_t Size, bool AtEnd) {
      Splitter.Feed(Data, Size, AtEnd, [&](int64_t Start, size_t Length, TLineEnd Ending) {
        // A line too long or too far in for a view word becomes an owned copy.
        TTerminator T = Ending == TLineEnd::LF ? tmLF : Ending == TLineEnd::CRLF ? tmCRLF : tmOther;
        if (Length <= MaxLength && static_cast<uint64_t>(Start) <= MaxOffset)
          FIndex.PushBack(ViewWord(static_cast<uint64_t>(Start), Length, T));
        else
          Insert(Count(), std::string(Data + Start, Length));
      });
    });
  } catch (...) {
    Clear();
    throw;
  }
}

void TLineArray::Write(TStream& Stream, std::string_view LineEnd) const {
  TWriteBuffer Buffer(Stream);
  // A view that ended in the block with LineEnd is written as those block bytes, and
  // neighbouring ones as one run: a loaded file saved with its own line end goes out in a few
  // large writes straight from the block.
  TTerminator Same = LineEnd == "\n" ? tmLF : LineEnd == "\r\n" ? tmCRLF : tmOther;
  uint64_t RunStart = 0, RunEnd = 0;
  auto FlushRun = [&] {
    if (RunEnd > RunStart) Buffer.Put({FBlock.Data() + RunStart, static_cast<size_t>(RunEnd - RunStart)});
    RunStart = RunEnd;
  };
  FIndex.ForEach([&](uint64_t W) {
    if (IsView(W) && Same != tmOther && TerminatedBy(W) == Same) {
      uint64_t Start = ViewOffset(W);
      if (Start != RunEnd) {
        FlushRun();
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
