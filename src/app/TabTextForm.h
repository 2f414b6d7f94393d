// TTabbedMainText: the editor's main window with its menus, actions, tool bar, tabs and status bar.
#pragma once

#include "app/DocumentHost.h"
#include "app/IPCOpenFiles.h"
#include "platform/FixForm.h"
#include "text/DeTabStringList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TAction;
class TActionList;
class TFileMemo;
class TFixedFontDialog;
class TImageList;
class TLoadScope;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TPageControl;
class TPopupMenu;
class TProject;
class TRecentFiles;
class TSaveDialog;
class TStatusBar;
class TTabSheet;
class TTextPrintPreview;
class TToolBar;

class TTabbedMainText : public TFixForm, public TDocumentHost {
public:
  explicit TTabbedMainText(TComponent* AOwner);
  ~TTabbedMainText() override;

  // Documents and tabs ----------------------------------------------------------------------
  // A tab for a new document, not yet captioned nor shown: the empty, unchanged start-up tab
  // while there is one, else a new last tab.
  TTabSheet* MakeNewTab();
  TFileMemo* MakeNewMemo();
  TFileMemo* MemoOf(TTabSheet* TabSheet) const;
  // The active tab's document; none while there is no tab.
  TFileMemo* ActiveMemo() const;
  // First tab whose caption equals TabName, ignoring ASCII case.
  TTabSheet* TabWithName(const std::string& TabName) const;
  // First tab whose document has that file, by the rule of SameFile; none for an empty name.
  TTabSheet* TabWithFileName(const std::string& FileName) const;
  // Makes TabSheet active (none: keeps the active one) and shows it.
  void SwitchToSheet(TTabSheet* TabSheet);
  void TabSheetShow(TObject* Sender);
  // Closes one document, asking about unsaved changes; the last tab leaves a fresh start-up tab.
  void CloseMemo(TFileMemo* Memo);
  // Opens FileName in a tab (Memo: none), or shows its tab when it is open; false when nothing
  // was opened (always for an empty name). Asked while another file loads, a new tab's file is
  // opened once that load ends. Line (1-based, 0: none) puts the caret on that line, keeping
  // its column.
  bool LoadFile(const std::string& FileName, TFileMemo* Memo, int32_t Line = 0);
  // Each name through LoadFile; a failure is shown and the next name still loads.
  void LoadFiles(const std::vector<std::string>& FileNames);
  struct TFileAtLine {
    std::string FileName;
    int32_t Line;
  };
  void LoadFiles(const std::vector<TFileAtLine>& Files);
  // A tab "[stdin]" that fills from standard input as data arrives (TabTextFormStreams.cpp).
  // A terminal or a closed descriptor is refused with a message.
  void OpenStandardInput();
  // A tab titled with Command that runs it through "/bin/sh -c" in Directory (empty: the
  // current one), with its output appended and the input box sending lines to it.
  void RunCommand(const std::string& Command, const std::string& Directory);
  // Chooses the Open dialog's file type from an extension such as ".dat".
  void SetDefaultExt(const std::string& Ext);

  // Commands --------------------------------------------------------------------------------
  void TabbedNewExecute(TObject* Sender);
  void TabbedOpenExecute(TObject* Sender);
  void TabbedSaveExecute(TObject* Sender);
  void TabbedSaveUpdate(TObject* Sender);
  void TabbedSaveAllExecute(TObject* Sender);
  void TabbedSaveAllUpdate(TObject* Sender);
  void SaveAllItemClick(TObject* Sender);
  void ReloadItemClick(TObject* Sender);
  void SaveAsClick(TObject* Sender);
  void FileExitClick(TObject* Sender);
  void SetTabSpacingClick(TObject* Sender);
  void AlienNewlineClick(TObject* Sender);
  // Enables Copy Squashed Table while the active document has a selection.
  void SpecialClick(TObject* Sender);
  // The selected text read as a table, and on the clipboard as label and entry lines.
  void CopySquashedTableItemClick(TObject* Sender);
  // The Paste Special sub-menu, as it opens: one entry for each format the clipboard offers.
  void PasteSpecialItemClick(TObject* Sender);
  // An entry of that sub-menu: its format's bytes as text, or the listing of a ZIP archive.
  void PasteSpecial(TObject* Sender);
  void AboutClick(TObject* Sender);
  // Options > Font...: the shared font of every document.
  void FontItemClick(TObject* Sender);
  void FixedFontDialogChange(TObject* Sender);
  // An item of Options > Text Size, whose tag is the percentage.
  void ChangeZoom(TObject* Sender);
  // The print dialog for the active document, then its pages (TabTextFormPrint.cpp).
  void PrintClick(TObject* Sender);
  void PrintPreviewClick(TObject* Sender);
  // Memo's print dialog, then its pages with progress; Escape stops the print and drops its job.
  void PrintWithProgress(TFileMemo& Memo);
  void MRUFileListMRUItemClick(TObject* Sender, const std::string& AFilename);
  // The file named at the active document's caret: as written when it exists, else beside the
  // document's file when it exists there, else as written after an error box. Empty: no name.
  std::string FileAtCursor();
  void EditFileAtCursorClick(TObject* Sender);
  void StartFileatCursorClick(TObject* Sender);
  // Starts another editor that offers to open a file of the active document's type.
  void AnotherClick(TObject* Sender);
  // Asks for a command line and runs it in the active document's directory.
  void RunCommandItemClick(TObject* Sender);
  void ClosePageItemClick(TObject* Sender);
  void CloseAllOtherPagesItemClick(TObject* Sender);
  void TabPopupMenuPopup(TObject* Sender);
  void TabPopupMenuClick(TObject* Sender);
  void PageControlCloseTabClicked(TObject* Sender);
  void PageControlMouseDown(TObject* Sender);
  void PageControlMouseMove(TObject* Sender, int32_t X, int32_t Y);
  void PageControlMouseLeave(TObject* Sender);

  // Window events ---------------------------------------------------------------------------
  void FormActivate(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormDropFiles(TObject* Sender, const std::vector<std::string>& FileNames);
  void DisplayHint(TObject* Sender);
  void StatusBarDblClick(TObject* Sender);
  void UpdateActions() override;
  bool IsShortCut(uint16_t Key, TShiftState Shift) override;
  void ChangeScale(int32_t M, int32_t D) override;
  // Fits the tab width and the status panels to the text size.
  void FixupScale(int32_t M, int32_t D);

  // True while a document reads its file; commands leave the documents alone meanwhile.
  bool Loading() const { return FLoading > 0; }
  // Ends the load under way once the events being handled return (Escape, Close Page, closing
  // the window): its tab closes. False when no load but a long command runs, which goes on.
  bool CancelLoad();
  // Milliseconds a load runs before its progress shows and the window handles events again.
  int64_t LoadProgressDelay = 500;
  // Milliseconds a load runs before its first lines show and the window holds its input: one that
  // ends sooner shows whole at its end, without the menus and tool bar being dimmed and restored
  // and the document drawn twice.
  static constexpr int64_t FirstScreenDelay = 25;
  // The last status panel: hints, results and progress.
  void SetStatusMessage(const std::string& Text);
  // Takes the result message (TResultAction) of the active document into the last status panel.
  bool ExecuteAction(TBasicAction& Action) override;

  // What its documents ask of the window ------------------------------------------------------
  bool KeepBackup() const override;
  std::unique_ptr<TLoadTicket> BeginLoad(TFileMemo& Memo, const std::string& FileName) override;
  std::unique_ptr<TLoadTicket> BeginCommand(TFileMemo& Memo, const std::string& Activity) override;
  bool CaptionTaken(const std::string& Caption) const override;
  TFileMemo* DocumentWithFileName(const std::string& FileName, const TFileMemo* Except) const override;
  bool AskSaveName(const TFileMemo& Memo, std::string& Chosen) override;
  void DocumentRenamed(TFileMemo& Memo) override;
  void CloseDocument(TFileMemo& Memo) override;

  // Requests of master programs ---------------------------------------------------------------
  // Handles one message of the message server, if one is waiting.
  void IPChandler(TObject* Sender);
  // Saves every modified document while the Slave option is checked; false when one has no
  // name, changed on disk since it was read, or fails to save (no message is shown).
  bool TryAndSaveAll();

  // Options read when they are used.
  bool PreserveNewlineChecked() const;
  bool SlaveChecked() const;

  TPageControl* PageControl = nullptr;
  TStatusBar* StatusBar = nullptr;
  TToolBar* ToolBar = nullptr;
  TMainMenu* MainMenu = nullptr;
  TPopupMenu* TabPopupMenu = nullptr;
  TActionList* ActionList = nullptr;
  TImageList* Images = nullptr;
  TOpenDialog* OpenDialog = nullptr;
  TSaveDialog* SaveDialog = nullptr;
  // The build's identity, shown by Help > About.
  TProject* Project = nullptr;
  // The File menu's most recently closed files, kept in $HOME/.Slave.
  TRecentFiles* RecentFiles = nullptr;
  // The font every document shows its text in.
  TFixedFontDialog* FixedFontDialog = nullptr;
  // Lays out and prints the active document.
  TTextPrintPreview* TextPrintPreview = nullptr;
  // The empty untitled tab the next new or opened document takes over; none once a file was
  // opened, until the last tab closes.
  TTabSheet* InitialTabSheet = nullptr;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  // Built from the tables of TabTextFormMenus.cpp.
  void CreateActions();
  void CreateMainMenu();
  void CreateToolBar();
  void CreateTabPopupMenu();
  void CreateStatusBar();
  void CreatePageControl();
  // The about box's project, the recent files, the font and the text size (TabTextFormDesktop.cpp).
  void CreateDesktopComponents();
  void CreatePrintComponents();
  TMenuItem& MenuItem(const std::string& Name) const;
  TAction& Action(const std::string& Name) const;
  // Makes the Paste Special entries those of Formats; with none, one disabled entry says so, so
  // that the sub-menu stays a sub-menu.
  void ShowPasteFormats(std::vector<std::string> Formats);
  // Every tab's document, first to last, at the time of the call.
  std::vector<TTabSheet*> Sheets() const;
  bool HasSheet(const TTabSheet* Sheet) const;

  // Without remote control when the server cannot start: the user is told why, once.
  void StartMessageService();
  void StopMessageService();
  // For the receiving thread, which answers while the main thread is held up.
  void PublishOpenFiles();
  void BringToFront();

  friend class TLoadScope;
  // While a load or long command handles events: nothing but its cancelling takes input.
  void HoldInput(bool Hold);
  // The print preview, when its Print button is what runs, holds its input as the window does.
  void HoldPreviewInput(bool Hold);
  // A long command's progress or outcome: in the status bar, and in the print preview shown
  // above the window.
  void ShowCommandStatus(const std::string& Text);
  // After a cancelled load has unwound: its tab closes, and the window when that was asked.
  void LoadCancelled(TFileMemo* Memo);
  // Opens the files asked for while another loaded, unless the window is closing.
  void LoadPending();
  std::vector<TFileAtLine> FPendingLoads;
  int FLoading = 0;
  TLoadScope* FLoadScope = nullptr;
  // The window was asked to close while a load or long command ran: it closes when that ends.
  bool FCloseWhenIdle = false;
  bool FStopRequested = false;  // Escape was pressed during the running long command
  int32_t FLastMouseX = 0;
  // Activation runs while a reload question is open; one round of questions at a time.
  bool FCheckingAges = false;
  TOpenFileNames FOpenFileNames;
  int FPublishIdleId = 0;
  // The formats the Paste Special entries stand for, by their tags.
  std::vector<std::string> FPasteFormats;
  // The active document's lines as the print layout reads them, while it prints.
  TDeTabStringList FPrintLines{nullptr};
};
