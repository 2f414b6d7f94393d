// Edits of one line (TEdit) or several (TMemo) and editable combo boxes (TComboBox): text with a selection and the clipboard.
#pragma once

#include "platform/Controls.h"
#include "platform/Strings.h"
#include "platform/WSStdCtrls.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Characters (code points) of UTF-8 text; a stray byte counts as one.
int32_t UTF8Length(std::string_view S);
// The byte offset of character CharIndex, clamped to the text.
size_t UTF8CharToByte(std::string_view S, int32_t CharIndex);

// What edits, memos and combo boxes share: text with a selection, kept here and shown by the
// native entry. SelStart and SelLength count characters.
class TCustomTextEntry : public TWinControl {
public:
  explicit TCustomTextEntry(TComponent* AOwner);

  const std::string& Text() const { return FText; }
  // Clears the selection and puts the caret at the end.
  void SetText(const std::string& Value);
  int32_t SelStart() const { return FSelStart; }
  // Moves the caret there; the selection goes.
  void SetSelStart(int32_t Value);
  int32_t SelLength() const { return FSelLength; }
  void SetSelLength(int32_t Value);
  std::string SelText() const;
  // Replaces the selection; the caret follows the inserted text.
  void SetSelText(const std::string& Value);
  void SelectAll();
  void ClearSelection() { SetSelText(std::string()); }
  void CopyToClipboard();
  void CutToClipboard();
  // Only the first line of the clipboard's text: an entry holds one line.
  virtual void PasteFromClipboard();

  // False: the entry shows its own Font, not the theme's.
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // Characters the user may enter; 0: no limit. Text the program sets is not cut.
  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t Value) { FMaxLength = Value; }
  // Enter goes to the entry rather than pressing the dialog's default button.
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  // The user changed the text since the program last cleared this.
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }

  // The text changed, by the user or by the program.
  TNotifyEvent OnChange;

  // Entry points of the widget set: what the user did in the native entry.
  void WSTextChanged(const std::string& AText);
  void WSSelectionChanged(int32_t Start, int32_t Length);

protected:
  virtual void Change();
  void HandleCreated() override;
  void FontChanged() override;
  void ColorChanged() override;
  // The native entry; none before the handle exists.
  TWSTextEntry* Entry();

private:
  // Stores a clamped selection; Show: the native entry follows.
  void StoreSelection(int32_t Start, int32_t Length, bool Show);
  void ShowFont();

  std::string FText;
  int32_t FSelStart = 0;
  int32_t FSelLength = 0;
  bool FParentFont = true;
  TAlignment FAlignment = taLeftJustify;
  int32_t FMaxLength = 0;
  bool FWantReturns = false;
  bool FModified = false;
};

class TCustomEdit : public TCustomTextEntry {
public:
  using TCustomTextEntry::TCustomTextEntry;

protected:
  std::unique_ptr<TWSWinControl> CreateHandle() override;
};

class TEdit : public TCustomEdit {
public:
  using TCustomEdit::TCustomEdit;
};

// Several lines of text, split by line feeds. The native view takes neither Enter nor Tab: in a
// dialog they press the default button and move the focus, and the program inserts line breaks
// and tabs itself.
class TCustomMemo : public TCustomTextEntry {
public:
  explicit TCustomMemo(TComponent* AOwner);

  // The clipboard's whole text.
  void PasteFromClipboard() override;

protected:
  std::unique_ptr<TWSWinControl> CreateHandle() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
};

class TMemo : public TCustomMemo {
public:
  using TCustomMemo::TCustomMemo;
};

class TCustomComboBox : public TCustomTextEntry {
public:
  explicit TCustomComboBox(TComponent* AOwner);

  // The drop-down list; picking an item puts its text into the entry.
  TStringList& Items() { return FItems; }
  // The item last chosen by the program; -1 for none. Choosing one puts its text into the entry.
  int32_t ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int32_t Value);
  // The list is open for picking.
  bool DroppedDown();

protected:
  std::unique_ptr<TWSWinControl> CreateHandle() override;
  void HandleCreated() override;

private:
  void ItemsChanged();

  TStringList FItems;
  int32_t FItemIndex = -1;
};

class TComboBox : public TCustomComboBox {
public:
  using TCustomComboBox::TCustomComboBox;
};

// A combo box's own undo and redo: offered, but they do nothing.
bool ComboBoxCanUndo(TCustomComboBox& Combo);
bool ComboBoxCanRedo(TCustomComboBox& Combo);
void ComboBoxUndo(TCustomComboBox& Combo);
void ComboBoxRedo(TCustomComboBox& Combo);
