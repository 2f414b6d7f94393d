// Searching and replacing in a text control: what a search selects, replace and replace all with
// their counts and their one undo step, go to line, find this word, the shared components bound
// to the control last focused, and the macro records of searches and replaces.
#include "base/SysUtils.h"
#include "editing/EditFixture.h"
#include "platform/StdCtrls.h"
#include "text/LogFiDlg.h"
#include "text/LogFind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TFindOptions OptionsOf(std::string_view Flags) {
  TFindOptions O;
  for (char C : Flags) {
    if (C == 'D') O.Include(frDown);
    if (C == 'C') O.Include(frMatchCase);
    if (C == 'W') O.Include(frWholeWord);
    if (C == 'R') O.Include(frReplace);
    if (C == 'A') O.Include(frReplaceAll);
  }
  return O;
}

class EditLogSearch : public EditFixture {
protected:
  ~EditLogSearch() override { ::EditLogMacro.reset(); }
  TLogFindDialog& Finder() { return *Log->FindDialogComponent(); }
  TLogReplaceDialog& Replacer() { return *Log->ReplaceDialogComponent(); }
};

TEST_F(EditLogSearch, SearchSelectsTheMatchAndPutsTheCaretPastIt) {
  struct TCase {
    const char* Before;
    const char* Flags;
    const char* Pattern;
    bool Found;
    const char* After;
  };
  const TCase Cases[] = {
      {"|cat cat\n", "D", "cat", true, "[cat| cat\n"},
      {"[cat| cat\n", "D", "cat", true, "cat [cat|\n"},
      {"cat [cat|\n", "", "cat", true, "cat |cat[\n"},
      {"cat |cat[\n", "", "cat", true, "|cat[ cat\n"},
      {"|ab\nb\n", "D", "b\n", true, "a[b\n|b\n"},
      {"|a\tb\n", "D", "\tb", true, "a[\tb|\n"},
      {"ab|c\nabc\n", "D", "x", false, "ab|c\nabc\n"},
      {"a[b|c\n", "D", "x", false, "ab|c\n"},
      {"|caT\n", "DC", "cat", false, "|caT\n"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Before + std::string(" / ") + C.Pattern);
    Load(C.Before);
    EXPECT_EQ(Log->Search(C.Pattern, OptionsOf(C.Flags)), C.Found);
    EXPECT_EQ(State(), C.After);
  }
}

// Replace and Replace All, across lines, changing the line count, replacing with nothing, with
// changes on one line and on neighbouring lines in both directions: the count, the text and the
// caret, and one undo step each way that restores the caret.
TEST_F(EditLogSearch, ReplaceCountsLeavesTheTextAsTheTableSaysAndUndoesInOneStep) {
  struct TCase {
    const char* Before;
    const char* Find;
    const char* With;
    const char* Flags;
    int32_t Count;
    const char* After;
  };
  const TCase Cases[] = {
      {"|aaa\n", "a", "ab", "DA", 3, "ababab|\n"},
      {"a|aa\n", "a", "ab", "DA", 2, "aabab|\n"},
      {"aaa|\n", "a", "ab", "A", 3, "|ababab\n"},
      {"aa|a\n", "a", "ab", "A", 2, "|ababa\n"},
      {"|x cat\ncat\n", "cat", "dog", "DA", 2, "x dog\ndog|\n"},
      {"|a\nb\na\n", "a\nb", "c", "DA", 1, "c|\na\n"},
      {"|concat cat\n", "cat", "dog", "DAW", 1, "concat dog|\n"},
      {"[A|bc a\n", "a", "x", "DCR", 1, "x|bc a\n"},
      {"|abc a\n", "a", "x", "DR", 1, "x|bc a\n"},
      {"|abc\n", "", "x", "DA", 0, "|abc\n"},
      {"|abc\n", "z", "x", "DA", 0, "|abc\n"},
      {"|abc\n", "b", "", "DA", 1, "a|c\n"},
      {"|a\nb\na\nb\n", "a\nb", "c", "DA", 2, "c\nc|\n"},
      {"|ab\nab\n", "b\na", "X\nY\nZ", "DA", 1, "aX\nY\nZ|b\n"},
      {"|aaa\nbab\n", "a", "", "DA", 4, "\nb|b\n"},
      {"|x\ny\n", "\n", "", "DA", 2, "xy|\n"},
      {"|x\nx\nx\n", "x\n", "y", "DA", 3, "yyy|\n"},
      {"x\nx\nx|\n", "x\n", "y", "A", 2, "|yyx\n"},
      {"|a-a\na-a\n", "a\na", "Z", "DA", 1, "a-Z|-a\n"},
      {"|a\nb\n", "b\n", "", "DA", 1, "a\n|"},
      {"|aa\nq\n", "a", "a\r\nb", "DA", 2, "a\nba\nb|\nq\n"},
      {"|--\n", "-", "x", "DAW", 1, "x|-\n"},
      {"|aa\n", "a", "aa", "DA", 2, "aaaa|\n"},
      // Matches that join lines one after another, and runs of them apart.
      {"|a\nb\nc\nd\n", "\n", "", "DA", 4, "abcd|\n"},
      {"a\nb\nc\nd\n|", "\n", "", "A", 4, "a|bcd\n"},
      {"|ab\nab\nx\nab\n", "b\n", "-", "DA", 3, "a-a-x\na-|\n"},
      {"ab\nab\nx\nab\n|", "b\n", "-", "A", 3, "a|-a-x\na-\n"},
      {"aa\nq\n|", "a", "a\nb", "A", 2, "|a\nba\nb\nq\n"},
      {"|a\nb\n", "\nb\n", "", "DA", 1, "a|\n"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Before + std::string(" / ") + C.Find + " -> " + C.With);
    Load(C.Before);
    const std::string Was = Text();
    const TCharPoint Caret = Log->CaretPos();
    EXPECT_EQ(Log->Replace(C.Find, C.With, OptionsOf(C.Flags)), C.Count);
    EXPECT_EQ(State(), C.After);
    if (C.Count == 0) continue;
    Log->Undo();
    EXPECT_EQ(Text(), Was);
    EXPECT_EQ(Log->CaretPos(), Caret);
    EXPECT_FALSE(Log->Lines().Modified());
    Log->Redo();
    EXPECT_EQ(State(), C.After);
    Log->Undo();
    EXPECT_FALSE(Log->Lines().CanUndo());
  }
  EXPECT_TRUE(WS.Dialogs().empty());
}

TEST_F(EditLogSearch, ReplaceButtonWithNothingFoundSaysSoInABox) {
  Load("|abc\n");
  Replacer().SetFindText("zz");
  Replacer().SetReplaceText("y");
  Replacer().SetOptions(OptionsOf("D"));
  Replacer().LastOption = frReplace;
  WS.AnswerDialog(mrOK);
  Replacer().DoReplace(nullptr);
  ASSERT_EQ(WS.Dialogs().size(), 1u);
  EXPECT_EQ(WS.Dialogs()[0].Msg, "Cannot find \"zz\".");
  EXPECT_EQ(Text(), "abc\n");
}

TEST_F(EditLogSearch, ReplaceAllIsOneUndoStepThatRestoresTheCaret) {
  Load("x\na|aa\nba\n");
  EXPECT_EQ(Log->Replace("a", "ab", OptionsOf("DA")), 3);
  EXPECT_EQ(Text(), "x\naabab\nbab\n");
  Log->Undo();
  EXPECT_EQ(State(), "x\na|aa\nba\n");
  Log->Redo();
  EXPECT_EQ(Text(), "x\naabab\nbab\n");
  EXPECT_FALSE(Log->Lines().CanRedo());
}

// More replacements than the history has items for: each used to be an item of its own, so the
// step was given up and could not be undone.
TEST_F(EditLogSearch, ReplaceAllBeyondTheHistoryLimitIsStillOneStep) {
  std::string Many;
  for (int I = 0; I < 70000; ++I) Many += "a;a\n";
  Log->SetMaxLines(0);  // a document's, not a log's
  Load("|" + Many);
  Play("Delete b");
  ASSERT_EQ(Log->Replace("a", "c", OptionsOf("DA")), 139999);
  EXPECT_EQ(Log->Lines().Get(69999), "c;c");
  EXPECT_LT(Log->Lines().UndoSize(), 70000 * 64) << "each changed line is kept once";
  Log->Undo();
  EXPECT_EQ(State(), "b|" + Many.substr(1));
  Log->Redo();
  EXPECT_EQ(Log->Lines().Get(0), "b;c");
  EXPECT_EQ(Log->Lines().Get(69999), "c;c");
  while (Log->Lines().CanUndo()) Log->Undo();
  EXPECT_EQ(State(), "|" + Many);
}

// Each match joins the line the previous ones built to the next: built once, not once per match,
// or this would copy some ten gigabytes.
TEST_F(EditLogSearch, ReplaceAllJoiningManyLinesBuildsTheLineOnce) {
  std::string Many, Joined;
  for (int I = 0; I < 200000; ++I) {
    Many += "ab\n";
    Joined += "ab";
  }
  Log->SetMaxLines(0);  // a document's, not a log's
  for (const char* Flags : {"DA", "A"}) {
    SCOPED_TRACE(Flags);
    Load(Flags[0] == 'D' ? "|" + Many : Many + "|");
    ASSERT_EQ(Log->Replace("\n", "", OptionsOf(Flags)), 200000);
    EXPECT_EQ(Text(), Joined + "\n");
    Log->Undo();
    EXPECT_EQ(Text(), Many);
  }
}

// A find text of carriage returns alone is an empty search, found at the caret every time.
TEST_F(EditLogSearch, ReplaceAllOfCarriageReturnsOnlyReplacesNothing) {
  Load("|ab\n");
  EXPECT_EQ(Log->Replace("\r", "x", OptionsOf("DA")), 0);
  EXPECT_EQ(Log->Replace("\r\r", "x", OptionsOf("DR")), 0);
  EXPECT_EQ(State(), "|ab\n");
}

TEST_F(EditLogSearch, GoToLineKeepsTheColumnAndIgnoresWhatIsNoNumber) {
  struct TCase {
    std::optional<std::string> Answer;
    const char* After;
  };
  const TCase Cases[] = {
      {"1", "ab|cd\nabcd\nx\n"},
      {"2", "abcd\nab|cd\nx\n"},
      {" 3 ", "abcd\nabcd\nx|\n"},
      {"0", "|abcd\nabcd\nx\n"},
      {"-5", "|abcd\nabcd\nx\n"},
      {"99", "abcd\nabcd\nx\n|"},
      {"-2147483648", "|abcd\nabcd\nx\n"},
      {"abc", "abcd\nab|cd\nx\n"},
      {"", "abcd\nab|cd\nx\n"},
      {std::nullopt, "abcd\nab|cd\nx\n"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Answer.value_or("(cancelled)"));
    Load("abcd\nabcd\nx\n");
    Log->ChangeCaretPos(CharX(2), 1, false);
    WS.MenuSide.AnswerInputQuery(C.Answer);
    Log->ShowGotoLineDialog();
    EXPECT_EQ(State(), C.After);
  }
  const auto& Q = WS.MenuSide.InputQueries().back();
  EXPECT_EQ(Q.Caption, "Go to Line:");
  EXPECT_EQ(Q.Prompt, "Line Number:");
  EXPECT_EQ(Q.Value, "");
}

TEST_F(EditLogSearch, FindThisWordSearchesForTheIdentifierAtTheCaretOrInTheSelection) {
  Load("cat| x cat\n");
  Log->FindThisWord();
  EXPECT_EQ(Finder().FindText(), "cat");
  EXPECT_EQ(State(), "cat x [cat|\n");

  Load("[x+y| a x\n");
  Log->FindThisWord();
  EXPECT_EQ(Finder().FindText(), "x");
  EXPECT_EQ(State(), "x+y a [x|\n");
}

TEST_F(EditLogSearch, FindNextWithNothingToFindOpensTheFindWindow) {
  Load("|ab ab\n");
  Log->FindNext();
  ASSERT_TRUE(LogFindDlg);
  EXPECT_TRUE(LogFindDlg->Visible());
  EXPECT_EQ(LogFindDlg->Caption(), "Find");
  EXPECT_EQ(State(), "|ab ab\n");
  LogFindDlg->FindText->SetText("ab");
  Log->FindNext();
  EXPECT_EQ(State(), "[ab| ab\n");
  Log->FindNext();
  EXPECT_EQ(State(), "ab [ab|\n");
}

TEST_F(EditLogSearch, TheComponentsActOnTheControlLastFocusedAndForgetOneThatGoes) {
  auto* Second = new TEditLog(Form);
  Second->SetParent(Form);
  Second->SetBounds(0, 200, 100, 50);
  Second->Lines().SetText("ab\n");
  Load("|ab\n");
  Finder().SetFindText("b");
  Replacer().SetFindText("b");
  Replacer().SetReplaceText("c");
  Second->SetFocus();
  Finder().DoFind(nullptr);
  EXPECT_TRUE(Second->AreaSelected());
  EXPECT_FALSE(Log->AreaSelected());

  delete Second;
  EXPECT_EQ(Finder().Target(), nullptr);
  Finder().DoFind(nullptr);
  Replacer().DoReplace(nullptr);
  EXPECT_EQ(Text(), "ab\n");
  EXPECT_EQ(State(), "|ab\n");
}

TEST_F(EditLogSearch, SearchesAndReplacesAreRecordedAndPlayedBackAsOperations) {
  Load("|a1 a2 a3 a4\n");
  Log->SetRecording(true);
  Log->Search("a", OptionsOf("D"));
  Log->Replace("a", "b", OptionsOf("DR"));
  Log->SetRecording(false);
  EXPECT_EQ(Text(), "b1 a2 a3 a4\n");
  // pbSearch (1), options frDown, the string; pbReplace (2), options, both strings.
  const std::string Want = std::string("\x01\x00\x5f\x00" "\x01\x00\x00\x00" "\x01\x00\x00\x00" "a", 13) +
                           std::string("\x02\x00\x5f\x00" "\x01\x02\x00\x00" "\x01\x00\x00\x00" "a" "\x01\x00\x00\x00" "b", 18);
  ASSERT_TRUE(::EditLogMacro);
  EXPECT_EQ(std::string(::EditLogMacro->Memory(), ::EditLogMacro->GetSize()), Want);

  Log->Playback();
  EXPECT_EQ(Text(), "b1 b2 a3 a4\n");
}

}  // namespace
