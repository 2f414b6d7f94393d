// TImageList: square images of one size addressed by index, drawn by the widget set from themed icons.
#include "platform/ImgList.h"

int32_t TImageList::AddIconName(const std::string& Name) {
  FIconNames.push_back(Name);
  return Count() - 1;
}

std::string TImageList::IconName(int32_t Index) const {
  return Index >= 0 && Index < Count() ? FIconNames[static_cast<size_t>(Index)] : std::string();
}

void AddStockImages(TImageList& List) {
  // Freedesktop icon names; the theme has no "save all", so it shows the save-as picture.
  static const char* const Names[] = {
      "edit-cut",    "edit-copy",   "edit-paste",        "edit-undo",
      "edit-redo",   "edit-clear",  "document-new",      "document-open",
      "document-save", "document-print-preview", "",     "",
      "edit-find",   "go-down",     "document-print",    "",
      "",            "",            "document-save-as",  "view-sort-ascending",
      "view-sort-descending",
  };
  for (const char* Name : Names) List.AddIconName(Name);
}
