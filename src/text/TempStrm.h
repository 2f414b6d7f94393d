// TBackupStream: writes a new version of a file and puts it in place only on Save.
#pragma once

#include "base/Streams.h"
#include "text/SafetyCopy.h"

#include <memory>
#include <string>

// Opens a fresh temporary file named after FileName (absolute path + six unique characters)
// and sets TmpName to its path; raises EOSError when it cannot be created.
int TmpFileHandleFor(const std::string& FileName, std::string& TmpName);

// Normally the new version is a new file beside the target, given the target's owner,
// permissions and attributes and renamed over it in one step, so that a crash at any moment
// leaves the whole old or the whole new file. Where that would lose something (other hard links,
// an owner or attribute the saver cannot set, a directory that takes no new file) the target is
// written in place instead, once a safety copy of its old content is on disk.
class TBackupStream : public THandleStream {
public:
  // Raises "<FileName> is read only" for an existing target the user may not write. With
  // AKeepBackup the previous version stays under the target's name + ".bak".
  explicit TBackupStream(const std::string& AFileName, bool AKeepBackup = true);
  ~TBackupStream() override;  // without Save: as Abandon
  TBackupStream(const TBackupStream&) = delete;
  TBackupStream& operator=(const TBackupStream&) = delete;

  // Hands written data on to the disk as it goes, so that Save's sync waits only for the tail.
  int64_t Write(const void* Buffer, int64_t Count) override;
  // Makes the written data durable and puts it in place. Through a symbolic link the file
  // linked to is replaced, and its backup sits beside it.
  void Save();
  // Gives up a save that failed: the target is left (or put back) as it was. Returns the name
  // of a copy of the old content that had to stay because putting it back failed, else "".
  std::string Abandon();

  // The named temporary file; empty while the new version has no name yet (where the file
  // system allows unnamed files, a crash leaves nothing behind) and when writing in place.
  const std::string& TmpName() const { return FTmpName; }
  const std::string& FileName() const { return FFileName; }
  bool InPlace() const { return FSafetyCopy != nullptr; }

private:
  bool OpenNewVersion(bool Exists, bool CanWriteInPlace);
  void OpenInPlace();
  void NameNewVersion();
  void SaveNewVersion();
  void SaveInPlace();

  std::string FTmpName;
  std::string FFileName;
  std::string FTargetName;  // FileName with symbolic links resolved: the file really replaced
  bool FKeepBackup;
  bool HandleClosed = false;
  int64_t FWritten = 0;      // bytes written so far, from the file's start
  int64_t FWrittenBack = 0;  // of those, the ones handed to the disk
  std::unique_ptr<TSafetyCopy> FSafetyCopy;  // only while writing in place
};
