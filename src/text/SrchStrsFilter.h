// The search engine's scan of one piece of memory: two bytes of the pattern, chosen as the least
// common in text, are compared at many places at once, and only where both agree is the whole
// pattern compared.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TPairFilter {
public:
  // Pattern in text order, already lower-cased unless MatchCase; not empty.
  TPairFilter(std::string_view Pattern, bool MatchCase);
  int64_t Size() const { return static_cast<int64_t>(FPattern.size()); }
  // The first (last) start in [From, To) where the pattern matches S; -1 when there is none.
  // Every start's match must lie in S: To + Size() - 1 bytes are readable.
  int64_t First(const uint8_t* S, int64_t From, int64_t To) const;
  int64_t Last(const uint8_t* S, int64_t From, int64_t To) const;

private:
  bool MatchesAt(const uint8_t* S) const;
  // Whether the two chosen bytes agree at a start: a 32-bit mask for the 32 starts from S.
  uint32_t Candidates(const uint8_t* S) const;
  bool Candidate(const uint8_t* S) const;

  std::string FPattern;
  bool FMatchCase;
  // Where the two chosen bytes are in the pattern, their values, and the bit that folds case
  // (0x20 for a letter when case does not matter: 'A' | 0x20 == 'a').
  int32_t FAt1 = 0, FAt2 = 0;
  uint8_t FByte1 = 0, FByte2 = 0, FFold1 = 0, FFold2 = 0;
};
