// TPrefaulter: maps in the pages of a large fresh buffer on a second core while it is filled.
#include "store/Prefaulter.h"

#include "store/HugePages.h"

#include <unistd.h>

#include <algorithm>

namespace {

constexpr int64_t Frame = int64_t(2) << 20;  // a huge page's

// Populating only maps pages; it never changes their bytes, so racing the filler is harmless.
// A kernel without it refuses, and the filler takes its own faults as usual.
bool Populate(uintptr_t At, int64_t Size) { return MapInPages(reinterpret_cast<void*>(At), static_cast<size_t>(Size)); }

}  // namespace

TPrefaulter::TPrefaulter(char* Data, int64_t Size, int64_t Lead) {
  const unsigned Cores = std::thread::hardware_concurrency();
  if (Cores < 2) return;
  if (Lead > 0) {
    // Half the cores at most: the filler, the source that writes the bytes and the display
    // want theirs.
    const int64_t Helpers = std::clamp<int64_t>(Cores / 2, 1, MaxHelpers);
    for (int64_t H = 0; H < Helpers; ++H)
      FHelpers.emplace_back([=, this] { AheadOfFront(Data, Size, Lead, H, Helpers); });
  } else if (Size >= MinSize) {
    FHelpers.emplace_back([=, this] { FromBack(Data, Size); });
  }
}

TPrefaulter::~TPrefaulter() {
  FStop = true;
  // Wakes sleeping helpers: their wait ends only when the front changes.
  ++FFront;
  FFront.notify_all();
  for (std::thread& H : FHelpers) H.join();
}

void TPrefaulter::FromBack(char* Data, int64_t Size) {
  constexpr int64_t Chunk = int64_t(4) << 20;
  constexpr int64_t Margin = int64_t(8) << 20;  // stay clear of the pieces being filled
  const auto Page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t Begin = reinterpret_cast<uintptr_t>(Data);
  uintptr_t End = (Begin + static_cast<uintptr_t>(Size)) & ~(Page - 1);
  while (!FStop) {
    uintptr_t Front = Begin + static_cast<uintptr_t>(FFront.load(std::memory_order_acquire));
    if (End < Front + Margin + Chunk) return;
    End -= Chunk;
    if (!Populate(End, Chunk)) return;
  }
}

void TPrefaulter::AheadOfFront(char* Data, int64_t Size, int64_t Lead, int64_t Helper, int64_t Helpers) {
  const auto Begin = reinterpret_cast<uintptr_t>(Data);
  const auto Page = static_cast<int64_t>(sysconf(_SC_PAGESIZE));
  // Offsets from Data, in whole pages, and past the frame the owner is filling now.
  const int64_t End = Size & ~(Page - 1);
  for (int64_t Mapped = 0; Mapped < End;) {
    const int64_t Front = FFront;
    if (FStop) return;
    Mapped = std::max(Mapped, std::min(End, (Front + Frame + Page - 1) & ~(Page - 1)));
    // On to this helper's next frame; the others map those between.
    if (const int64_t Skip = (Helper - Mapped / Frame % Helpers + Helpers) % Helpers; Skip > 0)
      Mapped = std::min(End, (Mapped / Frame + Skip) * Frame);
    // Whole pages: the kernel refuses a range that starts inside one.
    const int64_t Next = std::min({End, (Mapped / Frame + 1) * Frame, (Front + Lead) & ~(Page - 1)});
    if (Next <= Mapped) {
      ++FWaiting;
      FFront.wait(Front);
      --FWaiting;
    } else if (Populate(Begin + static_cast<uintptr_t>(Mapped), Next - Mapped)) {
      Mapped = Next;
    } else {
      return;
    }
  }
}
