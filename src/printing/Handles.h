// TStretchHandle: grips around controls of one parent that move and resize them with the mouse or the arrow keys.
#pragma once

#include "base/Exceptions.h"
#include "platform/Controls.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

enum TDragStyle {
  dsMove,
  dsSizeTopLeft,
  dsSizeTopRight,
  dsSizeBottomLeft,
  dsSizeBottomRight,
  dsSizeTop,
  dsSizeLeft,
  dsSizeBottom,
  dsSizeRight,
};

// An attachment that is not allowed.
class EBadChild : public Exception {
public:
  using Exception::Exception;
};

// A dotted frame shown over the handle's parent while the user drags: four one-pixel strips,
// so that it lies above the parent's other controls whatever they draw.
class TRubberBand {
public:
  TRubberBand() = default;
  TRubberBand(const TRubberBand&) = delete;
  TRubberBand& operator=(const TRubberBand&) = delete;
  ~TRubberBand();
  // The frame along the edges of R (in AParent's client pixels).
  void Show(TWinControl& AParent, const TRect& R);
  void Hide();
  // The frame's edge strips; none while hidden.
  std::vector<TRect> Strips() const;

private:
  std::array<std::unique_ptr<TCustomControl>, 4> FEdges;
};

class TStretchHandle : public TCustomControl {
public:
  explicit TStretchHandle(TComponent* AOwner);
  ~TStretchHandle() override;

  // Raises EBadChild for a form. A control of another parent first detaches the others.
  void Attach(TControl* ChildControl);
  void Detach();
  // Frames the attached controls again after the program moved or resized them (the focus stays
  // where it is).
  void Reframe();
  int32_t GetChildCount() const { return static_cast<int32_t>(FChildList.size()); }
  // None for an index outside the list.
  TControl* GetChildControl(int32_t Index) const;

  // Moves the attached controls with the handle, keeping their offsets from its edges; ignored
  // while locked.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);

  TColor PrimaryColor() const { return FPrimaryColor; }
  void SetPrimaryColor(TColor Value);
  TColor SecondaryColor() const { return FSecondaryColor; }
  void SetSecondaryColor(TColor Value);
  // Width / height kept on edge drags and corner drags; 0 takes the control's own at drag start.
  double AspectRatio() const { return FAspectRatio; }
  void SetAspectRatio(double Value) { FAspectRatio = Value; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool Value);
  // Snapping steps, 1 to 32 pixels.
  int32_t GridX() const { return FGridX; }
  void SetGridX(int32_t Value);
  int32_t GridY() const { return FGridY; }
  void SetGridY(int32_t Value);
  // On: both steps 8; off: both 1.
  bool GetGridState() const { return FGridX > 1 || FGridY > 1; }
  void SetGridState(bool Value);

  // Suspend and resume rebuilding the window's shape.
  void FreezeMask() { ++FFreezeCount; }
  void ThawMask();

  // The grips in client pixels: four corners per control, and the four side middles with one.
  std::vector<TRect> Grips() const;
  // What a drag from the drag start to (XPos, YPos) (client pixels) would make of the handle's
  // bounds, as (left, top, width, height) in the parent's pixels.
  TRect GetModifiedRect(int32_t XPos, int32_t YPos, TDragStyle DragStyle) const;
  // The drag the pointer at (X, Y) would start, from the last hit test.
  TDragStyle DragStyle() const { return FDragStyle; }
  // The rubber band shown, as (left, top, width, height); all zero when none.
  TRect DragRect() const { return FDragRect; }
  const TRubberBand& Band() const { return FBand; }

  // Mouse input that reached an attached control (X, Y in its client pixels), taken as the
  // handle's own: the window shows only the grips, so a drag starting inside the control moves it.
  void ChildMouseDown(const TControl& Child, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void ChildMouseMove(const TControl& Child, TShiftState Shift, int32_t X, int32_t Y);
  void ChildMouseUp(const TControl& Child, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

  TNotifyEvent OnMoved;
  TNotifyEvent OnResized;

protected:
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Paint() override;
  void VisibleChanged() override;
  void HandleCreated() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  // A point of Child's client area in the handle's.
  TPoint FromChild(const TControl& Child, int32_t X, int32_t Y) const;
  // Bounds without moving the attached controls.
  void PlainBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  void SaveAspectRatio();
  void StartDrag(int32_t X, int32_t Y);
  // The pointer kept within the parent's client area, in client pixels.
  TPoint ClampToParent(int32_t X, int32_t Y) const;
  void HitTest(int32_t X, int32_t Y);
  // Erases the band shown; with Show, draws the one a drag to (X, Y) makes.
  void Rubberband(int32_t X, int32_t Y, bool Show);
  // Applies the new bounds and tells which change it was.
  void Apply(const TRect& R, bool Resized);
  void CheckMask();

  std::vector<TControl*> FChildList;
  double FAspectRatio = 0;
  double FMouseDownAspectRatio = 0;
  TPoint FDragOffset{};
  TDragStyle FDragStyle = dsMove;
  TRect FDragRect{};
  TColor FPrimaryColor = clBlack;
  TColor FSecondaryColor = static_cast<TColor>(0x808080);
  int32_t FFreezeCount = 0;
  bool FDragging = false;
  bool FLocked = false;
  int32_t FGridX = 1;
  int32_t FGridY = 1;
  TRubberBand FBand;
};

// The new width for height H at ratio R (W when R is not positive), and the new height.
int32_t FixWidth(int32_t W, int32_t H, double R);
int32_t FixHeight(int32_t W, int32_t H, double R);
