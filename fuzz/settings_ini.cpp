// Fuzzes the settings reader: any file text parses, writes back to text that reads the same, and
// replacing the recent-files section leaves exactly the written entries in it.
#include "app/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void Check(bool Condition) {
  if (!Condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::string Input(reinterpret_cast<const char*>(Data), Size);
  TMemIniFile File(Input);
  std::string Text = File.Text();
  std::vector<std::string> Entries = File.ReadSectionValues("MRU Items");
  TMemIniFile Again(Text);
  Check(Again.Text() == Text);
  Check(Again.ReadSectionValues("MRU Items") == Entries);

  // Entries made of the input's lines, without their line breaks.
  std::vector<std::string> Written;
  for (size_t Start = 0; Start < Input.size() && Written.size() < 8;) {
    size_t End = Input.find_first_of("\r\n", Start);
    if (End == std::string::npos) End = Input.size();
    Written.push_back(std::string("F").append(std::to_string(Written.size())).append("=").append(Input, Start, End - Start));
    Start = End + 1;
  }
  File.EraseSection("MRU Items");
  for (const std::string& W : Written) File.WriteString("MRU Items", W.substr(0, W.find('=')), W.substr(W.find('=') + 1));
  Check(File.ReadSectionValues("MRU Items") == Written);
  Check(TMemIniFile(File.Text()).ReadSectionValues("MRU Items") == Written);
  return 0;
}
