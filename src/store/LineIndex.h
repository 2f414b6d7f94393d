// TLineIndex: a sequence of 64-bit words kept in chunks, so inserting or deleting near any
// position costs the same whether the sequence holds a thousand words or twenty million.
#pragma once

#include "store/LineWord.h"
#include "store/PackRoom.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Up to ChunkMax words in order. A full chunk of views that follow one another in one block (a
// loaded file's lines) is packed into 4 bytes a word, since the index of a large file is most of
// its memory beyond the text; the first change to the chunk unpacks it.
class TWordChunk : private TLineWord {
public:
  static constexpr size_t ChunkMax = 4096;

  size_t size() const { return FPacked ? ChunkMax : FWords.size(); }
  bool empty() const { return size() == 0; }
  uint64_t Get(size_t K) const { return FPacked ? Unpack(K) : FWords[K]; }
  // The words to change in place; unpacks.
  std::vector<uint64_t>& Words() {
    if (FPacked) UnpackAll();
    return FWords;
  }
  // A full chunk packs into Room when its words allow.
  void Pack(TPackRoom& Room);
  // Packed, and each of its lines ends in a lone line feed right where the next begins: its
  // lines are one piece of their block.
  bool Linked() const { return FPacked && FLinked; }
  template <class F>
  void ForEach(F&& Visit) const {
    if (!FPacked) {
      for (uint64_t W : FWords) Visit(W);
    } else {
      for (size_t K = 0; K < ChunkMax; ++K) Visit(Unpack(K));
    }
  }
  // As ForEach, but a packed chunk, whose words are all views into one block, is told as that
  // block and its size: enough to free it, without unpacking every word.
  template <class F, class G>
  void ForEachOrBlock(F&& Visit, G&& VisitBlock) const {
    if (FPacked) VisitBlock(FBlock, ChunkMax);
    else ForEach(Visit);
  }
  int64_t Bytes() const {
    return static_cast<int64_t>(FWords.capacity() * sizeof(uint64_t) + (FPacked ? ChunkMax * sizeof(uint32_t) : 0));
  }

private:
  // A packed word: bits 0..1 its terminator, 2..3 the bytes up to the next word's view, 4..31
  // its offset from FBase.
  static constexpr int GapShift = 2;
  static constexpr int RelShift = 4;
  static constexpr uint64_t MaxRel = (uint64_t(1) << (32 - RelShift)) - 1;
  uint64_t Unpack(size_t K) const {
    const uint32_t* Packed = FPacked.get();
    uint32_t P = Packed[K];
    uint64_t Rel = P >> RelShift;
    uint64_t Next = K + 1 < ChunkMax ? Packed[K + 1] >> RelShift : FEnd;
    return ViewWord(FBase + Rel, Next - Rel - ((P >> GapShift) & 3), FBlock, static_cast<TTerminator>(P & 3));
  }
  void UnpackAll();
  std::vector<uint64_t> FWords;
  std::shared_ptr<const uint32_t> FPacked;  // ChunkMax words in a slab; null unless packed
  uint64_t FBase = 0;             // offset of the first view
  uint32_t FEnd = 0;              // end of the last view, from FBase
  int FBlock = 0;
  bool FLinked = false;
};

// Words moved out of or into an index in bulk. They are kept in the index's own chunks, so a
// run goes in or out whole chunk by whole chunk: a million lines cost a few hundred moves.
class TWordRun {
public:
  int32_t Count() const { return FCount; }
  void PushBack(uint64_t W);
  template <class F>
  void ForEach(F&& Visit) const {
    for (const auto& C : FChunks) C.ForEach(Visit);
  }
  template <class F, class G>
  void ForEachOrBlock(F&& Visit, G&& VisitBlock) const {
    for (const auto& C : FChunks) C.ForEachOrBlock(Visit, VisitBlock);
  }
  void Clear() {
    FChunks.clear();
    FRoom.Release();
    FCount = 0;
  }

private:
  friend class TLineIndex;
  std::vector<TWordChunk> FChunks;  // never holds an empty chunk
  TPackRoom FRoom;
  int32_t FCount = 0;
};

class TLineIndex {
public:
  int32_t Count() const { return FCount; }
  // I must lie in 0..Count-1; callers check.
  uint64_t Get(int32_t I) const {
    int32_t C = ChunkOf(I);
    return FChunks[C].Get(static_cast<size_t>(I - StartOf(C)));
  }
  // ChunkMax when line I starts a chunk whose lines are one piece of their block (each ended by
  // a lone line feed right where the next begins), else 0: a run of such lines is joined a chunk
  // at a time rather than a line at a time.
  int32_t LinkedLinesAt(int32_t I) const {
    int32_t C = ChunkOf(I);
    return I == StartOf(C) && FChunks[C].Linked() ? static_cast<int32_t>(ChunkMax) : 0;
  }
  uint64_t& At(int32_t I) {
    int32_t C = ChunkOf(I);
    return FChunks[C].Words()[static_cast<size_t>(I - StartOf(C))];
  }

  void PushBack(uint64_t W) {
    if (FChunks.empty() || FChunks.back().size() == ChunkMax) NewLastChunk();
    FChunks.back().Words().push_back(W);
    ++FCount;
  }
  void Insert(int32_t I, uint64_t W);  // 0 <= I <= Count
  void Erase(int32_t I);
  void Clear();
  // Bulk moves in time proportional to the chunks, plus the words of at most four chunk edges.
  void InsertRun(int32_t I, TWordRun&& Run);  // 0 <= I <= Count; Run is left empty
  TWordRun TakeRun(int32_t I, int32_t N);      // 0 <= I, 0 <= N, I + N <= Count

  // Every word in order into Out[0, Count).
  void CopyTo(uint64_t* Out) const {
    ForEach([&Out](uint64_t W) { *Out++ = W; });
  }
  // Word I becomes Words[From[I]], for every I: one pass in order, whose reads can overlap.
  void Gather(const uint64_t* Words, const uint32_t* From) {
    size_t I = 0;
    for (auto& C : FChunks)
      for (uint64_t& W : C.Words()) W = Words[From[I++]];
  }

  // Visits every word in order (for freeing what words point to).
  template <class F>
  void ForEach(F&& Visit) const {
    for (const auto& C : FChunks) C.ForEach(Visit);
  }
  template <class F, class G>
  void ForEachOrBlock(F&& Visit, G&& VisitBlock) const {
    for (const auto& C : FChunks) C.ForEachOrBlock(Visit, VisitBlock);
  }

  // Heap bytes the index holds, for figures of its cost per line.
  int64_t Bytes() const;

  static constexpr size_t ChunkMax = TWordChunk::ChunkMax;

private:
  using TChunk = TWordChunk;
  std::vector<TChunk> FChunks;  // never holds an empty chunk
  TPackRoom FRoom;
  // First index of each chunk. Chunks after FStepChunk still lack FStepDelta: a run of edits
  // near one place then rewrites no start table at all (the delta is applied lazily).
  std::vector<int32_t> FStart;
  int32_t FStepChunk = 0;
  int32_t FStepDelta = 0;
  int32_t FCount = 0;
  mutable int32_t FCache = 0;  // chunk of the last access: sequential reads find it at once

  int32_t StartOf(int32_t C) const { return FStart[C] + (C > FStepChunk ? FStepDelta : 0); }
  bool Holds(int32_t C, int32_t I) const {
    int32_t S = StartOf(C);
    return I >= S && I - S < static_cast<int32_t>(FChunks[C].size());
  }
  int32_t ChunkOf(int32_t I) const {
    int32_t C = FCache;
    if (C < static_cast<int32_t>(FChunks.size()) && Holds(C, I)) return C;
    return Search(I);
  }
  int32_t Search(int32_t I) const;
  void Shift(int32_t C, int32_t Delta);
  void ApplySteps(int32_t UpTo);
  void BackSteps(int32_t Down);
  void Flatten();
  void NewLastChunk();
  int32_t SplitAt(int32_t I);
  void Restart(int32_t C);
  void MergeSeam(int32_t C);
};
