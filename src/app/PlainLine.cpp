// Splitting plain lines that a single step of 64 bytes does not cover.
#include "app/PlainLine.h"

int SplitPlainLineSteps(const char* Start, const char* Limit, bool TabMode, std::string_view* Items, int Max,
                        const char*& LineEnd) {
  // 64 bytes a step, a bit for each: items are runs of bytes that are neither separators nor
  // stops (in tab mode the runs between TABs, empty ones too). An item may go on into the next
  // chunk; ItemStart is null between items in blank mode.
  const char* ItemStart = TabMode ? Start : nullptr;
  int N = 0;
  auto Take = [&](const char* End) {
    const auto Length = static_cast<size_t>(End - ItemStart);
    if (N == Max || Length > TTextStream::MaxToken || (Length > 0 && QuotedItem(ItemStart))) return false;
    Items[N++] = std::string_view(ItemStart, Length);
    return true;
  };
  for (const char* Chunk = Start;; Chunk += 64) {
    const TChunkBits Bits = Limit - Chunk >= 64 ? Classify64(Chunk, TabMode)
                                                : ClassifyBytes(Chunk, static_cast<int>(Limit - Chunk), TabMode);
    // Bits from the first stop on end the item there and the line.
    const uint64_t Ending = Bits.Stops ? ~((Bits.Stops & (0 - Bits.Stops)) - 1) : 0;
    const uint64_t Ends = Bits.Separators | Ending;
    for (int At = 0; At < 64;) {
      if (!ItemStart) {
        const uint64_t Starts = ~Ends & (~uint64_t(0) << At);
        if (!Starts) break;
        At = std::countr_zero(Starts);
        ItemStart = Chunk + At;
      }
      const uint64_t After = Ends & (~uint64_t(0) << At);
      if (!After) break;
      At = std::countr_zero(After);
      if (!Take(Chunk + At)) return -1;
      ItemStart = TabMode ? Chunk + At + 1 : nullptr;
      if ((Ending >> At) & 1) break;
      ++At;
    }
    if (Bits.Stops) {
      LineEnd = Chunk + std::countr_zero(Bits.Stops);
      return LineEnd == Limit || *LineEnd == '\n' ? N : -1;
    }
  }
}

