// Memory advice for large fresh blocks.
#include "store/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

void AdviseHugePages(void* Data, size_t Size) {
  constexpr uintptr_t Frame = uintptr_t(2) << 20;
  const auto Begin = reinterpret_cast<uintptr_t>(Data);
  const uintptr_t First = (Begin + Frame - 1) & ~(Frame - 1);
  const uintptr_t Last = (Begin + Size) & ~(Frame - 1);
  if (Last > First) (void)madvise(reinterpret_cast<void*>(First), Last - First, MADV_HUGEPAGE);
}
