// Resident memory of the benchmark process, for figures of memory growth.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

inline int64_t RssBytes() {
  long Pages = 0, Resident = 0;
  if (FILE* F = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
    std::fclose(F);
  }
  return Resident * sysconf(_SC_PAGESIZE);
}

// The process's peak resident memory, which ResetPeak sets back to what is resident now.
inline int64_t PeakBytes() {
  std::ifstream Status("/proc/self/status");
  std::string Key;
  int64_t Kb = 0;
  while (Status >> Key)
    if (Key == "VmHWM:" && Status >> Kb) break;
  return Kb * 1024;
}
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
