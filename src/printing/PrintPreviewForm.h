// TPrintPreviewForm: the page geometry on the printer, and printing every page through the page
// drawing handler. The window's controls come later; until then it is never shown.
#pragma once

#include "base/Types.h"
#include "platform/Forms.h"
#include "platform/WSPrinters.h"

#include <cstdint>
#include <functional>
#include <string>

class TExportableCanvas;
class TPrinter;

enum TPrintPreviewOption {
  ppShowPrint,
  ppShowPrintSetup,
  ppShowLandPort,
  ppShowPages,
  ppShowCentre,
  ppShowDefault,
  ppShowZoom,
  ppShowMaximize,
  ppShowClose,
  ppAreaIsFirstPage,
};
using TPrintPreviewOptions = TSet<TPrintPreviewOption>;
inline constexpr TPrintPreviewOptions DefaultPrintPreviewOptions{
    ppShowPrint, ppShowPrintSetup, ppShowLandPort, ppShowPages, ppShowCentre, ppShowDefault, ppShowZoom, ppShowClose};

// Draws page APage into the rectangle (X, Y, AWidth, AHeight) in Canvas's device units.
using TShowPreviewEvent = std::function<void(TObject* Sender, TExportableCanvas& Canvas, int32_t X, int32_t Y,
                                             int32_t AWidth, int32_t AHeight, int32_t APage, bool OnPrinter)>;

// A margin of this magnitude or more places the area automatically: negative centres it,
// positive spreads it.
inline constexpr double AutoMargin = 1000000;

class TPrintPreviewForm : public TCustomForm {
public:
  explicit TPrintPreviewForm(TComponent* AOwner);
  ~TPrintPreviewForm() override;

  // Sizes (mm) below 0 take the default fraction of the printable area.
  void SetMargins(double AXSize, double AYSize, double AXMargin, double AYMargin);
  double XSize() const { return FXSize; }
  double YSize() const { return FYSize; }
  double XMargin() const { return FXMargin; }
  double YMargin() const { return FYMargin; }
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation Value);
  int32_t Pages() const { return FPages; }
  // Ignored unless 1 to MaxPages.
  void SetPages(int32_t Value);
  int32_t MaxPages() const { return FMaxPages; }
  void SetMaxPages(int32_t Value);
  TPrintPreviewOptions Options() const { return FOptions; }
  void SetOptions(TPrintPreviewOptions Value) { FOptions = Value; }
  double AspectRatio() const { return FAspectRatio; }
  void SetAspectRatio(double Value) { FAspectRatio = Value; }
  TNotifyEvent OnSettingsClick() const { return FOnSettingsClick; }
  void SetOnSettingsClick(TNotifyEvent Value) { FOnSettingsClick = std::move(Value); }

  // The owner's copy back first, then the geometry.
  void Changed();
  // Reads the printer and places the area on the sheet in printer dots.
  void UpdatePageSize(TPrinter& APrinter);
  // The print dialog, then the pages it asks for.
  void Print();
  // Pages 1 to the last (those the dialog chose among them) onto the printer.
  void DoPrint(const TPrintDialogParams& Choice);
  // Raises "No Printers" when the desktop knows none.
  void PrinterSetup();

  TNotifyEvent OnChange;
  TShowPreviewEvent OnShowPreview;
  // The job's name on the printer.
  std::string PrintTitle = "Quillpad";
  bool FDefaultDrawing = false;
  double FDefaultFraction = 0.9;

  // The geometry in printer dots, as the last UpdatePageSize left it.
  int32_t DeviceXSize = 0;
  int32_t DeviceYSize = 0;
  int32_t DeviceXMargin = 0;
  int32_t DeviceYMargin = 0;
  TPoint PixPerInch{};
  TPoint PaperSize{};
  TPoint TopLeft{};
  TPoint PrintableAreaSize{};

private:
  void GetPrinterInfo(TPrinter& APrinter);
  // The last page printed.
  int32_t LastPage() const { return FOptions.Contains(ppAreaIsFirstPage) ? FMaxPages : FPages; }

  double FXSize = -1;
  double FYSize = -1;
  double FXMargin = -2 * AutoMargin;
  double FYMargin = -2 * AutoMargin;
  TPrinterOrientation FOrientation = poLandscape;
  int32_t FPages = 1;
  int32_t FMaxPages = 99;
  TPrintPreviewOptions FOptions = DefaultPrintPreviewOptions;
  double FAspectRatio = 0;
  TNotifyEvent FOnSettingsClick;
};
