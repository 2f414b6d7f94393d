// TFileStamp: what tells that a file on disk is no longer the one a document was read from or
// written to.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// Another program may replace a file by an older one (a move keeps its time) or write it within
// the same second as the editor did: only the whole stamp (time to the nanosecond, size, device
// and inode) tells every such change.
struct TFileStamp {
  bool Exists = false;
  int64_t Seconds = 0;
  int64_t Nanoseconds = 0;
  int64_t Size = 0;
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file FileName (links followed); one that does not exist for a missing file
// or a directory.
TFileStamp FileStampOf(const std::string& FileName);
