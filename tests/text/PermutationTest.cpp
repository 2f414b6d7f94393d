// Moving items along a permutation in place, as the line store does when no copy of its line
// words fits in memory: the same result as a gather, and back again.
#include "store/Permutation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

namespace {

TPermutation Copy(const std::vector<uint32_t>& From) {
  auto* P = static_cast<uint32_t*>(std::malloc(From.size() * sizeof(uint32_t) + 1));
  std::copy(From.begin(), From.end(), P);
  return TPermutation(P, static_cast<int32_t>(From.size()));
}

TEST(Permutation, InPlaceMovesMatchAGatherAndGoBack) {
  std::mt19937 Rng(5);
  for (size_t N : {0u, 1u, 2u, 7u, 100u, 1000u}) {
    std::vector<uint32_t> From(N);
    std::iota(From.begin(), From.end(), 0u);
    std::shuffle(From.begin(), From.end(), Rng);
    std::vector<int> Items(N), Gathered(N);
    std::iota(Items.begin(), Items.end(), 1000);
    for (size_t I = 0; I < N; ++I) Gathered[I] = Items[From[I]];
    const std::vector<int> Original = Items;
    TPermutation P = Copy(From);
    auto At = [&Items](int32_t I) -> int& { return Items[static_cast<size_t>(I)]; };
    P.Apply(At, true);
    EXPECT_EQ(Items, Gathered) << N;
    P.Apply(At, false);
    EXPECT_EQ(Items, Original) << N;
    for (size_t I = 0; I < N; ++I) EXPECT_EQ(P.From(static_cast<int32_t>(I)), From[I]) << "marks cleared";
  }
}

}  // namespace
