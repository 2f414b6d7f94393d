// The main window's printing: its print layout, and the Print and Print Preview commands.
#include "app/DocumentPrint.h"
#include "app/FileMemo.h"
#include "app/TabTextForm.h"
#include "platform/Menus.h"
#include "printing/TextPrintPreview.h"

void TTabbedMainText::CreatePrintComponents() {
  TextPrintPreview = MakeDocumentPrintPreview(this);
  MenuItem("Print").OnClick = [this](TObject* Sender) { PrintClick(Sender); };
  MenuItem("PrintPreview").OnClick = [this](TObject* Sender) { PrintPreviewClick(Sender); };
}

void TTabbedMainText::PrintClick(TObject*) {
  TFileMemo* Memo = ActiveMemo();
  if (!Memo || Loading()) return;
  TPrintDocumentScope Scope(*TextPrintPreview, FPrintLines, *Memo);
  bool Stopped = false;
  {
    TPrintProgressScope Progress(*TextPrintPreview, *Memo);
    TextPrintPreview->Print();
    Stopped = Progress.Stopped();
  }
  // Said once the progress has left the status bar.
  if (Stopped) SetStatusMessage("Printing stopped: nothing was sent to the printer");
}

void TTabbedMainText::PrintPreviewClick(TObject*) {
  TFileMemo* Memo = ActiveMemo();
  if (!Memo || Loading()) return;
  TPrintDocumentScope Scope(*TextPrintPreview, FPrintLines, *Memo);
  TextPrintPreview->ShowModal();
}
