// Tests of the text view: painting of runs with tabs and selection colours, repainting of
// character ranges and changed lines, the rate limit, keeping the end in view, the widest line,
// the scroll ranges, measuring, and the column conversions of a control.
#include "text/LogControl.h"

#include "base/Exceptions.h"
#include "base/Streams.h"
#include "base/SysUtils.h"
#include "headless/HeadlessTest.h"
#include "platform/Forms.h"
#include "text/CharPositions.h"
#include "text/DeTabStringList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Serves as the end column of a range that runs to the end of its line, however long that is.
constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();
const std::string Acute = "\xCC\x81";  // a combining mark

std::string Spaces(size_t N) { return std::string(N, ' '); }

// The painted grid, one entry per drawing in order: "row:col text" for a run in the normal
// colours, with " [hl]" in the selection colours; "row:col _" for background filled from there
// to the right edge. Cells are 8 x 16 from the paint rectangle's corner (4, 2).
std::vector<std::string> Grid(const std::vector<std::string>& Records) {
  // Reads the widget set's drawing records in order and turns pixels back into cells, so tests can
  // compare what is seen instead of coordinates.
  std::vector<std::string> Out;
  // Takes X before Y but prints the row first. A drawing at X 12, Y 18 gives (18 - 2) / 16 = 1 and
  // (12 - 4) / 8 = 1, so "1:1".
  auto Cell = [](int X, int Y) { return Format("%d:%d", (Y - 2) / 16, (X - 4) / 8); };
  auto Colour = [](const std::string& R) { return R.substr(R.rfind(' ') + 1); };
  bool Content = false;
  for (size_t I = 0; I < Records.size(); ++I) {
    const std::string& R = Records[I];
    // Everything up to and including the first Clip record is skipped; only what follows it counts
    // as content.
    if (!Content) {
      Content = R.rfind("Clip ", 0) == 0;
      continue;
    }
    int L, T, Ri, B;
    if (std::sscanf(R.c_str(), "FillRect %d,%d,%d,%d", &L, &T, &Ri, &B) == 4) {
      // A fill directly before a text is that run's own background. It gets no entry of its own,
      // but the text branch reads its colour from the record before.
      if (I + 1 < Records.size() && Records[I + 1].rfind("TextOut ", 0) == 0) continue;
      EXPECT_EQ(Colour(R), "clWhite") << "the space after a line keeps the background: " << R;
      Out.push_back(Cell(L, T) + " _");
    } else if (std::sscanf(R.c_str(), "TextOut %d,%d", &L, &T) == 2) {
      // Takes the first and the last quote of the record, so quotes inside the drawn text stay
      // part of it.
      size_t Open = R.find('"'), Close = R.rfind('"');
      std::string Pair = Colour(R) + " on " + Colour(Records[I - 1]);
      // A colour pair that is neither normal nor selected is written out in full, so that it shows
      // up in the failed comparison.
      std::string Mark = Pair == "clBlack on clWhite" ? "" : Pair == "clHighlightText on clHighlight" ? " [hl]" : " " + Pair;
      Out.push_back(Cell(L, T) + " " + R.substr(Open + 1, Close - Open - 1) + Mark);
    } else {
      ADD_FAILURE() << "unexpected drawing " << R;
    }
  }
  return Out;
}

// A view of 10 columns and 4 lines (cells of 8 x 16, margins 4 and 2, no frame, bars never
// shown), on a shown form, not scrolling by itself.
class LogView : public HeadlessTest {
protected:
  // With no frame and no bars the whole 84 x 66 is left for text: 4 + 10 * 8 = 84 and 2 + 4 * 16 =
  // 66. OnChange is attached last, so nothing in the set-up is counted.
  LogView() {
    Form->SetBounds(0, 0, 400, 300);
    Log->SetParent(Form);
    Log->SetBevelOuter(bvNone);
    Log->SetScrollBars(ssNone);
    Log->SetBounds(0, 0, 84, 66);
    TFixedFont Font;
    Font.SetSize("8 x 16");
    Log->SetFixedFont(Font);
    Log->SetAutoScroll(false);
    Other->SetParent(Form);
    Other->SetBounds(200, 0, 50, 50);
    Form->Show();
    Log->OnChange = [this](TObject* Sender) {
      EXPECT_EQ(Sender, Log);
      ++Changes;
    };
  }

  // The last line ends in a line feed too, which adds no empty line: twenty lines given here count
  // as twenty in the scroll range.
  void Text(const std::vector<std::string>& Lines) {
    std::string T;
    for (const auto& L : Lines) T += L + "\n";
    Log->Lines().SetText(T);
  }
  std::vector<std::string> PaintAll() { return Grid(WS.PaintRect(*Log, {0, 0, 84, 66})); }
  // Paints once, so that the view is measured, and forgets what waits to be repainted.
  void Settle() {
    PaintAll();
    Invalid().clear();
    Changes = 0;
  }
  // A reference to the live list, which gathers rectangles until a test clears it; tests clear it
  // just before the step they look at.
  std::vector<TRect>& Invalid() { return THeadlessWidgetSet::NativeOf(*Log).Invalid; }
  // Reads both positions back, because a bar that did not take its position would leave the later
  // expectations about another part of the text. A failed ASSERT leaves only this helper, not the
  // test that called it.
  void ScrollTo(int32_t Horz, int32_t Vert) {
    Log->HorzScrollBar().SetPosition(Horz);
    Log->VertScrollBar().SetPosition(Vert);
    ASSERT_EQ(Log->HorzScrollBar().Position(), Horz);
    ASSERT_EQ(Log->VertScrollBar().Position(), Vert);
  }
  std::vector<std::string> Lines(int N, const std::string& Prefix = "line ") {
    std::vector<std::string> L;
    for (int I = 0; I < N; ++I) L.push_back(Prefix + std::to_string(I));
    return L;
  }

  // Must stay the first of these members: Log and Other take it as their owner in their own
  // initialisers, which run in the order of declaration.
  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TLog* Log = new TLog(Form);
  TCustomControl* Other = new TCustomControl(Form);  // takes the focus away
  int Changes = 0;
};

TEST_F(LogView, RunsExpandTabsAndOnlyTheCellsInViewAreDrawn) {
  // The line with the NUL needs its length of 10 spelled out, since a string made from the bare
  // literal would end after "nul".
  Text({"a\tb", "x\ty\tz", "0123456789ABCDEF", "e" + Acute + "\xFF!", std::string("nul\0hidden", 10), "five"});
  // Eleven cells are drawn although ten fit, and a fifth row although four fit: the extra ones
  // start right at the edges. The sixth line, "five", is not drawn. A line that reaches the right
  // edge has no fill after it.
  EXPECT_EQ(PaintAll(), (std::vector<std::string>{
                            "0:0 a       b", "0:9 _",
                            "1:0 x" + Spaces(7) + "y" + Spaces(2),  // of a tab across the edge, the cells that show
                            "2:0 0123456789A",
                            "3:0 e" + Acute + "\xFF!", "3:3 _",  // a mark has no cell, a bad byte has one
                            "4:0 nul", "4:3 _",                  // a NUL ends what is drawn
                        }));
  // In "x\ty\tz" the y stands in column 8, so scrolled by 2 it is drawn at 6, after the six cells
  // still showing of the first tab.
  ScrollTo(2, 1);
  EXPECT_EQ(PaintAll(), (std::vector<std::string>{
                            "0:0 " + Spaces(6) + "y" + Spaces(4),  // the part of a tab that reaches into the view
                            "1:0 23456789ABC",
                            "2:0 !", "2:1 _",
                            "3:0 l", "3:1 _",
                            "4:0 ve", "4:2 _",
                        }));
  Log->SetTabSpacing(4);
  EXPECT_EQ(Invalid().back(), Rect(0, 0, 84, 66)) << "new tab stops repaint everything";
  ScrollTo(0, 0);
  EXPECT_EQ(PaintAll()[0], "0:0 a   b");
}

TEST_F(LogView, ASelectionIsDrawnInTheHighlightColoursOnlyWhereItCoversCharacters) {
  struct TCase {
    const char* Name;
    TRect Sel;
    bool Column, Focused, HideSelection;
    int32_t HorzPosition;
    std::vector<std::string> Expected;
  };
  const std::vector<std::string> Plain = {"0:0 abcdefghi", "0:9 _", "1:0 a       b", "1:9 _",
                                          "2:0 xyz",       "2:3 _", "3:0 last",      "3:4 _"};
  const std::vector<std::string> ThreeLines = {"0:0 ab", "0:2 cdefghi [hl]", "0:9 _",  "1:0 a       b [hl]", "1:9 _",
                                               "2:0 x [hl]", "2:1 yz",      "2:3 _", "3:0 last", "3:4 _"};
  // A tab is drawn whole in the colours of the run it starts in. The column selection from 3 to 6
  // lies inside the tab that fills columns 1 to 7, so nothing of it is highlighted.
  const TCase Cases[] = {
      {"normal, focused", {2, 0, 1, 2}, false, true, true, 0, ThreeLines},
      {"normal, hidden without focus", {2, 0, 1, 2}, false, false, true, 0, Plain},
      {"normal, always shown", {2, 0, 1, 2}, false, false, false, 0, ThreeLines},
      {"ending at column 0", {0, 1, 0, 2}, false, true, true, 0,
       {"0:0 abcdefghi", "0:9 _", "1:0 a       b [hl]", "1:9 _", "2:0 xyz", "2:3 _", "3:0 last", "3:4 _"}},
      {"column",
       {4, 0, 1, 2},
       true,
       true,
       true,
       0,
       {"0:0 a", "0:1 bcd [hl]", "0:4 efghi", "0:9 _", "1:0 a", "1:1 " + Spaces(7) + " [hl]", "1:8 b", "1:9 _", "2:0 x",
        "2:1 yz [hl]", "2:3 _", "3:0 last", "3:4 _"}},
      {"column edges inside a tab",
       {3, 1, 6, 1},
       true,
       true,
       true,
       0,
       {"0:0 abcdefghi", "0:9 _", "1:0 a" + Spaces(7), "1:8 b", "1:9 _", "2:0 xyz", "2:3 _", "3:0 last", "3:4 _"}},
      {"starting left of the view",
       {1, 0, 3, 0},
       false,
       true,
       true,
       2,
       {"0:0 c [hl]", "0:1 defghi", "0:7 _", "1:0 " + Spaces(6) + "b", "1:7 _", "2:0 z", "2:1 _", "3:0 st", "3:2 _"}},
  };
  Text({"abcdefghi", "a\tb", "xyz", "last"});
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Log keeps its settings from one case to the next, so each case sets focus, hiding, column
    // mode, selection and scroll position anew.
    if (C.Focused) Log->SetFocus();
    else Other->SetFocus();
    ASSERT_EQ(Log->Focused(), C.Focused);
    Log->SetHideSelection(C.HideSelection);
    Log->SetColumnSelect(C.Column);
    Log->SetSelRect(CharRect(C.Sel));
    // Scrolling by 2 is possible because the widest line has 9 cells, which gives a horizontal
    // range of 9 + 5 - 10 = 4.
    ScrollTo(C.HorzPosition, 0);
    EXPECT_EQ(PaintAll(), C.Expected);
  }
}

TEST_F(LogView, LosingTheFocusRepaintsAHiddenSelection) {
  Text(Lines(10));
  Log->SetFocus();
  Log->SetSelRect(CharRect(2, 1, 3, 1));
  Settle();
  Other->SetFocus();
  EXPECT_EQ(Invalid(), std::vector<TRect>{Rect(19, 18, 28, 34)});
  Invalid().clear();
  Log->SetFocus();
  EXPECT_EQ(Invalid(), std::vector<TRect>{Rect(19, 18, 28, 34)});
  Invalid().clear();
  Log->SetHideSelection(false);
  EXPECT_EQ(Invalid(), std::vector<TRect>{Rect(19, 18, 28, 34)});
  Invalid().clear();
  Log->SetColumnSelect(true);
  Log->SetSelRect(CharRect(4, 3, 1, 1));
  Invalid().clear();
  Log->SetHideSelection(true);
  EXPECT_EQ(Invalid(), (std::vector<TRect>{{4, 18, 84, 66}})) << "a column selection repaints its lines whole";
}

TEST_F(LogView, CharacterRangesRepaintTheirCellsInReadingOrderClippedToTheView) {
  Text(Lines(30, "a long line of forty characters, or so: "));
  Settle();
  ScrollTo(3, 2);  // lines 2..5 and columns 3..12 in view
  struct TCase {
    const char* Name;
    TRect R;
    // Up to three rectangles in this order: the rest of the first line, the whole lines between,
    // the start of the last line. Clipping leaves one row on either side of the view, hence the
    // top at -14 and the bottom at 82; a range wholly outside gives none.
    std::vector<TRect> Expected;
  };
  const TCase Cases[] = {
      {"cells of one line", {5, 3, 9, 3}, {{19, 18, 52, 34}}},
      {"to the end of the first line, whole lines, then cells", {5, 3, 6, 5}, {{19, 18, 84, 34}, {4, 34, 84, 50}, {3, 50, 28, 66}}},
      {"from above the view", {5, 0, 4, 3}, {{4, -14, 84, 18}, {3, 18, 12, 34}}},
      {"past the bottom of the view", {4, 5, 0, 9}, {{11, 50, 84, 66}, {3, 66, 84, 82}}},
      {"below the view", {0, 7, 3, 8}, {}},
      {"empty", {4, 3, 4, 3}, {}},
      {"reversed", {4, 4, 4, 3}, {}},
      {"no selection", {-1, -1, -1, -1}, {}},
      {"right of the view", {20, 3, 25, 3}, {}},
      {"left of the view", {0, 3, 2, 3}, {}},
      {"to the end of the text", {0, 4, MaxInt, 4}, {{3, 34, 84, 50}}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Cleared in each case, as the list would otherwise still hold the rectangles of the scrolling
    // or of the case before.
    Invalid().clear();
    Log->InvalidateCharRect(CharRect(C.R));
    EXPECT_EQ(Invalid(), C.Expected);
  }
}

TEST_F(LogView, AChangeRepaintsOnlyTheChangedLinesEndsTheSelectionAndIsReportedOnce) {
  Text(Lines(10));
  Settle();
  Log->SetSelRect(CharRect(0, 0, 2, 0));
  Log->SetCaretPos(CharPoint(3, 9));
  Invalid().clear();

  Log->Lines().Put(2, "changed");
  EXPECT_EQ(Invalid(), (std::vector<TRect>{{3, 34, 84, 50}, {3, 2, 20, 18}})) << "line 2, then the old selection";
  EXPECT_FALSE(Log->AreaSelected());
  // Four times -1 is how the control reports that nothing is selected.
  EXPECT_EQ(Log->SelRect(), CharRect(-1, -1, -1, -1));
  EXPECT_EQ(Log->CaretPos(), CharPoint(3, 9));
  EXPECT_EQ(Changes, 1);

  Invalid().clear();
  Log->Lines().Insert(1, "new");  // moves every line below it
  EXPECT_EQ(Invalid(), (std::vector<TRect>{{4, 18, 84, 66}, {3, 66, 84, 82}}));

  Invalid().clear();
  Log->BeginUpdate();
  Log->Lines().Put(7, "out of view");
  Log->Lines().Put(8, "out of view too");
  Log->EndUpdate();
  EXPECT_TRUE(Invalid().empty());
  EXPECT_EQ(Changes, 3) << "one report per notification";
  EXPECT_EQ(Log->MaxWidth(), 15);
}

TEST_F(LogView, RateLimitedBurstsAreMeasuredButShownAtMostOncePer10Ms) {
  Text({"x"});
  Settle();
  Log->SetRateLimit(true);
  // Moves the test's clock well past the 10 ms limit, so that the next change is shown at once and
  // starts the interval measured below.
  WS.Advance(100);
  Log->Lines().Add("shown at once");
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(Invalid().empty());

  Invalid().clear();
  Log->Lines().Add("held back, within 1 ms");
  WS.Advance(9);
  Log->Lines().Add("dropped, within 10 ms of the last shown change");
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(Invalid().empty());
  EXPECT_EQ(Log->MaxWidth(), 46) << "every change is measured, shown or not";

  // Now exactly 10 ms have passed since the last shown change, and that is enough: the limit holds
  // back only what comes sooner.
  WS.Advance(1);
  Log->Lines().Add("after 10 ms");
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(Invalid().front(), Rect(0, 0, 84, 66)) << "what was held back shows with it";

  Invalid().clear();
  Log->Lines().Add("held back again");
  EXPECT_EQ(Changes, 2);
  // Shows what is held back without waiting for the clock or for another change.
  Log->ShowPendingUpdates();
  EXPECT_EQ(Changes, 3);
  EXPECT_FALSE(Invalid().empty());
  Log->ShowPendingUpdates();
  EXPECT_EQ(Changes, 3) << "nothing left to show";

  Log->SetRateLimit(false);
  Log->Lines().Add("no limit");
  Log->Lines().Add("no limit");
  EXPECT_EQ(Changes, 5);
}

TEST_F(LogView, TheEndStaysInViewWhenLinesChangeThere) {
  Text(Lines(10));
  Log->SetAutoScroll(true);
  EXPECT_EQ(Log->VertScrollBar().Position(), 0) << "nothing scrolls before the first paint";
  PaintAll();
  // Ten lines, four of them in view, with two blank ones allowed: 10 - 4 + 2 = 8. The later
  // positions follow the same sum, such as 12 - 4 + 2 = 10.
  EXPECT_EQ(Log->VertScrollBar().Position(), 8) << "the last line and two blank ones";

  Log->Lines().Add("appended");
  EXPECT_EQ(Log->VertScrollBar().Position(), 8) << "the new last line is in view already";
  Log->Lines().Add("appended below the view");
  EXPECT_EQ(Log->VertScrollBar().Position(), 10);
  ScrollTo(0, 0);
  Log->Lines().Add("appended while scrolled up");
  EXPECT_EQ(Log->VertScrollBar().Position(), 11);
  ScrollTo(0, 0);
  // Only a change at the end pulls the view down. This one touches the first line, so the reader's
  // place is kept.
  Log->Lines().Put(0, "changed at the top");
  EXPECT_EQ(Log->VertScrollBar().Position(), 0);

  Log->SetAutoScroll(false);
  Log->Lines().Add("appended without following");
  EXPECT_EQ(Log->VertScrollBar().Position(), 0);
  Log->SetAutoScroll(true);
  // Switching it on scrolls at once, without a change to the text: 14 lines by now, so 14 - 4 + 2
  // = 12.
  EXPECT_EQ(Log->VertScrollBar().Position(), 12);

  Log->Lines().SetText("one\ntwo\n");
  EXPECT_EQ(Log->VertScrollBar().Position(), 0) << "a new text starts at the top";
}

TEST_F(LogView, TheWidestLineIsMeasuredOnceAndThenOnlyGrows) {
  Text({"ab", "a\tb", "abc"});
  // -1 stands for a width not measured yet. Until the first paint, edits leave it alone.
  EXPECT_EQ(Log->MaxWidth(), -1);
  Log->Lines().Put(0, "wider than the rest");  // the widest of a few is not the widest of all
  EXPECT_EQ(Log->MaxWidth(), -1);
  PaintAll();
  EXPECT_EQ(Log->MaxWidth(), 19);

  Log->Lines().Put(1, "a\t\t\tb");
  // The three tabs stop at 8, 16 and 24, so the b fills the 25th cell.
  EXPECT_EQ(Log->MaxWidth(), 25);
  Log->Lines().Delete(1);
  EXPECT_EQ(Log->MaxWidth(), 25) << "shrinking the widest line keeps the width";
  // Narrower tab stops would make the lines shorter, but the width found so far is kept; only a
  // new text resets it.
  Log->SetTabSpacing(2);
  EXPECT_EQ(Log->MaxWidth(), 25);
  Log->Lines().SetText("x\n");
  EXPECT_EQ(Log->MaxWidth(), -1) << "a new text is measured afresh";
}

// Lines appended together lie one after another in memory and are measured as a run.
TEST_F(LogView, EveryLineOfAnAppendedRunIsMeasured) {
  Text({"x"});
  PaintAll();
  Log->Lines().AppendLines("ab\na\tb\n");
  EXPECT_EQ(Log->MaxWidth(), 9) << "the last of a run";
  Log->Lines().AppendLines("\t\tc\nabc\n");
  EXPECT_EQ(Log->MaxWidth(), 17) << "the first of a run";
  std::string Accents;
  // Twenty characters of two bytes each: 40 bytes but 20 cells, so counting bytes would give 40.
  for (int I = 0; I < 20; ++I) Accents += "\xc3\xa9";
  Log->Lines().AppendLines("ab\n" + Accents + "\nabc\n");
  EXPECT_EQ(Log->MaxWidth(), 20) << "cells, not bytes, in the middle of a run";
}

TEST_F(LogView, OnlyWrittenLinesAreMeasuredWhereverTheBracketMovesThem) {
  Text({"a\tb", "ab", "abc", "abcd"});
  Settle();
  EXPECT_EQ(Log->MaxWidth(), 9);
  // Makes a second measuring visible: with stops at 16 the line "a\tb" would now count 17 cells.
  // The 9 after the insert shows that it was not measured again.
  Log->SetTabSpacing(16);
  Log->Lines().Insert(0, "x");
  EXPECT_EQ(Log->MaxWidth(), 9) << "the lines the insert moved were not measured again";

  Log->BeginUpdate();
  // The written line starts at index 2 and ends at 3: the insert at 0 moves it down, the delete at
  // 1 back up, the insert at 1 down again. Index 2 then holds "a\tb", so measuring there would
  // give 17 instead of 20.
  Log->Lines().Put(2, "twenty characters...");
  Log->Lines().Insert(0, "y");
  Log->Lines().Delete(1);
  Log->Lines().Insert(1, "z");
  Log->EndUpdate();
  EXPECT_EQ(Log->MaxWidth(), 20) << "the written line counts where it ended up";
}

// A text large enough to be measured from the idle cycle: one-cell lines and one line of Width
// cells at Wide.
class LargeLogView : public LogView {
protected:
  static constexpr int32_t Count = 210000;
  // Loaded as a file is, in one piece.
  void LargeText(int32_t Wide, int32_t Width) {
    std::string T;
    T.reserve(2 * Count + Width);
    for (int32_t I = 0; I < Count; ++I) T += I == Wide ? std::string(Width, 'w') + "\n" : "x\n";
    TStringStream Stream(T);
    // A document's view: no line limit.
    Log->SetMaxLines(0);
    // Undo recording is off only while the text loads, so that the load is not recorded, and on
    // again for the edits that tests make afterwards.
    Log->Lines().SetRecordUndo(false);
    Log->Lines().LoadFromStream(Stream);
    Log->Lines().SetRecordUndo(true);
  }
  // Idle rounds until the scan ends (at most Limit); how many it took.
  int FinishScan(int Limit = 1000) {
    // Each idle round lets the scan do one slice. Limit keeps a scan that never ends from hanging
    // the test; the check after the loop then reports it.
    int Rounds = 0;
    while (Log->MeasuringWidth() && Rounds < Limit) {
      App.Idle(false);
      ++Rounds;
    }
    EXPECT_FALSE(Log->MeasuringWidth());
    return Rounds;
  }
};

TEST_F(LargeLogView, ANewLargeTextIsMeasuredInIdleSlicesAfterItsFirstPaint) {
  // The wide line is the last one, so neither the first page nor the first slice can find it.
  LargeText(Count - 1, 40);
  EXPECT_EQ(Log->MaxWidth(), -1);
  PaintAll();
  EXPECT_EQ(Log->MaxWidth(), 1) << "the first paint measured only the page it shows";
  EXPECT_TRUE(Log->MeasuringWidth());

  EXPECT_GT(FinishScan(), 1) << "the lines are measured in more than one slice";
  EXPECT_EQ(Log->MaxWidth(), 40);
  EXPECT_EQ(Log->HorzScrollBar().Range(), 40 + 5 - 10) << "the range follows without a paint";

  LargeText(2, 20);  // on the page
  EXPECT_FALSE(Log->MeasuringWidth());
  EXPECT_EQ(Log->MaxWidth(), -1);
  PaintAll();
  EXPECT_EQ(Log->MaxWidth(), 20);
  LargeText(0, 3);  // replaced again while being measured: the scan starts afresh
  PaintAll();
  FinishScan();
  // A width left over from the texts before would show as 40 or 20 here, since the width does not
  // shrink by itself.
  EXPECT_EQ(Log->MaxWidth(), 3) << "nothing of the texts before counts";
}

TEST_F(LargeLogView, EditsWhileTheScanRunsLeaveTheWidestLineFound) {
  struct Case {
    const char* Name;
    std::function<void(TLogStringList&)> Edit;
    // The width right after the edit, while the scan still runs, and the width once it has ended.
    int32_t AtOnce, Final;
  };
  const Case Cases[] = {
      {"a written wide line counts at once", [](TLogStringList& L) { L.Put(1, std::string(50, 'p')); }, 50, 50},
      {"so does an inserted one", [](TLogStringList& L) { L.Insert(0, std::string(45, 'i')); }, 45, 45},
      {"an unscanned line exchanged to the top is still found",
       [](TLogStringList& L) { L.Exchange(0, L.Count() - 1); }, 1, 40},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    LargeText(Count - 1, 40);
    PaintAll();
    // One slice takes the scan past the top lines but not to the end. The exchange then puts the
    // wide last line where the scan has already been, and it must still be found: 1 at once, 40 in
    // the end.
    App.Idle(false);
    ASSERT_TRUE(Log->MeasuringWidth());
    C.Edit(Log->Lines());
    EXPECT_EQ(Log->MaxWidth(), C.AtOnce);
    FinishScan();
    EXPECT_EQ(Log->MaxWidth(), C.Final);
  }
}

TEST_F(LargeLogView, DestroyingTheControlEndsItsScan) {
  LargeText(Count - 1, 40);
  PaintAll();
  ASSERT_TRUE(Log->MeasuringWidth());
  delete Log;
  // There is nothing to compare: an idle round that still called the scan would reach into the
  // deleted control.
  App.Idle(false);
}

TEST_F(LogView, ScrollRangesLetTheTextScrollTwoLinesAndFiveColumnsPastItsEnd) {
  Text(Lines(20, "twenty-five characters.."));
  PaintAll();
  EXPECT_EQ(Log->CharSize(), Point(8, 16));
  EXPECT_EQ(Log->VertScrollBar().PageSize(), 4);
  EXPECT_EQ(Log->HorzScrollBar().PageSize(), 10);
  EXPECT_EQ(Log->VertScrollBar().Range(), 20 - 4 + 2);
  // The lines numbered 10 to 19 are the widest: 24 characters and two digits make 26.
  EXPECT_EQ(Log->HorzScrollBar().Range(), 26 + 5 - 10);
  // Adds to the two blank lines: 20 - 4 + 2 + 3 = 21. UpdateScrollBars has to be called after the
  // assignment to work out the range again.
  Log->nVextra = 3;
  Log->UpdateScrollBars();
  EXPECT_EQ(Log->VertScrollBar().Range(), 21);
  EXPECT_EQ(Log->VertScrollBar().ScaleFactor, 16);
  EXPECT_EQ(Log->HorzScrollBar().ScaleFactor, 8);
}

TEST_F(LogView, TheFontIsMeasuredAtTheFirstPaintAndAgainWhenItChanges) {
  Text({"abc"});
  TFixedFont Big;
  Big.SetSize("10 x 20");
  EXPECT_EQ(Log->CharSize(), Point(0, 0));
  Log->SetFixedFont(Big);
  EXPECT_EQ(Log->CharSize(), Point(0, 0)) << "stored only, before measuring";
  PaintAll();
  EXPECT_EQ(Log->CharSize(), Point(10, 20));

  Big.SetSize("7 x 13");
  Invalid().clear();
  // Once the view has been measured, a new font is measured at once and everything repainted, with
  // no paint needed in between.
  Log->SetFixedFont(Big);
  EXPECT_EQ(Log->CharSize(), Point(7, 13));
  EXPECT_EQ(Invalid().back(), Rect(0, 0, 84, 66));
  EXPECT_EQ(Log->FixedFont().Size(), "7 x 13");

  // A separate control, because Log was given a font by the fixture. Its height follows from 9 *
  // 96 / 72 = 12 pixels.
  auto* Default = new TLog(Form);
  Default->SetParent(Form);
  WS.PaintRect(*Default, {0, 0, 10, 10});
  EXPECT_EQ(Default->CharSize(), Point(6, 12)) << "9 points at 96 pixels per inch";
}

TEST_F(LogView, MakeVisibleScrollsTheLeastThatShowsAPositionWithContext) {
  Text(Lines(30, "a long line of forty characters, or so: "));
  Settle();
  struct TCase {
    TPoint P;
    int32_t Horz, Vert;
  };
  const TCase Cases[] = {
      {{7, 6}, 5, 5}, {{7, 3}, 5, 2}, {{7, 9}, 5, 7}, {{2, 6}, 1, 5}, {{20, 6}, 12, 5}, {{0, 0}, 0, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.P.X << "," << C.P.Y);
    ScrollTo(5, 5);
    Log->MakeVisible(CharPoint(C.P));
    EXPECT_EQ(Log->HorzScrollBar().Position(), C.Horz);
    EXPECT_EQ(Log->VertScrollBar().Position(), C.Vert);
  }
}

TEST_F(LogView, ColumnConversionsOfTheControlPassPositionsOutsideTheTextUnchanged) {
  Text({"a\tb", "e" + Acute + "x"});
  EXPECT_EQ(Log->TabCharPos(ElementX(2), 0), CharX(8));
  // Column 5 lies inside the tab, which has no place of its own there, so the result is the offset
  // after the tab.
  EXPECT_EQ(Log->UnTabCharPos(CharX(5), 0), ElementX(2));
  EXPECT_EQ(Log->TabCharPos(ElementX(5), 2), CharX(5));
  EXPECT_EQ(Log->UnTabCharPos(CharX(5), -1), ElementX(5));
  EXPECT_EQ(Log->CharPos(ElementPoint(3, 1)), CharPoint(1, 1));
  EXPECT_EQ(Log->ElementPos(CharPoint(9, 0)), ElementPoint(3, 0));

  Log->SetElementCaretPos(ElementPoint(3, 1));
  EXPECT_EQ(Log->CaretPos(), CharPoint(1, 1));
  EXPECT_EQ(Log->ElementCaretPos(), ElementPoint(3, 1));
  Log->SetElementSelRect(ElementRect(2, 0, 3, 1));
  EXPECT_EQ(Log->SelRect(), CharRect(8, 0, 1, 1));
  EXPECT_EQ(Log->ElementSelRect(), ElementRect(2, 0, 3, 1));
  EXPECT_TRUE(Log->AreaSelected());
  Log->SetAreaSelected(false);
  EXPECT_EQ(Log->ElementSelRect(), ElementRect(-1, -1, -1, -1));

  EXPECT_EQ(Log->LineWithoutTabs(0), "a       b");
  EXPECT_EQ(Log->LineWithoutTabs(1), "e" + Acute + "x");
  // Tab spacing is kept within 1 to 256: 0 is raised to 1, where a tab fills a single cell, and
  // the huge value below is lowered to 256.
  Log->SetTabSpacing(0);
  EXPECT_EQ(Log->TabSpacing(), 1);
  EXPECT_EQ(Log->LineWithoutTabs(0), "a b");
  Log->SetTabSpacing(1000000000);
  EXPECT_EQ(Log->TabSpacing(), 256);
}

TEST_F(LogView, TheDeTabbedListShowsTheControlsLinesExpandedAndIgnoresChanges) {
  Text({"a\tb", "plain"});
  TDeTabStringList D(nullptr);
  // Without a control the list is empty; from SetLog on it reads the control's lines.
  EXPECT_EQ(D.Count(), 0);
  D.SetLog(Log);
  EXPECT_EQ(D.Count(), 2);
  EXPECT_EQ(D.Get(0), "a       b");
  EXPECT_EQ(D.View(1), "plain");
  // None of the four edits may throw or change anything, neither the list's count nor the
  // control's own text, which keeps its tab.
  D.Put(0, "x");
  D.Insert(0, "x");
  D.Delete(0);
  D.Clear();
  EXPECT_EQ(D.Count(), 2);
  EXPECT_EQ(Log->Lines().Get(0), "a\tb");
  EXPECT_THROW(D.Get(2), EListError);
}

}  // namespace
