// Tests of cells in UTF-8 lines: column conversions both ways, line width, tab expansion and
// the runs a line is painted in.
#include "text/LogColumns.h"
#include "text/LogRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string Acute = "\xCC\x81";      // U+0301, a combining mark
const std::string EAcute = "\xC3\xA9";     // U+00E9, one code point of two bytes
const std::string Euro = "\xE2\x82\xAC";   // three bytes
const std::string Clef = "\xF0\x9D\x84\x9E";  // four bytes

struct TColumnCase {
  std::string Line;
  int32_t ElementX, CharX;
};

// Pairs that name the same place, so each converts into the other.
TEST(LogColumns, ElementAndCharColumnsOfTheSamePlaceConvertIntoEachOther) {
  const TColumnCase Cases[] = {
      {"a\tb", 1, 1},          {"a\tb", 2, 8},           {"a\tb", 3, 9},
      {"a\tb\tc", 4, 16},      {"\t\t", 2, 16},          {"1234567\tx", 8, 8},
      {"12345678\tx", 9, 16},  {"e" + Acute + "x", 3, 1}, {"e" + Acute + "x", 4, 2},
      {EAcute + "t", 2, 1},    {Euro + Clef + "z", 7, 2}, {Euro + "\t", 4, 8},
      {"\xFF" "a", 1, 1},      {"\xC3" "a", 1, 1},        {"\xE2\x82" "a", 2, 2},
      {Acute + "a", 2, 1},     {"a" + Acute + Acute + "b", 5, 1}, {"abc" + Acute + "d", 5, 3},
      {"abc" + Acute + "d", 2, 2},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << '"' << C.Line << "\" element " << C.ElementX);
    EXPECT_EQ(TabCharPos(C.Line, ElementX(C.ElementX), 8).V, C.CharX);
    EXPECT_EQ(UnTabCharPos(C.Line, CharX(C.CharX), 8).V, C.ElementX);
  }
}

TEST(LogColumns, PlacesBetweenCellsRoundToTheNextCell) {
  struct TCase {
    std::string Line;
    int32_t From, To;
    bool ToChar;
  };
  const TCase Cases[] = {
      // a char column inside a tab gives the offset after it
      {"a\tb", 2, 2, false}, {"a\tb", 7, 2, false}, {"a\tb", 8, 2, false}, {"\tx", 3, 1, false},
      // past the width: the line's length; past the length: the width
      {"a\tb", 9, 3, false}, {"a\tb", 50, 3, false}, {"a\tb", 50, 9, true}, {"", 5, 0, true},
      {"", 5, 0, false},
      // an offset inside a code point or before its marks belongs to that cell
      {"e" + Acute + "x", 1, 1, true}, {"e" + Acute + "x", 2, 1, true}, {EAcute + "t", 1, 1, true},
      {Clef, 2, 1, true}, {"abc" + Acute, 4, 3, true},
      // columns of 0 and below pass unchanged
      {"a\tb", 0, 0, true}, {"a\tb", -3, -3, true}, {"a\tb", -3, -3, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << '"' << C.Line << "\" " << (C.ToChar ? "element " : "char ") << C.From);
    EXPECT_EQ(C.ToChar ? TabCharPos(C.Line, ElementX(C.From), 8).V : UnTabCharPos(C.Line, CharX(C.From), 8).V, C.To);
  }
}

TEST(LogColumns, CodePointsAreCutByTheirLeadByteOnlyWhenWellFormed) {
  struct TCase {
    std::string Text;
    size_t Length;
  };
  const TCase Cases[] = {
      {"a", 1},           {"\x80", 1},         {EAcute, 2},          {Euro, 3},
      {Clef, 4},          {"\xC3", 1},         {"\xC3" "a", 1},      {"\xE2\x82", 1},
      {"\xF0\x9D\x84" "a", 1}, {"\xF8\x80\x80\x80\x80", 1}, {"\xFF", 1},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::PrintToString(C.Text));
    EXPECT_EQ(CodePointLength(C.Text, 0), C.Length);
  }
  EXPECT_TRUE(IsCombiningMark(0x0300));
  EXPECT_TRUE(IsCombiningMark(0x0670));
  EXPECT_TRUE(IsCombiningMark(0xFE2F));
  EXPECT_FALSE(IsCombiningMark(0x02FF));
  EXPECT_FALSE(IsCombiningMark(0x0660));
  EXPECT_FALSE(IsCombiningMark(0xFE30));
}

TEST(LogColumns, WidthAndExpansionPutEveryCharacterInItsPaintedCell) {
  struct TCase {
    std::string Line;
    int32_t TabSpacing;
    int32_t Width;
    std::string Expanded;
  };
  const TCase Cases[] = {
      {"", 8, 0, ""},
      {"plain text", 8, 10, "plain text"},
      {"a\tb\tc", 8, 17, "a       b       c"},
      {"a\tb", 3, 4, "a  b"},
      {"\t", 1, 1, " "},
      {"abc\t", 3, 6, "abc   "},
      {"e" + Acute + "\tx", 4, 5, "e" + Acute + "   x"},
      {EAcute + "\xFF\tx", 4, 5, EAcute + "\xFF  x"},
      {"a\t" + Acute + "b", 4, 5, "a   " + Acute + "b"},  // a mark after a tab is kept
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << '"' << C.Line << "\" spacing " << C.TabSpacing);
    EXPECT_EQ(LineWidth(C.Line, C.TabSpacing), C.Width);
    EXPECT_EQ(ExpandTabs(C.Line, C.TabSpacing), C.Expanded);
    EXPECT_EQ(LineWidth(C.Expanded, C.TabSpacing), C.Width);
  }
}

// The width takes plain text and tabs sixteen bytes a step and hands the rest to the walk: both
// must count every line alike, with tabs, marks and other bytes on either side of each step; and
// the widest of lines joined by line feeds is the widest of them measured one by one.
TEST(LogColumns, WidthCountsLongLinesAsTheCellWalkDoes) {
  const std::string Pieces[] = {"a", "\t", "0123456789abcdef", "xyz", Acute, EAcute, Euro, Clef, "\xFF", "\xC3", "\r"};
  uint32_t Seed = 17;
  auto Next = [&Seed] { return (Seed = Seed * 1103515245u + 12345u) >> 16; };
  std::vector<std::string> Lines;
  for (int Round = 0; Round < 2000; ++Round) {
    std::string Line;
    for (uint32_t K = 0, N = Next() % 24; K < N; ++K) {
      // Mostly ASCII and tabs, as in a table; now and then something else.
      uint32_t R = Next() % 32;
      Line += Pieces[R < 28 ? R % 4 : 4 + R % 7];
    }
    for (int32_t Spacing : {1, 3, 8}) {
      SCOPED_TRACE(testing::Message() << testing::PrintToString(Line) << " spacing " << Spacing);
      EXPECT_EQ(LineWidth(Line, Spacing), WalkCells(Line, Spacing, {}, SIZE_MAX, INT64_MAX).Cells);
    }
    Lines.push_back(Line);
  }
  for (size_t First = 0; First + 5 <= Lines.size(); First += 5) {
    std::string Joined;
    int32_t Widest = 0;
    for (size_t K = First; K < First + 5; ++K) {
      Joined += Lines[K] + (K + 1 < First + 5 || K % 2 ? "\n" : "");
      Widest = std::max(Widest, LineWidth(Lines[K], 8));
    }
    EXPECT_EQ(WidestLine(Joined, 8), Widest) << testing::PrintToString(Joined);
  }
}

// ---- runs -------------------------------------------------------------------------------------

struct TRun {
  int32_t Start, End;
  std::string Text;
  friend bool operator==(const TRun&, const TRun&) = default;
  friend std::ostream& operator<<(std::ostream& O, const TRun& R) {
    return O << "{" << R.Start << "," << R.End << ",\"" << R.Text << "\"}";
  }
};

// The runs of one line cut at the given view columns, then one to the end of the view.
std::vector<TRun> Runs(const std::string& Line, int32_t HorzPosition, int32_t MaxCol, std::vector<int32_t> Cuts) {
  TLineRuns R(TLineCells(Line, 8), HorzPosition, MaxCol);
  std::vector<TRun> Result;
  Cuts.push_back(INT32_MAX);
  for (int32_t UpTo : Cuts) {
    R.Next(UpTo);
    Result.push_back({R.StartCol(), R.Col(), R.Text()});
  }
  return Result;
}

TEST(LogRuns, ALineIsCutIntoRunsAtTheGivenColumnsWithTabsAsSpaces) {
  struct TCase {
    const char* Name;
    std::string Line;
    int32_t HorzPosition, MaxCol;
    std::vector<int32_t> Cuts;
    std::vector<TRun> Expected;
  };
  const TCase Cases[] = {
      {"whole line", "a\tb", 0, 80, {}, {{0, 9, "a       b"}}},
      {"cut at 1 and 9", "a\tb\tc", 0, 80, {1, 9}, {{0, 1, "a"}, {1, 9, "       b"}, {9, 17, "       c"}}},
      // a cut inside a tab: the tab goes whole with the run it starts in
      {"cut inside a tab", "a\tb", 0, 80, {4}, {{0, 8, "a       "}, {8, 9, "b"}}},
      {"right of the view", "abcdefgh", 0, 3, {}, {{0, 3, "abc"}}},
      // only what shows of a tab is gathered, however wide it is
      {"tab across the right edge", "a\tb", 0, 4, {}, {{0, 8, "a   "}}},
      {"tab across both edges", "\tb", 3, 2, {}, {{0, 5, "  "}}},
      {"scrolled by 2", "abcdef", 2, 80, {}, {{0, 4, "cdef"}}},
      // the part of a tab that reaches into the view
      {"tab across the left edge", "a\tb", 3, 80, {}, {{0, 6, "     b"}}},
      {"tab ending at the left edge", "a\tb", 8, 80, {}, {{0, 1, "b"}}},
      {"cut left of the view", "abcdef", 2, 80, {-1, 1}, {{-1, -1, ""}, {0, 1, "c"}, {1, 4, "def"}}},
      {"NUL ends the line", std::string("ab\0cd", 5), 0, 80, {}, {{0, 2, "ab"}}},
      {"marks stay with their cell", "e" + Acute + "f" + Acute, 0, 80, {1}, {{0, 1, "e" + Acute}, {1, 2, "f" + Acute}}},
      {"invalid byte is a cell", "\xFFx", 1, 80, {}, {{0, 1, "x"}}},
      {"multi-byte skipped", Euro + Clef + "z", 2, 80, {}, {{0, 1, "z"}}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(Runs(C.Line, C.HorzPosition, C.MaxCol, C.Cuts), C.Expected);
  }
}

}  // namespace
