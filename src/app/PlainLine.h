// Splitting a line of plain items, the usual line of a large table, without the item reader's
// character steps: 64 bytes a step, a bit for each.
#pragma once

#include "app/TextStream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Characters that end an unquoted item: in tab mode, and in blank mode as well.
inline constexpr uint8_t EndsTabItem = 1, EndsBlankItem = 2;
inline constexpr std::array<uint8_t, 256> ItemEnds = [] {
  std::array<uint8_t, 256> T{};
  for (unsigned char C : {'\t', '\n', '\r', '\0'}) T[C] = EndsTabItem | EndsBlankItem;
  T[' '] = EndsBlankItem;
  return T;
}();

inline bool QuotedItem(const char* Item) { return *Item == '"' || *Item == '\''; }

// The separators and the bytes that end a line of plain items (a line feed, or what the item
// reader must see) among the bytes of a chunk, one bit each, and of those the line feeds, and
// the quotes; a chunk short of 64 bytes ends the text, which counts as a stop of its own just
// past it.
struct TChunkBits {
  uint64_t Separators = 0;
  uint64_t Stops = 0;
  uint64_t Feeds = 0;
  uint64_t Quotes = 0;
};

inline TChunkBits ClassifyBytes(const char* P, int Count, bool TabMode) {
  TChunkBits Bits;
  const uint8_t Ends = TabMode ? EndsTabItem : EndsBlankItem;
  const char Separator = TabMode ? '\t' : ' ';
  for (int I = 0; I < Count; ++I) {
    const uint64_t Bit = uint64_t(1) << I;
    if (P[I] == Separator) Bits.Separators |= Bit;
    else if (ItemEnds[static_cast<unsigned char>(P[I])] & Ends) Bits.Stops |= Bit;
    if (P[I] == '\n') Bits.Feeds |= Bit;
    if (QuotedItem(P + I)) Bits.Quotes |= Bit;
  }
  if (Count < 64) Bits.Stops |= uint64_t(1) << Count;
  return Bits;
}

[[gnu::always_inline]] inline TChunkBits Classify64(const char* P, bool TabMode) {
#ifdef __SSE2__
  TChunkBits Bits;
  const __m128i Separator = _mm_set1_epi8(TabMode ? '\t' : ' ');
  const __m128i LF = _mm_set1_epi8('\n'), CR = _mm_set1_epi8('\r'), Nul = _mm_setzero_si128();
  const __m128i Quote = _mm_set1_epi8('"'), Apostrophe = _mm_set1_epi8('\'');
  // In tab mode a TAB is the separator, and comparing with a line feed twice changes nothing.
  const __m128i Tab = _mm_set1_epi8(TabMode ? '\n' : '\t');
  auto Mask = [](__m128i V) { return uint64_t(static_cast<uint32_t>(_mm_movemask_epi8(V))); };
  // Unrolled: a loop's shifts by a count in a register cost more than the comparing.
  auto Part = [&]<int I>() {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16 * I));
    const __m128i Feed = _mm_cmpeq_epi8(V, LF);
    const __m128i Stop = _mm_or_si128(_mm_or_si128(Feed, _mm_cmpeq_epi8(V, CR)),
                                      _mm_or_si128(_mm_cmpeq_epi8(V, Nul), _mm_cmpeq_epi8(V, Tab)));
    Bits.Separators |= Mask(_mm_cmpeq_epi8(V, Separator)) << (16 * I);
    Bits.Stops |= Mask(Stop) << (16 * I);
    Bits.Feeds |= Mask(Feed) << (16 * I);
    Bits.Quotes |= Mask(_mm_or_si128(_mm_cmpeq_epi8(V, Quote), _mm_cmpeq_epi8(V, Apostrophe))) << (16 * I);
  };
  Part.template operator()<0>();
  Part.template operator()<1>();
  Part.template operator()<2>();
  Part.template operator()<3>();
  return Bits;
#else
  return ClassifyBytes(P, 64, TabMode);
#endif
}

// The ways of classifying whole blocks, each wider than the one before: Classify64's own (16
// bytes a comparison, or byte by byte without SSE2), 32 bytes, and a block a comparison.
enum class TBlockClassifier { Sse2, Avx2, Avx512 };
// The processor's widest; it has every way before it too.
TBlockClassifier FastestBlockClassifier();
// Bits[I] := Classify64 of the I-th block of 64 bytes from P, for Count blocks, in a way the
// processor has.
void ClassifyBlocks(const char* P, size_t Count, bool TabMode, TChunkBits* Bits, TBlockClassifier Way);

// SplitPlainLine for a line that goes on past its first 64 bytes, or lies in fewer.
int SplitPlainLineSteps(const char* Start, const char* Limit, bool TabMode, std::string_view* Items, int Max,
                        const char*& LineEnd);

// Calls Item(column, offset, length) for the items of a line of End bytes, which holds no
// stop, no quote opening an item and no item longer than MaxToken; Separators: the bits of its
// separators. Returns their count, or -1 before any call when more than Max (a line shorter than
// 64 bytes holds at most 64, which are counted only for a smaller Max).
template <class TItem>
[[gnu::always_inline]] inline int ForEachItem(int End, uint64_t Separators, bool TabMode, int Max, TItem&& Item) {
  int N = 0;
  if (TabMode) {
    if (Max < 64 && std::popcount(Separators) >= Max) return -1;
    uint64_t At = 0;
    for (uint64_t Rest = Separators; Rest; Rest &= Rest - 1) {
      const auto To = static_cast<uint64_t>(std::countr_zero(Rest));
      Item(N++, At, To - At);
      At = To + 1;
    }
    Item(N++, At, static_cast<uint64_t>(End) - At);
    return N;
  }
  const uint64_t ItemBytes = ~Separators & ((uint64_t(1) << End) - 1);
  uint64_t First = ItemBytes & ~(ItemBytes << 1), Last = ItemBytes & ~(ItemBytes >> 1);
  if (Max < 64 && std::popcount(First) > Max) return -1;
  for (; First; First &= First - 1, Last &= Last - 1) {
    const auto From = static_cast<uint64_t>(std::countr_zero(First));
    Item(N++, From, static_cast<uint64_t>(std::countr_zero(Last)) - From + 1);
  }
  return N;
}

// SplitPlainLine where Bits are those of the 64 bytes from Start and hold a stop: such a line's
// items come straight from the bits of its separators, and neither is longer than MaxToken.
[[gnu::always_inline]] inline int SplitPlainBits(const char* Start, const TChunkBits& Bits, bool TabMode,
                                                 std::string_view* Items, int Max, const char*& LineEnd) {
  const int End = std::countr_zero(Bits.Stops);
  const uint64_t Before = (uint64_t(1) << End) - 1;
  // A quote opens an item at the line's start or after a separator.
  if (!((Bits.Feeds >> End) & 1) || (Bits.Quotes & ((Bits.Separators << 1) | 1) & Before)) return -1;
  LineEnd = Start + End;
  return ForEachItem(End, Bits.Separators & Before, TabMode, Max,
                     [&](int I, size_t From, size_t Length) { Items[I] = std::string_view(Start + From, Length); });
}

// The items of a plain line starting at Start, as the reader's item rules split it in tab or
// blank mode: the line ends at its first line feed, or at Limit. Puts them in Items by column
// (an empty one for a column without) and where the line ends in LineEnd, and returns their
// count; -1 when the line needs the item reader: a quote opening an item, a CR or NUL, a TAB in
// blank mode, an item of more than MaxToken characters or more than Max items.
inline int SplitPlainLine(const char* Start, const char* Limit, bool TabMode, std::string_view* Items, int Max,
                          const char*& LineEnd) {
  // Most lines end within their first 64 bytes.
  if (Limit - Start >= 64) {
    const TChunkBits Bits = Classify64(Start, TabMode);
    if (Bits.Stops) return SplitPlainBits(Start, Bits, TabMode, Items, Max, LineEnd);
  }
  return SplitPlainLineSteps(Start, Limit, TabMode, Items, Max, LineEnd);
}

// Splits the plain lines of Text one after another from its start, as SplitPlainLine splits
// them, and hands each to Row: Row.Start(line, line end), then Row.Item(column, offset, length)
// for each item and Row.End(count); or Row.Repeat(line, line end) for a line whose items lie
// where the line before's lie, from its start, as a column aligned table's lines mostly do; an
// empty line at the text's end only when EmptyLast. Items
// is room for Max items. False when a line needs the item reader, perhaps before the lines
// ahead of it are handed over. The text's 64-byte blocks are classified a batch at a time ahead
// of the lines, and checked for what the item reader must see at once: checks of each line,
// waiting for its end to know where the next line starts, would cost more than its items.
// Inlined by force, so that Row's notes of a line can stay in registers.
template <class TRow>
[[gnu::always_inline]] inline bool SplitPlainLines(std::string_view Text, bool TabMode, bool EmptyLast,
                                                   std::string_view* Items, int Max, TRow& Row) {
  const char* const Start = Text.data();
  const char* const Limit = Start + Text.size();
  const size_t Blocks = Text.size() / 64;
  const char Separator = TabMode ? '\t' : ' ';
  // The bits of the blocks from First on, Count of them; in checked blocks every stop is a line feed.
  constexpr size_t Batch = 64;
  TChunkBits Bits[Batch];
  size_t First = 0, Count = 0;
  const TBlockClassifier Way = FastestBlockClassifier();
  // The blocks from From on, as many as a batch holds; false when one of their bytes needs the
  // item reader: a stop other than a line feed, or a quote opening an item (after the text's
  // start, a line feed or a separator).
  auto Classify = [&](size_t From) {
    First = From;
    Count = std::min(Batch, Blocks - From);
    ClassifyBlocks(Start + 64 * From, Count, TabMode, Bits, Way);
    uint64_t After = From == 0 || Start[64 * From - 1] == '\n' || Start[64 * From - 1] == Separator;
    uint64_t Needs = 0;
    for (size_t I = 0; I < Count; ++I) {
      const TChunkBits& B = Bits[I];
      const uint64_t Bounds = B.Separators | B.Feeds;
      Needs |= (B.Stops & ~B.Feeds) | (B.Quotes & ((Bounds << 1) | After));
      After = Bounds >> 63;
    }
    return !Needs;
  };
  // The bits of the 64 bytes from Shift on in the blocks Low and High.
  auto Join = [](uint64_t Low, uint64_t High, unsigned Shift) { return (Low >> Shift) | (High << 1 << (63 - Shift)); };
  auto Item = [&](int I, size_t From, size_t Length) { Row.Item(I, From, Length); };
  // The line before's end and separators, when its items came from them: no line has its end
  // at 64.
  int SameEnd = 64;
  uint64_t SameSeparators = 0;
  for (const char* Line = Start;;) {
    if (Line == Limit && !EmptyLast) return true;
    const auto Offset = static_cast<size_t>(Line - Start);
    const size_t Block = Offset / 64;
    const char* LineEnd = nullptr;
    int N = -1;
    // The 64 bytes from the line's start take bits of two whole blocks.
    const bool InBlocks = Block + 2 <= Blocks;
    const auto Shift = static_cast<unsigned>(Offset % 64);
    if (InBlocks && Block + 1 >= First + Count && !Classify(Block)) return false;
    const uint64_t Feeds = InBlocks ? Join(Bits[Block - First].Feeds, Bits[Block - First + 1].Feeds, Shift) : 0;
    if (Feeds) {
      const int End = std::countr_zero(Feeds);
      LineEnd = Line + End;
      const uint64_t Separators =
          Join(Bits[Block - First].Separators, Bits[Block - First + 1].Separators, Shift) & ((uint64_t(1) << End) - 1);
      if (End == SameEnd && Separators == SameSeparators) {
        Row.Repeat(Line, LineEnd);
        if (LineEnd == Limit) return true;
        Line = LineEnd + 1;
        continue;
      }
      Row.Start(Line, LineEnd);
      N = ForEachItem(End, Separators, TabMode, Max, Item);
      SameEnd = End;
      SameSeparators = Separators;
    } else {
      SameEnd = 64;
      N = InBlocks ? SplitPlainLineSteps(Line, Limit, TabMode, Items, Max, LineEnd)
                   : SplitPlainLine(Line, Limit, TabMode, Items, Max, LineEnd);
      if (N >= 0) Row.Start(Line, LineEnd);
      for (int I = 0; I < N; ++I) Item(I, static_cast<size_t>(Items[I].data() - Line), Items[I].size());
    }
    if (N < 0) return false;
    Row.End(N);
    if (LineEnd == Limit) return true;
    Line = LineEnd + 1;
  }
}
