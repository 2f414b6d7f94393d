// TTextPrintPreview: the lines of a text laid out on printed pages in columns, optionally wrapped.
#include "printing/TextPrintPreview.h"

#include "platform/Application.h"
#include "platform/CheckCtrls.h"
#include "platform/Strings.h"
#include "platform/WidgetSet.h"
#include "printing/ExportableCanvas.h"
#include "printing/PrintRounding.h"
#include "printing/SpinEdit.h"
#include "printing/TextSettingsDlg.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

constexpr double MmPerInch = 25.4;

}  // namespace

TTextPrintPreview::TTextPrintPreview(TComponent* AOwner) : TPrintPreview(AOwner) {
  FFont.OnChange = [this](TObject* Sender) { ReadBack(Sender); };
  SetOptions(Options() + TPrintPreviewOptions{ppAreaIsFirstPage});
}

TTextPrintPreview::~TTextPrintPreview() {
  if (FCountIdle && Application) Application->RemoveOnIdleHandler(FCountIdle);
}

void TTextPrintPreview::WindowChanged() {
  if (PreviewForm()) PreviewForm()->Changed();
}

void TTextPrintPreview::SetColumns(int32_t Value) {
  if (Value == FColumns) return;
  FColumns = Value;
  WindowChanged();
}

void TTextPrintPreview::SetColumnSeparation(int32_t Value) {
  if (Value == FColumnSeparation) return;
  FColumnSeparation = Value;
  WindowChanged();
}

void TTextPrintPreview::SetWrap(bool Value) {
  if (Value == FWrap) return;
  FWrap = Value;
  WindowChanged();
}

void TTextPrintPreview::SetLines(const TStrings* Value) {
  FLines = Value;
  FLinesChanged = true;
  ReadBack(this);
}

void TTextPrintPreview::SettingsClick(TObject*) {
  auto Dialog = std::make_unique<TTextSettingsDlg>(this);
  Dialog->Columns->SetValue(FColumns);
  Dialog->Wrap->SetChecked(FWrap);
  Dialog->Separation->SetValue(FColumnSeparation);
  if (Dialog->ShowModal() != mrOK) return;
  SetColumns(Dialog->Columns->GetValue());
  SetWrap(Dialog->Wrap->Checked());
  SetColumnSeparation(Dialog->Separation->GetValue());
}

void TTextPrintPreview::ReadBack(TObject* Sender) {
  TPrintPreviewForm* Form = PreviewForm();
  if (!Form) return;
  if (!Form->OnSettingsClick()) Form->SetOnSettingsClick([this](TObject* S) { SettingsClick(S); });
  // The row is the font's whole line, so that rows never overlap whatever its point size says.
  TTextMetric M = FFont.GetHandle()->GetTextMetrics();
  double Ppi = std::max(1, RequireWidgetSet().ScreenPixelsPerInch());
  double AreaHeight = Form->YSize() > 0 ? Form->YSize() : 1;
  FontHeight = std::max(1, M.tmHeight) / Ppi * MmPerInch / AreaHeight;
  // A font taller than the area still prints one row a column.
  LinesPerCol = FontHeight >= 1 ? 1 : static_cast<int32_t>(std::min(1.0 / FontHeight, 1e9));
  int32_t Cols = std::max(1, FColumns);
  double W = Form->XSize();
  if (Cols > 1) W = (W - (Cols - 1) * std::max(0, FColumnSeparation)) / Cols;
  W = W / MmPerInch * Ppi;
  CharsPerCol = std::max(1, static_cast<int32_t>(std::clamp(W / std::max(1, M.tmAveCharWidth), 0.0, 1e9)));
  // Pages already walked stay valid while neither the text nor the layout changed.
  if (FLinesChanged || LinesPerCol != FFlow.LinesPerCol() || Cols != FFlow.Columns() ||
      CharsPerCol != FFlow.CharsPerCol() || FWrap != FFlow.Wrap())
    FFlow.Reset(FLines, LinesPerCol, Cols, CharsPerCol, FWrap);
  FLinesChanged = false;
  // The window shows at most MaxShownPages sheets; the whole count waits for printing. Only the
  // sheets shown and one more are counted now, so that the first sheet does not wait for 99
  // pages of wrapped text; the rest of the Pages spin's range follows while the program is idle.
  if (FLines) {
    int32_t Limit = std::clamp(std::max(Pages() + 1, FFlow.PagesAtLeast()), 1, MaxShownPages);
    int32_t Known = FFlow.PageCountUpTo(Limit);
    SetMaxPages(Known);
    if (Known == Limit && Limit < MaxShownPages) CountWhenIdle();
  }
  TPrintPreview::ReadBack(Sender);
}

void TTextPrintPreview::CountWhenIdle() {
  if (FCountIdle || !Application) return;
  FCountIdle = Application->AddOnIdleHandler([this](TObject*, bool&) {
    Application->RemoveOnIdleHandler(FCountIdle);
    FCountIdle = 0;
    if (PreviewForm() && FLines) SetMaxPages(FFlow.PageCountUpTo(MaxShownPages));
  });
}

bool TTextPrintPreview::HasPage(int32_t APage) {
  if (!FLines) return false;
  if (!OnPrintProgress) return FFlow.HasPage(APage);
  return FFlow.HasPage(APage, [this](int64_t Line) { return OnPrintProgress(Line, FFlow.LineCount()); });
}

void TTextPrintPreview::PrintedShare(int32_t APage, int64_t& Done, int64_t& Total) {
  Done = APage < INT32_MAX ? FFlow.LinesBefore(APage + 1) : FFlow.LineCount();
  Total = FFlow.LineCount();
}

void TTextPrintPreview::SizeSurfaceFont(TExportableCanvas& Canvas, double RowPitch, int32_t ColWidth) {
  TFont& F = Canvas.GetFont();
  F.Assign(&FFont);
  // A positive height is the font's whole line, which must fit the row pitch.
  int32_t Height = std::max(1, static_cast<int32_t>(std::floor(RowPitch)));
  F.SetHeight(Height);
  // Screen and surface round character widths differently; the columns' characters must fit.
  int64_t Wanted = static_cast<int64_t>(F.GetHandle()->GetTextMetrics().tmAveCharWidth) * CharsPerCol;
  if (Wanted > ColWidth && Wanted > 0) F.SetHeight(std::max<int64_t>(1, Height * ColWidth / Wanted));
}

void TTextPrintPreview::DoShowPreview(TObject* Sender, TExportableCanvas& Canvas, int32_t X, int32_t Y,
                                      int32_t AWidth, int32_t AHeight, int32_t APage, bool OnPrinter) {
  int32_t Cols = std::max(1, FColumns);
  double AreaWidth = PreviewForm() ? PreviewForm()->XSize() : XSize();
  int32_t ColSep =
      AreaWidth > 0 ? static_cast<int32_t>(std::clamp(static_cast<double>(AWidth) * std::max(0, FColumnSeparation) / AreaWidth, 0.0, 1e9)) : 0;
  int32_t ColWidth = std::max(1, static_cast<int32_t>((static_cast<int64_t>(AWidth) - int64_t(Cols - 1) * ColSep) / Cols));
  double Dy = static_cast<double>(AHeight) / FFlow.LinesPerCol();
  SizeSurfaceFont(Canvas, Dy, ColWidth);
  if (FLines) {
    int32_t RowHeight = static_cast<int32_t>(std::ceil(Dy));
    // Without wrap only what the column can show is laid out; one more character is cut at its edge.
    size_t Shown = static_cast<size_t>(FFlow.CharsPerCol()) + 1;
    FFlow.ForEachRow(APage, [&](int32_t Column, int32_t Row, std::string_view Text) {
      int32_t Left = static_cast<int32_t>(std::clamp<int64_t>(X + int64_t(Column) * (int64_t(ColWidth) + ColSep),
                                                              INT32_MIN / 2, INT32_MAX / 2));
      int32_t Top = Y + RoundToInt(Row * Dy);
      Canvas.TextRect({Left, Top, Left + ColWidth, Top + RowHeight}, Left, Top,
                      PrintableText(Text.substr(0, CharsBytes(Text, Shown))));
    });
  }
  TPrintPreview::DoShowPreview(Sender, Canvas, X, Y, AWidth, AHeight, APage, OnPrinter);
}
