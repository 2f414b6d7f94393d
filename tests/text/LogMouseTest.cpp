// Tests of selecting with the mouse: clicks, drags, double-clicks, the left margin, Ctrl, Shift
// and Alt, the primary selection, scrolling while dragging outside the text, and the wheel.
#include "text/LogFixture.h"

#include "platform/Clipboard.h"

#include <functional>

namespace {

// Sends presses, moves, releases and wheel turns to a log of twelve short lines and checks
// selection, caret, primary selection and scroll position. The fixture turns cell positions into
// mouse events, and a table runs one gesture per case on the same control. The drag-scrolling test
// moves the clock by hand, so its steps depend on the scroll position left by the ones before. A
// rectangle of minus ones stands for no selection.
constexpr TRect None{-1, -1, -1, -1};

class LogMouse : public LogFixture {
protected:
  LogMouse() {
    View(20, 10);
    Text({"\tabc", "one two three", "l2", "l3", "line four", "l5", "line six", "l7", "l8", "l9", "l10", "l11"});
    // A marker: a gesture that must not touch the primary selection leaves this text in place.
    PrimarySelection().SetAsText("before");
  }
  // Events go to the form, while At gives pixels of the log. The two agree because View puts the
  // log at (0, 0) of the form.
  void Press(TPoint P, TShiftState Shift = {}, bool Double = false) {
    WS.MouseDown(*Form, mbLeft, Shift, P.X, P.Y, Double);
  }
  // Adds the left button to the state, so the move counts as part of a drag.
  void Move(TPoint P, TShiftState Shift = {}) { WS.MouseMove(*Form, Shift + TShiftState{ssLeft}, P.X, P.Y); }
  void Release(TPoint P, TShiftState Shift = {}) { WS.MouseUp(*Form, mbLeft, Shift, P.X, P.Y); }
  void DoubleClick(TPoint P, TShiftState Shift = {}) {
    Press(P, Shift);
    Release(P, Shift);
    Press(P, Shift, true);
    Release(P, Shift);
  }
  TPoint Scroll() { return {Log->HorzScrollBar().Position(), Log->VertScrollBar().Position()}; }
};

TEST_F(LogMouse, PressesAndDragsSelectByCharactersWordsAndLines) {
  // Expected is the selection as left, top, right and bottom, where the right column is the first
  // one not selected. Column comes last so that only the column case has to give it.
  struct TCase {
    const char* Name;
    std::function<void()> Act;
    TRect Expected;
    TPoint Caret;
    std::string Primary;
    bool Column = false;
  } Cases[] = {
      {"a click inside a tab puts the caret after it", [&] { WS.Click(*Log, At(3, 0).X, At(3, 0).Y); }, None, {8, 0}, "before"},
      {"a click beyond the line's end", [&] { WS.Click(*Log, At(15, 2).X, At(15, 2).Y); }, None, {2, 2}, "before"},
      {"a drag", [&] { WS.Drag(*Log, At(4, 1), At(2, 4)); }, {4, 1, 2, 4}, {2, 4}, "two three\nl2\nl3\nli"},
      {"a drag backwards", [&] { WS.Drag(*Log, At(2, 4), At(4, 1)); }, {4, 1, 2, 4}, {4, 1}, "two three\nl2\nl3\nli"},
      {"an Alt drag is a column selection with free columns",
       [&] { WS.Drag(*Log, At(10, 5), At(4, 7), {ssAlt}); }, {10, 5, 4, 7}, {2, 7}, "\n six\n\n", true},
      {"Shift+click extends from the anchor",
       [&] {
         WS.Click(*Log, At(1, 2).X, At(1, 2).Y);
         // The first click sets the anchor at (1, 2); this one moves only the other end.
         WS.Click(*Log, At(3, 4).X, At(3, 4).Y, mbLeft, {ssShift});
       },
       {1, 2, 3, 4}, {3, 4}, "2\nl3\nlin"},
      {"a double-click takes the word and the blank after it", [&] { DoubleClick(At(5, 1)); }, {4, 1, 8, 1}, {5, 1}, "two "},
      {"Shift+double-click extends from the anchor to the word",
       [&] {
         DoubleClick(At(5, 1));
         // The anchor is the start of "two", column 4, so extending to "one" selects columns 0 to
         // 4 and drops "two " again.
         DoubleClick(At(1, 1), {ssShift});
       },
       {0, 1, 4, 1}, {0, 1}, "one "},
      {"double-click and drag extends word by word",
       [&] {
         Press(At(5, 1));
         Release(At(5, 1));
         // DoubleClick will not do here, as the button must stay down for the move. Column 9 lies
         // inside "three", so the end jumps to column 13.
         Press(At(5, 1), {}, true);
         Move(At(9, 1));
         Release(At(9, 1));
       },
       {4, 1, 13, 1}, {13, 1}, "two three"},
      {"the left margin picks whole lines", [&] { WS.Drag(*Log, At(-1, 4), At(-1, 6)); }, {0, 4, 0, 7}, {0, 7}, "line four\nl5\nline six\n"},
      {"the left margin upwards", [&] { WS.Drag(*Log, At(-1, 6), At(5, 4)); }, {0, 4, 0, 7}, {0, 4}, "line four\nl5\nline six\n"},
      {"a margin press after a column selection picks whole lines",
       [&] {
         // Leaves a column selection behind, which the margin press must turn back into a plain
         // one.
         WS.Drag(*Log, At(1, 2), At(3, 3), {ssAlt});
         WS.Click(*Log, At(-1, 5).X, At(-1, 5).Y);
       },
       {0, 5, 0, 6}, {0, 6}, "l5\n"},
      {"Ctrl+click in the margin selects all",
       [&] { WS.Click(*Log, At(-1, 3).X, At(-1, 3).Y, mbLeft, {ssCtrl}); }, {0, 0, 0, 12}, {0, 0}, "before"},
      {"Ctrl+click in the text selects its line", [&] { WS.Click(*Log, At(2, 4).X, At(2, 4).Y, mbLeft, {ssCtrl}); }, {0, 4, 0, 5}, {0, 5}, "line four\n"},
      {"a plain click ends a selection",
       [&] {
         WS.Drag(*Log, At(0, 1), At(3, 1));
         // The drag has just stored its own text, so the marker is set again to show that the
         // click stores nothing.
         PrimarySelection().SetAsText("before");
         WS.Click(*Log, At(1, 1).X, At(1, 1).Y);
       },
       None, {1, 1}, "before"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The cases share one control, so the caret and the primary selection are put back before
    // each.
    Log->ChangeCaretPos(CharX(0), 0, false);
    PrimarySelection().SetAsText("before");
    C.Act();
    EXPECT_EQ(Log->SelRect(), CharRect(C.Expected));
    // The caret keeps to the text even where the selection does not: the Alt drag ends at column
    // 4, but "l7" has two characters, so the caret is at column 2.
    EXPECT_EQ(Log->CaretPos(), CharPoint(C.Caret));
    EXPECT_EQ(Log->ColumnSelect(), C.Column);
    // For the Alt drag each row gives its columns 4 to 10 and a line feed: nothing from "l5", "
    // six" from "line six", nothing from "l7".
    EXPECT_EQ(PrimarySelection().GetAsText(), C.Primary);
  }
}

TEST_F(LogMouse, PressesOnAnEmptyTextStartNoSelection) {
  Text({});
  WS.Drag(*Log, At(1, 0), At(3, 2));
  EXPECT_FALSE(Log->AreaSelected());
  EXPECT_EQ(PrimarySelection().GetAsText(), "before");
}

TEST_F(LogMouse, DraggingOutsideTheTextScrollsEvery50MsByTheDistance) {
  View(10, 4);
  const int32_t Bottom = MarginY + 4 * CellH;
  Press(At(2, 1));
  // Three rows below the view, so each 50 ms step scrolls three lines; the move alone scrolls
  // nothing.
  Move({At(2, 1).X, Bottom + 3 * CellH});
  EXPECT_EQ(Scroll(), Point(0, 0));
  WS.Advance(50);
  EXPECT_EQ(Scroll(), Point(0, 3));
  // The mouse is 7 rows below the view's first row, and 3 + 7 = 10.
  EXPECT_EQ(Log->CaretPos(), CharPoint(2, 10)) << "the selection follows the mouse below the view";
  WS.Advance(50);
  EXPECT_EQ(Scroll(), Point(0, 6));
  // 6 + 7 = 13 lies past the twelve lines, so the selection stops at the end of the text.
  EXPECT_EQ(Log->SelRect(), CharRect(2, 1, 0, 12));

  Move({MarginX - 2 * CellW, At(0, 1).Y});  // left and back inside vertically
  Log->HorzScrollBar().SetPosition(5);
  WS.Advance(50);
  // Two columns left of the text: 5 - 2 = 3, with the vertical position unchanged.
  EXPECT_EQ(Scroll(), Point(3, 6));

  Move(At(3, 2));
  WS.Advance(100);
  EXPECT_EQ(Scroll(), Point(3, 6)) << "inside the text the timer rests";
  Move({At(0, 0).X, -CellH});
  Release({At(0, 0).X, -CellH});
  EXPECT_EQ(Scroll(), Point(1, 4)) << "the release shows the caret with a line and a column of context";
  WS.Advance(200);
  EXPECT_EQ(Scroll(), Point(1, 4)) << "released: no more scrolling";
  EXPECT_EQ(Log->SelRect(), CharRect(2, 1, 2, 5));
}

TEST_F(LogMouse, TheWheelScrollsThreeLinesPerNotchAndReportsTheEvent) {
  View(10, 4);
  int Events = 0;
  Log->OnMouseWheel = [&](TObject*, TShiftState, int32_t, TPoint, bool&) { ++Events; };
  EXPECT_TRUE(WS.Wheel(*Log, -120));
  EXPECT_EQ(Scroll(), Point(0, 3));
  // Two notches would be six lines, but the view is only three down and stops at the top.
  EXPECT_TRUE(WS.Wheel(*Log, 240));
  EXPECT_EQ(Scroll(), Point(0, 0));
  // One event for each call, not for each notch.
  EXPECT_EQ(Events, 2);
}

}  // namespace
