// A run of line replacements kept place by place.
#include "store/LineEdits.h"

#include <algorithm>

void TLineEdits::Replace(int32_t I, int32_t N, std::vector<std::string> NewLines) {
  const auto M = static_cast<int32_t>(NewLines.size());
  FScratch.Clear();  // left over only by a failed replacement
  for (std::string& L : NewLines) FScratch.Push(std::move(L));
  TPlace* Last = FPlaces.empty() ? nullptr : &FPlaces.back();
  const bool Meets = Last && I <= Last->Index + Last->New && I + N >= Last->Index;
  if (!Meets) {
    FLines.SwapLines(I, N, FKept, FScratch, M);
    FPlaces.push_back({I, N, M});
    return;
  }
  // The lines of the last place are already kept as they were; of the rest, those before the
  // place join the front of its kept lines and those after it their end.
  TLineStack Taken(FLines);
  FLines.SwapLines(I, N, Taken, FScratch, M);
  const int32_t Before = std::max(0, Last->Index - I);
  const int32_t After = std::max(0, I + N - (Last->Index + Last->New));
  FKept.Splice(FKept.Count() - static_cast<size_t>(Last->Old), Taken, 0, static_cast<size_t>(Before));
  FKept.Splice(FKept.Count(), Taken, Taken.Count() - static_cast<size_t>(After), static_cast<size_t>(After));
  const int32_t Start = std::min(Last->Index, I);
  const int32_t End = std::max(Last->Index + Last->New, I + N);
  Last->Old += Before + After;
  Last->New = End - Start - N + M;
  Last->Index = Start;
}
