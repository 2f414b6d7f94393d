// THeadlessFaults: what a test did wrong as the headless widget set saw it.
#pragma once

#include <string>
#include <utility>
#include <vector>

// A dialog nobody scripted an answer for, keys sent to an inactive window, a click on a tab that
// is not shown... The widget set knows no test framework, so it keeps these for a helper of the
// tests to report (ExpectNoFaults in HeadlessTest.h).
class THeadlessFaults {
public:
  void Add(std::string What) { FList.push_back(std::move(What)); }
  std::vector<std::string> Take() { return std::exchange(FList, {}); }

private:
  std::vector<std::string> FList;
};
