// Recent files: the File menu's entries, their order and limit, choosing one, and the list across restarts.
#include "MainWindowFixture.h"
#include "app/Recent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the recent-files list through the real main window: closing a document puts its path at
// the top, choosing an entry opens that file and takes it off, and an idle update brings the File
// menu into line with the list. The helpers read the menu back as captions or as a shape, while
// the list itself is compared through Files(). Restart closes the window and creates another, so
// whatever survives has gone through the .Slave settings file. Later tests feed that file odd
// content or let two lists write to it.
class RecentFilesTest : public MainWindowTest {
protected:
  // Captions of the visible items between FileSeparatorItem and Exit.
  std::vector<std::string> FileMenuTail() const {
    TMenuItem& Sep = Item("FileSeparatorItem");
    std::vector<std::string> Captions;
    // Starts one past the separator and stops at Exit, so the separator that closes a non-empty
    // list is part of the result, as a final "-".
    for (int32_t I = Sep.MenuIndex() + 1; I < Sep.Parent()->Count(); ++I) {
      TMenuItem* It = Sep.Parent()->Items(I);
      if (It == &Item("FileExit")) break;
      if (It->Visible()) Captions.push_back(It->Caption());
    }
    return Captions;
  }
  void OpenAndClose(const std::string& Name) {
    Write(Name, "text\n");
    Open(Name);
    Form->CloseMemo(Form->ActiveMemo());
  }
  void Restart() {
    // The old window has to close first: closing is when its list reaches .Slave, and the new
    // window reads that file as it starts.
    CloseWindow();
    Form = App.CreateForm<TTabbedMainText>();
    Form->Show();
  }
  std::string Settings() const { return Read(".Slave"); }
  // The visible File menu, entries as "entry" and separators as "-".
  std::string FileMenuShape() const {
    std::string Shape;
    TMenuItem& File = Item("FileItem");
    for (int32_t I = 0; I < File.Count(); ++I)
      if (File.Items(I)->Visible()) Shape += File.Items(I)->Caption() == "-" ? " -" : " entry";
    return Shape;
  }
};

TEST_F(RecentFilesTest, EmptyListShowsNoEntriesAndNoSeparatorOfItsOwn) {
  EXPECT_EQ(FileMenuTail(), (std::vector<std::string>{}));
}

TEST_F(RecentFilesTest, TheFileMenuNeverShowsTwoSeparatorsTogether) {
  // The commands down to Print and Print Preview, which have a group of their own.
  const std::string Commands = " entry entry entry entry entry entry entry entry entry entry - entry entry";
  EXPECT_EQ(FileMenuShape(), Commands + " - entry");
  OpenAndClose("a.txt");
  OpenAndClose("b.txt");
  EXPECT_EQ(FileMenuShape(), Commands + " - entry entry - entry");
}

// Closing 1.txt to 6.txt in turn pushes 1.txt out, so 6.txt gets number 1 and 2.txt number 5.
TEST_F(RecentFilesTest, SixClosedFilesLeaveTheFiveLastClosedMostRecentFirst) {
  for (const char* N : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt", "6.txt"}) OpenAndClose(N);
  EXPECT_EQ(FileMenuTail(), (std::vector<std::string>{"&1 " + Path("6.txt"), "&2 " + Path("5.txt"),
                                                      "&3 " + Path("4.txt"), "&4 " + Path("3.txt"),
                                                      "&5 " + Path("2.txt"), "-"}));
}

TEST_F(RecentFilesTest, ClosingAListedFileAgainMovesItToTheTopWhateverItsCase) {
  OpenAndClose("a.txt");
  OpenAndClose("b.txt");
  Form->RecentFiles->AddItem(Path("A.TXT"));
  // The two spellings count as one file. The entry moves up and takes the newer spelling, so no
  // second entry appears.
  EXPECT_EQ(Form->RecentFiles->Files(), (std::vector<std::string>{Path("A.TXT"), Path("b.txt")}));
}

TEST_F(RecentFilesTest, ChoosingAnEntryOpensItAndTheMenuDropsItOnTheNextIdleUpdate) {
  OpenAndClose("a.txt");
  OpenAndClose("b.txt");
  // Two past the separator is the second entry, a.txt, because b.txt was closed last and stands
  // first.
  TMenuItem& Second = *Item("FileSeparatorItem").Parent()->Items(Item("FileSeparatorItem").MenuIndex() + 2);
  Second.Click();
  EXPECT_EQ(Active().FileName(), Path("a.txt"));
  EXPECT_EQ(Form->RecentFiles->Files(), (std::vector<std::string>{Path("b.txt")}));
  EXPECT_EQ(FileMenuTail().size(), 3u);  // still as it was while the click ran
  Form->UpdateActions();
  EXPECT_EQ(FileMenuTail(), (std::vector<std::string>{"&1 " + Path("b.txt"), "-"}));
}

TEST_F(RecentFilesTest, TheListSurvivesARestartAndOtherSectionsStay) {
  // Written while the first window is still open. Its list has not changed, so closing it leaves
  // this text for the next window to load.
  Write(".Slave", "[Window]\nLeft=10\n\n[MRU Items]\nF0=/gone.txt\n");
  Restart();
  OpenAndClose("a.txt");
  OpenAndClose("b.txt");
  Restart();
  EXPECT_EQ(FileMenuTail(), (std::vector<std::string>{"&1 " + Path("b.txt"), "&2 " + Path("a.txt"),
                                                      "&3 /gone.txt", "-"}));
  // Keys are numbered afresh from F0, most recent first, so /gone.txt moves from F0 to F2. Nothing
  // here creates that file, yet its entry is kept.
  EXPECT_EQ(Settings(), "[Window]\nLeft=10\n\n[MRU Items]\nF0=" + Path("b.txt") + "\nF1=" + Path("a.txt") +
                            "\nF2=/gone.txt\n");
}

// Each file's entries as the editor shows them after starting with it.
struct TBadSettingsCase {
  const char* Name;
  std::string Text;
  std::vector<std::string> Files;
};

// MainWindowTest already brings in the test base class, so only the parameter interface is added.
// TestWithParam would bring in a second one.
class BadSettingsTest : public MainWindowTest, public ::testing::WithParamInterface<TBadSettingsCase> {};

TEST_P(BadSettingsTest, StartsAndSkipsWhatIsNoEntry) {
  Write(".Slave", GetParam().Text);
  CloseWindow();
  Form = App.CreateForm<TTabbedMainText>();
  Form->Show();
  EXPECT_EQ(Form->RecentFiles->Files(), GetParam().Files);
}

// Entries with an empty value or no equals sign are skipped, a sixth entry is dropped, and a path
// repeated across two sections of the same name is listed once. Garbage passes its length, 11,
// because the text begins with a NUL and would otherwise be an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsTest,
    ::testing::Values(
        TBadSettingsCase{"Empty", "", {}},
        TBadSettingsCase{"KeysWithoutValues", "[MRU Items]\nF0=\nF1\nF2=/b\n", {"/b"}},
        TBadSettingsCase{"CRLF", "[MRU Items]\r\nF0=/a\r\nF1=/b\r\n", {"/a", "/b"}},
        TBadSettingsCase{"MoreThanFive", "[MRU Items]\nF0=/1\nF1=/2\nF2=/3\nF3=/4\nF4=/5\nF5=/6\n",
                         {"/1", "/2", "/3", "/4", "/5"}},
        TBadSettingsCase{"RepeatedSectionsAndDuplicates", "[MRU Items]\nF0=/a\n[X]\n[MRU Items]\nF0=/a\nF1=/b\n",
                         {"/a", "/b"}},
        TBadSettingsCase{"Garbage", std::string("\0\xFF\xFE[MRU\n==\n", 11), {}},
        TBadSettingsCase{"LongLine", "[MRU Items]\nF0=/" + std::string(100000, 'x') + "\n",
                         {"/" + std::string(100000, 'x')}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// With a directory at the settings path the list works for the running window only, and neither
// closing nor starting may remove or replace that directory.
TEST_F(RecentFilesTest, ADirectoryInPlaceOfTheFileIsLeftAloneAndTheListStillWorks) {
  std::filesystem::create_directory(Path(".Slave"));
  Restart();
  OpenAndClose("a.txt");
  EXPECT_EQ(FileMenuTail().front(), "&1 " + Path("a.txt"));
  Restart();
  EXPECT_TRUE(std::filesystem::is_directory(Path(".Slave")));
}

TEST_F(RecentFilesTest, TwoEditorsEndingAtOnceLoseNoEntry) {
  Write(".Slave", "[MRU Items]\nF0=/old\n");
  auto First = std::make_unique<TRecentFiles>(nullptr);
  auto Second = std::make_unique<TRecentFiles>(nullptr);
  for (TRecentFiles* R : {First.get(), Second.get()}) {
    R->AutoSaveName = "Slave";
    // AutoSaveName must be set before Loaded, which reads the entries. Both lists therefore start
    // from /old, before either has written.
    R->Loaded();
  }
  First->AddItem("/first");
  Second->AddItem("/second");
  // Destroying a list saves it. The first leaves /first, /old; the second then puts its own
  // /second, /old in front and appends what only the file has, /first.
  First.reset();
  Second.reset();
  EXPECT_EQ(Settings(), "[MRU Items]\nF0=/second\nF1=/old\nF2=/first\n");
}

TEST_F(RecentFilesTest, ANameWithALineBreakIsListedButNeverWritten) {
  OpenAndClose("a.txt");
  // Written as it stands, this name would become three lines of the file and add a section with a
  // key of its own. It is left out on saving, and a.txt takes F0 without a gap.
  Form->RecentFiles->AddItem("/x\n[Evil]\nkey=1");
  EXPECT_EQ(Form->RecentFiles->Files().front(), "/x\n[Evil]\nkey=1");
  Restart();
  EXPECT_EQ(Settings(), "[MRU Items]\nF0=" + Path("a.txt") + "\n");
}

// The index counts from zero. Index 9 shows as 10 with the 0 as its access key, since 1 belongs to
// the first entry; from index 10 on there is no number.
TEST(RecentCaptionTest, NumbersOneToNineThenTenThenNone) {
  EXPECT_EQ(RecentCaption(0, "/a"), "&1 /a");
  EXPECT_EQ(RecentCaption(8, "/a"), "&9 /a");
  EXPECT_EQ(RecentCaption(9, "/a"), "1&0 /a");
  EXPECT_EQ(RecentCaption(10, "/a"), "/a");
}

}  // namespace
