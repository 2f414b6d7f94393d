// Kills a process in the middle of a save and checks the target is never half a file, and that a
// replacing save leaves nothing behind.
#include "text/TempStrm.h"

#include "headless/ScratchDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <thread>

namespace {

std::string Lines(const char* Word, size_t Bytes) {
  std::string Text;
  Text.reserve(Bytes + 64);
  for (size_t I = 0; Text.size() < Bytes; ++I) Text += std::string(Word) + " " + std::to_string(I) + "\n";
  return Text;
}

// Writes Content through a backup stream in 64 KiB pieces; the child process ends after Save.
pid_t StartSave(const std::string& Target, const std::string& Content, bool Backup) {
  pid_t Pid = fork();
  if (Pid == 0) {
    try {
      TBackupStream S(Target, Backup);
      constexpr size_t Piece = 64 * 1024;
      for (size_t At = 0; At < Content.size(); At += Piece)
        S.WriteBuffer(Content.data() + At, static_cast<int64_t>(std::min(Piece, Content.size() - At)));
      S.Save();
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  return Pid;
}

struct TCase {
  const char* Name;
  bool Backup;
  bool SecondLink;  // written in place: a kill may leave it mixed, but never without a whole old copy
};

// Shown in test output as its name.
void PrintTo(const TCase& C, std::ostream* Os) { *Os << C.Name; }

class BackupCrashTest : public testing::TestWithParam<TCase> {};

TEST_P(BackupCrashTest, KilledSaveLeavesWholeOldOrWholeNewTarget) {
  const TCase& C = GetParam();
  ScratchDir D;
  const std::string Target = D.Path("table.txt");
  const std::string Old = Lines("old", 3 << 20), New = Lines("new", 24 << 20);
  auto Reset = [&] {
    std::filesystem::remove_all(D.Dir());
    std::filesystem::create_directory(D.Dir());
    D.Write("table.txt", Old);
    if (C.SecondLink) std::filesystem::create_hard_link(Target, D.Path("link.txt"));
  };

  // An undisturbed save first: it both checks the outcome and tells how long a save takes here,
  // so that the kills below spread over the writing, the sync and the renames.
  Reset();
  auto Start = std::chrono::steady_clock::now();
  int Status = 0;
  waitpid(StartSave(Target, New, C.Backup), &Status, 0);
  auto Whole = std::chrono::steady_clock::now() - Start;
  ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  ASSERT_TRUE(D.Read("table.txt") == New);
  if (C.SecondLink) {
    ASSERT_TRUE(D.Read("link.txt") == New);
  }
  ASSERT_TRUE(D.Read("table.txt.bak") == (C.Backup ? Old : "<missing>"));
  ASSERT_EQ(D.Snapshot().size(), 1u + C.Backup + C.SecondLink) << "something was left behind";

  constexpr int Kills = 12;
  int LeftBehind = 0;
  for (int K = 0; K < Kills; ++K) {
    Reset();
    pid_t Pid = StartSave(Target, New, C.Backup);
    std::this_thread::sleep_for(Whole * K / (Kills - 2));
    kill(Pid, SIGKILL);
    waitpid(Pid, &Status, 0);

    SCOPED_TRACE("kill " + std::to_string(K) + " of " + std::to_string(Kills));
    const std::string Now = D.Read("table.txt");
    bool OldCopy = false;
    for (const auto& [Name, Content] : D.Snapshot())
      if (Name != "table.txt" && Name != "link.txt" && Content == Old) OldCopy = true;
    if (C.SecondLink) {
      EXPECT_TRUE(Now == Old || Now == New || OldCopy) << "target has " << Now.size() << " bytes and no old copy";
      EXPECT_EQ(D.Read("link.txt"), Now) << "the links parted";
    } else {
      ASSERT_TRUE(Now == Old || Now == New) << "target has " << Now.size() << " bytes";
      // A replacing save names its new version only right before renaming it over the target:
      // a kill in that instant leaves the whole new version behind, never a part of it.
      for (const auto& [Name, Content] : D.Snapshot()) {
        if (Name == "table.txt" || Name == "table.txt.bak") continue;
        EXPECT_TRUE(Content == New) << Name << " left behind with " << Content.size() << " bytes";
        ++LeftBehind;
      }
    }
    if (C.Backup) {
      const std::string Backup = D.Read("table.txt.bak");
      EXPECT_TRUE(Backup == Old || (Backup == "<missing>" && Now == Old)) << "backup has " << Backup.size() << " bytes";
    }
  }
  EXPECT_LE(LeftBehind, 1) << "new versions left behind by " << LeftBehind << " of " << Kills << " kills";
}

INSTANTIATE_TEST_SUITE_P(Saves, BackupCrashTest,
                         testing::Values(TCase{"KeepBackup", true, false}, TCase{"NoBackup", false, false},
                                         TCase{"InPlaceKeepBackup", true, true}, TCase{"InPlaceNoBackup", false, true}),
                         [](const testing::TestParamInfo<TCase>& I) { return std::string(I.param.Name); });

}  // namespace
