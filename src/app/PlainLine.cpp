// Splitting plain lines that a single step of 64 bytes does not cover, and classifying blocks
// of a text a batch at a time.
#include "app/PlainLine.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QP_WIDE_BLOCKS 1
#endif

namespace {

#ifdef QP_WIDE_BLOCKS
// Classify64 32 bytes a comparison. These ways are written out rather than through helpers,
// which would need the processor's option too to be inlined here.
[[gnu::target("avx2")]] void ClassifyBlocksAvx2(const char* P, size_t Count, bool TabMode, TChunkBits* Bits) {
  const __m256i Separator = _mm256_set1_epi8(TabMode ? '\t' : ' ');
  const __m256i LF = _mm256_set1_epi8('\n'), CR = _mm256_set1_epi8('\r'), Nul = _mm256_setzero_si256();
  const __m256i Quote = _mm256_set1_epi8('"'), Apostrophe = _mm256_set1_epi8('\'');
  const __m256i Tab = _mm256_set1_epi8(TabMode ? '\n' : '\t');
  for (size_t I = 0; I < Count; ++I, P += 64) {
    TChunkBits B;
    for (int Half = 0; Half < 2; ++Half) {
      const __m256i V = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + 32 * Half));
      const __m256i Feed = _mm256_cmpeq_epi8(V, LF);
      const __m256i Stop = _mm256_or_si256(_mm256_or_si256(Feed, _mm256_cmpeq_epi8(V, CR)),
                                           _mm256_or_si256(_mm256_cmpeq_epi8(V, Nul), _mm256_cmpeq_epi8(V, Tab)));
      const __m256i Quotes = _mm256_or_si256(_mm256_cmpeq_epi8(V, Quote), _mm256_cmpeq_epi8(V, Apostrophe));
      const int Shift = 32 * Half;
      B.Separators |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(V, Separator)))) << Shift;
      B.Stops |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(Stop))) << Shift;
      B.Feeds |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(Feed))) << Shift;
      B.Quotes |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(Quotes))) << Shift;
    }
    Bits[I] = B;
  }
}

// Classify64 a block a comparison.
[[gnu::target("avx512bw")]] void ClassifyBlocksAvx512(const char* P, size_t Count, bool TabMode, TChunkBits* Bits) {
  const __m512i Separator = _mm512_set1_epi8(TabMode ? '\t' : ' ');
  const __m512i LF = _mm512_set1_epi8('\n'), CR = _mm512_set1_epi8('\r'), Nul = _mm512_setzero_si512();
  const __m512i Quote = _mm512_set1_epi8('"'), Apostrophe = _mm512_set1_epi8('\'');
  const __m512i Tab = _mm512_set1_epi8(TabMode ? '\n' : '\t');
  for (size_t I = 0; I < Count; ++I, P += 64) {
    const __m512i V = _mm512_loadu_si512(P);
    TChunkBits B;
    B.Feeds = _mm512_cmpeq_epi8_mask(V, LF);
    B.Stops = B.Feeds | _mm512_cmpeq_epi8_mask(V, CR) | _mm512_cmpeq_epi8_mask(V, Nul) | _mm512_cmpeq_epi8_mask(V, Tab);
    B.Separators = _mm512_cmpeq_epi8_mask(V, Separator);
    B.Quotes = _mm512_cmpeq_epi8_mask(V, Quote) | _mm512_cmpeq_epi8_mask(V, Apostrophe);
    Bits[I] = B;
  }
}
#endif

}  // namespace

TBlockClassifier FastestBlockClassifier() {
#ifdef QP_WIDE_BLOCKS
  // The processor's, asked once.
  static const TBlockClassifier Fastest =
      __builtin_cpu_supports("avx512bw") ? TBlockClassifier::Avx512
      : __builtin_cpu_supports("avx2")   ? TBlockClassifier::Avx2
                                         : TBlockClassifier::Sse2;
  return Fastest;
#else
  return TBlockClassifier::Sse2;
#endif
}

void ClassifyBlocks(const char* P, size_t Count, bool TabMode, TChunkBits* Bits, TBlockClassifier Way) {
#ifdef QP_WIDE_BLOCKS
  if (Way == TBlockClassifier::Avx512) return ClassifyBlocksAvx512(P, Count, TabMode, Bits);
  if (Way == TBlockClassifier::Avx2) return ClassifyBlocksAvx2(P, Count, TabMode, Bits);
#else
  (void)Way;
#endif
  for (size_t I = 0; I < Count; ++I) Bits[I] = Classify64(P + 64 * I, TabMode);
}

int SplitPlainLineSteps(const char* Start, const char* Limit, bool TabMode, std::string_view* Items, int Max,
                        const char*& LineEnd) {
  // 64 bytes a step, a bit for each: items are runs of bytes that are neither separators nor
  // stops (in tab mode the runs between TABs, empty ones too). An item may go on into the next
  // chunk; ItemStart is null between items in blank mode.
  const char* ItemStart = TabMode ? Start : nullptr;
  int N = 0;
  auto Take = [&](const char* End) {
    const auto Length = static_cast<size_t>(End - ItemStart);
    if (N == Max || Length > TTextStream::MaxToken || (Length > 0 && QuotedItem(ItemStart))) return false;
    Items[N++] = std::string_view(ItemStart, Length);
    return true;
  };
  for (const char* Chunk = Start;; Chunk += 64) {
    const TChunkBits Bits = Limit - Chunk >= 64 ? Classify64(Chunk, TabMode)
                                                : ClassifyBytes(Chunk, static_cast<int>(Limit - Chunk), TabMode);
    // Bits from the first stop on end the item there and the line.
    const uint64_t Ending = Bits.Stops ? ~((Bits.Stops & (0 - Bits.Stops)) - 1) : 0;
    const uint64_t Ends = Bits.Separators | Ending;
    for (int At = 0; At < 64;) {
      if (!ItemStart) {
        const uint64_t Starts = ~Ends & (~uint64_t(0) << At);
        if (!Starts) break;
        At = std::countr_zero(Starts);
        ItemStart = Chunk + At;
      }
      const uint64_t After = Ends & (~uint64_t(0) << At);
      if (!After) break;
      At = std::countr_zero(After);
      if (!Take(Chunk + At)) return -1;
      ItemStart = TabMode ? Chunk + At + 1 : nullptr;
      if ((Ending >> At) & 1) break;
      ++At;
    }
    if (Bits.Stops) {
      LineEnd = Chunk + std::countr_zero(Bits.Stops);
      return LineEnd == Limit || *LineEnd == '\n' ? N : -1;
    }
  }
}

