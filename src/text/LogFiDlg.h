// TLogFindDlg: the one find and replace window all text controls share, in a find layout and a
// replace layout; it stays above the main window without being modal.
#pragma once

#include "platform/FindOptions.h"
#include "platform/FixForm.h"

#include <functional>
#include <vector>

class TButton;
class TCheckBox;
class TLabel;
class TMemo;
class TMenuItem;
class TPopupMenu;
class TRadioGroup;

class TLogFindDlg : public THelpForm {
public:
  explicit TLogFindDlg(TComponent* AOwner);
  ~TLogFindDlg() override;

  bool IsReplace() const { return FIsReplace; }
  // Switches the layout: the replace edit and buttons show only in the replace layout.
  void SetIsReplace(bool Value);
  // The client height of the current layout.
  int32_t LayoutHeight() const;

  // The buttons' handlers; Enter presses Find Next and Escape Cancel.
  void FindNextClick(TObject* Sender);
  void ReplaceClick(TObject* Sender);
  void ReplaceAllClick(TObject* Sender);
  void CancelClick(TObject* Sender);
  void NewLineClick(TObject* Sender);
  void TabClick(TObject* Sender);
  void FindTextEnter(TObject* Sender);
  // The edits' pop-up menu: its items act on LastText.
  void UndoItemClick(TObject* Sender);
  void CutItemClick(TObject* Sender);
  void CopyItemClick(TObject* Sender);
  void PasteItemClick(TObject* Sender);
  void DeleteItemClick(TObject* Sender);
  void SelectAllItemClick(TObject* Sender);
  // Shows the pop-up menu near the top-left corner of FindText (Shift+F10).
  void PopupItemClick(TObject* Sender);
  // Enables the items for LastText and the clipboard.
  void PopupMenuPopup(TObject* Sender);
  // Places the controls in the client area and sets the size limits of the layout.
  void FormResize(TObject* Sender);

  TLabel* Label1;
  TMemo* FindText;
  TLabel* Label2;
  TMemo* ReplaceText;
  TButton* NewLine;
  TButton* Tab;
  TButton* FindNext;
  TButton* Replace;
  TButton* ReplaceAll;
  TButton* Cancel;
  TCheckBox* WholeWord;
  TCheckBox* MatchCase;
  // Item 1 ("Down") searches forwards.
  TRadioGroup* Direction;
  TPopupMenu* LocalPopupMenu;
  TMenuItem* UndoItem;
  TMenuItem* CutItem;
  TMenuItem* CopyItem;
  TMenuItem* PasteItem;
  TMenuItem* DeleteItem;
  TMenuItem* SelectAllItem;

  // The edit that last had the focus; FindText at first.
  TMemo* LastText;
  // Find Next with a find text; Replace and Replace All with frReplace or frReplaceAll.
  TNotifyEvent OnFindNext;
  std::function<void(TFindOption Option)> OnReplace;

protected:
  void DoShow();

private:
  // Moves the window up while its lower part would be off the screen.
  void KeepOnScreen();
  void FormShortCut(uint16_t Key, TShiftState Shift, bool& Handled);

  bool FIsReplace = true;
  // The order Tab goes through the controls: the left column from top to bottom, then the buttons.
  std::vector<TWinControl*> FTabOrder;
};

// The shared window; none until first shown.
extern TLogFindDlg* LogFindDlg;
