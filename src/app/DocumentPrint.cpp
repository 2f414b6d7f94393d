// Printing a document: the print layout as the editor sets it up, pointed at one document.
#include "app/DocumentPrint.h"

#include "app/FileMemo.h"
#include "base/SysUtils.h"
#include "printing/TextPrintPreview.h"
#include "text/DeTabStringList.h"
#include "text/FixFnt.h"
#include "text/LongCommand.h"

// Builds a preview with the editor's print layout and lends it to one document through two scope
// objects. One feeds it the document's lines, font and title; the other turns its progress
// callback into a long command. Both undo their link on destruction, so the preview, the line list
// and the document must outlive them.
TTextPrintPreview* MakeDocumentPrintPreview(TComponent* Owner) {
  auto* Preview = new TTextPrintPreview(Owner);
  Preview->SetName("TextPrintPreview");
  Preview->SetOrientation(poPortrait);
  Preview->SetMargins(-1, -1, -2000000, -2000000);
  Preview->SetOptions(DefaultPrintPreviewOptions + TPrintPreviewOptions{ppAreaIsFirstPage});
  Preview->SetDefaultDrawing(false);
  Preview->SetDefaultFraction(0.9);
  Preview->SetColumnSeparation(5);
  return Preview;
}

TPrintDocumentScope::TPrintDocumentScope(TTextPrintPreview& Preview, TDeTabStringList& Lines, TFileMemo& Memo)
    : FPreview(Preview), FLines(Lines) {
  FLines.SetLog(&Memo);
  Memo.FixedFont().CopyTo(FPreview.Font());
  FPreview.PrintTitle = Memo.FileName().empty() ? "Quillpad" : ExtractFileName(Memo.FileName());
  FPreview.SetLines(&FLines);
}

TPrintDocumentScope::~TPrintDocumentScope() {
  FLines.SetLog(nullptr);
  // Set again once the log is detached, so the preview holds only the emptied list.
  FPreview.SetLines(&FLines);
}

TPrintProgressScope::TPrintProgressScope(TTextPrintPreview& Preview, TFileMemo& Memo) : FPreview(Preview) {
  FPreview.OnPrintProgress = [this, &Memo](int64_t Done, int64_t Total) {
    if (!FCommand) FCommand = Memo.BeginLongCommand("Printing");
    // Without a command the print goes on unreported, and the next call tries again.
    if (!FCommand) return false;
    FCommand->Progress(Done, Total);
    // Returning true stops the print, and Stopped() keeps the same answer.
    return FStopped = FCommand->StopRequested();
  };
}

// The handler captures this scope, so it must not outlive it.
TPrintProgressScope::~TPrintProgressScope() { FPreview.OnPrintProgress = nullptr; }
