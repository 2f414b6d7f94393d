// The master's side of the channel: requests to every editor, their answers, starting an editor.
#include "app/IPCMaster.h"

#include "app/Detach.h"
#include "app/IPCcompat.h"
#include "base/Exceptions.h"
#include "base/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The steady clock does not jump when the system time is set, so deadlines hold. Only differences
// between two values mean anything.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Follows links, so a link to nothing counts as missing, while a directory counts as existing.
bool PathExists(const std::string& Name) {
  struct stat St;
  return stat(Name.c_str(), &St) == 0;
}

// Without O_TRUNC, a file that appeared since the caller looked keeps its contents.
void CreateEmptyFile(const std::string& Name) {
  TFd Fd(open(Name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  if (!Fd.Valid()) RaiseLastOSError();
}

// For " /usr/bin" First is 1 and the last character is at 8, so 8 - 1 + 1 = 8 characters are kept.
std::string Trim(const std::string& S) {
  const size_t First = S.find_first_not_of(" \t");
  if (First == std::string::npos) return "";
  return S.substr(First, S.find_last_not_of(" \t") - First + 1);
}

}  // namespace

TIPCMaster::TIPCMaster(const std::string& OwnBaseName) {
  // Answers come back through this process's own server, so one must exist before anything is
  // asked; one already running is used as it is.
  if (!IPCServer) StartServer(OwnBaseName, false);
}

// Asks one server at a time and waits for it before going on, so TimeOutMs applies to each: three
// silent editors at 1000 ms take about three seconds. YesServer and NoServer each keep only the
// last server that gave that answer.
void TIPCMaster::SendToAllServers(const std::string& EditorMessage, const std::string& S1, const std::string& S3,
                                  int32_t TimeOutMs) {
  YesServer.clear();
  NoServer.clear();
  SilentServers.clear();
  // WaitForReplies compares this with the third string of an answer to tell which request it
  // belongs to.
  FAwaitedS3 = S3;
  TSimpleServerIterator It;
  for (bool Found = It.FirstServer(EditorMessage); Found; Found = It.NextServer()) {
    FAwaitedServer = It.Server->ServerID();
    try {
      Send3(*It.Server, S1, IPCServer->ServerID(), S3);
    } catch (const EOSError&) {
      // It stopped between being found and being written to, or its pipe stayed full: silent
      // unless it is gone.
      It.Server->Disconnect();
      // The pipe had to be closed first: ServerRunning returns true at once for an open
      // connection, and only a closed one makes it try the pipe anew.
      if (It.Server->ServerRunning()) SilentServers.push_back(FAwaitedServer);
      continue;
    }
    // Setting this after sending loses nothing, because answers are read only inside
    // WaitForReplies.
    FOutstanding = 1;
    WaitForReplies(TimeOutMs);
    if (FOutstanding > 0) SilentServers.push_back(FAwaitedServer);
  }
}

void TIPCMaster::WaitForReplies(int32_t TimeOutMs) {
  const int64_t Deadline = NowMs() + TimeOutMs;
  std::string S1, S2, S3;
  while (FOutstanding > 0) {
    // Zero left still allows one look without waiting; only a passed deadline ends the loop.
    const int64_t Left = Deadline - NowMs();
    if (Left < 0) break;
    // Waits in slices of at most 10 ms, and never beyond the time left.
    if (!IPCServer->PeekMessage(static_cast<int32_t>(std::min<int64_t>(Left, 10)))) continue;
    Read3(*IPCServer, S1, S2, S3);
    // A late answer of an earlier server or to an earlier request does not answer this one.
    if ((S1 != "y" && S1 != "n") || S3 != FAwaitedS3 || (!FAwaitedServer.empty() && S2 != FAwaitedServer)) continue;
    --FOutstanding;
    // An answer from this process's own server ends the wait but is not recorded, so the master
    // never picks itself as the editor to load a file.
    if (S2 != IPCServer->ServerID()) (S1 == "y" ? YesServer : NoServer) = S2;
  }
}

void TIPCMaster::Load(const std::string& ServerID, const std::string& FileName, int32_t LineNumber) {
  Send3(ServerID, "load", FileName, std::to_string(LineNumber));
}

// Returns true once a running editor was given the file or a new one was started, and false when
// the file is missing and its creation was not confirmed. Other failures are exceptions.
bool TIPCMaster::LaunchEditor(const std::string& FileName, int32_t LineNumber, const std::string& Editor,
                              const std::string& EditorMessage) {
  if (FileName.empty()) throw EReportException("Please choose a name for the file before editing it");
  // Made absolute because an editor may run in another directory. The same text also identifies
  // the answers to the requests below.
  const std::string Name = ExpandFileName(FileName);
  SendToAllServers(EditorMessage, "?", Name, 1000);
  if (!YesServer.empty() || !NoServer.empty()) {
    // A server that answered y is preferred; one that answered n gets the file only when there is
    // no other.
    Load(YesServer.empty() ? NoServer : YesServer, Name, LineNumber);
    return true;
  }
  // A silent editor stops the launch, so no second one is started beside it.
  if (!SilentServers.empty()) throw ENoAnswer("an editor runs but does not answer: " + SilentServers.front());
  if (!PathExists(Name)) {
    // Without a handler nobody can agree, so nothing is created.
    if (!OnConfirm || !OnConfirm(Format("File %s does not exist. Create it?", Name.c_str()))) return false;
    CreateEmptyFile(Name);
  }
  const char* SearchPath = std::getenv("PATH");
  const std::string Program = Editor.empty() ? FindSlave(MasterExeName, SearchPath ? SearchPath : "") : Editor;
  if (Program.empty()) RaiseOSError(ENOENT);
  // Cleared so that an old error is not reported as the reason; if Detach1 sets none, ENOEXEC
  // stands in.
  errno = 0;
  if (!Detach1(Program, Name)) RaiseOSError(errno ? errno : ENOEXEC);
  // With the default editor and no line there is nothing more to tell it. An editor named by the
  // caller is waited for in any case.
  if (LineNumber <= 0 && Editor.empty()) return true;
  // The new editor answers once its window is up; it was given the file, so only the line
  // depends on reaching it.
  const int64_t Deadline = NowMs() + StartTimeOutMs;
  // Asks after 10 ms, again after a further 100, then at intervals of a second or more until the
  // deadline. Wait is also each server's time to answer, so early rounds stay short.
  for (int32_t Wait : {10, 100, 1000}) {
    do {
      std::this_thread::sleep_for(std::chrono::milliseconds(Wait));
      SendToAllServers(EditorMessage, "?", Name, Wait);
      // Only y counts here; an n from some other editor does not end the wait.
      if (!YesServer.empty()) {
        Load(YesServer, Name, LineNumber);
        return true;
      }
    } while (Wait == 1000 && NowMs() < Deadline);
  }
  // Still a success without an answer, since the program was started with the file name.
  return true;
}

// True only if no editor answered n and none stayed silent, which includes the case that no editor
// runs at all.
bool TIPCMaster::SaveAllWindows(const std::string& ExtraGUID) {
  SendToAllServers(EditorBaseName, "s", "", 1000);
  bool Saved = NoServer.empty();
  // Copied because the second round clears SilentServers; the combined list is put back at the end
  // for the caller.
  std::vector<std::string> Silent = SilentServers;
  if (!ExtraGUID.empty()) {
    SendToAllServers(ExtraGUID, "s", "", 1000);
    Saved = Saved && NoServer.empty();
    Silent.insert(Silent.end(), SilentServers.begin(), SilentServers.end());
  }
  SilentServers = Silent;
  return Saved && Silent.empty();
}

// For /opt/tools/bin/master it tries /opt/tools/bin/quillpad, /opt/tools/quillpad/quillpad and
// /opt/quillpad/bin/quillpad, then the search path. Returns an empty string if none exists.
std::string FindSlave(const std::string& MasterExeName, const std::string& SearchPath) {
  const std::string Slave = "quillpad";
  const std::string ExeDir = ExtractFilePath(ExpandFileName(MasterExeName));  // a/b/c/
  // The closing slash is cut off first; with it ExtractFilePath would return the same directory
  // instead of the one above.
  const std::string Parent = ExtractFilePath(ExeDir.substr(0, ExeDir.size() - 1));  // a/b/
  const std::string Own = ExtractFileName(ExeDir.substr(0, ExeDir.size() - 1));  // c
  // The root has no parent, so a Parent of "/" serves as its own.
  const std::string GrandParent = Parent.size() > 1 ? ExtractFilePath(Parent.substr(0, Parent.size() - 1)) : Parent;
  // Never the current directory, nor a relative entry of the path, which names it too: whoever
  // can write where the master happens to run would choose the program it starts.
  std::vector<std::string> Candidates = {ExeDir + Slave, Parent + Slave + "/" + Slave,
                                         GrandParent + Slave + "/" + Own + "/" + Slave};
  size_t Start = 0;
  while (Start <= SearchPath.size()) {
    size_t End = SearchPath.find(':', Start);
    if (End == std::string::npos) End = SearchPath.size();
    std::string Dir = Trim(SearchPath.substr(Start, End - Start));
    if (!Dir.empty() && Dir[0] == '/') Candidates.push_back(ExpandFileName(Dir + "/" + Slave));
    // Moves past the colon. After the last entry this exceeds the length and ends the loop.
    Start = End + 1;
  }
  // The first hit wins, so a copy installed near the master goes before one on the search path.
  for (const std::string& Candidate : Candidates)
    if (FileExists(Candidate)) return Candidate;
  return "";
}
