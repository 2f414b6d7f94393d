// The main window's tabs: making, finding, showing and closing them, their menu, New/Open/Save/Save All.
#include "app/TabTextForm.h"

#include "app/FileMemo.h"
#include "app/FxFntDlg.h"
#include "app/TextCase.h"
#include "base/SysUtils.h"
#include "platform/ActnList.h"
#include "platform/ComCtrls.h"
#include "platform/FileDialogs.h"
#include "platform/Menus.h"

#include <algorithm>

// Keeps one text memo in each tab sheet and routes the window's tab actions to it. MakeNewTab
// builds the sheet and memo, MemoOf finds the memo again, and SwitchToSheet activates a page and
// has TabSheetShow bring the hint, focus, menu check and window title into line with it. Closing
// goes through the memo's QueryClose; CloseMemo then puts an empty tab in place of the last one.
// Loops that may close tabs walk the copied list from Sheets and test HasSheet before using an
// entry.
TTabSheet* TTabbedMainText::MakeNewTab() {
  if (InitialTabSheet) {
    TFileMemo* Initial = MemoOf(InitialTabSheet);
    // An initial tab with no lines and no changes is handed out again, so callers may get an
    // existing sheet rather than a new one.
    if (!Initial->Lines().Modified() && Initial->Lines().Count() == 0) return InitialTabSheet;
  }
  auto* Sheet = new TTabSheet(this);
  Sheet->OnShow = [this](TObject* Sender) { TabSheetShow(Sender); };
  Sheet->SetTabStop(false);
  auto* Memo = new TFileMemo(Sheet, *this);
  Memo->SetAlign(alClient);
  Memo->SetBevelOuter(bvLowered);
  Memo->SetWantTabs(true);
  Memo->SetHideSelection(false);
  Memo->SetFixedFont(FixedFontDialog->FixedFont());
  // Scales by the ratio of the window's pixels per inch to 96: at 144 the memo grows by 144/96,
  // one and a half times.
  Memo->ChangeScale(PixelsPerInch(), 96);
  Memo->SetParent(Sheet);
  Sheet->SetPageControl(PageControl);
  return Sheet;
}

TFileMemo* TTabbedMainText::MakeNewMemo() { return MemoOf(MakeNewTab()); }

// Relies on the memo being the sheet's first control. Gives null for a null sheet, an empty one,
// or another kind of control, so callers can pass a failed cast straight in.
TFileMemo* TTabbedMainText::MemoOf(TTabSheet* TabSheet) const {
  if (!TabSheet || TabSheet->ControlCount() == 0) return nullptr;
  return dynamic_cast<TFileMemo*>(TabSheet->Controls(0));
}

TFileMemo* TTabbedMainText::ActiveMemo() const { return MemoOf(PageControl->ActivePage()); }

std::vector<TTabSheet*> TTabbedMainText::Sheets() const {
  std::vector<TTabSheet*> Result;
  for (int32_t I = 0; I < PageControl->PageCount(); ++I) Result.push_back(PageControl->Pages(I));
  return Result;
}

bool TTabbedMainText::HasSheet(const TTabSheet* Sheet) const { return Sheet->Parent() == PageControl; }

TTabSheet* TTabbedMainText::TabWithName(const std::string& TabName) const {
  for (TTabSheet* Sheet : Sheets())
    if (SameText(Sheet->Caption(), TabName)) return Sheet;
  return nullptr;
}

TTabSheet* TTabbedMainText::TabWithFileName(const std::string& FileName) const {
  TFileMemo* Memo = DocumentWithFileName(FileName, nullptr);
  return Memo ? Memo->TabSheet() : nullptr;
}

// TabSheetShow is called outright because the sheet may already be the active page, as when
// MakeNewTab reuses the initial tab. A null sheet just refreshes the current page.
void TTabbedMainText::SwitchToSheet(TTabSheet* TabSheet) {
  if (TabSheet) PageControl->SetActivePage(TabSheet);
  if (TTabSheet* Active = PageControl->ActivePage()) TabSheetShow(Active);
}

void TTabbedMainText::TabSheetShow(TObject* Sender) {
  TFileMemo* Memo = MemoOf(dynamic_cast<TTabSheet*>(Sender));
  if (!Memo) return;
  PageControl->SetHint(Memo->FileName());
  // Focus moves only once the window is visible; sheets can be switched before that.
  if (Visible() && Memo->CanFocus()) Memo->SetFocus();
  MenuItem("AlienNewline").SetChecked(Memo->AlienNewline);
  SetCaption(Memo->FileName().empty() ? "Quillpad" : ExtractFileName(Memo->FileName()) + " - Quillpad");
  PageControl->Invalidate();
}

void TTabbedMainText::CloseMemo(TFileMemo* Memo) {
  bool CanClose = false;
  Memo->QueryClose(CanClose);
  // The page count decides, not CanClose: pages are left both after a refusal and when other
  // documents remain.
  if (PageControl->PageCount() > 0) return;
  InitialTabSheet = MakeNewTab();
  MemoOf(InitialTabSheet)->SetFileName("");
  SwitchToSheet(InitialTabSheet);
}

void TTabbedMainText::PageControlCloseTabClicked(TObject* Sender) {
  CloseMemo(MemoOf(dynamic_cast<TTabSheet*>(Sender)));
  PageControl->Invalidate();
}

void TTabbedMainText::PageControlMouseDown(TObject*) {
  if (TFileMemo* Memo = ActiveMemo(); Memo && Memo->CanFocus()) Memo->SetFocus();
}

void TTabbedMainText::PageControlMouseMove(TObject*, int32_t X, int32_t Y) {
  int32_t Index = PageControl->IndexOfTabAt(X, Y);
  // Away from the tabs the index is negative and the last hint stays.
  if (Index >= 0) PageControl->SetHint(MemoOf(PageControl->Pages(Index))->FileName());
}

void TTabbedMainText::PageControlMouseLeave(TObject*) {
  if (TFileMemo* Memo = ActiveMemo()) PageControl->SetHint(Memo->FileName());
}

// ---- tab pop-up menu ---------------------------------------------------------------------------

namespace {

// A caption shown as it is: "&" is no mnemonic in a file name.
std::string MenuCaptionOf(const std::string& Text) {
  std::string R;
  for (char C : Text) {
    // Doubled, so "R&D.txt" becomes "R&&D.txt" and shows a single "&".
    if (C == '&') R += '&';
    R += C;
  }
  return R;
}

}  // namespace

void TTabbedMainText::TabPopupMenuPopup(TObject*) {
  TMenuItem& Items = TabPopupMenu->Items();
  // Entries after NItem are rebuilt at each pop-up: with NItem at index 4, all from 5 on are
  // deleted, last first, then one is added per page.
  int32_t First = Items.IndexOf(&MenuItem("NItem")) + 1;
  while (Items.Count() > First) delete Items.Items(Items.Count() - 1);
  int32_t Active = PageControl->ActivePageIndex();
  for (int32_t I = 0; I < PageControl->PageCount(); ++I) {
    auto* Item = new TMenuItem(TabPopupMenu);
    Item->SetCaption(MenuCaptionOf(PageControl->Pages(I)->Caption()));
    // The page index, which TabPopupMenuClick reads back to find the sheet.
    Item->SetTag(I);
    Item->SetChecked(I == Active);
    Item->OnClick = [this](TObject* Sender) { TabPopupMenuClick(Sender); };
    Items.Add(Item);
  }
}

void TTabbedMainText::TabPopupMenuClick(TObject* Sender) {
  auto* Item = dynamic_cast<TMenuItem*>(Sender);
  if (Item && Item->Tag() >= 0 && Item->Tag() < PageControl->PageCount())
    SwitchToSheet(PageControl->Pages(static_cast<int32_t>(Item->Tag())));
}

void TTabbedMainText::ClosePageItemClick(TObject*) {
  if (TFileMemo* Memo = ActiveMemo()) CloseMemo(Memo);
}

// From the right, as closing the window does; a Cancel keeps the rest open.
void TTabbedMainText::CloseAllOtherPagesItemClick(TObject*) {
  TTabSheet* Keep = PageControl->ActivePage();
  if (!Keep) return;
  std::vector<TTabSheet*> All = Sheets();
  // Starts true so that the loop is entered; each QueryClose then sets whether it goes on.
  bool CanClose = true;
  for (auto It = All.rbegin(); It != All.rend() && CanClose; ++It)
    if (*It != Keep && HasSheet(*It)) MemoOf(*It)->QueryClose(CanClose);
}

// ---- commands ----------------------------------------------------------------------------------

void TTabbedMainText::TabbedNewExecute(TObject*) {
  TTabSheet* Sheet = MakeNewTab();
  MemoOf(Sheet)->SetFileName("");
  SwitchToSheet(Sheet);
}

void TTabbedMainText::TabbedOpenExecute(TObject*) {
  if (OpenDialog->Execute()) LoadFiles(OpenDialog->Files());
}

void TTabbedMainText::TabbedSaveExecute(TObject*) {
  if (TFileMemo* Memo = ActiveMemo()) Memo->Save();
}

void TTabbedMainText::TabbedSaveUpdate(TObject* Sender) {
  TFileMemo* Memo = ActiveMemo();
  // The cast is to a reference, so a sender that is not an action throws instead of being skipped.
  dynamic_cast<TCustomAction&>(*Sender).SetEnabled(Memo && Memo->Lines().Modified());
}

// Saving under a name may close another tab holding that file, so each tab is looked up again.
void TTabbedMainText::TabbedSaveAllExecute(TObject*) {
  for (TTabSheet* Sheet : Sheets())
    if (HasSheet(Sheet) && MemoOf(Sheet)->Lines().Modified()) MemoOf(Sheet)->Save();
}

void TTabbedMainText::TabbedSaveAllUpdate(TObject* Sender) {
  std::vector<TTabSheet*> All = Sheets();
  // Stops at the first modified document.
  bool AnyModified = std::any_of(All.begin(), All.end(), [this](TTabSheet* S) { return MemoOf(S)->Lines().Modified(); });
  dynamic_cast<TCustomAction&>(*Sender).SetEnabled(SlaveChecked() && AnyModified);
}

void TTabbedMainText::SaveAllItemClick(TObject* Sender) { TabbedSaveAllExecute(Sender); }
