// What the fuzz harnesses share: a check that fails loudly in every build, and cutting an input
// into pieces of sizes that depend only on the input, so that a failure replays exactly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

// Unlike assert, also active in release builds; the abort is what libFuzzer and the replay test
// report.
#define FUZZ_CHECK(Cond)                                                                    \
  do {                                                                                     \
    if (!(Cond)) {                                                                         \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #Cond); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)

// Cuts Bytes into pieces of 1 to MaxPiece bytes, their sizes drawn from a generator seeded by a
// hash of Bytes; an empty input gives no piece.
inline std::vector<std::string_view> CutIntoPieces(std::string_view Bytes, size_t MaxPiece) {
  uint64_t State = 1469598103934665603ull;  // FNV-1a offset basis
  for (unsigned char C : Bytes) State = (State ^ C) * 1099511628211ull;
  std::vector<std::string_view> Pieces;
  while (!Bytes.empty()) {
    State = State * 6364136223846793005ull + 1442695040888963407ull;
    const size_t N = std::min(Bytes.size(), 1 + static_cast<size_t>((State >> 33) % MaxPiece));
    Pieces.push_back(Bytes.substr(0, N));
    Bytes.remove_prefix(N);
  }
  return Pieces;
}
