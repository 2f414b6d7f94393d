// TPageChoice: which page size the rest of a block being filled gets.
#include "store/PageChoice.h"

#include <algorithm>

namespace {

constexpr EPages Other(EPages Kind) { return Kind == EPages::Huge ? EPages::Small : EPages::Huge; }
constexpr size_t Index(EPages Kind) { return static_cast<size_t>(Kind); }
// How much cheaper small pages must be before the block takes them.
constexpr int64_t ClearlyNum = 2, ClearlyDen = 3;

}  // namespace

TPageChoice::TPageChoice(const TPageAdvice& Advice, char* Data, int64_t Size, int64_t Piece, bool Offered)
    : FAdvice(Advice), FData(Data), FSize(Size), FPiece(Piece), FOffered(Offered) {}

EPages TPageChoice::Choice() {
  const std::lock_guard Hold(FLock);
  return FChoice;
}

EPages TPageChoice::Claim(int64_t K) {
  const std::lock_guard Hold(FLock);
  if (!FOffered || !IsSample(K)) return FChoice;
  const EPages Kind = Other(FChoice);
  // Advised before Claim returns, so the reader has not yet touched these frames. The last piece
  // may be shorter than the others, hence the minimum.
  FAdvice.Advise(FData + K * FPiece, std::min(FPiece, FSize - K * FPiece), Kind);
  return Kind;
}

int64_t TPageChoice::Median(EPages Kind) const {
  std::array<int64_t, Recent> Costs = FCosts[Index(Kind)];
  // Sorting a copy leaves the ring in arrival order for the next overwrite. Costs of 900, 100 and
  // 120 give 120.
  std::nth_element(Costs.begin(), Costs.begin() + Recent / 2, Costs.end());
  return Costs[Recent / 2];
}

bool TPageChoice::Changes() const {
  // Slots not yet written still hold 0, which would pass for a very cheap read.
  if (FCount[0] < Recent || FCount[1] < Recent) return false;
  const int64_t Huge = Median(EPages::Huge), Small = Median(EPages::Small);
  // With huge pages at 300, small ones win at 199 (597 < 600) but not at 200. The way back needs
  // only a tie.
  return FChoice == EPages::Huge ? Small * ClearlyDen < Huge * ClearlyNum : Huge <= Small;
}

void TPageChoice::Read(EPages Kind, int64_t Cost, int64_t Unclaimed) {
  const std::lock_guard Hold(FLock);
  if (!FOffered) return;
  int64_t& Count = FCount[Index(Kind)];
  FCosts[Index(Kind)][static_cast<size_t>(Count % Recent)] = Cost;
  ++Count;
  FFar = FCount[0] >= Recent && FCount[1] >= Recent && Median(Other(FChoice)) >= 2 * Median(FChoice);
  if (!Changes()) return;
  FChoice = Other(FChoice);
  // Pieces already claimed keep the pages they have. Unclaimed can run past the last piece,
  // because claims go on counting there; the test then keeps the size from going negative.
  if (const int64_t From = Unclaimed * FPiece; From < FSize) FAdvice.Advise(FData + From, FSize - From, FChoice);
}
