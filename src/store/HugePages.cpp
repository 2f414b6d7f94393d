// Memory advice for large fresh blocks.
#include "store/HugePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#ifndef MADV_POPULATE_WRITE
// Headers that lack the name still compile; whether the running kernel knows the advice shows only
// in the result of MapInPages.
#define MADV_POPULATE_WRITE 23
#endif

namespace {

// Advice takes whole units only: those of Data[0, Size) that lie inside it get it.
void AdviseWhole(void* Data, size_t Size, uintptr_t Unit, int Advice) {
  const auto Begin = reinterpret_cast<uintptr_t>(Data);
  // The masks need Unit to be a power of two. With 4096-byte units, Data at 0x1003 and Size
  // 0x2000, First is 0x2000 and Last 0x3000: one page.
  const uintptr_t First = (Begin + Unit - 1) & ~(Unit - 1);
  const uintptr_t Last = (Begin + Size) & ~(Unit - 1);
  // A range holding no whole unit is skipped, as Last - First could wrap around. A refusal by the
  // kernel is not reported.
  if (Last > First) (void)madvise(reinterpret_cast<void*>(First), Last - First, Advice);
}

uintptr_t PageBytes() { return static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)); }

}  // namespace

void AdviseHugePages(void* Data, size_t Size) { AdviseWhole(Data, Size, HugeFrameBytes, MADV_HUGEPAGE); }

bool HugePagesOffered() {
  // The kernel's setting, read once: it is the machine's, not the block's.
  static const bool Offered = [] {
    std::ifstream In("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string Modes{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    // The kernel brackets the mode in force; an unreadable file leaves Modes empty and counts as
    // not offered.
    return !Modes.empty() && Modes.find("[never]") == std::string::npos;
  }();
  return Offered;
}

void AdvisePageSize(void* Data, size_t Size, bool Huge) {
  AdviseWhole(Data, Size, PageBytes(), Huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
}

void* AllocateHugeFrames(size_t& Size) {
  const size_t Whole = (Size + HugeFrameBytes - 1) & ~(HugeFrameBytes - 1);
  void* P = std::aligned_alloc(HugeFrameBytes, Whole);
  if (!P) return nullptr;
  // Size changes only on success: 3 MiB asked for becomes 4 MiB.
  Size = Whole;
  AdviseHugePages(P, Whole);
  return P;
}

void* MapHugeFrames(size_t Size) {
  // Mapped a frame larger, then cut to the aligned frames inside.
  const size_t Mapped = Size + HugeFrameBytes;
  void* P = mmap(nullptr, Mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (P == MAP_FAILED) return nullptr;
  const auto Begin = reinterpret_cast<uintptr_t>(P);
  // With Begin at 3 MiB and Size 4 MiB, 3 to 9 MiB is mapped, 4 to 8 kept, and 1 MiB cut from each
  // end.
  const uintptr_t First = (Begin + HugeFrameBytes - 1) & ~(HugeFrameBytes - 1);
  if (First > Begin) munmap(P, First - Begin);
  if (const uintptr_t End = First + Size, MappedEnd = Begin + Mapped; MappedEnd > End)
    munmap(reinterpret_cast<void*>(End), MappedEnd - End);
  AdviseHugePages(reinterpret_cast<void*>(First), Size);
  return reinterpret_cast<void*>(First);
}

void UnmapHugeFrames(void* Frames, size_t Size) {
  if (Frames) munmap(Frames, Size);
}

void DiscardPages(void* Data, size_t Size) { AdviseWhole(Data, Size, PageBytes(), MADV_DONTNEED); }

// Data is not rounded here: madvise fails on an address off a page boundary.
bool MapInPages(void* Data, size_t Size) { return madvise(Data, Size, MADV_POPULATE_WRITE) == 0; }
