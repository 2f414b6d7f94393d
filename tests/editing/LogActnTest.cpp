// Tests of the text command actions: which control they serve, what they run on it, and the
// result messages and captions they leave.
#include "editing/EditLog.h"
#include "editing/LogActn.h"
#include "editing/ResultPanel.h"
#include "headless/HeadlessTest.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/ResActn.h"
#include "platform/ShortCuts.h"
#include "text/CharPositions.h"
#include "text/KeyTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The smallest command for any text control.
class TAnyTextAction : public TLogAction {
public:
  explicit TAnyTextAction(TComponent* AOwner) : TLogAction(AOwner) {}

protected:
  // Empty because the tests only ask this action which targets it handles.
  void ExecuteTextTarget(TLog&) override {}
};

using TMaker = std::function<TTextAction*(TComponent*)>;
// Gives a table row a way to name an action type and build a fresh one for each run. The loops
// hold the result in a unique_ptr, so an action is gone before the next row starts.
template <class T>
TMaker Maker() {
  return [](TComponent* Owner) { return new T(Owner); };
}

// Two editors and one read-only text share a panel that collects result messages in Results.
// Editor starts with the focus; a test that needs another target moves it.
class LogActn : public HeadlessTest {
protected:
  LogActn() {
    Form->SetBounds(0, 0, 400, 300);
    Panel->SetBounds(0, 0, 400, 300);
    Panel->SetParent(Form);
    int32_t Top = 0;
    // The casts give the list one element type, since Viewer is a plain TLog. Tops of 0, 100 and
    // 200 with a height of 90 keep the three from overlapping.
    for (TLog* L : {static_cast<TLog*>(Editor), static_cast<TLog*>(Other), Viewer}) {
      L->SetBounds(0, Top, 300, 90);
      L->SetParent(Panel);
      Top += 100;
    }
    Form->Show();
    Editor->SetFocus();
  }
  // Lines separated by "\n", caret at (X, Y) in char columns.
  void Load(TEditLog& E, const std::string& Text, TPoint Caret = {}) {
    // The text goes in first because the caret position refers to it. Clearing the undo log
    // afterwards keeps the loading itself from being an undoable step.
    E.Lines().SetText(Text);
    E.Lines().ClearUndo();
    E.SetCaretPos(CharPoint(Caret));
  }

  // Initializers run in declaration order, before the constructor body: Form must exist to own
  // Panel, and Panel to own the three text controls.
  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TResultPanel* Panel = new TResultPanel(Form);
  TEditLog* Editor = new TEditLog(Panel);
  TEditLog* Other = new TEditLog(Panel);
  TLog* Viewer = new TLog(Panel);
};

// A target is accepted when it is of the action's kind, has the focus and, if the action is tied
// to a control, is that control. Each refusing row breaks one of these conditions.
TEST_F(LogActn, ServeOnlyTheFocusedTextControlOfTheirKind) {
  TTextSetBookMark EditorOnly(Form);
  TAnyTextAction AnyText(Form);
  struct TCase {
    const char* Name;
    TWinControl* Focus;
    TObject* Target;
    TWinControl* Control;  // the one control the actions are tied to, if any
    bool EditorCommand, TextCommand;
  } Cases[] = {
      {"focused editor", Editor, Editor, nullptr, true, true},
      {"focused read-only text", Viewer, Viewer, nullptr, false, true},
      {"editor without the focus", Other, Editor, nullptr, false, false},
      {"tied to this editor", Editor, Editor, Editor, true, true},
      {"tied to another editor", Editor, Editor, Other, false, false},
      {"not a text control", Editor, Panel, nullptr, false, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    C.Focus->SetFocus();
    ASSERT_TRUE(C.Focus->Focused());
    // Both actions are reused by all rows, so the tie is set every time; null removes the one left
    // by the row before.
    EditorOnly.SetControl(C.Control);
    AnyText.SetControl(C.Control);
    EXPECT_EQ(EditorOnly.HandlesTarget(C.Target), C.EditorCommand);
    EXPECT_EQ(AnyText.HandlesTarget(C.Target), C.TextCommand);
  }
}

// With the read-only text focused, an editor command finds no target: Execute returns false, the
// action ends up disabled, and no message is sent, not even the empty one that clears the last
// result.
TEST_F(LogActn, AreDisabledAndDoNothingWithoutAFocusedTarget) {
  TTextIncrement Increment(Form);
  Load(*Editor, "7\n", {1, 0});
  Viewer->SetFocus();
  EXPECT_FALSE(Increment.Execute());
  EXPECT_FALSE(Increment.Enabled());
  EXPECT_EQ(Editor->Lines().Get(0), "7");
  EXPECT_TRUE(Panel->Results.empty());

  // Executed from a menu it finds the focused editor, not the first one.
  Load(*Other, "7\n", {1, 0});
  Other->SetFocus();
  // The same action object recovers from being disabled. The caret stands behind the 7, at the end
  // of the line, and the number before it still counts.
  EXPECT_TRUE(Increment.Execute());
  EXPECT_TRUE(Increment.Enabled());
  EXPECT_EQ(Editor->Lines().Get(0), "7");
  EXPECT_EQ(Other->Lines().Get(0), "8");
}

// An empty message comes first and clears the old result; a complaint, if there is one, follows
// it. In "x 41 y" column 4 is just behind the 41, which becomes 42, while column 2 of "a   b" has
// blanks on both sides. The tab after "a" becomes seven blanks, which puts "b" in column 8.
TEST_F(LogActn, RunTheirCommandAfterClearingTheLastResult) {
  struct TCase {
    const char* Name;
    TMaker Make;
    const char* Text;
    TPoint Caret;
    const char* After;
    std::vector<std::string> Results;
  } Cases[] = {
      {"increment", Maker<TTextIncrement>(), "x 41 y", {4, 0}, "x 42 y", {""}},
      {"decrement", Maker<TTextDecrement>(), "x 41 y", {4, 0}, "x 40 y", {""}},
      {"increment on a blank", Maker<TTextIncrement>(), "a   b", {2, 0}, "a   b", {"", "No number to increment"}},
      {"decrement on a letter", Maker<TTextDecrement>(), "abc", {1, 0}, "abc", {"", "No number to decrement"}},
      {"remove tabs", Maker<TTextRemoveTabs>(), "a\tb", {0, 0}, "a       b", {""}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<TTextAction> Action(C.Make(Form));
    Load(*Editor, std::string(C.Text) + "\n", C.Caret);
    // Messages from earlier rows must go, as the whole list is compared.
    Panel->Results.clear();
    // True means the command was run, not that the text changed: the rows without a number expect
    // it too.
    ASSERT_TRUE(Action->Execute());
    EXPECT_EQ(Editor->Lines().Get(0), C.After);
    EXPECT_EQ(Panel->Results, C.Results);
  }
}

// The bookmark is set at (3, 1) and the caret moved to (7, 0). The exchange puts the caret at (3,
// 1) and should leave (7, 0) in the bookmark, which the later jump from (0, 0) confirms.
TEST_F(LogActn, BookmarkCommandsSetJumpToAndExchangeThePosition) {
  TTextSetBookMark Set(Form);
  TTextGoToBookMark GoTo(Form);
  TTextExchangeWithBookMark Exchange(Form);
  Load(*Editor, "first line\nsecond line\n", {3, 1});
  ASSERT_TRUE(Set.Execute());
  Editor->SetCaretPos(CharPoint(7, 0));
  ASSERT_TRUE(Exchange.Execute());
  EXPECT_EQ(Editor->CaretPos(), CharPoint(3, 1));
  Editor->SetCaretPos(CharPoint(0, 0));
  ASSERT_TRUE(GoTo.Execute());
  EXPECT_EQ(Editor->CaretPos(), CharPoint(7, 0));
}

// The key table and the action are each compared with the same literal, so a failure tells which
// of the two differs.
TEST_F(LogActn, TakeTheirShortCutsFromTheKeyTable) {
  struct TCase {
    const char* Name;
    TMaker Make;
    TKeyCommand Command;
    const char* ShortCut;
  } Cases[] = {
      {"set bookmark", Maker<TTextSetBookMark>(), TKeyCommand::SetBookMark, "Ctrl+B"},
      {"go to bookmark", Maker<TTextGoToBookMark>(), TKeyCommand::GotoBookMark, "Ctrl+Q"},
      {"exchange with bookmark", Maker<TTextExchangeWithBookMark>(), TKeyCommand::ExchangeWithBookMark, "Ctrl+Shift+B"},
      {"increment", Maker<TTextIncrement>(), TKeyCommand::Increment, "F11"},
      {"decrement", Maker<TTextDecrement>(), TKeyCommand::Decrement, "Shift+F11"},
      {"record", Maker<TTextRecordMacro>(), TKeyCommand::ToggleRecording, "Shift+F12"},
      {"play back", Maker<TTextPlayBackMacro>(), TKeyCommand::Playback, "F12"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<TTextAction> Action(C.Make(Form));
    EXPECT_EQ(ShortCutTextOf(C.Command), C.ShortCut);
    EXPECT_EQ(Action->ShortCut(), TextToShortCut(C.ShortCut));
  }
}

TEST_F(LogActn, RecordCaptionAndHintFollowTheFocusedEditorsRecording) {
  TTextRecordMacro Record(Form);
  TTextPlayBackMacro Play(Form);
  // Caption and hint are checked together because both must switch with the recording state.
  auto Shows = [&](bool Recording) {
    EXPECT_EQ(Record.Caption(), Recording ? "Stop &Recording" : "&Record KeyStrokes");
    EXPECT_EQ(Record.Hint(),
              Recording ? "Stop Recording|Stop recording keystrokes" : "Record|Start recording keystrokes");
  };
  Shows(false);
  Load(*Editor, "\n");
  // The action toggles: this run starts recording and the next one stops it. The caption follows
  // at once, without a call to Update.
  ASSERT_TRUE(Record.Execute());
  EXPECT_TRUE(Editor->Recording());
  Shows(true);
  WS.TypeText(*Form, "ab");
  ASSERT_TRUE(Record.Execute());
  EXPECT_FALSE(Editor->Recording());
  Shows(false);
  ASSERT_TRUE(Play.Execute());
  // The first "ab" was typed while recording, the second comes from playing it back.
  EXPECT_EQ(Editor->Lines().Get(0), "abab");

  // Started by other means, or left for an editor that is not recording, the caption catches up
  // at the next update.
  Editor->SetRecording(true);
  // SetRecording bypasses the action, so its caption is refreshed only by this call.
  Record.Update();
  Shows(true);
  Other->SetFocus();
  Record.Update();
  Shows(false);
  // Editor is still recording here, although the caption now describes Other; the test ends that
  // before it finishes.
  Editor->SetRecording(false);
}

}  // namespace
