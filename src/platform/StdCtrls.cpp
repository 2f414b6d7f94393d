// Edits of one line (TEdit) or several (TMemo) and editable combo boxes (TComboBox): text with a selection and the clipboard.
#include "platform/StdCtrls.h"

#include "platform/Application.h"
#include "platform/Clipboard.h"

#include <algorithm>
#include <vector>

namespace {

// Keeps the text and selection of edits, memos and combo boxes in step with a native entry that
// may not exist yet. Values are stored in the object first and passed on if there is a handle;
// HandleCreated sends the stored state once the handle is made. Changes by the user come back
// through the WS methods, which update the stored copy without echoing an ordinary edit.
// Selections count characters while strings are cut at bytes, so the UTF-8 helpers convert between
// them.
bool IsContinuation(char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; }

}  // namespace

// Counts the bytes that start a character: "aé" is three bytes long but gives 2.
int32_t UTF8Length(std::string_view S) {
  return static_cast<int32_t>(std::count_if(S.begin(), S.end(), [](char C) { return !IsContinuation(C); }));
}

// Steps over a lead byte and its continuation bytes together, so the offset never splits a
// well-formed character: in "aéb", index 2 gives byte 3. A negative index gives 0.
size_t UTF8CharToByte(std::string_view S, int32_t CharIndex) {
  size_t B = 0;
  for (int32_t I = 0; I < CharIndex && B < S.size(); ++I) {
    ++B;
    while (B < S.size() && IsContinuation(S[B])) ++B;
  }
  return B;
}

TCustomTextEntry::TCustomTextEntry(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 120, 28);
}

void TCustomTextEntry::SetText(const std::string& Value) {
  int32_t End = UTF8Length(Value);
  if (Value != FText) {
    // Stored before the native entry is written, so that a report of the same text finds nothing
    // new in WSTextChanged and does not set FModified.
    FText = Value;
    if (TWSTextEntry* E = Entry()) E->SetText(FText);
    // Comes after FText is replaced, because the clamping uses its length, and before Change, so
    // that a handler sees the new caret.
    StoreSelection(End, 0, true);
    Change();
  } else {
    StoreSelection(End, 0, true);
  }
}

void TCustomTextEntry::SetSelStart(int32_t Value) { StoreSelection(Value, 0, true); }

void TCustomTextEntry::SetSelLength(int32_t Value) { StoreSelection(FSelStart, Value, true); }

std::string TCustomTextEntry::SelText() const {
  size_t From = UTF8CharToByte(FText, FSelStart);
  size_t To = UTF8CharToByte(FText, FSelStart + FSelLength);
  return FText.substr(From, To - From);
}

// Cuts at byte offsets but places the caret by characters: replacing "ell" in "hello" with "a"
// gives "hao" and caret 2. An empty Value deletes the selection; if the text stays the same, only
// the caret moves and OnChange is not called.
void TCustomTextEntry::SetSelText(const std::string& Value) {
  size_t From = UTF8CharToByte(FText, FSelStart);
  size_t To = UTF8CharToByte(FText, FSelStart + FSelLength);
  int32_t Caret = FSelStart + UTF8Length(Value);
  std::string NewText = FText.substr(0, From) + Value + FText.substr(To);
  if (NewText != FText) {
    FText = std::move(NewText);
    if (TWSTextEntry* E = Entry()) E->SetText(FText);
    StoreSelection(Caret, 0, true);
    Change();
  } else {
    StoreSelection(Caret, 0, true);
  }
}

void TCustomTextEntry::SelectAll() { StoreSelection(0, UTF8Length(FText), true); }

void TCustomTextEntry::CopyToClipboard() {
  if (FSelLength > 0) Clipboard().SetAsText(SelText());
}

void TCustomTextEntry::CutToClipboard() {
  // The copy has to come first, since clearing removes the text it reads.
  CopyToClipboard();
  ClearSelection();
}

void TCustomTextEntry::PasteFromClipboard() {
  std::string Text = Clipboard().GetAsText();
  // find_first_of gives npos when there is no line break, and erase would throw on that; the
  // minimum turns it into an erase of nothing.
  Text.erase(std::min(Text.find_first_of("\r\n"), Text.size()));
  SetSelText(Text);
}

void TCustomTextEntry::WSTextChanged(const std::string& AText) {
  CallGuarded(this, [&] {
    if (AText == FText) return;
    FText = AText;
    FModified = true;
    // The limit is applied after the fact: the text is cut at a character boundary, then the
    // native entry is corrected and its selection set again. With a limit of 3, "abcd" becomes
    // "abc".
    if (FMaxLength > 0 && UTF8Length(FText) > FMaxLength) {
      FText.erase(UTF8CharToByte(FText, FMaxLength));
      if (TWSTextEntry* E = Entry()) E->SetText(FText);
      StoreSelection(FSelStart, FSelLength, true);
    } else {
      // Clamps the stored selection to the new text without sending it, as the native entry
      // already has its own caret.
      StoreSelection(FSelStart, FSelLength, false);
    }
    Change();
  });
}

void TCustomTextEntry::WSSelectionChanged(int32_t Start, int32_t Length) {
  StoreSelection(Start, Length, false);
}

void TCustomTextEntry::Change() {
  if (OnChange) OnChange(this);
}

void TCustomTextEntry::HandleCreated() {
  TWSTextEntry& E = *Entry();
  // The text goes before the selection, whose positions refer to it.
  E.SetText(FText);
  E.SetSelection(FSelStart, FSelLength);
  E.SetAlignment(FAlignment);
  E.SetColor(Color());
  ShowFont();
}

void TCustomTextEntry::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  if (TWSTextEntry* E = Entry()) E->SetAlignment(Value);
}

void TCustomTextEntry::ColorChanged() {
  if (TWSTextEntry* E = Entry()) E->SetColor(Color());
}

void TCustomTextEntry::SetParentFont(bool Value) {
  if (Value == FParentFont) return;
  FParentFont = Value;
  ShowFont();
}

void TCustomTextEntry::FontChanged() {
  TWinControl::FontChanged();
  ShowFont();
}

void TCustomTextEntry::ShowFont() {
  TWSTextEntry* E = Entry();
  // While FParentFont is true, the entry's own font is not sent.
  if (E && !FParentFont) E->SetFont(*Font().GetHandle());
}

TWSTextEntry* TCustomTextEntry::Entry() {
  // The reference cast throws if the handle is of another kind, so a descendant's CreateHandle
  // must return a TWSTextEntry.
  return HandleAllocated() ? &dynamic_cast<TWSTextEntry&>(Handle()) : nullptr;
}

void TCustomTextEntry::StoreSelection(int32_t Start, int32_t Length, bool Show) {
  int32_t Count = UTF8Length(FText);
  FSelStart = std::clamp(Start, 0, Count);
  // The length is limited to what remains after the clamped start: in five characters, start 4 and
  // length 3 become 4 and 1.
  FSelLength = std::clamp(Length, 0, Count - FSelStart);
  if (!Show) return;
  if (TWSTextEntry* E = Entry()) E->SetSelection(FSelStart, FSelLength);
}

std::unique_ptr<TWSWinControl> TCustomEdit::CreateHandle() {
  return RequireWidgetSet().CreateEdit(*this, ParentHandle());
}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomTextEntry(AOwner) { SetBounds(0, 0, 150, 90); }

void TCustomMemo::PasteFromClipboard() { SetSelText(Clipboard().GetAsText()); }

std::unique_ptr<TWSWinControl> TCustomMemo::CreateHandle() {
  return RequireWidgetSet().CreateMemo(*this, ParentHandle());
}

void TCustomMemo::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_RETURN) {
    Key = 0;
    return;
  }
  TCustomTextEntry::KeyDown(Key, Shift);
}

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomTextEntry(AOwner) {
  // Edits made through Items() reach the native list by this handler; inside an update bracket
  // they arrive as one change.
  FItems.OnChange = [this](TObject*) { ItemsChanged(); };
}

std::unique_ptr<TWSWinControl> TCustomComboBox::CreateHandle() {
  return RequireWidgetSet().CreateComboBox(*this, ParentHandle());
}

void TCustomComboBox::HandleCreated() {
  // The list is filled before the inherited method sends the text and selection, so these are
  // applied last.
  ItemsChanged();
  TCustomTextEntry::HandleCreated();
}

void TCustomComboBox::SetItemIndex(int32_t Value) {
  // An index out of range becomes -1 and leaves the text as it was.
  FItemIndex = Value >= 0 && Value < FItems.Count() ? Value : -1;
  if (FItemIndex >= 0) SetText(FItems.Get(FItemIndex));
}

bool TCustomComboBox::DroppedDown() {
  return HandleAllocated() && dynamic_cast<TWSComboBox&>(Handle()).DroppedDown();
}

void TCustomComboBox::ItemsChanged() {
  if (!HandleAllocated()) return;
  std::vector<std::string> Items;
  Items.reserve(static_cast<size_t>(FItems.Count()));
  for (int32_t I = 0; I < FItems.Count(); ++I) Items.push_back(FItems.Get(I));
  dynamic_cast<TWSComboBox&>(Handle()).SetItems(Items);
}

bool ComboBoxCanUndo(TCustomComboBox&) { return true; }
bool ComboBoxCanRedo(TCustomComboBox&) { return true; }
void ComboBoxUndo(TCustomComboBox&) {}
void ComboBoxRedo(TCustomComboBox&) {}
