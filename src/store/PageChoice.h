// TPageChoice: which page size the rest of a block being filled gets, from what its pieces cost.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

enum class EPages { Huge, Small };

// What the choice asks of the kernel; tests record it.
class TPageAdvice {
public:
  virtual ~TPageAdvice() = default;
  // Data[0, Size) is whole frames of the block, none of them touched yet.
  virtual void Advise(char* Data, int64_t Size, EPages Kind) const = 0;
};

// Huge pages take hundreds of times fewer faults, but a virtual machine whose host backs guest
// memory as it is first written may take several times longer per byte to fill one, and which
// is cheaper changes within one fill: frames the host has just been given back come fast, the
// rest slow. So the block's pieces are timed as they are read, now and then one is read with
// the other kind as a sample, and when the recent costs of the two part clearly, the unread rest
// of the block is advised the cheaper kind in one call (one call keeps the mapping's areas few).
// Costs are only compared with each other, within the block. Small pages must win clearly, and
// huge ones win back only by being no dearer, so noise keeps huge pages and the choice does not
// swing on every sample.
class TPageChoice {
public:
  // Data[0, Size) is the block in pieces of Piece bytes, each whole frames, advised huge pages.
  // Without huge pages on offer (Offered false) nothing is advised nor sampled.
  TPageChoice(const TPageAdvice& Advice, char* Data, int64_t Size, int64_t Piece, bool Offered);

  // The kind piece K is to be read with, once claimed by its reader; a sample is advised here.
  EPages Claim(int64_t K);
  // A whole piece read as Kind took Cost (any unit, the same for every piece). Pieces from
  // Unclaimed on have no reader yet.
  void Read(EPages Kind, int64_t Cost, int64_t Unclaimed);
  EPages Choice();

  // Costs remembered per kind; their median is what counts, so one odd piece decides nothing.
  static constexpr int Recent = 3;

private:
  // The first pieces sample at once, before the bulk of the block is read; later ones seldom,
  // so that little is read with the dearer kind, and more seldom still while samples cost far
  // more than the choice: where small pages cost several times what huge ones do, one piece in
  // eight read with them would add half as much again to the faults of the fill.
  bool IsSample(int64_t K) const {
    const int64_t Every = FFar ? 64 : 8;
    return K < 8 ? K % 2 == 1 : K % Every == Every - 1;
  }
  int64_t Median(EPages Kind) const;
  bool Changes() const;

  const TPageAdvice& FAdvice;
  char* const FData;
  const int64_t FSize;
  const int64_t FPiece;
  const bool FOffered;
  // Claim and Read come from every reader's thread.
  std::mutex FLock;
  EPages FChoice = EPages::Huge;
  std::array<std::array<int64_t, Recent>, 2> FCosts{};
  std::array<int64_t, 2> FCount{};
  bool FFar = false;  // samples cost at least twice what the choice does
};
