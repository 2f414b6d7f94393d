// TDocumentHost: what a file document needs from the window that holds it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TFileMemo;

// A load in progress; its host counts as loading while the ticket lives.
class TLoadTicket {
public:
  virtual ~TLoadTicket() = default;
  // Done of Total bytes have been read.
  virtual void Progress(int64_t Done, int64_t Total) = 0;
};

// Documents reach their window only through this, so that a document can be built and tested
// without one.
class TDocumentHost {
public:
  virtual ~TDocumentHost() = default;
  // The Keep Backup option, read at the moment of saving.
  virtual bool KeepBackup() const = 0;
  // Starts loading FileName into Memo; raises EAbort while another load runs.
  virtual std::unique_ptr<TLoadTicket> BeginLoad(TFileMemo& Memo, const std::string& FileName) = 0;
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
