// TListBox: a drawn list of text items, one of which may be selected, with a scroll bar when long.
#include "platform/ListBox.h"

#include "platform/WCompat.h"

#include <algorithm>
#include <cctype>

namespace {

// Keeps a list of strings, draws the rows in view and turns mouse, key and wheel input into a
// selected row and a top row. Clicks and keys go through SetItemIndex, which calls SetTopIndex
// when the row lies outside the view; the wheel, the scroll bar and resizing call SetTopIndex
// directly. UpdateScrollBar hands the top row, range and page to the scroll bar, whose OnChange
// leads back to SetTopIndex. Paint and ItemAtPos both count rows from pixel 1 in steps of
// ItemHeight, so they must change together.
bool LessIgnoringCase(const std::string& A, const std::string& B) {
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](unsigned char X, unsigned char Y) {
    return std::tolower(X) < std::tolower(Y);
  });
}

bool SameIgnoringCase(const std::string& A, const std::string& B) {
  return !LessIgnoringCase(A, B) && !LessIgnoringCase(B, A);
}

}  // namespace

TListBox::TListBox(TComponent* AOwner) : TCustomControl(AOwner), FScrollBar(new TScrollBar(this)) {
  SetColor(clWindow);
  SetTabStop(true);
  SetBorderStyle(bsSingle);
  SetBounds(0, 0, 121, 97);
  FScrollBar->SetKind(sbVertical);
  FScrollBar->SetAlign(alRight);
  FScrollBar->SetVisible(false);
  FScrollBar->SetParent(this);
  FScrollBar->OnChange = [this](TObject*) { SetTopIndex(FScrollBar->Position()); };
}

int32_t TListBox::Add(const std::string& S) {
  auto Place = FItems.end();
  if (FSorted)
    Place = std::upper_bound(FItems.begin(), FItems.end(), S, LessIgnoringCase);
  int32_t Index = static_cast<int32_t>(Place - FItems.begin());
  FItems.insert(Place, S);
  // Keeps the same item selected: with c selected at 1 in a, c, adding b at 1 moves the selection
  // to 2. With none selected, -1 is below any Index and stays.
  if (FItemIndex >= Index) ++FItemIndex;
  UpdateScrollBar();
  Invalidate();
  return Index;
}

void TListBox::Clear() {
  FItems.clear();
  FItemIndex = -1;
  FTopIndex = 0;
  UpdateScrollBar();
  Invalidate();
}

int32_t TListBox::IndexOf(const std::string& S) const {
  auto It = std::find_if(FItems.begin(), FItems.end(), [&S](const std::string& Item) { return SameIgnoringCase(Item, S); });
  return It == FItems.end() ? -1 : static_cast<int32_t>(It - FItems.begin());
}

void TListBox::SetItemIndex(int32_t Value) {
  Value = Value < 0 || Count() == 0 ? -1 : std::min(Value, Count() - 1);
  FItemIndex = Value;
  if (Value >= 0) {
    // Scrolls just far enough: with 5 rows shown from 0, choosing item 7 makes 3 the top row and 7
    // the last.
    if (Value < FTopIndex)
      SetTopIndex(Value);
    else if (Value >= FTopIndex + VisibleItems())
      SetTopIndex(Value - VisibleItems() + 1);
  }
  Invalidate();
}

void TListBox::SetTopIndex(int32_t Value) {
  // The last page stays full: 20 items with 6 visible stop at 14. The inner max keeps the upper
  // bound at 0 or more, as std::clamp needs.
  Value = std::clamp(Value, 0, std::max(0, Count() - VisibleItems()));
  if (Value == FTopIndex) return;
  FTopIndex = Value;
  UpdateScrollBar();
  Invalidate();
}

int32_t TListBox::ItemHeight() const {
  TFontHandle F = Font().GetHandle();
  return F ? F->TextExtent("Wy").cy + 2 : 16;
}

int32_t TListBox::VisibleItems() const { return std::max(1, (ClientHeight() - 2) / ItemHeight()); }

int32_t TListBox::ItemAtPos(int32_t Y) const {
  if (Y < 1) return -1;
  int32_t Index = FTopIndex + (Y - 1) / ItemHeight();
  return Index < Count() ? Index : -1;
}

void TListBox::Paint() {
  TCanvas& C = Canvas();
  TRect R = GetClientRect();
  C.Brush().SetColor(clWindow);
  C.FillRect(R);
  C.Pen().SetColor(clBtnShadow);
  C.Brush().SetStyle(bsClear);
  C.Rectangle(R);
  int32_t H = ItemHeight();
  int32_t Right = FScrollBar->Visible() ? FScrollBar->Left() : R.Right - 1;
  // Only a row's top has to lie inside the frame, so the last row may be drawn in part.
  for (int32_t I = FTopIndex, Y = 1; I < Count() && Y < R.Bottom - 1; ++I, Y += H) {
    bool Selected = I == FItemIndex;
    if (Selected) {
      C.Brush().SetStyle(bsSolid);
      C.Brush().SetColor(clHighlight);
      C.FillRect({1, Y, Right, Y + H});
    }
    C.Brush().SetStyle(bsClear);
    C.Font().SetColor(Selected ? clHighlightText : clWindowText);
    C.TextOut(3, Y + 1, FItems[static_cast<size_t>(I)]);
  }
}

void TListBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (CanFocus()) SetFocus();
  if (Button == mbLeft)
    if (int32_t Index = ItemAtPos(Y); Index >= 0) SetItemIndex(Index);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TListBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  int32_t Page = VisibleItems();
  int32_t Target = FItemIndex;
  switch (Key) {
    case VK_UP: Target = FItemIndex - 1; break;
    case VK_DOWN: Target = FItemIndex + 1; break;
    case VK_PRIOR: Target = FItemIndex - Page; break;
    case VK_NEXT: Target = FItemIndex + Page; break;
    case VK_HOME: Target = 0; break;
    case VK_END: Target = Count() - 1; break;
    default: return TCustomControl::KeyDown(Key, Shift);
  }
  // With none selected, Down gives 0 and Up gives -2, clamped to 0. An empty list would hand clamp
  // an upper bound of -1, below its lower one.
  if (Count() > 0) SetItemIndex(std::clamp(Target, 0, Count() - 1));
  TCustomControl::KeyDown(Key, Shift);
  Key = 0;
}

bool TListBox::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // Multiplying first keeps small wheel steps: at 3 lines a delta of 40 moves one row, while 40 /
  // 120 alone is 0.
  SetTopIndex(FTopIndex - WheelScrollLines() * WheelDelta / 120);
  return true;
}

void TListBox::Resize() {
  SetTopIndex(FTopIndex);
  // SetTopIndex returns early when the top row stays, yet the page size may have changed.
  UpdateScrollBar();
  TCustomControl::Resize();
}

void TListBox::FontChanged() {
  UpdateScrollBar();
  TCustomControl::FontChanged();
}

void TListBox::UpdateScrollBar() {
  int32_t Page = VisibleItems();
  FScrollBar->SetVisible(Count() > Page);
  FScrollBar->SetParams(FTopIndex, 0, std::max(0, Count() - 1), Page);
}
