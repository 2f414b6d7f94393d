// Drawn choice controls of dialogs: a check box and a group of radio items.
#include "platform/CheckCtrls.h"

#include "platform/FixForm.h"

#include <algorithm>
#include <cmath>

namespace {

// The side of a mark grows with the program's text size, as the caption beside it does.
int32_t MarkSize() { return std::max(13 * ApplicationScale / 100, 9); }

int32_t MarkTop(int32_t Top, int32_t Height) { return Top + (Height - MarkSize()) / 2; }

// The square of a check box, centred on a row of Height pixels at Left; Ticked draws a tick in it.
void DrawMark(TCanvas& Canvas, int32_t Left, int32_t Top, int32_t Height, bool Ticked) {
  TRect Box{Left, MarkTop(Top, Height), Left + MarkSize(), MarkTop(Top, Height) + MarkSize()};
  DrawBevel(Canvas, Box, bvLowered, 1);
  Canvas.Brush().SetColor(clWindow);
  Canvas.FillRect(Box);
  if (!Ticked) return;
  // Laid out on a 13-pixel square and scaled with it.
  auto At = [&Box](int32_t X, int32_t Y) { return TPoint{Box.Left + X * MarkSize() / 13, Box.Top + Y * MarkSize() / 13}; };
  const TPoint Tick[] = {At(3, 7), At(5, 9), At(10, 4)};
  TPen& Pen = Canvas.Pen();
  const TPen Saved = Pen;
  Pen.SetColor(clWindowText);
  Pen.SetWidth(std::max(2, MarkSize() * 2 / 13));
  Canvas.Polyline(Tick, 3);
  Pen = Saved;
}

// A disc of Size pixels across, Inset pixels inside the square of side MarkSize() at Left, Top:
// one row of pixels at a time, each as wide as the circle's chord through the row's middle.
void FillDisc(TCanvas& Canvas, int32_t Left, int32_t Top, int32_t Inset, TColor Color) {
  const int32_t Size = MarkSize() - 2 * Inset;
  Canvas.Brush().SetColor(Color);
  for (int32_t I = 0; I < Size; ++I) {
    const int32_t Dy = 2 * I + 1 - Size;
    const auto Chord = static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(Size * Size - Dy * Dy))));
    const int32_t Side = Inset + (Size - Chord + 1) / 2;
    Canvas.FillRect({Left + Side, Top + Inset + I, Left + MarkSize() - Side, Top + Inset + I + 1});
  }
}

// The round mark of a radio item, as DrawMark places it; Filled marks it chosen with a dot.
void DrawRound(TCanvas& Canvas, int32_t Left, int32_t Top, int32_t Height, bool Filled) {
  const int32_t BoxTop = MarkTop(Top, Height);
  FillDisc(Canvas, Left, BoxTop, 0, clBtnShadow);
  FillDisc(Canvas, Left, BoxTop, 1, clWindow);
  if (Filled) FillDisc(Canvas, Left, BoxTop, MarkSize() * 4 / 13, clWindowText);
}

}  // namespace

// TCheckBox ----------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 120, 20); }

void TCheckBox::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Invalidate();
  if (OnClick) OnClick(this);
}

void TCheckBox::Click() { SetChecked(!FChecked); }

void TCheckBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_SPACE && Shift.Empty()) {
    Key = 0;
    Click();
    return;
  }
  TButtonControl::KeyDown(Key, Shift);
}

void TCheckBox::Paint() {
  const TRect R = GetClientRect();
  Canvas().FillRect(R);
  DrawMark(Canvas(), 0, 0, R.Height(), FChecked);
  Canvas().Font().SetColor(IsEnabled() ? clBtnText : clGrayText);
  Canvas().Brush().SetStyle(bsClear);
  const int32_t TextLeft = MarkSize() + 6;
  const TSize E = Canvas().TextExtent(StripMnemonic(Caption()));
  const int32_t TextTop = (R.Height() - E.cy) / 2;
  DrawMnemonicCaption(Canvas(), TextLeft, TextTop, Caption());
  Canvas().Brush().SetStyle(bsSolid);
  DrawFocus({TextLeft - 2, TextTop - 1, std::min(R.Right, TextLeft + E.cx + 2), TextTop + E.cy + 1});
}

// TRadioGroup --------------------------------------------------------------------------------

namespace {

// The frame's caption sits on its top line; items start below it.
constexpr int32_t CaptionRow = 16;
constexpr int32_t Inset = 6;

}  // namespace

TRadioGroup::TRadioGroup(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 185, 105); }

void TRadioGroup::SetItems(std::vector<std::string> Value) {
  FItems = std::move(Value);
  if (FItemIndex >= static_cast<int32_t>(FItems.size())) FItemIndex = -1;
  Invalidate();
}

void TRadioGroup::SetColumns(int32_t Value) {
  FColumns = std::max(Value, 1);
  Invalidate();
}

void TRadioGroup::SetItemIndex(int32_t Value) {
  if (Value < -1 || Value >= static_cast<int32_t>(FItems.size()) || Value == FItemIndex) return;
  FItemIndex = Value;
  Invalidate();
  if (OnClick) OnClick(this);
}

TRect TRadioGroup::ItemRect(int32_t Index) const {
  const int32_t Count = static_cast<int32_t>(FItems.size());
  const int32_t Rows = std::max((Count + FColumns - 1) / FColumns, 1);
  const int32_t ColumnWidth = (Width() - 2 * Inset) / FColumns;
  const int32_t RowHeight = (Height() - CaptionRow - Inset / 2) / Rows;
  // Items fill the first column from top to bottom, then the next.
  const int32_t Column = Index / Rows, Row = Index % Rows;
  const int32_t Left = Inset + Column * ColumnWidth, Top = CaptionRow + Row * RowHeight;
  return {Left, Top, Left + ColumnWidth, Top + RowHeight};
}

void TRadioGroup::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TButtonControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  for (int32_t I = 0; I < static_cast<int32_t>(FItems.size()); ++I) {
    const TRect Item = ItemRect(I);
    if (X >= Item.Left && X < Item.Right && Y >= Item.Top && Y < Item.Bottom) SetItemIndex(I);
  }
}

void TRadioGroup::KeyDown(uint16_t& Key, TShiftState Shift) {
  const int32_t Count = static_cast<int32_t>(FItems.size());
  if (Shift.Empty() && Count > 0 && (Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN)) {
    const int32_t Step = Key == VK_LEFT || Key == VK_UP ? -1 : 1;
    SetItemIndex(std::clamp(FItemIndex + Step, 0, Count - 1));
    Key = 0;
    return;
  }
  TButtonControl::KeyDown(Key, Shift);
}

void TRadioGroup::Paint() {
  const TRect R = GetClientRect();
  Canvas().FillRect(R);
  const int32_t TextHeight = Canvas().TextHeight("Wy");
  TRect Frame{R.Left, R.Top + TextHeight / 2, R.Right, R.Bottom};
  DrawBevel(Canvas(), Frame, bvLowered, 1);
  DrawBevel(Canvas(), Frame, bvRaised, 1);
  Canvas().Brush().SetColor(Color());
  Canvas().Font().SetColor(IsEnabled() ? clBtnText : clGrayText);
  const std::string Title = StripMnemonic(Caption());
  Canvas().FillRect({Inset, 0, Inset + Canvas().TextWidth(Title) + 4, TextHeight});
  Canvas().Brush().SetStyle(bsClear);
  Canvas().TextOut(Inset + 2, 0, Title);
  for (int32_t I = 0; I < static_cast<int32_t>(FItems.size()); ++I) {
    const TRect Item = ItemRect(I);
    DrawRound(Canvas(), Item.Left, Item.Top, Item.Height(), I == FItemIndex);
    Canvas().Brush().SetStyle(bsClear);
    const TSize E = Canvas().TextExtent(StripMnemonic(FItems[static_cast<size_t>(I)]));
    const int32_t TextLeft = Item.Left + MarkSize() + 4, TextTop = Item.Top + (Item.Height() - E.cy) / 2;
    DrawMnemonicCaption(Canvas(), TextLeft, TextTop, FItems[static_cast<size_t>(I)]);
    Canvas().Brush().SetStyle(bsSolid);
    if (I == std::max(FItemIndex, 0)) DrawFocus({TextLeft - 2, TextTop - 1, TextLeft + E.cx + 2, TextTop + E.cy + 1});
  }
}
