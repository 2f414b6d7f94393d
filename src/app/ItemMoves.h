// Moves of items a few bytes long, for writing a squashed table's list.
#pragma once

#include <cstddef>
#include <cstring>

// Items are a few bytes each, and a call to memmove or memset costs more than moving them. Every
// byte is loaded before any is stored, so that a move onto overlapping bytes is right, as with
// memmove; nothing outside [To, To + N) is written. Inlined by force: left a call, it cost
// more than the moving.
[[gnu::always_inline]] inline void MoveItem(char* To, const char* From, size_t N) {
  auto Pair = [&]<size_t W>() {
    char Head[W], Tail[W];
    std::memcpy(Head, From, W);
    std::memcpy(Tail, From + N - W, W);
    std::memcpy(To, Head, W);
    std::memcpy(To + N - W, Tail, W);
  };
  if (N >= 16) {
    if (N <= 32) Pair.template operator()<16>();
    else std::memmove(To, From, N);
  } else if (N >= 8) {
    Pair.template operator()<8>();
  } else if (N >= 4) {
    Pair.template operator()<4>();
  } else if (N > 0) {
    const char A = From[0], B = From[N / 2], C = From[N - 1];
    To[0] = A;
    To[N / 2] = B;
    To[N - 1] = C;
  }
}

inline constexpr char Blanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

inline void FillBlanks(char* To, size_t N) {
  if (N <= sizeof Blanks) MoveItem(To, Blanks, N);
  else std::memset(To, ' ', N);
}

