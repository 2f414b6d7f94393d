// TWSPrinter: the widget set's side of the printer, its print dialog and its set-up dialog.
#pragma once

#include "base/Types.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TWSCanvas;

enum TPrinterOrientation { poPortrait, poLandscape, poReverseLandscape, poReversePortrait };

enum TPrintRange { prAllPages, prPageNums };

// What the print dialog offers and what the user chose in it.
struct TPrintDialogParams {
  int32_t MinPage = 1;
  // INT32_MAX when the document's pages are not counted yet: a long one is counted as it prints.
  int32_t MaxPage = 1;
  int32_t FromPage = 1;
  int32_t ToPage = 1;
  // The user may name pages only when this is set.
  bool AllowPageNumbers = false;
  TPrintRange PrintRange = prAllPages;
  // With prPageNums: the ranges chosen, first and last page of each; FromPage and ToPage span them.
  std::vector<std::pair<int32_t, int32_t>> PageRanges;
};

// One printer in use at a time. Sizes are in the printer's dots and follow the orientation: in
// landscape x runs along the sheet's long side.
class TWSPrinter {
public:
  virtual ~TWSPrinter() = default;

  virtual TPrinterOrientation Orientation() const = 0;
  virtual void SetOrientation(TPrinterOrientation Value) = 0;
  // Dots per inch across and down.
  virtual TPoint Resolution() const = 0;
  // The whole sheet, from (0, 0).
  virtual TRect PhysicalRect() const = 0;
  // The part of the sheet the printer can reach.
  virtual TRect WorkRect() const = 0;
  // Real printers the desktop knows (printing to a file is not one).
  virtual int32_t PrinterCount() = 0;

  // Jobs go to FileName as PDF while it is set, else to the printer chosen in the print dialog.
  virtual void SetOutputFile(const std::string& FileName) = 0;
  // Starts a job with its first page; raises EReportException when the output cannot be made.
  virtual void BeginDoc(const std::string& Title) = 0;
  // The page being printed, in dots from the printable area's top-left corner; valid until EndDoc.
  virtual TWSCanvas& PageCanvas() = 0;
  virtual void NewPage() = 0;
  // Finishes the job and sends it; raises EReportException when that fails.
  virtual void EndDoc() = 0;
  // Drops the job: nothing is sent, no partial file is left.
  virtual void Abort() = 0;

  // Modal dialogs; false when cancelled. The print dialog may change the printer; the set-up
  // dialog the printer, paper and orientation.
  virtual bool ExecutePrintDialog(TPrintDialogParams& Params) = 0;
  virtual bool ExecuteSetupDialog() = 0;
};
