// TLogFindDlg: the one find and replace window all text controls share, in a find layout and a
// replace layout; it stays above the main window without being modal.
#include "text/LogFiDlg.h"

#include "platform/CheckCtrls.h"
#include "platform/Clipboard.h"
#include "platform/DialogNav.h"
#include "platform/Menus.h"
#include "platform/StdCtrls.h"

// Builds a find and replace window in code and passes its searches on through OnFindNext and
// OnReplace. FIsReplace selects the layout: SetIsReplace shows or hides the replace controls, and
// FormResize places everything and sets the size limits. LastText is the edit entered last; the
// buttons and the pop-up menu act on it, since a click on a button may take the focus away. Keys
// pass through FormShortCut, which refreshes the menu items before their shortcuts are looked up.
// The pointer here is cleared when the window it names is destroyed.
TLogFindDlg* LogFindDlg = nullptr;

namespace {

// The layouts' client sizes: the edits keep at least two lines, the replace layout for each edit.
constexpr int32_t FindLayoutHeight = 154;
constexpr int32_t ReplaceLayoutHeight = 195;
// At 420, unscaled, the check boxes end at 188 and the direction group starts at 194; below 414
// the two would overlap.
constexpr int32_t MinWidth = 420;
constexpr int32_t ButtonWidth = 80;
constexpr int32_t ButtonHeight = 25;
// The button height of 25 plus a gap of 4.
constexpr int32_t ButtonStep = 29;

}  // namespace

TLogFindDlg::TLogFindDlg(TComponent* AOwner) : THelpForm(AOwner) {
  SetCaption("Replace");
  SetFormStyle(fsStayOnTop);
  SetPosition(poDesigned);
  SetBounds(0, 0, 440, ReplaceLayoutHeight);

  // Edit is a reference to the member, so the memo exists and is stored before the label takes it
  // as the control its accelerator key leads to.
  auto MakeLabel = [this](const char* Caption, TMemo*& Edit) {
    auto* Label = new TLabel(this);
    Label->SetShowAccelChar(true);
    Label->SetCaption(Caption);
    Label->SetParent(this);
    Edit = new TMemo(this);
    Edit->SetParent(this);
    Edit->OnEnter = [this](TObject* Sender) { FindTextEnter(Sender); };
    Label->SetFocusControl(Edit);
    return Label;
  };
  Label1 = MakeLabel("Fi&nd what:", FindText);
  Label2 = MakeLabel("Re&place with:", ReplaceText);
  auto MakeCheckBox = [this](const char* Caption) {
    auto* Box = new TCheckBox(this);
    Box->SetCaption(Caption);
    Box->SetParent(this);
    return Box;
  };
  WholeWord = MakeCheckBox("Match &whole word only");
  MatchCase = MakeCheckBox("Match &case");
  Direction = new TRadioGroup(this);
  Direction->SetCaption("Direction");
  Direction->SetItems({"&Up", "&Down"});
  Direction->SetColumns(2);
  Direction->SetItemIndex(1);
  Direction->SetParent(this);
  auto MakeButton = [this](const char* Caption, void (TLogFindDlg::*Handler)(TObject*)) {
    auto* Button = new TButton(this);
    Button->SetCaption(Caption);
    Button->OnClick = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
    Button->SetParent(this);
    return Button;
  };
  NewLine = MakeButton("New&line", &TLogFindDlg::NewLineClick);
  Tab = MakeButton("&Tab", &TLogFindDlg::TabClick);
  FindNext = MakeButton("&Find Next", &TLogFindDlg::FindNextClick);
  FindNext->SetDefault(true);
  Replace = MakeButton("&Replace", &TLogFindDlg::ReplaceClick);
  ReplaceAll = MakeButton("Replace &All", &TLogFindDlg::ReplaceAllClick);
  Cancel = MakeButton("Cancel", &TLogFindDlg::CancelClick);
  Cancel->SetCancel(true);
  FTabOrder = {FindText, ReplaceText, WholeWord, MatchCase, Direction, NewLine, Tab,
               FindNext, Replace,     ReplaceAll, Cancel};

  LocalPopupMenu = new TPopupMenu(this);
  LocalPopupMenu->OnPopup = [this](TObject* Sender) { PopupMenuPopup(Sender); };
  auto AddItem = [this](const char* Caption, TShortCut Key, void (TLogFindDlg::*Handler)(TObject*)) {
    auto* Item = new TMenuItem(this);
    Item->SetCaption(Caption);
    Item->SetShortCut(Key);
    if (Handler) Item->OnClick = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
    LocalPopupMenu->Items().Add(Item);
    return Item;
  };
  // Letter key codes follow one another, so VK_A + 25 is the code of Z.
  UndoItem = AddItem("&Undo", ShortCut(VK_A + ('Z' - 'A'), {ssCtrl}), &TLogFindDlg::UndoItemClick);
  AddItem("-", scNone, nullptr);
  CutItem = AddItem("Cu&t", ShortCut(VK_A + ('X' - 'A'), {ssCtrl}), &TLogFindDlg::CutItemClick);
  CopyItem = AddItem("&Copy", ShortCut(VK_A + ('C' - 'A'), {ssCtrl}), &TLogFindDlg::CopyItemClick);
  PasteItem = AddItem("&Paste", ShortCut(VK_A + ('V' - 'A'), {ssCtrl}), &TLogFindDlg::PasteItemClick);
  DeleteItem = AddItem("&Delete", scNone, &TLogFindDlg::DeleteItemClick);
  AddItem("-", scNone, nullptr);
  SelectAllItem = AddItem("Select &All", ShortCut(VK_A, {ssCtrl}), &TLogFindDlg::SelectAllItemClick);
  AddItem("-", scNone, nullptr);
  AddItem("New&line", scNone, &TLogFindDlg::NewLineClick);
  AddItem("&Tab", scNone, &TLogFindDlg::TabClick);
  FindText->SetPopupMenu(LocalPopupMenu);
  ReplaceText->SetPopupMenu(LocalPopupMenu);
  LastText = FindText;

  // Connected only after every control exists: FormResize uses them all, and the first SetBounds
  // above must not reach it.
  OnResize = [this](TObject* Sender) { FormResize(Sender); };
  OnShow = [this](TObject*) { DoShow(); };
  OnShortCut = [this](uint16_t Key, TShiftState Shift, bool& Handled) { FormShortCut(Key, Shift, Handled); };
  FormResize(this);
  const TSize Screen = RequireWidgetSet().ScreenSize();
  // Lower right corner, with a fifth of the height left free below: a height of 195 on a screen of
  // 1080 gives 1080 - 234 = 846 as the top.
  SetBounds(Screen.cx - Width(), Screen.cy - Height() * 12 / 10, Width(), Height());
}

TLogFindDlg::~TLogFindDlg() {
  // Destroying another instance leaves the shared pointer alone.
  if (LogFindDlg == this) LogFindDlg = nullptr;
}

int32_t TLogFindDlg::LayoutHeight() const { return Scale96(FIsReplace ? ReplaceLayoutHeight : FindLayoutHeight); }

void TLogFindDlg::SetIsReplace(bool Value) {
  if (Value == FIsReplace) return;
  FIsReplace = Value;
  SetCaption(Value ? "Replace" : "Find");
  for (TControl* C : std::initializer_list<TControl*>{Label2, ReplaceText, Replace, ReplaceAll}) C->SetVisible(Value);
  // Otherwise the buttons and menu items would go on editing a hidden memo.
  if (!Value && LastText == ReplaceText) LastText = FindText;
  // The new limits must be in place before the height changes, or the find layout's maximum would
  // hold the replace layout down. A hidden window gets its height in DoShow.
  FormResize(this);
  if (Visible()) SetHeight(LayoutHeight());
  KeepOnScreen();
}

// Moves the window up but never down. On a screen of 1080, a find layout of 154 may stand at 896;
// grown to 195, it moves up to 846.
void TLogFindDlg::KeepOnScreen() {
  const int32_t Limit = RequireWidgetSet().ScreenSize().cy - Height() * 12 / 10;
  if (Top() > Limit) SetTop(Limit);
}

// The buttons stand in a column at the right; the check boxes, the direction and the New line
// and Tab buttons keep to the bottom; the edits share what is left above them.
void TLogFindDlg::FormResize(TObject*) {
  const int32_t W = Width(), H = Height();
  auto S = [this](int32_t V) { return Scale96(V); };
  const int32_t Gap = S(8), BW = S(ButtonWidth), BH = S(ButtonHeight), Step = S(ButtonStep);
  const int32_t ButtonLeft = W - BW - Gap;
  FindNext->SetBounds(ButtonLeft, Gap, BW, BH);
  Replace->SetBounds(ButtonLeft, Gap + Step, BW, BH);
  ReplaceAll->SetBounds(ButtonLeft, Gap + 2 * Step, BW, BH);
  // Cancel closes the gap the hidden buttons leave: unscaled, its top is 95 in the replace layout
  // and 37 in the find layout.
  const TButton* Above = FIsReplace ? ReplaceAll : FindNext;
  Cancel->SetBounds(ButtonLeft, Above->Top() + Step, BW, BH);

  const int32_t Left = Gap, Right = ButtonLeft - Gap;
  NewLine->SetBounds(Left, H - Gap - BH, BW, BH);
  Tab->SetBounds(Left + BW + S(6), H - Gap - BH, BW, BH);
  WholeWord->SetBounds(Left, H - S(85), S(180), S(20));
  MatchCase->SetBounds(Left, H - S(61), S(180), S(20));
  Direction->SetBounds(Right - S(130), H - S(85), S(130), S(46));

  Label1->SetBounds(Left, Gap, Right - Left, S(17));
  // Halfway between the first label and the check boxes, which gives both edits equal height: at
  // 195, unscaled, the label stands at 59 and the edits span 27 to 57 and 78 to 108.
  Label2->SetBounds(Left, (Label1->Top() + WholeWord->Top()) / 2, Right - Left, S(17));
  const int32_t EditTop = Label1->Top() + Label1->Height() + S(2);
  // Without the replace edit the find edit takes its room too.
  const int32_t FindBottom = (FIsReplace ? Label2->Top() : WholeWord->Top()) - S(2);
  FindText->SetBounds(Left, EditTop, Right - Left, FindBottom - EditTop);
  const int32_t ReplaceTop = Label2->Top() + Label2->Height() + S(2);
  ReplaceText->SetBounds(Left, ReplaceTop, Right - Left, WholeWord->Top() - S(2) - ReplaceTop);
  // A maximum of 0 sets no limit. The find layout has equal least and greatest heights, so only
  // its width can change.
  SetSizeLimits({S(MinWidth), LayoutHeight()}, {0, FIsReplace ? 0 : LayoutHeight()});
}

// Each showing returns to the layout's height, also after the user has enlarged the window.
void TLogFindDlg::DoShow() {
  FormResize(this);
  SetHeight(LayoutHeight());
}

void TLogFindDlg::FormShortCut(uint16_t Key, TShiftState Shift, bool& Handled) {
  // The pop-up menu's shortcuts come after this: its items must be enabled for them.
  if (Shift.Contains(ssCtrl)) PopupMenuPopup(this);
  // A button with the focus takes Enter itself.
  if (Key == VK_RETURN && dynamic_cast<TButton*>(ActiveControl()) && ActiveControl()->Focused()) return;
  // Shift+F10, the usual key for a context menu.
  if (Key == VK_F1 + 9 && Shift == TShiftState{ssShift}) {
    PopupItemClick(this);
    Handled = true;
    return;
  }
  // The first of the three to take the key ends the chain, so the order decides who wins.
  Handled = DialogKey(*this, Key, Shift) || TabKey(FTabOrder, Key, Shift) || MnemonicKey(*this, Key, Shift);
}

void TLogFindDlg::FindNextClick(TObject*) {
  if (!FindText->Text().empty() && OnFindNext) OnFindNext(this);
}

// Replaces first and then searches on, so that the search cannot leave the current match before it
// is replaced. OnReplace is called with an empty find text too; only the search checks for that.
void TLogFindDlg::ReplaceClick(TObject* Sender) {
  if (OnReplace) OnReplace(frReplace);
  FindNextClick(Sender);
}

void TLogFindDlg::ReplaceAllClick(TObject*) {
  if (OnReplace) OnReplace(frReplaceAll);
}

void TLogFindDlg::CancelClick(TObject*) { Close(); }

// The text replaces the selection in LastText, and the focus goes back there so that typing can
// continue.
void TLogFindDlg::NewLineClick(TObject*) {
  LastText->SetSelText("\n");
  LastText->SetFocus();
}

void TLogFindDlg::TabClick(TObject*) {
  LastText->SetSelText("\t");
  LastText->SetFocus();
}

void TLogFindDlg::FindTextEnter(TObject* Sender) {
  if (auto* Edit = dynamic_cast<TMemo*>(Sender)) LastText = Edit;
}

// The edits keep no history of their own.
void TLogFindDlg::UndoItemClick(TObject*) {}

void TLogFindDlg::CutItemClick(TObject*) { LastText->CutToClipboard(); }

void TLogFindDlg::CopyItemClick(TObject*) { LastText->CopyToClipboard(); }

void TLogFindDlg::PasteItemClick(TObject*) { LastText->PasteFromClipboard(); }

void TLogFindDlg::DeleteItemClick(TObject*) {
  // With nothing selected, the character after the caret goes, as with the Delete key.
  if (LastText->SelLength() == 0) LastText->SetSelLength(1);
  LastText->ClearSelection();
}

void TLogFindDlg::SelectAllItemClick(TObject*) { LastText->SelectAll(); }

void TLogFindDlg::PopupItemClick(TObject*) {
  // Placed at the find edit, which both layouts show, even when the menu serves the replace edit.
  const TPoint P = FindText->ClientToScreen({10, 10});
  LocalPopupMenu->SetPopupComponent(LastText);
  LocalPopupMenu->Popup(P.X, P.Y);
}

// Runs before the menu opens and at each key with Ctrl, since a disabled item would not answer its
// shortcut. DeleteItem is left alone because it also works without a selection.
void TLogFindDlg::PopupMenuPopup(TObject*) {
  const bool Selected = LastText->SelLength() > 0;
  UndoItem->SetEnabled(true);
  CutItem->SetEnabled(Selected);
  CopyItem->SetEnabled(Selected);
  PasteItem->SetEnabled(Clipboard().HasText());
  SelectAllItem->SetEnabled(!LastText->Text().empty());
}
