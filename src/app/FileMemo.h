// TFileMemo: a document bound to one file: loading with newline detection, saving, changes on disk, closing.
#pragma once

#include "app/DocumentHost.h"
#include "app/FileStamp.h"
#include "editing/EditLog.h"
#include "platform/Forms.h"

#include <cstdint>
#include <string>

class TStream;
class TTabSheet;

// The control a document is built on.
using TFileMemoBase = TEditLog;

// Modification time of a file in whole seconds since the epoch, truncated to 32 bits; -1 when
// the name does not exist or is a directory.
int32_t FileAge(const std::string& FileName);

// Lives in a tab sheet of the main window, which owns it; freeing the sheet frees the document.
// Everything else it needs of the window comes through its host.
class TFileMemo : public TFileMemoBase {
public:
  TFileMemo(TComponent* AOwner, TDocumentHost& AHost);

  // Reads the file into the document without recording undo, as far as the file reached when
  // reading began; a file that changed meanwhile counts as changed on disk (CheckAge). With
  // APreserveNewline, a file whose first line end holding a LF is CR LF makes the document write
  // CR LF. EFOpenError for what is not a regular file.
  void LoadFile(const std::string& AFileName, bool APreserveNewline);
  // The reading of LoadFile, from Stream, which stands for the file AFileName.
  void LoadStream(TStream& Stream, const std::string& AFileName, bool APreserveNewline);
  // Replaces the text by the file's without asking; the caret stays.
  void Reload();
  // The name (absolute, or empty for an untitled document) and the tab's caption.
  virtual void SetFileName(const std::string& AFileName);
  // The document matches its file: not modified, no undo history, the file's age noted.
  void ResetModified();
  // Under the current name, or through SaveAs for an untitled document. A file that changed on
  // disk since the document last matched it is overwritten only after a Yes.
  void Save();
  // Asks the host for a name, then saves; cancel does nothing.
  void SaveAs();
  // Writes the lines with the document's line end, keeping a backup when the host's Keep Backup
  // option is on.
  void SaveToFile(const std::string& AFileName);
  // Offers to reload when the file on disk is not the one the document last matched; each
  // change is offered once.
  void CheckAge();
  // Asks OnCloseQuery, then about unsaved changes, and closes the document when that is allowed.
  void QueryClose(bool& CanClose);
  // Asked first when the document is to close; clearing CanClose keeps it open.
  TCloseQueryEvent OnCloseQuery;
  // Closes the tab (and frees this document) without asking; an active tab hands over to its
  // left neighbour, or to its right one when it is the first.
  void Close();
  TTabSheet* TabSheet() const;
  // The file on disk is no longer the one the document was last loaded from or saved to.
  bool DiskFileChanged() const;
  // Through the host, with the tab's caption after the activity.
  std::unique_ptr<TLongCommand> BeginLongCommand(const std::string& Activity) override;

  const std::string& FileName() const { return FFileName; }
  int32_t LastFileAge = -1;
  bool AlienNewline = false;
  bool PreserveNewline = false;

private:
  // The file exists and is not the one the document was last loaded from or saved to.
  bool ChangedOnDisk(const TFileStamp& Now) const { return Now.Exists && Now != FMatchedStamp; }

  TDocumentHost& FHost;
  std::string FFileName;
  TFileStamp FMatchedStamp;   // the file as the document last matched it
  TFileStamp FReportedStamp;  // the last change offered for reloading
};
