// TRecentFiles: the most recently closed files as numbered menu entries, kept in the settings file.
#pragma once

#include "platform/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TMenuItem;

using TRecentClickEvent = std::function<void(TObject* Sender, const std::string& FileName)>;
using TRecentDisplayNameEvent = std::function<void(TObject* Sender, const std::string& FileName, std::string& Caption)>;

class TRecentFiles : public TComponent {
public:
  explicit TRecentFiles(TComponent* AOwner);
  // Writes the list (SaveToRegistry); a failure is shown on standard error, as the window is
  // going and no box can show it.
  ~TRecentFiles() override;

  // Reads the list once the component is set up.
  void Loaded();

  TMenuItem* AddAfter() const { return FAddAfter; }
  void SetAddAfter(TMenuItem* Value);
  std::string AutoSaveName = "";
  std::string AutoSaveKey = "MRU Items";
  const std::vector<std::string>& Files() const { return FFiles; }
  int32_t MaxItems() const { return FMaxItems; }
  void SetMaxItems(int32_t Value);
  bool RemoveOnClick = true;
  bool InsertSeparator() const { return FInsertSeparator; }
  void SetInsertSeparator(bool Value);
  int32_t nRecentFileItems() const { return static_cast<int32_t>(FEntries.size()); }
  TRecentClickEvent OnClick;
  TRecentDisplayNameEvent OnGetDisplayName;

  // FileName to the top (a name already listed, in any letter case, moves there); empty names
  // are not listed.
  void AddItem(const std::string& FileName);
  void AddAll();
  void RemoveAll();
  void DoPendingUpdate();
  void LoadFromRegistry();
  // Merges with what another editor wrote since the list was read: its new entries follow ours.
  void SaveToRegistry();
  void MenuClicked(TObject* Sender);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  bool SetupOK();
  bool Storing() const { return !AutoSaveName.empty() && !AutoSaveKey.empty(); }

  TMenuItem* FAddAfter = nullptr;
  std::vector<std::string> FFiles;
  // The list as read, to tell entries another editor added from ones this one dropped.
  std::vector<std::string> FFilesRead;
  int32_t FMaxItems = 5;
  bool FInsertSeparator = true;
  // The entry items made so far, in list order, and the separator after them.
  std::vector<TMenuItem*> FEntries;
  TMenuItem* FSeparator = nullptr;
  int32_t Base = 0;
  TMenuItem* ParentMenu = nullptr;
  int32_t FInClick = 0;
  bool AddAllPending = false;
  bool FDestroying = false;
};

// The menu caption of list entry Index: "&1 " to "&9 ", "1&0 ", then no prefix.
std::string RecentCaption(int32_t Index, const std::string& FileName);
