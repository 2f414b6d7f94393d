// Tests of the selection value against a plain list of lines: clamping, storing and extending an
// area, which cells it covers, and what a change of it repaints.
#include "text/Selection.h"

#include "text/CharPositions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the selection as a value: each operation gets a start value and a small text, and its
// result is compared with a table. The text comes from a plain vector of lines with tab stops
// every 8 cells. Columns count cells, not bytes, and an area runs from its start up to, but not
// including, its end. Column areas differ: they keep free columns and are repainted by whole
// lines. Helpers turn plain points and rectangles into the character types, so the tables can use
// bare numbers.
class TLines final : public TLineSource {
public:
  explicit TLines(std::vector<std::string> Lines) : FLines(std::move(Lines)) {}
  int32_t LineCount() const override { return static_cast<int32_t>(FLines.size()); }
  TLineCells Cells(int32_t Line) const override { return {FLines.at(static_cast<size_t>(Line)), 8}; }

private:
  std::vector<std::string> FLines;
};

// No area is marked by negative coordinates; the tests take a Top of 0 or more to mean that one
// exists.
const TRect None{-1, -1, -1, -1};

// An area as the view would have stored it.
TSelection Area(const TRect& R, bool Column = false) {
  TSelection S;
  // Stored directly, without WithRect, so nothing is clamped or put in order; callers must pass an
  // area already in stored form.
  S.Rect = CharRect(R);
  // Two separate flags: Column is the mode now, RectColumn the kind the area was stored as. They
  // can differ later.
  S.Column = S.RectColumn = Column;
  return S;
}

// Copied into a vector so that the ranges can be compared whole, in number and order.
std::vector<TCharRect> Ranges(const TRepaint& R) { return {R.begin(), R.end()}; }

std::vector<TCharRect> CharRects(const std::vector<TRect>& Rs) {
  std::vector<TCharRect> Out;
  for (const TRect& R : Rs) Out.push_back(CharRect(R));
  return Out;
}

TEST(Selection, PositionsAreClampedIntoTheTextAndOutsideColumnModeOntoCells) {
  const TLines Lines({"a\tb", "e\xCC\x81x"});
  struct TCase {
    TPoint P;
    bool Column;
    TPoint Expected;
  } Cases[] = {
      {{3, 0}, false, {8, 0}},   {{3, 0}, true, {3, 0}},  {{1, 1}, false, {1, 1}},  {{2, 1}, false, {2, 1}},
      {{40, 1}, false, {2, 1}},  {{4, 7}, false, {0, 2}}, {{4, 7}, true, {4, 2}},   {{-3, -2}, true, {0, 0}},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(TSelection::MakeSane(Lines, CharPoint(C.P), C.Column), CharPoint(C.Expected))
        << C.P.X << "," << C.P.Y << (C.Column ? " in column mode" : "");
}

TEST(Selection, AnAreaIsStoredInReadingOrderWithTheKindItWasStoredAs) {
  const TLines Lines({"a\tb", "abc", "", "xyz"});
  struct TCase {
    const char* Name;
    TRect R;
    bool Column;
    TRect Expected;
  } Cases[] = {
      {"corners exchanged", {2, 1, 1, 0}, false, {1, 0, 2, 1}},
      {"a corner inside a tab moves after it", {3, 0, 2, 1}, false, {8, 0, 2, 1}},
      {"corners that meet after clamping", {2, 0, 5, 0}, false, None},
      {"column: columns stay free", {2, 3, 6, 1}, true, {6, 1, 2, 3}},
      {"column: lines clamped", {2, -4, 5, 9}, true, {2, 0, 5, 4}},
      {"none", None, true, None},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TSelection S;
    S.Column = C.Column;
    const TSelection Stored = S.WithRect(Lines, CharRect(C.R));
    EXPECT_EQ(Stored.Rect, CharRect(C.Expected));
    // The kind is stored even when there is no area, as the last case shows.
    EXPECT_EQ(Stored.RectColumn, C.Column);
    EXPECT_EQ(Stored.AreaSelected(), C.Expected.Top >= 0);
  }
}

TEST(Selection, ExtendingMovesTheCaretAndSpansFromTheAnchorKeepingTheKindItStartedWith) {
  const TLines Lines({"a\tb", "abcdef", "ab"});
  struct TCase {
    const char* Name;
    TSelection Start;
    TPoint To;
    bool Alt;
    TPoint Caret;
    TRect Expected;
    bool Column;
  };
  auto From = [](TPoint Anchor, TSelection S = {}) {
    // Anchor and caret start together, as after a click; the area passed in, if any, is left as it
    // is.
    S.Anchor = S.Caret = CharPoint(Anchor);
    return S;
  };
  // With Alt the caret is still clamped to the end of "ab" at 2, but the area keeps column 9, so
  // caret and corner of the area differ. Alt counts only when no area exists yet: the last case
  // already has one and stays a normal area.
  const TCase Cases[] = {
      {"forwards", From({1, 1}), {3, 2}, false, {2, 2}, {1, 1, 2, 2}, false},
      {"backwards, into a tab", From({4, 1}), {3, 0}, false, {8, 0}, {8, 0, 4, 1}, false},
      {"back onto the anchor", From({2, 1}), {2, 1}, false, {2, 1}, None, false},
      {"past the last line", From({2, 1}), {4, 9}, false, {0, 3}, {2, 1, 0, 3}, false},
      {"alt starts a column area; its far end keeps the column", From({5, 1}), {9, 2}, true, {2, 2}, {5, 1, 9, 2}, true},
      {"alt on a growing area changes nothing", From({1, 1}, Area({1, 1, 3, 1})), {4, 1}, true, {4, 1}, {1, 1, 4, 1},
       false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TSelection Next = C.Start.ExtendedTo(Lines, CharPoint(C.To), C.Alt);
    EXPECT_EQ(Next.Caret, CharPoint(C.Caret));
    // The anchor stays put even when the area grows backwards and the caret becomes its start.
    EXPECT_EQ(Next.Anchor, C.Start.Anchor);
    EXPECT_EQ(Next.Rect, CharRect(C.Expected));
    EXPECT_EQ(Next.Column, C.Column);
  }
}

TEST(Selection, ExtendingByLinesTakesTheAnchorsLineInEitherDirection) {
  const TLines Lines({"l0", "l1", "l2", "l3", "l4"});
  struct TCase {
    TPoint Anchor;
    int32_t Line;
    TRect Expected;
    TPoint Caret;
  } Cases[] = {
      {{0, 1}, 3, {0, 1, 0, 4}, {0, 4}},
      {{0, 3}, 1, {0, 1, 0, 4}, {0, 1}},
      {{1, 3}, 1, {0, 1, 1, 3}, {0, 1}},
      {{0, 2}, 9, {0, 2, 0, 5}, {0, 5}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "anchor " << C.Anchor.X << "," << C.Anchor.Y << " to line " << C.Line);
    TSelection S;
    S.Anchor = CharPoint(C.Anchor);
    const TSelection Next = S.ExtendedToLines(Lines, C.Line);
    EXPECT_EQ(Next.Rect, CharRect(C.Expected));
    EXPECT_EQ(Next.Caret, CharPoint(C.Caret));
  }
}

TEST(Selection, ContainsTheCellsFromStartToEndOrInsideTheColumns) {
  struct TCase {
    TSelection S;
    std::vector<TPoint> In, Out;
  } Cases[] = {
      {Area({3, 1, 2, 3}), {{3, 1}, {50, 1}, {0, 2}, {1, 3}}, {{2, 1}, {2, 3}, {0, 4}, {0, 0}}},
      {Area({6, 1, 2, 3}, true), {{2, 1}, {5, 2}, {2, 3}}, {{6, 2}, {1, 2}, {3, 0}, {3, 4}}},
      {Area(None), {}, {{0, 0}, {-1, -1}}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(::testing::Message() << C.S.Rect << (C.S.Column ? " column" : ""));
    for (TPoint P : C.In) EXPECT_TRUE(C.S.Contains(CharPoint(P))) << P.X << "," << P.Y;
    for (TPoint P : C.Out) EXPECT_FALSE(C.S.Contains(CharPoint(P))) << P.X << "," << P.Y;
  }
}

TEST(Selection, TheDifferenceOfTwoSelectionsIsWhatChangesColour) {
  struct TCase {
    const char* Name;
    TSelection Old, New;
    std::vector<TRect> Expected;
  } Cases[] = {
      {"none to none", Area(None), Area(None), {}},
      {"new area", Area(None), Area({2, 1, 5, 1}), {{2, 1, 5, 1}}},
      {"unchanged", Area({2, 1, 5, 1}), Area({2, 1, 5, 1}), {}},
      {"end moves right", Area({2, 1, 5, 1}), Area({2, 1, 7, 1}), {{5, 1, 7, 1}}},
      {"end moves back", Area({2, 1, 7, 1}), Area({2, 1, 5, 1}), {{5, 1, 7, 1}}},
      {"start moves left", Area({2, 1, 5, 1}), Area({0, 1, 5, 1}), {{0, 1, 2, 1}}},
      {"start and end move across lines", Area({3, 0, 2, 2}), Area({1, 1, 5, 3}), {{3, 0, 1, 1}, {2, 2, 5, 3}}},
      {"one inside the other", Area({1, 0, 9, 0}), Area({3, 0, 5, 0}), {{1, 0, 3, 0}, {5, 0, 9, 0}}},
      {"apart", Area({0, 0, 2, 0}), Area({4, 2, 6, 2}), {{0, 0, 2, 0}, {4, 2, 6, 2}}},
      {"area removed", Area({2, 1, 5, 1}), Area(None), {{2, 1, 5, 1}}},
      {"new column area: its lines", Area(None), Area({4, 1, 2, 2}, true), {{0, 1, 0, 3}}},
      {"column area removed", Area({4, 1, 2, 2}, true), Area(None), {{0, 1, 0, 3}}},
      {"column to normal: the lines of both", Area({1, 0, 3, 2}, true), Area({0, 1, 1, 1}), {{0, 0, 0, 3}}},
      {"normal to column", Area({0, 1, 1, 1}), Area({1, 2, 3, 3}, true), {{0, 1, 0, 4}}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(Ranges(TSelection::Difference(C.Old, C.New)), CharRects(C.Expected));
  }
}

TEST(Selection, TheShownAreaIsItsCharactersOrForAColumnAreaItsLinesWhole) {
  EXPECT_EQ(Ranges(Area({3, 1, 2, 3}).Shown()), CharRects({{3, 1, 2, 3}}));
  EXPECT_EQ(Ranges(Area({6, 1, 2, 3}, true).Shown()), CharRects({{0, 1, 0, 4}}));
  TSelection WasColumn = Area({6, 1, 2, 3}, true);
  // Only the mode is switched off. The area was drawn as columns, so its whole lines must still be
  // repainted.
  WasColumn.Column = false;
  EXPECT_EQ(Ranges(WasColumn.Shown()), CharRects({{0, 1, 0, 4}})) << "as stored, not as the mode is now";
  EXPECT_EQ(Ranges(Area(None).Shown()), CharRects({}));
}

}  // namespace
