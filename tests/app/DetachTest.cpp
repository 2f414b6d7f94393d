// Tests of starting detached processes: what they report, arguments, and children left behind.
#include "app/Detach.h"

#include "headless/ScratchDir.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

extern char** environ;

namespace {

// Processes this thread started that have not been collected, running or ended.
std::set<pid_t> Children() {
  std::ifstream In("/proc/self/task/" + std::to_string(gettid()) + "/children");
  std::set<pid_t> Result;
  for (pid_t P; In >> P;) Result.insert(P);
  return Result;
}

std::set<pid_t> NewSince(const std::set<pid_t>& Before) {
  std::set<pid_t> New;
  std::ranges::set_difference(Children(), Before, std::inserter(New, New.end()));
  return New;
}

// Polls (for at most a few seconds) until Done holds.
template <typename F>
bool Eventually(F Done) {
  for (int I = 0; I < 5000; ++I) {
    if (Done()) return true;
    usleep(1000);
  }
  return Done();
}

pid_t StartShell(const std::string& Command) {
  const char* Argv[] = {"sh", "-c", Command.c_str(), nullptr};
  pid_t Pid = 0;
  EXPECT_EQ(posix_spawn(&Pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(Argv), environ), 0);
  return Pid;
}

class DetachTest : public ::testing::Test {
protected:
  DetachTest() {
    sigaction(SIGCHLD, nullptr, &SavedAction);
  }
  // Other tests wait for children of their own; the child-exit handler would take them.
  ~DetachTest() override {
    sigaction(SIGCHLD, &SavedAction, nullptr);
  }

  std::string Script(const std::string& Name, const std::string& Body, mode_t Mode = 0755) const {
    const std::string Path = Dir + "/" + Name;
    std::ofstream(Path) << "#!/bin/sh\n" << Body << "\n";
    chmod(Path.c_str(), Mode);
    return Path;
  }

  ScratchDir Scratch;
  std::string Dir = Scratch.Dir();
  struct sigaction SavedAction {};
  std::set<pid_t> Before = Children();
};

TEST_F(DetachTest, ProgramsThatCannotStartGiveFalseWithTheReason) {
  const struct {
    std::string App;
    int Errno;
  } Cases[] = {{"qp-no-such-program-anywhere", ENOENT},
               {Dir + "/missing", ENOENT},
               {Script("plain", "exit 0", 0644), EACCES},
               {Dir, EACCES}};
  EXPECT_FALSE(Detach1("", "x"));
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.App);
    errno = 0;
    EXPECT_FALSE(Detach1(C.App, "x"));
    EXPECT_EQ(errno, C.Errno);
  }
  EXPECT_TRUE(Eventually([&] { return NewSince(Before).empty(); }));
}

// The argument list holds the one argument, or nothing at all for an empty one.
TEST_F(DetachTest, ArgumentIsPassedAloneOrNotAtAll) {
  const std::string Out = Dir + "/out";
  const std::string App = Script("args", "printf '%s:%s' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"" + Out + "\"");
  const struct {
    std::string Argument, Expected;
  } Cases[] = {{"", "0:"}, {"a b.fit", "1:a b.fit"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Argument);
    std::filesystem::remove(Out);
    EXPECT_TRUE(Detach1(App, C.Argument));
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(Out); }));
    std::ifstream In(Out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), C.Expected);
  }
  EXPECT_TRUE(Eventually([&] { return NewSince(Before).empty(); }));
}

// A program found along PATH that is still running is a success; when it ends it is collected.
TEST_F(DetachTest, RunningProgramIsCollectedWhenItEnds) {
  ASSERT_TRUE(Detach1("sleep", "30"));
  const std::set<pid_t> Started = NewSince(Before);
  ASSERT_EQ(Started.size(), 1u);
  kill(*Started.begin(), SIGTERM);
  EXPECT_TRUE(Eventually([&] { return NewSince(Before).empty(); })) << "a zombie is left";
}

// Signals coalesce: children ending together must all be collected, not one per signal.
TEST_F(DetachTest, ChildrenEndingTogetherAreAllCollected) {
  const std::string Go = Dir + "/go";
  const std::string App = Script("wait", "while [ ! -e '" + Go + "' ]; do sleep 0.02; done");
  for (int I = 0; I < 6; ++I) ASSERT_TRUE(Detach1(App, ""));
  EXPECT_EQ(NewSince(Before).size(), 6u);
  std::ofstream(Go) << "";
  EXPECT_TRUE(Eventually([&] { return NewSince(Before).empty(); })) << NewSince(Before).size() << " zombies left";
}

// Other code waits for children of its own (the background removal of an old backup): the
// handler must leave them to it.
TEST_F(DetachTest, ChildrenStartedElsewhereAreLeftToTheirOwner) {
  const pid_t Other = StartShell("sleep 0.3; exit 5");
  ASSERT_TRUE(Detach1("sleep", "0.1"));
  int Status = 0;
  ASSERT_EQ(waitpid(Other, &Status, 0), Other) << "the child-exit handler took it: " << strerror(errno);
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 5);
  EXPECT_TRUE(Eventually([&] { return NewSince(Before).empty(); }));
}

TEST_F(DetachTest, ProgramThatSucceedsAtOnceGivesTrue) {
  EXPECT_TRUE(Detach1("true", ""));
  EXPECT_TRUE(Eventually([&] { return NewSince(Before).empty(); }));
}

// A child that has ended by the time it is looked at reports its exit status, whether the look
// collects it or the child-exit handler got there first.
TEST_F(DetachTest, EndedChildGivesTrueOnlyForExitStatusZero) {
  const struct {
    const char* Command;
    bool Expected;
  } Cases[] = {{"exit 0", true}, {"exit 3", false}, {"exit 127", false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Command);
    const pid_t Child = StartShell(C.Command);
    siginfo_t Info{};
    waitid(P_PID, Child, &Info, WEXITED | WNOWAIT);
    EXPECT_EQ(CheckStartedChild(Child), C.Expected);
  }
  EXPECT_TRUE(Eventually([&] { return NewSince(Before).empty(); }));
}

}  // namespace
