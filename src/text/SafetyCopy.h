// TSafetyCopy: the old content of a file that is about to be written in place, kept complete on
// disk until the new content is.
#pragma once

#include <cstdint>
#include <string>

// A file is written in place when replacing it would lose what it carries besides its bytes
// (other hard links, an owner or attributes the saver cannot set) or when its directory takes no
// new file. Until the new content is on disk the old one lives here: in the backup file when
// backups are kept and the directory allows it, otherwise in a temporary copy beside the file or,
// failing that, in the temporary directory.
class TSafetyCopy {
public:
  // Copies the file Target (open for reading as Source) and makes the copy durable; raises
  // EOSError when no copy can be made, before the target is touched.
  TSafetyCopy(const std::string& Target, int Source, bool KeepBackup);
  TSafetyCopy(const TSafetyCopy&) = delete;
  TSafetyCopy& operator=(const TSafetyCopy&) = delete;

  const std::string& Name() const { return FName; }
  bool Temporary() const { return FTemporary; }
  // Writes the old content back over the target open as Fd and makes it durable; false when
  // that failed, and the copy must then stay.
  bool RestoreInto(int Fd) const;
  // The new content is safe: a temporary copy goes, a backup stays.
  void Release() const;

private:
  std::string FName;
  bool FTemporary = true;
  int64_t FSize = 0;
};
