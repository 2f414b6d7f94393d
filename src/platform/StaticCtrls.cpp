// Simple drawn controls of dialogs: a label, an icon and a push button; captions with mnemonics.
#include "platform/StaticCtrls.h"

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <algorithm>

// Lays out and draws captions and builds the label, icon and button controls on top of that.
// Setters store a value and invalidate, and painting later works from the stored state; a label
// also refits its bounds when its text, font or wrapping changes. The mnemonic helpers must agree
// on what a marker is, since the underline is placed by measuring stripped text. Enter and Escape
// reach a button through a search of the control tree that ends in the button's Click, the same
// method its own key handling uses.
std::vector<std::string> WrapText(const std::string& Text, int32_t Width, bool WordWrap,
                                  const std::function<int32_t(const std::string&)>& TextWidth) {
  std::vector<std::string> Lines;
  // Every pass of this loop adds at least one line, so empty text gives one empty line and text
  // ending in a line feed gives an empty last line.
  size_t Start = 0;
  for (;;) {
    size_t End = Text.find('\n', Start);
    std::string Paragraph = Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
    if (!WordWrap) {
      Lines.push_back(Paragraph);
    } else {
      std::string Line;
      size_t Pos = 0;
      do {
        size_t WordEnd = Paragraph.find(' ', Pos);
        std::string Word = Paragraph.substr(Pos, WordEnd == std::string::npos ? std::string::npos : WordEnd - Pos);
        std::string Longer = Line.empty() ? Word : Line + " " + Word;
        // The break comes before the word that overflows. With 10-pixel characters and Width 50,
        // "aa bb cc" keeps "aa bb" (exactly 50) and moves "cc" down. An empty Line accepts a word
        // of whatever width, so an overlong word cannot cause an endless retry.
        if (!Line.empty() && TextWidth(Longer) > Width) {
          Lines.push_back(Line);
          Line = Word;
        } else {
          Line = Longer;
        }
        // Going one past the size ends the loop after the last word. A trailing space leaves Pos
        // equal to the size, which gives one more pass with an empty word and so keeps the space.
        Pos = WordEnd == std::string::npos ? Paragraph.size() + 1 : WordEnd + 1;
      } while (Pos <= Paragraph.size());
      Lines.push_back(Line);
    }
    if (End == std::string::npos) break;
    Start = End + 1;
  }
  return Lines;
}

std::string StripMnemonic(const std::string& Caption) {
  std::string Result;
  for (size_t I = 0; I < Caption.size(); ++I) {
    // Skips the marker and copies the character after it unexamined, which turns "&&" into "&". An
    // "&" at the very end has nothing to mark and is kept: "Save && &Exit" becomes "Save & Exit".
    if (Caption[I] == '&' && I + 1 < Caption.size()) ++I;
    Result += Caption[I];
  }
  return Result;
}

namespace {

// Where the first single "&" of Caption stands; npos when none.
size_t MnemonicMarker(const std::string& Caption) {
  // Stopping one short of the end guarantees a character after the returned position, which
  // MnemonicKeyOf reads without a check.
  for (size_t I = 0; I + 1 < Caption.size(); ++I) {
    if (Caption[I] != '&') continue;
    if (Caption[I + 1] != '&') return I;
    // Steps over the second half of an escaped pair so that it isn't taken for a marker: "A&&B&C"
    // gives 4.
    ++I;
  }
  return std::string::npos;
}

}  // namespace

// Only the first marker counts. If a character other than an ASCII letter or digit follows it, the
// result is 0 and later markers are not tried.
char MnemonicKeyOf(const std::string& Caption) {
  const size_t Marker = MnemonicMarker(Caption);
  if (Marker == std::string::npos) return 0;
  const char C = Caption[Marker + 1];
  if (C >= 'a' && C <= 'z') return static_cast<char>(C - 'a' + 'A');
  return (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') ? C : 0;
}

void DrawMnemonicCaption(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Caption) {
  const std::string Text = StripMnemonic(Caption);
  Canvas.TextOut(X, Y, Text);
  if (MnemonicKeyOf(Caption) == 0) return;
  // The stripped prefix has the same length as the mnemonic's index in Text. For "A&&B&C" the
  // prefix strips to "A&B", so the underlined character is Text[3], "C".
  const std::string Before = StripMnemonic(Caption.substr(0, MnemonicMarker(Caption)));
  const int32_t Left = X + Canvas.TextWidth(Before);
  const int32_t Right = Left + Canvas.TextWidth(Text.substr(Before.size(), 1));
  const int32_t Base = Y + Canvas.TextHeight("Wy") - 1;
  // The underline is a filled strip one pixel high in the font's colour, so the caller's brush
  // colour is put back afterwards.
  const TColor Saved = Canvas.Brush().Color();
  Canvas.Brush().SetColor(Canvas.Font().Color());
  Canvas.FillRect({Left, Base, Right, Base + 1});
  Canvas.Brush().SetColor(Saved);
}

// TLabel ---------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 65, 17);
}

void TLabel::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  FitSize();
  Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
  FWordWrap = Value;
  FitSize();
  Invalidate();
}

void TLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  FitSize();
}

void TLabel::SetShowAccelChar(bool Value) {
  FShowAccelChar = Value;
  FitSize();
  Invalidate();
}

void TLabel::SetFocusControl(TWinControl* Value) {
  if (Value == FFocusControl) return;
  // The notification moves along with the pointer: the old control is released before the new one
  // is registered, and Notification clears the pointer when the control is removed.
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (FFocusControl) FFocusControl->FreeNotification(this);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

std::vector<std::string> TLabel::Lines() {
  return WrapText(FShowAccelChar ? StripMnemonic(FCaption) : FCaption, ClientWidth(), FWordWrap, [this](const std::string& S) { return Canvas().TextWidth(S); });
}

// Sizes the label to its text. Wrapped text keeps the current width, since the lines were broken
// to fit it, and only the height follows; otherwise the width becomes that of the widest line.
// FFitting stops the bounds change made here from coming back in through BoundsChanged.
void TLabel::FitSize() {
  if (!FAutoSize || FFitting) return;
  FFitting = true;
  std::vector<std::string> L = Lines();
  int32_t W = Width();
  if (!FWordWrap) {
    W = 0;
    for (const std::string& S : L) W = std::max(W, Canvas().TextWidth(S));
  }
  SetBounds(Left(), Top(), W, Canvas().TextHeight("Wy") * static_cast<int32_t>(L.size()));
  FFitting = false;
}

void TLabel::BoundsChanged() {
  TCustomControl::BoundsChanged();
  // Only wrapped lines depend on the width, so an unwrapped label needs no refit here.
  if (FWordWrap) FitSize();
}

void TLabel::FontChanged() {
  TCustomControl::FontChanged();
  FitSize();
}

void TLabel::Paint() {
  Canvas().FillRect(GetClientRect());
  Canvas().Brush().SetStyle(bsClear);
  // The underline is drawn just for a caption on a single unwrapped line; in the other cases
  // Lines() has already taken the markers out and the text appears without it.
  if (FShowAccelChar && !FWordWrap && FCaption.find('\n') == std::string::npos) {
    DrawMnemonicCaption(Canvas(), 0, 0, FCaption);
    return;
  }
  int32_t LineHeight = Canvas().TextHeight("Wy");
  int32_t Y = 0;
  for (const std::string& Line : Lines()) {
    Canvas().TextOut(0, Y, Line);
    Y += LineHeight;
  }
}

// TImage ---------------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 90, 90);
}

void TImage::SetIconName(const std::string& Value) {
  FIconName = Value;
  Invalidate();
}

void TImage::Paint() {
  TRect R = GetClientRect();
  Canvas().FillRect(R);
  if (FIconName.empty()) return;
  // The icon is a square on the shorter side: a 90 by 60 area gives Side 60 at X 15, Y 0.
  int32_t Side = std::min(R.Width(), R.Height());
  int32_t X = (R.Width() - Side) / 2, Y = (R.Height() - Side) / 2;
  Canvas().DrawIcon({X, Y, X + Side, Y + Side}, FIconName);
}

// TButtonControl -----------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetTabStop(true);
}

void TButtonControl::SetCaption(const std::string& Value) {
  FCaption = Value;
  Invalidate();
}

void TButtonControl::DoEnter() {
  TCustomControl::DoEnter();
  // The focus frame depends on Focused(), so gaining or losing the focus needs a repaint.
  Invalidate();
}

void TButtonControl::DoExit() {
  TCustomControl::DoExit();
  Invalidate();
}

void TButtonControl::DrawFocus(const TRect& R) {
  if (!Focused()) return;
  const TColor Saved = Canvas().Brush().Color();
  Canvas().Brush().SetColor(clHighlight);
  // Right and Bottom lie outside the rectangle, hence the minus one for the lower and right
  // strips.
  Canvas().FillRect({R.Left, R.Top, R.Right, R.Top + 1});
  Canvas().FillRect({R.Left, R.Bottom - 1, R.Right, R.Bottom});
  Canvas().FillRect({R.Left, R.Top, R.Left + 1, R.Bottom});
  Canvas().FillRect({R.Right - 1, R.Top, R.Right, R.Bottom});
  Canvas().Brush().SetColor(Saved);
}

// TButton --------------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TButton::Click() {
  // The modal result is set before the inherited Click runs. With mrNone, or without a parent
  // form, the click does only the inherited part.
  if (FModalResult != mrNone)
    if (TCustomForm* Form = GetParentForm()) Form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

void TButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  if ((Key == VK_SPACE || Key == VK_RETURN) && Shift.Empty()) {
    // Zero marks the key as used, and it is set before Click runs. With a modifier held, the key
    // goes to the inherited handling instead.
    Key = 0;
    Click();
    return;
  }
  TButtonControl::KeyDown(Key, Shift);
}

void TButton::Paint() {
  TRect R = GetClientRect();
  DrawBevel(Canvas(), R, bvRaised, 1);
  Canvas().Brush().SetColor(Color());
  Canvas().FillRect(R);
  DrawFocus({R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2});
  Canvas().Font().SetColor(clBtnText);
  // Measures the text without markers, as that is what gets drawn: a 35-pixel caption on a
  // 75-pixel button starts at 20.
  TSize E = Canvas().TextExtent(StripMnemonic(Caption()));
  Canvas().Brush().SetStyle(bsClear);
  DrawMnemonicCaption(Canvas(), (Width() - E.cx) / 2, (Height() - E.cy) / 2, Caption());
}

namespace {

// The focused control of Form takes Enter itself.
bool WantsReturn(TCustomForm* Form) {
  auto* Entry = Form ? dynamic_cast<TCustomTextEntry*>(Form->ActiveControl()) : nullptr;
  return Entry && Entry->Focused() && Entry->WantReturns();
}

}  // namespace

// Searches depth first in child order, and the first match wins. An entry that wants Enter stops
// the search for that key but not for Escape.
bool DialogKey(TWinControl& Root, uint16_t Key, TShiftState Shift) {
  if (!Shift.Empty() || (Key != VK_RETURN && Key != VK_ESCAPE)) return false;
  if (Key == VK_RETURN && WantsReturn(Root.GetParentForm())) return false;
  for (int32_t I = 0; I < Root.ControlCount(); ++I) {
    TControl* C = Root.Controls(I);
    // A hidden or disabled container is skipped together with everything inside it.
    if (!C->IsVisible() || !C->IsEnabled()) continue;
    if (auto* B = dynamic_cast<TButton*>(C); B && (Key == VK_RETURN ? B->Default() : B->Cancel())) {
      B->Click();
      return true;
    }
    if (auto* W = dynamic_cast<TWinControl*>(C); W && DialogKey(*W, Key, Shift)) return true;
  }
  return false;
}
