// Tests of the caret and selection model: clamping positions, storing selections, what a change
// of selection repaints, and the viewer's keys.
#include "text/LogFixture.h"

#include <limits>

namespace {

constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();
// What SelRect returns when nothing is selected; the tests take Top >= 0 as the sign of a
// selection.
const TRect None{-1, -1, -1, -1};

TEST_F(LogFixture, PositionsAreClampedIntoTheTextAndOutsideColumnModeOntoCharacters) {
  // In cells, the first line has "a" at 0, a tab up to 8 and "b" at 8, so it is 9 wide. In the
  // second, "e" and its accent share cell 0.
  Text({"a\tb", "e\xCC\x81x", "abc"});
  struct TCase {
    TPoint P;
    bool Column;
    TPoint Expected;
  } Cases[] = {
      {{5, -1}, false, {0, 0}},     {{5, -1}, true, {5, 0}},     {{5, 9}, false, {0, 3}},
      {{5, 9}, true, {5, 3}},       {{3, 0}, false, {8, 0}},     {{8, 0}, false, {8, 0}},
      {{50, 0}, false, {9, 0}},     {{50, 0}, true, {50, 0}},    {{-2, 1}, true, {0, 1}},
      {{-2, 1}, false, {0, 1}},     {{1, 1}, false, {1, 1}},     {{MaxInt, 2}, false, {3, 2}},
      {{MaxInt, 2}, true, {MaxInt, 2}},
  };
  for (const auto& C : Cases) {
    TCharPoint P = CharPoint(C.P);
    Log->MakeSane(P, C.Column);
    EXPECT_EQ(P, CharPoint(C.Expected)) << C.P << (C.Column ? " in column mode" : "");
  }
  Log->SetCaretPos(CharPoint(4, 0));
  EXPECT_EQ(Log->CaretPos(), CharPoint(8, 0)) << "the caret lands after the tab";
}

TEST_F(LogFixture, SelectionsAreStoredInReadingOrderOnCharacterBoundaries) {
  Text({"a\tb", "abc", "", "xyz"});
  // Corners are put in order by line and then by column. Columns 2 and 5 of the first line both
  // move to 8, behind the tab, which leaves an empty area stored as None. In column mode each
  // column travels with its line when corners are exchanged: (2, 3) and (6, 1) become {6, 1, 2,
  // 3}, with Left beyond Right.
  struct TCase {
    const char* Name;
    TRect R;
    bool Column;
    TRect Expected;
  } Cases[] = {
      {"in order", {1, 0, 2, 1}, false, {1, 0, 2, 1}},
      {"corners exchanged", {2, 1, 1, 0}, false, {1, 0, 2, 1}},
      {"a corner inside a tab moves after it", {3, 0, 2, 1}, false, {8, 0, 2, 1}},
      {"past a line's end", {7, 1, 2, 3}, false, {3, 1, 2, 3}},
      {"to the place after the last line", {1, 1, 9, 7}, false, {1, 1, 0, 4}},
      {"empty", {2, 1, 2, 1}, false, None},
      {"corners that meet inside a tab", {2, 0, 5, 0}, false, None},
      {"column: columns stay free, Left may exceed Right", {6, 1, 2, 3}, true, {6, 1, 2, 3}},
      {"column: reversed", {2, 3, 6, 1}, true, {6, 1, 2, 3}},
      {"column: lines clamped", {2, -4, 5, 9}, true, {2, 0, 5, 4}},
      {"none", None, false, None},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Select(C.R, C.Column);
    EXPECT_EQ(Log->SelRect(), CharRect(C.Expected));
    EXPECT_EQ(Log->AreaSelected(), C.Expected.Top >= 0);
  }
  Select({1, 0, 2, 1}, true);
  Log->SetAreaSelected(true);
  EXPECT_TRUE(Log->AreaSelected()) << "true changes nothing";
  Log->SetAreaSelected(false);
  EXPECT_EQ(Log->SelRect(), CharRect(None));
  EXPECT_FALSE(Log->ColumnSelect());
}

// View of 10 x 4 cells: a repainted cell range of row L from column A to B is the rectangle
// (3 + 8A, 2 + 16L, 4 + 8B, 18 + 16L); a whole-line band spans x 4..84.
TEST_F(LogFixture, ChangingTheSelectionRepaintsOnlyWhatChangedColour) {
  Text({"0123456789", "0123456789", "0123456789", "0123456789"});
  struct TSel {
    TRect R;
    bool Column;
  };
  struct TCase {
    const char* Name;
    TSel Before, After;
    std::vector<TRect> Expected;
  } Cases[] = {
      {"new normal selection", {None, false}, {{2, 1, 5, 1}, false}, {{19, 18, 44, 34}}},
      {"end moves right", {{2, 1, 5, 1}, false}, {{2, 1, 7, 1}, false}, {{43, 18, 60, 34}}},
      {"start moves left", {{2, 1, 5, 1}, false}, {{0, 1, 5, 1}, false}, {{3, 18, 20, 34}}},
      {"end moves back inside", {{2, 1, 7, 1}, false}, {{2, 1, 5, 1}, false}, {{43, 18, 60, 34}}},
      {"unchanged", {{2, 1, 5, 1}, false}, {{2, 1, 5, 1}, false}, {}},
      {"apart", {{0, 0, 2, 0}, false}, {{4, 2, 6, 2}, false}, {{3, 2, 20, 18}, {35, 34, 52, 50}}},
      {"end moves down a line", {{3, 0, 2, 2}, false}, {{3, 0, 5, 3}, false}, {{19, 34, 84, 50}, {3, 50, 44, 66}}},
      {"normal removed", {{2, 1, 5, 1}, false}, {None, false}, {{19, 18, 44, 34}}},
      {"new column selection", {None, false}, {{4, 1, 2, 2}, true}, {{4, 18, 84, 50}}},
      {"column removed", {{4, 1, 2, 2}, true}, {None, false}, {{4, 18, 84, 50}}},
      {"column to normal", {{1, 0, 3, 2}, true}, {{0, 1, 1, 1}, false}, {{4, 2, 84, 50}}},
      {"normal to column", {{0, 1, 1, 1}, false}, {{1, 2, 3, 3}, true}, {{4, 18, 84, 66}}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Before starts from no selection, and the list is emptied once it is made, so the list then
    // holds the repaints of the second change alone.
    Log->SetAreaSelected(false);
    Select(C.Before.R, C.Before.Column);
    Invalid().clear();
    Select(C.After.R, C.After.Column);
    EXPECT_EQ(Invalid(), C.Expected);
  }
}

TEST_F(LogFixture, ChangeCaretPosMovesTheAnchorOrExtendsFromIt) {
  Text({"alpha", "beta", "gamma"});
  // Passing false puts the anchor at the caret; passing true leaves it and selects between the
  // two, so (2, 0) stays one corner through the next two calls.
  Log->ChangeCaretPos(CharX(2), 0, false);
  Log->ChangeCaretPos(CharX(3), 2, true);
  EXPECT_EQ(Log->SelRect(), CharRect(2, 0, 3, 2));
  Log->ChangeCaretPos(CharX(1), 0, true);
  EXPECT_EQ(Log->SelRect(), CharRect(1, 0, 2, 0)) << "from the same anchor, now backwards";
  EXPECT_EQ(Log->CaretPos(), CharPoint(1, 0));
  Log->ChangeCaretPos(CharX(9), 1, false);
  EXPECT_EQ(Log->CaretPos(), CharPoint(4, 1));
  EXPECT_EQ(Log->Anchor(), CharPoint(4, 1));
  EXPECT_FALSE(Log->AreaSelected());
}

TEST_F(LogFixture, LineSelectionsCoverWholeLinesInEitherDirection) {
  Text({"l0", "l1", "l2", "l3", "l4", "l5"});
  struct TCase {
    TPoint Anchor;
    int32_t Line;
    TRect Expected;
    TPoint Caret;
  } Cases[] = {
      {{0, 2}, 4, {0, 2, 0, 5}, {0, 5}},
      {{0, 2}, 2, {0, 2, 0, 3}, {0, 3}},
      {{0, 4}, 1, {0, 1, 0, 5}, {0, 1}},   // the anchor's line is included
      {{1, 4}, 1, {0, 1, 1, 4}, {0, 1}},   // an anchor inside a line stays the far end
      {{0, 4}, -3, {0, 0, 0, 5}, {0, 0}},
      {{0, 2}, MaxInt, {0, 2, 0, 6}, {0, 6}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "anchor " << C.Anchor << " to line " << C.Line);
    Log->SetAnchor(CharPoint(C.Anchor));
    Log->ExtendLineSelectionTo(C.Line, false);
    EXPECT_EQ(Log->SelRect(), CharRect(C.Expected));
    EXPECT_EQ(Log->CaretPos(), CharPoint(C.Caret));
  }
}

// Keys are pressed in order with the caret and anchor starting at Start.
TEST_F(LogFixture, ShiftedViewerKeysExtendTheSelectionFromTheAnchor) {
  View(10, 6);
  Text({"a\tbc", "abcdefghij", "xy", "", "0123", "5", "6", "7", "8", "9", "10", "11"});
  struct TKey {
    uint16_t Key;
    TShiftState Shift;
  };
  const TShiftState S{ssShift}, SC{ssShift, ssCtrl}, SA{ssShift, ssAlt};
  // Down from (5, 1) meets "xy", so the caret is clamped to column 2. In column mode the
  // selection's corner keeps column 5 at first, but the second Down starts from the caret's column
  // 2 and gives {5, 1, 2, 3}. The first key settles the kind of selection, so Alt in a later one
  // has no effect.
  struct TCase {
    const char* Name;
    TPoint Start;
    std::vector<TKey> Keys;
    TRect Expected;
    TPoint Caret;
    bool Column = false;
  } Cases[] = {
      {"right into a tab moves past it", {1, 0}, {{VK_RIGHT, S}, {VK_RIGHT, S}}, {1, 0, 9, 0}, {9, 0}},
      {"left at the line start stays", {0, 1}, {{VK_LEFT, S}}, None, {0, 1}},
      {"down keeps the column, the caret clamps", {5, 1}, {{VK_DOWN, S}}, {5, 1, 2, 2}, {2, 2}},
      {"up", {2, 2}, {{VK_UP, S}}, {2, 1, 2, 2}, {2, 1}},
      {"end and home", {2, 1}, {{VK_END, S}, {VK_HOME, S}}, {0, 1, 2, 1}, {0, 1}},
      {"end of line", {2, 1}, {{VK_END, S}}, {2, 1, 10, 1}, {10, 1}},
      {"page down: a page less two lines", {1, 1}, {{VK_NEXT, S}}, {1, 1, 1, 5}, {1, 5}},
      // The far end takes the key's column on the caret's line: inside the tab, so after it.
      {"page up past the top", {2, 1}, {{VK_PRIOR, S}}, {8, 0, 2, 1}, {0, 0}},
      {"ctrl end: lines to the end", {2, 4}, {{VK_END, SC}}, {2, 4, 0, 12}, {0, 12}},
      {"ctrl home: lines to the top", {2, 4}, {{VK_HOME, SC}}, {0, 0, 2, 4}, {0, 0}},
      {"alt starts a column selection", {5, 1}, {{VK_DOWN, SA}}, {5, 1, 5, 2}, {2, 2}, true},
      {"then moves go from the caret", {5, 1}, {{VK_DOWN, SA}, {VK_DOWN, SA}}, {5, 1, 2, 3}, {0, 3}, true},
      {"alt later does not change the kind", {5, 1}, {{VK_DOWN, S}, {VK_LEFT, SA}}, {5, 1, 1, 2}, {1, 2}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Moving without extending drops the selection of the case before and sets both caret and
    // anchor to Start.
    Log->ChangeCaretPos(CharX(C.Start.X), C.Start.Y, false);
    for (const auto& K : C.Keys) EXPECT_TRUE(WS.KeyDown(*Form, K.Key, K.Shift));
    EXPECT_EQ(Log->SelRect(), CharRect(C.Expected));
    EXPECT_EQ(Log->CaretPos(), CharPoint(C.Caret));
    EXPECT_EQ(Log->ColumnSelect(), C.Column);
  }
}

TEST_F(LogFixture, UnshiftedViewerKeysScrollWithoutMovingTheCaret) {
  std::vector<std::string> Long(30, std::string(40, 'x'));
  Text(Long);
  struct TCase {
    uint16_t Key;
    TShiftState Shift;
    TPoint Scroll;  // horizontal, vertical after the key, starting from (5, 10)
  } Cases[] = {
      {VK_NEXT, {}, {5, 12}},  {VK_PRIOR, {}, {5, 8}},  {VK_DOWN, {}, {5, 11}},
      {VK_UP, {}, {5, 9}},     {VK_LEFT, {}, {4, 10}},  {VK_RIGHT, {}, {6, 10}},
      {VK_HOME, {}, {0, 10}},  {VK_END, {}, {35, 10}},  {VK_HOME, {ssCtrl}, {5, 0}},
      {VK_END, {}, {35, 10}},  {VK_END, {ssCtrl}, {5, 28}},
  };
  Log->ChangeCaretPos(CharX(3), 3, false);
  for (const auto& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "key " << C.Key);
    Log->HorzScrollBar().SetPosition(5);
    Log->VertScrollBar().SetPosition(10);
    EXPECT_TRUE(WS.KeyDown(*Form, C.Key, C.Shift));
    EXPECT_EQ((TPoint{Log->HorzScrollBar().Position(), Log->VertScrollBar().Position()}), C.Scroll);
  }
  EXPECT_EQ(Log->CaretPos(), CharPoint(3, 3));
  EXPECT_FALSE(WS.KeyDown(*Form, VK_A, {})) << "other keys are left alone";
  EXPECT_FALSE(WS.KeyDown(*Form, VK_INSERT, {ssAlt}));
  EXPECT_FALSE(WS.KeyDown(*Form, VK_Z, {ssCtrl}));
}

TEST_F(LogFixture, SelectAllCoversTheWholeTextAndEndsColumnMode) {
  Text({"one", "two"});
  Select({1, 0, 2, 1}, true);
  Log->SelectAll();
  EXPECT_EQ(Log->SelRect(), CharRect(0, 0, 0, 2));
  EXPECT_FALSE(Log->ColumnSelect());
  // Start and end of the whole text are both (0, 0) now, which makes the area empty.
  Text({});
  Log->SelectAll();
  EXPECT_FALSE(Log->AreaSelected()) << "an empty text has nothing to select";
}

}  // namespace
