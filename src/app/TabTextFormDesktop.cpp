// TTabbedMainText: the parts that reach the desktop and the user's home: the about box's project,
// the recent files, the document font and the text size.
#include "app/BuildInfo.h"
#include "app/FileMemo.h"
#include "app/FxFntDlg.h"
#include "app/ProjAbout.h"
#include "app/Recent.h"
#include "app/TabTextForm.h"
#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "platform/ComCtrls.h"
#include "platform/Menus.h"
#include "platform/WCompat.h"
#include "printing/TextPrintPreview.h"
#include "text/FixFnt.h"

// Builds the about box, the recent-file list and the font dialog, and connects them to menu items
// it looks up by name, so the main menu has to exist first: MenuItem throws when a name is
// missing. From then on a new font goes out to each open document and to the print preview, while
// a chosen text size travels as a percentage in the clicked item's tag.
void TTabbedMainText::CreateDesktopComponents() {
  Project = new TProject(this);
  Project->SetName("Project");
  Project->Productname = "Quillpad";
  Project->Version = BuildVersion();
  Project->Build = BuildNumber();
  Project->BuildDate = BuildDate();
  Project->Description = "Tabbed Editor that saves files when requested by other applications";
  Project->Copyright = "Copyright (c) the Quillpad developers";
  Project->Comment = "<Comment>";
  Project->Company = "<Name of your company>";
  MenuItem("About").OnClick = [this](TObject* Sender) { AboutClick(Sender); };
  AdjustMainMenu(MainMenu, [this](TObject* Sender) { AboutClick(Sender); });

  RecentFiles = new TRecentFiles(this);
  RecentFiles->SetName("RecentFiles");
  RecentFiles->AutoSaveName = "Slave";
  RecentFiles->OnClick = [this](TObject* Sender, const std::string& Name) { MRUFileListMRUItemClick(Sender, Name); };
  RecentFiles->SetAddAfter(&MenuItem("FileSeparatorItem"));
  RecentFiles->Loaded();

  FixedFontDialog = new TFixedFontDialog(this);
  FixedFontDialog->SetName("FixedFontDialog");
  FixedFontDialog->OnChange = [this](TObject* Sender) { FixedFontDialogChange(Sender); };
  FixedFontDialog->AutoSaveName = "Slave";
  FixedFontDialog->LoadFromSettings();
  MenuItem("FontItem").OnClick = [this](TObject* Sender) { FontItemClick(Sender); };
  TMenuItem& Sizes = MenuItem("TextSizeItem");
  for (int32_t I = 0; I < Sizes.Count(); ++I) {
    TMenuItem& Item = *Sizes.Items(I);
    // The caption is data here: "125%" is cut at the percent sign and gives tag 125. A new size in
    // the menu table must therefore start with a whole number.
    Item.SetTag(StrToInt(Item.Caption().substr(0, Item.Caption().find('%'))));
    Item.OnClick = [this](TObject* Sender) { ChangeZoom(Sender); };
  }
}

// A document that is loading is left alone: both commands wait until it is done.
void TTabbedMainText::FontItemClick(TObject*) {
  if (Loading()) throw EAbort();
  FixedFontDialog->Execute();
}

void TTabbedMainText::FixedFontDialogChange(TObject*) {
  for (TTabSheet* Sheet : Sheets()) MemoOf(Sheet)->SetFixedFont(FixedFontDialog->FixedFont());
  // The preview has a font of its own, so without this copy the pages would keep the earlier one.
  FixedFontDialog->FixedFont().CopyTo(TextPrintPreview->Font());
}

void TTabbedMainText::ChangeZoom(TObject* Sender) {
  if (Loading()) throw EAbort();
  // A Sender that is not a menu item has no percentage to offer and changes nothing.
  if (auto* Item = dynamic_cast<TMenuItem*>(Sender)) ChangeApplicationScale(static_cast<int32_t>(Item->Tag()));
}

// With no memo given, LoadFile picks the tab itself, or shows the one that already has the file.
void TTabbedMainText::MRUFileListMRUItemClick(TObject*, const std::string& AFilename) { LoadFile(AFilename, nullptr); }

void TTabbedMainText::AboutClick(TObject*) { Project->Execute(""); }
