// TPageControl and TTabSheet: tabs over a stack of pages.
#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/ComCtrls.h"
#include "platform/Forms.h"

#include <algorithm>

namespace {

// Pages sit below a tab row of about this height until the native control says where.
constexpr int32_t NominalTabHeight = 24;

}  // namespace

// Starts a page hidden, because a new TControl counts as visible; TPageControl::SetActivePage is
// what later shows the page that becomes active.
TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) { TControl::SetVisible(false); }

// Leaves the page control while the object is still a TTabSheet, so that PageRemoving can pick
// another active page. The RemoveControl call in ~TControl does not pass through this class's
// SetParent, and would not move FActivePage off the dying page.
TTabSheet::~TTabSheet() { SetParent(nullptr); }

TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

// PageRemoving must run before the move, since it looks up the sheet's index among its siblings.
// PageInserted must run after it, since SetActivePage refuses a sheet whose PageControl is not yet
// the new one.
void TTabSheet::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  if (TPageControl* Old = PageControl()) Old->PageRemoving(this);
  TWinControl::SetParent(AParent);
  if (TPageControl* New = PageControl()) New->PageInserted(this);
}

int32_t TTabSheet::PageIndex() const {
  TPageControl* PC = PageControl();
  if (!PC) return -1;
  for (int32_t I = 0; I < PC->PageCount(); ++I)
    if (PC->Pages(I) == this) return I;
  return -1;
}

void TTabSheet::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  // Until the page control has a native window the caption is only stored, and HandleCreated hands
  // it over later.
  if (TPageControl* PC = PageControl(); PC && PC->Native()) PC->Native()->SetPageCaption(PageIndex(), Value);
}

void TTabSheet::SetTabVisible(bool Value) {
  if (Value == FTabVisible) return;
  FTabVisible = Value;
  if (TPageControl* PC = PageControl(); PC && PC->Native()) PC->Native()->SetPageVisible(PageIndex(), Value);
}

void TTabSheet::Resize() {
  // Whatever resized the page, the page control puts it back over its display area. The round trip
  // ends because ChangeBounds returns early once the bounds already match.
  if (TPageControl* PC = PageControl()) PC->Realign();
  TWinControl::Resize();
}

std::unique_ptr<TWSWinControl> TTabSheet::CreateHandle() {
  TPageControl* PC = PageControl();
  if (!PC) return TWinControl::CreateHandle();
  // Dereferences Native(), so the page control's native window must exist before a page asks for
  // its own.
  return RequireWidgetSet().CreateTabSheet(*this, *PC->Native(), PageIndex());
}

// Replays the state set while there was no native page. The active page is announced here because
// the page control's native window is made first, before it has any native pages to activate.
void TTabSheet::HandleCreated() {
  TPageControl* PC = PageControl();
  if (!PC) return;
  TWSPageControl& N = *PC->Native();
  int32_t Index = PageIndex();
  N.SetPageCaption(Index, FCaption);
  N.SetPageVisible(Index, FTabVisible);
  if (PC->FActivePage == this) N.SetActivePage(Index);
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetColor(clBtnFace);
  SetTabStop(true);
  SetBounds(0, 0, 200, 200);
}

int32_t TPageControl::PageCount() const {
  int32_t N = 0;
  for (int32_t I = 0; I < ControlCount(); ++I)
    if (dynamic_cast<TTabSheet*>(Controls(I))) ++N;
  return N;
}

// Other children do not use up an index, as Seen advances only on a TTabSheet. With children sheet
// A, a button and sheet B, Pages(1) is B. A negative index matches nothing and ends in the
// exception too.
TTabSheet* TPageControl::Pages(int32_t Index) const {
  int32_t Seen = 0;
  for (int32_t I = 0; I < ControlCount(); ++I)
    if (auto* S = dynamic_cast<TTabSheet*>(Controls(I)); S && Seen++ == Index) return S;
  throw EListError(Format("List index (%d) out of bounds", Index));
}

TWSPageControl* TPageControl::Native() const {
  // The cast relies on CreateHandle below, which makes the window through CreatePageControl.
  return HandleAllocated() ? static_cast<TWSPageControl*>(&const_cast<TPageControl*>(this)->Handle()) : nullptr;
}

// Accepts null for no active page, and ignores a sheet of another page control. It raises OnHide
// and OnShow but not OnChange, which WSPageChanged raises for changes reported by the native side.
void TPageControl::SetActivePage(TTabSheet* Value) {
  if (Value == FActivePage || (Value && Value->PageControl() != this)) return;
  TTabSheet* Old = FActivePage;
  // Set before any handler or native call, so that OnHide already sees the new page, and a native
  // report of the same page is ignored in WSPageChanged.
  FActivePage = Value;
  if (Old) {
    Old->Hide();
    if (Old->OnHide) Old->OnHide(Old);
  }
  if (TWSPageControl* N = Native()) N->SetActivePage(ActivePageIndex());
  if (Value) {
    Value->Show();
    if (Value->OnShow) Value->OnShow(Value);
  }
}

void TPageControl::SetActivePageIndex(int32_t Index) {
  // An index outside the range clears the active page instead of reaching the exception in Pages:
  // with three pages, both -1 and 3 do so.
  SetActivePage(Index >= 0 && Index < PageCount() ? Pages(Index) : nullptr);
}

void TPageControl::PageInserted(TTabSheet* Sheet) {
  if (!FActivePage) SetActivePage(Sheet);
}

void TPageControl::PageRemoving(TTabSheet* Sheet) {
  if (Sheet != FActivePage) return;
  // A closing window frees its pages one by one; showing each neighbour in turn would run
  // handlers on a half-freed window.
  if (TCustomForm* Form = GetParentForm(); Form && Form->Destroying()) {
    // Only the pointer is dropped here: no page is hidden or shown, and the native control is not
    // told.
    FActivePage = nullptr;
    return;
  }
  // The left neighbour takes over; the first page's right neighbour when it was the first.
  int32_t Index = Sheet->PageIndex();
  // The leaving sheet is still counted. Of pages A, B and C, removing B (index 1) activates A, and
  // removing A (index 0) activates B. For a lone page Next is 1, which is not below the count of
  // 1, so none stays active.
  int32_t Next = Index > 0 ? Index - 1 : 1;
  SetActivePage(Next < PageCount() ? Pages(Next) : nullptr);
}

void TPageControl::SetOptions(TCTabControlOptions Value) {
  FOptions = Value;
  if (TWSPageControl* N = Native()) N->SetShowCloseButtons(FOptions.Contains(nboShowCloseButtons));
}

void TPageControl::SetTabWidth(int32_t Value) {
  if (Value == FTabWidth) return;
  FTabWidth = Value;
  if (TWSPageControl* N = Native()) N->SetTabWidth(Value);
}

TRect TPageControl::TabRect(int32_t Index) const {
  TWSPageControl* N = Native();
  // Without a native window the rectangle is empty, so IndexOfTabAt finds no tab.
  return N ? N->TabRect(Index) : TRect{};
}

int32_t TPageControl::IndexOfTabAt(int32_t X, int32_t Y) const {
  for (int32_t I = 0; I < PageCount(); ++I) {
    TRect R = TabRect(I);
    // Right and Bottom are exclusive: if one tab spans 0 to 50 and the next 50 to 100, X = 50
    // belongs to the second.
    if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) return I;
  }
  return -1;
}

TRect TPageControl::DisplayRect() const {
  if (TWSPageControl* N = Native()) return N->PageArea();
  TRect R = GetClientRect();
  // The limit keeps the height from going negative: a client area 200 high gives pages a Top of
  // 24, while one 10 high gives a Top of 10 and no height.
  R.Top = std::min(R.Top + NominalTabHeight, R.Bottom);
  return R;
}

std::string TPageControl::TooltipAt(int32_t X, int32_t Y) const {
  int32_t Index = IndexOfTabAt(X, Y);
  // The page control's own ShowHint decides here, not the page's. A tab whose page has no hint
  // falls through to the inherited tip.
  if (Index >= 0 && ShowHint() && !Pages(Index)->Hint().empty()) return GetShortHint(Pages(Index)->Hint());
  return TWinControl::TooltipAt(X, Y);
}

void TPageControl::AlignControls(TRect& Rect) {
  TRect Page = DisplayRect();
  // Hidden pages are sized as well, so switching pages needs no new layout. ChangeBounds leaves
  // their anchor distances alone.
  for (int32_t I = 0; I < PageCount(); ++I) Pages(I)->ChangeBounds(Page.Left, Page.Top, Page.Width(), Page.Height());
  TWinControl::AlignControls(Rect);
}

std::unique_ptr<TWSWinControl> TPageControl::CreateHandle() {
  return RequireWidgetSet().CreatePageControl(*this, ParentHandle());
}

void TPageControl::HandleCreated() {
  TWSPageControl& N = *Native();
  N.SetShowCloseButtons(FOptions.Contains(nboShowCloseButtons));
  N.SetTabWidth(FTabWidth);
}

void TPageControl::WSPageChanged(int32_t Index) {
  CallGuarded(this, [&] {
    // The index comes from the native side and is checked before Pages could throw. Skipping the
    // page that is already active keeps OnChange for real changes.
    if (Index < 0 || Index >= PageCount() || Pages(Index) == FActivePage) return;
    SetActivePage(Pages(Index));
    if (OnChange) OnChange(this);
  });
}

// Closes nothing by itself; what happens to the page is left to the OnCloseTabClicked handler.
void TPageControl::WSCloseTabClicked(int32_t Index) {
  CallGuarded(this, [&] {
    if (Index >= 0 && Index < PageCount() && OnCloseTabClicked) OnCloseTabClicked(Pages(Index));
  });
}
