// Splitting a line of plain items, the usual line of a large table, without the item reader's
// character steps: 64 bytes a step, a bit for each.
#pragma once

#include "app/TextStream.h"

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
// reader must see) among the bytes of a chunk, one bit each; a chunk short of 64 bytes ends the
// text, which counts as a stop of its own just past it.
struct TChunkBits {
  uint64_t Separators = 0;
  uint64_t Stops = 0;
};

inline TChunkBits ClassifyBytes(const char* P, int Count, bool TabMode) {
  TChunkBits Bits;
  const uint8_t Ends = TabMode ? EndsTabItem : EndsBlankItem;
  const char Separator = TabMode ? '\t' : ' ';
  for (int I = 0; I < Count; ++I) {
    if (P[I] == Separator) Bits.Separators |= uint64_t(1) << I;
    else if (ItemEnds[static_cast<unsigned char>(P[I])] & Ends) Bits.Stops |= uint64_t(1) << I;
  }
  if (Count < 64) Bits.Stops |= uint64_t(1) << Count;
  return Bits;
}

[[gnu::always_inline]] inline TChunkBits Classify64(const char* P, bool TabMode) {
#ifdef __SSE2__
  TChunkBits Bits;
  const __m128i Separator = _mm_set1_epi8(TabMode ? '\t' : ' ');
  const __m128i LF = _mm_set1_epi8('\n'), CR = _mm_set1_epi8('\r'), Nul = _mm_setzero_si128();
  // In tab mode a TAB is the separator, and comparing with a line feed twice changes nothing.
  const __m128i Tab = _mm_set1_epi8(TabMode ? '\n' : '\t');
  for (int I = 0; I < 4; ++I) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16 * I));
    const __m128i Stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(V, LF), _mm_cmpeq_epi8(V, CR)),
                                      _mm_or_si128(_mm_cmpeq_epi8(V, Nul), _mm_cmpeq_epi8(V, Tab)));
    Bits.Separators |= uint64_t(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(V, Separator)))) << (16 * I);
    Bits.Stops |= uint64_t(static_cast<uint32_t>(_mm_movemask_epi8(Stop))) << (16 * I);
  }
  return Bits;
#else
  return ClassifyBytes(P, 64, TabMode);
#endif
}

// SplitPlainLine for a line that goes on past its first 64 bytes, or lies in fewer.
int SplitPlainLineSteps(const char* Start, const char* Limit, bool TabMode, std::string_view* Items, int Max,
                        const char*& LineEnd);

// The items of a plain line starting at Start, as the reader's item rules split it in tab or
// blank mode: the line ends at its first line feed, or at Limit. Puts them in Items by column
// (an empty one for a column without) and where the line ends in LineEnd, and returns their
// count; -1 when the line needs the item reader: a quote opening an item, a CR or NUL, a TAB in
// blank mode, an item of more than MaxToken characters or more than Max items.
inline int SplitPlainLine(const char* Start, const char* Limit, bool TabMode, std::string_view* Items, int Max,
                          const char*& LineEnd) {
  // Most lines end within their first 64 bytes: their items come straight from the bits of
  // their separators, and neither is longer than MaxToken.
  if (Limit - Start >= 64) {
    const TChunkBits Bits = Classify64(Start, TabMode);
    if (Bits.Stops) {
      const int End = std::countr_zero(Bits.Stops);
      if (Start[End] != '\n') return -1;
      LineEnd = Start + End;
      const uint64_t Separators = Bits.Separators & ((uint64_t(1) << End) - 1);
      int N = 0;
      if (TabMode) {
        for (uint64_t Rest = Separators, At = 0;; Rest &= Rest - 1) {
          const uint64_t To = Rest ? static_cast<uint64_t>(std::countr_zero(Rest)) : static_cast<uint64_t>(End);
          if (N == Max || (To > At && QuotedItem(Start + At))) return -1;
          Items[N++] = std::string_view(Start + At, To - At);
          if (!Rest) return N;
          At = To + 1;
        }
      }
      const uint64_t ItemBytes = ~Separators & ((uint64_t(1) << End) - 1);
      for (uint64_t First = ItemBytes & ~(ItemBytes << 1), Last = ItemBytes & ~(ItemBytes >> 1); First;
           First &= First - 1, Last &= Last - 1) {
        const int From = std::countr_zero(First);
        if (N == Max || QuotedItem(Start + From)) return -1;
        Items[N++] = std::string_view(Start + From, static_cast<size_t>(std::countr_zero(Last) - From + 1));
      }
      return N;
    }
  }
  return SplitPlainLineSteps(Start, Limit, TabMode, Items, Max, LineEnd);
}
