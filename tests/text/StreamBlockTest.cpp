// Memory for a stream's text: a large block is whole huge page frames, and its pages are mapped
// on another core a bounded way ahead of the bytes taken in, never further.
#include "store/HugePages.h"
#include "store/Prefaulter.h"
#include "store/TextBlock.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace {

TEST(StreamBlock, ALargeBlockIsWholeAlignedFramesASmallOneWhatWasAsked) {
  constexpr auto Frame = static_cast<int64_t>(HugeFrameBytes);
  TTextBlock Large = TTextBlock::WithCapacity(Frame + 1);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(Large.Data()) % HugeFrameBytes, 0u);
  EXPECT_EQ(Large.Room(), 2 * Frame);
  TTextBlock Small = TTextBlock::WithCapacity(100000);
  EXPECT_EQ(Small.Room(), 100000);
  // The whole room takes bytes in place, and trimming keeps them.
  std::memset(Large.End(), 'x', static_cast<size_t>(Large.Room()));
  Large.Grow(2 * Frame);
  Large.End()[-1] = 'y';
  Large.Trim();
  EXPECT_EQ(Large.Size(), 2 * Frame);
  EXPECT_EQ(Large.Room(), 0);
  EXPECT_EQ(Large.Data()[2 * Frame - 1], 'y');
}

class PrefaulterAhead : public testing::Test {
protected:
  static constexpr int64_t MB = int64_t(1) << 20;
  static constexpr int64_t Size = 64 * MB;
  void SetUp() override {
    Page = sysconf(_SC_PAGESIZE);
    void* P = mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(P, MAP_FAILED);
    Data = static_cast<char*>(P);
    // Small pages, so that residency tells exactly how far the helper went.
    madvise(Data, Size, MADV_NOHUGEPAGE);
    if (madvise(Data + Size - Page, static_cast<size_t>(Page), 23 /* MADV_POPULATE_WRITE */) != 0)
      GTEST_SKIP() << "this kernel cannot populate pages";
  }
  void TearDown() override {
    if (Data) munmap(Data, Size);
  }
  bool Resident(int64_t Offset) {
    unsigned char In = 0;
    mincore(Data + (Offset & ~(Page - 1)), static_cast<size_t>(Page), &In);
    return (In & 1) != 0;
  }
  // The helper works on its own: wait (long, for a loaded machine) until it has got there.
  bool BecomesResident(int64_t Offset) {
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Resident(Offset) && std::chrono::steady_clock::now() < Until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Resident(Offset);
  }
  char* Data = nullptr;
  int64_t Page = 4096;
};

TEST_F(PrefaulterAhead, MapsUpToItsLeadAheadOfTheFrontAndFollowsIt) {
  {
    TPrefaulter Ahead(Data, Size, 8 * MB);
    EXPECT_TRUE(BecomesResident(8 * MB - 1));
    // Settled: it waits for the front.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(Resident(8 * MB));
    EXPECT_FALSE(Resident(0)) << "the frame being filled is the owner's";
    Ahead.SetFront(30 * MB);
    EXPECT_TRUE(BecomesResident(38 * MB - 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(Resident(38 * MB));
    EXPECT_FALSE(Resident(20 * MB)) << "nothing behind the front";
  }  // a sleeping helper is woken and joined, not left waiting
  EXPECT_FALSE(Resident(38 * MB));
}

// A stream's pieces end anywhere: the helpers go on however far from a page's start the front
// is, moving on by a piece at a time, and between them leave no frame of the lead unmapped.
TEST_F(PrefaulterAhead, FollowsAFrontThatIsNotOnAPageBoundary) {
  constexpr auto Frame = static_cast<int64_t>(HugeFrameBytes);
  TPrefaulter Ahead(Data, Size, 8 * MB);
  for (int64_t Front = 0; Front < 40 * MB; Front += MB + 123) {
    Ahead.SetFront(Front);
    for (int64_t At = (Front / Frame + 1) * Frame; At < Front + 8 * MB - Page; At += Frame)
      ASSERT_TRUE(BecomesResident(At)) << "front at " << Front << ", frame at " << At;
    ASSERT_TRUE(BecomesResident(Front + 8 * MB - Page)) << "front at " << Front;
  }
}

}  // namespace
