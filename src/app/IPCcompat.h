// The message channel between the editor and the master programs of its family.
//
// Protocol. Every server, editor or master, owns a named pipe (FIFO) in the temporary directory
// (TEMP, else TMP, else TMPDIR, else /tmp) named by its identifier:
//     base name + "_" + login name of the real user id + "-" + n
// with n the smallest number from 1 up not taken by a running server. The editor's base name is
// EditorBaseName; a master uses the file name of its executable. The pipe has mode 0600; its
// owner keeps it open for reading and writing and deletes it when it stops. A pipe of ours that
// nobody reads is a leftover of a vanished server: the next client that finds it deletes it.
// Pipes of other users, symbolic links and other files are never trusted nor deleted.
//
// A frame on the pipe:
//     1 byte    version, always 1
//     4 bytes   message type, signed 32-bit little-endian (always 3 here)
//     4 bytes   payload length N, signed 32-bit little-endian
//     N bytes   payload
// The payload of a type-3 message is exactly three strings, each a signed 32-bit little-endian
// length L followed by L bytes (no terminator). A header that is not version 1 or announces a
// negative length or more than 1 MiB is garbage: the server skips to the next bytes 01 03 00 00 00
// (a type-3 header). It drops a partial frame whose writer stays silent for a second, and reads
// a payload of another type or of a different shape as three empty strings.
//
//     s1        s2                   s3                      answer
//     "?"       sender's identifier  absolute file name      "y" if a tab has it, else "n"
//     "s"       sender's identifier  ""                      "y" when every modified document saved
//     "load"    file name            1-based line, decimal   none; the editor shows the file there
// An answer is a fresh type-3 message to the identifier in s2: "y" or "n", the answering
// server's identifier, and s3 of the request unchanged. Any other s1 is ignored, and so is a
// "?" or "s" whose s2 is not a plain file name (empty, longer than 255 bytes, holding "/" or a
// control character, "." or ".."), and a "load" of an empty name.
//
// A tab has the file when both names resolve to the same existing file (device and inode), else
// when the names are equal. An answer is written only if it fits into the requester's pipe at
// once; one that does not is dropped. While a modal dialog or a long command holds up the
// editor's window for more than a moment, its receiving thread answers "?" itself and answers
// "s" with "n" without saving (it never saves later); "load" waits for the window.
#pragma once

#include "app/IPCClient.h"
#include "app/IPCServer.h"

#include <dirent.h>
#include <memory>
#include <string>

inline constexpr const char* EditorBaseName = "mrmrcijf-35Y2E5C4-93TM-1911-V76M-119XH9XOPIV2";

// The process's one server, or none.
extern std::unique_ptr<TSimpleIPCServer> IPCServer;
extern bool IPCIsThreaded;

// Replaces IPCServer by a server under BaseName_user-n, n the lowest free number. EOSError when
// none can be made.
void StartServer(const std::string& BaseName, bool Threaded);
void StopServer();
// The login name of the real user id (its number when it has no name).
std::string UserName();

// Sends over an open connection; errors pass.
void Send3(TSimpleIPCClient& Server, const std::string& S1, const std::string& S2, const std::string& S3);
// Sends to ServerID if it runs; nothing happens otherwise, and no error is raised.
void Send3(const std::string& ServerID, const std::string& S1, const std::string& S2, const std::string& S3);
// Sends to ServerID only what fits into its pipe at once, so that a requester that does not read
// its answers cannot hold up the sender; false when nothing was sent.
bool Reply3(const std::string& ServerID, const std::string& S1, const std::string& S2, const std::string& S3);
// The current message's three strings; all empty unless it is a well-formed type-3 message.
void Read3(const TSimpleIPCServer& Server, std::string& S1, std::string& S2, std::string& S3);

// Walks the running servers of one base name and of this user, skipping our own.
struct TSimpleServerIterator {
  ~TSimpleServerIterator() { Close(); }

  // After a true result, Server is connected to the server found.
  bool FirstServer(const std::string& TheBaseName);
  bool NextServer();
  bool CheckServer();
  void Close();

  std::string BaseName;
  std::string TMP;
  std::unique_ptr<DIR, int (*)(DIR*)> Info{nullptr, closedir};
  // The directory entry being looked at.
  std::string EntryName;
  std::unique_ptr<TSimpleIPCClient> Server;
};
