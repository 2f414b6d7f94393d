// Common controls: TStatusBar with its panels, and TPageControl with its TTabSheet pages.
#pragma once

#include "platform/Controls.h"
#include "platform/WSStdCtrls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TStatusBar;

// One field of a status bar; a change of its text repaints only the field.
class TStatusPanel {
public:
  explicit TStatusPanel(TStatusBar& Owner) : FOwner(Owner) {}
  TStatusPanel(const TStatusPanel&) = delete;
  TStatusPanel& operator=(const TStatusPanel&) = delete;

  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  int32_t Index() const;

private:
  TStatusBar& FOwner;
  std::string FText;
  int32_t FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
};

class TStatusPanels {
public:
  explicit TStatusPanels(TStatusBar& Owner) : FOwner(Owner) {}
  TStatusPanels(const TStatusPanels&) = delete;
  TStatusPanels& operator=(const TStatusPanels&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TStatusPanel& Items(int32_t Index) const;
  TStatusPanel& operator[](int32_t Index) const { return Items(Index); }
  TStatusPanel& Add();
  void Clear();

private:
  friend class TStatusPanel;
  TStatusBar& FOwner;
  std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

// A bar of panels side by side from the left, each in a sunken frame; the last one reaches the
// right edge. Drawn through the canvas, so it looks the same everywhere.
class TStatusBar : public TCustomControl {
public:
  explicit TStatusBar(TComponent* AOwner);

  TStatusPanels& Panels() { return FPanels; }
  const TStatusPanels& Panels() const { return FPanels; }
  // The panel's area in client pixels; empty when it lies beyond the right edge.
  TRect PanelRect(int32_t Index) const;
  // The panel at (X, Y) of the client area, or -1.
  int32_t GetPanelIndexAt(int32_t X, int32_t Y) const;

protected:
  void Paint() override;

private:
  friend class TStatusPanel;
  TStatusPanels FPanels;
};

class TPageControl;

// A page of a page control: a container whose children fill it. It is visible while it is the
// active page.
class TTabSheet : public TWinControl {
public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  TPageControl* PageControl() const;
  void SetPageControl(TPageControl* Value);
  void SetParent(TWinControl* AParent) override;
  // Position among the page control's pages, or -1.
  int32_t PageIndex() const;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);

  // The sheet became, or stopped being, the active page.
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

protected:
  // A size the native notebook chose places every page where it shows them.
  void Resize() override;
  std::unique_ptr<TWSWinControl> CreateHandle() override;
  void HandleCreated() override;

private:
  friend class TPageControl;
  std::string FCaption;
  bool FTabVisible = true;
};

enum TCTabControlOption { nboShowCloseButtons };
using TCTabControlOptions = TSet<TCTabControlOption>;

using TCloseTabEvent = std::function<void(TObject* Sender)>;

// Tabs over a stack of pages (TTabSheet children, in the order they were placed in it).
class TPageControl : public TWinControl {
public:
  explicit TPageControl(TComponent* AOwner);

  int32_t PageCount() const;
  TTabSheet* Pages(int32_t Index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  // Shows Value and hides the previous page (their OnShow and OnHide run); OnChange does not run.
  void SetActivePage(TTabSheet* Value);
  int32_t ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
  void SetActivePageIndex(int32_t Index);

  TCTabControlOptions Options() const { return FOptions; }
  void SetOptions(TCTabControlOptions Value);
  // 0: each tab as wide as its caption.
  int32_t TabWidth() const { return FTabWidth; }
  void SetTabWidth(int32_t Value);
  // The page whose tab is at (X, Y) of the client area, or -1.
  int32_t IndexOfTabAt(int32_t X, int32_t Y) const;
  // Tab Index in client pixels; empty when it is hidden or no native window exists.
  TRect TabRect(int32_t Index) const;
  // Where the pages lie, in client pixels.
  TRect DisplayRect() const;

  // Over a tab whose sheet has a hint, that hint; else the page control's.
  std::string TooltipAt(int32_t X, int32_t Y) const override;

  // The user chose another tab.
  TNotifyEvent OnChange;
  // The close button of a tab was clicked; Sender is the tab's sheet.
  TCloseTabEvent OnCloseTabClicked;

  // Entry points of the widget set.
  void WSPageChanged(int32_t Index);
  void WSCloseTabClicked(int32_t Index);

protected:
  void AlignControls(TRect& Rect) override;
  std::unique_ptr<TWSWinControl> CreateHandle() override;
  void HandleCreated() override;

private:
  friend class TTabSheet;
  TWSPageControl* Native() const;
  // A sheet arrives or leaves.
  void PageInserted(TTabSheet* Sheet);
  void PageRemoving(TTabSheet* Sheet);

  TTabSheet* FActivePage = nullptr;
  TCTabControlOptions FOptions;
  int32_t FTabWidth = 0;
};
