// The chunk bookkeeping of TLineIndex.
#include "store/LineIndex.h"

#include "base/Exceptions.h"

#include <iterator>

// ---- packed chunks -----------------------------------------------------------------------------

void TWordChunk::Pack(TPackRoom& Room) {
  if (FPacked || FWords.size() != ChunkMax || !IsView(FWords[0])) return;
  const uint64_t Base = ViewOffset(FWords[0]);
  const int Block = BlockOf(FWords[0]);
  // Each view starts where the one before ended, or at most 3 bytes on (its line end), and
  // all lie within reach of Base.
  uint64_t Expected = Base;
  for (uint64_t W : FWords) {
    uint64_t Offset = ViewOffset(W);
    if (!IsView(W) || BlockOf(W) != Block || Offset < Expected || Offset - Expected > 3 || Offset - Base > MaxRel)
      return;
    Expected = Offset + ViewLength(W);
  }
  if (Expected - Base > UINT32_MAX) return;
  std::shared_ptr<uint32_t> Packed = Room.Take(ChunkMax);
  uint32_t* Out = Packed.get();
  bool Linked = true;
  for (size_t K = 0; K < ChunkMax; ++K) {
    uint64_t W = FWords[K];
    uint64_t Rel = ViewOffset(W) - Base;
    uint64_t End = Rel + ViewLength(W);
    const bool Last = K + 1 == ChunkMax;
    uint64_t Next = Last ? End : ViewOffset(FWords[K + 1]) - Base;
    Linked = Linked && TerminatedBy(W) == tmLF && (Last || Next - End == 1);
    Out[K] = static_cast<uint32_t>((Rel << RelShift) | ((Next - End) << GapShift) | TerminatedBy(W));
  }
  FLinked = Linked;
  FBase = Base;
  FEnd = static_cast<uint32_t>(Expected - Base);
  FBlock = Block;
  FPacked = std::move(Packed);
  std::vector<uint64_t>().swap(FWords);
}

void TWordChunk::UnpackAll() {
  std::vector<uint64_t> Words;
  Words.reserve(ChunkMax);
  for (size_t K = 0; K < ChunkMax; ++K) Words.push_back(Unpack(K));
  FWords = std::move(Words);
  FPacked.reset();
}

// ---- chunk bookkeeping -------------------------------------------------------------------------

int32_t TLineIndex::Search(int32_t I) const {
  int32_t N = static_cast<int32_t>(FChunks.size());
  int32_t C = FCache + 1;  // reading on past the end of the cached chunk
  if (C >= N || !Holds(C, I)) {
    int32_t Lo = 0, Hi = N - 1;  // last chunk starting at or before I
    while (Lo < Hi) {
      int32_t Mid = Lo + (Hi - Lo + 1) / 2;
      if (StartOf(Mid) <= I) Lo = Mid;
      else Hi = Mid - 1;
    }
    C = Lo;
  }
  FCache = C;
  return C;
}

void TLineIndex::ApplySteps(int32_t UpTo) {
  for (int32_t C = FStepChunk + 1; C <= UpTo; ++C) FStart[C] += FStepDelta;
  FStepChunk = UpTo;
}

void TLineIndex::BackSteps(int32_t Down) {
  for (int32_t C = Down + 1; C <= FStepChunk; ++C) FStart[C] -= FStepDelta;
  FStepChunk = Down;
}

// Chunk C changed its size by Delta: every later chunk starts Delta further on.
void TLineIndex::Shift(int32_t C, int32_t Delta) {
  int32_t N = static_cast<int32_t>(FChunks.size());
  if (FStepDelta == 0) {
    FStepChunk = C;
  } else if (C >= FStepChunk) {
    ApplySteps(C);
  } else if (FStepChunk - C <= N / 10 + 1) {
    BackSteps(C);
  } else {
    ApplySteps(N - 1);
    FStepChunk = C;
    FStepDelta = 0;
  }
  FStepDelta += Delta;
}

// Before chunks are added or removed every start is made exact.
void TLineIndex::Flatten() {
  ApplySteps(static_cast<int32_t>(FChunks.size()) - 1);
  FStepChunk = 0;
  FStepDelta = 0;
}

static void CheckRoom(int32_t Count) {
  if (Count == INT32_MAX) throw EListError("Too many lines");
}

void TLineIndex::NewLastChunk() {
  CheckRoom(FCount);
  Flatten();
  if (!FChunks.empty()) FChunks.back().Pack(FRoom);
  FStart.push_back(FCount);
  FChunks.emplace_back().Words().reserve(ChunkMax);
}

void TLineIndex::Insert(int32_t I, uint64_t W) {
  if (I == FCount) return PushBack(W);
  CheckRoom(FCount);
  int32_t C = ChunkOf(I);
  if (FChunks[C].size() == ChunkMax) {
    Flatten();
    TChunk Upper;
    std::vector<uint64_t>& Words = FChunks[C].Words();
    Upper.Words().reserve(ChunkMax);
    auto Half = Words.begin() + ChunkMax / 2;
    Upper.Words().assign(Half, Words.end());
    Words.erase(Half, Words.end());
    FChunks.insert(FChunks.begin() + C + 1, std::move(Upper));
    FStart.insert(FStart.begin() + C + 1, FStart[C] + static_cast<int32_t>(ChunkMax / 2));
    C = ChunkOf(I);
  }
  std::vector<uint64_t>& Chunk = FChunks[C].Words();
  Chunk.insert(Chunk.begin() + (I - StartOf(C)), W);
  ++FCount;
  Shift(C, 1);
}

void TLineIndex::Erase(int32_t I) {
  int32_t C = ChunkOf(I);
  std::vector<uint64_t>& Chunk = FChunks[C].Words();
  Chunk.erase(Chunk.begin() + (I - StartOf(C)));
  --FCount;
  int32_t N = static_cast<int32_t>(FChunks.size());
  bool Merge = C + 1 < N && Chunk.size() + FChunks[C + 1].size() <= ChunkMax / 2;
  if (!Chunk.empty() && !Merge) return Shift(C, -1);
  // Removing or merging chunks keeps deletions from leaving a trail of tiny chunks.
  Flatten();
  for (int32_t K = C + 1; K < N; ++K) --FStart[K];
  if (Merge) {
    std::vector<uint64_t>& Next = FChunks[C + 1].Words();
    Chunk.insert(Chunk.end(), Next.begin(), Next.end());
    ++C;
  }
  FChunks.erase(FChunks.begin() + C);
  FStart.erase(FStart.begin() + C);
  FCache = 0;
}

void TWordRun::PushBack(uint64_t W) {
  if (FChunks.empty() || FChunks.back().size() == TLineIndex::ChunkMax) {
    if (!FChunks.empty()) FChunks.back().Pack(FRoom);
    FChunks.emplace_back().Words().reserve(TLineIndex::ChunkMax);
  }
  FChunks.back().Words().push_back(W);
  ++FCount;
}

// With every start exact: makes index I the first of a chunk and returns that chunk (the chunk
// count when I is Count).
int32_t TLineIndex::SplitAt(int32_t I) {
  if (I == FCount) return static_cast<int32_t>(FChunks.size());
  int32_t C = ChunkOf(I);
  int32_t Offset = I - FStart[C];
  if (Offset == 0) return C;
  TChunk Upper;
  std::vector<uint64_t>& Words = FChunks[C].Words();
  Upper.Words().reserve(ChunkMax);
  Upper.Words().assign(Words.begin() + Offset, Words.end());
  Words.resize(static_cast<size_t>(Offset));
  FChunks.insert(FChunks.begin() + C + 1, std::move(Upper));
  FStart.insert(FStart.begin() + C + 1, I);
  return C + 1;
}

// Recomputes the starts of chunk C and those after it.
void TLineIndex::Restart(int32_t C) {
  int32_t N = static_cast<int32_t>(FChunks.size());
  FStart.resize(FChunks.size());
  for (int32_t K = C; K < N; ++K)
    FStart[K] = K == 0 ? 0 : FStart[K - 1] + static_cast<int32_t>(FChunks[K - 1].size());
}

// Joins chunk C to the one before when both fit in one, so runs moved in and out leave no
// trail of small chunks at their edges.
void TLineIndex::MergeSeam(int32_t C) {
  if (C <= 0 || C >= static_cast<int32_t>(FChunks.size())) return;
  if (FChunks[C - 1].size() + FChunks[C].size() > ChunkMax) return;
  std::vector<uint64_t>& Before = FChunks[C - 1].Words();
  const std::vector<uint64_t>& After = FChunks[C].Words();
  Before.insert(Before.end(), After.begin(), After.end());
  FChunks.erase(FChunks.begin() + C);
  FStart.erase(FStart.begin() + C);
}

void TLineIndex::InsertRun(int32_t I, TWordRun&& Run) {
  if (Run.FCount == 0) return;
  if (Run.FCount > INT32_MAX - FCount) throw EListError("Too many lines");
  Flatten();
  int32_t C = SplitAt(I);
  auto K = static_cast<int32_t>(Run.FChunks.size());
  FStart.reserve(FChunks.size() + Run.FChunks.size());  // Restart must not fail half-way
  FChunks.insert(FChunks.begin() + C, std::make_move_iterator(Run.FChunks.begin()),
                 std::make_move_iterator(Run.FChunks.end()));
  FCount += Run.FCount;
  Run.Clear();
  Restart(C);
  MergeSeam(C + K);
  MergeSeam(C);
  FCache = 0;
}

TWordRun TLineIndex::TakeRun(int32_t I, int32_t N) {
  TWordRun Run;
  if (N == 0) return Run;
  Flatten();
  int32_t C = SplitAt(I);
  int32_t E = SplitAt(I + N);
  Run.FChunks.reserve(static_cast<size_t>(E - C));  // the moves below then cannot fail
  Run.FChunks.assign(std::make_move_iterator(FChunks.begin() + C), std::make_move_iterator(FChunks.begin() + E));
  Run.FCount = N;
  FChunks.erase(FChunks.begin() + C, FChunks.begin() + E);
  FCount -= N;
  Restart(C);
  MergeSeam(C);
  FCache = 0;
  return Run;
}

void TLineIndex::Clear() {
  FChunks.clear();
  FRoom.Release();
  FStart.clear();
  FStepChunk = 0;
  FStepDelta = 0;
  FCount = 0;
  FCache = 0;
}

int64_t TLineIndex::Bytes() const {
  int64_t Total = static_cast<int64_t>(FChunks.capacity() * sizeof(TChunk) + FStart.capacity() * sizeof(int32_t));
  for (const TChunk& C : FChunks) Total += C.Bytes();
  return Total;
}
