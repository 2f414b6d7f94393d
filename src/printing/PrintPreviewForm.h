// TPrintPreviewForm: the sheets as they will print, the drawing area placed on them with the mouse,
// keys or millimetre fields, and printing every page through the page drawing handler.
#pragma once

#include "base/Types.h"
#include "platform/FixForm.h"
#include "platform/WSPrinters.h"

#include <cstdint>
#include <functional>
#include <string>

class TExportableCanvas;
class TPrinter;
class TPanel;
class TButton;
class TLabel;
class TCanvas;
class TScrollBar;
class TStretchHandle;
class TSpinBox;
class TFixedSpin;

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

// The most sheets the window shows side by side.
inline constexpr int32_t MaxShownPages = 99;

// A margin of this magnitude or more places the area automatically: negative centres it,
// positive spreads it.
inline constexpr double AutoMargin = 1000000;

// The print settings a program keeps. The print preview component holds them; its window reads
// and changes them there, so that there is one copy.
struct TPrintSettings {
  // Size of the drawing area in mm; negative: the default fraction of the printable size.
  double XSize = -1;
  double YSize = -1;
  // Its top-left corner from the sheet's, in mm; see AutoMargin.
  double XMargin = -2 * AutoMargin;
  double YMargin = -2 * AutoMargin;
  TPrinterOrientation Orientation = poLandscape;
  // Sheets shown, 1 to MaxPages.
  int32_t Pages = 1;
  int32_t MaxPages = MaxShownPages;
  TPrintPreviewOptions Options = DefaultPrintPreviewOptions;
  // Blank the area before its page is drawn.
  bool DefaultDrawing = false;
  double DefaultFraction = 0.9;
  // When positive, the area's width / height.
  double AspectRatio = 0;
};

class TPrintPreviewForm : public THelpForm {
public:
  // Settings belong to the caller (the print preview component) and outlive the window.
  TPrintPreviewForm(TComponent* AOwner, TPrintSettings& Settings);
  ~TPrintPreviewForm() override;

  // Sizes (mm) below 0 take the default fraction of the printable area.
  void SetMargins(double AXSize, double AYSize, double AXMargin, double AYMargin);
  double XSize() const { return FSettings.XSize; }
  double YSize() const { return FSettings.YSize; }
  double XMargin() const { return FSettings.XMargin; }
  double YMargin() const { return FSettings.YMargin; }
  void SetXMargin(double Value) { SetMargins(XSize(), YSize(), Value, YMargin()); }
  void SetYMargin(double Value) { SetMargins(XSize(), YSize(), XMargin(), Value); }
  TPrinterOrientation Orientation() const { return FSettings.Orientation; }
  void SetOrientation(TPrinterOrientation Value);
  int32_t Pages() const { return FSettings.Pages; }
  // Ignored unless 1 to MaxPages.
  void SetPages(int32_t Value);
  int32_t MaxPages() const { return FSettings.MaxPages; }
  void SetMaxPages(int32_t Value);
  TPrintPreviewOptions Options() const { return FSettings.Options; }
  void SetOptions(TPrintPreviewOptions Value);
  double AspectRatio() const { return FSettings.AspectRatio; }
  void SetAspectRatio(double Value);
  bool DefaultDrawing() const { return FSettings.DefaultDrawing; }
  double DefaultFraction() const { return FSettings.DefaultFraction; }
  double ZoomFactor() const { return FZoomFactor; }
  void SetZoomFactor(double Value);
  const TNotifyEvent& OnSettingsClick() const { return FOnSettingsClick; }
  void SetOnSettingsClick(TNotifyEvent Value);
  void SetOnShowPreview(TShowPreviewEvent Value);

  // The owner's copy back first, then the geometry, then a repaint.
  void Changed();
  // Reads the printer, places the area on the sheet in printer dots and, once the window
  // exists, lays the preview out; with UpdateControls the millimetre fields follow.
  void UpdatePageSize(TPrinter& APrinter, bool UpdateControls = true);
  // The print dialog, then the pages it asks for.
  void Print();
  // Pages 1 to the last (those the dialog chose among them) onto the printer.
  void DoPrint(const TPrintDialogParams& Choice);
  // Raises "No Printers" when the desktop knows none.
  void PrinterSetup();
  // While a print from the window handles events: no control takes input, and every key goes to
  // OnHeldKey instead (Escape there stops the print), so that nothing changes or closes the
  // window under its own print.
  void HoldInput(bool Hold, std::function<void(uint16_t Key, TShiftState Shift)> OnHeldKey = {});
  bool InputHeld() const { return FInputHeld; }
  // The progress or outcome of the print from the window, after the millimetre fields.
  void SetPrintStatus(const std::string& Text);

  // The commands of the window's buttons.
  void CentreClick();
  void DefaultClick();
  void MaximizeClick();
  void LandPortBtnClick();
  void ZoomClick();
  void ShrinkBtnClick();
  // The shown command controls side by side from PrintBtn's left, the hidden ones hidden.
  void PositionButtons();

  TNotifyEvent OnChange;
  TShowPreviewEvent OnShowPreview;
  // With ppAreaIsFirstPage, printing asks page by page whether the document reaches APage, so
  // that a long document's pages are never counted before the print dialog opens. Unset: the
  // pages up to MaxPages.
  std::function<bool(int32_t APage)> OnHasPage;
  // Hears each page printed: APage, the pages printed so far and the pages chosen (-1 when they
  // run to the document's end, which is not counted); returns true to stop, and the job is then
  // dropped.
  std::function<bool(int32_t APage, int64_t Printed, int64_t Chosen)> OnPagePrinted;
  // The job's name on the printer.
  std::string PrintTitle = "Quillpad";
  // The Print button, when the program prints its own way; unset, the button runs Print.
  TNotifyEvent OnPrintClick;

  // The geometry in printer dots, as the last UpdatePageSize left it.
  int32_t DeviceXSize = 0;
  int32_t DeviceYSize = 0;
  int32_t DeviceXMargin = 0;
  int32_t DeviceYMargin = 0;
  TPoint PixPerInch{};
  TPoint PaperSize{};
  TPoint TotalPaperSize{};
  TPoint TopLeft{};
  TPoint PrintableAreaSize{};
  // Preview pixels per inch.
  double PreviewScale = 1;
  // The paper and its printable part in mm, shown on a right click.
  std::string PhysicalPrinterDetails() const;

  TPanel* SpeedBar;
  TButton* PrintBtn;
  TButton* PrinterSetupBtn;
  TButton* LandPortBtn;
  // The label is the spin edit's caption.
  TLabel* PagesLabel;
  TSpinBox* SpinPages;
  TButton* Centre;
  TButton* Default;
  TButton* Zoom;
  TButton* ShrinkBtn;
  TButton* Maximize;
  TButton* Settings;
  TButton* CloseBtn;
  TPanel* StatusBar;
  // The area's size and position in mm, each with its caption.
  TFixedSpin* PageWidth;
  TFixedSpin* PageHeight;
  TFixedSpin* PageLeft;
  TFixedSpin* PageTop;
  TLabel* Label6;
  TLabel* PrintStatus;
  // Shown while the sheets are wider or taller than the view.
  TScrollBar* HorzBar;
  TScrollBar* VertBar;
  TCustomControl* ScrollBox;
  // The sheets, and the drawing area of page 1 on them.
  TCustomControl* Page;
  TCustomControl* PageImage;
  TStretchHandle* StretchHandle;

  void ChangeScale(int32_t M, int32_t D) override;

protected:
  void Resize() override;

private:
  void CreateControls();
  void CreateFields();
  // The millimetre fields side by side after their captions, and the last "mm".
  void PositionFields();
  void PrintBtnClick();
  void GetPrinterInfo(TPrinter& APrinter);
  // The preview's part of UpdatePageSize: scale, sheets, area.
  void LayoutPreview();
  // Shows the bars the sheets W × H need, with a Gap around them, and gives their ranges; returns
  // the sheets' top-left corner in the view.
  TPoint ScrollSheets(int32_t W, int32_t H, int32_t Gap);
  // Page keys and the wheel move the view while the sheets are larger; true when taken.
  bool ScrollKey(uint16_t Key, TShiftState Shift);
  void ScrollByLines(TScrollBar& Bar, int32_t Lines);
  void SetLandPortBtn();
  // The area's size and resolved position in the millimetre fields.
  void ShowFields();
  // A field left: its value goes to the settings.
  void WidthChange();
  void LeftChange();
  void TopChange();
  void PagePaint();
  void PageImagePaint();
  void ProcessPreviewRect(TCanvas& ACanvas, int32_t APage, int32_t OffsetX, int32_t OffsetY, const TRect& R);
  void StretchHandleMoved();
  void StretchHandleResized();
  // A right click shows the paper's description.
  void FormMouseDown(TMouseButton Button);
  // Printer dots as preview pixels.
  int32_t XScale(double V) const;
  int32_t YScale(double V) const;
  // The last page printed.
  int32_t LastPage() const { return Options().Contains(ppAreaIsFirstPage) ? MaxPages() : Pages(); }
  bool HasPage(int32_t APage) const;
  bool Landscape() const { return Orientation() == poLandscape || Orientation() == poReverseLandscape; }

  TPrintSettings& FSettings;
  double FZoomFactor = 1.0;
  TNotifyEvent FOnSettingsClick;
  bool LockoutDoChange = false;
  bool FScrolling = false;
  bool FInputHeld = false;
  std::function<void(uint16_t Key, TShiftState Shift)> FOnHeldKey;
};
