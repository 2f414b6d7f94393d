// Tests of the GTK clipboard with other programs: large blocks both ways, text formats, an owner that never answers.
#include "GtkTest.h"
#include "gtk/support/GtkManyFormatsOwner.h"
#include "gtk/support/GtkSilentOwner.h"
#include "headless/ScratchDir.h"
#include "platform/gtk/GtkWidgetSet.h"

#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Timers.h"
#include "text/Huge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Tests the clipboard against real programs and against owners inside this process. A helper
// starts a program with its standard input and output on scratch files, while the fixture's timer
// keeps the bounded wait from sleeping through its limit. The tests put a block on the clipboard
// or let another owner take it, run the loop until the other side has finished or its format is
// listed, and then compare bytes. The loop has to run while another program pastes, because GTK
// answers selection requests from it.
extern char** environ;

namespace {

std::string ReadFile(const std::string& Name) {
  std::ifstream In(Name, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

void WriteFile(const std::string& Name, const std::string& Data) {
  std::ofstream(Name, std::ios::binary) << Data;
}

// The length comes from Size, so NUL bytes in the block, a closing one included, stay in the
// result.
std::string Bytes(const TGHandle& H) { return std::string(H.Base() ? H.Base() : "", H.Size()); }

// Another program on the display, with its standard input and output on files; its chatter is dropped.
class TProgram {
public:
  TProgram(std::vector<std::string> Args, const std::string& In, const std::string& Out) {
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // The child opens these files itself. In must exist beforehand, as O_RDONLY creates nothing;
    // Out is created or emptied.
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, In.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> Argv;
    // The pointers lead into the strings of Args, which live until the constructor ends;
    // posix_spawnp needs a null pointer after the last one.
    for (std::string& A : Args) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    if (posix_spawnp(&FPid, Argv[0], &Actions, nullptr, Argv.data(), environ) != 0) FPid = -1;
    posix_spawn_file_actions_destroy(&Actions);
  }
  ~TProgram() {
    // A positive FPid means a child not yet reaped. The test also keeps -1 away from kill, where
    // it would address every process this one may signal.
    if (FPid <= 0) return;
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
  }
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;

  // Polls without blocking and reaps the child once it has ended. ExitedWell tells something only
  // after this has returned false, because the exit status is read here.
  bool Running() {
    if (FPid <= 0) return false;
    int Status = 0;
    if (waitpid(FPid, &Status, WNOHANG) != FPid) return true;
    // Once reaped, the number may go to another process, so the destructor must not signal it.
    FPid = -1;
    FExitedWell = WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
    return false;
  }
  bool ExitedWell() const { return FExitedWell; }

private:
  pid_t FPid = -1;
  bool FExitedWell = false;
};

class GtkClipboard : public GtkTest {
protected:
  GtkClipboard() {
    InstallHandleClipboard();
    // Keeps the loop waking while the tests wait for other programs.
    Ticker = std::make_unique<TTimer>(nullptr);
    Ticker->SetInterval(10);
    Ticker->OnTimer = [](TObject*) {};
  }
  ~GtkClipboard() override {
    Ticker.reset();
  }
  // Runs the loop until Done, for at most 30 seconds; false when that was not enough.
  template <class F>
  bool LoopUntil(F&& Done) {
    auto Limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Done()) {
      // The limit is tested only between waits, so it relies on the ticker to wake AppWaitMessage.
      if (std::chrono::steady_clock::now() > Limit) return false;
      Gtk.AppWaitMessage();
    }
    return true;
  }

  std::unique_ptr<TTimer> Ticker;
  ScratchDir Scratch;
  std::string InFile = Scratch.Path("clipboard-in");
  std::string OutFile = Scratch.Path("clipboard-out");
};

TEST_F(GtkClipboard, ALargeBlockGoesOverWholeToThisProgramAndToOthers) {
  std::string Text;
  Text.reserve(50 << 20);
  // Numbered lines make a lost or swapped piece visible, and the two-byte character keeps the text
  // from being plain ASCII. It ends at 52,428,800 bytes or just above.
  for (int I = 0; Text.size() < (50u << 20); ++I) Text += Format("%d\tcolumn \xC3\xA9\n", I);
  TGHandle Block;
  Block.SetSize(Text.size());
  std::memcpy(Block.Base(), Text.data(), Text.size());
  Block.CopyToClipboard(CF_PREFTEXT);
  EXPECT_EQ(Block.Size(), 0u);

  TGHandle Back;
  Back.SetFromClipboard(CF_PREFTEXT);
  // The block read back has one byte more than was put in, a closing NUL; xclip below gets the
  // text without it.
  ASSERT_EQ(Back.Size(), Text.size() + 1);
  EXPECT_TRUE(std::memcmp(Back.Base(), Text.data(), Text.size()) == 0);
  EXPECT_EQ(Back.Base()[Text.size()], '\0');

  WriteFile(InFile, "");
  TProgram Xclip({"xclip", "-o", "-selection", "clipboard"}, InFile, OutFile);
  ASSERT_TRUE(LoopUntil([&] { return !Xclip.Running(); }));
  EXPECT_TRUE(Xclip.ExitedWell());
  std::string Pasted = ReadFile(OutFile);
  EXPECT_EQ(Pasted.size(), Text.size());
  EXPECT_TRUE(Pasted == Text);
}

TEST_F(GtkClipboard, TextOfferedByAnotherProgramArrivesAsUtf8) {
  struct TCase {
    std::string Target;
    std::string Offered;
    std::string Received;
  };
  // STRING carries Latin-1, so byte E9 arrives as C3 A9 and FF as C3 BF. The two UTF-8 targets
  // arrive unchanged.
  const TCase Cases[] = {
      {"UTF8_STRING", "caf\xC3\xA9\tx\n", "caf\xC3\xA9\tx\n"},
      {"STRING", "caf\xE9 \xFF", "caf\xC3\xA9 \xC3\xBF"},
      {"text/plain;charset=utf-8", "\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Target);
    // Our own offer, told apart from the other program's by its format.
    Clipboard().SetBlock("application/x-quillpad-test", TClipboardBlock{});
    WriteFile(InFile, C.Offered);
    // With -quiet xclip stays in the foreground, so the process started here is the clipboard's
    // owner and the destructor ends it.
    TProgram Xclip({"xclip", "-i", "-quiet", "-selection", "clipboard", "-t", C.Target}, InFile, OutFile);
    ASSERT_TRUE(LoopUntil([&] {
      std::vector<TClipboardFormat> F = Clipboard().Formats();
      return std::find(F.begin(), F.end(), C.Target) != F.end();
    }));
    EXPECT_TRUE(Clipboard().HasText());
    TGHandle Block;
    Block.SetFromClipboard(CF_PREFTEXT);
    EXPECT_EQ(Bytes(Block), C.Received + '\0');
  }
}

TEST_F(GtkClipboard, AnOwnerThatNeverAnswersGivesNoDataAndDoesNotFreezeTheLoop) {
  PrimarySelection().SetAsText("selected");
  ASSERT_EQ(PrimarySelection().GetAsText(), "selected");
  TSilentClipboardOwner Owner;

  // While the read waits, timers run; a read they start is refused, even from an owner that answers.
  int Ticks = 0;
  bool NestedGotData = false;
  TTimer During(nullptr);
  During.SetInterval(100);
  During.OnTimer = [&](TObject*) {
    ++Ticks;
    // One success in any tick sticks, so a later refusal cannot hide it.
    NestedGotData = NestedGotData || PrimarySelection().GetBlock(CF_PREFTEXT).has_value();
  };
  EXPECT_FALSE(Clipboard().GetBlock(CF_PREFTEXT));
  // Stopped before the reads below, which would otherwise run with nested reads inside them.
  During.SetEnabled(false);
  EXPECT_GT(Ticks, 0);
  EXPECT_FALSE(NestedGotData);

  // The silent owner is not asked again, and pasting gives an empty text.
  EXPECT_FALSE(Clipboard().HasText());
  TGHandle Block;
  Block.SetFromClipboard(CF_PREFTEXT);
  EXPECT_EQ(Bytes(Block), std::string(1, '\0'));
  EXPECT_EQ(PrimarySelection().GetAsText(), "selected");
}

TEST_F(GtkClipboard, HundredsOfFormatsAreListedInOrderAndEachGivesItsOwnBytes) {
  TManyFormatsOwner Owner("application/x-quillpad-format-", 300, 298);
  std::vector<TClipboardFormat> Ours;
  // The list may hold targets besides the owner's, so only names with its prefix are compared.
  for (const TClipboardFormat& F : Clipboard().Formats())
    if (F.starts_with("application/x-quillpad-format-")) Ours.push_back(F);
  EXPECT_EQ(Ours, Owner.Names());
  std::optional<TClipboardBlock> Last = Clipboard().GetBlock(Owner.Names()[299]);
  ASSERT_TRUE(Last);
  // The answer has a NUL in its middle, so the string is built from the size and not from the
  // pointer alone.
  EXPECT_EQ(std::string(Last->Data.get(), Last->Size), TManyFormatsOwner::Answer(299));
  EXPECT_FALSE(Clipboard().GetBlock(Owner.Names()[298]));
}

}  // namespace
