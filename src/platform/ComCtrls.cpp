// TStatusBar and its panels.
#include "platform/ComCtrls.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"

#include <algorithm>

// Keeps a row of text panels and paints it. PanelRect is the one source of geometry for painting,
// hit testing and partial repaints, and it adds up the panel widths on each call, so no positions
// are stored that could go stale. A changed text or alignment therefore repaints one field, while
// a changed width or panel count repaints the bar, since other panels may move or stretch.
void TStatusPanel::SetText(const std::string& Value) {
  if (Value == FText) return;
  FText = Value;
  FOwner.InvalidateRect(FOwner.PanelRect(Index()));
}

void TStatusPanel::SetWidth(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == FWidth) return;
  FWidth = Value;
  FOwner.Invalidate();
}

void TStatusPanel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  FOwner.InvalidateRect(FOwner.PanelRect(Index()));
}

int32_t TStatusPanel::Index() const {
  const auto& Items = FOwner.FPanels.FItems;
  for (size_t I = 0; I < Items.size(); ++I)
    if (Items[I].get() == this) return static_cast<int32_t>(I);
  return -1;
}

TStatusPanel& TStatusPanels::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format("List index (%d) out of bounds", Index));
  return *FItems[static_cast<size_t>(Index)];
}

TStatusPanel& TStatusPanels::Add() {
  // Each panel has its own allocation, so references handed out stay valid while the list grows,
  // until Clear.
  FItems.push_back(std::make_unique<TStatusPanel>(FOwner));
  FOwner.Invalidate();
  return *FItems.back();
}

void TStatusPanels::Clear() {
  FItems.clear();
  FOwner.Invalidate();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), FPanels(*this) {
  SetColor(clBtnFace);
  Font().SetColor(clBtnText);
  SetBounds(0, 0, 200, 20);
  SetAlign(alBottom);
}

TRect TStatusBar::PanelRect(int32_t Index) const {
  TRect Client = GetClientRect();
  int32_t X = Client.Left;
  for (int32_t I = 0; I < Index; ++I) X += FPanels.Items(I).Width();
  // The last panel ignores its own width: three panels of 50 in a client area from 0 to 200 end at
  // 50, 100 and 200.
  int32_t Right = Index == FPanels.Count() - 1 ? Client.Right : X + FPanels.Items(Index).Width();
  TRect R{X, Client.Top, std::min(Right, Client.Right), Client.Bottom};
  // A panel starting at or past the right edge comes out empty, so Paint skips it and no point
  // hits it.
  return R.IsEmpty() ? TRect{} : R;
}

int32_t TStatusBar::GetPanelIndexAt(int32_t X, int32_t Y) const {
  for (int32_t I = 0; I < FPanels.Count(); ++I) {
    TRect R = PanelRect(I);
    if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) return I;
  }
  return -1;
}

void TStatusBar::Paint() {
  TCanvas& C = Canvas();
  C.FillRect(GetClientRect());
  for (int32_t I = 0; I < FPanels.Count(); ++I) {
    TRect R = PanelRect(I);
    if (R.IsEmpty()) continue;
    DrawBevel(C, R, bvLowered, 1);
    const TStatusPanel& P = FPanels.Items(I);
    if (P.Text().empty()) continue;
    // Two pixels of air inside the frame.
    TRect Inner{R.Left + 2, R.Top, R.Right - 2, R.Bottom};
    TSize Extent = C.TextExtent(P.Text());
    int32_t X = P.Alignment() == taLeftJustify    ? Inner.Left
                : P.Alignment() == taRightJustify ? Inner.Right - Extent.cx
                                                  : (Inner.Left + Inner.Right - Extent.cx) / 2;
    int32_t Y = (R.Top + R.Bottom - Extent.cy) / 2;
    // A clear brush keeps the text from filling its background; the solid one must be back before
    // the next FillRect.
    C.Brush().SetStyle(bsClear);
    C.ExtTextOut(X, Y, {etoClipped}, Inner, P.Text());
    C.Brush().SetStyle(bsSolid);
  }
  TCustomControl::Paint();
}
