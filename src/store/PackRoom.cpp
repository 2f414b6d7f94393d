// TPackRoom: slabs for packed index chunks.
#include "store/PackRoom.h"

#include "store/HugePages.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <system_error>
#include <utility>

TSlabAhead::TSlabAhead(size_t Bytes) : FFrames(MapHugeFrames(Bytes)), FBytes(Bytes) {
  if (!FFrames) return;
  try {
    FMapping = std::thread([Frames = FFrames, Bytes] { MapInPages(Frames, Bytes); });
  } catch (const std::system_error&) {
    // No thread to spare: the slab's first writes take the faults.
  }
}

TSlabAhead::TSlabAhead(TSlabAhead&& Other) noexcept
    : FFrames(std::exchange(Other.FFrames, nullptr)), FBytes(Other.FBytes), FMapping(std::move(Other.FMapping)) {}

TSlabAhead& TSlabAhead::operator=(TSlabAhead&& Other) noexcept {
  if (this != &Other) {
    Drop();
    FFrames = std::exchange(Other.FFrames, nullptr);
    FBytes = Other.FBytes;
    FMapping = std::move(Other.FMapping);
  }
  return *this;
}

TSlabAhead::~TSlabAhead() { Drop(); }

void TSlabAhead::Drop() {
  if (FMapping.joinable()) FMapping.join();
  UnmapHugeFrames(std::exchange(FFrames, nullptr), FBytes);
}

void* TSlabAhead::Take(size_t Bytes) {
  if (FMapping.joinable()) FMapping.join();
  if (Bytes != FBytes) Drop();
  return std::exchange(FFrames, nullptr);
}

std::shared_ptr<uint32_t> TPackRoom::Take(size_t Words) {
  if (FCapacity - FUsed < Words) {
    // Small files keep small slabs; a large one soon gets whole huge pages.
    const size_t Capacity = std::max(Words, FCapacity == 0 ? FirstSlabWords : std::min(FCapacity * 2, HugeSlabBytes / sizeof(uint32_t)));
    const size_t Bytes = Capacity * sizeof(uint32_t);
    const bool Huge = Bytes % HugeSlabBytes == 0;
    void* P = Huge ? FAhead.Take(Bytes) : nullptr;
    if (!P) P = Huge ? MapHugeFrames(Bytes) : std::malloc(Bytes);
    if (!P) throw std::bad_alloc();
    if (Huge) FAhead = TSlabAhead(Bytes);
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
