// Sorting every line on the columns selected within one line: the edge cases as one table, and
// seeded random texts against std::stable_sort on keys cut by a plain reference.
#include "text/LogColumns.h"
#include "text/LogFixture.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using TLines = std::vector<std::string>;

class LogSort : public LogFixture {
protected:
  // Selects char columns [Left, Right) of line Line and sorts.
  TLines Sorted(const TLines& In, int32_t Line, int32_t Left, int32_t Right, bool Ascending) {
    // The text comes first because a selection is clamped to the text present. Line must reach
    // past Left, or nothing would be selected and the check below would fail.
    Text(In);
    Select({Left, Line, Right, Line});
    EXPECT_TRUE(Log->CanSortOnSelectedColumns());
    Log->SortOnSelectedColumns(Ascending);
    return LinesNow();
  }
};

TEST_F(LogSort, EdgeCases) {
  struct TCase {
    const char* Why;
    TLines In;
    int32_t Line, Left, Right;
    bool Ascending;
    TLines Out;
  };
  // The length is passed because a string built from the pointer alone would end at the NUL and be
  // empty.
  const std::string Nul("\0x", 2);
  // Keys compare as unsigned bytes, so " 8" comes before "10" and "10" before "9", and a key that
  // is the start of another comes first. Equal keys keep their order in both directions, so
  // descending is not ascending turned round: b1, a2, b3, a4 becomes b1, b3, a2, a4. A line that
  // ends before Left has an empty key. In "\tz" the tab fills columns 0 to 7, so column 8 is "z".
  const TCase Cases[] = {
      {"numbers compare as text", {"9", "10", " 8"}, 0, 0, 2, true, {" 8", "10", "9"}},
      {"upper case before lower", {"a", "B"}, 0, 0, 1, true, {"B", "a"}},
      {"short lines: empty keys first", {"xxxx1", "x", "xxxx0", ""}, 0, 4, 5, true, {"x", "", "xxxx0", "xxxx1"}},
      {"short lines: empty keys last", {"xxxx1", "x", "xxxx0", ""}, 0, 4, 5, false, {"xxxx1", "xxxx0", "x", ""}},
      {"ties keep their order up", {"b1", "a2", "b3", "a4"}, 1, 0, 1, true, {"a2", "a4", "b1", "b3"}},
      {"ties keep their order down", {"b1", "a2", "b3", "a4"}, 1, 0, 1, false, {"b1", "b3", "a2", "a4"}},
      {"a line ending inside the range keeps its part", {"abc", "ab", "abd"}, 0, 0, 3, true, {"ab", "abc", "abd"}},
      {"a tab before the columns", {"\tz", "abcdefghy"}, 1, 8, 9, true, {"abcdefghy", "\tz"}},
      {"a tab inside the columns", {"ab\tb", "ab\ta", "abcdefgh"}, 0, 1, 9, true, {"ab\ta", "ab\tb", "abcdefgh"}},
      {"multi-byte characters take one column", {"\xC3\xA9" "b", "aa"}, 0, 1, 2, true, {"aa", "\xC3\xA9" "b"}},
      {"bytes, NUL and invalid UTF-8 included", {"\xFFx", "ax", Nul}, 0, 0, 1, true, {Nul, "ax", "\xFFx"}},
      {"long keys tie on their first bytes", {"abcdefghijkZ", "abcdefghijkA", "abcdefghijk"}, 0, 0, 12, true,
       {"abcdefghijk", "abcdefghijkA", "abcdefghijkZ"}},
      {"long keys descending", {"abcdefghijkA", "abcdefghijk", "abcdefghijkZ"}, 0, 0, 12, false,
       {"abcdefghijkZ", "abcdefghijkA", "abcdefghijk"}},
      {"a NUL byte is not padding", {std::string("abcdefghij\0", 11), "abcdefghij"}, 0, 0, 11, true,
       {"abcdefghij", std::string("abcdefghij\0", 11)}},
      {"one line", {"only"}, 0, 0, 2, false, {"only"}},
      {"already in order", {"a", "b", "c"}, 2, 0, 1, true, {"a", "b", "c"}},
      {"in order down, ties included", {"c", "b2", "b1", "a"}, 0, 0, 1, false, {"c", "b2", "b1", "a"}},
      {"in order but the last line", {"a", "b1", "c", "b2"}, 0, 0, 1, true, {"a", "b1", "b2", "c"}},
      {"in order down but the last line", {"c", "b1", "a", "b2"}, 0, 0, 1, false, {"c", "b1", "b2", "a"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Why);
    EXPECT_EQ(Sorted(C.In, C.Line, C.Left, C.Right, C.Ascending), C.Out);
    EXPECT_FALSE(Log->AreaSelected());
  }
}

TEST_F(LogSort, OnlyASelectionWithinOneLineSorts) {
  const TLines In = {"b", "a"};
  Text(In);
  Select({0, 0, 1, 1});
  EXPECT_FALSE(Log->CanSortOnSelectedColumns());
  Log->SortOnSelectedColumns(true);
  EXPECT_EQ(LinesNow(), In);
  Log->SetAreaSelected(false);
  EXPECT_FALSE(Log->CanSortOnSelectedColumns());
  Log->SortOnSelectedColumns(true);
  EXPECT_EQ(LinesNow(), In);
}

TEST_F(LogSort, AlreadyOrderedLinesLeaveNoUndoStepAndStayUnmodified) {
  Text({"a", "b"});
  Log->Lines().SetModified(false);
  Select({0, 0, 1, 0});
  Log->SortOnSelectedColumns(true);
  EXPECT_FALSE(Log->Lines().Modified());
  EXPECT_FALSE(Log->CanUndo());
}

TEST_F(LogSort, OneUndoRestoresEveryLineAndRedoSortsAgain) {
  const TLines In = {"c", "a", "d", "b"};
  Text(In);
  // The flag is false before the sort, so Undo has to bring back this state as well as the lines.
  Log->Lines().SetModified(false);
  Select({0, 3, 1, 3});
  Log->SortOnSelectedColumns(true);
  const TLines Out = {"a", "b", "c", "d"};
  EXPECT_EQ(LinesNow(), Out);
  EXPECT_TRUE(Log->Lines().Modified());
  Log->Undo();
  EXPECT_EQ(LinesNow(), In);
  EXPECT_FALSE(Log->Lines().Modified());
  EXPECT_FALSE(Log->CanUndo());
  Log->Redo();
  EXPECT_EQ(LinesNow(), Out);
  EXPECT_FALSE(Log->CanRedo());
}

// Cells by hand: a code point (a malformed byte counts as one) and the marks after it take one,
// a tab runs to the next stop.
size_t ReferenceOffset(const std::string& Line, int32_t Column) {
  // Gives the byte length of the character at P from its first byte. A sequence that is cut off or
  // has a wrong following byte counts as one byte, so the loop below still moves on. The size
  // check comes first to keep Line[P + I] inside the line.
  auto Length = [&](size_t P) -> size_t {
    unsigned char B = static_cast<unsigned char>(Line[P]);
    size_t N = B >= 0xF8 ? 1 : B >= 0xF0 ? 4 : B >= 0xE0 ? 3 : B >= 0xC0 ? 2 : 1;
    if (P + N > Line.size()) return 1;
    for (size_t I = 1; I < N; ++I)
      if ((static_cast<unsigned char>(Line[P + I]) & 0xC0) != 0x80) return 1;
    return N;
  };
  size_t Pos = 0;
  int32_t Cells = 0;
  // Cells can jump past Column at a tab: for column 3 of "ab\tb" they go 1, 2, 8, and the result
  // is offset 3, after the tab. A line that is too short gives its size. Marks are taken with
  // their character before the column is tested again, so a key does not start with one.
  while (Pos < Line.size() && Cells < Column) {
    Cells = Line[Pos] == '\t' ? (Cells / 8 + 1) * 8 : Cells + 1;
    Pos += Length(Pos);
    while (Pos + 1 < Line.size() && Line.compare(Pos, 2, "\xCC\x81") == 0) Pos += 2;  // U+0301
  }
  return Pos;
}

std::string ReferenceKey(const std::string& Line, int32_t Left, int32_t Right) {
  size_t A = ReferenceOffset(Line, Left), B = ReferenceOffset(Line, Right);
  // Columns that are both past the end, or both inside one tab, give equal offsets and so an empty
  // key.
  return B > A ? Line.substr(A, B - A) : std::string();
}

TEST_F(LogSort, RandomTextsMatchAStableSortOfReferenceKeys) {
  const char* Pieces[] = {"a", "b", "B", "1", " ", "\t", "\xC3\xA9", "\xE2\x82\xAC", "e\xCC\x81", "\xFF", "z"};
  for (uint32_t Seed : {1u, 7u, 2024u, 99991u}) {
    std::mt19937 Rng(Seed);
    // The standard fixes this generator's sequence, so a seed gives the same texts with any
    // library. N must not be 0.
    auto Pick = [&](int N) { return static_cast<int>(Rng() % static_cast<uint32_t>(N)); };
    for (int Round = 0; Round < 40; ++Round) {
      TLines In(static_cast<size_t>(1 + Pick(60)));
      for (auto& L : In)
        for (int K = Pick(24); K > 0; --K) L += Pieces[Pick(static_cast<int>(std::size(Pieces)))];
      const int32_t Line = Pick(static_cast<int>(In.size()));
      const int32_t Width = LineWidth(In[static_cast<size_t>(Line)], 8);
      // An empty line has no columns to choose from, and Pick(0) would divide by zero.
      if (Width < 1) continue;
      const int32_t Left = Pick(Width), Right = Left + 1 + Pick(std::min(Width - Left, 20));
      const bool Ascending = Pick(2);
      SCOPED_TRACE("seed " + std::to_string(Seed) + " round " + std::to_string(Round));
      Text(In);
      // The selection's corners are put on character boundaries: the keys follow them.
      Select({Left, Line, Right, Line});
      // Both corners can move out of the same tab to the same column, which leaves nothing
      // selected.
      if (!Log->CanSortOnSelectedColumns()) continue;
      // Read before sorting, which drops the selection.
      const TCharRect R = Log->SelRect();
      TLines Expected = In;
      std::stable_sort(Expected.begin(), Expected.end(), [&](const std::string& A, const std::string& B) {
        std::string KA = ReferenceKey(A, R.Left.V, R.Right.V), KB = ReferenceKey(B, R.Left.V, R.Right.V);
        // The operands are swapped rather than the result negated: equal keys must compare false
        // both ways for stable_sort to keep their order.
        return Ascending ? KA < KB : KB < KA;
      });
      Log->SortOnSelectedColumns(Ascending);
      ASSERT_EQ(LinesNow(), Expected);
      Log->Undo();
      ASSERT_EQ(LinesNow(), In);
    }
  }
}

}  // namespace
