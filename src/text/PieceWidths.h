// TPieceWidths: the widest line of each piece of a text being loaded, measured by the thread that
// read the piece.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

// Measuring a loaded file's lines costs the loading thread as much as splitting them, while the
// threads that read pieces ahead have the bytes hot in their cache. So each reader measures the
// whole lines inside the piece it read, and the loading thread measures only the lines that
// cross from one piece to the next, and any piece nobody measured.
class TPieceWidths {
public:
  // For a stream of Size bytes read in the pieces of TReadAhead, the text's tabs stopping
  // every TabSpacing cells.
  TPieceWidths(int64_t Size, int32_t TabSpacing);

  // From any thread, once per piece: Data[0, Size) are the text's bytes from Offset on, just read.
  // Only a read that starts a piece measures it.
  void Measure(const char* Data, int64_t Size, int64_t Offset);
  // The loading thread: the cells of the widest of Run's lines, which are separated by line
  // feeds, hold no other break, and lie where the text was last read to.
  int32_t Widest(std::string_view Run, int32_t TabSpacing) const;

private:
  // The whole lines of a piece: From is where its first one starts, To is the line feed that
  // ends its last. Base is where the text's first byte was when the piece was read: a text that
  // moved while it grew has a piece's lines elsewhere, and those are measured afresh.
  struct TSlot {
    std::atomic<int> State{0};  // Empty, Busy, Ready
    uintptr_t Base = 0, From = 0, To = 0;
    int32_t Width = 0;
  };

  const int32_t FTabSpacing;
  const int64_t FSlots;
  std::unique_ptr<TSlot[]> FSlot;
  std::atomic<uintptr_t> FBase{0};  // of the text's last read
};
