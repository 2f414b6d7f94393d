// TPrinter: the program's printer, its job and the canvas pages are drawn on.
#include "platform/Printers.h"

#include "platform/WidgetSet.h"

TPrinter::TPrinter(std::unique_ptr<TWSPrinter> Device) : FDevice(std::move(Device)) {}

// A job still open when the printer goes is dropped, never half sent.
TPrinter::~TPrinter() {
  if (Printing()) Abort();
}

void TPrinter::BeginDoc() {
  FAborted = false;
  FDevice->BeginDoc(FTitle);
  FPaint = std::make_unique<TCanvasPaint>(FCanvas, FDevice->PageCanvas());
}

void TPrinter::NewPage() {
  if (Printing()) FDevice->NewPage();
}

void TPrinter::EndDoc() {
  if (!Printing()) return;
  FPaint.reset();
  FDevice->EndDoc();
}

void TPrinter::Abort() {
  if (!Printing()) return;
  FPaint.reset();
  FAborted = true;
  FDevice->Abort();
}

TPrinter& Printer() { return RequireWidgetSet().Printer(); }
