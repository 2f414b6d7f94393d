// Simple drawn controls of dialogs: a label, an icon and a push button; captions with mnemonics.
#pragma once

#include "base/Types.h"
#include "platform/Controls.h"

#include <functional>
#include <string>
#include <vector>

// Text split into the lines a box of Width pixels shows: at line ends, and (WordWrap) before a
// word that would cross the right edge; a word wider than the box stays whole on its own line.
std::vector<std::string> WrapText(const std::string& Text, int32_t Width, bool WordWrap,
                                  const std::function<int32_t(const std::string&)>& TextWidth);

// Caption text with its "&" mnemonic markers taken out ("&&" stays as one "&").
std::string StripMnemonic(const std::string& Caption);
// The key that chooses Caption with Alt: the upper-case letter or digit after its first single
// "&"; 0 when it has none.
char MnemonicKeyOf(const std::string& Caption);
// Draws Caption without its markers at (X, Y) in the canvas's font, the mnemonic underlined.
void DrawMnemonicCaption(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Caption);

class TLabel : public TCustomControl {
public:
  explicit TLabel(TComponent* AOwner);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // Height (and, without word wrap, width) follows the text.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // "&" marks a mnemonic (shown underlined) instead of standing for itself.
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  // The control the label's mnemonic gives the focus to.
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);

  std::vector<std::string> Lines();

protected:
  void Paint() override;
  void BoundsChanged() override;
  void FontChanged() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  void FitSize();

  std::string FCaption;
  bool FWordWrap = false;
  bool FAutoSize = false;
  bool FFitting = false;
  bool FShowAccelChar = false;
  TWinControl* FFocusControl = nullptr;
};

// Shows a themed icon, as large as fits and centred.
class TImage : public TCustomControl {
public:
  explicit TImage(TComponent* AOwner);

  const std::string& IconName() const { return FIconName; }
  void SetIconName(const std::string& Value);

protected:
  void Paint() override;

private:
  std::string FIconName;
};

// A drawn control with a caption that takes the focus and shows that it has it.
class TButtonControl : public TCustomControl {
public:
  explicit TButtonControl(TComponent* AOwner);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);

protected:
  void DoEnter() override;
  void DoExit() override;
  // A frame just inside R while the control has the focus.
  void DrawFocus(const TRect& R);

private:
  std::string FCaption;
};

class TButton : public TButtonControl {
public:
  explicit TButton(TComponent* AOwner);
  // Clicking sets the form's modal result to this, when it is not mrNone.
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // Enter (Default) or Escape (Cancel) in the form clicks the button (DialogKey).
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }

  void Click() override;

protected:
  void Paint() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

private:
  TModalResult FModalResult = mrNone;
  bool FDefault = false;
  bool FCancel = false;
};

// A dialog's Enter and Escape: clicks the visible, enabled default (Enter) or cancel (Escape)
// button under Root; true when one took the key.
bool DialogKey(TWinControl& Root, uint16_t Key, TShiftState Shift);
