// Tests of the column index of long lines: every conversion and every painted run taken from its
// checkpoints agrees with the plain walk from the line's start, on random lines of tabs,
// multi-byte characters, combining marks, invalid UTF-8 and NULs, at steps small enough that
// each of them lands on and next to checkpoints.
#include "text/ColumnIndex.h"
#include "text/LineCells.h"
#include "text/LogRuns.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::string RandomLine(std::mt19937& Random) {
  static const std::vector<std::string> Pieces = {
      "a", "b", " ", "\t", "\t", std::string(1, '\0'),
      "\xC3\xA9",          // é, two bytes
      "\xE2\x82\xAC",      // €, three bytes
      "\xF0\x9D\x84\x9E",  // four bytes
      "\xCC\x81",          // a combining mark
      "\x80",              // a stray continuation byte
      "\xE2\x82",          // a cut-off sequence
      "\xFF", "\xC3",
  };
  std::string Line;
  const size_t Length = std::uniform_int_distribution<size_t>(0, 120)(Random);
  while (Line.size() < Length) Line += Pieces[std::uniform_int_distribution<size_t>(0, Pieces.size() - 1)(Random)];
  return Line;
}

struct TPaint {
  int32_t Start, End;
  std::string Text;
  friend bool operator==(const TPaint&, const TPaint&) = default;
};

// The runs of a line in a view of 6 columns from HorzPosition, cut once at view column 2.
std::vector<TPaint> Paint(const TLineCells& Cells, int32_t HorzPosition) {
  TLineRuns R(Cells, HorzPosition, 6);
  std::vector<TPaint> Out;
  for (int32_t UpTo : {2, INT32_MAX}) {
    R.Next(UpTo);
    Out.push_back({R.StartCol(), R.Col(), R.Text()});
  }
  return Out;
}

TEST(ColumnIndex, ConversionsAndRunsFromCheckpointsAgreeWithThePlainWalk) {
  std::mt19937 Random(20261214);
  for (int Round = 0; Round < 400; ++Round) {
    const std::string Line = RandomLine(Random);
    const int32_t Spacing = std::vector<int32_t>{1, 3, 8}[Round % 3];
    const size_t Step = std::vector<size_t>{1, 2, 3, 5, 16}[Round % 5];
    SCOPED_TRACE(testing::Message() << "round " << Round << ", spacing " << Spacing << ", step " << Step);
    const TLineCells Plain(Line, Spacing);
    const TLineCells Indexed(Line, Spacing, std::make_shared<TColumnIndex>(Line, Spacing, Step));
    const int32_t Width = Plain.Width();
    ASSERT_EQ(Indexed.Width(), Width);
    for (int32_t E = -1; E <= static_cast<int32_t>(Line.size()) + 2; ++E)
      ASSERT_EQ(Indexed.TabCharPos(ElementX(E)), Plain.TabCharPos(ElementX(E))) << "element " << E;
    for (int32_t C = -1; C <= Width + 2; ++C) {
      ASSERT_EQ(Indexed.UnTabCharPos(CharX(C)), Plain.UnTabCharPos(CharX(C))) << "char " << C;
      ASSERT_EQ(Paint(Indexed, C), Paint(Plain, C)) << "painted from " << C;
    }
  }
}

// Painting walks cell by cell only over the last tab's width before the view.
TEST(ColumnIndex, PaintingStartsJustBeforeTheViewOrAtTheFirstNul) {
  const std::string Line = std::string(40, 'x') + '\0' + std::string(40, 'y');
  const TLineCells Plain(Line, 8), Indexed(Line, 8, std::make_shared<TColumnIndex>(Line, 8, 4));
  for (const TLineCells* Cells : {&Plain, &Indexed}) {
    const TCellStop Start = Cells->PaintFrom(CharX(20));
    EXPECT_GT(Start.Cells, 20 - 8);
    EXPECT_LE(Start.Cells, 20);
    EXPECT_EQ(Cells->PaintFrom(CharX(70)).Pos, 40u) << "the NUL at 40 ends what is drawn";
    EXPECT_EQ(Paint(*Cells, 70), (std::vector<TPaint>{{-30, -30, ""}, {-30, -30, ""}}));
  }
}

}  // namespace
