// TPrintPreview: the print settings a program keeps, and the preview window made from them on demand.
#include "printing/PrintPreview.h"

#include "platform/Application.h"
#include "platform/Printers.h"

#include <algorithm>
#include <climits>
#include <memory>

// Holds print settings without a window and builds the preview form only when a call needs it.
// Until then the setters write to FSettings; afterwards they pass their values to the form, whose
// events come back through lambdas to this component's handlers. Showing, printing and printer
// setup all go through SetupPreviewForm first and share one form for as long as it lives.
TPrintPreview::TPrintPreview(TComponent* AOwner) : TComponent(AOwner) {}

TPrintPreview::~TPrintPreview() { delete FPreviewForm; }

void TPrintPreview::SetupPreviewForm() {
  if (FPreviewForm) return;
  FPreviewForm = new TPrintPreviewForm(Application, FSettings);
  // Application owns the form and may destroy it first. Notification then clears FPreviewForm,
  // which the destructor would otherwise delete a second time.
  FPreviewForm->FreeNotification(this);
  FPreviewForm->SetMaxPages(FSettings.MaxPages);
  // The lambdas hold this component's address, so the form must not outlive it; the destructor
  // deletes the form for that reason.
  FPreviewForm->OnChange = [this](TObject* Sender) { ReadBack(Sender); };
  // DoShowPreview looks up OnShowPreview at each call, so a handler assigned after the form was
  // built still takes effect.
  FPreviewForm->SetOnShowPreview([this](TObject* Sender, TExportableCanvas& Canvas, int32_t X, int32_t Y,
                                        int32_t AWidth, int32_t AHeight, int32_t APage, bool OnPrinter) {
    DoShowPreview(Sender, Canvas, X, Y, AWidth, AHeight, APage, OnPrinter);
  });
  FPreviewForm->OnHasPage = [this](int32_t APage) { return HasPage(APage); };
  FPreviewForm->OnPagePrinted = [this](int32_t APage, int64_t Printed, int64_t Chosen) {
    if (!OnPrintProgress) return false;
    int64_t Done = Printed, Total = Chosen;
    if (Chosen < 0) PrintedShare(APage, Done, Total);
    return OnPrintProgress(Done, Total);
  };
  FPreviewForm->SetOnSettingsClick(FOnSettingsClick);
  FPreviewForm->OnPrintClick = OnPrintClick;
  // Negative sizes become millimetres on the current paper.
  FPreviewForm->SetMargins(FSettings.XSize, FSettings.YSize, FSettings.XMargin, FSettings.YMargin);
  // Building the form raises OnChange here even when the user has changed nothing.
  ReadBack(this);
  FPreviewForm->UpdatePageSize(Printer(), true);
}

void TPrintPreview::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPreviewForm) FPreviewForm = nullptr;
}

void TPrintPreview::ShowModal() {
  SetupPreviewForm();
  // Takes over the form so that it is freed on return and also when ShowModal throws. FPreviewForm
  // stays set meanwhile, so the setters still reach the open window; the destruction clears it
  // through Notification, and the next call builds a new form.
  std::unique_ptr<TPrintPreviewForm> Closed(FPreviewForm);
  Closed->PrintTitle = PrintTitle;
  Closed->ShowModal();
}

void TPrintPreview::Show() {
  SetupPreviewForm();
  FPreviewForm->PrintTitle = PrintTitle;
  FPreviewForm->Show();
}

void TPrintPreview::Print() {
  SetupPreviewForm();
  FPreviewForm->PrintTitle = PrintTitle;
  FPreviewForm->Print();
}

void TPrintPreview::PrintPages(const TPrintDialogParams& Choice) {
  SetupPreviewForm();
  FPreviewForm->PrintTitle = PrintTitle;
  FPreviewForm->DoPrint(Choice);
}

void TPrintPreview::PrinterSetup() {
  SetupPreviewForm();
  FPreviewForm->PrinterSetup();
}

void TPrintPreview::SetMargins(double AXSize, double AYSize, double AXMargin, double AYMargin) {
  // Once the form exists it alone receives the values, and FSettings is not written here. The
  // setters below follow the same pattern.
  if (FPreviewForm) return FPreviewForm->SetMargins(AXSize, AYSize, AXMargin, AYMargin);
  FSettings.XSize = AXSize;
  FSettings.YSize = AYSize;
  FSettings.XMargin = AXMargin;
  FSettings.YMargin = AYMargin;
}

void TPrintPreview::SetOrientation(TPrinterOrientation Value) {
  if (FPreviewForm) return FPreviewForm->SetOrientation(Value);
  FSettings.Orientation = Value;
}

void TPrintPreview::SetPages(int32_t Value) {
  if (FPreviewForm) return FPreviewForm->SetPages(Value);
  FSettings.Pages = Value;
}

void TPrintPreview::SetMaxPages(int32_t Value) {
  if (FPreviewForm) return FPreviewForm->SetMaxPages(Value);
  FSettings.MaxPages = Value;
}

void TPrintPreview::SetOptions(TPrintPreviewOptions Value) {
  if (FPreviewForm) return FPreviewForm->SetOptions(Value);
  FSettings.Options = Value;
}

void TPrintPreview::SetAspectRatio(double Value) {
  if (FPreviewForm) return FPreviewForm->SetAspectRatio(Value);
  FSettings.AspectRatio = Value;
}

void TPrintPreview::SetOnSettingsClick(TNotifyEvent Value) {
  // Unlike the other settings this one is always stored, since SetupPreviewForm hands it to each
  // new form. The copy must come before the move on the next line.
  FOnSettingsClick = Value;
  if (FPreviewForm) FPreviewForm->SetOnSettingsClick(std::move(Value));
}

void TPrintPreview::DoShowPreview(TObject* Sender, TExportableCanvas& Canvas, int32_t X, int32_t Y, int32_t AWidth,
                                  int32_t AHeight, int32_t APage, bool OnPrinter) {
  if (OnShowPreview) OnShowPreview(Sender, Canvas, X, Y, AWidth, AHeight, APage, OnPrinter);
}

void TPrintPreview::ReadBack(TObject*) {
  // Handlers receive this component as the sender and not the form, which the program did not
  // create.
  if (OnChange) OnChange(this);
}
