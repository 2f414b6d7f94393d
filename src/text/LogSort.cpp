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
  TPermutation Order;
  {
    std::unique_ptr<TLongCommand> Command = BeginLongCommand("Sorting");
    Order = SortOrder(*FLines, Left, Right, FTabSpacing, Ascending, [&Command](int64_t Done, int64_t Total) {
      if (Command) Command->Progress(Done, Total);
    });
  }
  TUpdateGuard<TLog> Guard(*this);
  // Lines already in order change nothing, and leave no undo step.
  if (Order.Count() > 0) FLines->Permute(std::move(Order));
  SetAreaSelected(false);
}
