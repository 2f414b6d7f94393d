// TLog's sorting of all lines on the columns selected within one line.
#include "text/LineSort.h"
#include "text/LogControl.h"
#include "text/LongCommand.h"

#include "platform/UpdateGuard.h"

#include <algorithm>

bool TLog::CanSortOnSelectedColumns() const { return AreaSelected() && FSel.Rect.Top == FSel.Rect.Bottom; }

std::unique_ptr<TLongCommand> TLog::BeginLongCommand(const std::string&) { return nullptr; }

void TLog::SortOnSelectedColumns(bool Ascending) {
  if (!CanSortOnSelectedColumns()) return;
  const CharX Left = std::min(FSel.Rect.Left, FSel.Rect.Right), Right = std::max(FSel.Rect.Left, FSel.Rect.Right);
  // The command lasts until the lines are reordered and shown. Sorting has the first nine tenths
  // of the progress; the reordering, which reports nothing itself, the last.
  std::unique_ptr<TLongCommand> Command = BeginLongCommand("Sorting");
  TPermutation Order = SortOrder(*FLines, Left, Right, FTabSpacing, Ascending, [&Command](int64_t Done, int64_t Total) {
    if (Command) Command->Progress(Done * 9, Total * 10);
  });
  // Lines already in order change nothing, and leave no undo step.
  const bool Reorder = Order.Count() > 0;
  if (Reorder && Command) Command->Progress(9, 10);
  TUpdateGuard<TLog> Guard(*this);
  if (Reorder) FLines->Permute(std::move(Order));
  SetAreaSelected(false);
}
