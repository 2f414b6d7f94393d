// TFileStamp: what tells that a file on disk is no longer the one a document was read from or
// written to.
#include "app/FileStamp.h"

#include <sys/stat.h>

TFileStamp FileStampOf(const std::string& FileName) {
  struct stat St;
  if (stat(FileName.c_str(), &St) != 0 || S_ISDIR(St.st_mode)) return {};
  return {true, St.st_mtim.tv_sec, St.st_mtim.tv_nsec, St.st_size, St.st_dev, St.st_ino};
}
