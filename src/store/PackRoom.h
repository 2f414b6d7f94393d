// TPackRoom: where packed index chunks live: slabs holding many chunks each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

// A huge slab whose pages are being mapped in on another core.
class TSlabAhead {
public:
  TSlabAhead() = default;
  // Maps Bytes of whole huge frames; null frames when they cannot be had.
  explicit TSlabAhead(size_t Bytes);
  TSlabAhead(TSlabAhead&& Other) noexcept;
  TSlabAhead& operator=(TSlabAhead&& Other) noexcept;
  ~TSlabAhead();

  // The frames, mapped in, once they are of Bytes; null when they are not (and then they go).
  void* Take(size_t Bytes);

private:
  void Drop();
  void* FFrames = nullptr;
  size_t FBytes = 0;
  std::thread FMapping;
};

// Thousands of small allocations for a large file's index cost more in page faults than reading
// the file: a fresh small page here takes longer to fault in than its 4 KB take to read. Chunks
// are therefore cut from slabs that grow to whole huge pages. A slab lives while any chunk cut
// from it does; the room of a chunk that is unpacked again stays unused until then, though in a
// huge slab its pages go back to the system at once. A fresh huge page can take longer to fault in
// than the lines it indexes take to split, so once slabs are huge the next is mapped in ahead,
// on another core.
class TPackRoom {
public:
  // Room for Words words, kept alive by the pointer returned.
  std::shared_ptr<uint32_t> Take(size_t Words);
  // Lets go of the slab being cut (the chunks keep what they hold).
  void Release() {
    FSlab.reset();
    FUsed = FCapacity = 0;
    FAhead = TSlabAhead();
  }

  // Slabs grow from this many words up to one huge page.
  static constexpr size_t FirstSlabWords = 16 * 1024;
  static constexpr size_t HugeSlabBytes = size_t(2) << 20;

private:
  std::shared_ptr<uint32_t> FSlab;
  size_t FUsed = 0;
  size_t FCapacity = 0;
  bool FHuge = false;
  TSlabAhead FAhead;
};
