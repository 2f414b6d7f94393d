// Printing a document: the print layout as the editor sets it up, pointed at one document.
#pragma once

#include <memory>

class TComponent;
class TDeTabStringList;
class TFileMemo;
class TLongCommand;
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

// While it lives, a print of Preview shows its progress as Memo's long command "Printing", begun
// with the first page printed, and Escape stops it.
class TPrintProgressScope {
public:
  TPrintProgressScope(TTextPrintPreview& Preview, TFileMemo& Memo);
  ~TPrintProgressScope();
  TPrintProgressScope(const TPrintProgressScope&) = delete;
  TPrintProgressScope& operator=(const TPrintProgressScope&) = delete;

  // The user stopped the print; its job was dropped.
  bool Stopped() const { return FStopped; }

private:
  TTextPrintPreview& FPreview;
  std::unique_ptr<TLongCommand> FCommand;
  bool FStopped = false;
};
