// Cells of a UTF-8 line: code points, combining marks, tab stops and the column conversions.
#include "text/LogColumns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The length of the leading run of P[0, Room) that holds neither a tab nor a non-ASCII byte,
// eight bytes a step: widths of long plain lines are asked for every line a log takes in.
size_t PlainRun(const unsigned char* P, size_t Room) {
  constexpr uint64_t Ones = 0x0101010101010101ULL, Highs = 0x8080808080808080ULL;
  size_t Run = 0;
  for (; Room - Run >= 8; Run += 8) {
    uint64_t W;
    std::memcpy(&W, P + Run, 8);
    const uint64_t Tabs = W ^ (Ones * '\t');
    if ((W | ((Tabs - Ones) & ~Tabs)) & Highs) break;
  }
  while (Run < Room && P[Run] < 0x80 && P[Run] != '\t') ++Run;
  return Run;
}

bool IsContinuation(unsigned char B) { return (B & 0xC0) == 0x80; }

uint32_t Decode(std::string_view Line, size_t Pos, size_t Length) {
  auto B = [&](size_t I) { return static_cast<unsigned char>(Line[Pos + I]); };
  switch (Length) {
    case 2: return (B(0) & 0x1Fu) << 6 | (B(1) & 0x3Fu);
    case 3: return (B(0) & 0x0Fu) << 12 | (B(1) & 0x3Fu) << 6 | (B(2) & 0x3Fu);
    case 4: return (B(0) & 0x07u) << 18 | (B(1) & 0x3Fu) << 12 | (B(2) & 0x3Fu) << 6 | (B(3) & 0x3Fu);
    default: return B(0);
  }
}

// The lowest mark, U+0300, is encoded CC 80: any smaller lead byte starts no mark, which keeps
// plain ASCII text on the fast path.
bool MarkAt(std::string_view Line, size_t Pos) {
  if (Pos >= Line.size() || static_cast<unsigned char>(Line[Pos]) < 0xCC) return false;
  size_t N = CodePointLength(Line, Pos);
  return N > 1 && IsCombiningMark(Decode(Line, Pos, N));
}

}  // namespace

size_t CodePointLength(std::string_view Line, size_t Pos) {
  auto Lead = static_cast<unsigned char>(Line[Pos]);
  size_t N = Lead < 0xC0 ? 1 : Lead < 0xE0 ? 2 : Lead < 0xF0 ? 3 : Lead < 0xF8 ? 4 : 1;
  if (N == 1 || Pos + N > Line.size()) return 1;
  for (size_t I = 1; I < N; ++I)
    if (!IsContinuation(static_cast<unsigned char>(Line[Pos + I]))) return 1;
  return N;
}

bool IsCombiningMark(uint32_t C) {
  struct TRange {
    uint32_t First, Last;
  };
  static constexpr TRange Marks[] = {
      {0x0300, 0x036F}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
      {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x08E4, 0x08FE}, {0x1DC0, 0x1DFF},
      {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},
  };
  for (const TRange& R : Marks)
    if (C >= R.First && C <= R.Last) return true;
  return false;
}

size_t CellLength(std::string_view Line, size_t Pos) {
  size_t End = Pos + CodePointLength(Line, Pos);
  while (MarkAt(Line, End)) End += CodePointLength(Line, End);
  return End - Pos;
}

TCellStop WalkCells(std::string_view Line, int32_t TabSpacing, TCellStop From, size_t ByteLimit, int64_t CellLimit) {
  const auto* P = reinterpret_cast<const unsigned char*>(Line.data());
  const size_t N = Line.size();
  TCellStop W = From;
  while (W.Pos < N && W.Pos < ByteLimit && W.Cells < CellLimit) {
    // Most of tabular text is plain ASCII: a cell per byte, jumped over as far as the limits
    // allow. The last plain byte before a non-ASCII one is walked as a cell of its own, since
    // combining marks may follow it.
    size_t Room = std::min({N - W.Pos, ByteLimit - W.Pos, static_cast<size_t>(CellLimit - W.Cells)});
    size_t Run = PlainRun(P + W.Pos, Room);
    if (Run > 0 && W.Pos + Run < N && P[W.Pos + Run] >= 0x80) --Run;
    if (Run > 0) {
      W.Pos += Run;
      W.Cells += static_cast<int64_t>(Run);
      continue;
    }
    if (P[W.Pos] == '\t') W.Cells += TabSpacing - W.Cells % TabSpacing;
    else ++W.Cells;
    W.Pos += CellLength(Line, W.Pos);
  }
  return W;
}

CharX TabCharPos(std::string_view Line, ElementX E, int32_t TabSpacing, TCellStop From) {
  if (E.V <= 0) return CharX(E.V);
  return CharX(ClampToInt32(WalkCells(Line, TabSpacing, From, static_cast<size_t>(E.V), INT64_MAX).Cells));
}

ElementX UnTabCharPos(std::string_view Line, CharX C, int32_t TabSpacing, TCellStop From) {
  if (C.V <= 0) return ElementX(C.V);
  return ElementX(static_cast<int32_t>(WalkCells(Line, TabSpacing, From, SIZE_MAX, C.V).Pos));
}

namespace {

// The cells of the widest line of Text; with Lines, a line feed ends a line, else Text is one
// line. Plain ASCII and tabs, the bulk of a large tabular file, are counted sixteen bytes a step,
// the tabs and line feeds found by their bit: a new file's widest line is looked for over every
// line it has. From a non-ASCII byte on, the walk takes over to the line's end, starting at the
// line's last tab (a cell boundary that no combining mark can follow into).
template <bool Lines>
int64_t Widest(std::string_view Text, int32_t TabSpacing) {
  const auto* P = reinterpret_cast<const unsigned char*>(Text.data());
  const size_t N = Text.size();
  const bool PowerOfTwo = (TabSpacing & (TabSpacing - 1)) == 0;
  int64_t Max = 0;
  size_t LineStart = 0, Done = 0;
  int64_t Cells = 0;  // of the line, before Done
  TCellStop Tab;      // the line's last tab, from its start
  // Takes the byte at Pos, a tab, a line feed or a non-ASCII byte; returns where to go on.
  // Inlined by force: as a call, once per tab, it took half the time of measuring a tabular file.
  auto Take = [&](size_t Pos) __attribute__((always_inline)) -> size_t {
    if (P[Pos] == '\t') {
      Cells += static_cast<int64_t>(Pos - Done);
      Tab = {Pos - LineStart, Cells};
      // A division per tab would cost more than the rest of the walk; stops are mostly a power of two.
      Cells += TabSpacing - (PowerOfTwo ? Cells & (TabSpacing - 1) : Cells % TabSpacing);
      Done = Pos + 1;
      return Pos + 1;
    }
    size_t End = Pos;
    if (P[Pos] != '\n') {
      const void* Feed = Lines ? std::memchr(P + Pos, '\n', N - Pos) : nullptr;
      End = Feed ? static_cast<size_t>(static_cast<const unsigned char*>(Feed) - P) : N;
      Cells = WalkCells(Text.substr(LineStart, End - LineStart), TabSpacing, Tab, SIZE_MAX, INT64_MAX).Cells;
      Done = End;
    }
    Max = std::max(Max, Cells + static_cast<int64_t>(End - Done));
    Cells = 0;
    Tab = {};
    LineStart = Done = End + 1;
    return End + 1;
  };
  size_t Pos = 0;
#ifdef __SSE2__
  const __m128i Tabs = _mm_set1_epi8('\t'), Feeds = _mm_set1_epi8(Lines ? '\n' : '\t');
  while (N > Pos && N - Pos >= 16) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + Pos));
    // The sign bits mark the bytes from 0x80 on, the comparisons the tabs and line feeds.
    auto Mask = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(V, _mm_or_si128(_mm_cmpeq_epi8(V, Tabs), _mm_cmpeq_epi8(V, Feeds)))));
    size_t Next = Pos + 16;
    for (; Mask; Mask &= Mask - 1) {
      const size_t At = Pos + static_cast<size_t>(__builtin_ctz(Mask));
      // A walked line ends anywhere: the steps go on from there.
      if (const size_t After = Take(At); After > At + 1) {
        Next = After;
        break;
      }
    }
    Pos = Next;
  }
#endif
  while (Pos < N)
    Pos = P[Pos] >= 0x80 || P[Pos] == '\t' || (Lines && P[Pos] == '\n') ? Take(Pos) : Pos + 1;
  if (LineStart <= N) Max = std::max(Max, Cells + static_cast<int64_t>(N - Done));
  return Max;
}

}  // namespace

int32_t LineWidth(std::string_view Line, int32_t TabSpacing) { return ClampToInt32(Widest<false>(Line, TabSpacing)); }

int32_t WidestLine(std::string_view Lines, int32_t TabSpacing) { return ClampToInt32(Widest<true>(Lines, TabSpacing)); }

std::string ExpandTabs(std::string_view Line, int32_t TabSpacing) {
  if (Line.find('\t') == std::string_view::npos) return std::string(Line);
  std::string Result;
  Result.reserve(Line.size() + static_cast<size_t>(TabSpacing) * 4);
  int64_t Cells = 0;
  for (size_t Pos = 0; Pos < Line.size();) {
    // Plain runs are copied whole, as WalkCells jumps them.
    size_t Run = PlainRun(reinterpret_cast<const unsigned char*>(Line.data()) + Pos, Line.size() - Pos);
    if (Run > 0 && Pos + Run < Line.size() && static_cast<unsigned char>(Line[Pos + Run]) >= 0x80) --Run;
    if (Run > 0) {
      Result.append(Line, Pos, Run);
      Cells += static_cast<int64_t>(Run);
      Pos += Run;
      continue;
    }
    size_t N = CellLength(Line, Pos);
    if (Line[Pos] == '\t') {
      int64_t Spaces = TabSpacing - Cells % TabSpacing;
      Result.append(static_cast<size_t>(Spaces), ' ');
      Cells += Spaces;
      // Marks after a tab stay in the text, on its last space, which keeps every column.
      Result.append(Line, Pos + 1, N - 1);
    } else {
      Result.append(Line, Pos, N);
      ++Cells;
    }
    Pos += N;
  }
  return Result;
}
