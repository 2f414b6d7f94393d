// The main window's printing: its print layout, and the Print and Print Preview commands.
#include "app/DocumentPrint.h"
#include "app/FileMemo.h"
#include "app/TabTextForm.h"
#include "base/Exceptions.h"
#include "platform/Menus.h"
#include "printing/TextPrintPreview.h"

void TTabbedMainText::CreatePrintComponents() {
  TextPrintPreview = MakeDocumentPrintPreview(this);
  // The preview runs modal over the active document, which is the one it shows.
  TextPrintPreview->OnPrintClick = [this](TObject*) {
    if (TFileMemo* Memo = ActiveMemo()) PrintWithProgress(*Memo);
  };
  MenuItem("Print").OnClick = [this](TObject* Sender) { PrintClick(Sender); };
  MenuItem("PrintPreview").OnClick = [this](TObject* Sender) { PrintPreviewClick(Sender); };
}

void TTabbedMainText::PrintClick(TObject*) {
  TFileMemo* Memo = ActiveMemo();
  if (!Memo || Loading()) return;
  TPrintDocumentScope Scope(*TextPrintPreview, FPrintLines, *Memo);
  PrintWithProgress(*Memo);
}

void TTabbedMainText::PrintWithProgress(TFileMemo& Memo) {
  // What an earlier print said is no longer so.
  ShowCommandStatus("");
  bool Stopped = false;
  {
    TPrintProgressScope Progress(*TextPrintPreview, Memo);
    try {
      TextPrintPreview->Print();
    } catch (const EAbort&) {
      // Stopped while walking to a page far into the text.
      if (!Progress.Stopped()) throw;
    }
    Stopped = Progress.Stopped();
  }
  // Said once the progress has left the status bar.
  if (Stopped) ShowCommandStatus("Printing stopped: nothing was sent to the printer");
}

void TTabbedMainText::PrintPreviewClick(TObject*) {
  TFileMemo* Memo = ActiveMemo();
  if (!Memo || Loading()) return;
  TPrintDocumentScope Scope(*TextPrintPreview, FPrintLines, *Memo);
  TextPrintPreview->ShowModal();
}

// The preview is modal: the user looks at it, and its keys never reach the window.
void TTabbedMainText::HoldPreviewInput(bool Hold) {
  if (TPrintPreviewForm* Preview = TextPrintPreview ? TextPrintPreview->PreviewForm() : nullptr)
    Preview->HoldInput(Hold, [this](uint16_t Key, TShiftState Shift) { IsShortCut(Key, Shift); });
}

void TTabbedMainText::ShowCommandStatus(const std::string& Text) {
  SetStatusMessage(Text);
  if (TPrintPreviewForm* Preview = TextPrintPreview ? TextPrintPreview->PreviewForm() : nullptr;
      Preview && Preview->Visible())
    Preview->SetPrintStatus(Text);
}
