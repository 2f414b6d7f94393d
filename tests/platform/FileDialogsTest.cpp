// Tests of the open and save dialogs (filters, default extension, replacing and read-only files) and of InputQuery, answered from a script.
#include "platform/FileDialogs.h"

#include "headless/HeadlessTest.h"
#include "platform/InputQuery.h"
#include "headless/ChildProcess.h"
#include "headless/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Checks how a filter string is taken apart and how file dialogs and input queries turn scripted
// answers into results. Answers are queued first, file choices and input values on Side and
// message box answers on WS; the call under test then takes them in order. Afterwards the recorded
// parameters show what the user would have been asked. The scratch directory holds real files,
// because whether a file exists or can be written decides if an extension is added, a question is
// put or a name is refused.
const char* const EditorFilter =
    "Text Files (*.txt)|*.txt|Data Files (*.dat)|*.dat|Observations (*.obs, *.lin)|*.obs;*.lin|Fit Files "
    "(*.fit)|*.fit|Population File (*.pop)|*.pop|All Files (*.*)|*.*;*";

TEST(FileFilter, DescriptionsPairWithTheirPatternLists) {
  std::vector<TFileFilter> F = ParseFileFilter(EditorFilter);
  ASSERT_EQ(F.size(), 6u);
  // Descriptions and pattern lists alternate between bars, so the third pair has index 2. Its list
  // "*.obs;*.lin" is split at the semicolon, while the commas in the description are left alone.
  EXPECT_EQ(F[2], (TFileFilter{"Observations (*.obs, *.lin)", {"*.obs", "*.lin"}}));
  EXPECT_EQ(F[5], (TFileFilter{"All Files (*.*)", {"*.*", "*"}}));
  // Blanks around a pattern are cut off, empty patterns between semicolons are dropped, and so is
  // a last description without a pattern list.
  EXPECT_EQ(ParseFileFilter("Text| *.txt ;;|Dangling"), (std::vector<TFileFilter>{{"Text", {"*.txt"}}}));
  EXPECT_TRUE(ParseFileFilter("").empty());
}

class FileDialogs : public HeadlessTest {
protected:
  ScratchDir Scratch;
  THeadlessMenuSide& Side = WS.MenuSide;
};

TEST_F(FileDialogs, OpenDialogShowsItsSettingsAndReturnsEveryChosenFileAndTheFilter) {
  TOpenDialog Open(nullptr);
  Open.SetFilter(EditorFilter);
  // Given with its dot but handed to the widget set as "dat", as checked below.
  Open.SetDefaultExt(".dat");
  // Filters count from 1: index 2 is the data files entry, and 6 is the last of the six.
  Open.SetFilterIndex(2);
  Open.SetInitialDir(Scratch.Dir());
  Open.SetOptions({ofHideReadOnly, ofAllowMultiSelect, ofPathMustExist, ofFileMustExist, ofEnableSizing});
  Scratch.Write("a.dat", "");
  Scratch.Write("b.dat", "");
  // The 6 is the filter the user leaves selected. The files are named out of alphabetical order to
  // show that their order is kept and that FileName is the first one chosen.
  Side.AnswerFileDialog({Scratch.Path("b.dat"), Scratch.Path("a.dat")}, 6);
  ASSERT_TRUE(Open.Execute());
  EXPECT_EQ(Open.Files(), (std::vector<std::string>{Scratch.Path("b.dat"), Scratch.Path("a.dat")}));
  EXPECT_EQ(Open.FileName(), Scratch.Path("b.dat"));
  EXPECT_EQ(Open.FilterIndex(), 6);

  ASSERT_EQ(Side.FileDialogs().size(), 1u);
  const TFileDialogParams& P = Side.FileDialogs()[0];
  EXPECT_EQ(P.Kind, fdOpen);
  EXPECT_EQ(P.Title, "Open");
  EXPECT_EQ(P.Filters.size(), 6u);
  // The record holds the index the dialog was opened with, not the 6 it came back with.
  EXPECT_EQ(P.FilterIndex, 2);
  EXPECT_EQ(P.DefaultExt, "dat");
  EXPECT_EQ(P.InitialDir, Scratch.Dir());
  EXPECT_TRUE(P.Options.Contains(ofAllowMultiSelect));

  // Cancelling makes Execute return false and leaves the earlier file name and filter index in
  // place.
  Side.CancelFileDialog();
  EXPECT_FALSE(Open.Execute());
  EXPECT_EQ(Open.FileName(), Scratch.Path("b.dat"));
  EXPECT_EQ(Side.FileDialogs()[1].FilterIndex, 6) << "the dialog opens again on the filter last chosen";
}

// README and notes.dat exist on disk and the other names do not, which matters for the two fdOpen
// rows: README is found and kept, whereas "notes" is not there and becomes notes.dat. In
// "archive.tar.gz" the ending .gz already counts as an extension, so nothing is added.
TEST_F(FileDialogs, ChosenNameWithoutExtensionGetsTheDefaultOne) {
  Scratch.Write("README", "");
  Scratch.Write("notes.dat", "");
  struct TCase {
    TFileDialogKind Kind;
    const char* Chosen;
    const char* DefaultExt;
    const char* Result;
  };
  const TCase Cases[] = {
      {fdSave, "notes", "txt", "notes.txt"},
      {fdSave, "notes.dat", "txt", "notes.dat"},
      {fdSave, "archive.tar.gz", "txt", "archive.tar.gz"},
      {fdSave, ".profile", "txt", ".profile.txt"},  // a leading dot is no extension
      {fdSave, "README", "txt", "README.txt"},       // a save dialog always adds it
      {fdSave, "notes", "", "notes"},
      {fdOpen, "README", "dat", "README"},  // an existing file opens as named
      {fdOpen, "notes", "dat", "notes.dat"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Chosen);
    // A new dialog for each row keeps the file name and settings of one case out of the next.
    TFileDialog Dialog(nullptr, C.Kind);
    Dialog.SetDefaultExt(C.DefaultExt);
    Side.AnswerFileDialog({Scratch.Path(C.Chosen)});
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName(), Scratch.Path(C.Result));
  }
}

// The user types "notes", which the default extension turns into the existing notes.txt, so the
// dialog itself has to ask. After No it opens a second time showing "notes" as typed, not
// "notes.txt". The next choice becomes fresh.txt, which does not exist and raises no question,
// hence one message box and two file dialogs.
TEST_F(FileDialogs, SaveDialogAsksBeforeTheDefaultExtensionLeadsOntoAnExistingFile) {
  Scratch.Write("notes.txt", "keep me");
  TSaveDialog Save(nullptr);
  Save.SetDefaultExt("txt");
  Save.SetOptions({ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofNoReadOnlyReturn, ofEnableSizing});
  Side.AnswerFileDialog({Scratch.Path("notes")});
  WS.AnswerDialog(mrNo);  // then the dialog shows again, on the name typed
  Side.AnswerFileDialog({Scratch.Path("fresh")});
  ASSERT_TRUE(Save.Execute());
  EXPECT_EQ(Save.FileName(), Scratch.Path("fresh.txt"));
  ASSERT_EQ(WS.Dialogs().size(), 1u);
  EXPECT_EQ(WS.Dialogs()[0].Msg, Scratch.Path("notes.txt") + " already exists. Do you want to replace it?");
  EXPECT_EQ(WS.Dialogs()[0].Buttons, (TMsgDlgButtons{mbYes, mbNo}));
  ASSERT_EQ(Side.FileDialogs().size(), 2u);
  EXPECT_EQ(Side.FileDialogs()[1].FileName, Scratch.Path("notes"));
  EXPECT_EQ(Side.FileDialogs()[1].Title, "Save As");

  Side.AnswerFileDialog({Scratch.Path("notes")});
  WS.AnswerDialog(mrYes);
  ASSERT_TRUE(Save.Execute());
  EXPECT_EQ(Save.FileName(), Scratch.Path("notes.txt"));
  // The name exactly as chosen is the widget set's own question, not asked again here.
  Side.AnswerFileDialog({Scratch.Path("notes.txt")});
  ASSERT_TRUE(Save.Execute());
  // One question was answered No and one Yes; choosing notes.txt by its full name must not add a
  // third.
  EXPECT_EQ(WS.Dialogs().size(), 2u);
}

// Root may write any file, so the dialog runs as an unprivileged user; the child reports what
// it saw as the message of an exception.
TEST_F(FileDialogs, SaveDialogRefusesAReadOnlyFile) {
  Scratch.Write("locked.txt", "");
  // Mode 0444 takes away write permission even from the owner, and 0755 on the directory lets
  // another user enter it to look at the file.
  chmod(Scratch.Path("locked.txt").c_str(), 0444);
  chmod(Scratch.Dir().c_str(), 0755);
  ChildResult R = RunInChild(true, [] {}, [&] {
    TSaveDialog Save(nullptr);
    Save.SetOptions({ofNoReadOnlyReturn});
    Side.AnswerFileDialog({Scratch.Path("locked.txt")});
    // Answers the warning about locked.txt. The dialog then opens again and takes free.txt, so a
    // refusal costs the user another choice, not the whole dialog.
    WS.AnswerDialog(mrOK);
    Side.AnswerFileDialog({Scratch.Path("free.txt")});
    if (!Save.Execute()) throw Exception("cancelled");
    if (Save.FileName() != Scratch.Path("free.txt")) throw Exception("took " + Save.FileName());
    if (WS.Dialogs().size() != 1 || WS.Dialogs()[0].DlgType != mtWarning) throw Exception("no warning");
  });
  // A skipped child has checked nothing, so it counts as a failure here instead of passing
  // unnoticed.
  ASSERT_FALSE(R.Skipped) << "could not drop root's privileges";
  EXPECT_EQ(R.Message, "");
}

// Value goes in as the text first shown and comes out changed on OK. The empty optional plays the
// cancel, after which the "4" from the first query must still be there. The recorded values are
// the starting ones, so they read "8" and then "4".
TEST_F(FileDialogs, InputQueryChangesTheValueOnlyOnOK) {
  std::string Value = "8";
  Side.AnswerInputQuery("4");
  EXPECT_TRUE(InputQuery("Set Tab Spacing", "Tab spacing in characters", Value));
  EXPECT_EQ(Value, "4");
  Side.AnswerInputQuery(std::nullopt);
  EXPECT_FALSE(InputQuery("Set Tab Spacing", "Tab spacing in characters", Value));
  EXPECT_EQ(Value, "4");
  ASSERT_EQ(Side.InputQueries().size(), 2u);
  EXPECT_EQ(Side.InputQueries()[0].Caption, "Set Tab Spacing");
  EXPECT_EQ(Side.InputQueries()[0].Prompt, "Tab spacing in characters");
  EXPECT_EQ(Side.InputQueries()[0].Value, "8");
  EXPECT_EQ(Side.InputQueries()[1].Value, "4");
}

}  // namespace
