// The sort commands.
#include "editing/SortActn.h"

#include "text/LogControl.h"

void TTextSort::ExecuteTextTarget(TLog& Target) { Target.SortOnSelectedColumns(FAscending); }

// Replaces the default that enables unconditionally. TCustomAction::Execute updates first, so a
// selection lost since the last idle cycle still stops the sort.
void TTextSort::UpdateTextTarget(TLog& Target) { SetEnabled(Target.CanSortOnSelectedColumns()); }

TTextSortUp::TTextSortUp(TComponent* AOwner) : TTextSort(AOwner, true) {
  Describe("Sort &Up", "Sort Up|Sort in ascending order of selected columns", "", 19);
}

TTextSortDown::TTextSortDown(TComponent* AOwner) : TTextSort(AOwner, false) {
  Describe("Sort Do&wn", "Sort Down|Sort in descending order of selected columns", "", 20);
}
