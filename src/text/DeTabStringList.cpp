// TDeTabStringList: a text control's lines with tabs expanded (declared beside the line store).
// Kept out of the line store's own file so that programs using only the store do not link the
// control.
#include "text/LogControl.h"
#include "text/LogStringList.h"

int32_t TDeTabStringList::GetCount() const { return FLog ? FLog->Lines().Count() : 0; }

std::string TDeTabStringList::Get(int32_t Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  return FLog->LineWithoutTabs(Index);
}
