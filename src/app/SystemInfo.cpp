// The running system in one text for the about box: kernel, machine, processors, memory in use.
#include "app/SystemInfo.h"

#include "base/SysUtils.h"

#include <malloc.h>
#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace {

std::string Trim(const std::string& S) {
  size_t First = S.find_first_not_of(" \t\r");
  // A text of blanks only must end here, since substr raises out_of_range when it starts at npos.
  if (First == std::string::npos) return {};
  return S.substr(First, S.find_last_not_of(" \t\r") - First + 1);
}

// Empty when the file cannot be read: a system without it still gets its about box.
std::string ReadCpuInfo() {
  std::ifstream In("/proc/cpuinfo");
  std::ostringstream Text;
  // An unopened file inserts nothing, so the result is then empty.
  Text << In.rdbuf();
  return Text.str();
}

}  // namespace

std::string ProcessorText(const std::string& CpuInfo) {
  int Processors = 0;
  std::string Model, Speed;
  std::istringstream In(CpuInfo);
  for (std::string Line; std::getline(In, Line);) {
    // The first tab ends the key: "cpu MHz\t\t: 2400.000" gives "cpu MHz", and the second tab is
    // skipped because the value is taken from behind the colon.
    size_t Tab = Line.find('\t'), Colon = Line.find(':');
    if (Tab == std::string::npos || Colon == std::string::npos) continue;
    std::string Key = Line.substr(0, Tab);
    // A line ending at its colon has Colon + 2 one past its size, where substr would throw; its
    // value is empty.
    std::string Value = Colon + 2 <= Line.size() ? Trim(Line.substr(Colon + 2)) : std::string();
    if (Key == "processor")
      ++Processors;
    else if (Key == "model name" && Model.empty())
      Model = Value;
    else if (Key == "cpu MHz" && Speed.empty())
      Speed = Value + " MHz";
  }
  return (Processors > 1 ? std::to_string(Processors) + " cpus:" : std::string()) + Model + " " + Speed;
}

uint64_t HeapBytesInUse() {
  struct mallinfo2 Info = mallinfo2();
  // Large blocks that malloc maps directly are missing from uordblks; hblkhd adds them.
  return Info.uordblks + Info.hblkhd;
}

std::string DetermineCPU(bool ShowMemory) {
  static const std::string System = [] {
    // Zeroed, so the fields are empty strings if uname fails.
    struct utsname U {};
    uname(&U);
    return Format("%s %s %s %s %s %s ", U.sysname, U.release, U.version, U.machine, U.nodename,
                  ProcessorText(ReadCpuInfo()).c_str());
  }();
  if (!ShowMemory) return System;
  // Read afresh on each call, unlike System, and rounded down: 1048575 bytes show as 0 M.
  return System + "\n" + Format("Memory Used: %llu M", static_cast<unsigned long long>(HeapBytesInUse() / 1048576));
}
