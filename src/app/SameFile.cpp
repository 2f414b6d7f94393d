// The one rule for whether two file names mean the same file, as "is this file open" asks it.
#include "app/SameFile.h"

#include <sys/stat.h>

TFileIdentity FileIdentityOf(const std::string& FileName) {
  struct stat St;
  if (FileName.empty() || stat(FileName.c_str(), &St) != 0) return {FileName};
  return {FileName, true, St.st_dev, St.st_ino};
}

bool SameFile(const TFileIdentity& A, const TFileIdentity& B) {
  if (A.Exists && B.Exists) return A.Device == B.Device && A.Inode == B.Inode;
  return A.Name == B.Name;
}
