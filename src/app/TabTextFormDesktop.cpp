// TTabbedMainText: the parts that reach the desktop and the user's home: the about box's project
// and the recent files.
#include "app/BuildInfo.h"
#include "app/ProjAbout.h"
#include "app/Recent.h"
#include "app/TabTextForm.h"
#include "platform/Menus.h"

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

  RecentFiles = new TRecentFiles(this);
  RecentFiles->SetName("RecentFiles");
  RecentFiles->AutoSaveName = "Slave";
  RecentFiles->OnClick = [this](TObject* Sender, const std::string& Name) { MRUFileListMRUItemClick(Sender, Name); };
  RecentFiles->SetAddAfter(&MenuItem("FileSeparatorItem"));
  RecentFiles->Loaded();
}

void TTabbedMainText::MRUFileListMRUItemClick(TObject*, const std::string& AFilename) { LoadFile(AFilename, nullptr); }

void TTabbedMainText::AboutClick(TObject*) { Project->Execute(""); }
