// TDocumentHost: what a file document needs from the window that holds it.
#pragma once

#include "text/LongCommand.h"

#include <cstdint>
#include <memory>
#include <string>

class TFileMemo;

// A load or a long command in progress; its host counts as loading while the ticket lives.
// Progress tells how many bytes have been read, or steps done.
class TLoadTicket : public TLongCommand {};

// Documents reach their window only through this, so that a document can be built and tested
// without one.
class TDocumentHost {
public:
  virtual ~TDocumentHost() = default;
  // The Keep Backup option, read at the moment of saving.
  virtual bool KeepBackup() const = 0;
  // Starts loading FileName into Memo; raises EAbort while another load runs.
  virtual std::unique_ptr<TLoadTicket> BeginLoad(TFileMemo& Memo, const std::string& FileName) = 0;
  // Starts a long command on Memo ("Sorting"), shown as Activity; raises EAbort while a load
  // runs. None: the command runs without showing progress.
  virtual std::unique_ptr<TLoadTicket> BeginCommand(TFileMemo&, const std::string&) { return nullptr; }
  // Some tab is captioned Caption, letter case ignored.
  virtual bool CaptionTaken(const std::string& Caption) const = 0;
  // The document other than Except whose file is FileName; none when there is none.
  virtual TFileMemo* DocumentWithFileName(const std::string& FileName, const TFileMemo* Except) const = 0;
  // Asks the user for a name to save Memo under; false when cancelled.
  virtual bool AskSaveName(const TFileMemo& Memo, std::string& Chosen) = 0;
  // Memo has a new name: a shown document's title and hint follow it.
  virtual void DocumentRenamed(TFileMemo& Memo) = 0;
  // Frees Memo with its tab; a shown one first hands the front to a neighbour.
  virtual void CloseDocument(TFileMemo& Memo) = 0;
};
