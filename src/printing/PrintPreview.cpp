// TPrintPreview: the print settings a program keeps, and the preview window made from them on demand.
#include "printing/PrintPreview.h"

#include "platform/Application.h"

TPrintPreview::TPrintPreview(TComponent* AOwner) : TComponent(AOwner) {}

TPrintPreview::~TPrintPreview() { delete FPreviewForm; }

void TPrintPreview::SetupPreviewForm() {
  if (FPreviewForm) return;
  FPreviewForm = new TPrintPreviewForm(Application);
  FPreviewForm->FreeNotification(this);
  FPreviewForm->SetOrientation(FOrientation);
  FPreviewForm->SetOptions(FOptions);
  FPreviewForm->FDefaultDrawing = FDefaultDrawing;
  FPreviewForm->SetMaxPages(FMaxPages);
  FPreviewForm->FDefaultFraction = FDefaultFraction;
  FPreviewForm->SetAspectRatio(FAspectRatio);
  FPreviewForm->SetPages(FPages);
  SetMargins(FXSize, FYSize, FXMargin, FYMargin);
  FPreviewForm->OnChange = [this](TObject* Sender) { ReadBack(Sender); };
  FPreviewForm->OnShowPreview = [this](TObject* Sender, TExportableCanvas& Canvas, int32_t X, int32_t Y,
                                       int32_t AWidth, int32_t AHeight, int32_t APage, bool OnPrinter) {
    DoShowPreview(Sender, Canvas, X, Y, AWidth, AHeight, APage, OnPrinter);
  };
  FPreviewForm->SetOnSettingsClick(FOnSettingsClick);
  ReadBack(this);
}

void TPrintPreview::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPreviewForm) FPreviewForm = nullptr;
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
  FXSize = AXSize;
  FYSize = AYSize;
  FXMargin = AXMargin;
  FYMargin = AYMargin;
  if (FPreviewForm) FPreviewForm->SetMargins(AXSize, AYSize, AXMargin, AYMargin);
}

void TPrintPreview::SetOrientation(TPrinterOrientation Value) {
  FOrientation = Value;
  if (FPreviewForm) FPreviewForm->SetOrientation(Value);
}

void TPrintPreview::SetPages(int32_t Value) {
  if (FPreviewForm) FPreviewForm->SetPages(Value);
  FPages = Value;
}

void TPrintPreview::SetMaxPages(int32_t Value) {
  FMaxPages = Value;
  if (FPreviewForm) FPreviewForm->SetMaxPages(Value);
}

void TPrintPreview::SetOptions(TPrintPreviewOptions Value) {
  FOptions = Value;
  if (FPreviewForm) FPreviewForm->SetOptions(Value);
}

void TPrintPreview::SetAspectRatio(double Value) {
  FAspectRatio = Value;
  if (FPreviewForm) FPreviewForm->SetAspectRatio(Value);
}

void TPrintPreview::SetDefaultDrawing(bool Value) {
  FDefaultDrawing = Value;
  if (FPreviewForm) FPreviewForm->FDefaultDrawing = Value;
}

void TPrintPreview::SetDefaultFraction(double Value) {
  FDefaultFraction = Value;
  if (FPreviewForm) FPreviewForm->FDefaultFraction = Value;
}

void TPrintPreview::SetOnSettingsClick(TNotifyEvent Value) {
  FOnSettingsClick = Value;
  if (FPreviewForm) FPreviewForm->SetOnSettingsClick(std::move(Value));
}

void TPrintPreview::DoShowPreview(TObject* Sender, TExportableCanvas& Canvas, int32_t X, int32_t Y, int32_t AWidth,
                                  int32_t AHeight, int32_t APage, bool OnPrinter) {
  if (OnShowPreview) OnShowPreview(Sender, Canvas, X, Y, AWidth, AHeight, APage, OnPrinter);
}

void TPrintPreview::ReadBack(TObject*) {
  SetMargins(FPreviewForm->XSize(), FPreviewForm->YSize(), FPreviewForm->XMargin(), FPreviewForm->YMargin());
  FPages = FPreviewForm->Pages();
  FOrientation = FPreviewForm->Orientation();
  if (OnChange) OnChange(this);
}
