// The one rule for whether two file names mean the same file, as "is this file open" asks it.
#pragma once

#include <sys/types.h>

#include <string>

// A name and, when it resolves to an existing file (links followed), that file.
struct TFileIdentity {
  std::string Name;
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
};

TFileIdentity FileIdentityOf(const std::string& FileName);
// The same existing file when both resolve to one ("./a.txt", "d/../a.txt" and a link to it are
// one file; "a.txt" and "A.txt" are two), else equal names.
bool SameFile(const TFileIdentity& A, const TFileIdentity& B);
