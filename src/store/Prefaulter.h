// TPrefaulter: maps in the pages of a large fresh buffer on a second core while it is filled.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// Filling a gigabyte buffer spends about half its time taking page faults. While the owner fills
// the buffer from the front, a helper thread asks the kernel to map its pages (without touching
// their contents), so faults and copying overlap. A buffer read as fast as its source allows is
// mapped from the back until the two meet. A buffer filled as bytes arrive (a stream whose length
// nobody knows) is mapped only Lead bytes ahead of its front, so that a stream that stops early
// leaves no memory mapped far beyond its data; where the system takes long to map a fresh page
// (a virtual machine whose host backs each one as it is first written), several helpers map
// alternate frames of that lead, on machines with cores to spare.
// Front() must be advanced by the owner before each fill; destruction stops and joins the helpers.
class TPrefaulter {
public:
  TPrefaulter(char* Data, int64_t Size, int64_t Lead = 0);
  ~TPrefaulter();
  TPrefaulter(const TPrefaulter&) = delete;
  TPrefaulter& operator=(const TPrefaulter&) = delete;

  // The owner is about to fill the buffer from Offset on.
  void SetFront(int64_t Offset) {
    FFront = Offset;
    if (FWaiting > 0) FFront.notify_all();
  }

  // Buffers smaller than this are filled without help.
  static constexpr int64_t MinSize = int64_t(64) << 20;

private:
  // Each takes a core from the rest of the machine while a stream arrives.
  static constexpr int64_t MaxHelpers = 3;
  void FromBack(char* Data, int64_t Size);
  // Helper number Helper of Helpers maps the frames whose number leaves that remainder.
  void AheadOfFront(char* Data, int64_t Size, int64_t Lead, int64_t Helper, int64_t Helpers);

  std::atomic<int64_t> FFront{0};
  std::atomic<int> FWaiting{0};  // helpers asleep until the front moves
  std::atomic<bool> FStop{false};
  std::vector<std::thread> FHelpers;
};
