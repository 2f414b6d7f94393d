// The global widget set pointer.
#include "platform/WidgetSet.h"

#include "base/Exceptions.h"

TWidgetSet* WidgetSet = nullptr;

TWidgetSet& RequireWidgetSet() {
  if (!WidgetSet) throw Exception("No widget set is installed");
  return *WidgetSet;
}
