// Printing a document: the print layout as the editor sets it up, pointed at one document.
#pragma once

class TComponent;
class TDeTabStringList;
class TFileMemo;
class TTextPrintPreview;

// The editor's print layout: portrait, 90% of the printable area centred, page after page.
TTextPrintPreview* MakeDocumentPrintPreview(TComponent* Owner);

// Points Preview at Memo's tab-expanded lines (through Lines) in Memo's font, named after its
// file, until the scope ends; then at nothing, so that a closed document is never read.
class TPrintDocumentScope {
public:
  TPrintDocumentScope(TTextPrintPreview& Preview, TDeTabStringList& Lines, TFileMemo& Memo);
  ~TPrintDocumentScope();
  TPrintDocumentScope(const TPrintDocumentScope&) = delete;
  TPrintDocumentScope& operator=(const TPrintDocumentScope&) = delete;

private:
  TTextPrintPreview& FPreview;
  TDeTabStringList& FLines;
};
