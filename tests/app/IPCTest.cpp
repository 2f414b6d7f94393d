// Tests of the message channel: framing, pipes and their safety rules, servers, and the editor's answers.
#include "app/IPCMaster.h"
#include "app/IPCcompat.h"
#include "app/MainWindowFixture.h"
#include "headless/ChildProcess.h"
#include "headless/ScopedEnv.h"
#include "headless/ScratchDir.h"

#include "base/SysUtils.h"
#include "platform/Dialogs.h"
#include "text/CharPositions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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
  TPipeDir() = default;
  // The body runs before the members are destroyed, so the server stops while its directory is
  // still there and TEMP still names it.
  ~TPipeDir() { StopServer(); }
  TPipeDir(const TPipeDir&) = delete;
  TPipeDir& operator=(const TPipeDir&) = delete;

  // The order of the members matters: Dir is read from Scratch, and FTemp is set from Dir.
  ScratchDir Scratch;
  std::string Dir = Scratch.Dir();

private:
  ScopedEnv FTemp{"TEMP", Dir};
};

// The server name for a base and a number: base "ed", user "u" and number 2 give "ed_u-2".
std::string Id(const std::string& Base, int N) { return Base + "_" + UserName() + "-" + std::to_string(N); }

// Writes raw bytes into a server's pipe, as a foreign writer would.
void WriteRaw(const std::string& ServerID, const std::string& Bytes) {
  // Opening a pipe for writing without blocking fails when nobody has it open for reading, so the
  // assertion also shows that the server is listening.
  int Fd = open(PipePath(ServerID).c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(Fd, 0);
  ASSERT_EQ(write(Fd, Bytes.data(), Bytes.size()), ssize_t(Bytes.size()));
  close(Fd);
}

// Low byte first, whatever the machine's own order. The cast to unsigned keeps the shifts plain
// for negative numbers: -2 becomes FE FF FF FF.
std::string Int32(int32_t V) {
  std::string S;
  for (int I = 0; I < 4; ++I) S.push_back(char((uint32_t(V) >> (8 * I)) & 0xFF));
  return S;
}

// The nine bytes before a payload: the version byte, the type and the length. The length is free
// to disagree with what follows, which EncodeFrame would not allow.
std::string Header(int32_t Type, int32_t Length) { return "\x01"s + Int32(Type) + Int32(Length); }

// Lets one comparison check a whole message.
struct TThree {
  std::string S1, S2, S3;
  bool operator==(const TThree&) const = default;
};
// Found by the test library through the namespace of TThree, so a failed comparison prints the
// strings instead of raw bytes.
std::ostream& operator<<(std::ostream& Out, const TThree& T) {
  return Out << '"' << T.S1 << "\" \"" << T.S2 << "\" \"" << T.S3 << '"';
}

// The next message of a polled server, read as three strings; none within a second.
std::optional<TThree> Next(TSimpleIPCServer& Server, int32_t TimeOutMs = 1000) {
  // None means that no message came. A message that came but could not be unpacked is returned as
  // three empty strings, and the tests tell the two apart.
  if (!Server.PeekMessage(TimeOutMs)) return std::nullopt;
  TThree T;
  Read3(Server, T.S1, T.S2, T.S3);
  return T;
}

// ---- framing -----------------------------------------------------------------------------------

TEST(IPCFrame, BytesOfAMessageAreThoseMastersWrite) {
  // The length 0x0F is 15: each string has a four-byte length before it, so 5 + 6 + 4. The s
  // suffix is needed because a plain literal would end at the first zero byte.
  EXPECT_EQ(EncodeFrame(3, Pack3("?", "ab", "")),
            "\x01\x03\0\0\0\x0F\0\0\0"s + "\x01\0\0\0?"s + "\x02\0\0\0ab"s + "\0\0\0\0"s);
  // A negative type keeps its bits, and an empty payload leaves just the header.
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
    // Filled beforehand to show that a failure empties all three. With a trailing byte each string
    // has been read well before the fault shows, and still none may be left behind.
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
  // The sizes cut at telling places: inside a number (4), right after the nine-byte header (9) and
  // one byte into the payload (10).
  for (size_t Chunk : {size_t(1), size_t(4), size_t(9), size_t(10), Stream.size()}) {
    SCOPED_TRACE(Chunk);
    TFrameReader Reader;
    for (size_t I = 0; I < Stream.size(); I += Chunk) Reader.Feed(Stream.substr(I, Chunk));
    // Stops here on a wrong count, since the lines below index into Ready.
    ASSERT_EQ(Reader.Ready.size(), 3u);
    EXPECT_EQ(Reader.Ready[0].Data, Pack3("?", "m", "/x"));
    // A frame with an empty payload is complete with its header; the reader must not wait for
    // another byte.
    EXPECT_EQ(Reader.Ready[1].MsgType, 7);
    EXPECT_EQ(Reader.Ready[1].Data, "");
    EXPECT_EQ(Reader.Ready[2].MsgType, 3);
    EXPECT_FALSE(Reader.Partial());
  }
}

TEST(IPCFrame, ReaderSkipsGarbageToTheNextMessage) {
  // The payload is 14 bytes. After the cut header 01 03 00, a reader starting at the first 01
  // would take the length from 00 00 00 0E, which is 0x0E000000. It has to give that up and find
  // the real start among bytes it has already taken.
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
      // The second good frame shows that the reader is back in step and did not just happen upon
      // the first.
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
  // The limit itself is allowed; one more is refused in the garbage test above. One byte short,
  // nothing may be handed out yet.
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
  // A member of the fixture, so TEMP is redirected before a test body makes its first server.
  TPipeDir Pipes;
  // A plain file in the pipe directory, without the user and number that Id adds.
  std::string Path(const std::string& Name) const { return Pipes.Dir + "/" + Name; }
};

TEST_F(IPCChannel, ServersTakeTheLowestFreeNumber) {
  // Holds number 1, so the server started next has to take 2.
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
  // A pipe without a reader looks just like one left by a server that died. The next start takes
  // 2, the lower free number, and so does not need 3.
  ASSERT_EQ(mkfifo(PipePath(Id("base", 3)).c_str(), 0600), 0);
  StartServer("base", false);
  EXPECT_EQ(IPCServer->ServerID(), Id("base", 2));
  StopServer();
  TSimpleIPCClient Probe(Id("base", 3));
  // Asking is enough to clear the leftover: the answer is no, and afterwards the file is gone.
  // Server 1, which has a reader, stays.
  EXPECT_FALSE(Probe.ServerRunning());
  EXPECT_FALSE(std::filesystem::exists(PipePath(Id("base", 3))));
  EXPECT_TRUE(TSimpleIPCClient(Id("base", 1)).ServerRunning());
}

TEST_F(IPCChannel, FilesThatAreNotOurPipesAreNeitherUsedNorDeleted) {
  // A leftover pipe with nobody reading, which would be cleared away if a link to it were
  // followed. It must still exist at the end.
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
    // Counted as a failure and not skipped quietly, so a run without root cannot pass for a full
    // one.
    if (C.RootOnly && geteuid() != 0) {
      ADD_FAILURE() << "not checked: only root can give a pipe to another user";
      continue;
    }
    C.Make(PipePath(Id("odd", 1)));
    TSimpleIPCClient Client(Id("odd", 1));
    EXPECT_FALSE(Client.ServerRunning());
    // The two forms of Send3 differ: with a client object a missing server throws, with a server
    // name the message is silently dropped.
    EXPECT_THROW(Send3(Client, "?", "x", "y"), EOSError);
    Send3(Id("odd", 1), "?", "x", "y");  // silently nothing
    StartServer("odd", false);
    // The odd file keeps number 1 occupied, so the server moves on to 2.
    EXPECT_EQ(IPCServer->ServerID(), Id("odd", 2));
    StopServer();
    struct stat St;
    // lstat looks at the link itself; stat would follow it and could not tell whether the link was
    // deleted.
    EXPECT_EQ(lstat(PipePath(Id("odd", 1)).c_str(), &St), 0) << "deleted";
    // Frees the name for the next case. It has to cope with a directory too, and it removes a link
    // without touching what the link points to.
    std::filesystem::remove_all(PipePath(Id("odd", 1)));
  }
  EXPECT_TRUE(std::filesystem::exists(Path("target")));
  // Nothing sent to the link may have reached the server behind it.
  EXPECT_FALSE(Next(Real, 0));
}

TEST_F(IPCChannel, AnotherUserCannotWriteToOurPipe) {
  ASSERT_EQ(geteuid(), 0u) << "not checked: only root can run a writer as another user";
  StartServer("base", false);
  const std::string Pipe = PipePath(IPCServer->ServerID());
  // What the child throws comes back as the message, so an empty message means that it ran to its
  // end.
  ChildResult R = RunInChild(true, [] {}, [&] {
    TFd Fd(open(Pipe.c_str(), O_WRONLY | O_NONBLOCK));
    // Only a refused permission counts. Another error, such as a missing file or a pipe without a
    // reader, would say nothing about the access rights.
    if (Fd.Valid() || errno != EACCES) throw Exception("opened, or failed otherwise: " + SysErrorMessage(errno));
  });
  EXPECT_FALSE(R.Skipped) << "root could not become another user";
  EXPECT_EQ(R.Message, "");
}

TEST_F(IPCChannel, ThreeStringsTravelIntact) {
  TSimpleIPCServer Server(Id("srv", 1), false);
  // Larger than one write to a pipe is atomic, smaller than the pipe (nobody reads meanwhile).
  const std::string Big(50000, 'x');
  Send3(Server.ServerID(), "load", "/tmp/ä b.txt", "12");
  Send3(Server.ServerID(), "", Big, "");
  EXPECT_EQ(Next(Server), (TThree{"load", "/tmp/ä b.txt", "12"}));
  // Compared inside EXPECT_TRUE so that a failure does not print 50000 characters.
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
  // The truncated payload announces 40 bytes and brings 16. If the reader kept waiting, the first
  // 24 bytes of the next good frame would be swallowed to complete it. The wait of 20 ms below is
  // longer than this limit.
  Server.StaleMs = 5;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    WriteRaw(Server.ServerID(), C.Bytes);
    // Broken framing gives no message at all. A whole frame of the wrong type or with bad strings
    // does count as a message, but reads as three empty strings.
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
  // The handler runs from ProcessMessages on the main thread, although another thread reads the
  // pipe. That is why Seen needs no lock.
  IPCServer->OnMessageQueued = [&](TSimpleIPCServer& Server) {
    EXPECT_EQ(std::this_thread::get_id(), Main);
    ASSERT_TRUE(Server.PeekMessage(0));
    std::string S1, S2, S3;
    Read3(Server, S1, S2, S3);
    Seen.push_back(S1);
  };
  const std::vector<std::string> Sent = {"1", "2", "3", "4", "5"};
  for (const std::string& S : Sent) Send3(IPCServer->ServerID(), S, "", "");
  // Bounded, so a lost message ends in a failed comparison after some five seconds and not in a
  // hang.
  for (int Round = 0; Round < 5000 && Seen.size() < Sent.size(); ++Round) {
    Env.App->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(Seen, Sent);
  // Stopped here because the handler refers to local variables; the fixture would stop the server
  // only after they are gone.
  StopServer();
}

TEST_F(IPCChannel, IteratorFindsTheOtherRunningServersOfOneBaseName) {
  // "edit" begins with "ed" but is a different base name, so its server must not be found.
  TSimpleIPCServer A(Id("ed", 1), false), B(Id("ed", 3), false), Other(Id("edit", 1), false);
  StartServer("ed", false);  // takes -2 and is skipped as our own
  // Number 4 is a leftover without a reader, so it is not a running server.
  ASSERT_EQ(mkfifo(PipePath(Id("ed", 4)).c_str(), 0600), 0);
  std::vector<std::string> Found;
  TSimpleServerIterator It;
  for (bool Ok = It.FirstServer("ed"); Ok; Ok = It.NextServer()) {
    EXPECT_TRUE(It.Server->Active());
    Found.push_back(It.Server->ServerID());
  }
  // The order of the finds is not part of what is tested.
  std::sort(Found.begin(), Found.end());
  EXPECT_EQ(Found, (std::vector<std::string>{Id("ed", 1), Id("ed", 3)}));
  EXPECT_FALSE(It.FirstServer("none"));
}

TEST(IPCMaster, FindSlaveLooksAroundTheMasterThenAlongThePathButNeverInTheCurrentDirectory) {
  ScratchDir D;
  const std::filesystem::path Saved = std::filesystem::current_path();
  std::filesystem::create_directories(D.Path("a/b/c"));
  std::filesystem::create_directories(D.Path("cwd/rel"));
  // From here the relative entries of the search path lead to directories that exist, so a planted
  // file there would be found if such entries were used.
  ASSERT_EQ(chdir(D.Path("cwd").c_str()), 0);
  const std::string Master = D.Path("a/b/c/qpremote");
  // Relative entries name the current directory or places below it.
  const std::string Path = ".: rel :" + std::string(" ") + D.Path("p1") + " ::" + D.Path("p2") + ":";
  // Each file alone, and whether it is found.
  struct TCase {
    const char* Planted;
    bool Found;
  } Cases[] = {{"cwd/quillpad", false},         {"cwd/rel/quillpad", false},      {"a/b/c/quillpad", true},
               {"a/b/quillpad/quillpad", true}, {"a/quillpad/c/quillpad", true}, {"p2/quillpad", true}};
  // For a master in a/b/c the places are its own directory, then quillpad beside it in a/b, then
  // a/quillpad/c, where quillpad stands in place of b. After these comes the path, whose p1 entry
  // has spaces around it and which also holds empty entries.
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Planted);
    std::filesystem::create_directories(std::filesystem::path(D.Path(C.Planted)).parent_path());
    D.Write(C.Planted, "");
    EXPECT_EQ(FindSlave(Master, Path), C.Found ? D.Path(C.Planted) : "");
    // Removed again, so that an earlier find cannot hide a later place.
    std::filesystem::remove(D.Path(C.Planted));
  }
  std::filesystem::create_directories(D.Path("p1/quillpad"));  // a directory is no program
  EXPECT_EQ(FindSlave(Master, Path), "");
  // The scratch directory is removed after this, and it must not be the current one by then.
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
  // The bases are built first, so TEMP is already redirected and the editor's server has started
  // when the master's own server is made.
  IPCHandler() : Master(Id("master", 1), false) {}

  // Sends a request to the editor and returns its answer.
  std::optional<TThree> Ask(const std::string& S1, const std::string& S3) {
    // The second string of a request names the pipe the answer goes to.
    Send3(Editor(), S1, Master.ServerID(), S3);
    return AwaitAnswer();
  }
  std::optional<TThree> AwaitAnswer() {
    // The editor lives in this same thread, so waiting has to alternate between running its
    // messages and looking for the answer, with 1 ms per round.
    for (int Round = 0; Round < 3000; ++Round) {
      App.ProcessMessages();
      if (std::optional<TThree> Answer = Next(Master, 1)) return Answer;
    }
    return std::nullopt;
  }
  // Sends a request that gets no answer; it has been handled once a later question is.
  void Tell(const std::string& S1, const std::string& S2, const std::string& S3) {
    Send3(Editor(), S1, S2, S3);
    // Requests are handled in order, so this answer shows that the one before is done. It also
    // catches an unwanted answer, which would arrive first and not match.
    ASSERT_EQ(Ask("?", "/after"), (TThree{"n", Editor(), "/after"}));
  }
  static std::string Editor() { return IPCServer->ServerID(); }
  // Another window takes the focus, so that raising the main window shows.
  void FocusElsewhere() {
    TCustomForm* Other = App.CreateForm<TCustomForm>();
    Other->Show();
    // Without this, a later check that the window was raised could pass for nothing.
    ASSERT_FALSE(Form->Active());
  }

  TSimpleIPCServer Master;
};

TEST_F(IPCHandler, EditorRunsUnderItsBaseName) { EXPECT_EQ(Editor(), Id(EditorBaseName, 1)); }

// "?" and opening a file decide alike whether it is open: one existing file under any name,
// and letter case telling files apart.
TEST_F(IPCHandler, QuestionAndTabLookupFollowOneRuleForTheSameFile) {
  Write("a.txt", "a\n");
  Write("A.txt", "upper\n");
  Write("B.txt", "b\n");
  std::filesystem::create_directory(Path("sub"));
  ASSERT_EQ(symlink(Path("a.txt").c_str(), Path("link.txt").c_str()), 0);
  Open("B.txt");
  Open("a.txt");
  struct TCase {
    std::string Asked;
    bool Open;
  } Cases[] = {
      {Path("a.txt"), true},    {Path("./a.txt"), true}, {Path("sub/../a.txt"), true}, {Path("link.txt"), true},
      {Path("B.txt"), true},    {Path("A.txt"), false},  {Path("b.TXT"), false},       {Path("c.txt"), false},
      {"B.txt", false},         {"", false},
  };
  // The link and the path through sub lead to the same file as a.txt, while A.txt is a file of its
  // own. A bare "B.txt" does not count although that file is open, and c.txt does not exist.
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Asked);
    EXPECT_EQ(Ask("?", C.Asked), (TThree{C.Open ? "y" : "n", Editor(), C.Asked}));
    EXPECT_EQ(Form->TabWithFileName(C.Asked) != nullptr, C.Open);
  }
  // The questions left the tabs as they were: a.txt, opened last, is still in front.
  EXPECT_EQ(Pages().ActivePageIndex(), 1);
  EXPECT_EQ(Captions(), "B.txt a.txt");
}

// s2 names the pipe an answer goes to; anything but a plain name could reach outside the
// temporary directory.
TEST_F(IPCHandler, RequestsWhoseRequesterIsNoPlainNameAreIgnored) {
  // A pipe outside the temporary directory, where "../victim" leads from it.
  const std::string Victim = std::filesystem::path(Pipes.Dir).parent_path() / ("victim-" + std::to_string(getpid()));
  ASSERT_EQ(mkfifo(Victim.c_str(), 0600), 0);
  // Open for reading as well, so a write by the editor would succeed and leave bytes to be found.
  // Under Linux, opening a pipe for both does not wait for a partner.
  TFd Reader(open(Victim.c_str(), O_RDWR | O_NONBLOCK));
  Write("a.txt", "a\n");
  // The document is modified, so an "s" carried out by mistake would change the file.
  Edit(Open("a.txt"));
  const std::string Bad[] = {"../" + std::filesystem::path(Victim).filename().string(),
                             "sub/" + Master.ServerID(), ".", "..", "", std::string(256, 'm'),
                             Master.ServerID() + "\n", Master.ServerID() + "\x7f"};
  for (const std::string& S2 : Bad)
    for (const char* S1 : {"?", "s"}) {
      SCOPED_TRACE(testing::PrintToString(S2) + " " + S1);
      Tell(S1, S2, Path("a.txt"));
    }
  char Byte;
  // An empty pipe that still has a writer gives -1 when not blocking. The descriptor is that
  // writer itself, so 0 for the end of the file does not occur.
  EXPECT_EQ(read(Reader.Get(), &Byte, 1), -1) << "something reached the pipe outside";
  EXPECT_TRUE(std::filesystem::exists(Victim));
  EXPECT_EQ(Read("a.txt"), "a\n");
  EXPECT_EQ(Next(Master, 0), std::nullopt);
  // The longest plain name is still answered.
  const std::string Longest = Id("m", 1) + std::string(255 - Id("m", 1).size(), 'x');
  TSimpleIPCServer Long(Longest, false);
  Send3(Editor(), "?", Longest, "/x");
  std::optional<TThree> Answer;
  // Ask listens to Master alone, so this answer has to be awaited here.
  for (int Round = 0; Round < 3000 && !Answer; ++Round) {
    App.ProcessMessages();
    Answer = Next(Long, 1);
  }
  EXPECT_EQ(Answer, (TThree{"n", Editor(), "/x"}));
  // The victim lies outside the scratch directory and is not removed with it.
  unlink(Victim.c_str());
}

// A requester that never reads its answers must not hold up the window: what does not fit into
// its pipe is dropped, and what is in it stays whole frames.
TEST_F(IPCHandler, AnswersToARequesterThatDoesNotReadAreDropped) {
  const std::string Stuck = Id("stuck", 1);
  ASSERT_EQ(mkfifo(PipePath(Stuck).c_str(), 0600), 0);
  // Holding the pipe open makes the requester look alive, yet nobody reads.
  TFd Held(open(PipePath(Stuck).c_str(), O_RDWR | O_NONBLOCK));
  const int Capacity = fcntl(Held.Get(), F_GETPIPE_SZ);
  ASSERT_GT(Capacity, 0);
  const std::string Long = "/" + std::string(5000, 'f');  // above the size written in one go
  // With the usual capacity of 65536 there are 65 requests of each kind, and the long answers
  // alone come to over 325000 bytes. The short ones follow because they could still fit into the
  // space left over, where they would land behind half a frame if one had been written.
  for (const std::string& S3 : {Long, std::string("/short")})
    for (int I = 0; I < Capacity / 1000; ++I) Send3(Editor(), "?", Stuck, S3);
  EXPECT_EQ(Ask("?", "/after"), (TThree{"n", Editor(), "/after"}));
  TFrameReader Reader;
  char Buffer[65536];
  // Ends when the pipe is empty: the read then gives -1, since Held itself still counts as a
  // writer.
  for (ssize_t N; (N = read(Held.Get(), Buffer, sizeof Buffer)) > 0;) Reader.Feed(std::string_view(Buffer, size_t(N)));
  EXPECT_FALSE(Reader.Partial());
  EXPECT_GT(Reader.Ready.size(), 0u);
  for (const TIPCMessage& M : Reader.Ready) {
    std::string S1, S2, S3;
    EXPECT_TRUE(Unpack3(M.Data, S1, S2, S3));
  }
}

// A modal dialog or a long command holds the window: "?" is still answered, "s" is answered "n"
// and never carried out later, "load" waits for the window.
TEST_F(IPCHandler, WhileTheWindowIsHeldQuestionsAreAnsweredAndNothingIsSavedLater) {
  Write("a.txt", "a\n");
  Write("b.txt", "b\n");
  Edit(Open("a.txt"));
  App.ProcessMessages();  // publishes the open files
  App.Idle(false);
  // Unlike Ask, this runs no messages, so the answer can only come from the server's own thread.
  auto AskHeld = [&](const std::string& S1, const std::string& S3) {
    Send3(Editor(), S1, Master.ServerID(), S3);
    return Next(Master, 3000);  // the main thread runs nothing meanwhile
  };
  for (bool Slave : {true, false}) {
    SCOPED_TRACE(Slave);
    Item("Slave").SetChecked(Slave);
    // In the second round b.txt has just been closed and Slave changed; the idle pass comes before
    // questions that depend on both.
    App.Idle(false);
    EXPECT_EQ(AskHeld("?", Path("a.txt")), (TThree{"y", Editor(), Path("a.txt")}));
    EXPECT_EQ(AskHeld("?", Path("b.txt")), (TThree{"n", Editor(), Path("b.txt")}));
    EXPECT_EQ(AskHeld("s", ""), (TThree{"n", Editor(), ""}));
    Send3(Editor(), "load", Path("b.txt"), "1");
    // This answer shows that the "load" before it has been received, though it is not yet carried
    // out.
    EXPECT_EQ(AskHeld("?", "/held"), (TThree{"n", Editor(), "/held"}));
    // The window is free again.
    App.ProcessMessages();
    EXPECT_EQ(Captions(), "a.txt b.txt");
    EXPECT_EQ(Ask("?", Path("b.txt")), (TThree{"y", Editor(), Path("b.txt")}));
    // The "s" that was declined must not be made up for now that the window is free.
    EXPECT_EQ(Read("a.txt"), "a\n");
    EXPECT_TRUE(Memo(0).Lines().Modified());
    EXPECT_EQ(Next(Master, 0), std::nullopt);
    // Closes b.txt so that the next round again starts with a.txt alone.
    Memo(1).Close();
  }
  Item("Slave").SetChecked(true);
  // The same request with the window free does save, so the earlier "n" was due to the window
  // being held.
  EXPECT_EQ(Ask("s", ""), (TThree{"y", Editor(), ""}));
  EXPECT_EQ(Read("a.txt"), "a\nedit\n");
}

TEST_F(IPCHandler, LoadShowsTheFileAtTheLineKeepingTheColumn) {
  std::string Text;
  for (int I = 1; I <= 30; ++I) Text += "line " + std::to_string(I) + "\n";
  Write("a.txt", Text);
  Write("b.txt", Text);
  Tell("load", Path("a.txt"), "12");
  EXPECT_EQ(Captions(), "a.txt");
  EXPECT_EQ(Active().CaretPos(), CharPoint(0, 11));
  FocusElsewhere();
  Open("b.txt").ChangeCaretPos(CharX(3), 1, false);
  // An unsaved change in b.txt: if a later "load" read the file again, it would be lost.
  Active().Lines().Put(0, "edited");
  Tell("load", Path("a.txt"), "");
  struct TCase {
    const char* Line;
    TPoint Caret;
  } Cases[] = {{"5", {3, 4}}, {"0", {3, 4}}, {"-3", {3, 4}}, {"abc", {3, 4}}, {"1", {3, 0}}};
  Active().ChangeCaretPos(CharX(3), 4, false);
  // The first case moves b.txt from row 1 to row 4 and keeps column 3. Zero, negative and
  // non-numeric lines then leave the caret where it is, and "1" goes to row 0.
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Line);
    Tell("load", Path("b.txt"), C.Line);
    EXPECT_EQ(Pages().ActivePageIndex(), 1);
    EXPECT_EQ(Active().CaretPos(), CharPoint(C.Caret));
    EXPECT_FALSE(Active().AreaSelected());
  }
  EXPECT_EQ(Active().Lines().Get(0), "edited");
  EXPECT_TRUE(Form->Active());
}

// Asked for while another file loads, the file opens after that load, at its line.
TEST_F(IPCHandler, LoadAskedForDuringAnotherLoadOpensAtItsLineAfterIt) {
  std::string Big, Small;
  for (int I = 0; I < 100000; ++I) Big += "line " + std::to_string(I) + "\n";
  for (int I = 1; I <= 30; ++I) Small += "line " + std::to_string(I) + "\n";
  Write("big.txt", Big);
  Write("b.txt", Small);
  // No delay before progress is shown, so the messages run during the load and the call queued
  // below gets its turn inside Open.
  Form->LoadProgressDelay = 0;
  bool Meanwhile = false;
  App.QueueAsyncCall([&] {
    Meanwhile = Form->Loading();
    // Tell waits for an answer to its question, so this also shows that questions are answered
    // during a load.
    Tell("load", Path("b.txt"), "12");
  });
  TFileMemo& Loaded = Open("big.txt");
  App.ProcessMessages();
  EXPECT_TRUE(Meanwhile);
  EXPECT_EQ(Captions(), "big.txt b.txt");
  EXPECT_EQ(Active().CaretPos(), CharPoint(0, 11));
  EXPECT_EQ(Loaded.CaretPos(), CharPoint(0, 0));
}

TEST_F(IPCHandler, LoadOfADirectoryIsReportedAndTheServiceGoesOn) {
  std::filesystem::create_directory(Path("sub"));
  // Prepared in advance, because the message appears while Tell is still running the messages.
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
    bool Changed;   // another program wrote the first file after it was opened
    const char* Answer;
    const char* A;  // the files afterwards
    const char* B;
  } Cases[] = {
      {"both saved", true, false, false, false, "y", "a\nedit\n", "b\nedit\n"},
      {"slave off", false, true, false, false, "y", "a\n", "b\n"},
      {"untitled", true, true, false, false, "n", "a\nedit\n", "b\nedit\n"},
      {"failing save", true, false, true, false, "n", "<gone>", "b\nedit\n"},
      {"changed on disk", true, false, false, true, "n", "theirs\n", "b\nedit\n"},
  };
  // With Slave off the answer is "y" though nothing is written. An untitled document, a failed
  // save or a file changed by others gives "n", but the remaining files are saved all the same.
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
    if (C.Changed) {
      Write("d/a.txt", "theirs\n");
      WS.AnswerDialog(mrNo);  // not reloading it when the answer raises the window
    }
    FocusElsewhere();
    EXPECT_EQ(Ask("s", ""), (TThree{C.Answer, Editor(), ""}));
    // The window comes to the front just when the answer is "n". The s suffix makes this a
    // comparison of text and not of pointers.
    EXPECT_EQ(Form->Active(), C.Answer == "n"s);
    EXPECT_EQ(std::filesystem::exists(Path("d")) ? Read("d/a.txt") : "<gone>", C.A);
    EXPECT_EQ(Read("b.txt"), C.B);
    // The last tab is b.txt in each case, with or without the untitled document in between.
    EXPECT_EQ(Memo(TabCount() - 1).Lines().Modified(), !C.Slave);
    EXPECT_EQ(Memo(0).Lines().Modified(), !C.Slave || C.Failing || C.Changed);
    EXPECT_EQ(Questions().size(), C.Changed ? 1u : 0u);
    // The active page is fetched anew in each round, since closing a document changes it.
    for (TTabSheet* Sheet = Pages().ActivePage(); TabCount() > 0; Sheet = Pages().ActivePage())
      Form->MemoOf(Sheet)->Close();
    std::filesystem::remove_all(Path("d"));
  }
}

TEST_F(IPCHandler, OddRequestsGetNoAnswerAndDoNotStopTheService) {
  Write("a.txt", "a\n");
  WriteRaw(Editor(), "garbage that is no frame\n");
  // Commands are matched exactly: neither "S" nor "load?" is one.
  Send3(Editor(), "S", Master.ServerID(), "");
  Send3(Editor(), "load?", Path("a.txt"), "1");
  Send3(Editor(), "", "", "");
  Send3(Editor(), "load", "", "3");  // no name is no file, nor the current directory
  TSimpleIPCClient Client(Editor());
  // A sound payload under type 4, then type 3 with one byte too many: the first has the wrong
  // type, the second does not unpack.
  Client.SendMessage(4, Pack3("?", Master.ServerID(), Path("a.txt")));
  Client.SendMessage(3, Pack3("?", Master.ServerID(), Path("a.txt")) + "x");
  // The first answer to arrive belongs to the last question, so none of the requests before it was
  // answered.
  EXPECT_EQ(Ask("?", "/next"), (TThree{"n", Editor(), "/next"}));
  EXPECT_EQ(Next(Master, 0), std::nullopt);
  EXPECT_EQ(Captions(), "[Untitled]");
  EXPECT_TRUE(Questions().empty());
}

TEST_F(IPCHandler, AnswerToAVanishedRequesterIsLost) {
  // No pipe of that name exists, so the answer has nowhere to go. The next question shows that the
  // service carries on.
  Send3(Editor(), "?", Id("gone", 1), "/x");
  EXPECT_EQ(Ask("?", "/y"), (TThree{"n", Editor(), "/y"}));
}

// ---- starting without remote control ---------------------------------------------------------

// Every name the editor could take is taken, by files that are no pipes of ours.
struct TNamesTaken {
  TNamesTaken() {
    // Plain files are neither used nor deleted by a starting server, so with all of 1 to 1000
    // occupied it finds no number. The member Pipes is built before this body runs, so the files
    // land in the private directory.
    for (int N = 1; N <= 1000; ++N) std::ofstream(PipePath(Id(EditorBaseName, N))) << "squatter";
  }
  TPipeDir Pipes;
};

// The order of the bases matters: the names must be taken before the window tries to start its
// server.
class IPCNoNameLeft : public TNamesTaken, public MainWindowTest {};

TEST_F(IPCNoNameLeft, EditorSaysOnceThatRemoteControlIsOffAndRunsNormally) {
  EXPECT_EQ(IPCServer, nullptr);
  EXPECT_TRUE(Questions().empty());
  const std::string Status = Form->StatusBar->Panels()[4].Text();
  // rfind from position 0 tests whether the text begins with this.
  EXPECT_EQ(Status.rfind("Remote control is off: every pipe name from " + Id(EditorBaseName, 1), 0), 0u) << Status;
  Write("a.txt", "a\n");
  // Opening a file and the idle work after it must manage with IPCServer being null.
  Open("a.txt");
  App.ProcessMessages();
  App.Idle(false);
  EXPECT_EQ(Captions(), "a.txt");
}

// ---- the master ----------------------------------------------------------------------------------

// An editor that runs but does not answer: known to run, so neither "not open" nor "saved", and
// no second editor is started on its files.
TEST_F(IPCChannel, MasterTellsAnEditorThatDoesNotAnswerFromOneThatSaysNo) {
  // A polled server that this test never reads: it accepts requests and stays silent.
  TSimpleIPCServer Silent(Id(EditorBaseName, 1), false);
  TIPCMaster Master("master");
  Master.MasterExeName = "/nonexistent/qpremote";  // nothing could be started
  Master.SendToAllServers(EditorBaseName, "?", "/x", 50);
  EXPECT_EQ(Master.YesServer + Master.NoServer, "");
  EXPECT_EQ(Master.SilentServers, std::vector<std::string>{Silent.ServerID()});
  EXPECT_FALSE(Master.SaveAllWindows(""));
  // Still one entry after the second request: the list is made anew, not added to.
  EXPECT_EQ(Master.SilentServers, std::vector<std::string>{Silent.ServerID()});
  EXPECT_THROW(Master.LaunchEditor(Pipes.Dir + "/f.txt", 3, "", EditorBaseName), ENoAnswer);
  // Refusing to launch must also leave the disk alone: no empty file is created for the name asked
  // for.
  EXPECT_FALSE(std::filesystem::exists(Pipes.Dir + "/f.txt"));
}

}  // namespace
