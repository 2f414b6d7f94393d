// Tests of TBackupStream: backups, permissions, symbolic links and failures that must not harm the target.
#include "text/TempStrm.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "headless/ChildProcess.h"
#include "headless/ScratchDir.h"
#include "headless/SmallDisk.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& Path) {
  struct stat St;
  return stat(Path.c_str(), &St) == 0 ? St.st_mode & 07777 : 0;
}

void SaveThrough(const std::string& FileName, const std::string& Content) {
  TBackupStream S(FileName);
  S.WriteBuffer(Content.data(), static_cast<int64_t>(Content.size()));
  S.Save();
}

class TempStrmTest : public testing::Test {
protected:
  ScratchDir D;
  std::string Target = D.Path("doc.txt");
  using Files = std::map<std::string, std::string>;
};

TEST_F(TempStrmTest, SaveKeepsPermissionsAndBacksUpOldContent) {
  struct Case {
    mode_t Old, New;
  };
  // A set-user-id bit is not handed on: the new file belongs to whoever saved it.
  const Case Cases[] = {{0640, 0640}, {0604, 0604}, {0755, 0755}, {04755, 0755}, {02770, 0770}};
  for (const auto& C : Cases) {
    D.Write("doc.txt", "old\n");
    fs::remove(Target + ".bak");
    chmod(Target.c_str(), C.Old);
    {
      TBackupStream S(Target);
      S.WriteBuffer("new\n", 4);
      // The new version has no name until Save: a crash now leaves nothing behind.
      EXPECT_EQ(D.Snapshot(), (Files{{"doc.txt", "old\n"}})) << "target touched or litter before Save";
      EXPECT_EQ(S.TmpName(), "");
      S.Save();
    }
    EXPECT_EQ(D.Snapshot(), (Files{{"doc.txt", "new\n"}, {"doc.txt.bak", "old\n"}}));
    EXPECT_EQ(ModeOf(Target), C.New) << std::oct << C.Old;
  }
}

TEST_F(TempStrmTest, NewFileGetsWhatTheUmaskLeavesAndHasNoBackup) {
  for (mode_t Mask : {022, 077, 002}) {
    mode_t Was = umask(Mask);
    SaveThrough(Target, "first\n");
    umask(Was);
    EXPECT_EQ(D.Snapshot(), (Files{{"doc.txt", "first\n"}}));
    EXPECT_EQ(ModeOf(Target), 0666u & ~Mask) << std::oct << Mask;
    fs::remove(Target);
  }
}

// The named temporary file, where the file system keeps no unnamed ones.
TEST_F(TempStrmTest, TmpFileHandleForMakesAFreshOwnerOnlyFileBesideTheName) {
  std::string First, Second;
  int A = TmpFileHandleFor(Target, First), B = TmpFileHandleFor(Target, Second);
  close(A);
  close(B);
  EXPECT_NE(First, Second);
  for (const std::string& Name : {First, Second}) {
    EXPECT_EQ(Name.size(), Target.size() + 6);
    EXPECT_EQ(Name.compare(0, Target.size(), Target), 0) << Name;
    EXPECT_EQ(ModeOf(Name), 0600u);
  }
  EXPECT_THROW(TmpFileHandleFor(D.Path("missing/doc.txt"), First), EOSError);
}

TEST_F(TempStrmTest, SavingTwiceBacksUpTheFirstSave) {
  D.Write("doc.txt", "old");
  SaveThrough(Target, "first");
  SaveThrough(Target, "second");
  EXPECT_EQ(D.Snapshot(), (Files{{"doc.txt", "second"}, {"doc.txt.bak", "first"}}));
}

// A large old backup is moved aside and freed by a background process; in the end nothing of
// it is left and the new backup is in place.
TEST_F(TempStrmTest, LargeOldBackupIsReplacedAndFreedWithoutLitter) {
  D.Write("doc.txt", "current");
  D.Write("doc.txt.bak", "");
  ASSERT_EQ(truncate(D.Path("doc.txt.bak").c_str(), 40 << 20), 0);  // sparse: large, cheap
  SaveThrough(Target, "next");
  EXPECT_EQ(D.Read("doc.txt"), "next");
  EXPECT_EQ(D.Read("doc.txt.bak"), "current");
  Files Expected{{"doc.txt", "next"}, {"doc.txt.bak", "current"}};
  for (int I = 0; I < 500 && D.Snapshot() != Expected; ++I) usleep(10000);
  EXPECT_EQ(D.Snapshot(), Expected);
}

TEST_F(TempStrmTest, DestroyWithoutSaveLeavesTargetAndRemovesTemporaryFile) {
  D.Write("doc.txt", "old");
  {
    TBackupStream S(Target);
    S.WriteBuffer("partial", 7);
    EXPECT_EQ(D.Snapshot(), (Files{{"doc.txt", "old"}}));
  }
  EXPECT_EQ(D.Snapshot(), (Files{{"doc.txt", "old"}}));
}

TEST_F(TempStrmTest, UndeletableStaleBackupStopsSaveBeforeTargetIsTouched) {
  D.Write("doc.txt", "old");
  fs::create_directory(D.Path("doc.txt.bak"));
  D.Write("doc.txt.bak/keep", "k");
  TBackupStream S(Target);
  S.WriteBuffer("new", 3);
  try {
    S.Save();
    FAIL() << "saved over an undeletable backup";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Can't delete old backup file " + Target + ".bak");
  }
  EXPECT_EQ(D.Read("doc.txt"), "old");
  EXPECT_EQ(D.Read("doc.txt.bak/keep"), "k");
}

// Saving through a link replaces the file at the end of the chain and leaves every link as it was.
TEST_F(TempStrmTest, SymbolicLinkTargetUpdatesTheRealFile) {
  struct Case {
    const char* Name;
    std::map<std::string, std::string> Links;  // link -> what it points to
    std::string Real;                          // where the content lands
    bool RealExists;
  };
  fs::create_directory(D.Path("sub"));
  const Case Cases[] = {
      {"absolute", {{"link", D.Path("sub/real")}}, "sub/real", true},
      {"relative chain", {{"link", "hop"}, {"hop", "sub/real"}}, "sub/real", true},
      {"through parent", {{"link", "sub/up"}, {"sub/up", "../real"}}, "real", true},
      {"dangling", {{"link", "sub/real"}}, "sub/real", false},
  };
  for (const auto& C : Cases) {
    for (const auto& [Link, To] : C.Links) fs::create_symlink(To, D.Path(Link));
    if (C.RealExists) D.Write(C.Real, "old");
    Files Expected = D.Snapshot();
    Expected[C.Real] = "new";
    if (C.RealExists) Expected[C.Real + ".bak"] = "old";

    SaveThrough(D.Path("link"), "new");
    EXPECT_EQ(D.Snapshot(), Expected) << C.Name;

    for (const auto& [Link, To] : C.Links) fs::remove(D.Path(Link));
    fs::remove(D.Path(C.Real));
    fs::remove(D.Path(C.Real + ".bak"));
  }
}

TEST_F(TempStrmTest, SymbolicLinkLoopIsRefused) {
  fs::create_symlink("b", D.Path("a"));
  fs::create_symlink("a", D.Path("b"));
  EXPECT_THROW(TBackupStream S(D.Path("a")), EOSError);
}

// Every failure before the new file is in place leaves target, backup and directory as they were.
// (A writable file in a directory that takes no new file is saved in place: see SaveToFileTest.)
TEST_F(TempStrmTest, FailuresLeaveTargetAndBackupUntouched) {
  SmallDisk Disk(D.Path("small"));
  const std::string Big(1 << 20, 'x');
  struct Case {
    const char* Name;
    std::string Target;
    std::function<void()> Prepare;       // in this process, before the snapshot
    std::function<void()> ChildPrepare;  // in the child, before the save
    bool Unprivileged;
    std::string Expected;  // the message, or for system errors its reason
  };
  const std::string Small = "small/doc.txt";
  const Case Cases[] = {
      {"read-only target", "doc.txt", [&] { chmod(Target.c_str(), 0444); }, [] {}, true,
       Target + " is read only"},
      {"target is a directory", "sub", [&] { fs::create_directory(D.Path("sub")); }, [] {}, false,
       strerror(EISDIR)},
      {"disk full", Small, [] {}, [&] { Disk.LimitChild(); }, false, "Stream write error"},
  };
  std::string Skipped;
  for (const auto& C : Cases) {
    chmod(D.Dir().c_str(), 0755);  // the unprivileged child must reach the files
    D.Write("doc.txt", "old");
    chmod(Target.c_str(), 0644);
    D.Write("doc.txt.bak", "older");
    D.Write(Small, "old");
    D.Write(Small + ".bak", "older");
    C.Prepare();
    const Files Before = D.Snapshot();
    const std::string Path = D.Path(C.Target);
    ChildResult R = RunInChild(C.Unprivileged, C.ChildPrepare, [&] { SaveThrough(Path, Big); });
    chmod(D.Dir().c_str(), 0755);
    if (R.Skipped) {
      Skipped += std::string(" ") + C.Name + ";";
      continue;
    }
    EXPECT_NE(R.Message.find(C.Expected), std::string::npos) << C.Name << ": " << R.Message;
    EXPECT_EQ(D.Snapshot(), Before) << C.Name;
  }
  if (!Skipped.empty()) GTEST_SKIP() << "root could not drop its privileges, not run:" << Skipped;
}

}  // namespace
