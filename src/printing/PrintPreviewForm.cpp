// TPrintPreviewForm: the page geometry on the printer, the settings that change it, and printing
// every page through the page drawing handler.
#include "printing/PrintPreviewForm.h"

#include "base/Exceptions.h"
#include "platform/FlagScope.h"
#include "platform/Printers.h"
#include "printing/ExportableCanvas.h"
#include "printing/Handles.h"
#include "printing/PrintRounding.h"
#include "printing/SpinEdit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr double MmPerInch = 25.4;

// The pages of Choice within 1..Last, ascending, each once.
std::vector<std::pair<int32_t, int32_t>> ChosenPages(const TPrintDialogParams& Choice, int32_t Last) {
  std::vector<std::pair<int32_t, int32_t>> Ranges;
  if (Choice.PrintRange == prAllPages)
    Ranges.emplace_back(1, Last);
  else if (Choice.PageRanges.empty())
    Ranges.emplace_back(Choice.FromPage, Choice.ToPage);
  else
    Ranges = Choice.PageRanges;
  std::vector<std::pair<int32_t, int32_t>> Result;
  for (auto& [From, To] : Ranges) {
    From = std::max(From, 1);
    To = std::min(To, Last);
  }
  std::sort(Ranges.begin(), Ranges.end());
  for (auto [From, To] : Ranges) {
    // A range wholly outside 1..Last, or entered backwards, has become empty and is dropped; the
    // result may thus be empty, which DoPrint reports.
    if (From > To) continue;
    if (!Result.empty() && From <= Result.back().second)
      Result.back().second = std::max(Result.back().second, To);
    else
      Result.emplace_back(From, To);
  }
  return Result;
}

}  // namespace

void TPrintPreviewForm::GetPrinterInfo(TPrinter& APrinter) {
  // Orientation goes first, because the sheet and its printable part are read for the orientation
  // the printer then has.
  APrinter.SetOrientation(Orientation());
  // Both resolutions are divisors throughout the form, so neither may be 0.
  PixPerInch = {std::max(1, APrinter.XDPI()), std::max(1, APrinter.YDPI())};
  TRect Sheet = APrinter.PhysicalRect(), Work = APrinter.WorkRect();
  PaperSize = {Sheet.Right, Sheet.Bottom};
  TopLeft = {Work.Left, Work.Top};
  PrintableAreaSize = {Work.Width(), Work.Height()};
}

void TPrintPreviewForm::SetMargins(double AXSize, double AYSize, double AXMargin, double AYMargin) {
  GetPrinterInfo(Printer());
  double Fraction = DefaultFraction();
  // At 600 dots per inch a printable width of 4800 dots is 8 inches, so the fraction 0.9 gives
  // 182.88 mm.
  if (AXSize < 0) AXSize = PrintableAreaSize.X / double(PixPerInch.X) * Fraction * MmPerInch;
  if (AYSize < 0) AYSize = PrintableAreaSize.Y / double(PixPerInch.Y) * Fraction * MmPerInch;
  // The ratio only ever shrinks a side: at ratio 2, 100 x 100 becomes 100 x 50, and 300 x 100
  // becomes 200 x 100.
  if (double Ratio = AspectRatio(); Ratio > 0) {
    if (AXSize < Ratio * AYSize)
      AYSize = AXSize / Ratio;
    else
      AXSize = AYSize * Ratio;
  }
  TPrintSettings& S = FSettings;
  // Compared after defaults and ratio are resolved, so a request that comes to the stored values
  // neither notifies the owner nor repaints.
  if (AXSize == S.XSize && AYSize == S.YSize && AXMargin == S.XMargin && AYMargin == S.YMargin) return;
  S.XSize = AXSize;
  S.YSize = AYSize;
  S.XMargin = AXMargin;
  S.YMargin = AYMargin;
  Changed();
}

void TPrintPreviewForm::SetOrientation(TPrinterOrientation Value) {
  if (Value == Orientation()) return;
  FSettings.Orientation = Value;
  SetLandPortBtn();
  Changed();
}

void TPrintPreviewForm::SetPages(int32_t Value) {
  // Never more sheets than the window can show, however many pages there are.
  if (Value == Pages() || Value < 1 || Value > std::min(MaxPages(), MaxShownPages)) return;
  FSettings.Pages = Value;
  {
    // The spin edit's OnChange calls SetPages; the lockout keeps this update from coming back as a
    // user's change.
    TFlagScope Lockout(LockoutDoChange);
    SpinPages->SetValue(Value);
  }
  Changed();
}

void TPrintPreviewForm::SetMaxPages(int32_t Value) {
  // Stored before SetPages, which checks its argument against MaxPages.
  FSettings.MaxPages = Value;
  if (Pages() > Value) SetPages(Value);
  SpinPages->SetMaxValue(std::clamp(Value, 1, MaxShownPages));
  // The page control follows the page count: hidden for a single page, shown otherwise, whatever
  // the option was before.
  TPrintPreviewOptions O = Options();
  if (Value == 1)
    O.Exclude(ppShowPages);
  else
    O.Include(ppShowPages);
  SetOptions(O);
}

void TPrintPreviewForm::SetOptions(TPrintPreviewOptions Value) {
  if (Value == Options()) return;
  FSettings.Options = Value;
  PositionButtons();
}

void TPrintPreviewForm::SetAspectRatio(double Value) {
  if (Value == AspectRatio()) return;
  FSettings.AspectRatio = Value;
  // The handle keeps to the ratio from the next drag on; the stored size takes it at the next
  // SetMargins.
  StretchHandle->SetAspectRatio(Value);
}

void TPrintPreviewForm::SetZoomFactor(double Value) {
  if (Value == FZoomFactor) return;
  // Zoom belongs to the window, not to the shared settings, so it starts again at 1 in a new
  // window.
  FZoomFactor = Value;
  Changed();
}

void TPrintPreviewForm::Changed() {
  // A handler sees the new settings here, while DeviceXSize and the other placed values are still
  // those of the last UpdatePageSize.
  if (OnChange) OnChange(this);
  UpdatePageSize(Printer(), true);
  if (HandleAllocated()) Invalidate();
}

void TPrintPreviewForm::UpdatePageSize(TPrinter& APrinter, bool UpdateControls) {
  GetPrinterInfo(APrinter);
  TotalPaperSize = PaperSize;
  // Held in 64 bits so that the products below cannot overflow before they are capped. Landscape
  // sheets lie in a row, the others in a column.
  int64_t Shown = Pages();
  if (Landscape())
    TotalPaperSize.X = static_cast<int32_t>(std::min<int64_t>(PaperSize.X * Shown, INT32_MAX));
  else
    TotalPaperSize.Y = static_cast<int32_t>(std::min<int64_t>(PaperSize.Y * Shown, INT32_MAX));
  DeviceXSize = RoundToInt(XSize() / MmPerInch * PixPerInch.X);
  DeviceYSize = RoundToInt(YSize() / MmPerInch * PixPerInch.Y);
  bool AreaIsFirstPage = Options().Contains(ppAreaIsFirstPage);
  bool OneArea = Pages() == 1 || AreaIsFirstPage;
  // Places the area along one axis: Paper, Offset and Printable are that axis's sheet, start of
  // the printable part and its length; Sheets the sheets shown along it.
  auto Place = [&](double Margin, int32_t Size, int32_t Ppi, int32_t Paper, int32_t Sheets, int32_t Offset,
                   int32_t Printable) {
    // An explicit margin is taken as it stands, without being moved into the printable part: 25.4
    // mm at 600 dots per inch is 600 dots.
    if (std::fabs(Margin) < AutoMargin) return RoundToInt(Margin / MmPerInch * Ppi);
    int64_t PapSiz = static_cast<int64_t>(Paper) * (AreaIsFirstPage ? 1 : Sheets);
    int64_t Result;
    if (Margin > 0) {
      // At least one area, so that one larger than the sheet is centred rather than put past it.
      int64_t T = std::max<int64_t>(1, PapSiz / std::max(1, Size));
      // T areas fit along the paper, with equal gaps before, between and after them: paper 7000
      // and size 3000 give T = 2 and a gap of (7000 - 6000) / 3 = 333. Centring would give 2000.
      Result = (PapSiz - T * Size) / (T + 1);
    } else {
      Result = (PapSiz - Size) / 2;
    }
    // A single area that fits the printable part is shifted into it. With Offset 50, Printable
    // 6800 and Size 6750 on paper of 7000, centring gives 125, which would end at 6875, past 6850,
    // so the start becomes 100.
    if (OneArea && Size <= Printable) {
      Result = std::max<int64_t>(Result, Offset);
      if (Result + Size > Offset + Printable) Result = Offset + Printable - Size;
    }
    return static_cast<int32_t>(Result);
  };
  DeviceXMargin = Place(XMargin(), DeviceXSize, PixPerInch.X, PaperSize.X, Landscape() ? Pages() : 1, TopLeft.X,
                        PrintableAreaSize.X);
  DeviceYMargin = Place(YMargin(), DeviceYSize, PixPerInch.Y, PaperSize.Y, Landscape() ? 1 : Pages(), TopLeft.Y,
                        PrintableAreaSize.Y);
  // Printing needs only the dots worked out above; the layout below needs a window with real
  // client sizes.
  if (!HandleAllocated()) return;
  LayoutPreview();
  if (UpdateControls) {
    TFlagScope Lockout(LockoutDoChange);
    ShowFields();
  }
  Page->Invalidate();
  PageImage->Invalidate();
}

bool TPrintPreviewForm::HasPage(int32_t APage) const {
  if (OnHasPage && Options().Contains(ppAreaIsFirstPage)) return OnHasPage(APage);
  return APage >= 1 && APage <= LastPage();
}

void TPrintPreviewForm::Print() {
  if (OnShowPreview && !HasPage(1)) throw EReportException("There is nothing to print");
  TPrintDialogParams Params;
  Params.MinPage = 1;
  // Pages past those already counted are counted while they print, so the dialog opens at once.
  Params.MaxPage = LastPage() < INT32_MAX && HasPage(LastPage() + 1) ? INT32_MAX : LastPage();
  Params.FromPage = 1;
  Params.ToPage = Params.MaxPage;
  Params.AllowPageNumbers = Params.MaxPage > 1;
  Params.PrintRange = prAllPages;
  if (Printer().ExecutePrintDialog(Params)) DoPrint(Params);
}

void TPrintPreviewForm::DoPrint(const TPrintDialogParams& Choice) {
  if (!OnShowPreview) return;
  TPrinter& P = Printer();
  // The dialog may have left another printer or paper chosen, so the area is placed afresh before
  // its dots are used.
  UpdatePageSize(P, true);
  const bool Uncounted = OnHasPage && Options().Contains(ppAreaIsFirstPage);
  std::vector<std::pair<int32_t, int32_t>> Pages = ChosenPages(Choice, Uncounted ? INT32_MAX : LastPage());
  // Checked before BeginDoc, so that a choice without pages raises an error instead of starting an
  // empty job.
  if (Pages.empty() || !HasPage(Pages.front().first))
    throw EReportException("There is nothing to print on the pages chosen");
  // Printer coordinates start at the printable area's top-left corner.
  int32_t OffsetX = DeviceXMargin - TopLeft.X, OffsetY = DeviceYMargin - TopLeft.Y;
  int32_t Width = RoundToInt(XSize() / MmPerInch * PixPerInch.X);
  int32_t Height = RoundToInt(YSize() / MmPerInch * PixPerInch.Y);
  int64_t Chosen = 0;
  for (auto [From, To] : Pages) Chosen += int64_t(To) - From + 1;
  // An open-ended range has no known count; -1 tells OnPagePrinted so.
  if (Uncounted && Pages.back().second == INT32_MAX) Chosen = -1;
  int64_t Printed = 0;
  // Ranges ascend, so the first page past the document's end ends the job.
  auto PrintRange = [&](int32_t From, int32_t To) {
    // The condition ends the loop after an Abort. The loop has no upper bound here because the
    // check against To comes at the bottom, before the increment, which keeps CPage from
    // overflowing when To is INT32_MAX.
    for (int32_t CPage = From; P.Printing(); ++CPage) {
      if (!HasPage(CPage)) return false;
      // A new sheet is begun only between pages, across ranges too, so the job has no blank sheet
      // at either end.
      if (Printed > 0) P.NewPage();
      TCanvasCanvas Surface(P.Canvas(), XSize(), YSize());
      OnShowPreview(this, Surface, OffsetX, OffsetY, Width, Height, CPage, true);
      // Stopped, the job goes whole: a printer never gets part of it.
      ++Printed;
      if (OnPagePrinted && OnPagePrinted(CPage, Printed, Chosen)) P.Abort();
      if (CPage == To) break;
    }
    return P.Printing();
  };
  P.SetTitle(PrintTitle);
  P.BeginDoc();
  try {
    for (auto [From, To] : Pages)
      if (!PrintRange(From, To)) break;
  } catch (...) {
    // A job that failed half way is dropped rather than sent incomplete.
    P.Abort();
    throw;
  }
  P.EndDoc();
}

void TPrintPreviewForm::PrinterSetup() {
  TPrinter& P = Printer();
  P.SetOrientation(Orientation());
  if (P.PrinterCount() == 0) throw EReportException("No Printers");
  if (!P.ExecuteSetupDialog()) return;
  // SetOrientation recalculates through Changed. With the orientation unchanged it would return at
  // once, yet the paper or printer may differ, so the geometry is then refreshed directly.
  if (P.Orientation() != Orientation())
    SetOrientation(P.Orientation());
  else
    UpdatePageSize(P, true);
}
