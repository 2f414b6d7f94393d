// The main window's actions, menus, tool bar, status bar and page control, built from tables.
#include "app/ImageMod.h"
#include "app/TabTextForm.h"

#include "app/ToolBarEx.h"
#include "editing/LogActn.h"
#include "editing/LogFindActn.h"
#include "editing/SortActn.h"
#include "platform/ActnList.h"
#include "platform/ComCtrls.h"
#include "platform/ExActn.h"
#include "platform/ImgList.h"
#include "platform/Menus.h"
#include "platform/ShortCuts.h"
#include "platform/ToolBar.h"

#include <iterator>

namespace {

// An action of a command class takes caption, hint, shortcut and image from its class.
using TActionMaker = TAction* (*)(TComponent* Owner);
// Turns a class into a plain function pointer, so that a table row can name the class to create.
// Every T needs a constructor that takes the owner.
template <class T>
TAction* Make(TComponent* Owner) {
  return new T(Owner);
}

// One row for each action. CreateActions reads the caption, hint, shortcut and image only when
// Maker is null; in a row with a maker those cells have no effect.
struct TActionSpec {
  // This becomes the component name, the key by which Action() and the menu and button tables find
  // the action. Renaming it means changing those places too.
  const char* Name;
  const char* Category;
  const char* Caption;
  const char* Hint;  // "short|long"
  const char* ShortCut;
  int32_t Image;
  TActionMaker Maker = nullptr;  // none: a plain action described by the row
};

// LogFind and TextFind create two separate objects of the same class, as do LogFindNext and
// TextFindNext: the menu uses the first of each pair and the tool bar the second. The last four
// rows have no maker, so their behaviour comes from the handlers that CreateActions attaches by
// name.
const TActionSpec ActionSpecs[] = {
    {"ExSelectAll", "Edit", "", "", "", -1, Make<TExSelectAll>},
    {"LogFind", "Text", "", "", "", -1, Make<TLogFind>},
    {"LogFindNext", "Text", "", "", "", -1, Make<TLogFindNext>},
    {"LogFindThisWord", "Text", "", "", "", -1, Make<TLogFindThisWord>},
    {"TextGoToLine", "Text", "", "", "", -1, Make<TTextGoToLine>},
    {"ExClear", "Edit", "", "", "", -1, Make<TExClear>},
    {"TextFind", "Text", "", "", "", -1, Make<TLogFind>},
    {"TextFindNext", "Text", "", "", "", -1, Make<TLogFindNext>},
    {"ExCopy", "Edit", "", "", "", -1, Make<TExCopy>},
    {"ExCut", "Edit", "", "", "", -1, Make<TExCut>},
    {"ExPaste", "Edit", "", "", "", -1, Make<TExPaste>},
    {"ExRedo", "Edit", "", "", "", -1, Make<TExRedo>},
    {"ExUndo", "Edit", "", "", "", -1, Make<TExUndo>},
    {"TextDecrement", "Text", "", "", "", -1, Make<TTextDecrement>},
    {"TextExchangeWithBookMark", "Text", "", "", "", -1, Make<TTextExchangeWithBookMark>},
    {"TextGoToBookMark", "Text", "", "", "", -1, Make<TTextGoToBookMark>},
    {"TextIncrement", "Text", "", "", "", -1, Make<TTextIncrement>},
    {"TextPlayBackMacro", "Text", "", "", "", -1, Make<TTextPlayBackMacro>},
    {"TextRecordMacro", "Text", "", "", "", -1, Make<TTextRecordMacro>},
    {"TextSetBookMark", "Text", "", "", "", -1, Make<TTextSetBookMark>},
    {"TextSortDown", "Text", "", "", "", -1, Make<TTextSortDown>},
    {"TextSortUp", "Text", "", "", "", -1, Make<TTextSortUp>},
    {"TextReplace", "Text", "", "", "", -1, Make<TTextReplace>},
    {"TextRemoveTabs", "Text", "", "", "", -1, Make<TTextRemoveTabs>},
    {"TabbedOpen", "Tabbed", "&Open", "Open|Open a file", "Ctrl+O", 7},
    {"TabbedSave", "Tabbed", "&Save", "Save|Save current file", "Ctrl+S", 8},
    {"TabbedNew", "Tabbed", "&New", "New|Create New text document", "Ctrl+N", 6},
    {"TabbedSaveAll", "Tabbed", "Save &All", "", "", 18},
};

// The kind only sets the starting state in MakeItem. A separator is treated there like a plain
// item; what sets it apart is the "-" in its caption cell.
enum TItemKind {
  ikPlain,
  ikSeparator,
  ikCheck,     // toggles itself; checked at start
  ikDisabled,  // its command comes with later work
};

// Depth 0: a menu of the bar; 1: its items; 2: a sub-menu's items. An item with an action
// takes caption, hint, image and shortcut from it.
struct TItemSpec {
  // Used as an index into the parents that BuildMenu tracks, so it must be 0, 1 or 2. A table
  // starts at 0, and a row may be at most one level deeper than the row before it.
  int Depth;
  // Empty for items that are never looked up, such as most separators and the text sizes; MenuItem
  // cannot find those by name.
  const char* Name;
  const char* Caption;
  // The name of a row in ActionSpecs, or empty for an item that gets its click handler elsewhere
  // or needs none.
  const char* Action;
  const char* ShortCut;
  const char* Hint;
  // An index into the shared image list; a negative number sets no image and leaves the action's
  // own in place.
  int32_t Image;
  TItemKind Kind;
};

// Rows appear in the menu in this order. The names are keys for code elsewhere: KeepBackup is read
// as an option, FileSeparatorItem marks where the recent files go, and TextSizeItem is the parent
// whose children have their captions parsed as percentages. A handler attached to a renamed row
// makes MenuItem throw while the window is being set up.
const TItemSpec MainMenuSpecs[] = {
    {0, "FileItem", "&File", "", "", "", -1, ikPlain},
    {1, "FileNew", "", "TabbedNew", "", "", -1, ikPlain},
    {1, "FileOpen", "", "TabbedOpen", "", "", -1, ikPlain},
    {1, "ReloadItem", "&Reload", "", "", "Reload|Reload file from disk", -1, ikPlain},
    {1, "Save", "", "TabbedSave", "", "", -1, ikPlain},
    {1, "SaveAs", "Save &As...", "", "", "", -1, ikPlain},
    {1, "SaveAllItem", "Save A&ll", "", "Ctrl+Shift+S", "", -1, ikPlain},
    {1, "EditFileAtCursor", "Open File at &Cursor", "", "Ctrl+Enter", "Edit file with name under cursor", -1,
     ikPlain},
    {1, "StartFileatCursor", "Start File at Cursor", "", "Alt+Enter",
     "Execute file with name under cursor (as if double clicked)", -1, ikPlain},
    {1, "Another", "Ano&ther...", "", "", "", -1, ikPlain},
    {1, "RunCommandItem", "Run Co&mmand...", "", "", "Run Command|Run a command in a new tab", -1, ikPlain},
    {1, "N6", "-", "", "", "", -1, ikSeparator},
    {1, "Print", "&Print", "", "Ctrl+P", "Print File", 14, ikPlain},
    {1, "PrintPreview", "Print Previe&w", "", "", "Print Preview|Show the pages as they will print", 9, ikPlain},
    // The recent files follow, with their own separator when there are any.
    {1, "FileSeparatorItem", "-", "", "", "", -1, ikSeparator},
    {1, "FileExit", "E&xit", "", "", "", -1, ikPlain},
    {0, "EditItem", "&Edit", "", "", "", -1, ikPlain},
    {1, "Undo", "", "ExUndo", "", "", -1, ikPlain},
    {1, "Redo", "", "ExRedo", "", "", -1, ikPlain},
    {1, "", "-", "", "", "", -1, ikSeparator},
    {1, "Cut", "", "ExCut", "", "", -1, ikPlain},
    {1, "CopyItem", "", "ExCopy", "", "", -1, ikPlain},
    {1, "Delete", "", "ExClear", "", "", -1, ikPlain},
    {1, "Paste", "", "ExPaste", "", "", -1, ikPlain},
    {1, "PasteSpecialItem", "Paste &Special", "", "", "", -1, ikPlain},
    {1, "SelectAllItem", "", "ExSelectAll", "", "", -1, ikPlain},
    {1, "", "-", "", "", "", -1, ikSeparator},
    {1, "Find", "", "LogFind", "", "", -1, ikPlain},
    {1, "FindNext", "", "LogFindNext", "", "", -1, ikPlain},
    {1, "FindthisWordItem", "", "LogFindThisWord", "", "", -1, ikPlain},
    {1, "Replace", "", "TextReplace", "", "", -1, ikPlain},
    {1, "", "-", "", "", "", -1, ikSeparator},
    {1, "GoToLineItem", "", "TextGoToLine", "", "", -1, ikPlain},
    {0, "Special", "&Special", "", "", "", -1, ikPlain},
    {1, "SetBookmark", "", "TextSetBookMark", "", "", -1, ikPlain},
    {1, "ExchangewithBookmark", "", "TextExchangeWithBookMark", "", "", -1, ikPlain},
    {1, "GotoBookmark", "", "TextGoToBookMark", "", "", -1, ikPlain},
    {1, "", "-", "", "", "", -1, ikSeparator},
    {1, "Increment", "", "TextIncrement", "", "", -1, ikPlain},
    {1, "Decrement", "", "TextDecrement", "", "", -1, ikPlain},
    {1, "RemoveTabs", "", "TextRemoveTabs", "", "", -1, ikPlain},
    {1, "SetTabSpacing", "Set Tab Spacing...", "", "", "", -1, ikPlain},
    {1, "", "-", "", "", "", -1, ikSeparator},
    {1, "SortUp", "", "TextSortUp", "", "", -1, ikPlain},
    {1, "SortDown", "", "TextSortDown", "", "", -1, ikPlain},
    {1, "CopySquashedTableItem", "Copy S&quashed Table", "", "", "Concatenate all the columns in the selected text and place on the clipboard", -1, ikDisabled},
    {0, "Options", "&Options", "", "", "", -1, ikPlain},
    {1, "RecordKeyStrokes", "", "TextRecordMacro", "", "", -1, ikPlain},
    {1, "PlayMacro", "", "TextPlayBackMacro", "", "", -1, ikPlain},
    {1, "FontItem", "&Font...", "", "", "Choose font", -1, ikPlain},
    {1, "KeepBackup", "Keep &Backup", "", "", "When saving a file, keep the previous version (as <file>.bak)", -1,
     ikCheck},
    {1, "AlienNewline", "&Alien Newline", "", "",
     "Toggle between MSDOS/Windows end of line (\\r\\n) and *nix style (\\n only) on writes", -1, ikPlain},
    {1, "PreserveNewline", "P&reserve Newline", "", "", "", -1, ikCheck},
    {1, "Slave", "&Slave", "", "", "Set to save files when asked by other programs", -1, ikCheck},
    {1, "TextSizeItem", "Te&xt Size", "", "", "Scale all character sizes", -1, ikPlain},
    {2, "", "400%", "", "", "", -1, ikPlain},
    {2, "", "250%", "", "", "", -1, ikPlain},
    {2, "", "200%", "", "", "", -1, ikPlain},
    {2, "", "150%", "", "", "", -1, ikPlain},
    {2, "", "125%", "", "", "", -1, ikPlain},
    {2, "", "100%", "", "", "", -1, ikPlain},
    {2, "", "75%", "", "", "", -1, ikPlain},
    {0, "HelpItem", "&Help", "", "", "", -1, ikPlain},
    {1, "About", "&About ...", "", "", "", -1, ikPlain},
};

// All rows have depth 0, so they go straight into the popup's root. The items share one owner with
// the main menu's, so their names must differ from those used there.
const TItemSpec TabPopupSpecs[] = {
    {0, "ClosePageItem", "&Close Page", "", "Ctrl+F4", "", -1, ikPlain},
    {0, "CloseAllOtherPagesItem", "Close All &Other Pages", "", "", "", -1, ikPlain},
    {0, "NItem", "-", "", "", "", -1, ikSeparator},
};

// A button takes all it shows and does from its action, so a row holds only two names.
struct TButtonSpec {
  const char* Name;
  const char* Action;  // empty: a separator
};

// Every action named here must be in ActionSpecs, because CreateToolBar looks it up through
// Action(), which throws for an unknown name.
const TButtonSpec ToolButtonSpecs[] = {
    {"OpenButton", "TabbedOpen"}, {"NewButton", "TabbedNew"},   {"SaveButton", "TabbedSave"},
    {"SaveAllButton", "TabbedSaveAll"}, {"ToolSeparator1", ""}, {"CutButton", "ExCut"},
    {"CopyButton", "ExCopy"},     {"PasteButton", "ExPaste"},   {"UndoButton", "ExUndo"},
    {"RedoButton", "ExRedo"},     {"ToolSeparator2", ""},       {"FindButton", "TextFind"},
    {"FindNextButton", "TextFindNext"}, {"SortUpButton", "TextSortUp"}, {"SortDownButton", "TextSortDown"},
};

// One status panel is made for each entry, five in all. The last panel is the one for messages, so
// an entry added at the end would move them to the new panel.
const TAlignment PanelAlignments[] = {taRightJustify, taRightJustify, taLeftJustify, taCenter, taLeftJustify};

}  // namespace

// Must run before the menus and the tool bar are built, since they use Images and find the actions
// by name. The window owns every action, which is what lets FindComponent reach them.
void TTabbedMainText::CreateActions() {
  // Points at a list shared beyond this window, so the window must not delete it.
  Images = &SharedImageList();
  ActionList = new TActionList(this);
  ActionList->SetName("ActionList");
  ActionList->SetImages(Images);
  for (const TActionSpec& S : ActionSpecs) {
    TAction* A = S.Maker ? S.Maker(this) : new TAction(this);
    A->SetName(S.Name);
    A->SetActionList(ActionList);
    A->SetCategory(S.Category);
    // An action made from a command class already has its texts, shortcut and image; copying the
    // row's empty cells would wipe them out.
    if (!S.Maker) {
      A->SetCaption(S.Caption);
      A->SetHint(S.Hint);
      A->SetShortCut(TextToShortCut(S.ShortCut));
      A->SetImageIndex(S.Image);
    }
    // Everything starts disabled, so that a command which needs a document is not offered before
    // there is one. New and Open are switched on at the end.
    A->SetEnabled(false);
  }
  Action("TabbedNew").OnExecute = [this](TObject* Sender) { TabbedNewExecute(Sender); };
  Action("TabbedOpen").OnExecute = [this](TObject* Sender) { TabbedOpenExecute(Sender); };
  Action("TabbedSave").OnExecute = [this](TObject* Sender) { TabbedSaveExecute(Sender); };
  // Save and Save All have update handlers as well, which can set their state as documents change.
  Action("TabbedSave").OnUpdate = [this](TObject* Sender) { TabbedSaveUpdate(Sender); };
  Action("TabbedSaveAll").OnExecute = [this](TObject* Sender) { TabbedSaveAllExecute(Sender); };
  Action("TabbedSaveAll").OnUpdate = [this](TObject* Sender) { TabbedSaveAllUpdate(Sender); };
  // These two need no open document and have no update handler here, so without these lines they
  // would stay disabled.
  Action("TabbedNew").SetEnabled(true);
  Action("TabbedOpen").SetEnabled(true);
}

namespace {

// Creates one item from its row. An empty cell is skipped rather than assigned, so it leaves in
// place what the action supplied.
TMenuItem* MakeItem(TComponent& Owner, const TItemSpec& S) {
  auto* Item = new TMenuItem(&Owner);
  if (*S.Name) Item->SetName(S.Name);
  // The action is set before the other cells so that a caption, hint, shortcut or image in the row
  // takes precedence over the action's. An unknown name gives a null action here instead of an
  // exception, so a misspelt one shows up only as an item without a command.
  if (*S.Action) Item->SetAction(dynamic_cast<TBasicAction*>(Owner.FindComponent(S.Action)));
  if (*S.Caption) Item->SetCaption(S.Caption);
  if (*S.ShortCut) Item->SetShortCut(TextToShortCut(S.ShortCut));
  if (*S.Hint) Item->SetHint(S.Hint);
  if (S.Image >= 0) Item->SetImageIndex(S.Image);
  switch (S.Kind) {
    case ikCheck:
      // This applies to KeepBackup, PreserveNewline and Slave, which therefore start switched on.
      // AlienNewline is a plain item, and its click handler does the work instead.
      Item->SetAutoCheck(true);
      Item->SetChecked(true);
      break;
    case ikDisabled:
      Item->SetEnabled(false);
      break;
    case ikPlain:
    case ikSeparator:
      break;
  }
  return Item;
}

// Items of a table under Root, each under the last item one level up.
template <size_t N>
void BuildMenu(TComponent& Owner, TMenuItem& Root, const TItemSpec (&Specs)[N]) {
  // Parents[D] is the item that a row of depth D goes under. "&Options" has depth 0, so it joins
  // Root and becomes Parents[1]; "Te&xt Size" joins it and becomes Parents[2]; "400%" then lands
  // under "Te&xt Size".
  TMenuItem* Parents[3] = {&Root, nullptr, nullptr};
  for (const TItemSpec& S : Specs) {
    TMenuItem* Item = MakeItem(Owner, S);
    Parents[S.Depth]->Add(Item);
    // A row of depth 2 has no slot below it, as 2 + 1 is not less than 3, and is not stored.
    // Deeper slots are not cleared when a new menu starts, so a depth 2 row must come after a
    // depth 1 row of its own menu.
    if (S.Depth + 1 < static_cast<int>(std::size(Parents))) Parents[S.Depth + 1] = Item;
  }
}

}  // namespace

// Needs the actions and Images from CreateActions. Only items without an action get a handler
// here; About, the font and the text sizes get theirs in CreateDesktopComponents, which must come
// later.
void TTabbedMainText::CreateMainMenu() {
  MainMenu = new TMainMenu(this);
  MainMenu->SetName("MainMenu");
  MainMenu->SetImages(Images);
  BuildMenu(*this, MainMenu->Items(), MainMenuSpecs);
  MenuItem("ReloadItem").OnClick = [this](TObject* Sender) { ReloadItemClick(Sender); };
  MenuItem("SaveAs").OnClick = [this](TObject* Sender) { SaveAsClick(Sender); };
  MenuItem("RunCommandItem").OnClick = [this](TObject* Sender) { RunCommandItemClick(Sender); };
  MenuItem("SaveAllItem").OnClick = [this](TObject* Sender) { SaveAllItemClick(Sender); };
  MenuItem("EditFileAtCursor").OnClick = [this](TObject* Sender) { EditFileAtCursorClick(Sender); };
  MenuItem("StartFileatCursor").OnClick = [this](TObject* Sender) { StartFileatCursorClick(Sender); };
  MenuItem("Another").OnClick = [this](TObject* Sender) { AnotherClick(Sender); };
  MenuItem("FileExit").OnClick = [this](TObject* Sender) { FileExitClick(Sender); };
  MenuItem("SetTabSpacing").OnClick = [this](TObject* Sender) { SetTabSpacingClick(Sender); };
  MenuItem("AlienNewline").OnClick = [this](TObject* Sender) { AlienNewlineClick(Sender); };
  // Special is a menu of the bar, not a command: its click is the moment to bring the state of its
  // items up to date.
  MenuItem("Special").OnClick = [this](TObject* Sender) { SpecialClick(Sender); };
  MenuItem("CopySquashedTableItem").OnClick = [this](TObject* Sender) { CopySquashedTableItemClick(Sender); };
  MenuItem("PasteSpecialItem").OnClick = [this](TObject* Sender) { PasteSpecialItemClick(Sender); };
  // Gives Paste Special its first, disabled entry, so that it is a sub-menu before the clipboard
  // has been looked at.
  ShowPasteFormats({});
  MainMenu->SetForm(this);
}

// Comes before CreatePageControl, which hands this menu to the tabs.
void TTabbedMainText::CreateTabPopupMenu() {
  TabPopupMenu = new TPopupMenu(this);
  TabPopupMenu->SetName("TabPopupMenu");
  BuildMenu(*this, TabPopupMenu->Items(), TabPopupSpecs);
  TabPopupMenu->OnPopup = [this](TObject* Sender) { TabPopupMenuPopup(Sender); };
  MenuItem("ClosePageItem").OnClick = [this](TObject* Sender) { ClosePageItemClick(Sender); };
  MenuItem("CloseAllOtherPagesItem").OnClick = [this](TObject* Sender) { CloseAllOtherPagesItemClick(Sender); };
}

// Needs CreateActions first, for the images and for every action a button names.
void TTabbedMainText::CreateToolBar() {
  ToolBar = new TToolBarEx(this);
  ToolBar->SetName("ToolBar");
  ToolBar->SetAlign(alTop);
  ToolBar->SetAutoSize(true);
  ToolBar->SetBorderWidth(1);
  ToolBar->SetFlat(false);
  ToolBar->SetIndent(4);
  ToolBar->SetImages(Images);
  ToolBar->SetParent(this);
  for (const TButtonSpec& S : ToolButtonSpecs) {
    // The window owns the button, while the tool bar becomes its parent further down and displays
    // it.
    auto* Button = new TToolButton(this);
    Button->SetName(S.Name);
    // An empty action cell makes a separator, as in the row ToolSeparator1.
    if (*S.Action)
      Button->SetAction(&Action(S.Action));
    else
      Button->SetStyle(tbsSeparator);
    Button->SetParent(ToolBar);
  }
}

void TTabbedMainText::CreateStatusBar() {
  StatusBar = new TStatusBar(this);
  StatusBar->SetName("StatusBar");
  StatusBar->SetAlign(alBottom);
  for (TAlignment A : PanelAlignments) StatusBar->Panels().Add().SetAlignment(A);
  StatusBar->SetParent(this);
  // The double-click event brings no position, so the X of the latest mouse press is kept for its
  // handler to use.
  StatusBar->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t X, int32_t) { FLastMouseX = X; };
  StatusBar->OnDblClick = [this](TObject* Sender) { StatusBarDblClick(Sender); };
}

// Takes the area that the tool bar at the top and the status bar at the bottom leave free.
// TabPopupMenu must already be set, since its pointer is passed on here.
void TTabbedMainText::CreatePageControl() {
  PageControl = new TPageControl(this);
  PageControl->SetName("PageControl");
  PageControl->SetAlign(alClient);
  PageControl->SetPopupMenu(TabPopupMenu);
  PageControl->SetParent(this);
  // The handlers take fewer arguments than the events supply, so these lambdas drop the button,
  // the shift state and, for a press, the position.
  PageControl->OnMouseDown = [this](TObject* Sender, TMouseButton, TShiftState, int32_t, int32_t) {
    PageControlMouseDown(Sender);
  };
  PageControl->OnMouseMove = [this](TObject* Sender, TShiftState, int32_t X, int32_t Y) {
    PageControlMouseMove(Sender, X, Y);
  };
  PageControl->OnMouseLeave = [this](TObject* Sender) { PageControlMouseLeave(Sender); };
}

// Finds items of the main menu and of the tab menu alike, as the window owns both. It throws when
// the name is missing or belongs to another kind of component, so callers can use the reference
// without a check.
TMenuItem& TTabbedMainText::MenuItem(const std::string& Name) const {
  auto* Item = dynamic_cast<TMenuItem*>(FindComponent(Name));
  if (!Item) throw EComponentError("No menu item " + Name);
  return *Item;
}

// Actions and menu items are looked up among the same components. The cast tells them apart:
// asking for "Save", which is a menu item, throws here, while "TabbedSave" is found.
TAction& TTabbedMainText::Action(const std::string& Name) const {
  auto* A = dynamic_cast<TAction*>(FindComponent(Name));
  if (!A) throw EComponentError("No action " + Name);
  return *A;
}
