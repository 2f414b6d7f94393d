// Choosing the page size of a block while it is filled: samples of the other kind are advised
// frame by frame, and the unread rest of the block in one call only when the recent costs part
// clearly; noise and ties keep huge pages, and a kernel without them is never advised.
#include "store/PageChoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int64_t Piece = 100;
constexpr int64_t Pieces = 200;

struct TAdvised {
  int64_t From, Size;
  EPages Kind;
  bool operator==(const TAdvised&) const = default;
};

class TRecordedAdvice : public TPageAdvice {
public:
  explicit TRecordedAdvice(char* Base) : FBase(Base) {}
  void Advise(char* Data, int64_t Size, EPages Kind) const override { Calls.push_back({Data - FBase, Size, Kind}); }
  mutable std::vector<TAdvised> Calls;

private:
  char* FBase;
};

// A block read piece by piece by one reader, each piece's cost scripted by its kind and index.
class TScriptedFill {
public:
  explicit TScriptedFill(bool Offered = true) : Advice(Block.data()), Choice(Advice, Block.data(), Pieces * Piece, Piece, Offered) {}

  // Reads pieces [From, To) and returns the kind each was read with.
  template <class TCost>
  std::string Fill(int64_t From, int64_t To, TCost Cost) {
    std::string Kinds;
    for (int64_t K = From; K < To; ++K) {
      const EPages Kind = Choice.Claim(K);
      Kinds += Kind == EPages::Huge ? 'H' : 's';
      Choice.Read(Kind, Cost(K, Kind), K + 1);
    }
    return Kinds;
  }
  // Advice other than the single-frame samples.
  std::vector<TAdvised> Switches() const {
    std::vector<TAdvised> Out;
    for (const TAdvised& A : Advice.Calls)
      if (A.Size != Piece) Out.push_back(A);
    return Out;
  }

  std::vector<char> Block = std::vector<char>(Pieces * Piece);
  TRecordedAdvice Advice;
  TPageChoice Choice;
};

int64_t Costs(EPages Kind, int64_t Huge, int64_t Small) { return Kind == EPages::Huge ? Huge : Small; }

TEST(PageChoiceTest, SamplesAreSingleFramesOfTheOtherKindAndFew) {
  TScriptedFill F;
  const std::string Kinds = F.Fill(0, 32, [](int64_t, EPages Kind) { return Costs(Kind, 100, 100); });
  EXPECT_EQ(Kinds, "HsHsHsHsHHHHHHHsHHHHHHHsHHHHHHHs");
  ASSERT_EQ(F.Advice.Calls.size(), 7u);
  EXPECT_EQ(F.Advice.Calls[0], (TAdvised{1 * Piece, Piece, EPages::Small}));
  EXPECT_EQ(F.Advice.Calls[6], (TAdvised{31 * Piece, Piece, EPages::Small}));
}

TEST(PageChoiceTest, SamplesGrowRareWhileTheOtherKindIsFarDearer) {
  TScriptedFill F;
  const std::string Kinds = F.Fill(0, Pieces, [](int64_t, EPages Kind) { return Costs(Kind, 100, 500); });
  EXPECT_EQ(std::count(Kinds.begin(), Kinds.end(), 's'), 7);  // pieces 1, 3, 5, 7, 63, 127, 191
  EXPECT_EQ(Kinds[63], 's');
  EXPECT_EQ(F.Choice.Choice(), EPages::Huge);
}

// Each row: what huge and small pieces cost from the start, then from piece TurnAt on; the kind
// the block is read with at the end, and the piece from which the rest was advised each time the
// choice changed.
struct TCase {
  const char* Name;
  int64_t Huge, Small, TurnAt, HugeLater, SmallLater;
  EPages Final;
  std::vector<int64_t> SwitchedAt;
};

TEST(PageChoiceTest, RestFollowsTheClearlyCheaperKind) {
  const std::vector<TCase> Cases = {
      {"ties keep huge pages", 100, 100, 0, 100, 100, EPages::Huge, {}},
      {"small a little cheaper is noise", 100, 80, 0, 100, 80, EPages::Huge, {}},
      {"small clearly cheaper from the start", 300, 100, 0, 300, 100, EPages::Small, {6}},
      {"huge pages warm at first, then cold", 50, 100, 60, 300, 100, EPages::Small, {62}},
      // Huge samples cost three times the small pages chosen, so they come one piece in 64.
      {"huge pages become cheap again", 300, 100, 100, 50, 100, EPages::Huge, {6, 192}},
      {"huge a little dearer later keeps small pages", 300, 100, 100, 130, 100, EPages::Small, {6}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TScriptedFill F;
    F.Fill(0, Pieces, [&](int64_t K, EPages Kind) {
      return K < C.TurnAt ? Costs(Kind, C.Huge, C.Small) : Costs(Kind, C.HugeLater, C.SmallLater);
    });
    EXPECT_EQ(F.Choice.Choice(), C.Final);
    const std::vector<TAdvised> Switches = F.Switches();
    ASSERT_EQ(Switches.size(), C.SwitchedAt.size());
    EPages Kind = EPages::Huge;
    for (size_t I = 0; I < Switches.size(); ++I) {
      Kind = Kind == EPages::Huge ? EPages::Small : EPages::Huge;
      EXPECT_EQ(Switches[I], (TAdvised{C.SwitchedAt[I] * Piece, (Pieces - C.SwitchedAt[I]) * Piece, Kind}));
    }
  }
}

TEST(PageChoiceTest, OneOddPieceDecidesNothing) {
  TScriptedFill F;
  F.Fill(0, Pieces, [](int64_t K, EPages Kind) { return K == 20 || K == 71 ? 10'000 : Costs(Kind, 100, 100); });
  EXPECT_EQ(F.Choice.Choice(), EPages::Huge);
  EXPECT_TRUE(F.Switches().empty());
}

TEST(PageChoiceTest, WithoutHugePagesNothingIsAdvised) {
  TScriptedFill F(false);
  const std::string Kinds = F.Fill(0, Pieces, [](int64_t, EPages Kind) { return Costs(Kind, 300, 100); });
  EXPECT_EQ(Kinds, std::string(Pieces, 'H'));
  EXPECT_TRUE(F.Advice.Calls.empty());
}

TEST(PageChoiceTest, NothingIsAdvisedPastTheBlock) {
  TScriptedFill F;
  // Every piece already claimed when small pages win: there is no rest to advise.
  for (int64_t K = 0; K < 10; ++K) {
    const EPages Kind = F.Choice.Claim(K);
    F.Choice.Read(Kind, Costs(Kind, 300, 100), Pieces);
  }
  EXPECT_EQ(F.Choice.Choice(), EPages::Small);
  EXPECT_TRUE(F.Switches().empty());
}

}  // namespace
