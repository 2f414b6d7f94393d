// Kills a process in the middle of a backup save and checks the target is never half a file.
#include "text/TempStrm.h"

#include "headless/ScratchDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

std::string Lines(const char* Word, size_t Bytes) {
  std::string Text;
  Text.reserve(Bytes + 64);
  for (size_t I = 0; Text.size() < Bytes; ++I) Text += std::string(Word) + " " + std::to_string(I) + "\n";
  return Text;
}

// Writes Content through a backup stream in 64 KiB pieces; the child process ends after Save.
pid_t StartSave(const std::string& Target, const std::string& Content) {
  pid_t Pid = fork();
  if (Pid == 0) {
    try {
      TBackupStream S(Target);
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

TEST(BackupCrashTest, KilledSaveLeavesWholeOldOrWholeNewTarget) {
  ScratchDir D;
  const std::string Target = D.Path("table.txt");
  const std::string Old = Lines("old", 3 << 20), New = Lines("new", 24 << 20);

  // An undisturbed save first: it both checks the outcome and tells how long a save takes here,
  // so that the kills below spread over the writing, the sync and the renames.
  D.Write("table.txt", Old);
  auto Start = std::chrono::steady_clock::now();
  int Status = 0;
  waitpid(StartSave(Target, New), &Status, 0);
  auto Whole = std::chrono::steady_clock::now() - Start;
  ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  ASSERT_TRUE(D.Read("table.txt") == New);
  ASSERT_TRUE(D.Read("table.txt.bak") == Old);

  constexpr int Kills = 12;
  for (int K = 0; K < Kills; ++K) {
    std::filesystem::remove_all(D.Dir());
    std::filesystem::create_directory(D.Dir());
    D.Write("table.txt", Old);
    pid_t Pid = StartSave(Target, New);
    std::this_thread::sleep_for(Whole * K / (Kills - 2));
    kill(Pid, SIGKILL);
    waitpid(Pid, &Status, 0);

    const std::string Now = D.Read("table.txt");
    SCOPED_TRACE("kill " + std::to_string(K) + " of " + std::to_string(Kills));
    ASSERT_TRUE(Now == Old || Now == New) << "target has " << Now.size() << " bytes";
    const std::string Backup = D.Read("table.txt.bak");
    EXPECT_TRUE(Backup == Old || (Backup == "<missing>" && Now == Old)) << "backup has " << Backup.size() << " bytes";
  }
}

}  // namespace
