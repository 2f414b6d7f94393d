// TLineEdits: a run of line replacements made as one change (a Replace All), kept for undo with
// each replaced line once, whatever the number of replacements.
#pragma once

#include "store/LineArray.h"

#include <cstdint>
#include <string>
#include <vector>

class TLineEdits {
public:
  explicit TLineEdits(TLineArray& Lines) : FLines(Lines), FKept(Lines), FUndone(Lines), FScratch(Lines) {}

  // Replaces lines I..I+N-1 by NewLines. A replacement that meets the place the previous one
  // changed widens that place, so a line replaced many times is kept once, as it was before the
  // first time.
  void Replace(int32_t I, int32_t N, std::vector<std::string> NewLines);
  // Puts back what the replacements took out, last place first, and the reverse. Visit(Index,
  // Removed, Inserted) hears of each place just before it changes.
  template <class F>
  void Undo(F&& Visit) {
    for (auto It = FPlaces.rbegin(); It != FPlaces.rend(); ++It) {
      Visit(It->Index, It->New, It->Old);
      FLines.SwapLines(It->Index, It->New, FUndone, FKept, It->Old);
    }
  }
  template <class F>
  void Redo(F&& Visit) {
    for (const TPlace& P : FPlaces) {
      Visit(P.Index, P.Old, P.New);
      FLines.SwapLines(P.Index, P.Old, FKept, FUndone, P.New);
    }
  }
  // What the record costs: the lines it holds, and its places.
  int64_t Bytes() const {
    return FKept.Bytes() + FUndone.Bytes() + static_cast<int64_t>(FPlaces.size() * sizeof(TPlace));
  }

private:
  // Lines Index..Index+New-1 (as the text stands after this place was changed) were Old lines
  // before.
  struct TPlace {
    int32_t Index;
    int32_t Old;
    int32_t New;
  };
  TLineArray& FLines;
  std::vector<TPlace> FPlaces;
  TLineStack FKept;     // the lines before the change, place by place
  TLineStack FUndone;   // while undone: the lines after it, last place at the bottom
  TLineStack FScratch;  // the lines a replacement takes out, before they are sorted
};
