// TPrintPreview: the print settings a program keeps, and the preview window made from them on demand.
#pragma once

#include "platform/Component.h"
#include "printing/PrintPreviewForm.h"

#include <cstdint>

class TPrintPreview : public TComponent {
public:
  explicit TPrintPreview(TComponent* AOwner);
  ~TPrintPreview() override;

  // The print dialog, then the pages chosen.
  void Print();
  // The pages of Choice, without asking.
  void PrintPages(const TPrintDialogParams& Choice);
  // "No Printers" when there is none; else the printer set-up dialog.
  void PrinterSetup();

  virtual void SetMargins(double AXSize, double AYSize, double AXMargin, double AYMargin);
  double XSize() const { return FXSize; }
  void SetXSize(double Value) { SetMargins(Value, FYSize, FXMargin, FYMargin); }
  double YSize() const { return FYSize; }
  void SetYSize(double Value) { SetMargins(FXSize, Value, FXMargin, FYMargin); }
  double XMargin() const { return FXMargin; }
  void SetXMargin(double Value) { SetMargins(FXSize, FYSize, Value, FYMargin); }
  double YMargin() const { return FYMargin; }
  void SetYMargin(double Value) { SetMargins(FXSize, FYSize, FXMargin, Value); }
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation Value);
  int32_t Pages() const { return FPages; }
  void SetPages(int32_t Value);
  int32_t MaxPages() const { return FMaxPages; }
  void SetMaxPages(int32_t Value);
  TPrintPreviewOptions Options() const { return FOptions; }
  void SetOptions(TPrintPreviewOptions Value);
  double AspectRatio() const { return FAspectRatio; }
  void SetAspectRatio(double Value);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value);
  double DefaultFraction() const { return FDefaultFraction; }
  void SetDefaultFraction(double Value);
  void SetOnSettingsClick(TNotifyEvent Value);

  // The window while it exists.
  TPrintPreviewForm* PreviewForm() const { return FPreviewForm; }

  TShowPreviewEvent OnShowPreview;
  TNotifyEvent OnChange;
  // The print job's name.
  std::string PrintTitle = "Quillpad";

protected:
  // Copies the window's state back after each of its changes.
  virtual void ReadBack(TObject* Sender);
  virtual void DoShowPreview(TObject* Sender, TExportableCanvas& Canvas, int32_t X, int32_t Y, int32_t AWidth,
                             int32_t AHeight, int32_t APage, bool OnPrinter);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Makes the window from the stored settings unless it exists.
  void SetupPreviewForm();

private:
  double FXSize = -1;
  double FYSize = -1;
  double FXMargin = -2 * AutoMargin;
  double FYMargin = -2 * AutoMargin;
  TPrinterOrientation FOrientation = poLandscape;
  int32_t FPages = 1;
  int32_t FMaxPages = 99;
  TPrintPreviewOptions FOptions = DefaultPrintPreviewOptions;
  bool FDefaultDrawing = false;
  double FDefaultFraction = 0.9;
  double FAspectRatio = 0;
  TNotifyEvent FOnSettingsClick;
  TPrintPreviewForm* FPreviewForm = nullptr;
};
