// Reading a text control's lines with tabs expanded.
#include "text/DeTabStringList.h"

#include "text/LogControl.h"

int32_t TDeTabStringList::GetCount() const { return FLog ? FLog->Lines().Count() : 0; }

std::string TDeTabStringList::Get(int32_t Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  return FLog->LineWithoutTabs(Index);
}
