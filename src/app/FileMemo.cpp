// TFileMemo: a document bound to one file: loading with newline detection, saving, changes on disk, closing.
#include "app/FileMemo.h"

#include "app/LoadProgress.h"
#include "app/RegularFileStream.h"
#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "text/PieceWidths.h"

#include <sys/stat.h>


int32_t FileAge(const std::string& FileName) {
  struct stat St;
  if (stat(FileName.c_str(), &St) != 0 || S_ISDIR(St.st_mode)) return -1;
  return static_cast<int32_t>(St.st_mtime);
}

// A document opens at its start rather than following its end as a log does.
TFileMemo::TFileMemo(TComponent* AOwner, TDocumentHost& AHost) : TFileMemoBase(AOwner), FHost(AHost) {
  SetAutoScroll(false);
  // The user's text is never discarded.
  SetMaxLines(0);
}

TTabSheet* TFileMemo::TabSheet() const { return dynamic_cast<TTabSheet*>(Owner()); }

namespace {

// While a file loads, nothing is recorded for undo and its lines are measured as they arrive,
// those inside a piece by the thread that read it; both end however the load ends, after the
// readers.
class TLoadingLines {
public:
  TLoadingLines(TLog& Log, int64_t Size) : FLog(Log), FPieces(Size, Log.TabSpacing()) {
    FLog.Lines().SetRecordUndo(false);
    FLog.BeginLoadWidth(&FPieces);
  }
  ~TLoadingLines() {
    FLog.EndLoadWidth();
    FLog.Lines().SetRecordUndo(true);
  }
  TLoadingLines(const TLoadingLines&) = delete;
  TLoadingLines& operator=(const TLoadingLines&) = delete;

  void Arrived(const char* Data, int64_t Size, int64_t Offset) { FPieces.Measure(Data, Size, Offset); }

private:
  TLog& FLog;
  TPieceWidths FPieces;
};

}  // namespace

void TFileMemo::LoadFile(const std::string& AFileName, bool APreserveNewline) {
  const TFileStamp Before = FileStampOf(AFileName);
  TRegularFileStream Stream(AFileName);
  LoadStream(Stream, AFileName, APreserveNewline);
  // A change made while the file loaded is offered for reloading, as one made later would be.
  if (!FFileName.empty() && FMatchedStamp != Before) FMatchedStamp = FReportedStamp = Before;
}

void TFileMemo::LoadStream(TStream& Stream, const std::string& AFileName, bool APreserveNewline) {
  std::unique_ptr<TLoadTicket> Ticket = FHost.BeginLoad(*this, AFileName);
  PreserveNewline = APreserveNewline;
  TLoadingLines Loading(*this, Stream.GetSize());
  TProgressStream Progress(
      Stream,
      [this, &Ticket](int64_t Done, int64_t Total) {
        MeasureLoaded();
        Ticket->Progress(Done, Total);
      },
      [&Loading](const char* Data, int64_t Size, int64_t Offset) { Loading.Arrived(Data, Size, Offset); });
  Lines().LoadFromStream(Progress);
  // The file's own convention, however long its first line: a guess from its first bytes
  // rewrote CR LF files with a long first line, and LF files with a stray CR, on every save.
  AlienNewline = APreserveNewline && Lines().LoadedForm().FirstBreak == TLineEnd::CRLF;
  ResetModified();
}

std::unique_ptr<TLongCommand> TFileMemo::BeginLongCommand(const std::string& Activity) {
  TTabSheet* Sheet = TabSheet();
  return FHost.BeginCommand(*this, Sheet ? Activity + " " + Sheet->Caption() : Activity);
}

bool TFileMemo::DiskFileChanged() const { return LastFileAge != -1 && ChangedOnDisk(FileStampOf(FFileName)); }

void TFileMemo::Reload() { LoadFile(FFileName, PreserveNewline); }

void TFileMemo::SetFileName(const std::string& AFileName) {
  FFileName = AFileName;
  // Output still arriving now makes the text differ from its file.
  if (!FFileName.empty()) Lines().SetOwnerWritesUnmodified(false);
  TTabSheet* Sheet = TabSheet();
  if (!FFileName.empty()) {
    if (Sheet) Sheet->SetCaption(ExtractFileName(FFileName));
    return;
  }
  if (Sheet) {
    Sheet->SetCaption("");
    std::string Candidate = "[Untitled]";
    for (int N = 1; FHost.CaptionTaken(Candidate); ++N) Candidate = Format("[Untitled %d]", N);
    Sheet->SetCaption(Candidate);
  }
  LastFileAge = -1;
}

void TFileMemo::ResetModified() {
  Lines().SetModified(false);
  Lines().ClearUndo();
  LastFileAge = FFileName.empty() ? -1 : FileAge(FFileName);
  FMatchedStamp = FReportedStamp = FFileName.empty() ? TFileStamp() : FileStampOf(FFileName);
}

void TFileMemo::Save() {
  if (FFileName.empty()) return SaveAs();
  if (DiskFileChanged() &&
      MessageDlg(FFileName + " on disk has changed. Overwrite it?", mtWarning, {mbYes, mbNo}) != mrYes)
    throw EAbort();
  SaveToFile(FFileName);
  ResetModified();
}

void TFileMemo::SaveToFile(const std::string& AFileName) {
  Lines().SaveToFileEnh(AFileName, FHost.KeepBackup(), AlienNewline);
}

void TFileMemo::SaveAs() {
  std::string Chosen;
  if (!FHost.AskSaveName(*this, Chosen)) return;
  // A file is open in one tab at most: the other tab holding the chosen file goes, and its
  // unsaved changes only with the user's consent.
  TFileMemo* Other = FHost.DocumentWithFileName(ExpandFileName(Chosen), this);
  if (Other && Other->Lines().Modified() &&
      MessageDlg(Format("File %s is already open in another window, and has been modified. Continue?", Chosen.c_str()),
                 mtWarning, {mbYes, mbNo}) != mrYes)
    return;
  SaveToFile(Chosen);
  SetFileName(Chosen);
  ResetModified();
  if (Other) Other->Close();
  FHost.DocumentRenamed(*this);
}

void TFileMemo::CheckAge() {
  if (LastFileAge == -1) return;
  const TFileStamp Now = FileStampOf(FFileName);
  if (!ChangedOnDisk(Now) || Now == FReportedStamp) return;
  FReportedStamp = Now;
  LastFileAge = FileAge(FFileName);
  if (MessageDlg(FFileName + " on disk has changed. Reload from disk?", mtWarning, {mbYes, mbNo}) == mrYes) Reload();
}

void TFileMemo::QueryClose(bool& CanClose) {
  CanClose = true;
  if (OnCloseQuery) OnCloseQuery(this, CanClose);
  if (!CanClose) return;
  CanClose = !Lines().Modified();
  if (!CanClose) {
    switch (MessageDlg(Format("File %s has been modified. Save file?", FFileName.c_str()), mtWarning,
                       {mbYes, mbNo, mbCancel})) {
      case mrYes:
        try {
          Save();
          CanClose = !Lines().Modified();
        } catch (...) {
          Application->HandleException(this);
        }
        break;
      case mrNo:
        CanClose = true;
        break;
      default:
        break;
    }
  }
  if (CanClose) Close();
}

void TFileMemo::Close() { FHost.CloseDocument(*this); }
