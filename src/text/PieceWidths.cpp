// TPieceWidths: the widest line of each piece of a text being loaded.
#include "text/PieceWidths.h"

#include "store/ReadAhead.h"
#include "store/TextBlock.h"
#include "text/LogColumns.h"

#include <algorithm>
#include <cstring>

namespace {

enum : int { Empty, Busy, Ready };
constexpr int64_t Piece = TReadAhead::Piece;

}  // namespace

TPieceWidths::TPieceWidths(int64_t Size, int32_t TabSpacing)
    : FTabSpacing(TabSpacing), FSlots(Size > 0 && Size < TTextBlock::BelievableSize ? (Size + Piece - 1) / Piece : 0),
      FSlot(FSlots > 0 ? std::make_unique<TSlot[]>(static_cast<size_t>(FSlots)) : nullptr) {}

void TPieceWidths::Measure(const char* Data, int64_t Size, int64_t Offset) {
  const uintptr_t Base = reinterpret_cast<uintptr_t>(Data) - static_cast<uintptr_t>(Offset);
  FBase.store(Base, std::memory_order_relaxed);
  if (Size <= 0 || Offset < 0 || Offset % Piece != 0 || Offset / Piece >= FSlots) return;
  TSlot& Slot = FSlot[static_cast<size_t>(Offset / Piece)];
  int Was = Empty;
  if (!Slot.State.compare_exchange_strong(Was, Busy, std::memory_order_acquire)) return;
  const auto N = static_cast<size_t>(Size);
  const auto* First = static_cast<const char*>(std::memchr(Data, '\n', N));
  const auto* Last = First ? static_cast<const char*>(memrchr(Data, '\n', N)) : nullptr;
  if (First && Last > First) {
    Slot.Base = Base;
    Slot.From = reinterpret_cast<uintptr_t>(First + 1);
    Slot.To = reinterpret_cast<uintptr_t>(Last);
    Slot.Width = WidestLine({First + 1, static_cast<size_t>(Last - First - 1)}, FTabSpacing);
  }
  Slot.State.store(Ready, std::memory_order_release);
}

int32_t TPieceWidths::Widest(std::string_view Run, int32_t TabSpacing) const {
  if (TabSpacing != FTabSpacing || FSlots == 0) return WidestLine(Run, TabSpacing);
  const uintptr_t Base = FBase.load(std::memory_order_relaxed);
  const auto Begin = reinterpret_cast<uintptr_t>(Run.data()), End = Begin + Run.size();
  int32_t Max = 0;
  uintptr_t Done = Begin;  // the bytes of Run before Done are measured
  // A cut just after a line feed, or just before one, leaves every line whole on one side.
  auto MeasureTo = [&](uintptr_t To) {
    Max = std::max(Max, WidestLine(Run.substr(Done - Begin, To - Done), TabSpacing));
    Done = To;
  };
  for (uintptr_t K = (Begin - Base) / Piece; K < static_cast<uintptr_t>(FSlots) && Base + K * Piece < End; ++K) {
    const TSlot& Slot = FSlot[K];
    if (Slot.State.load(std::memory_order_acquire) != Ready || Slot.Base != Base || Slot.To == 0 ||
        Slot.From < Done || Slot.To > End)
      continue;
    MeasureTo(Slot.From);
    Max = std::max(Max, Slot.Width);
    Done = Slot.To;
  }
  MeasureTo(End);
  return Max;
}
