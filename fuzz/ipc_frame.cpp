// The message channel's receiving side on arbitrary pipe bytes: the frame reader, the three-string
// payload, and a server reading them from its real pipe with Read3.
#include "app/IPCcompat.h"
#include "app/IPCFrame.h"
#include "support/FuzzSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool SameMessages(const std::deque<TIPCMessage>& A, const std::deque<TIPCMessage>& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (A[I].MsgType != B[I].MsgType || A[I].Data != B[I].Data) return false;
  return true;
}

// Each message is a whole frame of the input, in order, never overlapping the one before: the
// reader makes up no bytes and reads none beyond what it was given.
void CheckMessagesAreFramesOf(std::string_view Input, const std::deque<TIPCMessage>& Messages) {
  size_t From = 0;
  for (const TIPCMessage& M : Messages) {
    const std::string Frame = EncodeFrame(M.MsgType, M.Data);
    const size_t At = Input.find(Frame, From);
    FUZZ_CHECK(At != std::string_view::npos);
    From = At + Frame.size();
  }
}

void CheckPayload(const TIPCMessage& M) {
  std::string S1, S2, S3;
  if (Unpack3(M.Data, S1, S2, S3))
    FUZZ_CHECK(Pack3(S1, S2, S3) == M.Data);
  else
    FUZZ_CHECK(S1.empty() && S2.empty() && S3.empty());
}

// The temporary directory of this process, for the server's pipe; libFuzzer may run several.
void UsePrivateTempDir() {
  static char Dir[] = "/tmp/qp-fuzz-ipc-XXXXXX";
  static const bool Made = [] {
    if (!mkdtemp(Dir)) std::abort();
    setenv("TEMP", Dir, 1);
    std::atexit([] { rmdir(Dir); });
    return true;
  }();
  (void)Made;
}

// A fresh server gets Input through its pipe and must hand out Expected, each read by Read3 as
// the three strings of a type-3 message or as three empty strings.
void CheckServer(std::string_view Input, const std::deque<TIPCMessage>& Expected) {
  UsePrivateTempDir();
  TSimpleIPCServer Server("fuzz", false);
  {
    TFd Writer(open(PipePath("fuzz").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    FUZZ_CHECK(Writer.Valid());
    FUZZ_CHECK(write(Writer.Get(), Input.data(), Input.size()) == static_cast<ssize_t>(Input.size()));
  }
  for (const TIPCMessage& M : Expected) {
    FUZZ_CHECK(Server.PeekMessage(1000));
    FUZZ_CHECK(Server.MsgType() == M.MsgType && Server.MsgData() == M.Data);
    std::string S1 = "x", S2 = "x", S3 = "x", U1, U2, U3;
    Read3(Server, S1, S2, S3);
    if (M.MsgType != IPCMsgType3 || !Unpack3(M.Data, U1, U2, U3)) U1 = U2 = U3 = "";
    FUZZ_CHECK(S1 == U1 && S2 == U2 && S3 == U3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Input(reinterpret_cast<const char*>(Data), Size);

  TFrameReader Whole;
  Whole.Feed(Input);
  CheckMessagesAreFramesOf(Input, Whole.Ready);
  for (const TIPCMessage& M : Whole.Ready) CheckPayload(M);

  // Bytes may arrive in pieces of any size.
  TFrameReader Pieces;
  for (std::string_view P : CutIntoPieces(Input, 16)) Pieces.Feed(P);
  FUZZ_CHECK(SameMessages(Whole.Ready, Pieces.Ready));
  FUZZ_CHECK(Whole.Partial() == Pieces.Partial());

  // Once a silent writer's partial frame is dropped, the next frame arrives whole.
  const std::string Next = EncodeFrame(IPCMsgType3, Pack3("load", "a.txt", "1"));
  Whole.Ready.clear();
  Whole.DropPartial();
  Whole.Feed(Next);
  FUZZ_CHECK(Whole.Ready.size() == 1 && Whole.Ready.front().Data == Pack3("load", "a.txt", "1"));
  FUZZ_CHECK(!Whole.Partial());

  // Within what the pipe takes at once, so that the write cannot block.
  if (Size <= 32768) CheckServer(Input, Pieces.Ready);
  return 0;
}
