// TTabbedMainText: creation, idle status update, activation, closing, loading files and options.
#include "app/TabTextForm.h"

#include "app/CommandLine.h"
#include "app/FileMemo.h"
#include "app/IPCcompat.h"
#include "app/LoadProgress.h"
#include "app/Recent.h"
#include "base/SysUtils.h"
#include "platform/ActnList.h"
#include "platform/Application.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/InputQuery.h"
#include "platform/Menus.h"
#include "platform/ResActn.h"
#include "platform/ToolBar.h"
#include "text/FixFnt.h"

#include <algorithm>
#include <csignal>
#include <utility>

namespace {

const char* const OpenFilter =
    "Text Files (*.txt)|*.txt|Data Files (*.dat)|*.dat|Observations (*.obs, *.lin)|*.obs;*.lin|Fit Files "
    "(*.fit)|*.fit|Population File (*.pop)|*.pop|All Files (*.*)|*.*;*";

// What the line, column, "Modified" and "Recording" panels are fitted to; the last panel
// holds hints and results of any length.
const char* const PanelSamples[] = {"9999999999", "9999", "Modified", "Recording", ""};

enum TPanel { pnLine, pnColumn, pnModified, pnRecording, pnMessage };

}  // namespace

TTabbedMainText::TTabbedMainText(TComponent* AOwner) : TFixForm(AOwner) {
  SetName("TabbedMainText");
  SetCaption("Quillpad");
  SetIconName("quillpad");
  SetBounds(300, 413, 800, 600);
  SetShowHint(true);
  CreateActions();
  CreateMainMenu();
  CreateTabPopupMenu();
  CreateToolBar();
  CreateStatusBar();
  CreatePageControl();
  // The print layout first: the stored font reaches it as the desktop components read it.
  CreatePrintComponents();
  CreateDesktopComponents();
  OpenDialog = new TOpenDialog(this);
  OpenDialog->SetName("OpenDialog");
  OpenDialog->SetFilter(OpenFilter);
  OpenDialog->SetOptions({ofHideReadOnly, ofAllowMultiSelect, ofPathMustExist, ofFileMustExist, ofEnableSizing});
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetName("SaveDialog");
  SaveDialog->SetOptions({ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofNoReadOnlyReturn, ofEnableSizing});
  OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
  OnActivate = [this](TObject* Sender) { FormActivate(Sender); };

  FixupScale(PixelsPerInch(), PixelsPerInch());
  Application->OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
  PageControl->SetOptions({nboShowCloseButtons});
  PageControl->OnCloseTabClicked = [this](TObject* Sender) { PageControlCloseTabClicked(Sender); };
  InitialTabSheet = MakeNewTab();
  MemoOf(InitialTabSheet)->SetFileName("");
  SwitchToSheet(InitialTabSheet);
  // Ctrl+C in the terminal that started the editor ends it.
  std::signal(SIGINT, SIG_DFL);
  Application->OnHint = [this](TObject* Sender) { DisplayHint(Sender); };
  StartMessageService();
  SetAllowDropFiles(true);
  OnDropFiles = [this](TObject* Sender, const std::vector<std::string>& Names) { FormDropFiles(Sender, Names); };
  PageControl->SetTabStop(false);
}

TTabbedMainText::~TTabbedMainText() {
  // No request may reach a window that is going.
  StopMessageService();
  if (Application) {
    Application->OnActivate = nullptr;
    Application->OnHint = nullptr;
  }
  // The documents reach back to the window's menus and page control while they go.
  DestroyComponents();
}

void TTabbedMainText::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomForm::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == InitialTabSheet) InitialTabSheet = nullptr;
}

bool TTabbedMainText::PreserveNewlineChecked() const { return MenuItem("PreserveNewline").Checked(); }
bool TTabbedMainText::SlaveChecked() const { return MenuItem("Slave").Checked(); }

// ---- idle, keys and scaling --------------------------------------------------------------------

void TTabbedMainText::UpdateActions() {
  if (Loading()) return;
  TCustomForm::UpdateActions();
  RecentFiles->DoPendingUpdate();
  TFileMemo* Memo = ActiveMemo();
  if (!Memo) return;
  // The document's input box (a command's console) counts as the document.
  TWinControl* Active = ActiveControl();
  if (Active != Memo && !(Active && Active->Parent() == Memo) && Memo->CanFocus()) SetActiveControl(Memo);
  TStatusPanels& Panels = StatusBar->Panels();
  TCharPoint Caret = Memo->CaretPos();
  Panels[pnLine].SetText(IntToStr(int64_t(Caret.Y) + 1) + " ");
  Panels[pnColumn].SetText(IntToStr(int64_t(Caret.X.V) + 1) + " ");
  Panels[pnModified].SetText(Memo->Lines().Modified() ? "Modified" : "");
  Panels[pnRecording].SetText(Memo->Recording() ? "Recording" : "");
}

// Keys that arrive while a file loads or a long command runs are swallowed, but those that
// cancel a load or ask the command to stop.
bool TTabbedMainText::IsShortCut(uint16_t Key, TShiftState Shift) {
  if (!Loading()) return TCustomForm::IsShortCut(Key, Shift);
  const bool Escape = Key == VK_ESCAPE && Shift.Empty();
  if (Escape) FStopRequested = true;
  if (Escape || ShortCut(Key, Shift) == MenuItem("ClosePageItem").ShortCut()) CancelLoad();
  return true;
}

void TTabbedMainText::ChangeScale(int32_t M, int32_t D) {
  TFixForm::ChangeScale(M, D);
  FixupScale(1, 1);
}

void TTabbedMainText::FixupScale(int32_t, int32_t) {
  PageControl->SetTabWidth(MulDiv(150, ApplicationScale, 100));
  TFontHandle Font = StatusBar->Font().GetHandle();
  StatusBar->SetHeight(Font->TextExtent("Wy").cy + 4);
  TStatusPanels& Panels = StatusBar->Panels();
  for (int32_t I = 0; I < Panels.Count(); ++I)
    Panels[I].SetWidth(std::max(Font->TextExtent(Panels[I].Text()).cx, Font->TextExtent(PanelSamples[I]).cx) + 7);
}

// ---- window events -----------------------------------------------------------------------------

void TTabbedMainText::FormActivate(TObject*) {
  if (FCheckingAges || Loading()) return;
  FCheckingAges = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } Reset{FCheckingAges};
  for (TTabSheet* Sheet : Sheets()) {
    if (!HasSheet(Sheet)) continue;
    try {
      MemoOf(Sheet)->CheckAge();
    } catch (...) {
      Application->HandleException(this);
    }
  }
}

void TTabbedMainText::FormCloseQuery(TObject*, bool& CanClose) {
  if (Loading()) {
    // A load is cancelled, and those waiting for it dropped; documents being reordered are
    // asked about once that is done.
    CancelLoad();
    FPendingLoads.clear();
    FCloseWhenIdle = true;
    CanClose = false;
    return;
  }
  CanClose = true;
  for (int32_t I = PageControl->PageCount() - 1; I >= 0 && CanClose; --I) {
    I = std::min(I, PageControl->PageCount() - 1);
    MemoOf(PageControl->Pages(I))->QueryClose(CanClose);
  }
}

void TTabbedMainText::FormDropFiles(TObject*, const std::vector<std::string>& FileNames) { LoadFiles(FileNames); }

void TTabbedMainText::DisplayHint(TObject*) { SetStatusMessage(Application->Hint()); }

void TTabbedMainText::SetStatusMessage(const std::string& Text) { StatusBar->Panels()[pnMessage].SetText(Text); }

bool TTabbedMainText::ExecuteAction(TBasicAction& Action) {
  auto* Result = dynamic_cast<TResultAction*>(&Action);
  if (!Result || !Result->Control() || Result->Control() != ActiveMemo()) return TCustomForm::ExecuteAction(Action);
  SetStatusMessage(Result->Hint());
  return true;
}

void TTabbedMainText::StatusBarDblClick(TObject*) {
  TFileMemo* Memo = ActiveMemo();
  if (!Memo) return;
  TStatusPanels& Panels = StatusBar->Panels();
  int32_t X = FLastMouseX - Panels[pnLine].Width() - Panels[pnColumn].Width();
  if (X <= 0) return;
  X -= Panels[pnModified].Width();
  if (X < 0)
    Memo->Lines().SetModified(!Memo->Lines().Modified());
  else if (X < Panels[pnRecording].Width())
    Action("TextRecordMacro").Execute();
}

// ---- commands ----------------------------------------------------------------------------------

// Not while a file loads: the document being loaded has no file to read yet, and another's
// reload would have to wait for the load.
void TTabbedMainText::ReloadItemClick(TObject*) {
  if (TFileMemo* Memo = ActiveMemo(); Memo && !Loading()) Memo->Reload();
}

void TTabbedMainText::SaveAsClick(TObject*) {
  if (TFileMemo* Memo = ActiveMemo()) Memo->SaveAs();
}

void TTabbedMainText::FileExitClick(TObject*) { Close(); }

// The spacing is read completely before any tab changes, so a bad entry changes none. A spacing
// out of range is refused and asked for again.
void TTabbedMainText::SetTabSpacingClick(TObject*) {
  TFileMemo* Memo = ActiveMemo();
  if (!Memo) return;
  std::string Value = IntToStr(Memo->TabSpacing());
  int32_t Spacing;
  for (;;) {
    if (!InputQuery("Set Tab Spacing", "Tab spacing in characters", Value)) return;
    Spacing = StrToInt(Value);
    if (Spacing >= 1 && Spacing <= TLog::MaxTabSpacing) break;
    MessageDlg(Format("The tab spacing must be from 1 to %d characters.", TLog::MaxTabSpacing), mtError, {mbOK});
  }
  for (TTabSheet* Sheet : Sheets()) MemoOf(Sheet)->SetTabSpacing(Spacing);
}

void TTabbedMainText::AlienNewlineClick(TObject*) {
  if (TFileMemo* Memo = ActiveMemo()) Memo->AlienNewline = !Memo->AlienNewline;
  SwitchToSheet(nullptr);
}

void TTabbedMainText::SetDefaultExt(const std::string& Ext) { ::SetDefaultExt(*OpenDialog, Ext); }

// ---- loading -----------------------------------------------------------------------------------

// One file at a time: a new tab asked for while another file loads waits for that load.
bool TTabbedMainText::LoadFile(const std::string& FileName, TFileMemo* Memo, int32_t Line) {
  // No name is no file: the current directory would be taken for it.
  if (FileName.empty()) return false;
  if (Loading()) {
    if (!Memo) FPendingLoads.push_back({FileName, Line});
    return false;
  }
  auto ShowLine = [Line](TFileMemo& Shown) {
    if (Line > 0) Shown.ChangeCaretPos(Shown.CaretPos().X, Line - 1, false);
  };
  if (!FileName.empty() && (FileName.back() == '/' || DirectoryExists(FileName))) {
    MessageDlg(FileName + " is a directory", mtInformation, {mbOK});
    return false;
  }
  const std::string FullName = ExpandFileName(FileName);
  if (TTabSheet* Open = TabWithFileName(FullName)) {
    SwitchToSheet(Open);
    ShowLine(*MemoOf(Open));
    return false;
  }
  if (!Memo && !FileExists(FileName)) {
    if (MessageDlg(Format("File %s does not exist. Create?", FileName.c_str()), mtWarning, {mbYes, mbNo}) == mrNo)
      return false;
    Memo = MakeNewMemo();
    Memo->SetFileName(FullName);
    Memo->ResetModified();
  } else {
    bool MadeHere = !Memo;
    if (MadeHere) Memo = MakeNewMemo();
    // Named and in front from the start: its first lines show while the rest loads.
    Memo->SetFileName(FullName);
    SwitchToSheet(Memo->TabSheet());
    try {
      Memo->LoadFile(FileName, PreserveNewlineChecked());
    } catch (...) {
      // The tab stays, empty; it is named like any untitled document rather than left blank.
      if (MadeHere) Memo->SetFileName("");
      SwitchToSheet(Memo->TabSheet());
      throw;
    }
  }
  Memo->SetCaretPos({CharX(0), 0});
  Memo->SetAreaSelected(false);
  ShowLine(*Memo);
  InitialTabSheet = nullptr;
  SwitchToSheet(Memo->TabSheet());
  // What was read may mix the file before and after a change made while it loaded.
  Memo->CheckAge();
  return true;
}

bool TTabbedMainText::CancelLoad() { return FLoadScope && FLoadScope->Cancel(); }

void TTabbedMainText::HoldInput(bool Hold) {
  PageControl->SetEnabled(!Hold);
  ToolBar->SetEnabled(!Hold);
  TMenuItem& Top = MainMenu->Items();
  for (int32_t I = 0; I < Top.Count(); ++I) Top.Items(I)->SetEnabled(!Hold);
  HoldPreviewInput(Hold);
}

void TTabbedMainText::LoadCancelled(TFileMemo* Memo) {
  for (TTabSheet* Sheet : Sheets())
    if (MemoOf(Sheet) == Memo) {
      Memo->Close();
      break;
    }
  if (std::exchange(FCloseWhenIdle, false)) Close();
}

void TTabbedMainText::LoadFiles(const std::vector<std::string>& FileNames) {
  std::vector<TFileAtLine> Files;
  for (const std::string& Name : FileNames) Files.push_back({Name, 0});
  LoadFiles(Files);
}

void TTabbedMainText::LoadFiles(const std::vector<TFileAtLine>& Files) {
  for (const TFileAtLine& File : Files) {
    try {
      LoadFile(File.FileName, nullptr, File.Line);
    } catch (...) {
      Application->HandleException(this);
    }
  }
}
