// TPermutation: a reordering of a text's lines, one 32-bit source index per line, which moves
// the lines in place in either direction.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

class TPermutation {
public:
  TPermutation() = default;
  // Takes over From[0, N), allocated with malloc: the item that goes to place I is the one that
  // stood at From[I]. Every index below N must occur exactly once.
  TPermutation(uint32_t* From, int32_t N) : FFrom(From), FCount(N) {}

  int32_t Count() const { return FCount; }
  uint32_t From(int32_t I) const { return FFrom.get()[I]; }
  const uint32_t* Data() const { return FFrom.get(); }
  int64_t Bytes() const { return int64_t(FCount) * int64_t(sizeof(uint32_t)); }

  // Reorders the Count() items reached through Item(I) (a reference): forward, place I then
  // holds what stood at From(I); backward undoes that. Each item moves once, along the cycles
  // of the permutation, with no memory beyond one item: the top bit of each visited index marks
  // it and is cleared again before returning. Every read waits for the one before, so this is
  // for when no copy of the items fits in memory.
  template <class TAt>
  void Apply(TAt&& Item, bool Forward) noexcept {
    uint32_t* P = FFrom.get();
    for (int32_t Start = 0; Start < FCount; ++Start) {
      if (P[Start] & Visited) continue;
      if (Forward) {
        auto Carry = Item(Start);
        int32_t I = Start;
        for (;;) {
          int32_t J = static_cast<int32_t>(P[I]);
          P[I] |= Visited;
          if (J == Start) break;
          Item(I) = Item(J);
          I = J;
        }
        Item(I) = Carry;
      } else {
        auto Carry = Item(Start);
        int32_t I = Start;
        for (;;) {
          int32_t J = static_cast<int32_t>(P[I]);
          P[I] |= Visited;
          // What stands at I belongs at From(I): J.
          auto Next = Item(J);
          Item(J) = Carry;
          Carry = Next;
          if (J == Start) break;
          I = J;
        }
      }
    }
    for (int32_t I = 0; I < FCount; ++I) P[I] &= ~Visited;
  }

private:
  static constexpr uint32_t Visited = 0x80000000u;
  struct TFree {
    void operator()(uint32_t* P) const { std::free(P); }
  };
  std::unique_ptr<uint32_t, TFree> FFrom;
  int32_t FCount = 0;
};
