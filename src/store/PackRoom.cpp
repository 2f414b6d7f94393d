// TPackRoom: slabs for packed index chunks.
#include "store/PackRoom.h"

#include "store/HugePages.h"

#include <algorithm>
#include <cstdlib>
#include <new>

std::shared_ptr<uint32_t> TPackRoom::Take(size_t Words) {
  if (FCapacity - FUsed < Words) {
    // Small files keep small slabs; a large one soon gets whole huge pages.
    const size_t Capacity = std::max(Words, FCapacity == 0 ? FirstSlabWords : std::min(FCapacity * 2, HugeSlabBytes / sizeof(uint32_t)));
    const size_t Bytes = Capacity * sizeof(uint32_t);
    const bool Huge = Bytes % HugeSlabBytes == 0;
    void* P = Huge ? MapHugeFrames(Bytes) : std::malloc(Bytes);
    if (!P) throw std::bad_alloc();
    if (Huge) FSlab.reset(static_cast<uint32_t*>(P), [Bytes](uint32_t* Slab) { UnmapHugeFrames(Slab, Bytes); });
    else FSlab.reset(static_cast<uint32_t*>(P), std::free);
    FUsed = 0;
    FCapacity = Capacity;
    FHuge = Huge;
  }
  uint32_t* const At = FSlab.get() + FUsed;
  FUsed += Words;
  if (!FHuge) return {FSlab, At};
  // A huge slab is resident whole; the pages of a chunk that goes are given back at once, so a
  // slab that a few live chunks keep alive costs what they hold, not a frame.
  return {At, [Slab = FSlab, Words](uint32_t* Room) { DiscardPages(Room, Words * sizeof(uint32_t)); }};
}
