// TFileMemo: a document bound to one file: loading with newline detection, saving, changes on disk, closing.
#include "app/FileMemo.h"

#include "app/LoadProgress.h"
#include "app/TabTextForm.h"
#include "base/Exceptions.h"
#include "base/Streams.h"
#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"

#include <sys/stat.h>


int32_t FileAge(const std::string& FileName) {
  struct stat St;
  if (stat(FileName.c_str(), &St) != 0 || S_ISDIR(St.st_mode)) return -1;
  return static_cast<int32_t>(St.st_mtime);
}

// A document opens at its start rather than following its end as a log does.
TFileMemo::TFileMemo(TComponent* AOwner) : TFileMemoBase(AOwner) { SetAutoScroll(false); }

TTabSheet* TFileMemo::TabSheet() const { return dynamic_cast<TTabSheet*>(Owner()); }

TTabbedMainText& TFileMemo::MainText() const {
  TTabSheet* Sheet = TabSheet();
  auto* Form = Sheet ? dynamic_cast<TTabbedMainText*>(Sheet->Owner()) : nullptr;
  if (!Form) throw EComponentError("The document is not in a tab of the main window");
  return *Form;
}

namespace {

// ".txt" of "/a/b.txt"; empty when the name part has no dot.
std::string ExtractFileExt(const std::string& FileName) {
  std::string Name = ExtractFileName(FileName);
  size_t Dot = Name.rfind('.');
  return Dot == std::string::npos ? std::string() : Name.substr(Dot);
}

// Turns undo recording back on however loading ends.
class TRecordUndoOff {
public:
  explicit TRecordUndoOff(TLogStringList& Lines) : FLines(Lines) { FLines.SetRecordUndo(false); }
  ~TRecordUndoOff() { FLines.SetRecordUndo(true); }
  TRecordUndoOff(const TRecordUndoOff&) = delete;
  TRecordUndoOff& operator=(const TRecordUndoOff&) = delete;

private:
  TLogStringList& FLines;
};

}  // namespace

void TFileMemo::LoadFile(const std::string& AFileName, bool APreserveNewline) {
  TTabbedMainText& Form = MainText();
  // Nothing may load while another load keeps the window responsive.
  if (Form.Loading()) throw EAbort();
  TFileStream Stream(AFileName, fmOpenRead | fmShareDenyNone);
  PreserveNewline = APreserveNewline;
  TLoadScope Scope(Form, *this, AFileName);
  TProgressStream Progress(Stream, [&Scope](int64_t Done, int64_t Total) { Scope.Progress(Done, Total); });
  TRecordUndoOff Guard(Lines());
  Lines().LoadFromStream(Progress);
  // The file's own convention, however long its first line: a guess from its first bytes
  // rewrote CR LF files with a long first line, and LF files with a stray CR, on every save.
  AlienNewline = APreserveNewline && Lines().LoadedForm().FirstBreak == TLineEnd::CRLF;
  ResetModified();
}

void TFileMemo::Reload() { LoadFile(FFileName, PreserveNewline); }

void TFileMemo::SetFileName(const std::string& AFileName) {
  FFileName = AFileName;
  TTabSheet* Sheet = TabSheet();
  if (!FFileName.empty()) {
    if (Sheet) Sheet->SetCaption(ExtractFileName(FFileName));
    return;
  }
  if (Sheet) {
    Sheet->SetCaption("");
    std::string Candidate = "[Untitled]";
    for (int N = 1; MainText().TabWithName(Candidate); ++N) Candidate = Format("[Untitled %d]", N);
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
  if (LastFileAge != -1 && ChangedOnDisk(FileStampOf(FFileName)) &&
      MessageDlg(FFileName + " on disk has changed. Overwrite it?", mtWarning, {mbYes, mbNo}) != mrYes)
    throw EAbort();
  SaveToFile(FFileName);
  ResetModified();
}

void TFileMemo::SaveToFile(const std::string& AFileName) {
  Lines().SaveToFileEnh(AFileName, MainText().KeepBackupChecked(), AlienNewline);
}

TFileMemo* TFileMemo::OtherMemoWithFileName(const std::string& Name) const {
  TTabbedMainText& Form = MainText();
  TPageControl& Pages = *Form.PageControl;
  for (int32_t I = 0; I < Pages.PageCount(); ++I) {
    TFileMemo* Memo = Form.MemoOf(Pages.Pages(I));
    if (Memo && Memo != this && Memo->FileName() == Name) return Memo;
  }
  return nullptr;
}

void TFileMemo::SaveAs() {
  TTabbedMainText& Form = MainText();
  TSaveDialog& Dialog = *Form.SaveDialog;
  const std::string LastChosen = Dialog.FileName();
  Dialog.SetFilter(Form.OpenDialog->Filter());
  Dialog.SetFilterIndex(Form.OpenDialog->FilterIndex());
  Dialog.SetDefaultExt(ExtractFileExt(LastChosen));
  Dialog.SetFileName(FFileName);
  if (!Dialog.Execute()) {
    Dialog.SetFileName(LastChosen);
    return;
  }
  const std::string Chosen = Dialog.FileName();
  // A file is open in one tab at most: the other tab holding the chosen file goes, and its
  // unsaved changes only with the user's consent.
  TFileMemo* Other = OtherMemoWithFileName(ExpandFileName(Chosen));
  if (Other && Other->Lines().Modified() &&
      MessageDlg(Format("File %s is already open in another window, and has been modified. Continue?", Chosen.c_str()),
                 mtWarning, {mbYes, mbNo}) != mrYes)
    return;
  SaveToFile(Chosen);
  SetFileName(Chosen);
  ResetModified();
  if (Other) Other->Close();
  TTabSheet* Sheet = TabSheet();
  if (Sheet && Form.PageControl->ActivePage() == Sheet) Form.SwitchToSheet(Sheet);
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

void TFileMemo::Close() {
  TTabbedMainText& Form = MainText();
  TTabSheet* Sheet = TabSheet();
  TPageControl& Pages = *Form.PageControl;
  if (Pages.ActivePage() == Sheet) {
    int32_t Index = Sheet->PageIndex();
    int32_t Neighbour = Index > 0 ? Index - 1 : Index + 1;
    if (Neighbour < Pages.PageCount()) Form.SwitchToSheet(Pages.Pages(Neighbour));
  }
  delete Sheet;
}
