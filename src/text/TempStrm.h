// TBackupStream: writes a new version of a file beside it and swaps it in only on Save.
#pragma once

#include "platform/Streams.h"

#include <string>

// Opens a fresh temporary file named after FileName (absolute path + six unique characters)
// and sets TmpName to its path; raises EOSError when it cannot be created.
int TmpFileHandleFor(const std::string& FileName, std::string& TmpName);

class TBackupStream : public THandleStream {
public:
  // Raises "<FileName> is read only" for an existing target the user may not write.
  explicit TBackupStream(const std::string& AFileName);
  ~TBackupStream() override;  // without Save: removes the temporary file, target untouched
  TBackupStream(const TBackupStream&) = delete;
  TBackupStream& operator=(const TBackupStream&) = delete;

  // Makes the written data durable, keeps the previous file under its name + ".bak" and gives
  // the temporary file its name. Through a symbolic link both happen beside the file linked to.
  void Save();

  const std::string& TmpName() const { return FTmpName; }
  const std::string& FileName() const { return FFileName; }

private:
  std::string FTmpName;
  std::string FFileName;
  std::string FTargetName;  // FileName with symbolic links resolved: the file really replaced
  bool HandleClosed = false;
};
