/*
 * Finds a literal pattern in a flat byte buffer by testing two of its bytes at many places at once
 * and comparing the whole pattern only where both agree. The constructor picks the two offsets,
 * preferring rare and differing bytes; First and Last then walk the buffer up or down in blocks of
 * 32 starts and finish one start at a time. From and To bound where a match may start, To
 * exclusive, so the pattern's length less one bytes must be readable beyond the last start.
 */
#include "text/SrchStrsFilter.h"

#include "text/CharType.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How common a byte is in text, roughly, from 0 (rare) up: spaces, line ends, frequent small
// letters and digits rank high; control bytes, capitals and punctuation low.
int Commonness(uint8_t C) {
  if (C == ' ' || C == '\n' || C == '\t') return 10;
  if (C >= '0' && C <= '9') return 6;
  if (C >= 'a' && C <= 'z') {
    static constexpr std::string_view ByFrequency = "etaoinsrhldcumfpgwybvkxjqz";
    // Four letters share a rank: e, t, a and o get 9, while z at index 25 gets 9 - 6 = 3.
    return 9 - static_cast<int>(ByFrequency.find(static_cast<char>(C))) / 4;
  }
  if (C >= 'A' && C <= 'Z') return 4;
  if (C == '.' || C == ',' || C == '-' || C == '_') return 5;
  if (C >= 128) return 2;
  if (C < 32 || C == 127) return 0;
  return 3;
}

}  // namespace

// Pattern must not be empty, since its bytes are read unconditionally, and must be lower case
// already when case is ignored, since only the text is folded.
TPairFilter::TPairFilter(std::string_view Pattern, bool MatchCase) : FPattern(Pattern), FMatchCase(MatchCase) {
  auto Rank = [&](int32_t I) {
    const uint8_t C = static_cast<uint8_t>(FPattern[I]);
    // Ignoring case, a letter stands for both of its forms.
    return Commonness(C) + (!MatchCase && C >= 'a' && C <= 'z' ? 1 : 0);
  };
  const int32_t N = static_cast<int32_t>(FPattern.size());
  for (int32_t I = 1; I < N; ++I)
    if (Rank(I) < Rank(FAt1)) FAt1 = I;
  // The second: another byte value if there is one, as rare as can be and then as far from the
  // first as can be, so that the two rarely agree by chance.
  FAt2 = FAt1;
  auto Better = [&](int32_t I) {
    const bool Other = FPattern[I] != FPattern[FAt1], WasOther = FPattern[FAt2] != FPattern[FAt1];
    if (Other != WasOther) return Other;
    if (Rank(I) != Rank(FAt2)) return Rank(I) < Rank(FAt2);
    return std::abs(I - FAt1) > std::abs(FAt2 - FAt1);
  };
  // A one-byte pattern leaves both offsets equal, so that byte is simply tested twice.
  for (int32_t I = 0; I < N; ++I)
    if (I != FAt1 && (FAt2 == FAt1 || Better(I))) FAt2 = I;
  // Setting 0x20 turns 'A' (0x41) into 'a' (0x61). Other bytes get 0: with the bit forced on, a
  // '[' (0x5B) in the text would read as 0x7B and never match.
  auto Fold = [&](uint8_t C) { return static_cast<uint8_t>(!MatchCase && C >= 'a' && C <= 'z' ? 0x20 : 0); };
  FByte1 = static_cast<uint8_t>(FPattern[FAt1]);
  FByte2 = static_cast<uint8_t>(FPattern[FAt2]);
  FFold1 = Fold(FByte1);
  FFold2 = Fold(FByte2);
}

bool TPairFilter::MatchesAt(const uint8_t* S) const {
  if (FMatchCase) return std::memcmp(S, FPattern.data(), FPattern.size()) == 0;
  for (size_t I = 0; I < FPattern.size(); ++I)
    if (LowerChar(S[I]) != static_cast<uint8_t>(FPattern[I])) return false;
  return true;
}

bool TPairFilter::Candidate(const uint8_t* S) const {
  return (S[FAt1] | FFold1) == FByte1 && (S[FAt2] | FFold2) == FByte2;
}

uint32_t TPairFilter::Candidates(const uint8_t* S) const {
#if defined(__SSE2__)
  const __m128i B1 = _mm_set1_epi8(static_cast<char>(FByte1)), B2 = _mm_set1_epi8(static_cast<char>(FByte2));
  const __m128i F1 = _mm_set1_epi8(static_cast<char>(FFold1)), F2 = _mm_set1_epi8(static_cast<char>(FFold2));
  auto Sixteen = [&](const uint8_t* P) {
    const __m128i A = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + FAt1));
    const __m128i B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + FAt2));
    return static_cast<uint32_t>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(A, F1), B1), _mm_cmpeq_epi8(_mm_or_si128(B, F2), B2))));
  };
  return Sixteen(S) | Sixteen(S + 16) << 16;
#else
  uint32_t M = 0;
  for (uint32_t I = 0; I < 32; ++I) M |= static_cast<uint32_t>(Candidate(S + I)) << I;
  return M;
#endif
}

// An empty or negative range gives -1. Clearing the lowest set bit each time keeps candidates in
// ascending order.
int64_t TPairFilter::First(const uint8_t* S, int64_t From, int64_t To) const {
  int64_t At = From;
  for (; At + 32 <= To; At += 32)
    for (uint32_t M = Candidates(S + At); M != 0; M &= M - 1)
      if (const int64_t I = At + std::countr_zero(M); MatchesAt(S + I)) return I;
  for (; At < To; ++At)
    if (Candidate(S + At) && MatchesAt(S + At)) return At;
  return -1;
}

int64_t TPairFilter::Last(const uint8_t* S, int64_t From, int64_t To) const {
  int64_t End = To;
  // With From 0 and To 40 this block covers starts 8 to 39, and the loop below takes 7 down to 0.
  for (; End - 32 >= From; End -= 32)
    for (uint32_t M = Candidates(S + End - 32); M != 0;) {
      const int32_t Bit = 31 - std::countl_zero(M);
      if (const int64_t I = End - 32 + Bit; MatchesAt(S + I)) return I;
      M ^= 1u << Bit;
    }
  for (; End > From; --End)
    if (Candidate(S + End - 1) && MatchesAt(S + End - 1)) return End - 1;
  return -1;
}
