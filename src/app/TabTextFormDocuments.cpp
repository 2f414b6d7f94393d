// The main window as its documents' host: options, loads, names, the save dialog and closing.
#include "app/TabTextForm.h"

#include "app/FileMemo.h"
#include "app/LoadProgress.h"
#include "app/Recent.h"
#include "app/SameFile.h"
#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "platform/ComCtrls.h"
#include "platform/FileDialogs.h"
#include "platform/Menus.h"

#include <utility>

namespace {

// ".txt" of "/a/b.txt"; empty when the name part has no dot.
std::string ExtractFileExt(const std::string& FileName) {
  // Cutting off the directory first keeps the dot of "/a.b/c" from counting; "x.tar.gz" gives
  // ".gz".
  std::string Name = ExtractFileName(FileName);
  size_t Dot = Name.rfind('.');
  return Dot == std::string::npos ? std::string() : Name.substr(Dot);
}

}  // namespace

bool TTabbedMainText::KeepBackup() const { return MenuItem("KeepBackup").Checked(); }

std::unique_ptr<TLoadTicket> TTabbedMainText::BeginLoad(TFileMemo& Memo, const std::string& FileName) {
  // Nothing may load while another load keeps the window responsive.
  if (Loading()) throw EAbort();
  // True marks a file load; BeginCommand passes false for a command. The caller owns the ticket.
  return std::make_unique<TLoadScope>(*this, Memo, "Loading " + ExtractFileName(FileName), true);
}

std::unique_ptr<TLoadTicket> TTabbedMainText::BeginCommand(TFileMemo& Memo, const std::string& Activity) {
  if (Loading()) throw EAbort();
  return std::make_unique<TLoadScope>(*this, Memo, Activity, false);
}

void TTabbedMainText::LoadPending() {
  if (Loading() || FCloseWhenIdle) return;
  // The queue is emptied before loading starts, so names queued meanwhile go into a fresh list,
  // not the one being walked.
  LoadFiles(std::exchange(FPendingLoads, {}));
}

bool TTabbedMainText::CaptionTaken(const std::string& Caption) const { return TabWithName(Caption) != nullptr; }

// Except lets a document look for its file in the other tabs without finding itself.
TFileMemo* TTabbedMainText::DocumentWithFileName(const std::string& FileName, const TFileMemo* Except) const {
  if (FileName.empty()) return nullptr;
  const TFileIdentity Wanted = FileIdentityOf(FileName);
  for (TTabSheet* Sheet : Sheets())
    if (TFileMemo* Memo = MemoOf(Sheet);
        Memo && Memo != Except && !Memo->FileName().empty() && SameFile(FileIdentityOf(Memo->FileName()), Wanted))
      return Memo;
  return nullptr;
}

bool TTabbedMainText::AskSaveName(const TFileMemo& Memo, std::string& Chosen) {
  TSaveDialog& Dialog = *SaveDialog;
  // The dialog is about to show the document's own name, so the last confirmed choice is kept: it
  // supplies the default extension, and a cancel puts it back.
  const std::string LastChosen = Dialog.FileName();
  Dialog.SetFilter(OpenDialog->Filter());
  Dialog.SetFilterIndex(OpenDialog->FilterIndex());
  Dialog.SetDefaultExt(ExtractFileExt(LastChosen));
  Dialog.SetFileName(Memo.FileName());
  if (!Dialog.Execute()) {
    Dialog.SetFileName(LastChosen);
    return false;
  }
  Chosen = Dialog.FileName();
  return true;
}

void TTabbedMainText::DocumentRenamed(TFileMemo& Memo) {
  TTabSheet* Sheet = Memo.TabSheet();
  // Only the active tab is shown again; a background tab is left where it is.
  if (Sheet && PageControl->ActivePage() == Sheet) SwitchToSheet(Sheet);
}

void TTabbedMainText::CloseDocument(TFileMemo& Memo) {
  RecentFiles->AddItem(Memo.FileName());
  TTabSheet* Sheet = Memo.TabSheet();
  if (PageControl->ActivePage() == Sheet) {
    int32_t Index = Sheet->PageIndex();
    // The page to the left takes over: closing page 2 shows page 1, closing page 0 shows page 1.
    // For a sole page the result is 1, which fails the count check, so no switch happens.
    int32_t Neighbour = Index > 0 ? Index - 1 : Index + 1;
    if (Neighbour < PageControl->PageCount()) SwitchToSheet(PageControl->Pages(Neighbour));
  }
  // This comes last because the name, the sheet and its index are all needed above.
  delete Sheet;
}
