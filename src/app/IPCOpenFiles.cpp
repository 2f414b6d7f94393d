// TOpenFileNames: the editor's open files, published by the main thread for the receiving thread.
#include "app/IPCOpenFiles.h"

#include "app/SameFile.h"

#include <algorithm>

void TOpenFileNames::Publish(std::vector<std::string> Names) {
  std::lock_guard<std::mutex> Lock(FLock);
  FNames = std::move(Names);
}

bool TOpenFileNames::Contains(const std::string& FileName) const {
  if (FileName.empty()) return false;
  std::vector<std::string> Names;
  {
    // Looking at the files takes time the publisher must not wait for.
    std::lock_guard<std::mutex> Lock(FLock);
    Names = FNames;
  }
  const TFileIdentity Asked = FileIdentityOf(FileName);
  return std::any_of(Names.begin(), Names.end(),
                     [&](const std::string& Name) { return SameFile(FileIdentityOf(Name), Asked); });
}
