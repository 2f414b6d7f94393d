// The headless side of edits, memos and combo boxes: the entry's state as a record, and the user's typing and selecting.
#include "headless/HeadlessEdits.h"

#include "headless/HeadlessWidgetSet.h"
#include "platform/StdCtrls.h"

// Keeps the text and selection of an entry as plain fields and plays the user's part by changing
// them and then telling the control. Edits, memos and combo boxes share this one record type.
// SetSelection is the program's way in and stays silent, while Type and Select act as the user and
// report back.
THeadlessEntry::THeadlessEntry(THeadlessControlSide& Side, TCustomTextEntry& Entry, THeadlessRecord* Parent)
    : THeadlessNative(Side, Entry, Parent), FEntry(Entry) {}

void THeadlessEntry::SetSelection(int32_t Start, int32_t Length) {
  SelStart = Start;
  SelLength = Length;
}

void THeadlessEntry::Type(const std::string& Typed) {
  // Selections count characters, but the string is cut by bytes. In "aéb" with start 1 and length
  // 1, the cut runs from byte 1 to 3, so typing "x" gives "axb" with the caret at 2.
  size_t From = UTF8CharToByte(Text, SelStart);
  size_t To = UTF8CharToByte(Text, SelStart + SelLength);
  Text = Text.substr(0, From) + Typed + Text.substr(To);
  SelStart += UTF8Length(Typed);
  SelLength = 0;
  FEntry.WSTextChanged(Text);
  FEntry.WSSelectionChanged(SelStart, SelLength);
}

void THeadlessEntry::Select(int32_t Start, int32_t Length) {
  SetSelection(Start, Length);
  FEntry.WSSelectionChanged(Start, Length);
}

THeadlessEntry& EntryOf(TCustomTextEntry& Entry) { return dynamic_cast<THeadlessEntry&>(THeadlessWidgetSet::NativeOf(Entry)); }

std::unique_ptr<TWSTextEntry> THeadlessWidgetSet::CreateEdit(TCustomEdit& Edit, TWSWinControl& Parent) {
  return std::make_unique<THeadlessEntry>(ControlSide, Edit, dynamic_cast<THeadlessRecord*>(&Parent));
}

std::unique_ptr<TWSTextEntry> THeadlessWidgetSet::CreateMemo(TCustomMemo& Memo, TWSWinControl& Parent) {
  return std::make_unique<THeadlessEntry>(ControlSide, Memo, dynamic_cast<THeadlessRecord*>(&Parent));
}

std::unique_ptr<TWSComboBox> THeadlessWidgetSet::CreateComboBox(TCustomComboBox& Combo, TWSWinControl& Parent) {
  return std::make_unique<THeadlessEntry>(ControlSide, Combo, dynamic_cast<THeadlessRecord*>(&Parent));
}
