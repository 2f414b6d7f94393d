// TIPCMaster: the master's side of the channel: asking the editors, showing a file, saving all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Exceptions.h"

class TIPCMaster {
public:
  // Starts the process's own server, not threaded, under OwnBaseName unless one runs; it is
  // polled while answers are awaited.
  explicit TIPCMaster(const std::string& OwnBaseName);

  // Sends S1, our identifier, S3 to each server of base name EditorMessage in turn, waiting up
  // to TimeOutMs for each answer. Clears YesServer, NoServer and SilentServers first.
  void SendToAllServers(const std::string& EditorMessage, const std::string& S1, const std::string& S3,
                        int32_t TimeOutMs);
  // Until every answer is in or TimeOutMs has passed.
  void WaitForReplies(int32_t TimeOutMs);

  // Has the editor that has FileName open (else one that answered, else a newly started one)
  // show it at LineNumber (0: no line). False when the file did not exist and OnConfirm said
  // no. EReportException for an empty name; EOSError when the editor cannot be started;
  // ENoAnswer when editors run but none answered (a second editor could then edit a file one
  // of them holds modified).
  bool LaunchEditor(const std::string& FileName, int32_t LineNumber, const std::string& Editor,
                    const std::string& EditorMessage);
  // Asks every editor (then every server of ExtraGUID, when given) to save its modified
  // documents; true when none answered "n" and none stayed silent (SilentServers then names
  // those, of both kinds).
  bool SaveAllWindows(const std::string& ExtraGUID);

  // The latest servers that answered "y" and "n" to the last request, and those that run but
  // did not answer it in time.
  std::string YesServer, NoServer;
  std::vector<std::string> SilentServers;
  // Asked "File %s does not exist. Create it?" before an editor is started for a missing file;
  // true creates the file. None: the file is not created.
  std::function<bool(const std::string& Question)> OnConfirm;
  // How long a started editor is polled until it has the file open.
  int32_t StartTimeOutMs = 10000;
  // The master's own executable: FindSlave looks for the editor around it.
  std::string MasterExeName;

private:
  // Sends "load" to ServerID.
  void Load(const std::string& ServerID, const std::string& FileName, int32_t LineNumber);

  int32_t FOutstanding = 0;
  std::string FAwaitedServer;
  std::string FAwaitedS3;
};

// Editors run but none answered.
class ENoAnswer : public Exception {
public:
  using Exception::Exception;
};

// Where the editor program is, seen from a master at MasterExeName with the search path
// SearchPath ("dir:dir:...", relative entries skipped); never in the current directory; empty
// when there is none.
std::string FindSlave(const std::string& MasterExeName, const std::string& SearchPath);
