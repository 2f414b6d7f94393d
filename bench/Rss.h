// Resident memory of the benchmark process, for figures of memory growth.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>

inline int64_t RssBytes() {
  long Pages = 0, Resident = 0;
  if (FILE* F = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
    std::fclose(F);
  }
  return Resident * sysconf(_SC_PAGESIZE);
}
