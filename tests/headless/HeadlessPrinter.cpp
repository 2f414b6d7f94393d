// THeadlessPrinter: a printer with a scripted sheet and resolution that records every page.
#include "headless/HeadlessPrinter.h"

#include "base/Exceptions.h"

// Plays a printer from public script fields and writes what the program does to Log and Pages.
// BeginDoc creates the canvas, NewPage files its records as a page, and EndDoc or Abort files the
// last page and frees the canvas. PageCanvas is therefore usable only between BeginDoc and EndDoc
// or Abort.
TRect THeadlessPrinter::PhysicalRect() const {
  return Landscape() ? TRect{0, 0, PortraitSheet.Y, PortraitSheet.X} : TRect{0, 0, PortraitSheet.X, PortraitSheet.Y};
}

TRect THeadlessPrinter::WorkRect() const {
  const TRect& W = PortraitWork;
  return Landscape() ? TRect{W.Top, W.Left, W.Bottom, W.Right} : W;
}

void THeadlessPrinter::SetOutputFile(const std::string& FileName) { Log.push_back("Output " + FileName); }

void THeadlessPrinter::BeginDoc(const std::string& Title) {
  // Thrown before anything is logged or created, so a failed start leaves no trace.
  if (!BeginDocFailure.empty()) throw EReportException(BeginDocFailure);
  Log.push_back("BeginDoc " + Title);
  TRect Sheet = PhysicalRect(), Work = WorkRect();
  // The origin is the printable corner: by default the sheet spans -150,-150 to 4810,6866.
  FCanvas = std::make_unique<TRecordingCanvas>(
      TRect{-Work.Left, -Work.Top, Sheet.Right - Work.Left, Sheet.Bottom - Work.Top}, Dpi.X);
}

void THeadlessPrinter::KeepPage() {
  // The same canvas serves the next page; clear gives the moved-from vector a definite empty
  // state.
  Pages.push_back(std::move(FCanvas->Records));
  FCanvas->Records.clear();
}

void THeadlessPrinter::NewPage() {
  Log.push_back("NewPage");
  KeepPage();
}

void THeadlessPrinter::EndDoc() {
  Log.push_back("EndDoc");
  KeepPage();
  FCanvas.reset();
}

void THeadlessPrinter::Abort() {
  Log.push_back("Abort");
  KeepPage();
  FCanvas.reset();
}

bool THeadlessPrinter::ExecutePrintDialog(TPrintDialogParams& Params) {
  Log.push_back("PrintDialog");
  PrintDialogs.push_back(Params);
  if (PrintDialogAnswers.empty()) {
    Log.push_back("Unscripted print dialog");
    return false;
  }
  // Taken off the queue before it runs, so the answer may itself queue others.
  auto Answer = std::move(PrintDialogAnswers.front());
  PrintDialogAnswers.pop_front();
  return Answer(Params);
}

bool THeadlessPrinter::ExecuteSetupDialog() {
  Log.push_back("SetupDialog");
  if (SetupDialogAnswers.empty()) {
    Log.push_back("Unscripted set-up dialog");
    return false;
  }
  auto Answer = std::move(SetupDialogAnswers.front());
  SetupDialogAnswers.pop_front();
  return Answer(*this);
}
