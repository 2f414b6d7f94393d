// Slabs for packed index chunks: a chunk that goes gives its pages of a huge slab back, though
// a chunk still alive keeps the slab; those still alive keep their words. Huge slabs are mapped
// in ahead.
#include "store/HugePages.h"
#include "store/PackRoom.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr size_t ChunkWords = 4096;
constexpr size_t ChunkBytes = ChunkWords * sizeof(uint32_t);

// Pages of Data[0, Bytes) (page-aligned) that are resident.
size_t ResidentPages(const void* Data, size_t Bytes) {
  const auto Page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> In((Bytes + Page - 1) / Page);
  if (mincore(const_cast<void*>(Data), Bytes, In.data()) != 0) return SIZE_MAX;
  size_t N = 0;
  for (unsigned char C : In) N += C & 1;
  return N;
}

// A log under a line limit drops its oldest chunks while its newest keep the slab they were cut
// from: without this, every such slab stays resident whole, a frame more whenever two overlap.
TEST(PackRoomTest, ChunksThatGoGiveTheirPagesOfAHugeSlabBack) {
  TPackRoom Room;
  std::vector<std::shared_ptr<uint32_t>> Chunks;
  // The small slabs first (they double up to a huge one); the first huge one starts a frame.
  size_t Small = 0;
  for (size_t Slab = TPackRoom::FirstSlabWords; Slab * sizeof(uint32_t) < TPackRoom::HugeSlabBytes; Slab *= 2)
    Small += Slab;
  for (size_t Taken = 0; Taken <= Small; Taken += ChunkWords) Chunks.assign(1, Room.Take(ChunkWords));
  ASSERT_EQ(reinterpret_cast<uintptr_t>(Chunks.front().get()) % HugeFrameBytes, 0u);
  const size_t PerSlab = TPackRoom::HugeSlabBytes / ChunkBytes;
  while (Chunks.size() < PerSlab) Chunks.push_back(Room.Take(ChunkWords));
  for (size_t C = 0; C < PerSlab; ++C)
    for (size_t K = 0; K < ChunkWords; ++K) Chunks[C].get()[K] = static_cast<uint32_t>(C * ChunkWords + K);
  uint32_t* const Slab = Chunks.front().get();
  const std::shared_ptr<uint32_t> Newest = Chunks.back();
  const size_t Page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t PagesPerChunk = ChunkBytes / Page;
  ASSERT_EQ(ResidentPages(Slab, TPackRoom::HugeSlabBytes), PerSlab * PagesPerChunk);

  Room.Release();
  Chunks.clear();
  EXPECT_EQ(ResidentPages(Slab, TPackRoom::HugeSlabBytes - ChunkBytes), 0u);
  EXPECT_EQ(ResidentPages(Newest.get(), ChunkBytes), PagesPerChunk);
  bool Kept = true;
  for (size_t K = 0; K < ChunkWords; ++K) Kept = Kept && Newest.get()[K] == (PerSlab - 1) * ChunkWords + K;
  EXPECT_TRUE(Kept);
}

// The loading thread cuts one huge slab after another; each one after the first comes mapped in
// already, so that its first writes take no faults there.
TEST(PackRoomTest, HugeSlabsAfterTheFirstComeMappedIn) {
  {
    const size_t Frame = TPackRoom::HugeSlabBytes;
    void* Probe = MapHugeFrames(Frame);
    ASSERT_NE(Probe, nullptr);
    const bool Maps = MapInPages(Probe, Frame);
    UnmapHugeFrames(Probe, Frame);
    if (!Maps) GTEST_SKIP() << "the kernel cannot map pages in ahead";
  }
  TPackRoom Room;
  std::vector<std::shared_ptr<uint32_t>> Chunks;
  size_t Small = 0;
  for (size_t Slab = TPackRoom::FirstSlabWords; Slab * sizeof(uint32_t) < TPackRoom::HugeSlabBytes; Slab *= 2)
    Small += Slab;
  const size_t PerSlab = TPackRoom::HugeSlabBytes / ChunkBytes;
  const size_t Page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  for (size_t Taken = 0; Taken < Small; Taken += ChunkWords) Chunks.push_back(Room.Take(ChunkWords));
  for (size_t C = 0; C < PerSlab; ++C) Chunks.push_back(Room.Take(ChunkWords));  // the first huge slab
  for (int Slab = 2; Slab <= 3; ++Slab) {
    SCOPED_TRACE(Slab);
    for (size_t C = 0; C < PerSlab; ++C) Chunks.push_back(Room.Take(ChunkWords));
    const uint32_t* Start = Chunks[Chunks.size() - PerSlab].get();
    ASSERT_EQ(reinterpret_cast<uintptr_t>(Start) % HugeFrameBytes, 0u);
    EXPECT_EQ(ResidentPages(Start, TPackRoom::HugeSlabBytes), TPackRoom::HugeSlabBytes / Page);
  }
}

}  // namespace
