// The process's server, the three-string messages and the search for running servers.
#include "app/IPCcompat.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>
#include <vector>

// Gives the process one server under the first free numbered name, sends and reads three-string
// messages, and finds the user's other running servers. StartServer and the iterator build the
// same prefix from the base name and UserName, which is how one side finds the other. The iterator
// reads the temporary directory entry by entry and stops at each pipe it can connect to.
// IPCIsThreaded describes IPCServer only while there is one.
std::unique_ptr<TSimpleIPCServer> IPCServer;
bool IPCIsThreaded = false;

namespace {
// Far more than any user runs; the bound only keeps a directory full of strangers' files from
// making the search endless.
constexpr int MaxServerNumber = 1000;
}  // namespace

std::string UserName() {
  const uid_t Uid = getuid();
  std::vector<char> Buffer(16384);
  passwd Entry;
  passwd* Found = nullptr;
  if (getpwuid_r(Uid, &Entry, Buffer.data(), Buffer.size(), &Found) == 0 && Found && Found->pw_name)
    return Found->pw_name;
  return std::to_string(Uid);
}

void StartServer(const std::string& BaseName, bool Threaded) {
  // The old server goes before the search, so that its own number can be used again. Ignoring
  // SIGPIPE makes a write to a pipe without a reader fail with an error instead of ending the
  // process.
  if (IPCServer)
    IPCServer.reset();
  else
    std::signal(SIGPIPE, SIG_IGN);
  const std::string Prefix = BaseName + "_" + UserName() + "-";
  TSimpleIPCClient Probe;
  for (int N = 1; N <= MaxServerNumber; ++N) {
    Probe.SetServerID(Prefix + std::to_string(N));
    // With 1 running and 2 free, N = 2 is tried; if another process takes 2 first, EEXIST moves
    // the search on to 3.
    if (Probe.ServerRunning()) continue;
    try {
      IPCServer = std::make_unique<TSimpleIPCServer>(Probe.ServerID(), Threaded);
      IPCIsThreaded = Threaded;
      return;
    } catch (const EOSError& E) {
      // Another process took the name first, or a file that is not ours sits there.
      if (E.ErrorCode != EEXIST) throw;
    }
  }
  throw EOSError(EEXIST, Format("every pipe name from %s1 to %s%d in %s is taken", Prefix.c_str(), Prefix.c_str(),
                                MaxServerNumber, GetTempDir().c_str()));
}

void StopServer() { IPCServer.reset(); }

void Send3(TSimpleIPCClient& Server, const std::string& S1, const std::string& S2, const std::string& S3) {
  Server.SendMessage(IPCMsgType3, Pack3(S1, S2, S3));
}

void Send3(const std::string& ServerID, const std::string& S1, const std::string& S2, const std::string& S3) {
  try {
    TSimpleIPCClient Client(ServerID);
    if (Client.ServerRunning()) Send3(Client, S1, S2, S3);
  } catch (const EOSError&) {
    // The requester went away: its answer is lost.
  }
}

bool Reply3(const std::string& ServerID, const std::string& S1, const std::string& S2, const std::string& S3) {
  TSimpleIPCClient Client(ServerID);
  return Client.SendMessageNow(IPCMsgType3, Pack3(S1, S2, S3));
}

void Read3(const TSimpleIPCServer& Server, std::string& S1, std::string& S2, std::string& S3) {
  S1.clear();
  S2.clear();
  S3.clear();
  if (Server.MsgType() == IPCMsgType3) Unpack3(Server.MsgData(), S1, S2, S3);
}

bool TSimpleServerIterator::FirstServer(const std::string& TheBaseName) {
  Close();
  TMP = GetTempDir();
  BaseName = TheBaseName + "_" + UserName() + "-";
  Info.reset(opendir(TMP.c_str()));
  if (!Info) return false;
  if (NextServer()) return true;
  Close();
  return false;
}

bool TSimpleServerIterator::NextServer() {
  // Only the connection ends here; CheckServer reuses the client object for the next entry.
  if (Server) Server->Disconnect();
  if (!Info) return false;
  while (dirent* Entry = readdir(Info.get())) {
    EntryName = Entry->d_name;
    // The prefix alone does not settle whose pipe it is: for user "ann" it ends in "_ann-", which
    // also matches "_ann-b-1" of a user "ann-b". The owner test in CheckServer rules that one out.
    if (EntryName.compare(0, BaseName.size(), BaseName) == 0 && CheckServer()) return true;
  }
  return false;
}

bool TSimpleServerIterator::CheckServer() {
  struct stat St;
  if (!IsOwnFifo(TMP + EntryName, St)) return false;
  if (IPCServer && IPCServer->ServerID() == EntryName) return false;
  if (!Server) Server = std::make_unique<TSimpleIPCClient>();
  Server->SetServerID(EntryName);
  try {
    Server->Connect();
    return true;
  } catch (const EOSError&) {
    return false;
  }
}

void TSimpleServerIterator::Close() {
  Server.reset();
  Info.reset();
}
