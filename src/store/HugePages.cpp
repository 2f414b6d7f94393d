// Memory advice for large fresh blocks.
#include "store/HugePages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

void AdviseHugePages(void* Data, size_t Size) {
  constexpr uintptr_t Frame = HugeFrameBytes;
  const auto Begin = reinterpret_cast<uintptr_t>(Data);
  // The start rounds up and the end rounds down, so a block from 1 to 7 MiB is advised from 2 to
  // 6.
  const uintptr_t First = (Begin + Frame - 1) & ~(Frame - 1);
  const uintptr_t Last = (Begin + Size) & ~(Frame - 1);
  if (Last > First) (void)madvise(reinterpret_cast<void*>(First), Last - First, MADV_HUGEPAGE);
}

void* AllocateHugeFrames(size_t& Size) {
  const size_t Whole = (Size + HugeFrameBytes - 1) & ~(HugeFrameBytes - 1);
  void* P = std::aligned_alloc(HugeFrameBytes, Whole);
  if (!P) return nullptr;
  // Changed only on success, when a request for 3 MiB reports 4; on null it keeps the caller's
  // figure.
  Size = Whole;
  AdviseHugePages(P, Whole);
  return P;
}
