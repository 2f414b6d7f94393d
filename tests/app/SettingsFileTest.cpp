// The settings file: INI text before and after changes, and safe, merging, tolerant writes.
#include "app/SettingsFile.h"
#include "base/Exceptions.h"
#include "headless/ScopedEnv.h"
#include "headless/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <cstdlib>

namespace {

// Checks INI editing at two levels. The table cases load text into a TMemIniFile, run one edit and
// compare the whole resulting text, so untouched lines count as much as changed ones. The later
// tests use TMyMemIniFile on a real path in a scratch directory: Change makes an edit, and
// UpdateFile carries it to disk on top of what the file holds by then. They also cover paths that
// cannot or must not be written.
struct TIniCase {
  const char* Name;
  std::string Before;
  std::function<void(TMemIniFile&)> Edit;
  std::string After;
};

// Erasing first keeps old keys such as F1 from outliving a shorter list. The section is then
// created anew at the end of the text, which is why it lands after [Tail] in the second case.
void WriteMRU(TMemIniFile& F) {
  F.EraseSection("MRU Items");
  F.WriteString("MRU Items", "F0", "/new");
}

class IniTextTest : public ::testing::TestWithParam<TIniCase> {};

TEST_P(IniTextTest, TextAfterTheChange) {
  TMemIniFile File(GetParam().Before);
  GetParam().Edit(File);
  EXPECT_EQ(File.Text(), GetParam().After);
}

// Section and key names match whatever their case, and a rewritten line takes the caller's
// spelling: writing K in "s" turns k=v under [S] into K=w. The cases with an empty edit show what
// loading alone does: carriage returns go, while bytes that form no INI line stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniTextTest,
    ::testing::Values(
        TIniCase{"Empty", "", WriteMRU, "[MRU Items]\nF0=/new\n"},
        TIniCase{"OtherSectionsKept", "[Other]\nx=1\n\n[MRU Items]\nF0=/old\nF1=/older\n[Tail]\ny=2\n", WriteMRU,
                 "[Other]\nx=1\n\n[Tail]\ny=2\n[MRU Items]\nF0=/new\n"},
        TIniCase{"CommentsAndKeysWithoutValuesKept", "; from another program\n[S]\nflag\nk=v\n\n[T]\n",
                 [](TMemIniFile& F) { F.WriteString("s", "K", "w"); }, "; from another program\n[S]\nflag\nK=w\n\n[T]\n"},
        TIniCase{"NewKeyBeforeTheBlankLines", "[S]\na=1\n\n\n[T]\n", [](TMemIniFile& F) { F.WriteString("S", "b", "2"); },
                 "[S]\na=1\nb=2\n\n\n[T]\n"},
        TIniCase{"CarriageReturnsDropped", "[MRU Items]\r\nF0=/a\r\n", [](TMemIniFile&) {}, "[MRU Items]\nF0=/a\n"},
        TIniCase{"RepeatedSectionErasedWhole", "[mru items]\nF0=/a\n[X]\n[MRU Items]\nF1=/b\n", WriteMRU,
                 "[X]\n[MRU Items]\nF0=/new\n"},
        TIniCase{"BinaryGarbageKept", std::string("\0\xFF[\n=\n[\x01]\n", 10), [](TMemIniFile&) {},
                 std::string("\0\xFF[\n=\n[\x01]\n", 10)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(IniTextTest, SectionValuesOfRepeatedSectionsAndCRLF) {
  TMemIniFile File("[MRU Items]\r\nF0=/a\r\nnot a key\r\n[X]\r\ny=1\r\n[mru ITEMS]\r\nF1=/b\r\n");
  // Both sections contribute, in file order, and the line without an equals sign is left out.
  EXPECT_EQ(File.ReadSectionValues("MRU Items"), (std::vector<std::string>{"F0=/a", "F1=/b"}));
  EXPECT_TRUE(File.ReadSectionValues("Missing").empty());
}

class SettingsFileTest : public ::testing::Test {
protected:
  std::string Path() const { return Dir + "/.Slave"; }
  void Write(const std::string& Text) const { std::ofstream(Path(), std::ios::binary) << Text; }
  std::string Read() const {
    std::ifstream In(Path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  }
  ScratchDir Scratch;
  // Initialised from Scratch, so it must stay declared after it.
  std::string Dir = Scratch.Dir();
};

TEST_F(SettingsFileTest, NewFileIsPrivateAndLeavesNoTemporaryFile) {
  TMyMemIniFile Ini(Path());
  Ini.Change(WriteMRU);
  Ini.UpdateFile();
  EXPECT_EQ(Read(), "[MRU Items]\nF0=/new\n");
  struct stat St {};
  ASSERT_EQ(stat(Path().c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 0777, 0600u);
  // Counts the directory's entries: one means that only the settings file is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, WhatAnotherWriterAddedMeanwhileStays) {
  Write("[MRU Items]\nF0=/old\n");
  // Both objects exist before either writes, so Second can keep [Other] only by taking in the
  // file's newer content when it updates.
  TMyMemIniFile First(Path()), Second(Path());
  First.Change([](TMemIniFile& F) { F.WriteString("Other", "x", "1"); });
  First.UpdateFile();
  Second.Change(WriteMRU);
  Second.UpdateFile();
  EXPECT_EQ(Read(), "[Other]\nx=1\n[MRU Items]\nF0=/new\n");
}

TEST_F(SettingsFileTest, NothingChangedWritesNothing) {
  Write("[MRU Items]\r\nF0=/a\r\n");
  TMyMemIniFile Ini(Path());
  Ini.UpdateFile();
  // The carriage returns are the evidence: a rewrite would have dropped them.
  EXPECT_EQ(Read(), "[MRU Items]\r\nF0=/a\r\n");
}

TEST_F(SettingsFileTest, ALinkStaysALinkToTheWrittenFile) {
  std::filesystem::create_directory(Dir + "/dotfiles");
  // The link's target does not exist yet, so the update has to create it through the link.
  // Renaming a new file onto the link's own path would replace the link.
  std::filesystem::create_symlink(Dir + "/dotfiles/Slave", Path());
  TMyMemIniFile Ini(Path());
  Ini.Change(WriteMRU);
  Ini.UpdateFile();
  EXPECT_TRUE(std::filesystem::is_symlink(Path()));
  EXPECT_EQ(Read(), "[MRU Items]\nF0=/new\n");
}

// What is no settings file is read as empty and never written over.
TEST_F(SettingsFileTest, ThingsThatAreNoSettingsFileAreLeftAlone) {
  std::filesystem::create_directory(Path());
  TMyMemIniFile OnDirectory(Path());
  OnDirectory.Change(WriteMRU);
  EXPECT_FALSE(OnDirectory.Writable());
  EXPECT_NO_THROW(OnDirectory.UpdateFile());
  EXPECT_TRUE(std::filesystem::is_directory(Path()));
  std::filesystem::remove(Path());

  ASSERT_EQ(mkfifo(Path().c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer appears, which would hang the editor
  // at start.
  TMyMemIniFile OnPipe(Path());  // does not wait for a writer
  EXPECT_FALSE(OnPipe.Writable());
  std::filesystem::remove(Path());

  // One byte over 1 MiB, 1048577 bytes, is too large to count as settings. The unchanged size
  // shows that the edit was not written.
  Write(std::string((1 << 20) + 1, 'x'));
  TMyMemIniFile Huge(Path());
  Huge.Change(WriteMRU);
  Huge.UpdateFile();
  EXPECT_EQ(std::filesystem::file_size(Path()), (1u << 20) + 1);
}

TEST_F(SettingsFileTest, AMissingDirectoryIsAWriteError) {
  TMyMemIniFile Ini(Dir + "/gone/.Slave");
  Ini.Change(WriteMRU);
  // Unlike the directory above, this failure is reported, and only by UpdateFile: constructing and
  // changing the object pass quietly.
  EXPECT_THROW(Ini.UpdateFile(), EStreamError);
}

TEST_F(SettingsFileTest, HomeUnsetOrRelativeKeepsSettingsInMemory) {
  // HOME is looked up at each GetIniFile call, so one test can go through all three states. An
  // empty FileName means that there is no file behind the settings.
  ScopedEnv Home("HOME", std::nullopt);
  EXPECT_EQ(GetIniFile("Slave")->FileName(), "");
  Home.Set("relative");
  EXPECT_EQ(GetIniFile("Slave")->FileName(), "");
  Home.Set(Dir);
  EXPECT_EQ(GetIniFile("Slave")->FileName(), Path());
}

}  // namespace
