// The widget set's side of menus, tool bars and file dialogs: native handles and dialog parameters.
#pragma once

#include "base/Types.h"
#include "platform/WidgetSet.h"

#include <cstdint>
#include <string>
#include <vector>

// The native side of a menu item. The root item of a menu is the menu itself: a form's menu bar
// or a pop-up menu. Destroying the handle takes the native item out of its menu.
class TWSMenuItem {
public:
  virtual ~TWSMenuItem() = default;
  // Caption, shortcut, check mark, image, enabled, visible and whether it has sub-items: read
  // again from the item.
  virtual void Update() = 0;
  // Child's native item becomes the sub-item at Index.
  virtual void InsertChild(TWSMenuItem& Child, int32_t Index) = 0;
};

class TWSPopupMenu : public TWSMenuItem {
public:
  // Shows the menu at the screen point; returns at once, the chosen item runs later.
  virtual void Popup(int32_t X, int32_t Y) = 0;
};

// A button of a tool bar, placed by the tool bar's layout. Enabling, visibility and tool tip
// come through the base; the rest through Update.
class TWSToolButton : public TWSWinControl {
public:
  // Image, separator style and the tool bar's flatness: read again.
  virtual void Update() = 0;
};

enum TOpenOption {
  ofOverwritePrompt,
  ofHideReadOnly,
  ofAllowMultiSelect,
  ofPathMustExist,
  ofFileMustExist,
  ofNoReadOnlyReturn,
  ofEnableSizing,
};
using TOpenOptions = TSet<TOpenOption>;

enum TFileDialogKind { fdOpen, fdSave };

struct TFileFilter {
  std::string Name;
  std::vector<std::string> Patterns;  // "*.obs", "*.lin"
  friend bool operator==(const TFileFilter&, const TFileFilter&) = default;
};

// What a file dialog shows.
struct TFileDialogParams {
  TFileDialogKind Kind = fdOpen;
  std::string Title;
  std::vector<TFileFilter> Filters;
  int32_t FilterIndex = 1;  // 1-based
  std::string DefaultExt;   // without the dot
  std::string FileName;
  std::string InitialDir;
  TOpenOptions Options;
};

// What the user chose: absolute names, several only with ofAllowMultiSelect.
struct TFileDialogResult {
  std::vector<std::string> Files;
  int32_t FilterIndex = 1;
};
