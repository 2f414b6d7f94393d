// The global widget set pointer.
#include "platform/WidgetSet.h"

#include "base/Exceptions.h"
#include "platform/Printers.h"

// Holds the installed widget set, which RequireWidgetSet turns into a reference or an exception,
// and makes the printer object on first request.
TWidgetSet* WidgetSet = nullptr;

TWidgetSet& RequireWidgetSet() {
  if (!WidgetSet) throw Exception("No widget set is installed");
  return *WidgetSet;
}

TWidgetSet::TWidgetSet() = default;
TWidgetSet::~TWidgetSet() = default;

TPrinter& TWidgetSet::Printer() {
  if (!FPrinter) FPrinter = std::make_unique<TPrinter>(CreatePrinter());
  return *FPrinter;
}
