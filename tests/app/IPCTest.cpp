// Tests of the message channel: framing, pipes and their safety rules, servers, and the editor's answers.
#include "app/IPCMaster.h"
#include "app/IPCcompat.h"
#include "app/MainWindowFixture.h"
#include "headless/ScratchDir.h"

#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::string_literals;

// A private directory for pipes: TEMP points at it (TMP and TMPDIR come after TEMP).
class TPipeDir {
public:
  TPipeDir() {
    if (const char* Old = std::getenv("TEMP")) FOldTemp = Old;
    setenv("TEMP", Dir.c_str(), 1);
  }
  ~TPipeDir() {
    StopServer();
    if (FOldTemp)
      setenv("TEMP", FOldTemp->c_str(), 1);
    else
      unsetenv("TEMP");
  }
  TPipeDir(const TPipeDir&) = delete;
  TPipeDir& operator=(const TPipeDir&) = delete;

  ScratchDir Scratch;
  std::string Dir = Scratch.Dir();

private:
  std::optional<std::string> FOldTemp;
};

std::string Id(const std::string& Base, int N) { return Base + "_" + UserName() + "-" + std::to_string(N); }

// Writes raw bytes into a server's pipe, as a foreign writer would.
void WriteRaw(const std::string& ServerID, const std::string& Bytes) {
  int Fd = open(PipePath(ServerID).c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(Fd, 0);
  ASSERT_EQ(write(Fd, Bytes.data(), Bytes.size()), ssize_t(Bytes.size()));
  close(Fd);
}

std::string Int32(int32_t V) {
  std::string S;
  for (int I = 0; I < 4; ++I) S.push_back(char((uint32_t(V) >> (8 * I)) & 0xFF));
  return S;
}

std::string Header(int32_t Type, int32_t Length) { return "\x01"s + Int32(Type) + Int32(Length); }

struct TThree {
  std::string S1, S2, S3;
  bool operator==(const TThree&) const = default;
};
std::ostream& operator<<(std::ostream& Out, const TThree& T) {
  return Out << '"' << T.S1 << "\" \"" << T.S2 << "\" \"" << T.S3 << '"';
}

// The next message of a polled server, read as three strings; none within a second.
std::optional<TThree> Next(TSimpleIPCServer& Server, int32_t TimeOutMs = 1000) {
  if (!Server.PeekMessage(TimeOutMs)) return std::nullopt;
  TThree T;
  Read3(Server, T.S1, T.S2, T.S3);
  return T;
}

// ---- framing -----------------------------------------------------------------------------------

TEST(IPCFrame, BytesOfAMessageAreThoseMastersWrite) {
  EXPECT_EQ(EncodeFrame(3, Pack3("?", "ab", "")),
            "\x01\x03\0\0\0\x0F\0\0\0"s + "\x01\0\0\0?"s + "\x02\0\0\0ab"s + "\0\0\0\0"s);
  EXPECT_EQ(EncodeFrame(-2, ""), "\x01\xFE\xFF\xFF\xFF\0\0\0\0"s);
}

TEST(IPCFrame, UnpackTakesExactlyThreeWellFormedStrings) {
  const std::string Good = Pack3("load", "/a b/ü.txt", "12");
  struct TCase {
    const char* Name;
    std::string Payload;
    bool Ok;
  } Cases[] = {
      {"well formed", Good, true},
      {"three empty strings", Pack3("", "", ""), true},
      {"empty payload", "", false},
      {"cut inside a string", Good.substr(0, Good.size() - 1), false},
      {"cut inside a length", Good.substr(0, 2), false},
      {"trailing byte", Good + "x", false},
      {"length overruns", Int32(1) + "a" + Int32(1) + "b" + Int32(100) + "c", false},
      {"negative length", Int32(1) + "a" + Int32(-1) + Int32(0), false},
      {"huge length", Int32(0x7FFFFFFF) + "abc", false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::string S1 = "old", S2 = "old", S3 = "old";
    EXPECT_EQ(Unpack3(C.Payload, S1, S2, S3), C.Ok);
    if (C.Ok) continue;
    EXPECT_EQ(S1 + S2 + S3, "");
  }
  std::string S1, S2, S3;
  ASSERT_TRUE(Unpack3(Good, S1, S2, S3));
  EXPECT_EQ((TThree{S1, S2, S3}), (TThree{"load", "/a b/ü.txt", "12"}));
}

TEST(IPCFrame, ReaderCutsTheStreamWhateverTheChunkSize) {
  const std::string Stream =
      EncodeFrame(3, Pack3("?", "m", "/x")) + EncodeFrame(7, "") + EncodeFrame(3, Pack3("s", "m", ""));
  for (size_t Chunk : {size_t(1), size_t(4), size_t(9), size_t(10), Stream.size()}) {
    SCOPED_TRACE(Chunk);
    TFrameReader Reader;
    for (size_t I = 0; I < Stream.size(); I += Chunk) Reader.Feed(Stream.substr(I, Chunk));
    ASSERT_EQ(Reader.Ready.size(), 3u);
    EXPECT_EQ(Reader.Ready[0].Data, Pack3("?", "m", "/x"));
    EXPECT_EQ(Reader.Ready[1].MsgType, 7);
    EXPECT_EQ(Reader.Ready[1].Data, "");
    EXPECT_EQ(Reader.Ready[2].MsgType, 3);
    EXPECT_FALSE(Reader.Partial());
  }
}

TEST(IPCFrame, ReaderSkipsGarbageToTheNextMessage) {
  const std::string Good = EncodeFrame(3, Pack3("s", "m", ""));
  const std::string Garbage[] = {
      Header(3, -1) + "rest",
      Header(3, IPCMaxPayload + 1),
      Header(3, 0x7FFFFFFF) + "\x01\x03",
      "\x02"s + Good.substr(1),  // another version
      "plain text that is no frame at all\n",
      "\x01\x03\0"s,  // a header cut short by the next one
  };
  for (const std::string& Bad : Garbage)
    for (size_t Chunk : {size_t(1), size_t(3), size_t(1000)}) {
      SCOPED_TRACE(testing::PrintToString(Bad) + " in pieces of " + std::to_string(Chunk));
      const std::string Stream = Bad + Good + Good;
      TFrameReader Reader;
      for (size_t I = 0; I < Stream.size(); I += Chunk) Reader.Feed(Stream.substr(I, Chunk));
      ASSERT_EQ(Reader.Ready.size(), 2u);
      EXPECT_EQ(Reader.Ready[0].Data, Pack3("s", "m", ""));
      EXPECT_FALSE(Reader.Partial());
    }
}

TEST(IPCFrame, ReaderWaitsForTheWholeLargestPayload) {
  TFrameReader Reader;
  Reader.Feed(Header(7, IPCMaxPayload));
  Reader.Feed(std::string(IPCMaxPayload - 1, 'x'));
  EXPECT_TRUE(Reader.Ready.empty());
  Reader.Feed("y");
  ASSERT_EQ(Reader.Ready.size(), 1u);
  EXPECT_EQ(Reader.Ready[0].Data.size(), size_t(IPCMaxPayload));
  EXPECT_FALSE(Reader.Partial());
}

// ---- pipes, servers and clients ----------------------------------------------------------------

class IPCChannel : public ::testing::Test {
protected:
  TPipeDir Pipes;
  std::string Path(const std::string& Name) const { return Pipes.Dir + "/" + Name; }
};

TEST_F(IPCChannel, ServersTakeTheLowestFreeNumber) {
  TSimpleIPCServer First(Id("base", 1), false);
  StartServer("base", false);
  EXPECT_EQ(IPCServer->ServerID(), Id("base", 2));
  struct stat St;
  ASSERT_EQ(stat(PipePath(IPCServer->ServerID()).c_str(), &St), 0);
  EXPECT_TRUE(S_ISFIFO(St.st_mode));
  EXPECT_EQ(St.st_mode & 0777, 0600u);
  // A pipe whose server vanished is cleared away and its number taken again.
  StopServer();
  EXPECT_FALSE(std::filesystem::exists(PipePath(Id("base", 2))));
  ASSERT_EQ(mkfifo(PipePath(Id("base", 3)).c_str(), 0600), 0);
  StartServer("base", false);
  EXPECT_EQ(IPCServer->ServerID(), Id("base", 2));
  StopServer();
  TSimpleIPCClient Probe(Id("base", 3));
  EXPECT_FALSE(Probe.ServerRunning());
  EXPECT_FALSE(std::filesystem::exists(PipePath(Id("base", 3))));
  EXPECT_TRUE(TSimpleIPCClient(Id("base", 1)).ServerRunning());
}

TEST_F(IPCChannel, FilesThatAreNotOurPipesAreNeitherUsedNorDeleted) {
  ASSERT_EQ(mkfifo(Path("target").c_str(), 0600), 0);
  TSimpleIPCServer Real(Id("real", 1), false);
  struct TCase {
    const char* Name;
    std::function<void(const std::string& Path)> Make;
    bool RootOnly;
  } Cases[] = {
      {"link to a running server", [&](const std::string& P) { EXPECT_EQ(symlink(PipePath(Real.ServerID()).c_str(), P.c_str()), 0); }, false},
      {"link to a leftover pipe", [&](const std::string& P) { EXPECT_EQ(symlink(Path("target").c_str(), P.c_str()), 0); }, false},
      {"plain file", [](const std::string& P) { std::ofstream(P) << "data"; }, false},
      {"directory", [](const std::string& P) { mkdir(P.c_str(), 0700); }, false},
      {"another user's pipe",
       [](const std::string& P) {
         mkfifo(P.c_str(), 0666);
         EXPECT_EQ(chown(P.c_str(), 65534, 65534), 0);
       },
       true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    if (C.RootOnly && geteuid() != 0) continue;
    C.Make(PipePath(Id("odd", 1)));
    TSimpleIPCClient Client(Id("odd", 1));
    EXPECT_FALSE(Client.ServerRunning());
    EXPECT_THROW(Send3(Client, "?", "x", "y"), EOSError);
    Send3(Id("odd", 1), "?", "x", "y");  // silently nothing
    StartServer("odd", false);
    EXPECT_EQ(IPCServer->ServerID(), Id("odd", 2));
    StopServer();
    struct stat St;
    EXPECT_EQ(lstat(PipePath(Id("odd", 1)).c_str(), &St), 0) << "deleted";
    std::filesystem::remove_all(PipePath(Id("odd", 1)));
  }
  EXPECT_TRUE(std::filesystem::exists(Path("target")));
  EXPECT_FALSE(Next(Real, 0));
}

TEST_F(IPCChannel, AnotherUserCannotWriteToOurPipe) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  StartServer("base", false);
  pid_t Child = fork();
  if (Child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    int Fd = open(PipePath(IPCServer->ServerID()).c_str(), O_WRONLY | O_NONBLOCK);
    _exit(Fd < 0 && errno == EACCES ? 0 : 1);
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
}

TEST_F(IPCChannel, ThreeStringsTravelIntact) {
  TSimpleIPCServer Server(Id("srv", 1), false);
  // Larger than one write to a pipe is atomic, smaller than the pipe (nobody reads meanwhile).
  const std::string Big(50000, 'x');
  Send3(Server.ServerID(), "load", "/tmp/ä b.txt", "12");
  Send3(Server.ServerID(), "", Big, "");
  EXPECT_EQ(Next(Server), (TThree{"load", "/tmp/ä b.txt", "12"}));
  EXPECT_TRUE(Next(Server) == (TThree{"", Big, ""}));
  EXPECT_EQ(Next(Server, 0), std::nullopt);
}

TEST_F(IPCChannel, BadInputIsDroppedAndTheNextMessageStillArrives) {
  const std::string Good = Pack3("?", "m", "/f");
  struct TCase {
    const char* Name;
    std::string Bytes;
    std::optional<TThree> Read;  // what the bad input itself reads as
  } Cases[] = {
      {"oversized length", Header(3, IPCMaxPayload + 1) + "abc", std::nullopt},
      {"negative length", Header(3, -5) + Good, std::nullopt},
      {"text", "hello, this is not a frame at all\n", std::nullopt},
      {"truncated header", "\x01\x03\0"s, std::nullopt},
      {"truncated payload", Header(3, 40) + Good, std::nullopt},
      {"strings overrun the payload", EncodeFrame(3, Int32(1) + "?" + Int32(50) + "m"), TThree{}},
      {"another type", EncodeFrame(4, Good), TThree{}},
  };
  TSimpleIPCServer Server(Id("srv", 1), false);
  Server.StaleMs = 5;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    WriteRaw(Server.ServerID(), C.Bytes);
    EXPECT_EQ(Next(Server, 20), C.Read);
    Send3(Server.ServerID(), "?", "m", "/f");
    EXPECT_EQ(Next(Server), (TThree{"?", "m", "/f"}));
  }
}

TEST_F(IPCChannel, ThreadedServerHandsMessagesToTheMainThreadInOrder) {
  THeadlessEnvironment Env;
  StartServer("editor", true);
  std::vector<std::string> Seen;
  const std::thread::id Main = std::this_thread::get_id();
  IPCServer->OnMessageQueued = [&](TSimpleIPCServer& Server) {
    EXPECT_EQ(std::this_thread::get_id(), Main);
    ASSERT_TRUE(Server.PeekMessage(0));
    std::string S1, S2, S3;
    Read3(Server, S1, S2, S3);
    Seen.push_back(S1);
  };
  const std::vector<std::string> Sent = {"1", "2", "3", "4", "5"};
  for (const std::string& S : Sent) Send3(IPCServer->ServerID(), S, "", "");
  for (int Round = 0; Round < 5000 && Seen.size() < Sent.size(); ++Round) {
    Env.App->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(Seen, Sent);
  StopServer();
}

TEST_F(IPCChannel, IteratorFindsTheOtherRunningServersOfOneBaseName) {
  TSimpleIPCServer A(Id("ed", 1), false), B(Id("ed", 3), false), Other(Id("edit", 1), false);
  StartServer("ed", false);  // takes -2 and is skipped as our own
  ASSERT_EQ(mkfifo(PipePath(Id("ed", 4)).c_str(), 0600), 0);
  std::vector<std::string> Found;
  TSimpleServerIterator It;
  for (bool Ok = It.FirstServer("ed"); Ok; Ok = It.NextServer()) {
    EXPECT_TRUE(It.Server->Active());
    Found.push_back(It.Server->ServerID());
  }
  std::sort(Found.begin(), Found.end());
  EXPECT_EQ(Found, (std::vector<std::string>{Id("ed", 1), Id("ed", 3)}));
  EXPECT_FALSE(It.FirstServer("none"));
}

TEST(IPCMaster, FindSlaveLooksAroundTheMasterThenAlongThePath) {
  ScratchDir D;
  const std::filesystem::path Saved = std::filesystem::current_path();
  std::filesystem::create_directories(D.Path("a/b/c"));
  std::filesystem::create_directories(D.Path("cwd"));
  ASSERT_EQ(chdir(D.Path("cwd").c_str()), 0);
  const std::string Master = D.Path("a/b/c/qpremote");
  const std::string Path = " " + D.Path("p1") + " :" + D.Path("p2") + ":";
  // Each file alone, and what is found then.
  const char* Cases[] = {"cwd/quillpad", "a/b/c/quillpad", "a/b/quillpad/quillpad", "a/quillpad/c/quillpad",
                         "p2/quillpad"};
  for (const char* Case : Cases) {
    SCOPED_TRACE(Case);
    std::filesystem::create_directories(std::filesystem::path(D.Path(Case)).parent_path());
    D.Write(Case, "");
    EXPECT_EQ(FindSlave(Master, Path), D.Path(Case));
    std::filesystem::remove(D.Path(Case));
  }
  std::filesystem::create_directories(D.Path("p1/quillpad"));  // a directory is no program
  EXPECT_EQ(FindSlave(Master, Path), "");
  std::filesystem::current_path(Saved);
}

// ---- the editor's answers ----------------------------------------------------------------------

// The pipe directory comes first: the window starts its server as it is made.
struct TPipeDirFirst {
  TPipeDir Pipes;
};

// The main window, whose server runs in a private directory, and a master's polled server.
class IPCHandler : public TPipeDirFirst, public MainWindowTest {
protected:
  IPCHandler() : Master(Id("master", 1), false) {}

  // Sends a request to the editor and returns its answer.
  std::optional<TThree> Ask(const std::string& S1, const std::string& S3) {
    Send3(Editor(), S1, Master.ServerID(), S3);
    return AwaitAnswer();
  }
  std::optional<TThree> AwaitAnswer() {
    for (int Round = 0; Round < 3000; ++Round) {
      App.ProcessMessages();
      if (std::optional<TThree> Answer = Next(Master, 1)) return Answer;
    }
    return std::nullopt;
  }
  // Sends a request that gets no answer; it has been handled once a later question is.
  void Tell(const std::string& S1, const std::string& S2, const std::string& S3) {
    Send3(Editor(), S1, S2, S3);
    ASSERT_EQ(Ask("?", "/after"), (TThree{"n", Editor(), "/after"}));
  }
  static std::string Editor() { return IPCServer->ServerID(); }
  // Another window takes the focus, so that raising the main window shows.
  void FocusElsewhere() {
    TCustomForm* Other = App.CreateForm<TCustomForm>();
    Other->Show();
    ASSERT_FALSE(Form->Active());
  }

  TSimpleIPCServer Master;
};

TEST_F(IPCHandler, EditorRunsUnderItsBaseName) { EXPECT_EQ(Editor(), Id(EditorBaseName, 1)); }

TEST_F(IPCHandler, QuestionAnswersWhetherATabHasTheFileIgnoringCase) {
  Write("a.txt", "a\n");
  Write("B.txt", "b\n");
  Open("B.txt");
  Open("a.txt");
  struct TCase {
    std::string Asked;
    const char* Answer;
  } Cases[] = {
      {Path("B.txt"), "y"}, {Path("b.TXT"), "y"}, {Path("a.txt"), "y"}, {Path("c.txt"), "n"},
      {"B.txt", "n"},       {"", "n"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Asked);
    EXPECT_EQ(Ask("?", C.Asked), (TThree{C.Answer, Editor(), C.Asked}));
  }
  EXPECT_EQ(Pages().ActivePageIndex(), 1);
  EXPECT_EQ(Captions(), "B.txt a.txt");
}

TEST_F(IPCHandler, LoadShowsTheFileAtTheLineKeepingTheColumn) {
  std::string Text;
  for (int I = 1; I <= 30; ++I) Text += "line " + std::to_string(I) + "\n";
  Write("a.txt", Text);
  Write("b.txt", Text);
  Tell("load", Path("a.txt"), "12");
  EXPECT_EQ(Captions(), "a.txt");
  EXPECT_EQ(Active().CaretPos(), (TPoint{0, 11}));
  FocusElsewhere();
  Open("b.txt").ChangeCaretPos(3, 1, false);
  Active().Lines().Put(0, "edited");
  Tell("load", Path("a.txt"), "");
  struct TCase {
    const char* Line;
    TPoint Caret;
  } Cases[] = {{"5", {3, 4}}, {"0", {3, 4}}, {"-3", {3, 4}}, {"abc", {3, 4}}, {"1", {3, 0}}};
  Active().ChangeCaretPos(3, 4, false);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Line);
    Tell("load", Path("b.txt"), C.Line);
    EXPECT_EQ(Pages().ActivePageIndex(), 1);
    EXPECT_EQ(Active().CaretPos(), C.Caret);
    EXPECT_FALSE(Active().AreaSelected());
  }
  EXPECT_EQ(Active().Lines().Get(0), "edited");
  EXPECT_TRUE(Form->Active());
}

TEST_F(IPCHandler, LoadOfADirectoryIsReportedAndTheServiceGoesOn) {
  std::filesystem::create_directory(Path("sub"));
  WS.AnswerDialog(mrOK);
  Tell("load", Path("sub"), "3");
  EXPECT_EQ(Questions(), std::vector<std::string>{Path("sub") + " is a directory"});
  EXPECT_EQ(Captions(), "[Untitled]");
}

TEST_F(IPCHandler, SaveAllSavesTitledDocumentsWhileSlaveIsOn) {
  struct TCase {
    const char* Name;
    bool Slave;
    bool Untitled;  // a modified untitled document between the two files
    bool Failing;   // the first file's directory is gone
    const char* Answer;
    const char* A;  // the files afterwards
    const char* B;
  } Cases[] = {
      {"both saved", true, false, false, "y", "a\nedit\n", "b\nedit\n"},
      {"slave off", false, true, false, "y", "a\n", "b\n"},
      {"untitled", true, true, false, "n", "a\nedit\n", "b\nedit\n"},
      {"failing save", true, false, true, "n", "<gone>", "b\nedit\n"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::filesystem::create_directory(Path("d"));
    Write("d/a.txt", "a\n");
    Write("b.txt", "b\n");
    Edit(Open("d/a.txt"));
    if (C.Untitled) Edit(*Form->MakeNewMemo());
    Edit(Open("b.txt"));
    Item("Slave").SetChecked(C.Slave);
    if (C.Failing) std::filesystem::remove_all(Path("d"));
    FocusElsewhere();
    EXPECT_EQ(Ask("s", ""), (TThree{C.Answer, Editor(), ""}));
    EXPECT_EQ(Form->Active(), C.Answer == "n"s);
    EXPECT_EQ(std::filesystem::exists(Path("d")) ? Read("d/a.txt") : "<gone>", C.A);
    EXPECT_EQ(Read("b.txt"), C.B);
    EXPECT_EQ(Memo(TabCount() - 1).Lines().Modified(), !C.Slave);
    EXPECT_TRUE(Questions().empty());
    for (TTabSheet* Sheet = Pages().ActivePage(); TabCount() > 0; Sheet = Pages().ActivePage())
      Form->MemoOf(Sheet)->Close();
    std::filesystem::remove_all(Path("d"));
  }
}

TEST_F(IPCHandler, OddRequestsGetNoAnswerAndDoNotStopTheService) {
  Write("a.txt", "a\n");
  WriteRaw(Editor(), "garbage that is no frame\n");
  Send3(Editor(), "S", Master.ServerID(), "");
  Send3(Editor(), "load?", Path("a.txt"), "1");
  Send3(Editor(), "", "", "");
  TSimpleIPCClient Client(Editor());
  Client.SendMessage(4, Pack3("?", Master.ServerID(), Path("a.txt")));
  Client.SendMessage(3, Pack3("?", Master.ServerID(), Path("a.txt")) + "x");
  EXPECT_EQ(Ask("?", "/next"), (TThree{"n", Editor(), "/next"}));
  EXPECT_EQ(Next(Master, 0), std::nullopt);
  EXPECT_EQ(Captions(), "[Untitled]");
}

TEST_F(IPCHandler, AnswerToAVanishedRequesterIsLost) {
  Send3(Editor(), "?", Id("gone", 1), "/x");
  EXPECT_EQ(Ask("?", "/y"), (TThree{"n", Editor(), "/y"}));
}

}  // namespace
