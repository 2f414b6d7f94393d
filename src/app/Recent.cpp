// TRecentFiles: the most recently closed files as numbered menu entries, kept in the settings file.
#include "app/Recent.h"

#include "app/SettingsFile.h"
#include "platform/Menus.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// Keeps a list of file names, newest first, and mirrors it into menu items placed right after the
// item FAddAfter. Changes to the list go through AddAll, which reuses the items made earlier, or
// only sets AddAllPending when there is no place in a menu yet or a click is being handled;
// DoPendingUpdate catches up later. Each item's tag is its index in FFiles, which is how
// MenuClicked finds the name. The list is read by LoadFromRegistry and merged back into the
// settings file on destruction.
bool SameFileName(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
         });
}

bool Listed(const std::vector<std::string>& List, const std::string& Name) {
  return std::any_of(List.begin(), List.end(), [&](const std::string& S) { return SameFileName(S, Name); });
}

// The file names of a section's "Key=Value" lines; lines with nothing after "=" are skipped.
std::vector<std::string> NamesOf(const std::vector<std::string>& Lines) {
  std::vector<std::string> Names;
  for (const std::string& L : Lines) {
    size_t Eq = L.find('=');
    // Only the first "=" divides, so "F0=/a=b.txt" gives "/a=b.txt". Of names that differ only in
    // letter case the first one stays.
    if (Eq != std::string::npos && Eq + 1 < L.size() && !Listed(Names, L.substr(Eq + 1))) Names.push_back(L.substr(Eq + 1));
  }
  return Names;
}

}  // namespace

std::string RecentCaption(int32_t Index, const std::string& FileName) {
  // Built by appending: GCC 12 at -O3 misreads "text" + a temporary as an overlapping copy.
  if (Index < 9) return std::string("&").append(std::to_string(Index + 1)).append(" ").append(FileName);
  if (Index == 9) return "1&0 " + FileName;
  return FileName;
}

TRecentFiles::TRecentFiles(TComponent* AOwner) : TComponent(AOwner) {}

TRecentFiles::~TRecentFiles() {
  FDestroying = true;
  // An exception leaving a destructor would end the program, so it stops here.
  try {
    SaveToRegistry();
  } catch (const std::exception& E) {
    std::fprintf(stderr, "quillpad: the recent files were not saved: %s\n", E.what());
  }
}

void TRecentFiles::Loaded() { LoadFromRegistry(); }

void TRecentFiles::SetAddAfter(TMenuItem* Value) {
  // The old items go first, since they sit in the menu of the previous FAddAfter.
  RemoveAll();
  FAddAfter = Value;
  // The item is not owned here; this request lets Notification clear the pointer when it is freed.
  if (Value) Value->FreeNotification(this);
  AddAll();
}

void TRecentFiles::SetMaxItems(int32_t Value) {
  FMaxItems = std::max(Value, 0);
  // The list is newest first, so the cut drops the oldest names.
  if (FFiles.size() > static_cast<size_t>(FMaxItems)) FFiles.resize(static_cast<size_t>(FMaxItems));
  AddAll();
}

void TRecentFiles::SetInsertSeparator(bool Value) {
  FInsertSeparator = Value;
  AddAll();
}

// An untitled document has nothing to open again.
void TRecentFiles::AddItem(const std::string& FileName) {
  if (FileName.empty()) return;
  std::erase_if(FFiles, [&](const std::string& S) { return SameFileName(S, FileName); });
  FFiles.insert(FFiles.begin(), FileName);
  // Called with the unchanged limit for its side effects: it trims the list and updates the menu.
  SetMaxItems(FMaxItems);
}

bool TRecentFiles::SetupOK() {
  if (FDestroying || !FAddAfter || !FAddAfter->Parent()) return false;
  ParentMenu = FAddAfter->Parent();
  // Worked out anew each time, as the menu may have gained or lost items above.
  Base = FAddAfter->MenuIndex() + 1;
  return true;
}

void TRecentFiles::AddAll() {
  if (!SetupOK() || FInClick > 0) {
    AddAllPending = true;
    return;
  }
  AddAllPending = false;
  for (size_t I = 0; I < FFiles.size(); ++I) {
    // Items are made only when the list outgrows them. With Base 5, the third goes to position 7
    // and pushes an existing separator down.
    if (I == FEntries.size()) {
      auto* Item = new TMenuItem(this);
      Item->SetTag(static_cast<int64_t>(I));
      Item->OnClick = [this](TObject* Sender) { MenuClicked(Sender); };
      ParentMenu->Insert(Base + static_cast<int32_t>(I), Item);
      FEntries.push_back(Item);
    }
    std::string Caption = RecentCaption(static_cast<int32_t>(I), FFiles[I]);
    // The handler receives the numbered caption and may replace it.
    if (OnGetDisplayName) OnGetDisplayName(this, FFiles[I], Caption);
    FEntries[I]->SetCaption(Caption);
    FEntries[I]->SetVisible(true);
  }
  // Surplus items are hidden, not deleted: after a list of five shrinks to three, items 3 and 4
  // wait for reuse.
  for (size_t I = FFiles.size(); I < FEntries.size(); ++I) FEntries[I]->SetVisible(false);
  bool Shown = FInsertSeparator && !FFiles.empty();
  if (!FSeparator && Shown) {
    FSeparator = new TMenuItem(this);
    FSeparator->SetCaption("-");
    ParentMenu->Insert(Base + static_cast<int32_t>(FEntries.size()), FSeparator);
  }
  if (FSeparator) FSeparator->SetVisible(Shown);
}

// The loop relies on Notification, which takes each deleted item out of FEntries and clears
// FSeparator; without that it would delete the same item again.
void TRecentFiles::RemoveAll() {
  while (!FEntries.empty()) delete FEntries.back();
  delete FSeparator;
}

void TRecentFiles::DoPendingUpdate() {
  if (AddAllPending) AddAll();
}

void TRecentFiles::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FAddAfter) FAddAfter = nullptr;
  if (AComponent == FSeparator) FSeparator = nullptr;
  std::erase(FEntries, AComponent);
}

void TRecentFiles::LoadFromRegistry() {
  if (!Storing()) return;
  FFiles = NamesOf(GetIniFile(AutoSaveName)->ReadSectionValues(AutoSaveKey));
  if (FFiles.size() > static_cast<size_t>(FMaxItems)) FFiles.resize(static_cast<size_t>(FMaxItems));
  // Taken after the cut and left alone by later edits, so that saving can compare against it.
  FFilesRead = FFiles;
  AddAll();
}

void TRecentFiles::SaveToRegistry() {
  if (!Storing()) return;
  std::unique_ptr<TMyMemIniFile> Ini = GetIniFile(AutoSaveName);
  // Change runs this at once and UpdateFile runs it again on the text then on disk, so it starts
  // from FFiles and File each time. Example: a, b were read, b was dropped and c added, and the
  // disk now has d, a, b. The result is c, a, d: b was known and dropped, d is new.
  Ini->Change([this](TMemIniFile& File) {
    std::vector<std::string> Merged = FFiles;
    for (const std::string& Name : NamesOf(File.ReadSectionValues(AutoSaveKey)))
      if (!Listed(FFilesRead, Name) && !Listed(Merged, Name)) Merged.push_back(Name);
    // A name with a line break cannot be written as one entry; it lives only while the program runs.
    std::erase_if(Merged, [](const std::string& S) { return S.find_first_of("\r\n") != std::string::npos; });
    if (Merged.size() > static_cast<size_t>(FMaxItems)) Merged.resize(static_cast<size_t>(FMaxItems));
    // Otherwise a shorter list would leave old higher-numbered keys behind.
    File.EraseSection(AutoSaveKey);
    for (size_t I = 0; I < Merged.size(); ++I) File.WriteString(AutoSaveKey, std::string("F").append(std::to_string(I)), Merged[I]);
  });
  Ini->UpdateFile();
}

void TRecentFiles::MenuClicked(TObject* Sender) {
  ++FInClick;
  // Counts down on every way out, exceptions included; a count left above zero would block AddAll
  // for good.
  struct TLeave {
    int32_t& Count;
    ~TLeave() { --Count; }
  } Leave{FInClick};
  auto* Item = dynamic_cast<TMenuItem*>(Sender);
  // While an update is pending the menu can show more items than FFiles has names, so the tag is
  // checked.
  if (!Item || Item->Tag() < 0 || static_cast<size_t>(Item->Tag()) >= FFiles.size()) return;
  // A copy, since the erase below destroys the listed string before OnClick needs it.
  std::string FileName = FFiles[static_cast<size_t>(Item->Tag())];
  if (RemoveOnClick) {
    FFiles.erase(FFiles.begin() + Item->Tag());
    // FInClick is above zero here, so this only marks the update as pending and leaves the clicked
    // item alone while its handler runs.
    AddAll();
  }
  if (OnClick) OnClick(this, FileName);
}
