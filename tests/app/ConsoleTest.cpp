// Documents that fill from outside: a command run in a tab (output, input box, exit status,
// closing while it runs) and standard input.
#include "MainWindowFixture.h"

#include "app/CommandConsole.h"
#include "headless/HeadlessEdits.h"
#include "text/LogComboBox.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>

using namespace std::string_literals;

namespace {

// Runs real shell commands in tabs of the headless main window and checks the text, the input box,
// the modified mark and what closing asks. A test starts a command, enters lines and then calls
// RunUntil, which serves the descriptors and timers through which output and the exit status
// arrive. After that the tab's whole text can be compared. The standard input tests use the same
// helpers, but feed the tab from a replaced descriptor 0.
class ConsoleTest : public MainWindowTest {
protected:
  // Runs the loop's work (descriptors, the exit check's timer) until Done or 10 s have passed.
  bool RunUntil(const std::function<bool()>& Done) {
    // The limit is real time, since the commands are real processes. Done is asked before the
    // clock, so a condition met in the last round still counts.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Done()) {
      if (std::chrono::steady_clock::now() > Deadline) return false;
      WS.ServeHandles(20);
      WS.Advance(100);
    }
    return true;
  }
  // Gives null for a memo without a console, so the tests use the result only after RunCommand.
  TCommandConsole* Console(TFileMemo& M) {
    for (int32_t I = 0; I < M.ComponentCount(); ++I)
      if (auto* C = dynamic_cast<TCommandConsole*>(M.Components(I))) return C;
    return nullptr;
  }
  std::vector<std::string> Text(TFileMemo& M) {
    std::vector<std::string> L;
    for (int32_t I = 0; I < M.Lines().Count(); ++I) L.push_back(M.Lines().Get(I));
    return L;
  }
  void Enter(TFileMemo& M, const std::string& Line) {
    auto& Box = dynamic_cast<TLogComboBox&>(*M.ComboBox());
    EntryOf(Box).Type(Line);
    WS.PressKey(*Form, VK_RETURN);
  }
};

TEST_F(ConsoleTest, OutputAndErrorsComeLineByLineThenTheExitStatus) {
  // The pause splits one line over two writes: "part" has to wait for "ial" and its line end to
  // become "partial".
  Form->RunCommand("printf 'out\\npart'; sleep 0.2; printf 'ial\\n'; echo err >&2; pwd; exit 3", Dir);
  TFileMemo& M = Active();
  EXPECT_EQ(Captions(), "printf 'out\\npart'; sleep 0.2; printf 'ial\\n'; echo err >&2; pwd; exit 3");
  ASSERT_TRUE(RunUntil([&] { return !Console(M)->Running(); }));
  EXPECT_EQ(Text(M), (std::vector<std::string>{"out", "partial", "err", Dir, "[exit status 3]"}));
  EXPECT_FALSE(M.AcceptingInput());
  EXPECT_FALSE(M.Lines().Modified());
  EXPECT_TRUE(M.FileName().empty());
}

TEST_F(ConsoleTest, EnteredLinesGoToTheCommandAndComeBack) {
  Form->RunCommand("cat", "");
  TFileMemo& M = Active();
  ASSERT_TRUE(M.AcceptingInput());
  Enter(M, "one");
  Enter(M, "two");
  // Four lines are the two echoes and cat's two copies.
  ASSERT_TRUE(RunUntil([&] { return M.Lines().Count() >= 4; }));
  // The echo of each line comes at once, cat's copy when it has read it.
  EXPECT_EQ(M.Lines().Get(0), "one");
  std::vector<std::string> Back;
  for (const std::string& L : Text(M)) Back.push_back(L);
  // Sorted, so that it does not matter how cat's copies fall between the echoes.
  std::sort(Back.begin(), Back.end());
  EXPECT_EQ(Back, (std::vector<std::string>{"one", "one", "two", "two"}));

  // Noted while the command runs, because the console is gone once the tab has closed.
  const pid_t Pid = Console(M)->ProcessId();
  ASSERT_GT(Pid, 0);
  WS.AnswerDialog(mrNo);
  Form->CloseMemo(&M);
  EXPECT_EQ(WS.Dialogs().back().Msg, "The command is still running. End it?");
  ASSERT_EQ(TabCount(), 1) << "No keeps the tab and the command";
  EXPECT_TRUE(Console(M)->Running());
  WS.AnswerDialog(mrYes);
  Form->CloseMemo(&M);
  EXPECT_EQ(Captions(), "[Untitled]");
  EXPECT_EQ(Questions(), std::vector<std::string>(2, "The command is still running. End it?"))
      << "nothing asks about saving the output";
  // Collected: no zombie is left.
  EXPECT_EQ(waitpid(Pid, nullptr, WNOHANG), -1);
  // Signal 0 sends nothing and only asks whether the process exists.
  EXPECT_EQ(kill(Pid, 0), -1);
}

// Output and the echo of entered lines are no unsaved edits of the user's, until a file holds
// the text: then newer output makes it differ from that file.
TEST_F(ConsoleTest, OutputIsNoUnsavedEditUntilTheTextIsSaved) {
  Form->RunCommand("cat", "");
  TFileMemo& M = Active();
  Enter(M, "one");
  ASSERT_TRUE(RunUntil([&] { return M.Lines().Count() >= 2; }));
  EXPECT_FALSE(M.Lines().Modified());
  WS.MenuSide.AnswerFileDialog({Path("console.txt")});
  M.SaveAs();
  EXPECT_FALSE(M.Lines().Modified());
  Enter(M, "two");
  ASSERT_TRUE(RunUntil([&] { return M.Lines().Count() >= 4; }));
  EXPECT_TRUE(M.Lines().Modified());
  // The answers are used in the order of the questions: yes to ending the command, then no to
  // saving the file.
  WS.AnswerDialog(mrYes);
  WS.AnswerDialog(mrNo);
  Form->CloseMemo(&M);
  EXPECT_EQ(Questions(), (std::vector<std::string>{"The command is still running. End it?",
                                                   "File " + Path("console.txt") + " has been modified. Save file?"}));
  EXPECT_EQ(Captions(), "[Untitled]");
}

// A mark the user set by hand outlives the command.
TEST_F(ConsoleTest, ModifiedMarkSetWhileRunningIsKept) {
  Form->RunCommand("echo out", "");
  TFileMemo& M = Active();
  // Set before the loop first runs, so both the output and the exit status arrive with the mark
  // already there.
  M.Lines().SetModified(true);
  ASSERT_TRUE(RunUntil([&] { return !Console(M)->Running(); }));
  EXPECT_EQ(Text(M), (std::vector<std::string>{"out", "[exit status 0]"}));
  EXPECT_TRUE(M.Lines().Modified());
}

TEST_F(ConsoleTest, LinesWaitWhileTheCommandDoesNotRead) {
  Form->RunCommand("sleep 30", "");
  TFileMemo& M = Active();
  // A Linux pipe holds 65536 bytes by default and sleep reads none of them, so of the 200000 bytes
  // entered at least 134464 must stay queued.
  const std::string Big(100000, 'x');
  Enter(M, Big);
  Enter(M, Big);
  TCommandConsole& C = *Console(M);
  EXPECT_GT(C.Queued(), 0u) << "more than a pipe holds is queued, not written blocking";
  const pid_t Pid = C.ProcessId();
  // No RunUntil follows: when Terminate returns, the process must already be collected and its
  // last line written.
  C.Terminate();
  EXPECT_FALSE(C.Running());
  EXPECT_EQ(waitpid(Pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(M.Lines().Get(M.Lines().Count() - 1), "[ended by signal 15: Terminated]");
}

TEST_F(ConsoleTest, CommandThatClosesItsInputStopsTheBox) {
  Form->RunCommand("exec 0<&-; echo closed; sleep 1", "");
  TFileMemo& M = Active();
  // The shell prints "closed" only after closing its input. A line entered earlier could still fit
  // into the pipe without an error.
  ASSERT_TRUE(RunUntil([&] { return M.Lines().Count() > 0; }));
  Enter(M, "lost");
  EXPECT_FALSE(M.AcceptingInput());
  ASSERT_TRUE(RunUntil([&] { return !Console(M)->Running(); }));
  // The message stands before "lost" because the failed write is reported before the line's echo
  // is added.
  EXPECT_EQ(Text(M), (std::vector<std::string>{"closed", "[the command no longer reads its input: Broken pipe]", "lost",
                                               "[exit status 0]"}));
}

TEST_F(ConsoleTest, CtrlDEntersTheTypedLineThenClosesTheInput) {
  // cat ends only at the end of its input, so "cat ended" shows that Ctrl+D really closed it.
  Form->RunCommand("cat; echo 'cat ended'", "");
  TFileMemo& M = Active();
  Enter(M, "one");
  EntryOf(dynamic_cast<TLogComboBox&>(*M.ComboBox())).Type("two");
  WS.PressKey(*Form, VK_A + ('D' - 'A'), {ssCtrl});
  EXPECT_FALSE(M.AcceptingInput());
  // Until the command has ended, its output is read-only.
  ASSERT_TRUE(Console(M)->Running());
  EXPECT_THROW(M.InsertString("x"), EAbort);
  EXPECT_EQ(Text(M), (std::vector<std::string>{"one", "two"}));
  ASSERT_TRUE(RunUntil([&] { return !Console(M)->Running(); }));
  EXPECT_EQ(Text(M), (std::vector<std::string>{"one", "two", "one", "two", "cat ended", "[exit status 0]"}));
  // Once the command has ended the text can be edited like any other, and an edit counts as a
  // change.
  M.InsertString("x");
  EXPECT_TRUE(M.Lines().Modified());
}

TEST_F(ConsoleTest, BadCommandsAreReported) {
  EXPECT_THROW(Form->RunCommand("  ", ""), EReportException);
  // Unlike the blank command, which raises an exception, a bad directory still opens a tab, and
  // the reason is its first line.
  Form->RunCommand("true", Path("no such directory"));
  TFileMemo& M = Active();
  EXPECT_NE(M.Lines().Get(0).find("The command could not be started"), std::string::npos);
  EXPECT_FALSE(Console(M)->Running());
}

// Standard input as a pipe (or a terminal), put in place of the test's own for one test.
class StdinTest : public ConsoleTest {
protected:
  ~StdinTest() override {
    dup2(Saved, STDIN_FILENO);
    close(Saved);
  }
  // Takes over Fd: after the copy, descriptor 0 is the only one left for that end.
  void Replace(int Fd) {
    dup2(Fd, STDIN_FILENO);
    close(Fd);
  }
  int Saved = dup(STDIN_FILENO);
};

TEST_F(StdinTest, PipeFillsAnUntitledUnmodifiedTab) {
  int P[2];
  ASSERT_EQ(pipe(P), 0);
  Replace(P[0]);
  // The s suffix keeps the text after the zero byte, where a plain literal would be cut off.
  const std::string Data = "1\n2\r\n\xff\xfe\nnul\0byte\nlone\rcr\nlast"s;
  ASSERT_EQ(write(P[1], Data.data(), Data.size()), static_cast<ssize_t>(Data.size()));
  Form->OpenStandardInput();
  EXPECT_EQ(Captions(), "[stdin]");
  TFileMemo& M = Active();
  // The sixth line is "last", shown although it has no line end and the pipe is still open.
  ASSERT_TRUE(RunUntil([&] { return M.Lines().Count() == 6; }));
  EXPECT_FALSE(M.Lines().Modified());
  // Closing the only write end is what ends the input, and only then does the tab stop being
  // read-only.
  close(P[1]);
  ASSERT_TRUE(RunUntil([&] { return !M.Lines().ReadOnly(); }));
  EXPECT_FALSE(M.Lines().Modified());
  // Only a line feed ends a line: carriage returns, the zero byte and bytes that are not UTF-8
  // stay as they came.
  EXPECT_EQ(Text(M), (std::vector<std::string>{"1", "2\r", "\xff\xfe", "nul\0byte"s, "lone\rcr", "last"}));
  EXPECT_TRUE(M.FileName().empty());
  EXPECT_EQ(M.MaxLines(), 0);
}

TEST_F(StdinTest, TerminalIsRefused) {
  int Master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(Master, 0);
  // The terminal's other side can be opened only after it has been granted and unlocked.
  ASSERT_EQ(grantpt(Master), 0);
  ASSERT_EQ(unlockpt(Master), 0);
  int Terminal = open(ptsname(Master), O_RDWR | O_NOCTTY);
  ASSERT_GE(Terminal, 0);
  Replace(Terminal);
  EXPECT_THROW(Form->OpenStandardInput(), EReportException);
  EXPECT_EQ(Captions(), "[Untitled]");
  close(Master);
}

}  // namespace
