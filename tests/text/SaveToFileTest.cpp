// The save path as a whole, Keep Backup off and on, crossed with what a user's system meets:
// other links, foreign owners, access lists and attributes, a umask, a full disk, a directory
// that takes no new file. After each save the target is wholly old or wholly new, nothing else
// is left behind, and what the file carried besides its bytes is kept.
#include "text/LogStringList.h"

#include "headless/ChildProcess.h"
#include "headless/ScratchDir.h"
#include "headless/SmallDisk.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

const std::string Old = "old 1\nold 2\n";

// Large enough not to fit the small disk.
std::string NewText() {
  std::string Text;
  for (int I = 0; Text.size() < (1 << 20); ++I) Text += "new line " + std::to_string(I) + " of the saved text\n";
  return Text;
}

// A POSIX access list as the kernel stores it: owner rw, user 1000 r, group r, mask r, others
// nothing.
std::string AccessList() {
  struct Entry {
    uint16_t Tag, Perm;
    uint32_t Id;
  };
  const Entry Entries[] = {{0x01, 6, ~0u}, {0x02, 4, 1000}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
  const uint32_t Version = 2;
  std::string List(reinterpret_cast<const char*>(&Version), sizeof Version);
  for (const Entry& E : Entries) List.append(reinterpret_cast<const char*>(&E), sizeof E);
  return List;
}

std::string Attribute(const std::string& Path, const char* Name) {
  char Buf[256];
  ssize_t N = getxattr(Path.c_str(), Name, Buf, sizeof Buf);
  return N < 0 ? "<none>" : std::string(Buf, static_cast<size_t>(N));
}

struct stat StatOf(const std::string& Path) {
  struct stat St {};
  EXPECT_EQ(stat(Path.c_str(), &St), 0) << Path;
  return St;
}

void Own(const std::string& Path, uid_t User, gid_t Group, mode_t Mode) {
  ASSERT_EQ(chown(Path.c_str(), User, Group), 0) << strerror(errno);
  ASSERT_EQ(chmod(Path.c_str(), Mode), 0);
}

struct TCase {
  const char* Name;
  bool NeedsRoot;     // to give files to other users
  bool Unprivileged;  // the save runs as nobody, in the group "users" (100)
  std::function<void(const ScratchDir&)> Prepare;  // the directory holds doc.txt (Old, 0644)
  std::string Target;
  std::string Message;  // what the failure says; "" when the save succeeds
  // The directory afterwards: with Keep Backup off and on.
  std::function<Files(bool Backup)> Expected;
  std::function<void(const ScratchDir&)> Check;  // what the file carries besides its bytes
  bool FullDisk = false;  // Target's directory "small" is a tiny file system
};

// Contents are named, so that a failure shows which version a file holds.
Files Summary(const ScratchDir& D, const std::string& New) {
  Files Result;
  for (auto& [Name, Content] : D.Snapshot())
    Result[Name] = Content == Old ? "OLD" : Content == New ? "NEW" : Content.size() < 40 ? Content : std::to_string(Content.size()) + " bytes";
  return Result;
}

Files WithBackup(bool Backup, Files F, const std::string& Bak = "doc.txt.bak") {
  if (Backup) F[Bak] = "OLD";
  return F;
}

TEST(SaveToFile, EveryPathLeavesWholeOldOrWholeNewAndKeepsMetadata) {
  const std::string New = NewText();
  TLogStringList Lines;
  Lines.SetText(New);
  ScratchDir Temp;  // the children's temporary directory: it must stay empty
  chmod(Temp.Dir().c_str(), 01777);
  const uid_t Other = 1;  // a user that is neither root nor the saver
  const gid_t Users = 100;

  const TCase Cases[] = {
      {"plain file", false, false, [](const ScratchDir& D) { chmod(D.Path("doc.txt").c_str(), 0640); }, "doc.txt", "",
       [](bool B) { return WithBackup(B, {{"doc.txt", "NEW"}}); },
       [](const ScratchDir& D) { EXPECT_EQ(StatOf(D.Path("doc.txt")).st_mode & 07777, 0640u); }},
      {"new file under umask 022", false, false, [](const ScratchDir& D) { fs::remove(D.Path("doc.txt")); }, "doc.txt",
       "", [](bool) { return Files{{"doc.txt", "NEW"}}; },
       [](const ScratchDir& D) { EXPECT_EQ(StatOf(D.Path("doc.txt")).st_mode & 07777, 0644u); }},
      {"second hard link", false, false,
       [](const ScratchDir& D) { fs::create_hard_link(D.Path("doc.txt"), D.Path("other.txt")); }, "doc.txt", "",
       [](bool B) { return WithBackup(B, {{"doc.txt", "NEW"}, {"other.txt", "NEW"}}); },
       [](const ScratchDir& D) { EXPECT_EQ(StatOf(D.Path("doc.txt")).st_ino, StatOf(D.Path("other.txt")).st_ino); }},
      {"foreign owner, access list and attribute", true, false,
       [&](const ScratchDir& D) {
         const std::string Doc = D.Path("doc.txt");
         Own(Doc, NobodyId, NobodyId, 0640);
         const std::string List = AccessList();
         ASSERT_EQ(setxattr(Doc.c_str(), "system.posix_acl_access", List.data(), List.size(), 0), 0) << strerror(errno);
         ASSERT_EQ(setxattr(Doc.c_str(), "user.origin", "lab", 3, 0), 0) << strerror(errno);
       },
       "doc.txt", "", [](bool B) { return WithBackup(B, {{"doc.txt", "NEW"}}); },
       [&](const ScratchDir& D) {
         const std::string Doc = D.Path("doc.txt");
         struct stat St = StatOf(Doc);
         EXPECT_EQ(St.st_uid, NobodyId);
         EXPECT_EQ(St.st_gid, NobodyId);
         EXPECT_EQ(St.st_mode & 07777, 0640u);
         EXPECT_EQ(Attribute(Doc, "system.posix_acl_access"), AccessList());
         EXPECT_EQ(Attribute(Doc, "user.origin"), "lab");
       }},
      {"a saver who is not root keeps the file's group", true, true,
       [&](const ScratchDir& D) {
         chmod(D.Dir().c_str(), 0777);
         Own(D.Path("doc.txt"), NobodyId, Users, 0664);
       },
       "doc.txt", "", [](bool B) { return WithBackup(B, {{"doc.txt", "NEW"}}); },
       [&](const ScratchDir& D) { EXPECT_EQ(StatOf(D.Path("doc.txt")).st_gid, Users); }},
      {"another user's file, writable through its group", true, true,
       [&](const ScratchDir& D) {
         chmod(D.Dir().c_str(), 0777);
         Own(D.Path("doc.txt"), Other, Users, 0664);
       },
       "doc.txt", "", [](bool B) { return WithBackup(B, {{"doc.txt", "NEW"}}); },
       [&](const ScratchDir& D) {
         struct stat St = StatOf(D.Path("doc.txt"));
         EXPECT_EQ(St.st_uid, Other);
         EXPECT_EQ(St.st_gid, Users);
         EXPECT_EQ(St.st_mode & 07777, 0664u);
       }},
      {"directory that takes no new file", true, true,
       [&](const ScratchDir& D) {
         Own(D.Path("doc.txt"), NobodyId, NobodyId, 0644);
         chmod(D.Dir().c_str(), 0555);
       },
       "doc.txt", "", [](bool) { return Files{{"doc.txt", "NEW"}}; },
       [&](const ScratchDir& D) { EXPECT_EQ(StatOf(D.Path("doc.txt")).st_uid, NobodyId); }},
      {"symbolic link", false, false,
       [](const ScratchDir& D) {
         fs::rename(D.Path("doc.txt"), D.Path("real.txt"));
         fs::create_symlink("real.txt", D.Path("doc.txt"));
       },
       "doc.txt", "", [](bool B) { return WithBackup(B, {{"doc.txt", "-> real.txt"}, {"real.txt", "NEW"}}, "real.txt.bak"); },
       nullptr},
      {"read-only target", false, true, [](const ScratchDir& D) { chmod(D.Path("doc.txt").c_str(), 0444); }, "doc.txt",
       " is read only", [](bool) { return Files{{"doc.txt", "OLD"}}; }, nullptr},
      {"full disk", false, false, [](const ScratchDir&) {}, "small/doc.txt", "Cannot save ",
       [](bool) { return Files{{"doc.txt", "OLD"}, {"small", "<dir>"}, {"small/doc.txt", "OLD"}}; }, nullptr, true},
      {"second hard link on a full disk", false, false,
       [](const ScratchDir& D) { fs::create_hard_link(D.Path("small/doc.txt"), D.Path("small/other.txt")); },
       "small/doc.txt", "Cannot save ",
       [](bool B) {
         return WithBackup(B, {{"doc.txt", "OLD"}, {"small", "<dir>"}, {"small/doc.txt", "OLD"}, {"small/other.txt", "OLD"}},
                           "small/doc.txt.bak");
       },
       nullptr, true},
  };

  std::string Skipped;
  for (bool Backup : {false, true}) {
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (Backup ? ", Keep Backup on" : ", Keep Backup off"));
      if (C.NeedsRoot && geteuid() != 0) {
        Skipped += std::string(" ") + C.Name + ";";
        continue;
      }
      ScratchDir D;
      chmod(D.Dir().c_str(), 0755);  // an unprivileged saver must reach the files
      D.Write("doc.txt", Old);
      chmod(D.Path("doc.txt").c_str(), 0644);
      std::optional<SmallDisk> Disk;
      if (C.FullDisk) {
        Disk.emplace(D.Path("small"));
        D.Write("small/doc.txt", Old);
      }
      C.Prepare(D);
      const std::string Target = D.Path(C.Target);
      ChildResult R = RunInChild(
          C.Unprivileged,
          [&] {
            umask(022);
            unsetenv("TEMP");
            unsetenv("TMP");
            setenv("TMPDIR", Temp.Dir().c_str(), 1);
            if (Disk) Disk->LimitChild();
          },
          [&] { Lines.SaveToFileEnh(Target, Backup, false); }, {Users});
      chmod(D.Dir().c_str(), 0755);
      if (R.Skipped) {
        Skipped += std::string(" ") + C.Name + ";";
        continue;
      }
      if (C.Message.empty()) {
        EXPECT_EQ(R.Message, "");
      } else {
        EXPECT_NE(R.Message.find(C.Message), std::string::npos) << R.Message;
      }
      if (C.FullDisk) {
        EXPECT_EQ(R.Message.rfind("Cannot save " + Target + ": ", 0), 0u) << R.Message;
      }
      EXPECT_EQ(Summary(D, New), C.Expected(Backup));
      if (C.Check) C.Check(D);
      EXPECT_TRUE(Temp.Snapshot().empty()) << "a safety copy was left in the temporary directory";
      Disk.reset();
    }
  }
  if (!Skipped.empty()) GTEST_SKIP() << "needs root, not run:" << Skipped;
}

}  // namespace
