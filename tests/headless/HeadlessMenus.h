// The headless side of menus, tool bars and file dialogs: native menu items as records, scripted file dialogs and text questions.
#pragma once

#include "headless/HeadlessControls.h"
#include "headless/HeadlessFaults.h"
#include "platform/WSMenus.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// A native menu item (or menu bar, or pop-up menu) as the headless widget set keeps it: what it
// last showed and its native sub-items.
class THeadlessMenuItem : public TWSPopupMenu {
public:
  THeadlessMenuItem(TMenuItem& Item, THeadlessFaults& Faults, std::vector<std::string>* PopupLog);
  ~THeadlessMenuItem() override;
  void Update() override;
  void InsertChild(TWSMenuItem& Child, int32_t Index) override;
  void Popup(int32_t X, int32_t Y) override;

  // One line per native sub-item, indented by depth: caption, then shortcut text, "[x]" when
  // checked, "#n" for image n, "(disabled)", "(hidden)"; separators read "-".
  std::string Describe() const;

private:
  void DescribeInto(std::string& Out, int Depth) const;

  TMenuItem& FItem;
  THeadlessFaults& FFaults;
  std::vector<std::string>* FPopupLog;
  THeadlessMenuItem* FParent = nullptr;
  std::vector<THeadlessMenuItem*> FChildren;
  std::string FShown;
};

// The native tree under a menu's root item, as THeadlessMenuItem::Describe gives it.
std::string DescribeNativeMenu(const TMenuItem& Root);

// A tool button's native window: what it last showed, as "-" for a separator, else its icon name
// (or "no image"), followed by " flat" on a flat tool bar.
class THeadlessToolButton : public THeadlessNative<TWSToolButton> {
public:
  THeadlessToolButton(THeadlessControlSide& Side, TToolButton& Button, THeadlessRecord* Parent);
  void Update() override;
  std::string Shown;

private:
  TToolButton& FButton;
};

struct TInputQueryRecord {
  std::string Caption;
  std::string Prompt;
  std::string Value;
};

// Scripted answers to file dialogs and text questions, and what was asked; a dialog with no
// answer scripted, or an answer left unused, is a fault of the test.
class THeadlessMenuSide {
public:
  explicit THeadlessMenuSide(THeadlessFaults& Faults) : FFaults(Faults) {}
  THeadlessMenuSide(const THeadlessMenuSide&) = delete;
  THeadlessMenuSide& operator=(const THeadlessMenuSide&) = delete;

  // The next file dialog returns these names (absolute, or relative to the current directory)
  // with the filter at FilterIndex chosen; 0 keeps the filter the dialog showed.
  void AnswerFileDialog(std::vector<std::string> Files, int32_t FilterIndex = 0);
  void CancelFileDialog();
  const std::vector<TFileDialogParams>& FileDialogs() const { return FFileDialogs; }

  // The next text question returns Text, or is cancelled when none.
  void AnswerInputQuery(std::optional<std::string> Text);
  const std::vector<TInputQueryRecord>& InputQueries() const { return FInputQueries; }

  // Every pop-up menu shown, oldest first: "X,Y" followed by its entries as Describe gives them.
  const std::vector<std::string>& Popups() const { return FPopups; }

  bool ExecuteFileDialog(const TFileDialogParams& Params, TFileDialogResult& Result);
  std::optional<std::string> InputQuery(const std::string& Caption, const std::string& Prompt, const std::string& Value);
  std::vector<std::string>* PopupLog() { return &FPopups; }
  // Scripted answers left unused become faults.
  void DropUnusedAnswers();

private:
  struct TFileAnswer {
    bool Cancel;
    std::vector<std::string> Files;
    int32_t FilterIndex;
  };
  THeadlessFaults& FFaults;
  std::deque<TFileAnswer> FFileAnswers;
  std::vector<TFileDialogParams> FFileDialogs;
  std::deque<std::optional<std::string>> FInputAnswers;
  std::vector<TInputQueryRecord> FInputQueries;
  std::vector<std::string> FPopups;
};
