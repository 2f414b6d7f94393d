// TPrefaulter: maps in the pages of a large fresh buffer on a second core while it is filled.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// Filling a gigabyte buffer spends about half its time taking page faults. While the owner fills
// the buffer from the front, a helper thread asks the kernel to map its pages from the back
// (without touching their contents) until the two meet, so faults and copying overlap.
// Front() must be advanced by the owner before each fill; destruction stops and joins the helper.
class TPrefaulter {
public:
  TPrefaulter(char* Data, int64_t Size);
  ~TPrefaulter();
  TPrefaulter(const TPrefaulter&) = delete;
  TPrefaulter& operator=(const TPrefaulter&) = delete;

  // The owner is about to fill the buffer from Offset on.
  void SetFront(int64_t Offset) { FFront.store(Offset, std::memory_order_release); }

  // Buffers smaller than this are filled without help.
  static constexpr int64_t MinSize = int64_t(64) << 20;

private:
  void Run(char* Data, int64_t Size);

  std::atomic<int64_t> FFront{0};
  std::atomic<bool> FStop{false};
  std::thread FHelper;
};
