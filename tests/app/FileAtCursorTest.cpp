// Tests of opening the file named at the caret: where the name is looked for, the error box, keys.
#include "app/MainWindowFixture.h"

#include "base/Types.h"
#include "platform/Dialogs.h"
#include "text/CharPositions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

class FileAtCursorTest : public MainWindowTest {
protected:
  // The documents live in proj; the current directory is its sibling, where relative names
  // are not found unless a test puts a file there.
  FileAtCursorTest() {
    // Both directories get a data folder, so the same relative name can exist beside the document,
    // in the current directory or in both.
    std::filesystem::create_directories(Path("proj/data"));
    std::filesystem::create_directories(Path("elsewhere/data"));
    Write("proj/data/run1.dat", "1 2 3\n");
    // The current directory belongs to the whole process, and relative names are resolved against
    // it from here on.
    std::filesystem::current_path(Path("elsewhere"));
  }

  // Opens (again) proj/list.txt holding Text, with the caret at Column of its first line.
  void List(const std::string& Text, int32_t Column) {
    // A file that is already open would just come to the front with its old text, so its tab is
    // closed before the new text is written.
    if (TTabSheet* Sheet = Form->TabWithFileName(Path("proj/list.txt"))) Form->CloseMemo(Form->MemoOf(Sheet));
    Write("proj/list.txt", Text + "\n");
    Open("proj/list.txt").SetCaretPos(CharPoint(Column, 0));
  }
  // The fifth panel shows the messages, including those given to SetStatusMessage.
  std::string Status() const { return Form->StatusBar->Panels()[4].Text(); }

  struct TTrigger {
    const char* Name;
    std::function<void()> Run;
  };
  // The steps look up their menu item when they run, not when the list is built.
  std::vector<TTrigger> Triggers() {
    return {{"EditFileAtCursor item", [this] { Item("EditFileAtCursor").Click(); }},
            {"StartFileatCursor item", [this] { Item("StartFileatCursor").Click(); }},
            {"Ctrl+Enter", [this] { EXPECT_TRUE(Form->WSKeyDown(VK_RETURN, {ssCtrl})); }},
            {"Alt+Enter", [this] { EXPECT_TRUE(Form->WSKeyDown(VK_RETURN, {ssAlt})); }}};
  }
};

TEST_F(FileAtCursorTest, EveryWayInOpensTheNameBesideTheDocument) {
  for (const TTrigger& T : Triggers()) {
    SCOPED_TRACE(T.Name);
    // Column 3 lies inside "data", so the caret need not be at the start of the name.
    List("data/run1.dat", 3);
    T.Run();
    EXPECT_EQ(Active().FileName(), Path("proj/data/run1.dat"));
    EXPECT_EQ(Status(), "Opening " + Path("proj/data/run1.dat"));
    // Closes the opened file so that the next way in has to open it again instead of finding its
    // tab.
    Form->CloseMemo(&Active());
  }
  EXPECT_TRUE(WS.Dialogs().empty());
}

// Plain Return stays with the text control.
TEST_F(FileAtCursorTest, PlainReturnIsNoShortCut) { EXPECT_FALSE(Form->IsShortCut(VK_RETURN, {})); }

TEST_F(FileAtCursorTest, NameIsLookedForHereFirstThenBesideTheDocument) {
  const struct {
    const char* Text;
    int32_t Column;
    bool CopyHere;
    std::string Expected;
  } Cases[] = {
      {"data/run1.dat", 0, false, Path("proj/data/run1.dat")},
      {"see data\\run1.dat here", 8, false, Path("proj/data/run1.dat")},
      {"x \"data/run1.dat\"", 4, false, Path("proj/data/run1.dat")},
      {"data/run1.dat", 12, true, Path("elsewhere/data/run1.dat")},
      {"data\\run1.dat", 0, true, Path("elsewhere/data/run1.dat")},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    // With the copy in place both candidates exist, and the one in the current directory must win.
    if (C.CopyHere) Write("elsewhere/data/run1.dat", "here\n");
    List(C.Text, C.Column);
    // A name found from the current directory comes back relative, with backslashes turned into
    // slashes. One found beside the document comes back as a full path.
    EXPECT_EQ(Form->FileAtCursor(), C.CopyHere ? "data/run1.dat" : C.Expected);
    Item("EditFileAtCursor").Click();
    EXPECT_EQ(Active().FileName(), C.Expected);
    Form->CloseMemo(&Active());
    // A copy left here would be found first by a later case that expects the file in proj.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(Path("elsewhere/data/run1.dat"));
  }
  EXPECT_TRUE(WS.Dialogs().empty());
}

// A name found nowhere is reported, then offered for creation; Start works the name out twice.
TEST_F(FileAtCursorTest, MissingNameShowsTheErrorBoxThenTheCreateQuestion) {
  const std::string Box = "Can't open file no/where.dat - No such file or directory";
  const std::string Ask = "File no/where.dat does not exist. Create?";
  const struct {
    const char* Item;
    std::vector<std::string> Expected;
  } Cases[] = {{"EditFileAtCursor", {Box, Ask}}, {"StartFileatCursor", {Box, Box, Ask}}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Item);
    List("no\\where.dat", 1);
    // The list of dialogs grows over both cases, so this case's own begin at index Before.
    const size_t Before = WS.Dialogs().size();
    // Queues one OK for each error box, which is every expected dialog but the last. For
    // StartFileatCursor that makes two OKs, then the No for the create question.
    for (size_t I = 1; I < C.Expected.size(); ++I) WS.AnswerDialog(mrOK);
    WS.AnswerDialog(mrNo);
    Item(C.Item).Click();
    std::vector<std::string> Shown;
    for (size_t I = Before; I < WS.Dialogs().size(); ++I) Shown.push_back(WS.Dialogs()[I].Msg);
    EXPECT_EQ(Shown, C.Expected);
    const TMsgDlgParams& First = WS.Dialogs()[Before];
    EXPECT_EQ(First.Caption, "Error");
    EXPECT_EQ(First.DlgType, mtError);
    EXPECT_EQ(First.Buttons, TMsgDlgButtons{mbOK});
    // Answering No adds no tab.
    EXPECT_EQ(Captions(), "list.txt");
  }
}

TEST_F(FileAtCursorTest, NoNameAtTheCaretDoesNothing) {
  for (const char* Name : {"EditFileAtCursor", "StartFileatCursor"}) {
    SCOPED_TRACE(Name);
    // The caret stands among blanks, where there is no name to take.
    List("   ", 1);
    Form->SetStatusMessage("before");
    Item(Name).Click();
    EXPECT_EQ(Captions(), "list.txt");
    EXPECT_EQ(Status(), "before");
  }
  EXPECT_TRUE(WS.Dialogs().empty());
}

TEST_F(FileAtCursorTest, OpenFileComesToTheFront) {
  Open("proj/data/run1.dat");
  List("data/run1.dat", 0);
  Item("EditFileAtCursor").Click();
  // The file was opened before the list, so its tab comes first. Index 0 becoming active shows
  // that the existing tab was used and no third one added.
  EXPECT_EQ(Captions(), "run1.dat list.txt");
  EXPECT_EQ(Pages().ActivePageIndex(), 0);
  EXPECT_TRUE(WS.Dialogs().empty());
}

}  // namespace
