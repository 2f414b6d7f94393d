// Simple drawn controls of dialogs: a label, an icon and a push button.
#include "platform/StaticCtrls.h"

#include "platform/Forms.h"

#include <algorithm>

std::vector<std::string> WrapText(const std::string& Text, int32_t Width, bool WordWrap,
                                  const std::function<int32_t(const std::string&)>& TextWidth) {
  std::vector<std::string> Lines;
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
        if (!Line.empty() && TextWidth(Longer) > Width) {
          Lines.push_back(Line);
          Line = Word;
        } else {
          Line = Longer;
        }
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
    if (Caption[I] == '&' && I + 1 < Caption.size()) ++I;
    Result += Caption[I];
  }
  return Result;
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

std::vector<std::string> TLabel::Lines() {
  return WrapText(FCaption, ClientWidth(), FWordWrap, [this](const std::string& S) { return Canvas().TextWidth(S); });
}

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
  if (FWordWrap) FitSize();
}

void TLabel::FontChanged() {
  TCustomControl::FontChanged();
  FitSize();
}

void TLabel::Paint() {
  Canvas().FillRect(GetClientRect());
  Canvas().Brush().SetStyle(bsClear);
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
  int32_t Side = std::min(R.Width(), R.Height());
  int32_t X = (R.Width() - Side) / 2, Y = (R.Height() - Side) / 2;
  Canvas().DrawIcon({X, Y, X + Side, Y + Side}, FIconName);
}

// TButton --------------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

void TButton::SetCaption(const std::string& Value) {
  FCaption = Value;
  Invalidate();
}

void TButton::Click() {
  if (FModalResult != mrNone)
    if (TCustomForm* Form = GetParentForm()) Form->SetModalResult(FModalResult);
  TCustomControl::Click();
}

void TButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  if ((Key == VK_SPACE || Key == VK_RETURN) && Shift.Empty()) {
    Key = 0;
    Click();
    return;
  }
  TCustomControl::KeyDown(Key, Shift);
}

void TButton::Paint() {
  TRect R = GetClientRect();
  DrawBevel(Canvas(), R, bvRaised, 1);
  Canvas().Brush().SetColor(Color());
  Canvas().FillRect(R);
  Canvas().Font().SetColor(clBtnText);
  std::string Text = StripMnemonic(FCaption);
  TSize E = Canvas().TextExtent(Text);
  Canvas().Brush().SetStyle(bsClear);
  Canvas().TextOut((Width() - E.cx) / 2, (Height() - E.cy) / 2, Text);
}

bool DialogKey(TWinControl& Root, uint16_t Key, TShiftState Shift) {
  if (!Shift.Empty() || (Key != VK_RETURN && Key != VK_ESCAPE)) return false;
  for (int32_t I = 0; I < Root.ControlCount(); ++I) {
    TControl* C = Root.Controls(I);
    if (!C->IsVisible() || !C->IsEnabled()) continue;
    if (auto* B = dynamic_cast<TButton*>(C); B && (Key == VK_RETURN ? B->Default() : B->Cancel())) {
      B->Click();
      return true;
    }
    if (auto* W = dynamic_cast<TWinControl*>(C); W && DialogKey(*W, Key, Shift)) return true;
  }
  return false;
}
