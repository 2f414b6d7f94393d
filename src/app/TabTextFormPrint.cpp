// The main window's printing: its print layout and the Print command.
#include "app/DocumentPrint.h"
#include "app/FileMemo.h"
#include "app/TabTextForm.h"
#include "platform/Menus.h"
#include "printing/TextPrintPreview.h"

void TTabbedMainText::CreatePrintComponents() {
  TextPrintPreview = MakeDocumentPrintPreview(this);
  MenuItem("Print").OnClick = [this](TObject* Sender) { PrintClick(Sender); };
}

void TTabbedMainText::PrintClick(TObject*) {
  TFileMemo* Memo = ActiveMemo();
  if (!Memo || Loading()) return;
  TPrintDocumentScope Scope(*TextPrintPreview, FPrintLines, *Memo);
  TextPrintPreview->Print();
}
