// TScrollableControl, a custom-painted control that keeps its own scroll bars, frame and margins,
// and TControlScrollBarEx, the position, range and page size of one of its bars.
#pragma once

#include "base/Types.h"
#include "platform/Component.h"
#include "platform/Controls.h"

#include <cstdint>
#include <memory>

class TScrollableControl;

// Position, range and page size in the control's own units (lines, columns); ScaleFactor turns
// a unit into pixels when a change of position scrolls the content.
class TControlScrollBarEx : public TPersistent {
public:
  TControlScrollBarEx(TScrollableControl& Control, TScrollBarKind Kind);
  ~TControlScrollBarEx() override;

  TScrollableControl& Control() const { return FControl; }
  TScrollBarKind Kind() const { return FKind; }
  int32_t Position() const { return FPosition; }
  // Clamped to 0..Range; moves the content by pixels, or repaints it all for a big jump.
  void SetPosition(int32_t Value);
  // 0 or less: nothing to scroll, and the bar hides.
  int32_t Range() const { return FRange; }
  void SetRange(int32_t Value);
  int32_t PageSize() const { return FPageSize; }
  void SetPageSize(int32_t Value);

  bool Visible() const { return !ForceOff && FRange > 0; }
  // Thickness of the bar; 0 until its widget exists.
  int32_t Size() const;

  // Creates, shows, hides and places the widget as the state asks.
  void CheckScrollBar();
  void PositionBar();

  int32_t ScrollJump = 1;   // units per wheel line
  int32_t ScaleFactor = 1;  // pixels per unit
  bool ForceOff = false;    // never shown

private:
  void ScrollBarScroll();
  void SetLargeChange();

  TScrollableControl& FControl;
  TScrollBar* FScrollBar = nullptr;  // owned by FControl
  TScrollBarKind FKind;
  int32_t FPosition = 0;
  int32_t FRange = 0;
  int32_t FPageSize = 0;
  bool FPositionChanging = false;
};

class TScrollableControl : public TCustomControl {
public:
  explicit TScrollableControl(TComponent* AOwner);
  ~TScrollableControl() override;

  TControlScrollBarEx& HorzScrollBar() { return *FHorzScrollBar; }
  TControlScrollBarEx& VertScrollBar() { return *FVertScrollBar; }

  // The client area without the visible scroll bars.
  TRect GetClientRect() const override;
  // Also inside the frame (BorderSize on every side).
  void AdjustClientRect(TRect& R) const override;

  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  int32_t BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int32_t Value);
  int32_t BorderSize() const;
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  int32_t TopMargin() const { return FTopMargin; }
  void SetTopMargin(int32_t Value);
  int32_t LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(int32_t Value);

  // Where the content is painted: inside frame, bars and margins (client pixels).
  const TRect& PaintRect() const { return FPaintRect; }
  int32_t PaintWidth() const { return FPaintRect.Width(); }
  int32_t PaintHeight() const { return FPaintRect.Height(); }
  void UpdatePaintRect();

  // A derived control sets ranges and page sizes first, then calls this to show or hide the
  // bars and recompute the paint rectangle.
  virtual void UpdateScrollBars();
  // Moves the content by pixels (positive: down or right); what it uncovers is repainted.
  virtual void ScrollBy(int32_t DeltaX, int32_t DeltaY);

protected:
  // Frame and margins, then clips the canvas to the paint rectangle for the derived control.
  void Paint() override;
  void PaintBorder();
  void Resize() override;
  void HandleCreated() override;
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;

private:
  std::unique_ptr<TControlScrollBarEx> FHorzScrollBar;
  std::unique_ptr<TControlScrollBarEx> FVertScrollBar;
  TPanel* FCornerWidget = nullptr;  // owned by this control
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int32_t FBevelWidth = 1;
  TScrollStyle FScrollBars = ssBoth;
  TRect FPaintRect;
  int32_t FTopMargin = 0;
  int32_t FLeftMargin = 0;
};
