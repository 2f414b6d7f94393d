// TColumnIndexCache: finding, building, evicting and dropping the indexes of long lines.
#include "text/ColumnIndexCache.h"

#include <algorithm>

// Keeps one checkpoint index per pair of line and tab width, found by linear search; hits and
// insertions are stamped from a rising counter, so the smallest stamp marks the entry to evict.
// Callers share ownership, so an index they hold outlives its eviction or a Drop.
std::shared_ptr<const TColumnIndex> TColumnIndexCache::Find(int32_t Line, std::string_view Text, int32_t TabSpacing) {
  if (Text.size() < MinLineBytes) return nullptr;
  ++FUses;
  for (TEntry& E : FEntries) {
    if (E.Line == Line && E.TabSpacing == TabSpacing) {
      E.LastUse = FUses;
      return E.Index;
    }
  }
  if (FEntries.size() >= Capacity)
    FEntries.erase(std::min_element(FEntries.begin(), FEntries.end(),
                                    [](const TEntry& A, const TEntry& B) { return A.LastUse < B.LastUse; }));
  return FEntries.emplace_back(TEntry{Line, TabSpacing, FUses, std::make_shared<TColumnIndex>(Text, TabSpacing)}).Index;
}

void TColumnIndexCache::Drop(int32_t First, int32_t Last) {
  std::erase_if(FEntries, [&](const TEntry& E) { return E.Line >= First && E.Line <= Last; });
}
