// Tests of bringing files into tabs: directories, missing, open or unreadable files, long loads, the command line.
#include "app/CommandLine.h"
#include "app/MainWindowFixture.h"

#include "base/Exceptions.h"
#include "base/Streams.h"
#include "base/SysUtils.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Menus.h"
#include "platform/ToolBar.h"
#include "text/CharPositions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using LoadFile = MainWindowTest;

TEST_F(LoadFile, DirectoryIsReportedAndNothingOpens) {
  std::filesystem::create_directory(Path("sub"));
  for (const std::string& Name : {Path("sub"), Path("sub") + "/", Path("none") + "/"}) {
    SCOPED_TRACE(Name);
    WS.AnswerDialog(mrOK);
    EXPECT_FALSE(Form->LoadFile(Name, nullptr));
    EXPECT_EQ(WS.Dialogs().back().Msg, Name + " is a directory");
    EXPECT_EQ(WS.Dialogs().back().DlgType, mtInformation);
  }
  EXPECT_EQ(Captions(), "[Untitled]");
}

TEST_F(LoadFile, MissingFileIsCreatedOnlyWhenTheUserAgrees) {
  ASSERT_EQ(chdir(Dir.c_str()), 0);
  WS.AnswerDialog(mrNo);
  EXPECT_FALSE(Form->LoadFile("new.txt", nullptr));
  EXPECT_EQ(Questions(), std::vector<std::string>{"File new.txt does not exist. Create?"});
  EXPECT_EQ(WS.Dialogs().back().Buttons, (TMsgDlgButtons{mbYes, mbNo}));
  EXPECT_EQ(Captions(), "[Untitled]");

  WS.AnswerDialog(mrYes);
  EXPECT_TRUE(Form->LoadFile("new.txt", nullptr));
  EXPECT_EQ(Captions(), "new.txt");
  EXPECT_EQ(Active().FileName(), Path("new.txt"));
  EXPECT_EQ(Active().LastFileAge, -1);  // nothing on disk to watch yet
  EXPECT_FALSE(Active().Lines().Modified());
  EXPECT_FALSE(std::filesystem::exists(Path("new.txt")));
}

TEST_F(LoadFile, FirstFileTakesOverTheStartUpTabAndTheNextGetsItsOwn) {
  Write("a.txt", "alpha\n");
  Write("b.txt", "beta\n");
  Open("a.txt");
  EXPECT_EQ(Captions(), "a.txt");
  EXPECT_EQ(Form->InitialTabSheet, nullptr);
  Open("b.txt");
  EXPECT_EQ(Captions(), "a.txt b.txt");
  EXPECT_EQ(Pages().ActivePageIndex(), 1);
  EXPECT_EQ(Form->Caption(), "b.txt - Quillpad");
  EXPECT_EQ(Memo(0).Lines().Get(0), "alpha");
}

TEST_F(LoadFile, StartUpTabWithTextIsKept) {
  Write("a.txt", "alpha\n");
  Edit(Active(), "typed");
  Open("a.txt");
  EXPECT_EQ(Captions(), "[Untitled] a.txt");
  EXPECT_EQ(Memo(0).Lines().Get(0), "typed");
}

TEST_F(LoadFile, OpenFileComesToTheFrontWithItsEdits) {
  Write("a.txt", "alpha\n");
  Write("b.txt", "beta\n");
  Open("a.txt");
  Edit(Active(), "unsaved");
  Open("b.txt");
  ASSERT_EQ(chdir(Dir.c_str()), 0);
  EXPECT_FALSE(Form->LoadFile("./sub/../a.txt", nullptr));
  EXPECT_EQ(Pages().ActivePageIndex(), 0);
  EXPECT_EQ(Form->Caption(), "a.txt - Quillpad");
  EXPECT_EQ(Active().Lines().Count(), 2);
  EXPECT_TRUE(Active().Lines().Modified());
  EXPECT_TRUE(WS.Dialogs().empty());
}

// Letter case tells files apart here; taking one for the other would show the wrong text and
// could close it with its changes.
TEST_F(LoadFile, NamesDifferingInCaseAreDifferentFiles) {
  Write("a.txt", "lower\n");
  Write("A.txt", "upper\n");
  Open("a.txt");
  Open("A.txt");
  EXPECT_EQ(Captions(), "a.txt A.txt");
  EXPECT_EQ(Active().Lines().Get(0), "upper");
}

TEST_F(LoadFile, ReadFailureIsShownAndTheNextFileStillOpens) {
  Write("a.txt", "alpha\n");
  Write("b.txt", "beta\n");
  Open("a.txt");
  // Readable by no one, not even the superuser: reading its first byte fails.
  WS.AnswerDialog(mrOK);
  Form->LoadFiles({"/proc/self/mem", Path("b.txt")});
  ASSERT_EQ(WS.Dialogs().size(), 1u);
  EXPECT_EQ(WS.Dialogs()[0].DlgType, mtError);
  // The tab made for the failed file stays, empty and named like an untitled document.
  EXPECT_EQ(Captions(), "a.txt [Untitled] b.txt");
  EXPECT_EQ(Memo(1).Lines().Count(), 0);
  EXPECT_EQ(Memo(1).FileName(), "");
}

// Reading a device would never end (/dev/zero) and opening a named pipe would wait for a writer
// with the window frozen: what is not a regular file is refused, by name.
TEST_F(LoadFile, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  const int Socket = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  snprintf(Address.sun_path, sizeof Address.sun_path, "%s", Path("socket").c_str());
  ASSERT_EQ(bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0);
  ASSERT_EQ(symlink("/dev/zero", Path("zero-link").c_str()), 0);
  struct TCase {
    std::string Name;
    const char* Kind;
  } Cases[] = {{"/dev/zero", "a character device"},
               {Path("zero-link"), "a character device"},
               {Path("fifo"), "a named pipe"},
               {Path("socket"), "a socket"}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    WS.AnswerDialog(mrOK);
    Form->LoadFiles({C.Name});
    ASSERT_FALSE(WS.Dialogs().empty());
    EXPECT_EQ(WS.Dialogs().back().Msg,
              "Unable to open file \"" + C.Name + "\": it is " + C.Kind + ", not a regular file");
    EXPECT_EQ(Form->TabWithFileName(ExpandFileName(C.Name)), nullptr);
  }
  close(Socket);
}

// A file changed while it loads: what is appended is not read (a file that grows without end,
// a log or a program's output, could otherwise fill the memory); one cut short ends the text
// where the file now ends; one replaced under its name is read as it was when opened. The text
// is always the file's first lines, nothing mixed, and the change is reported at once, as one
// made after the load would be on activation.
TEST_F(LoadFile, FileChangedWhileItLoadsIsReadWholeOrCutAndReported) {
  struct TCase {
    const char* Name;
    std::function<void(const std::string&)> Change;
    bool AllLines;
  } Cases[] = {
      {"grows", [](const std::string& F) { std::ofstream(F, std::ios::app) << std::string(5000000, 'x') << "\n"; }, true},
      {"shrinks", [](const std::string& F) { ASSERT_EQ(truncate(F.c_str(), 100), 0); }, false},
      {"replaced",
       [](const std::string& F) {
         std::ofstream(F + ".new") << "other\n";
         ASSERT_EQ(rename((F + ".new").c_str(), F.c_str()), 0);
       },
       true},
  };
  Form->LoadProgressDelay = 0;
  // A large file is read at positions on several threads, each read kept within the size the
  // file had when opened; it may have read past a cut before it was made.
  for (const int Count : {100000, 1500000})
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name + std::string(Count > 100000 ? ", large" : ""));
    std::string Text;
    for (int I = 0; I < Count; ++I) Text += "line " + std::to_string(I) + "\n";
    const std::string Name = std::string(C.Name) + (Count > 100000 ? "-large" : "") + ".txt";
    Write(Name, Text);
    const size_t Asked = Questions().size();
    bool Changed = false;
    App.QueueAsyncCall([&] {
      C.Change(Path(Name));
      Changed = true;
    });
    WS.AnswerDialog(mrNo);
    TFileMemo& M = Open(Name);
    ASSERT_TRUE(Changed);
    if (C.AllLines) {
      EXPECT_EQ(M.Lines().Count(), Count);
    } else if (Count == 100000) {
      EXPECT_LT(M.Lines().Count(), Count);
    } else {
      EXPECT_LE(M.Lines().Count(), Count);
    }
    for (int32_t I = 0; I < M.Lines().Count(); ++I)
      if (std::string Line = M.Lines().Get(I); Line != "line " + std::to_string(I) && I + 1 < M.Lines().Count())
        FAIL() << "line " << I << " is " << Line;
    const std::vector<std::string> Q = Questions();
    EXPECT_EQ(std::vector<std::string>(Q.begin() + static_cast<std::ptrdiff_t>(Asked), Q.end()),
              std::vector<std::string>{Path(Name) + " on disk has changed. Reload from disk?"});
  }
}

TEST_F(LoadFile, NoNameOpensNothing) {
  EXPECT_FALSE(Form->LoadFile("", nullptr));
  EXPECT_TRUE(WS.Dialogs().empty());
  EXPECT_EQ(Captions(), "[Untitled]");
}

TEST_F(LoadFile, DroppedFilesOpenInDropOrder) {
  Write("a.txt", "");
  Write("b.txt", "");
  Write("c.txt", "");
  WS.DropFiles(*Form, {Path("c.txt"), Path("a.txt"), Path("b.txt")});
  EXPECT_EQ(Captions(), "c.txt a.txt b.txt");
}

TEST_F(LoadFile, OpenDialogLoadsEveryChosenFile) {
  Write("a.txt", "");
  Write("b.txt", "");
  WS.MenuSide.AnswerFileDialog({Path("b.txt"), Path("a.txt")});
  Form->TabbedOpenExecute(nullptr);
  EXPECT_EQ(Captions(), "b.txt a.txt");
  const TFileDialogParams& P = WS.MenuSide.FileDialogs().at(0);
  EXPECT_TRUE(P.Options.Contains(ofAllowMultiSelect));
  EXPECT_EQ(P.Filters.size(), 6u);
}

TEST_F(LoadFile, DocumentOpensAtItsStart) {
  std::string Text;
  for (int I = 0; I < 500; ++I) Text += std::to_string(I) + "\n";
  Write("long.txt", Text);
  TFileMemo& M = Open("long.txt");
  WS.Paint(M);
  EXPECT_EQ(M.VertScrollBar().Position(), 0);
  EXPECT_EQ(M.CaretPos(), CharPoint(0, 0));
}

// A load that runs long keeps handling events; what they ask of the documents must wait.
TEST_F(LoadFile, LongLoadShowsProgressAndKeepsCommandsAwayFromTheDocuments) {
  std::string Big;
  for (int I = 0; I < 100000; ++I) Big += "line " + std::to_string(I) + std::string(24, '.') + "\n";
  Write("big.txt", Big);
  Write("other.txt", "x\n");
  Write("late.txt", "y\n");
  Edit(Open("other.txt"));
  Form->LoadProgressDelay = 0;
  std::string Status;
  bool EnabledMeanwhile = true, OpenedMeanwhile = true;
  App.QueueAsyncCall([&] {
    Status = Form->StatusBar->Panels()[4].Text();
    EnabledMeanwhile = Form->PageControl->Enabled() || Form->ToolBar->Enabled() || Form->MainMenu->Items().Items(0)->Enabled();
    Form->WSKeyDown(VK_A, {ssCtrl});  // would select all
    Form->FormDropFiles(Form, {Path("late.txt")});
    OpenedMeanwhile = Form->LoadFile(Path("late.txt"), nullptr);
    Form->FormActivate(Form);
  });
  TFileMemo& M = Open("big.txt");
  EXPECT_EQ(Status.rfind("Loading big.txt: ", 0), 0u) << Status;
  EXPECT_FALSE(EnabledMeanwhile);
  EXPECT_FALSE(OpenedMeanwhile);
  EXPECT_TRUE(WS.Dialogs().empty());
  EXPECT_FALSE(App.Terminated());
  EXPECT_EQ(Captions(), "other.txt big.txt");
  EXPECT_EQ(M.Lines().Count(), 100000);
  EXPECT_EQ(M.Lines().Get(99999), "line 99999" + std::string(24, '.'));
  EXPECT_TRUE(M.Visible());
  EXPECT_FALSE(M.AreaSelected());
  EXPECT_TRUE(Form->PageControl->Enabled() && Form->ToolBar->Enabled() && Form->MainMenu->Items().Items(0)->Enabled());
  EXPECT_EQ(Form->StatusBar->Panels()[4].Text(), "");
  // The file asked for meanwhile (twice) opens once, after the load.
  App.ProcessMessages();
  EXPECT_EQ(Captions(), "other.txt big.txt late.txt");
}

// ---- loading in the background of the event loop ---------------------------------------------

// A file that arrives a piece at a time, running the test's script before handing out each
// piece; a piece may fail instead. One read at positions (a large regular file) is read in the
// reader's own pieces, on its threads, and the script runs as each piece is taken.
class TScriptedStream : public TStringStream {
public:
  TScriptedStream(const std::string& Text, int64_t PieceSize, std::function<void(int Piece)> Script,
                  bool AtPositions = false)
      : TStringStream(Text), FPieceSize(PieceSize), FScript(std::move(Script)), FAtPositions(AtPositions),
        FText(AtPositions ? Text : std::string()) {}
  int64_t Read(void* Buffer, int64_t Count) override {
    FScript(FPiece++);
    if (FPiece == FFailAt) {
      errno = EIO;
      return -1;
    }
    return TStringStream::Read(Buffer, std::min(Count, FPieceSize));
  }
  bool CanReadAt() override { return FAtPositions; }
  int64_t ReadAt(void* Buffer, int64_t Count, int64_t Offset) override {
    const int64_t N = std::clamp<int64_t>(static_cast<int64_t>(FText.size()) - Offset, 0, Count);
    FText.copy(static_cast<char*>(Buffer), static_cast<size_t>(N), static_cast<size_t>(Offset));
    return N;
  }
  void Skip(int64_t Count) override {
    FScript(FPiece++);
    TStringStream::Skip(Count);
  }
  int FFailAt = -1;

private:
  int64_t FPieceSize;
  std::function<void(int)> FScript;
  bool FAtPositions;
  const std::string FText;  // read from any thread
  int FPiece = 0;
};

std::string NumberedLines(int Count) {
  std::string Text;
  for (int I = 0; I < Count; ++I) Text += "line " + std::to_string(I) + "\n";
  return Text;
}

// A load's script that first lets the clock run past the window's FirstScreenDelay: a load that
// runs that long shows its lines as they come and handles events meanwhile.
std::function<void(int)> RunningLong(THeadlessWidgetSet& WS, std::function<void(int)> Script) {
  return [&WS, Script = std::move(Script)](int Piece) {
    if (Piece == 0) WS.Advance(TTabbedMainText::FirstScreenDelay);
    Script(Piece);
  };
}

using BackgroundLoad = MainWindowTest;

// The first screen shows while the rest still comes, and the scroll range grows with the lines.
TEST_F(BackgroundLoad, FirstLinesShowBeforeTheEnd) {
  Form->LoadProgressDelay = 1000000;  // no status: only the lines show early
  for (bool AtPositions : {false, true}) {
    SCOPED_TRACE(AtPositions ? "read at positions" : "read in turn");
    const int32_t Lines = AtPositions ? 1500000 : 200000;
    TFileMemo& M = *Form->MakeNewMemo();
    M.SetFileName(Path(AtPositions ? "large.txt" : "big.txt"));
    Form->SwitchToSheet(M.TabSheet());
    std::vector<int32_t> Counts, Ranges;
    std::string FirstLine;
    bool InputHeld = false;
    TScriptedStream Stream(NumberedLines(Lines), 256 * 1024, RunningLong(WS, [&](int Piece) {
      if (Piece < 2 || Piece > 4) return;
      App.ProcessMessages();  // what the load last showed is on screen
      WS.Paint(M);
      Counts.push_back(M.Lines().Count());
      Ranges.push_back(M.VertScrollBar().Range());
      if (Piece == 2) FirstLine = M.Lines().Get(0);
      InputHeld = !Form->PageControl->Enabled();
    }), AtPositions);
    M.LoadStream(Stream, M.FileName(), false);
    ASSERT_EQ(Counts.size(), 3u);
    EXPECT_GT(Counts[0], 0);
    EXPECT_LT(Counts[2], Lines);
    EXPECT_LT(Counts[0], Counts[2]);
    EXPECT_GT(Ranges[0], 0);
    EXPECT_LE(Ranges[0], Ranges[2]);
    EXPECT_EQ(FirstLine, "line 0");
    EXPECT_TRUE(InputHeld);
    EXPECT_EQ(M.Lines().Count(), Lines);
    EXPECT_EQ(M.Lines().Get(Lines - 1), "line " + std::to_string(Lines - 1));
    EXPECT_TRUE(Form->PageControl->Enabled());
  }
}

// A load that ends before the window's FirstScreenDelay shows its document once, whole: it
// neither dims the menus and tool bar nor handles events meanwhile. One that runs longer does.
TEST_F(BackgroundLoad, OnlyALoadThatRunsAWhileShowsItsLinesEarly) {
  Form->LoadProgressDelay = 1000000;  // no status: only the lines show early
  struct TCase {
    int64_t RunsFor;  // ms on the clock before the first piece
    bool ShowsEarly;
  };
  const TCase Cases[] = {{0, false}, {TTabbedMainText::FirstScreenDelay - 1, false}, {TTabbedMainText::FirstScreenDelay, true}};
  for (const TCase& C : Cases)
  for (bool AtPositions : {false, true}) {
    SCOPED_TRACE(std::to_string(C.RunsFor) + " ms" + (AtPositions ? ", read at positions" : ""));
    TFileMemo& M = *Form->MakeNewMemo();
    Form->SwitchToSheet(M.TabSheet());
    const int32_t Lines = AtPositions ? 1500000 : 200000;
    bool InputHeld = false, EventHandled = false;
    TScriptedStream Stream(NumberedLines(Lines), 256 * 1024, [&](int Piece) {
      if (Piece == 0) {
        WS.Advance(C.RunsFor);
        App.QueueAsyncCall([&] { EventHandled = true; });
      }
      if (Piece != 3) return;
      InputHeld = !Form->PageControl->Enabled() || !Form->ToolBar->Enabled() || !Form->MainMenu->Items().Items(0)->Enabled();
    }, AtPositions);
    M.LoadStream(Stream, Path("big.txt"), false);
    EXPECT_EQ(InputHeld, C.ShowsEarly);
    EXPECT_EQ(EventHandled, C.ShowsEarly);
    EXPECT_EQ(M.Lines().Count(), Lines);
    EXPECT_TRUE(Form->PageControl->Enabled() && Form->ToolBar->Enabled() && Form->MainMenu->Items().Items(0)->Enabled());
    App.ProcessMessages();
    EXPECT_TRUE(EventHandled);
  }
}

// A large file's lines are measured as they arrive, while their bytes are fresh: the widest line
// is known when the load ends, with nothing left for the idle cycle to scan, and the horizontal
// range follows it meanwhile. A failed load leaves no width of the lines it dropped.
TEST_F(BackgroundLoad, WidestLineIsKnownWhenTheLoadEnds) {
  const std::string Text = NumberedLines(100000) + std::string(60, 'm') + "\n" + NumberedLines(150000) +
                           "\t" + std::string(90, 'z');
  for (bool Fails : {false, true}) {
    SCOPED_TRACE(Fails ? "read error" : "whole load");
    TFileMemo& M = *Form->MakeNewMemo();
    Form->SwitchToSheet(M.TabSheet());
    std::vector<int32_t> Widths;
    TScriptedStream Stream(Text, 256 * 1024, [&](int Piece) {
      if (Piece != 2 && Piece != 10) return;
      Widths.push_back(M.MaxWidth());
      EXPECT_FALSE(M.MeasuringWidth());
    });
    if (Fails) {
      Stream.FFailAt = 11;
      EXPECT_THROW(M.LoadStream(Stream, Path("big.txt"), false), EReadError);
      EXPECT_LE(M.MaxWidth(), 0);
      continue;
    }
    M.LoadStream(Stream, Path("big.txt"), false);
    ASSERT_EQ(Widths.size(), 2u);
    EXPECT_EQ(Widths[0], 10) << "the lines before the wide one";
    EXPECT_EQ(Widths[1], 60);
    EXPECT_EQ(M.Lines().Count(), 250002);
    EXPECT_EQ(M.MaxWidth(), 8 + 90) << "the last line, a tab stop and its text, counts too";
    EXPECT_FALSE(M.MeasuringWidth());
  }
}

// A large file is read at positions in pieces, each measured by the thread that read it: the
// widest line counts wherever it lies, in a piece, across two, beside lines that end otherwise.
TEST_F(BackgroundLoad, WidestLineOfAFileReadInPiecesCountsWhereverItLies) {
  constexpr int64_t Piece = int64_t(2) << 20;
  const std::string Wide = std::string(30, 'w') + "\t" + std::string(35, 'w');  // a tab from 30 to 32: 67 cells
  // Numbered lines up to At, then Line from At on.
  auto LinesThen = [](int64_t At, const std::string& Line, const char* End = "\n") {
    std::string Text;
    for (int I = 0; static_cast<int64_t>(Text.size()) < At - 20; ++I) Text += "line " + std::to_string(I) + End;
    return Text + std::string(static_cast<size_t>(At - static_cast<int64_t>(Text.size())) - 1, 'p') + "\n" + Line;
  };
  struct TCase {
    const char* Name;
    std::string Text;
  };
  const TCase Cases[] = {
      {"inside a piece", LinesThen(Piece + Piece / 2, Wide + "\n") + NumberedLines(300000)},
      {"across two pieces", LinesThen(2 * Piece - 31, Wide + "\n") + NumberedLines(300000)},
      {"the first line", Wide + "\n" + NumberedLines(500000)},
      {"the last line", NumberedLines(500000) + Wide},
      {"after a lone CR", LinesThen(Piece + 1000, "cr\r" + Wide + "\n") + NumberedLines(300000)},
      {"in CR LF lines", LinesThen(Piece + 1000, Wide + "\r\n", "\r\n") + NumberedLines(300000)},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    ASSERT_GT(C.Text.size(), size_t(2 * Piece + Piece / 2));
    TFileMemo& M = *Form->MakeNewMemo();
    Form->SwitchToSheet(M.TabSheet());
    TScriptedStream Stream(C.Text, 256 * 1024, [](int) {}, true);
    M.LoadStream(Stream, Path("big.txt"), false);
    EXPECT_EQ(M.MaxWidth(), 67);
    EXPECT_FALSE(M.MeasuringWidth());
  }
}

// Escape, Close Page and closing the window end a load: its tab closes once the load has
// unwound, and nothing is asked.
TEST_F(BackgroundLoad, CancellingClosesTheTab) {
  struct TCase {
    const char* Name;
    std::function<void(TTabbedMainText&)> Cancel;
    bool WindowCloses;
  } Cases[] = {{"Escape", [](TTabbedMainText& F) { F.WSKeyDown(VK_ESCAPE, {}); }, false},
               {"Close Page", [](TTabbedMainText& F) { F.WSKeyDown(VK_F1 + 3, {ssCtrl}); }, false},
               {"closing the window", [](TTabbedMainText& F) { F.Close(); }, true}};
  Write("kept.txt", "kept\n");
  Open("kept.txt");
  for (const TCase& C : Cases)
  for (bool AtPositions : {true, false}) {
    if (AtPositions && C.WindowCloses) continue;  // once is enough: the window is gone after it
    SCOPED_TRACE(C.Name + std::string(AtPositions ? ", read at positions" : ""));
    TFileMemo& M = *Form->MakeNewMemo();
    M.SetFileName(Path("big.txt"));
    TScriptedStream Stream(NumberedLines(AtPositions ? 1500000 : 100000), 64 * 1024, RunningLong(WS, [&](int Piece) {
      if (Piece == 3) App.QueueAsyncCall([&] { C.Cancel(*Form); });
    }), AtPositions);
    EXPECT_THROW(M.LoadStream(Stream, Path("big.txt"), false), EAbort);
    EXPECT_LT(Stream.Seek(0, soCurrent), Stream.GetSize());
    App.ProcessMessages();
    EXPECT_EQ(App.Terminated(), C.WindowCloses);
    if (!C.WindowCloses) {
      EXPECT_EQ(Captions(), "kept.txt");
    }
    EXPECT_TRUE(WS.Dialogs().empty());
    EXPECT_TRUE(Form->PageControl->Enabled());
  }
}

// Files asked for while another loads (dropped, from the open dialog or from another program)
// open in turn once it ends; closing the window drops them with the load. Reload is refused
// meanwhile: the load goes on undisturbed.
TEST_F(BackgroundLoad, FilesAskedForMeanwhileOpenWhenTheLoadEnds) {
  Write("kept.txt", "kept\n");
  Open("kept.txt");
  for (bool CloseWindow : {false, true}) {
    SCOPED_TRACE(CloseWindow ? "window closed" : "load ends");
    const std::string A = CloseWindow ? "c.txt" : "a.txt", B = CloseWindow ? "d.txt" : "b.txt";
    Write(A, "a\n");
    Write(B, "b\n");
    const std::string Before = Captions();
    TFileMemo& M = *Form->MakeNewMemo();
    M.SetFileName(Path("big.txt"));
    bool Refused = false;
    TScriptedStream Stream(NumberedLines(100000), 64 * 1024, RunningLong(WS, [&](int Piece) {
      if (Piece != 3) return;
      Form->FormDropFiles(Form, {Path(A)});
      Refused = !Form->LoadFile(Path(B), nullptr);
      Form->ReloadItemClick(Form);
      if (CloseWindow) Form->Close();
    }));
    if (CloseWindow) {
      EXPECT_THROW(M.LoadStream(Stream, Path("big.txt"), false), EAbort);
    } else {
      M.LoadStream(Stream, Path("big.txt"), false);
      EXPECT_EQ(M.Lines().Count(), 100000);
      EXPECT_EQ(M.Lines().Get(99999), "line 99999");
    }
    EXPECT_TRUE(Refused);
    EXPECT_EQ(Captions(), Before + " big.txt");
    App.ProcessMessages();
    EXPECT_TRUE(WS.Dialogs().empty());
    EXPECT_EQ(App.Terminated(), CloseWindow);
    if (CloseWindow) {
      EXPECT_EQ(Captions().find(A), std::string::npos);
      EXPECT_EQ(Captions().find(B), std::string::npos);
    } else {
      EXPECT_EQ(Captions(), Before + " big.txt " + A + " " + B);
    }
  }
}

// A read error half-way leaves the tab empty and the window taking input again.
TEST_F(BackgroundLoad, ReadErrorInTheMiddleLeavesAnEmptyDocument) {
  Form->LoadProgressDelay = 0;
  TFileMemo& M = *Form->MakeNewMemo();
  TScriptedStream Stream(NumberedLines(100000), 64 * 1024, [](int) {});
  Stream.FFailAt = 5;
  EXPECT_THROW(M.LoadStream(Stream, Path("big.txt"), false), EReadError);
  EXPECT_EQ(M.Lines().Count(), 0);
  EXPECT_FALSE(Form->Loading());
  EXPECT_TRUE(Form->PageControl->Enabled());
  EXPECT_EQ(Form->StatusBar->Panels()[4].Text(), "");
  App.ProcessMessages();
  EXPECT_EQ(Pages().PageCount(), 1);
}

// ---- the command line --------------------------------------------------------------------------

class CommandLineRun : public MainWindowTest {
protected:
  void Run(const std::vector<std::string>& Args) { ProcessCommandLine(*Form, ParseCommandLine(Args)); }
};

TEST_F(CommandLineRun, ChangesDirectoryAndOpensEachFileFromIt) {
  Write("a.txt", "alpha\n");
  Write("b.txt", "beta\n");
  Run({"--cd", Dir, "a.txt", "b.txt"});
  EXPECT_EQ(Captions(), "a.txt b.txt");
  EXPECT_EQ(Memo(0).FileName(), Path("a.txt"));
  EXPECT_EQ(Form->Caption(), "b.txt - Quillpad");
  EXPECT_EQ(std::filesystem::current_path(), Dir);
}

TEST_F(CommandLineRun, DirectoryThatCannotBeEnteredLeavesTheCurrentOne) {
  Write("a.txt", "alpha\n");
  ASSERT_EQ(chdir(Dir.c_str()), 0);
  Run({"--cd", Path("missing"), "a.txt"});
  EXPECT_EQ(Captions(), "a.txt");
}

TEST_F(CommandLineRun, ExtensionOpensTheOpenDialogOnItsFileType) {
  struct TCase {
    const char* Ext;
    int32_t FilterIndex;
    const char* DefaultExt;
  };
  for (const TCase& C : {TCase{".dat", 2, "dat"}, TCase{".obs", 6, ""}}) {
    SCOPED_TRACE(C.Ext);
    WS.MenuSide.CancelFileDialog();
    Run({C.Ext, "ignored.txt"});
    const TFileDialogParams& P = WS.MenuSide.FileDialogs().back();
    EXPECT_EQ(P.FilterIndex, C.FilterIndex);
    EXPECT_EQ(P.DefaultExt, C.DefaultExt);
  }
  EXPECT_EQ(Captions(), "[Untitled]");
}

TEST_F(CommandLineRun, DotSlashNameIsAFile) {
  Write(".hidden", "x\n");
  ASSERT_EQ(chdir(Dir.c_str()), 0);
  Run({"./.hidden"});
  EXPECT_EQ(Captions(), ".hidden");
  EXPECT_TRUE(WS.MenuSide.FileDialogs().empty());
}

TEST_F(CommandLineRun, EachBadArgumentIsReportedAndTheRestStillOpen) {
  Write("b.txt", "beta\n");
  std::filesystem::create_directory(Path("sub"));
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  WS.AnswerDialog(mrOK);  // the directory
  WS.AnswerDialog(mrNo);  // not creating the missing file
  WS.AnswerDialog(mrOK);  // the pipe
  WS.AnswerDialog(mrOK);  // the device
  Run({"--cd", Dir, "sub", "missing.txt", "fifo", "/dev/zero", "b.txt"});
  EXPECT_EQ(Questions(), (std::vector<std::string>{
                             "sub is a directory", "File missing.txt does not exist. Create?",
                             "Unable to open file \"fifo\": it is a named pipe, not a regular file",
                             "Unable to open file \"/dev/zero\": it is a character device, not a regular file"}));
  EXPECT_EQ(Captions(), "b.txt");
}

// A file larger than the free memory is refused before any of it is read (a sparse file takes
// no disk), and the documents already open stay.
TEST_F(LoadFile, FileLargerThanTheFreeMemoryIsRefusedAtOnce) {
  Write("a.txt", "alpha\n");
  Open("a.txt");
  const std::string Huge = Path("huge.txt");
  {
    std::ofstream(Huge).flush();
  }
  ASSERT_EQ(truncate(Huge.c_str(), int64_t(1) << 42), 0);  // 4 TiB
  WS.AnswerDialog(mrOK);
  Form->LoadFiles({Huge});
  ASSERT_EQ(WS.Dialogs().size(), 1u);
  EXPECT_EQ(WS.Dialogs()[0].Msg.rfind("Unable to open file \"" + Huge + "\": it needs more memory than is free (", 0), 0u)
      << WS.Dialogs()[0].Msg;
  EXPECT_EQ(Captions(), "a.txt [Untitled]");
  EXPECT_EQ(Memo(0).Lines().Get(0), "alpha");
}

}  // namespace
