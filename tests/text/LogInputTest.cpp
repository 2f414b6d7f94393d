// Log mode: the input box's states and type-ahead as scripted keys, the line limit's question,
// and the selection, clipboard and undo commands that turn to the box while it is shown.
#include "headless/HeadlessEdits.h"
#include "platform/Clipboard.h"
#include "text/Huge.h"
#include "text/LogComboBox.h"
#include "text/LogFixture.h"

#include <sstream>

namespace {

// Plays scripted keys at a log control and checks what its input box, history, type-ahead buffer
// and lines hold afterwards. Every line the log hands to its new-line handler is collected in
// Entered, unless a test installs a handler of its own. Play turns a script into requests for
// input and key presses, sending text to whichever of log and box has the focus at that moment.
// The tables of cases compare the whole state after one script or one answered question. The later
// fixtures build on this one, adding numbered lines for the limit tests and a selection plus box
// text for the commands.
class LogInputTest : public LogFixture {
protected:
  LogInputTest() {
    Log->OnNewLine = [this](TObject*, std::string& Line, bool&) { Entered.push_back(Line); };
  }

  // Dereferences ComboBox() unchecked, so call it only once the log has a box. BoxFocused and
  // History test the pointer first. The cast to a reference throws std::bad_cast if the box is of
  // another class.
  TLogComboBox& Box() { return dynamic_cast<TLogComboBox&>(*Log->ComboBox()); }
  bool BoxFocused() { return Log->ComboBox() && Box().Focused(); }

  // Space-separated steps: "ask" and "stop" set AcceptingInput, "Enter", "BS", "Up" and "Down"
  // press Return, BackSpace and the arrows, anything else is typed where the focus is (the native entry takes the
  // characters the box passes on).
  void Play(const std::string& Script) {
    // Steps split at white space, so a script cannot type a blank, nor type a step word such as
    // "ask" or "Up" as text.
    std::istringstream In(Script);
    for (std::string Step; In >> Step;) {
      if (Step == "ask") Log->SetAcceptingInput(true);
      else if (Step == "stop") Log->SetAcceptingInput(false);
      else if (Step == "Enter") WS.PressKey(*Form, VK_RETURN);
      else if (Step == "BS") WS.PressKey(*Form, VK_BACK);
      else if (Step == "Up") WS.PressKey(*Form, VK_UP);
      else if (Step == "Down") WS.PressKey(*Form, VK_DOWN);
      else if (BoxFocused()) {
        // The focus is looked up anew for each step, so the same word lands in the box or goes to
        // the log depending on the steps before it. For the box both calls are needed: the first
        // sends the keys through the form, the second puts the characters into the native entry.
        WS.TypeText(*Form, Step);
        EntryOf(Box()).Type(Step);
      } else WS.TypeText(*Form, Step);
    }
  }
  // The list is empty both when there is no box and when the box has no items, so an expected {}
  // does not tell the two apart.
  std::vector<std::string> History() {
    std::vector<std::string> Items;
    if (Log->ComboBox())
      for (int32_t I = 0; I < Box().Items().Count(); ++I) Items.push_back(Box().Items().Get(I));
    return Items;
  }

  std::vector<std::string> Entered;
};

// The three flags are set before the script runs; the members after Script are the state expected
// at its end. An empty BoxText also matches a log without a box.
struct TInputCase {
  const char* Name;
  bool TypeAhead, Echo, AlwaysShow;
  const char* Script;
  std::vector<std::string> Entered, LogLines;
  bool Accepting;
  const char* BoxText;
  const char* Buffer;
  std::vector<std::string> History;
};

// Example with type-ahead, "ab Enter c ask": no box is shown yet, so the keys are buffered. The
// request takes the finished line "ab", hands it on and is thereby met, so AcceptingInput is false
// and "c" stays in the buffer. A second "ask" finds no finished line, so the box appears with "c"
// in it and the buffer is empty.
const TInputCase InputCases[] = {
    {"EnterHandsTheLineOnAndEchoes", false, true, true, "ask hello Enter", {"hello"}, {"hello"}, true, "", "", {"hello", ""}},
    {"HistoryKeepsDuplicatesAndEndsEmpty", false, false, true, "ask a Enter b Enter a Enter", {"a", "b", "a"}, {}, true, "", "",
     {"a", "b", "a", ""}},
    {"EmptyLineIsHandedOnButNotKept", false, true, true, "ask Enter", {""}, {""}, true, "", "", {}},
    {"WithoutAlwaysShowEnterHidesTheBox", false, false, false, "ask x Enter", {"x"}, {}, false, "", "", {"x", ""}},
    {"AskingAgainShowsTheHiddenBoxWithItsHistory", false, false, false, "ask x Enter ask", {"x"}, {}, true, "", "", {"x", ""}},
    {"KeysBeforeAskingAreDroppedWithoutTypeAhead", false, false, true, "ab ask", {}, {}, true, "", "", {}},
    {"TypedLineIsConsumedWithoutShowingTheBox", true, false, true, "ab Enter c ask", {"ab"}, {}, false, "", "c", {}},
    {"PartialTypedLineMovesIntoTheBox", true, false, true, "ab Enter c ask ask", {"ab"}, {}, true, "c", "", {}},
    {"EachRequestTakesOneTypedLine", true, true, true, "a Enter b Enter ask ask", {"a", "b"}, {"a", "b"}, false, "", "", {}},
    {"BackSpaceKeepsTheTypedEnter", true, false, true, "a Enter BS BS ask", {"a"}, {}, false, "", "", {}},
    {"BackSpaceTakesAWholeCharacter", true, false, true, "xé BS ask", {}, {}, true, "x", "", {}},
    {"WithdrawingKeepsTheBoxText", false, false, true, "ask ab stop", {}, {}, false, "ab", "", {}},
    {"UpRecallsTheLastLine", false, false, true, "ask a Enter b Enter Up", {"a", "b"}, {}, true, "b", "", {"a", "b", ""}},
    {"UpStopsAtTheFirstLine", false, false, true, "ask a Enter b Enter Up Up Up", {"a", "b"}, {}, true, "a", "", {"a", "b", ""}},
    {"DownReturnsToTheEmptyLine", false, false, true, "ask a Enter b Enter Up Up Down Down Down", {"a", "b"}, {}, true, "", "",
     {"a", "b", ""}},
    {"ARecalledLineIsEnteredAgain", false, true, true, "ask a Enter Up Enter", {"a", "a"}, {"a", "a"}, true, "", "",
     {"a", "a", ""}},
    {"UpWithoutHistoryDoesNothing", false, false, true, "ask x Up", {}, {}, true, "x", "", {}},
};

class LogInputStates : public LogInputTest, public ::testing::WithParamInterface<TInputCase> {};

TEST_P(LogInputStates, ScriptedKeys) {
  const TInputCase& C = GetParam();
  Log->SetTypeAhead(C.TypeAhead);
  Log->SetEcho(C.Echo);
  Log->SetAlwaysShowComboBox(C.AlwaysShow);
  // The flags must be set before this, as some scripts type before they ask and TypeAhead decides
  // whether those keys are kept.
  Play(C.Script);
  EXPECT_EQ(Entered, C.Entered);
  EXPECT_EQ(LinesNow(), C.LogLines);
  EXPECT_EQ(Log->AcceptingInput(), C.Accepting);
  EXPECT_EQ(Log->ComboBox() ? Box().Text() : "", C.BoxText);
  EXPECT_EQ(Log->TypeAheadBuffer(), C.Buffer);
  EXPECT_EQ(History(), C.History);
  // After an entered line (not a recalled one) the empty last item is the selected one.
  if (!C.History.empty() && std::string(C.BoxText).empty()) {
    // For the history {"a", "b", ""} this is index 2, which is why one Up from there recalls "b"
    // and a second one "a".
    EXPECT_EQ(Box().ItemIndex(), Box().Items().Count() - 1);
  }
  // The focus is with the box exactly while it is shown.
  EXPECT_EQ(BoxFocused(), C.Accepting);
  EXPECT_EQ(Log->Focused(), !C.Accepting);
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Log, LogInputStates, ::testing::ValuesIn(InputCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LogInputTest, OnNewLineMayChangeTheLineAndItsEcho) {
  Log->SetEcho(true);
  // Replaces the fixture's handler, so Entered stays empty in this test. Echo is decided before
  // Line is changed, because the comparison needs the text as typed. The history keeps the changed
  // line even when it is not echoed.
  Log->OnNewLine = [](TObject*, std::string& Line, bool& Echo) {
    Echo = Line != "secret";
    Line = "> " + Line;
  };
  Play("ask ls Enter secret Enter");
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{"> ls"}));
  EXPECT_EQ(History(), (std::vector<std::string>{"> ls", "> secret", ""}));
}

TEST_F(LogInputTest, BoxSpansTheRowBelowTheLastLineInTheLogsFont) {
  Text({"one", "two"});
  Log->SetAcceptingInput(true);
  TRect B = Box().BoundsRect();
  EXPECT_EQ(B.Left, MarginX);
  // Two lines above the box give 2 + 2 * 16 = 34; the third line added below moves it to 50.
  EXPECT_EQ(B.Top, MarginY + 2 * CellH);
  EXPECT_EQ(B.Right, Log->PaintRect().Right - MarginX);
  EXPECT_EQ(EntryOf(Box()).FontName, Log->Canvas().Font().Name());
  Log->Add("three");
  EXPECT_EQ(Box().Top(), MarginY + 3 * CellH);
}

TEST_F(LogInputTest, BoxAtTheBottomScrollsTheLogToItsEnd) {
  Text({"1", "2", "3", "4", "5", "6", "7", "8"});
  Log->SetAcceptingInput(true);
  int32_t Row = (Box().Top() - MarginY) / CellH;
  EXPECT_GE(Row, 0);
  EXPECT_LT(Row, 4) << "the box's row is inside the view of 4 lines";
  // The box stands on the row after the last line. With 8 lines, a scroll position of 5 would put
  // it on row 3, the last one of the view.
  EXPECT_EQ(Log->Lines().Count() - Log->VertScrollBar().Position(), Row);
}

// ---- the line limit ---------------------------------------------------------------------------

class LogLimitTest : public LogInputTest {
protected:
  // Both ends are included. Each line's text is its number, so the lines left over show which ones
  // were discarded.
  void AddLines(int32_t From, int32_t To) {
    for (int32_t I = From; I <= To; ++I) Log->Add(std::to_string(I));
  }
};

// Answer is the reply to the question; the members after it are the log's state once the ninth
// line was added.
struct TLimitCase {
  const char* Name;
  TModalResult Answer;
  std::vector<std::string> Lines;
  int32_t MaxLines;
  bool AutoDiscard;
};

class LogLimitAnswers : public LogLimitTest, public ::testing::WithParamInterface<TLimitCase> {};

TEST_P(LogLimitAnswers, AtTheLimit) {
  const TLimitCase& C = GetParam();
  // The question comes when the count reaches the limit, not when it passes it: eight lines are
  // added silently and the ninth asks.
  Log->SetMaxLines(9);
  AddLines(1, 8);
  // The answer has to be queued first, because the question is asked within Add.
  WS.AnswerDialog(C.Answer);
  // Abort leaves Add by an exception, yet the line is already in the log, so all nine are
  // expected.
  if (C.Answer == mrAbort) EXPECT_THROW(Log->Add("9"), EAbort);
  else Log->Add("9");
  // Must stop the test on failure, since the next checks index the first dialog.
  ASSERT_EQ(WS.Dialogs().size(), 1u);
  EXPECT_EQ(WS.Dialogs()[0].Msg, "Log is now rather full - discard first third?");
  EXPECT_EQ(WS.Dialogs()[0].Buttons, (TMsgDlgButtons{mbYes, mbAbort, mbNoToAll, mbYesToAll}));
  EXPECT_EQ(LinesNow(), C.Lines);
  // NoToAll switches the limit off by setting it to 0, while YesToAll keeps it and turns
  // AutoDiscard on.
  EXPECT_EQ(Log->MaxLines(), C.MaxLines);
  EXPECT_EQ(Log->AutoDiscard(), C.AutoDiscard);
}

const std::vector<std::string> AllNine{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
// The expected counts here and below fit a discard of n / 3 - 1 lines: 9 / 3 - 1 = 2, so "1" and
// "2" go.
const std::vector<std::string> LastSeven{"3", "4", "5", "6", "7", "8", "9"};

INSTANTIATE_TEST_SUITE_P(Log, LogLimitAnswers,
                         ::testing::Values(TLimitCase{"Yes", mrYes, LastSeven, 9, false},
                                           TLimitCase{"YesToAll", mrYesToAll, LastSeven, 9, true},
                                           TLimitCase{"NoToAll", mrNoToAll, AllNine, 0, false},
                                           TLimitCase{"Abort", mrAbort, AllNine, 9, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LogLimitTest, AbortAsksAgainWithTheNextLine) {
  Log->SetMaxLines(9);
  AddLines(1, 8);
  WS.AnswerDialog(mrAbort);
  EXPECT_THROW(Log->Add("9"), EAbort);
  WS.AnswerDialog(mrYes);
  // The aborted "9" stayed, so this is the tenth line. The question returns, and Yes drops 10 / 3
  // - 1 = 2 lines, leaving eight.
  Log->Add("10");
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{"3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST_F(LogLimitTest, AutoDiscardDropsTheOldestThirdWithoutAsking) {
  Log->SetAutoDiscard(true);
  Log->SetMaxLines(9);
  AddLines(1, 9);
  EXPECT_EQ(LinesNow(), LastSeven);
  // Seven lines remained, so "10" makes eight and passes quietly; "11" makes nine and drops "3"
  // and "4".
  AddLines(10, 11);
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{"5", "6", "7", "8", "9", "10", "11"}));
  // Below six lines a third is nothing.
  Log->Lines().Clear();
  Log->SetMaxLines(5);
  AddLines(1, 5);
  EXPECT_EQ(Log->Lines().Count(), 5);
}

TEST_F(LogLimitTest, LoweringTheLimitDiscardsAThirdAtATime) {
  // Without a limit the thirty lines go in unasked. AutoDiscard is turned on before the limit is
  // lowered, as no answer is queued.
  Log->SetMaxLines(0);
  AddLines(1, 30);
  Log->SetAutoDiscard(true);
  Log->SetMaxLines(10);
  // 30 -> 21 -> 15 -> 11 -> 9 lines, the newest kept.
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{"22", "23", "24", "25", "26", "27", "28", "29", "30"}));
}

TEST_F(LogLimitTest, NoLimitNeverAsks) {
  // Zero and a negative limit both mean no limit.
  for (int32_t Limit : {0, -1}) {
    Log->Lines().Clear();
    Log->SetMaxLines(Limit);
    AddLines(1, 20);
    EXPECT_EQ(Log->Lines().Count(), 20);
  }
  EXPECT_TRUE(WS.Dialogs().empty());
}

// ---- commands that turn to the box ------------------------------------------------------------

class LogInputCommandsTest : public LogInputTest {
protected:
  LogInputCommandsTest() {
    InstallHandleClipboard();
    Text({"alpha", "beta"});
    // Columns 1 up to but not including 4 of "alpha". The selection is made before the box is
    // shown, so that both the log and the box have something to act on.
    Select({1, 0, 4, 0});  // "lph"
    Log->SetAcceptingInput(true);
    Play("input");
  }
};

TEST_F(LogInputCommandsTest, SelectionAndCopyTakeTheBoxsSelectionFirst) {
  // Start and length, not start and end.
  EntryOf(Box()).Select(1, 3);  // "npu"
  EXPECT_TRUE(Log->HasSelection());
  EXPECT_EQ(Log->SelLength(), 3);
  EXPECT_EQ(Log->SelText(), "npu");
  EXPECT_TRUE(Log->CanCopyToClipboard());
  Log->CopyToClipboard();
  EXPECT_EQ(Clipboard().GetAsText(), "npu");

  // A caret at the end with nothing selected, so the log's own selection counts again.
  EntryOf(Box()).Select(5, 0);
  EXPECT_EQ(Log->SelText(), "lph");
  // Ctrl+C in the box with nothing selected there copies the log's selection.
  WS.PressKey(*Form, VK_A + ('C' - 'A'), {ssCtrl});
  EXPECT_EQ(Clipboard().GetAsText(), "lph");
}

TEST_F(LogInputCommandsTest, EditingCommandsActOnTheBox) {
  Log->SelectAll();
  EXPECT_EQ(Box().SelText(), "input");
  EXPECT_TRUE(Log->AreaSelected()) << "the log's own selection stays";

  // Selects "in", so clearing leaves "put" and no line of the log changes.
  EntryOf(Box()).Select(0, 2);
  Log->ClearSelection();
  EXPECT_EQ(Box().Text(), "put");
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{"alpha", "beta"}));

  // The caret stands after "p", so the key removes "u".
  EntryOf(Box()).Select(1, 0);
  EXPECT_TRUE(Log->CanDeleteKey());
  Log->DeleteKey();
  EXPECT_EQ(Box().Text(), "pt");
  EntryOf(Box()).Select(2, 0);
  EXPECT_TRUE(Log->CanDeleteKey()) << "the log's selection can still go";

  // The box holds a single line: only the text before the line feed is pasted, at the caret after
  // "pt".
  Clipboard().SetAsText("XY\nZ");
  EXPECT_TRUE(Log->CanPasteFromClipboard());
  Log->PasteFromClipboard();
  EXPECT_EQ(Box().Text(), "ptXY");
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{"alpha", "beta"}));
}

TEST_F(LogInputCommandsTest, UndoIsTheBoxsOwn) {
  Log->Add("gamma");
  // Makes sure the log has a change to undo, so the unchanged count after the first Undo shows
  // that the command went to the box.
  ASSERT_TRUE(Log->Lines().CanUndo());
  Log->Undo();
  EXPECT_EQ(Log->Lines().Count(), 3);
  Log->SetAcceptingInput(false);
  EXPECT_FALSE(Log->CanPasteFromClipboard());
  // With the box withdrawn the same command reaches the log and takes "gamma" away.
  Log->Undo();
  EXPECT_EQ(Log->Lines().Count(), 2);
}

TEST_F(LogInputCommandsTest, LogSelectionShowsWhileTheBoxHasTheFocus) {
  ASSERT_TRUE(Box().AnyFocused());
  // The selection is drawn as a run of its own.
  auto Highlighted = [&] {
    bool Found = false;
    // The quotes are part of the pattern: it matches only where the three letters are painted as a
    // separate run, not inside "alpha".
    for (const std::string& D : WS.PaintRect(*Log, {0, 0, Log->Width(), Log->Height()}))
      Found |= D.find("\"lph\"") != std::string::npos;
    return Found;
  };
  EXPECT_TRUE(Highlighted());
  // A click in the log gives the box the focus back.
  WS.Click(*Log, At(0, 1).X, At(0, 1).Y);
  EXPECT_TRUE(Box().Focused());
}

}  // namespace
