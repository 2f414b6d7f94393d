// Tests of file documents: newlines, saving and backups, untitled names, changes on disk, Save As.
#include "app/MainWindowFixture.h"

#include "base/Exceptions.h"
#include "platform/Dialogs.h"
#include "text/CharPositions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <utime.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

class FileMemo : public MainWindowTest {
protected:
  void SetOption(const char* Name, bool Checked) { Item(Name).SetChecked(Checked); }
  // Moves the file's modification time Seconds into the future.
  void Touch(const std::string& Name, int Seconds) {
    struct stat St;
    ASSERT_EQ(stat(Path(Name).c_str(), &St), 0);
    // The access time is passed back unchanged, because utime sets both times.
    utimbuf Times{St.st_atime, St.st_mtime + Seconds};
    ASSERT_EQ(utime(Path(Name).c_str(), &Times), 0);
  }
};

// Bytes in, bytes out: the first line end that holds a LF decides, however far into the file.
TEST_F(FileMemo, LineEndsAndByteOrderMarkAreWrittenBackAsTheyWereRead) {
  // Alien is the AlienNewline flag expected after loading, and Saved the exact bytes expected
  // after saving.
  struct TCase {
    const char* Label;
    std::string Content;
    bool Preserve;
    bool Alien;
    std::string Saved;
  };
  const std::string Far(300, 'x');
  // The labels count bytes from one. After 253 letters the CR is byte 254 and the LF byte 255;
  // after 254 letters the CR is byte 255 and the LF byte 256, so the pair lies across that
  // boundary.
  const TCase Cases[] = {
      {"CR LF kept", "a\r\nb\r\n", true, true, "a\r\nb\r\n"},
      {"CR LF dropped without Preserve Newline", "a\r\nb\r\n", false, false, "a\nb\n"},
      {"first CR LF beyond byte 255", Far + "\r\nb\r\n", true, true, Far + "\r\nb\r\n"},
      {"CR LF at bytes 254 and 255", std::string(253, 'y') + "\r\nb\r\n", true, true,
       std::string(253, 'y') + "\r\nb\r\n"},
      {"CR at byte 255, LF beyond", std::string(254, 'y') + "\r\nb\r\n", true, true,
       std::string(254, 'y') + "\r\nb\r\n"},
      {"lone CRs are line ends", "a\rb\r", true, false, "a\nb\n"},
      {"lone CRs decide nothing", "a\rb\r\nc\n", true, true, "a\r\nb\r\nc\r\n"},
      {"a stray CR in a LF file", "a\rb\nc\n", true, false, "a\nb\nc\n"},
      {"LF first, CR LF later", "a\nb\r\n", true, false, "a\nb\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF" "a\n", true, false, "\xEF\xBB\xBF" "a\n"},
      {"byte-order mark kept without Preserve Newline", "\xEF\xBB\xBF" "a\r\n", false, false,
       "\xEF\xBB\xBF" "a\n"},
      {"byte-order mark and CR LF", "\xEF\xBB\xBF" "a\r\nb", true, true, "\xEF\xBB\xBF" "a\r\nb\r\n"},
      {"a mark that is not at the start is text", "a\n\xEF\xBB\xBF" "b\n", true, false, "a\n\xEF\xBB\xBF" "b\n"},
      {"last line gains its end", "a\nb", true, false, "a\nb\n"},
      {"empty file stays empty", "", true, false, ""},
      {"only a byte-order mark", "\xEF\xBB\xBF", true, false, "\xEF\xBB\xBF"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Label);
    Write("f.txt", C.Content);
    // Has to be set before the file is opened, as loading decides the style. With the option off,
    // a CR LF file loads with AlienNewline false and is saved with LF.
    SetOption("PreserveNewline", C.Preserve);
    TFileMemo& M = Open("f.txt");
    EXPECT_EQ(M.AlienNewline, C.Alien);
    EXPECT_FALSE(M.Lines().Modified());
    // Loading leaves no undo step, so the user can't undo back to an empty document.
    EXPECT_FALSE(M.Lines().CanUndo());
    // An unmodified document is written all the same, which is how "a\nb" gains its last line end.
    M.Save();
    EXPECT_EQ(Read("f.txt"), C.Saved);
    // Without this the next case would meet the open tab of f.txt instead of loading the new
    // bytes.
    M.Close();
  }
}

TEST_F(FileMemo, ReloadKeepsTheNewlineStyleItWasLoadedWith) {
  Write("f.txt", "a\r\nb\r\n");
  TFileMemo& M = Open("f.txt");
  // Turned off only after loading. A reload that asked the option again would lose the CR LF
  // style.
  SetOption("PreserveNewline", false);
  Edit(M);
  M.SetCaretPos(CharPoint(1, 1));
  M.Reload();
  // The edit and its undo steps are gone, while the newline style and the caret survive.
  EXPECT_TRUE(M.AlienNewline);
  EXPECT_EQ(M.Lines().Count(), 2);
  EXPECT_FALSE(M.Lines().Modified());
  EXPECT_FALSE(M.Lines().CanUndo());
  EXPECT_EQ(M.CaretPos(), CharPoint(1, 1));
}

TEST_F(FileMemo, SavingKeepsTheOldContentAsBackupWhenAsked) {
  Write("f.txt", "old\n");
  TFileMemo& M = Open("f.txt");
  M.Lines().Put(0, "new");
  M.Save();
  EXPECT_EQ(Read("f.txt"), "new\n");
  EXPECT_EQ(Read("f.txt.bak"), "old\n");
  EXPECT_FALSE(M.Lines().Modified());

  // Removed so that a backup found at the end could only come from the second save.
  std::filesystem::remove(Path("f.txt.bak"));
  SetOption("KeepBackup", false);
  M.Lines().Put(0, "newer");
  M.Save();
  EXPECT_EQ(Read("f.txt"), "newer\n");
  EXPECT_FALSE(std::filesystem::exists(Path("f.txt.bak")));
}

TEST_F(FileMemo, FailedSaveLeavesTheDocumentModified) {
  Write("f.txt", "old\n");
  TFileMemo& M = Open("f.txt");
  Edit(M);
  std::filesystem::remove(Path("f.txt"));
  // A directory of the same name can't be opened for writing even by root, whom mere permission
  // bits would not stop.
  std::filesystem::create_directory(Path("f.txt"));  // the target can no longer be written
  EXPECT_ANY_THROW(M.Save());
  // Had the failed save cleared the flag, the user could close the document and lose the text
  // without being asked.
  EXPECT_TRUE(M.Lines().Modified());
}

TEST_F(FileMemo, UntitledDocumentsTakeTheLowestFreeNumber) {
  Form->TabbedNewExecute(nullptr);
  Form->TabbedNewExecute(nullptr);
  EXPECT_EQ(Captions(), "[Untitled]");  // the start-up tab is shown again
  // The edit makes the tab one that can't be shown again in place of a new one, so the next call
  // has to add a tab.
  Edit(Memo(0));
  Form->TabbedNewExecute(nullptr);
  Edit(Memo(1));
  Form->TabbedNewExecute(nullptr);
  EXPECT_EQ(Captions(), "[Untitled] [Untitled 1] [Untitled 2]");
  // The first tab is modified, so closing it asks a question, and No drops its changes.
  WS.AnswerDialog(mrNo);
  Form->CloseMemo(&Memo(0));
  Form->TabbedNewExecute(nullptr);
  // Closing the first tab freed the name without a number, which counts as lowest. The new tab
  // still goes to the end.
  EXPECT_EQ(Captions(), "[Untitled 1] [Untitled 2] [Untitled]");
  // An age of -1 stands for a document with no file on disk.
  EXPECT_EQ(Active().LastFileAge, -1);
}

TEST_F(FileMemo, ChangeOnDiskIsOfferedOnceAndReloadedOnYes) {
  Write("a.txt", "one\n");
  Write("b.txt", "two\n");
  Open("a.txt");
  TFileMemo& B = Open("b.txt");
  Write("b.txt", "two changed\n");
  // Ten seconds make the new time differ from the loaded one however coarse the file system's
  // clock is.
  Touch("b.txt", 10);
  WS.AnswerDialog(mrNo);
  WS.Activate(*Form);
  Form->FormActivate(Form);
  // Just one question, and about b.txt alone, though a.txt is open too.
  EXPECT_EQ(Questions(), std::vector<std::string>{Path("b.txt") + " on disk has changed. Reload from disk?"});
  EXPECT_EQ(B.Lines().Get(0), "two");
  Form->FormActivate(Form);  // the same change is not offered again
  EXPECT_EQ(WS.Dialogs().size(), 1u);

  // The content is the same as at the last question. The new time alone makes this another change,
  // so it is offered again.
  Touch("b.txt", 10);
  WS.AnswerDialog(mrYes);
  Form->FormActivate(Form);
  // The reload took over the file's new state, so the second activation finds nothing to offer.
  Form->FormActivate(Form);
  EXPECT_EQ(WS.Dialogs().size(), 2u);
  EXPECT_EQ(B.Lines().Get(0), "two changed");
  EXPECT_FALSE(B.Lines().Modified());

  // A file that went away is not reported.
  std::filesystem::remove(Path("b.txt"));
  Form->FormActivate(Form);
  EXPECT_EQ(WS.Dialogs().size(), 2u);
}

// Changes that keep or lower the file's time in whole seconds are changes all the same: each is
// offered for reloading once, and saving over it asks first.
TEST_F(FileMemo, AnyChangeOnDiskIsOfferedAndAskedAboutBeforeOverwriting) {
  struct TCase {
    const char* Label;
    std::function<void()> Change;
  };
  const TCase Cases[] = {
      {"replaced by an older file",
       [&] {
         Write("theirs.txt", "theirs\n");
         utimbuf Times{946684800, 946684800};  // 2000-01-01
         // A failed ASSERT in this lambda leaves the lambda only, not the test.
         ASSERT_EQ(utime(Path("theirs.txt").c_str(), &Times), 0);
         // Renaming keeps the old time, so a.txt now has a time earlier than the one it was loaded
         // with. A test for "newer than before" would miss it.
         std::filesystem::rename(Path("theirs.txt"), Path("a.txt"));
       }},
      {"rewritten within the same second",
       [&] {
         // Taken before the rewrite, so that the old times can be put back afterwards.
         struct stat St;
         ASSERT_EQ(stat(Path("a.txt").c_str(), &St), 0);
         Write("a.txt", "same!\n");  // the same size as before
         timespec Times[2] = {St.st_atim, St.st_mtim};
         // Moves the time by one nanosecond and leaves the seconds alone. The remainder keeps the
         // value valid: 999999999 becomes 0 within the same second.
         Times[1].tv_nsec = (Times[1].tv_nsec + 1) % 1000000000;
         ASSERT_EQ(utimensat(AT_FDCWD, Path("a.txt").c_str(), Times, 0), 0);
       }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Label);
    Write("a.txt", "mine!\n");
    TFileMemo& M = Open("a.txt");
    Edit(M, "more");
    C.Change();
    // Dialogs add up over the cases, so the counts below are relative to this one.
    const size_t Base = WS.Dialogs().size();
    // Read after the change, to prove later that the refused save wrote nothing.
    const std::string OnDisk = Read("a.txt");
    WS.AnswerDialog(mrNo);
    Form->FormActivate(Form);
    Form->FormActivate(Form);  // offered once
    ASSERT_EQ(WS.Dialogs().size(), Base + 1);
    EXPECT_EQ(WS.Dialogs().back().Msg, Path("a.txt") + " on disk has changed. Reload from disk?");

    // Declining to reload is no consent to overwrite, so saving asks on its own account.
    WS.AnswerDialog(mrNo);
    // No ends the save with EAbort, and the document stays modified so that the text can still be
    // saved.
    EXPECT_THROW(M.Save(), EAbort);
    ASSERT_EQ(WS.Dialogs().size(), Base + 2);
    EXPECT_EQ(WS.Dialogs().back().Msg, Path("a.txt") + " on disk has changed. Overwrite it?");
    EXPECT_EQ(Read("a.txt"), OnDisk);
    EXPECT_TRUE(M.Lines().Modified());

    WS.AnswerDialog(mrYes);
    M.Save();
    EXPECT_EQ(Read("a.txt"), "mine!\nmore\n");
    EXPECT_FALSE(M.Lines().Modified());
    // Saving takes note of the file's new state. Otherwise the document would report its own write
    // as a change, here and at the save that follows.
    Form->FormActivate(Form);  // its own save is no change
    M.Save();
    EXPECT_EQ(WS.Dialogs().size(), Base + 3);
    M.Close();
  }
}

TEST_F(FileMemo, SaveAsRenamesTheDocumentAndTheWindow) {
  Write("a.txt", "alpha\n");
  TFileMemo& A = Open("a.txt");
  // The answer must be queued first, because SaveAs shows the dialog and waits for it before
  // returning.
  WS.MenuSide.AnswerFileDialog({Path("renamed.txt")});
  A.SaveAs();
  EXPECT_EQ(A.FileName(), Path("renamed.txt"));
  EXPECT_EQ(Captions(), "renamed.txt");
  EXPECT_EQ(Form->Caption(), "renamed.txt - Quillpad");
  EXPECT_EQ(Pages().Hint(), Path("renamed.txt"));
  EXPECT_EQ(Read("renamed.txt"), "alpha\n");
  // The age now comes from the file just written.
  EXPECT_NE(A.LastFileAge, -1);
  const TFileDialogParams& P = WS.MenuSide.FileDialogs().at(0);
  // The dialog was opened with the name the document had before it was renamed.
  EXPECT_EQ(P.FileName, Path("a.txt"));
  EXPECT_EQ(P.Filters.size(), 6u);

  // The next Save As offers the extension chosen last.
  WS.MenuSide.CancelFileDialog();
  A.SaveAs();
  // The extension is kept without its dot, taken from renamed.txt.
  EXPECT_EQ(WS.MenuSide.FileDialogs().at(1).DefaultExt, "txt");
  EXPECT_EQ(A.FileName(), Path("renamed.txt"));
}

// Save As onto the file of another tab: the other tab goes, so that no file is open twice, and
// its unsaved changes only with the user's consent.
TEST_F(FileMemo, SaveAsOntoTheFileOfAnotherTab) {
  struct TCase {
    const char* Label;
    bool OtherModified;
    TModalResult Answer;  // mrNone: no question expected
    bool Saved;
  };
  const TCase Cases[] = {
      {"modified, Yes", true, mrYes, true},
      {"modified, No", true, mrNo, false},
      {"not modified", false, mrNone, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Label);
    Write("a.txt", "alpha\n");
    Write("b.txt", "beta\n");
    TFileMemo& A = Open("a.txt");
    TFileMemo& B = Open("b.txt");
    if (C.OtherModified) Edit(B);
    // Opening b.txt left it in front, so the first document is brought back before it is saved.
    Form->SwitchToSheet(A.TabSheet());
    size_t Before = WS.Dialogs().size();
    // An answer is queued only where a question is due; the count of dialogs below shows whether
    // one came.
    if (C.Answer != mrNone) WS.AnswerDialog(C.Answer);
    WS.MenuSide.AnswerFileDialog({Path("b.txt")});
    A.SaveAs();
    if (C.Answer != mrNone) {
      ASSERT_EQ(WS.Dialogs().size(), Before + 1);
      EXPECT_EQ(WS.Dialogs().back().Msg,
                "File " + Path("b.txt") + " is already open in another window, and has been modified. Continue?");
    } else {
      EXPECT_EQ(WS.Dialogs().size(), Before);
    }
    // After No, b.txt keeps "beta" and both tabs stay under their names. Otherwise the first
    // document takes over the name and the other tab goes.
    EXPECT_EQ(Read("b.txt"), C.Saved ? "alpha\n" : "beta\n");
    EXPECT_EQ(Captions(), C.Saved ? "b.txt" : "a.txt b.txt");
    EXPECT_EQ(Active().FileName(), C.Saved ? Path("b.txt") : Path("a.txt"));
    while (TabCount() > 1) Memo(1).Close();
    Memo(0).Close();
  }
}

TEST_F(FileMemo, SaveAsOntoItsOwnFileAsksNothing) {
  Write("a.txt", "alpha\n");
  TFileMemo& A = Open("a.txt");
  Edit(A, "more");
  WS.MenuSide.AnswerFileDialog({Path("a.txt")});
  A.SaveAs();
  // The document's own tab must not count as another one holding the file, though it has the same
  // name and is modified.
  EXPECT_TRUE(WS.Dialogs().empty());
  EXPECT_EQ(Read("a.txt"), "alpha\nmore\n");
  EXPECT_EQ(Captions(), "a.txt");
}

}  // namespace
