// TOpenFileNames: the editor's open files as its main thread last published them, so that the
// receiving thread can tell whether a file is open while the main thread cannot answer.
#pragma once

#include <mutex>
#include <string>
#include <vector>

class TOpenFileNames {
public:
  void Publish(std::vector<std::string> Names);
  // By the rule of SameFile; false for an empty name.
  bool Contains(const std::string& FileName) const;

private:
  mutable std::mutex FLock;
  std::vector<std::string> FNames;
};
