// TPrinter: the program's printer, its job and the canvas pages are drawn on.
#pragma once

#include "platform/Graphics.h"
#include "platform/WSPrinters.h"

#include <cstdint>
#include <memory>
#include <string>

class TPrinter {
public:
  explicit TPrinter(std::unique_ptr<TWSPrinter> Device);
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  TPrinterOrientation Orientation() const { return FDevice->Orientation(); }
  void SetOrientation(TPrinterOrientation Value) { FDevice->SetOrientation(Value); }
  int32_t XDPI() const { return FDevice->Resolution().X; }
  int32_t YDPI() const { return FDevice->Resolution().Y; }
  TRect PhysicalRect() const { return FDevice->PhysicalRect(); }
  TRect WorkRect() const { return FDevice->WorkRect(); }
  int32_t PrinterCount() { return FDevice->PrinterCount(); }
  void SetOutputFile(const std::string& FileName) { FDevice->SetOutputFile(FileName); }

  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  // Between BeginDoc and EndDoc or Abort.
  bool Printing() const { return FPaint != nullptr; }
  bool Aborted() const { return FAborted; }
  void BeginDoc();
  void NewPage();
  void EndDoc();
  void Abort();
  // Draws on the current page while printing; origin at the printable area's top-left corner.
  TCanvas& Canvas() { return FCanvas; }

  bool ExecutePrintDialog(TPrintDialogParams& Params) { return FDevice->ExecutePrintDialog(Params); }
  bool ExecuteSetupDialog() { return FDevice->ExecuteSetupDialog(); }

private:
  std::unique_ptr<TWSPrinter> FDevice;
  TCanvas FCanvas;
  std::unique_ptr<TCanvasPaint> FPaint;
  std::string FTitle;
  bool FAborted = false;
};

// The printer of the installed widget set, made on first use.
TPrinter& Printer();
