// Sorting lines on screen columns: a 16-byte record per line (the key's first bytes, its length
// class and the line's index), sorted in slices so that progress can be shown, then turned into
// the permutation in the same memory.
#include "text/LineSort.h"

#include "platform/Strings.h"
#include "store/HugePages.h"
#include "text/LogColumns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace {

// Keys of up to PrefixBytes bytes are ordered by their records alone; longer ones read the
// rest of their key only when the first PrefixBytes bytes tie.
constexpr size_t PrefixBytes = 11;
constexpr uint32_t LongKey = PrefixBytes + 1;
// Records sorted between two progress reports, and lines read.
constexpr ptrdiff_t SliceRecords = 1 << 16;
constexpr int32_t SliceLines = 1 << 16;

// Hi and Lo hold the key's first bytes, zero padded, then min(length, LongKey): a zero byte of
// padding and a zero byte of the key then differ in the length, and a proper prefix sorts first.
// For a descending sort both are complemented, which reverses their order.
struct TKey {
  uint64_t Hi;
  uint32_t Lo;
  uint32_t Line;
};
static_assert(sizeof(TKey) == 16);

// The key's byte range on a line of plain ASCII up to the key's end, as the usual tabular text
// is: one cell a byte or a tab, walked without a call per cell. False when a byte from 0x80 on
// (a character of several bytes, or a combining mark that joins the cell before it) comes first.
bool PlainKeyRange(std::string_view Line, CharX Left, CharX Right, int64_t TabSpacing, size_t& A, size_t& B) {
  const auto* P = reinterpret_cast<const unsigned char*>(Line.data());
  const size_t N = Line.size();
  size_t Pos = 0;
  int64_t Cells = 0;
  auto WalkTo = [&](int64_t Limit) {
    for (; Pos < N && Cells < Limit; ++Pos) {
      if (P[Pos] >= 0x80) return false;
      Cells = P[Pos] == '\t' ? Cells + TabSpacing - Cells % TabSpacing : Cells + 1;
    }
    return true;
  };
  if (!WalkTo(Left.V)) return false;
  A = Pos;
  if (!WalkTo(Right.V)) return false;
  B = Pos;
  return Pos == N || P[Pos] < 0x80;
}

std::string_view KeyOf(std::string_view Line, CharX Left, CharX Right, int32_t TabSpacing) {
  if (Left.V < 0) return {};
  size_t A = 0, B = 0;
  if (!PlainKeyRange(Line, Left, Right, TabSpacing, A, B)) {
    // The right column's walk goes on from the left column's stop.
    const TCellStop L = WalkCells(Line, TabSpacing, {}, SIZE_MAX, Left.V);
    A = L.Pos;
    B = static_cast<size_t>(std::max(UnTabCharPos(Line, Right, TabSpacing, L).V, 0));
  }
  return B > A ? Line.substr(A, B - A) : std::string_view();
}

TKey MakeKey(std::string_view K, uint32_t Line, bool Ascending) {
  unsigned char B[PrefixBytes] = {};
  // An empty key may hold no pointer at all, which memcpy must not be given.
  if (!K.empty()) std::memcpy(B, K.data(), std::min(K.size(), PrefixBytes));
  uint64_t Hi = 0;
  for (size_t I = 0; I < 8; ++I) Hi = Hi << 8 | B[I];
  uint32_t Lo = uint32_t(B[8]) << 24 | uint32_t(B[9]) << 16 | uint32_t(B[10]) << 8 |
                static_cast<uint32_t>(std::min<size_t>(K.size(), LongKey));
  if (!Ascending) {
    Hi = ~Hi;
    Lo = ~Lo;
  }
  return {Hi, Lo, Line};
}

// Ties go to the earlier line in both directions: that keeps the sort stable.
class TBefore {
public:
  TBefore(const TStringList& Lines, CharX Left, CharX Right, int32_t TabSpacing, bool Ascending)
      : FLines(Lines), FLeft(Left), FRight(Right), FTabSpacing(TabSpacing), FAscending(Ascending),
        FLongTag(Ascending ? LongKey : ~LongKey & 0xFF) {}

  bool operator()(const TKey& A, const TKey& B) const {
    if (A.Hi != B.Hi) return A.Hi < B.Hi;
    if (A.Lo != B.Lo) return A.Lo < B.Lo;
    if ((A.Lo & 0xFF) == FLongTag) {
      int C = Rest(A.Line).compare(Rest(B.Line));
      if (C != 0) return FAscending ? C < 0 : C > 0;
    }
    return A.Line < B.Line;
  }

private:
  std::string_view Rest(uint32_t Line) const {
    return KeyOf(FLines.View(static_cast<int32_t>(Line)), FLeft, FRight, FTabSpacing).substr(PrefixBytes);
  }

  const TStringList& FLines;
  CharX FLeft, FRight;
  int32_t FTabSpacing;
  bool FAscending;
  uint32_t FLongTag;
};

const TKey& MedianOfThree(const TKey& A, const TKey& B, const TKey& C, const TBefore& Before) {
  if (Before(A, B)) return Before(B, C) ? B : Before(A, C) ? C : A;
  return Before(A, C) ? A : Before(B, C) ? C : B;
}

// Quicksort down to slices, each finished by std::sort and reported. A range that has been split
// too often goes to std::sort whole, so the worst case stays O(n log n).
template <class TSliceDone>
void SortInSlices(TKey* First, TKey* Last, const TBefore& Before, TSliceDone&& SliceDone) {
  struct TRange {
    TKey* First;
    TKey* Last;
    int Depth;
  };
  std::vector<TRange> Pending{{First, Last, 2 * static_cast<int>(std::bit_width(static_cast<size_t>(Last - First)))}};
  while (!Pending.empty()) {
    const TRange R = Pending.back();
    Pending.pop_back();
    const ptrdiff_t N = R.Last - R.First;
    if (N <= SliceRecords || R.Depth == 0) {
      std::sort(R.First, R.Last, Before);
      SliceDone(N);
      continue;
    }
    const TKey Pivot = MedianOfThree(R.First[0], R.First[N / 2], R.Last[-1], Before);
    // Records are all distinct, so the smallest of the three lies below the pivot and the largest
    // above: neither part is empty.
    TKey* Mid = std::partition(R.First, R.Last, [&](const TKey& K) { return Before(K, Pivot); });
    Pending.push_back({Mid, R.Last, R.Depth - 1});
    Pending.push_back({R.First, Mid, R.Depth - 1});
  }
}

// The first line whose key belongs before the key of the line above it, or N when every line is
// in order: a sorted text is found so without the memory for records.
// The lines in turn, each asked of memory some lines before it is read: a sorted text's lines lie
// anywhere in its block, and waiting for each in turn costs more than reading it.
class TLinesInTurn {
public:
  explicit TLinesInTurn(const TStringList& Lines) : FLines(Lines), FCount(Lines.Count()) {
    for (int32_t I = 0; I < std::min(Ahead, FCount); ++I) Fetch(I);
  }
  // Line I, for I = 0, 1, 2, ... in turn.
  std::string_view operator[](int32_t I) {
    const std::string_view Line = FAhead[static_cast<size_t>(I % Ahead)];
    if (I + Ahead < FCount) Fetch(I + Ahead);
    return Line;
  }

private:
  static constexpr int32_t Ahead = 64;
  void Fetch(int32_t I) {
    const std::string_view Line = FLines.View(I);
    FAhead[static_cast<size_t>(I % Ahead)] = Line;
    if (Line.empty()) return;
    __builtin_prefetch(Line.data());
    __builtin_prefetch(Line.data() + std::min<size_t>(Line.size() - 1, 63));
  }
  const TStringList& FLines;
  const int32_t FCount;
  std::array<std::string_view, Ahead> FAhead;
};

template <class TReport>
int32_t FirstOutOfOrder(const TStringList& Lines, CharX Left, CharX Right, int32_t TabSpacing, bool Ascending,
                        TReport&& Report) {
  const int32_t N = Lines.Count();
  TLinesInTurn Line(Lines);
  std::string_view Above = KeyOf(Line[0], Left, Right, TabSpacing);
  for (int32_t I = 1; I < N; ++I) {
    const std::string_view Key = KeyOf(Line[I], Left, Right, TabSpacing);
    const int C = Key.compare(Above);
    if (Ascending ? C < 0 : C > 0) return I;
    Above = Key;
    if ((I + 1) % SliceLines == 0) Report(I + 1);
  }
  return N;
}

struct TFreeKeys {
  void operator()(TKey* P) const { std::free(P); }
};

}  // namespace

TPermutation SortOrder(const TStringList& Lines, CharX Left, CharX Right, int32_t TabSpacing, bool Ascending,
                       const TSortProgress& Progress) {
  const int32_t N = Lines.Count();
  if (N < 2) return {};
  const int64_t Total = int64_t(N) * 2;  // reading the keys, then sorting them
  // Lines the order check read; reading them again for the records shows no progress.
  int32_t Checked = 0;
  auto Report = [&](int64_t Done) {
    if (Progress) Progress(std::max<int64_t>(Done, Checked), Total);
  };
  Checked = FirstOutOfOrder(Lines, Left, Right, TabSpacing, Ascending, Report);
  if (Checked == N) return {};
  std::unique_ptr<TKey, TFreeKeys> Keys(static_cast<TKey*>(std::malloc(size_t(N) * sizeof(TKey))));
  if (!Keys) throw std::bad_alloc();
  AdviseHugePages(Keys.get(), size_t(N) * sizeof(TKey));
  TKey* K = Keys.get();
  TLinesInTurn Line(Lines);
  for (int32_t I = 0; I < N; ++I) {
    K[I] = MakeKey(KeyOf(Line[I], Left, Right, TabSpacing), static_cast<uint32_t>(I), Ascending);
    if ((I + 1) % SliceLines == 0) Report(I + 1);
  }
  const TBefore Before(Lines, Left, Right, TabSpacing, Ascending);
  int64_t Done = N;
  SortInSlices(K, K + N, Before, [&](ptrdiff_t Sorted) { Report(Done += Sorted); });
  // The permutation takes the first quarter of the records' memory, written front to back: each
  // index lands on bytes of a record that has been read already.
  char* Bytes = reinterpret_cast<char*>(K);
  for (int32_t I = 0; I < N; ++I) {
    const uint32_t From = K[I].Line;
    std::memcpy(Bytes + size_t(I) * sizeof(uint32_t), &From, sizeof From);
  }
  void* Shrunk = std::realloc(Keys.get(), size_t(N) * sizeof(uint32_t));
  uint32_t* From = static_cast<uint32_t*>(Shrunk ? Shrunk : Keys.get());
  Keys.release();
  return TPermutation(From, N);
}
