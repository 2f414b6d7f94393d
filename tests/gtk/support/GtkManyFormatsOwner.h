// A clipboard owner in this process that offers many formats, for tests of the widget set's format list.
#pragma once

#include <string>
#include <vector>

// Takes the CLIPBOARD selection offering Count formats named Prefix followed by their index;
// format I answers "bytes I", a NUL and "after", except format Silent, which sends nothing.
class TManyFormatsOwner {
public:
  TManyFormatsOwner(const std::string& Prefix, unsigned Count, unsigned Silent);
  const std::vector<std::string>& Names() const { return FNames; }
  // What format I answers.
  static std::string Answer(unsigned I);

private:
  std::vector<std::string> FNames;
  unsigned FSilent;
};
