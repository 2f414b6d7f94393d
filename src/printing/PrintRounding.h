// Rounding of page geometry: to the nearest integer, halves to even, kept within 32 bits.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t RoundToInt(double V) {
  if (!(V == V)) return 0;
  double R = std::nearbyint(V);
  if (R >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (R <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(R);
}
