// Controls: TControl, TWinControl (layout, focus, keys), TCustomControl (painting), TScrollBar and TPanel.
#pragma once

#include "base/Types.h"
#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/WidgetSet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TBasicAction;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBorderStyle { bsNone, bsSingle };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth, ssAutoHorizontal, ssAutoVertical, ssAutoBoth };

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
// WheelDelta: 120 per notch, positive when the wheel turns away from the user.
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
// UTF8Key: the UTF-8 text of one typed character or of a composed string; clearing it drops it.
using TUTF8KeyPressEvent = std::function<void(TObject* Sender, std::string& UTF8Key)>;

// "Short|Long": the part before "|"; the whole hint when it has no "|".
std::string GetShortHint(const std::string& Hint);
// The part after "|"; the whole hint when it has no "|".
std::string GetLongHint(const std::string& Hint);

// A rectangular element of a window: bounds in its parent's client pixels, alignment, anchors,
// visibility, hint, font and the mouse.
class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  // The form this control is placed on, or none.
  TCustomForm* GetParentForm() const;

  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  // Negative sizes become 0. Also sets the anchor distances the parent's layout keeps.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }

  // The area children and painting use, in the control's own pixels: (0, 0, Width, Height) here.
  virtual TRect GetClientRect() const;
  int32_t ClientWidth() const { return GetClientRect().Width(); }
  int32_t ClientHeight() const { return GetClientRect().Height(); }
  // Between the control's client pixels and the screen's; identity offsets while not on screen.
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;
  // P in this control's client pixels, expressed in AParent's (an ancestor's) client pixels.
  TPoint ClientToParent(TPoint P, const TWinControl* AParent) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so are all parents up to a visible form.
  bool IsVisible() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  // Enabled, and so are all parents.
  bool IsEnabled() const;

  // "Short|Long": the short part is the tool tip, the long part goes to the application's hint.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  // Tool tips show when ShowHint is on; with ParentShowHint on, ShowHint follows the parent's.
  bool ShowHint() const;
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  // The tool tip at a client position; empty when none shows there.
  virtual std::string TooltipAt(int32_t X, int32_t Y) const;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  int64_t Tag() const { return FTag; }
  void SetTag(int64_t Value) { FTag = Value; }

  // Pops up at the mouse on a right button press, after MouseDown, with this as its PopupComponent.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  // The menu a right click shows: PopupMenu here; a control may make one on first need.
  virtual TPopupMenu* GetPopupMenu() { return FPopupMenu; }

  // Offered an action that looks for its target (a command, a result message): true when this
  // control took it. The base takes an action that handles it as a target, and runs it on it.
  virtual bool ExecuteAction(TBasicAction& Action);

  // Scales bounds and font by M / D (rounded to nearest); windowed controls scale their children.
  virtual void ChangeScale(int32_t M, int32_t D);
  // After ChangeScale, once every sibling has its new bounds: a control that places siblings
  // beside itself places them again, as scaling moved them on their own.
  virtual void SiblingsScaled() {}

  // Above its siblings: drawn over them and first to take the mouse.
  void BringToFront();

  // Repaints the whole control.
  virtual void Invalidate();
  void Repaint() { Invalidate(); }

  // True from a button press on the control to its release: mouse events keep coming here.
  bool MouseCapture() const { return FMouseCapture; }

  TNotifyEvent OnResize;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // Entry points of the widget set: native mouse events in client pixels. Each runs guarded
  // (an escaping exception goes to the application's display).
  void WSMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool Double);
  void WSMouseMove(TShiftState Shift, int32_t X, int32_t Y);
  void WSMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  // True when the wheel was handled here or by a parent.
  bool WSMouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y);
  void WSMouseEnter();
  void WSMouseLeave();

protected:
  virtual void Resize();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void Click();
  virtual void DblClick();
  // True when handled; the base asks OnMouseWheel.
  virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // The native side follows a change of bounds, visibility, enabling, hint or cursor.
  virtual void BoundsChanged() {}
  virtual void VisibleChanged() {}
  virtual void EnabledChanged() {}
  virtual void HintChanged() {}
  virtual void CursorChanged() {}
  virtual void ColorChanged() { Invalidate(); }
  virtual void FontChanged() { Invalidate(); }
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Sets the bounds without touching the anchor distances (used by the parent's layout and by
  // the widget set when the native side sized the control).
  void ChangeBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);

private:
  friend class TWinControl;
  // Distances the parent's layout keeps for anchored, unaligned controls.
  void RecordAnchorDistances();

  TWinControl* FParent = nullptr;
  int32_t FLeft = 0;
  int32_t FTop = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  // Space to the parent's right and bottom client edges, and the centre as a fraction of the
  // parent's client size, when the bounds were last set.
  int32_t FAnchorRight = 0;
  int32_t FAnchorBottom = 0;
  int32_t FAnchorParentWidth = 0;
  int32_t FAnchorParentHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TColor FColor = clWindow;
  TFont FFont;
  TCursor FCursor = crDefault;
  int64_t FTag = 0;
  TPopupMenu* FPopupMenu = nullptr;
  bool FMouseCapture = false;
  // A single left press that becomes a click when released over the control.
  bool FClickArmed = false;
};

// A control with a native window: it holds children laid out by Align and anchors, takes the
// keyboard focus and receives keys.
class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int32_t ControlCount() const { return static_cast<int32_t>(FControls.size()); }
  TControl* Controls(int32_t Index) const { return FControls.at(static_cast<size_t>(Index)); }
  // The deepest visible child (or grandchild) at P of the client area; none when P is on no child.
  TControl* ControlAtPos(TPoint P, bool AllowDisabled = false) const;

  // Width of a frame the control draws itself; AdjustClientRect of a derived control may leave it free.
  int32_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int32_t Value);
  // The area aligned children share: GetClientRect here.
  virtual void AdjustClientRect(TRect& Rect) const;
  // Lays the children out again (nothing while disabled).
  void Realign();
  void DisableAlign() { ++FAlignLock; }
  void EnableAlign();

  // Focus: CanFocus when the control and its parents are visible and enabled on a form.
  virtual bool CanFocus() const;
  // Makes this the form's active control and gives it the keyboard when the form is active.
  virtual void SetFocus();
  // True while the control holds the keyboard focus.
  bool Focused() const { return FFocused; }
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);

  // The native window, created with those of all children once the control is on a form that
  // has one.
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  TWSWinControl& Handle();

  // Only the union of these rectangles (client pixels) shows and takes the mouse; empty: all.
  const std::vector<TRect>& Shape() const { return FShape; }
  void SetShape(std::vector<TRect> Value);

  void ChangeScale(int32_t M, int32_t D) override;
  void Invalidate() override;
  // None where a child lies: the child's own tip (or none) holds there.
  std::string TooltipAt(int32_t X, int32_t Y) const override;

  TKeyEvent OnKeyDown;
  TUTF8KeyPressEvent OnUTF8KeyPress;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // Delivers a key to this control (the form routes keys here, after its shortcuts). KeyDown
  // returns true when the key was taken (Key became 0), so that no text follows it.
  bool DispatchKeyDown(uint16_t Key, TShiftState Shift);
  void DispatchKeyPress(const std::string& UTF8Key);
  void DispatchKeyUp(uint16_t Key, TShiftState Shift);

  // Entry points of the widget set.
  void WSFocusChanged(bool Focused);
  // The native side sized the control itself (a page of a notebook, a form resized by the user).
  void WSResized(int32_t AWidth, int32_t AHeight);

protected:
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void UTF8KeyPress(std::string& UTF8Key);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void DoEnter();
  virtual void DoExit();
  // Places aligned children in Rect (the adjusted client area) and anchored ones by their rules.
  virtual void AlignControls(TRect& Rect);
  // Makes the native window; the parent's handle exists. The base makes a plain container.
  virtual std::unique_ptr<TWSWinControl> CreateHandle();
  // Called after the native window exists and shows the control's state.
  virtual void HandleCreated() {}
  // Frees the native windows of the children and then its own.
  void DestroyHandle();
  // The native handle of the parent, which exists when this is called from CreateHandle.
  TWSWinControl& ParentHandle() const;

  void BoundsChanged() override;
  void VisibleChanged() override;
  void EnabledChanged() override;
  void HintChanged() override;
  void CursorChanged() override;

private:
  friend class TControl;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  // Lays out again because Trigger moved, appeared or changed its alignment: among aligned
  // controls at the same place, Trigger goes first.
  void RealignFor(TControl* Trigger);
  void AlignChildren(TAlign A, TRect& Rect);

  std::vector<TControl*> FControls;
  std::unique_ptr<TWSWinControl> FHandle;
  std::vector<TRect> FShape;
  int32_t FBorderWidth = 0;
  int FAlignLock = 0;
  bool FAligning = false;
  TControl* FAlignTrigger = nullptr;
  bool FNativeSizing = false;
  bool FTabStop = false;
  bool FFocused = false;
};

// A windowed control that draws itself through a canvas in Paint.
class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(TComponent* AOwner);
  // Gives up the caret if it holds it.
  ~TCustomControl() override;

  TCanvas& Canvas() { return FCanvas; }
  // A plain frame line; taken into account by the drawing code of the control, not natively.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);

  void Invalidate() override;
  // Repaints R (client pixels) later.
  void InvalidateRect(const TRect& R);
  // Moves the pixels inside R (client pixels) by (DX, DY) and repaints the part of R they
  // uncovered; pixels moved out of R are lost.
  void ScrollWindow(int32_t DX, int32_t DY, const TRect& R);

  TNotifyEvent OnPaint;

  // Entry point of the widget set: paints with Device attached to Canvas, clipped to its area.
  void WSPaint(TWSCanvas& Device);

protected:
  // The canvas has a device, the font of the control and a brush of its colour; the base calls OnPaint.
  virtual void Paint();
  void FontChanged() override;
  std::unique_ptr<TWSWinControl> CreateHandle() override;

private:
  TCanvas FCanvas;
  TBorderStyle FBorderStyle = bsNone;
};

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int32_t& ScrollPos)>;

// A native scroll bar. Position runs from Min to Max − PageSize + 1 (to Max when PageSize is 0).
class TScrollBar : public TWinControl {
public:
  explicit TScrollBar(TComponent* AOwner);

  TScrollBarKind Kind() const { return FKind; }
  // Swaps width and height: the bar keeps the widget set's thickness across.
  void SetKind(TScrollBarKind Value);
  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }
  int32_t Position() const { return FPosition; }
  int32_t PageSize() const { return FPageSize; }
  void SetMin(int32_t Value) { SetParams(FPosition, Value, FMax, FPageSize); }
  void SetMax(int32_t Value) { SetParams(FPosition, FMin, Value, FPageSize); }
  void SetPosition(int32_t Value) { SetParams(Value, FMin, FMax, FPageSize); }
  void SetPageSize(int32_t Value) { SetParams(FPosition, FMin, FMax, Value); }
  // All at once; OnChange when the position changed.
  void SetParams(int32_t APosition, int32_t AMin, int32_t AMax, int32_t APageSize);
  void SetParams(int32_t APosition, int32_t AMin, int32_t AMax) { SetParams(APosition, AMin, AMax, FPageSize); }
  int32_t SmallChange() const { return FSmallChange; }
  void SetSmallChange(int32_t Value);
  int32_t LargeChange() const { return FLargeChange; }
  void SetLargeChange(int32_t Value);

  // The user moved the bar; the handler may change ScrollPos.
  TScrollEvent OnScroll;
  // The position changed, by the user or by the program.
  TNotifyEvent OnChange;

  // Entry point of the widget set: the user asked for Pos through ScrollCode.
  void WSScroll(TScrollCode ScrollCode, int32_t Pos);

protected:
  virtual void Scroll(TScrollCode ScrollCode, int32_t& ScrollPos);
  virtual void Change();
  std::unique_ptr<TWSWinControl> CreateHandle() override;
  void HandleCreated() override;

private:
  // The native bar shows the current state.
  void UpdateNative();

  TScrollBarKind FKind = sbHorizontal;
  int32_t FMin = 0;
  int32_t FMax = 100;
  int32_t FPosition = 0;
  int32_t FPageSize = 0;
  int32_t FSmallChange = 1;
  int32_t FLargeChange = 1;
};

// Draws a 3-D frame of Width pixels just inside R and shrinks R by Width; bvNone draws nothing
// and bvSpace fills the frame with the brush colour.
void DrawBevel(TCanvas& Canvas, TRect& R, TBevelCut Cut, int32_t Width);

// A plain container filled with its colour inside optional bevels.
class TPanel : public TCustomControl {
public:
  explicit TPanel(TComponent* AOwner);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  int32_t BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int32_t Value);

protected:
  void Paint() override;

private:
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int32_t FBevelWidth = 1;
};
