// TPrefaulter: maps in the pages of a large fresh buffer on a second core while it is filled.
#include "store/Prefaulter.h"

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

TPrefaulter::TPrefaulter(char* Data, int64_t Size) {
  if (Size >= MinSize && std::thread::hardware_concurrency() > 1) FHelper = std::thread([=, this] { Run(Data, Size); });
}

TPrefaulter::~TPrefaulter() {
  FStop.store(true, std::memory_order_relaxed);
  if (FHelper.joinable()) FHelper.join();
}

void TPrefaulter::Run(char* Data, int64_t Size) {
  constexpr int64_t Chunk = int64_t(4) << 20;
  constexpr int64_t Margin = int64_t(8) << 20;  // stay clear of the pieces being filled
  const auto Page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t Begin = reinterpret_cast<uintptr_t>(Data);
  uintptr_t End = (Begin + static_cast<uintptr_t>(Size)) & ~(Page - 1);
  while (!FStop.load(std::memory_order_relaxed)) {
    uintptr_t Front = Begin + static_cast<uintptr_t>(FFront.load(std::memory_order_acquire));
    if (End < Front + Margin + Chunk) return;
    End -= Chunk;
    // Populating only maps pages; it never changes their bytes, so racing the filler is harmless.
    // A kernel without it refuses, and the filler takes its own faults as usual.
    if (madvise(reinterpret_cast<void*>(End), Chunk, MADV_POPULATE_WRITE) != 0) return;
  }
}
