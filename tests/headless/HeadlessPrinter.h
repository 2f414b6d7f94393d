// THeadlessPrinter: a printer with a scripted sheet and resolution that records every page.
#pragma once

#include "headless/HeadlessGraphics.h"
#include "platform/WSPrinters.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class THeadlessPrinter : public TWSPrinter {
public:
  // The script. The sheet and its printable part as held in portrait; landscape turns both.
  // Defaults: A4 at 600 dpi with a 1/4 inch unprintable edge.
  TPoint Dpi{600, 600};
  TPoint PortraitSheet{4960, 7016};
  TRect PortraitWork{150, 150, 4810, 6866};
  int32_t Printers = 1;
  // Each print dialog takes the oldest answer: it may change the choice, and returns false for
  // Cancel. A dialog without an answer is noted in Log as unscripted and cancelled.
  std::deque<std::function<bool(TPrintDialogParams&)>> PrintDialogAnswers;
  std::deque<std::function<bool(THeadlessPrinter&)>> SetupDialogAnswers;
  // Raised by BeginDoc when set, as a printer that cannot be reached.
  std::string BeginDocFailure;

  // The record: "BeginDoc <title>", "NewPage", "EndDoc", "Abort", "PrintDialog", "SetupDialog",
  // "Output <file>", and each page's drawing calls as the recording canvas writes them.
  std::vector<std::string> Log;
  std::vector<std::vector<std::string>> Pages;
  // What each print dialog was shown.
  std::vector<TPrintDialogParams> PrintDialogs;

  TPrinterOrientation Orientation() const override { return FOrientation; }
  void SetOrientation(TPrinterOrientation Value) override { FOrientation = Value; }
  TPoint Resolution() const override { return Dpi; }
  TRect PhysicalRect() const override;
  TRect WorkRect() const override;
  int32_t PrinterCount() override { return Printers; }
  void SetOutputFile(const std::string& FileName) override;
  void BeginDoc(const std::string& Title) override;
  TWSCanvas& PageCanvas() override { return *FCanvas; }
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool ExecutePrintDialog(TPrintDialogParams& Params) override;
  bool ExecuteSetupDialog() override;

private:
  bool Landscape() const { return FOrientation == poLandscape || FOrientation == poReverseLandscape; }
  void KeepPage();

  TPrinterOrientation FOrientation = poPortrait;
  std::unique_ptr<TRecordingCanvas> FCanvas;
};
