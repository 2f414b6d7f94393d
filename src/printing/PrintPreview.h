// TPrintPreview: the print settings a program keeps, and the preview window made from them on demand.
#pragma once

#include "platform/Component.h"
#include "printing/PrintPreviewForm.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

class TPrintPreview : public TComponent {
public:
  explicit TPrintPreview(TComponent* AOwner);
  ~TPrintPreview() override;

  // The preview window, until the user closes it; it is then freed, its settings kept here.
  void ShowModal();
  // The preview window, not modal; it stays (hidden once closed) until ShowModal or the end.
  void Show();
  // The print dialog, then the pages chosen.
  void Print();
  // The pages of Choice, without asking.
  void PrintPages(const TPrintDialogParams& Choice);
  // "No Printers" when there is none; else the printer set-up dialog.
  void PrinterSetup();

  virtual void SetMargins(double AXSize, double AYSize, double AXMargin, double AYMargin);
  // The settings live here; the window reads and changes them here while it exists.
  double XSize() const { return FSettings.XSize; }
  void SetXSize(double Value) { SetMargins(Value, YSize(), XMargin(), YMargin()); }
  double YSize() const { return FSettings.YSize; }
  void SetYSize(double Value) { SetMargins(XSize(), Value, XMargin(), YMargin()); }
  double XMargin() const { return FSettings.XMargin; }
  void SetXMargin(double Value) { SetMargins(XSize(), YSize(), Value, YMargin()); }
  double YMargin() const { return FSettings.YMargin; }
  void SetYMargin(double Value) { SetMargins(XSize(), YSize(), XMargin(), Value); }
  TPrinterOrientation Orientation() const { return FSettings.Orientation; }
  void SetOrientation(TPrinterOrientation Value);
  int32_t Pages() const { return FSettings.Pages; }
  // With the window, ignored unless 1 to MaxPages.
  void SetPages(int32_t Value);
  int32_t MaxPages() const { return FSettings.MaxPages; }
  void SetMaxPages(int32_t Value);
  TPrintPreviewOptions Options() const { return FSettings.Options; }
  void SetOptions(TPrintPreviewOptions Value);
  double AspectRatio() const { return FSettings.AspectRatio; }
  void SetAspectRatio(double Value);
  bool DefaultDrawing() const { return FSettings.DefaultDrawing; }
  void SetDefaultDrawing(bool Value) { FSettings.DefaultDrawing = Value; }
  double DefaultFraction() const { return FSettings.DefaultFraction; }
  void SetDefaultFraction(double Value) { FSettings.DefaultFraction = Value; }
  void SetOnSettingsClick(TNotifyEvent Value);

  // The window while it exists.
  TPrintPreviewForm* PreviewForm() const { return FPreviewForm; }

  TShowPreviewEvent OnShowPreview;
  TNotifyEvent OnChange;
  // The print job's name.
  std::string PrintTitle = "Quillpad";
  // Hears after each page printed that Done of Total is printed; returns true to stop the print,
  // whose job is then dropped whole.
  std::function<bool(int64_t Done, int64_t Total)> OnPrintProgress;
  // The window's Print button, when the program prints its own way; unset, the button runs Print.
  // Read when the window is made.
  TNotifyEvent OnPrintClick;

protected:
  // Runs after each change the window makes to the settings.
  virtual void ReadBack(TObject* Sender);
  virtual void DoShowPreview(TObject* Sender, TExportableCanvas& Canvas, int32_t X, int32_t Y, int32_t AWidth,
                             int32_t AHeight, int32_t APage, bool OnPrinter);
  // Whether there is a page APage to print; asked page by page as printing goes, so that no
  // page is counted before it is needed. By default the pages up to MaxPages.
  virtual bool HasPage(int32_t APage) { return APage >= 1 && APage <= MaxPages(); }
  // How far a print to the document's end has come once APage is printed, as Done of Total;
  // Done arrives as the pages printed. By default in pages of MaxPages.
  virtual void PrintedShare(int32_t /*APage*/, int64_t& Done, int64_t& Total) {
    Total = std::max<int64_t>(Done, MaxPages());
  }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Makes the window from the stored settings unless it exists.
  void SetupPreviewForm();

private:
  TPrintSettings FSettings;
  TNotifyEvent FOnSettingsClick;
  TPrintPreviewForm* FPreviewForm = nullptr;
};
