// The headless side of forms and controls: native windows as records, routing of injected focus, keys, mouse.
#include "headless/HeadlessControls.h"

#include "base/SysUtils.h"
#include "headless/HeadlessGraphics.h"
#include "headless/HeadlessWidgetSet.h"
#include "platform/ComCtrls.h"
#include "platform/Forms.h"


#include <algorithm>

// Stands in for a window system: each native window is a record that stores what the program sets,
// and injected input is routed to controls as a desktop would do it. Records register with a
// shared THeadlessControlSide, which holds raw pointers to the active form, the hovered record and
// the mouse holder, so a record's destructor has it clear them. Mouse input arrives in form
// pixels, is routed to a record, converted to its client pixels and passed to the control's WS
// methods. Higher gestures such as Click and Drag are built from the single mouse events. Misuse
// by a test is noted in FFaults rather than raised.
THeadlessRecord::THeadlessRecord(THeadlessControlSide& Side, TWinControl& AControl, THeadlessRecord* AParent)
    : Control(AControl), Parent(AParent), FSide(Side) {
  if (!Parent) FSide.Forms.push_back(this);
}

THeadlessRecord::~THeadlessRecord() { FSide.Forget(*this); }

// A record without a parent is a form, so the climb ends there; a form returns itself.
THeadlessRecord& THeadlessRecord::FormRecord() {
  THeadlessRecord* R = this;
  while (R->Parent) R = R->Parent;
  return *R;
}

// Only a form's visibility moves activation; a child just stores the flag.
void THeadlessRecord::RecordVisible(bool V) {
  Visible = V;
  if (Parent) return;
  if (V)
    FSide.Activate(*this);
  else
    FSide.Deactivate(*this);
}

// Focus is remembered per form. In an inactive form no control is told yet: Activate delivers the
// focus later. In the active form the old control hears of its loss before the new one hears of
// its gain, and Form.Focus already names the new one during both calls.
void THeadlessRecord::RecordFocus() {
  THeadlessRecord& Form = FormRecord();
  THeadlessRecord* Old = Form.Focus;
  if (Old == this) return;
  Form.Focus = this;
  if (FSide.ActiveForm != &Form) return;
  if (Old) Old->Control.WSFocusChanged(false);
  Control.WSFocusChanged(true);
}

void THeadlessRecord::RecordScroll(const TRect& R, int32_t DX, int32_t DY) {
  // The scroll is logged even when no waiting area is affected.
  Scrolls.push_back(Format("Scroll %d,%d,%d,%d by %d,%d", R.Left, R.Top, R.Right, R.Bottom, DX, DY));
  // Areas waiting to be painted move with the pixels.
  for (size_t I = 0, N = Invalid.size(); I < N; ++I) {
    // Only the part inside R moves, and what leaves R is dropped. With R 0,0,100,100 scrolled by
    // 0,20, a waiting area 0,0,10,10 adds 0,20,10,30; the original area stays in the list too. N
    // is taken before the loop, so areas added here are not moved a second time.
    TRect In = IntersectRect(Invalid[I], R);
    if (In.IsEmpty()) continue;
    TRect Moved = IntersectRect({In.Left + DX, In.Top + DY, In.Right + DX, In.Bottom + DY}, R);
    if (Moved.IsEmpty()) continue;
    // Many scrolls without a paint must not pile up copies of the same areas.
    bool Covered = std::any_of(Invalid.begin(), Invalid.end(), [&](const TRect& A) {
      return A.Left <= Moved.Left && A.Top <= Moved.Top && A.Right >= Moved.Right && A.Bottom >= Moved.Bottom;
    });
    if (!Covered) Invalid.push_back(Moved);
  }
}

// Screen position of the client corner: a corner at 10,30 in a form whose Left is 100 and Top is
// 50 gives 110,80. The cast relies on every root record belonging to a TCustomForm.
TPoint THeadlessRecord::Origin() {
  TCustomForm& Form = static_cast<TCustomForm&>(FormRecord().Control);
  TPoint P = Control.ClientToParent({0, 0}, &Form);
  return {P.X + Form.Left(), P.Y + Form.Top()};
}

// Values are stored as sent, with no clamping, and the counter rises even when nothing changed, so
// a test can see redundant calls.
void THeadlessScrollBar::SetParams(bool AVertical, int32_t APosition, int32_t AMin, int32_t AMax, int32_t APageSize,
                                   int32_t ASmall, int32_t ALarge) {
  ++ParamsSent;
  Vertical = AVertical;
  Position = APosition;
  Min = AMin;
  Max = AMax;
  PageSize = APageSize;
  SmallChange = ASmall;
  LargeChange = ALarge;
}

// An Index outside the tabs, negative ones included, raises std::out_of_range.
void THeadlessPageControl::SetPageCaption(int32_t Index, const std::string& Caption) {
  Tabs.at(static_cast<size_t>(Index)).Caption = Caption;
}

void THeadlessPageControl::SetPageVisible(int32_t Index, bool Visible) {
  Tabs.at(static_cast<size_t>(Index)).Visible = Visible;
}

// Hidden tabs take no room, so later ones move left. A hidden or unknown Index gives an empty
// rectangle, which ClickTab and ClickTabClose rely on to tell that a tab is not shown.
TRect THeadlessPageControl::TabRect(int32_t Index) {
  int32_t X = 0;
  for (int32_t I = 0; I < static_cast<int32_t>(Tabs.size()); ++I) {
    const TTab& T = Tabs[static_cast<size_t>(I)];
    if (!T.Visible) continue;
    // A caption of 4 bytes gives 8 * 4 + 12 = 44 pixels, or 60 with a close button; a positive
    // TabWidth overrides both.
    int32_t W = TabWidth > 0 ? TabWidth : 8 * static_cast<int32_t>(T.Caption.size()) + 12 + (CloseButtons ? 16 : 0);
    if (I == Index) return {X, 0, X + W, TabHeight};
    X += W;
  }
  return {};
}

THeadlessTabSheet::THeadlessTabSheet(THeadlessControlSide& Side, TWinControl& Control,
                                     THeadlessPageControl& PageControl, int32_t Index)
    : THeadlessNative(Side, Control, &PageControl), FPageControl(PageControl) {
  // Inserting shifts the later tabs, so Index must lie between 0 and the current number of tabs.
  // Owner ties the entry to this sheet whatever its position becomes.
  FPageControl.Tabs.insert(FPageControl.Tabs.begin() + Index, {.Caption = {}, .Visible = true, .Owner = this});
}

THeadlessTabSheet::~THeadlessTabSheet() {
  // Found by owner, since the index given at creation may no longer be right. The page control's
  // record must outlive its sheets' records.
  std::erase_if(FPageControl.Tabs, [this](const auto& T) { return T.Owner == this; });
}

// The previous form is deactivated first, so at most one form is active. Activating the active
// form again does nothing and sends no events.
void THeadlessControlSide::Activate(THeadlessRecord& Form) {
  if (ActiveForm == &Form) return;
  if (ActiveForm) Deactivate(*ActiveForm);
  ActiveForm = &Form;
  static_cast<TCustomForm&>(Form.Control).WSActivate();
  // WSActivate may have run code that activated another form or cleared the focus, so both are
  // checked again.
  if (ActiveForm == &Form && Form.Focus) Form.Focus->Control.WSFocusChanged(true);
}

// The focused control loses the keyboard while the form still counts as active. Form.Focus is
// kept, so the next activation gives the keyboard back to the same control.
void THeadlessControlSide::Deactivate(THeadlessRecord& Form) {
  if (ActiveForm != &Form) return;
  if (Form.Focus) Form.Focus->Control.WSFocusChanged(false);
  ActiveForm = nullptr;
  static_cast<TCustomForm&>(Form.Control).WSDeactivate();
}

// Runs from the record's destructor, so it only clears pointers and calls no control. Erasing from
// Forms does nothing for a record that is not a form.
void THeadlessControlSide::Forget(THeadlessRecord& Record) {
  if (ActiveForm == &Record) ActiveForm = nullptr;
  if (Hover == &Record) Hover = nullptr;
  if (Capture == &Record) Capture = nullptr;
  for (THeadlessRecord* F : Forms)
    if (F->Focus == &Record) F->Focus = nullptr;
  std::erase(Forms, &Record);
}

// The widget set's factories and the tests' helpers.

namespace {

// The interface and the record are separate bases of THeadlessNative, so a dynamic_cast is needed
// to cross between them; a parent of another widget set raises std::bad_cast.
THeadlessRecord& ParentRecord(TWSWinControl& Parent) { return dynamic_cast<THeadlessRecord&>(Parent); }

// A form counts as its own form; a control on no form raises, because injected input needs a form
// to go through.
TCustomForm& FormOf(TControl& Control) {
  if (auto* F = dynamic_cast<TCustomForm*>(&Control)) return *F;
  TCustomForm* F = Control.GetParentForm();
  if (!F) throw Exception("The control is on no form");
  return *F;
}

TPoint InForm(TControl& Control, int32_t X, int32_t Y) { return Control.ClientToParent({X, Y}, &FormOf(Control)); }

}  // namespace

std::optional<std::vector<int64_t>> TakeCardinals(const std::map<std::string, std::vector<int64_t>>& Properties,
                                                  const std::string& Name, int32_t Count) {
  auto It = Properties.find(Name);
  if (It == Properties.end()) return std::nullopt;
  const std::vector<int64_t>& All = It->second;
  // Count is clamped to the range from 0 to the stored size: of 4,5,6 a Count of 2 gives 4,5 and a
  // Count of 10 gives all three. A Count of 0 or less gives an empty list, which is distinct from
  // the nullopt of a missing property.
  return std::vector<int64_t>(All.begin(), All.begin() + std::min<ptrdiff_t>(std::max(0, Count), ssize(All)));
}

std::optional<std::vector<int64_t>> THeadlessForm::CardinalProperty(const std::string& Name, int32_t Count) {
  return TakeCardinals(Properties, Name, Count);
}

std::unique_ptr<TWSForm> THeadlessWidgetSet::CreateForm(TCustomForm& Form) {
  return std::make_unique<THeadlessForm>(ControlSide, Form, nullptr);
}

std::unique_ptr<TWSWinControl> THeadlessWidgetSet::CreateContainer(TWinControl& Control, TWSWinControl& Parent) {
  return std::make_unique<THeadlessNative<TWSWinControl>>(ControlSide, Control, &ParentRecord(Parent));
}

std::unique_ptr<TWSWinControl> THeadlessWidgetSet::CreateCustomControl(TCustomControl& Control, TWSWinControl& Parent) {
  return std::make_unique<THeadlessNative<TWSWinControl>>(ControlSide, Control, &ParentRecord(Parent));
}

std::unique_ptr<TWSScrollBar> THeadlessWidgetSet::CreateScrollBar(TScrollBar& Bar, TWSWinControl& Parent) {
  return std::make_unique<THeadlessScrollBar>(ControlSide, Bar, &ParentRecord(Parent));
}

std::unique_ptr<TWSPageControl> THeadlessWidgetSet::CreatePageControl(TPageControl& Control, TWSWinControl& Parent) {
  return std::make_unique<THeadlessPageControl>(ControlSide, Control, &ParentRecord(Parent));
}

std::unique_ptr<TWSWinControl> THeadlessWidgetSet::CreateTabSheet(TTabSheet& Sheet, TWSPageControl& PageControl,
                                                                  int32_t Index) {
  return std::make_unique<THeadlessTabSheet>(ControlSide, Sheet, dynamic_cast<THeadlessPageControl&>(PageControl),
                                             Index);
}

THeadlessRecord& THeadlessWidgetSet::NativeOf(TWinControl& Control) {
  return dynamic_cast<THeadlessRecord&>(Control.Handle());
}

// Joins the waiting areas into one bounding box, clips it to the control and empties the list.
// Areas 0,0,10,10 and 50,50,60,60 give 0,0,60,60, including the space between them.
TRect THeadlessWidgetSet::TakeInvalid(TCustomControl& Control) {
  THeadlessRecord& R = NativeOf(Control);
  if (R.Invalid.empty()) return {};
  TRect Box = R.Invalid.front();
  for (const TRect& I : R.Invalid)
    Box = {std::min(Box.Left, I.Left), std::min(Box.Top, I.Top), std::max(Box.Right, I.Right),
           std::max(Box.Bottom, I.Bottom)};
  R.Invalid.clear();
  return IntersectRect(Box, {0, 0, Control.Width(), Control.Height()});
}

std::vector<std::string> THeadlessWidgetSet::Paint(TCustomControl& Control) {
  // The list is emptied before painting, so areas invalidated by the paint code itself wait for
  // the next Paint.
  TRect Box = TakeInvalid(Control);
  if (Box.IsEmpty()) return {};
  return PaintRect(Control, Box);
}

// Paints R whether or not it was invalidated, and leaves the waiting areas alone.
std::vector<std::string> THeadlessWidgetSet::PaintRect(TCustomControl& Control, const TRect& R) {
  TRecordingCanvas Device(R, ScreenPixelsPerInch());
  Control.WSPaint(Device);
  return Device.Records;
}

void THeadlessWidgetSet::Activate(TCustomForm& Form) { ControlSide.Activate(NativeOf(Form)); }

void THeadlessWidgetSet::Deactivate(TCustomForm& Form) { ControlSide.Deactivate(NativeOf(Form)); }

void THeadlessWidgetSet::DropFiles(TCustomForm& Form, const std::vector<std::string>& FileNames) {
  if (NativeOf(Form).AcceptFiles) Form.WSDropFiles(FileNames);
}

void THeadlessWidgetSet::ResizeForm(TCustomForm& Form, int32_t Width, int32_t Height) {
  THeadlessRecord& R = NativeOf(Form);
  // The record gets the new size before the form is told, so code run by WSResized already sees
  // it. The top left corner stays in place.
  R.Bounds = {R.Bounds.Left, R.Bounds.Top, R.Bounds.Left + Width, R.Bounds.Top + Height};
  Form.WSResized(Width, Height);
}

void THeadlessWidgetSet::CloseForm(TCustomForm& Form) { Form.WSClose(); }

bool THeadlessWidgetSet::KeyDown(TCustomForm& Form, uint16_t Key, TShiftState Shift) {
  // An inactive form is noted as a fault, but the key is still delivered.
  if (!Form.Active()) FFaults.Add("keys go to the active window");
  // Keys without a key code (most punctuation, other scripts) bring only their text.
  return Key != 0 && Form.WSKeyDown(Key, Shift);
}

void THeadlessWidgetSet::KeyPress(TCustomForm& Form, const std::string& Text) { Form.WSKeyPress(Text); }

void THeadlessWidgetSet::KeyUp(TCustomForm& Form, uint16_t Key, TShiftState Shift) {
  if (Key != 0) Form.WSKeyUp(Key, Shift);
}

// A true result from KeyDown suppresses the text. Otherwise the given Text wins over the key's
// control character, and the key-up follows in either case.
void THeadlessWidgetSet::PressKey(TCustomForm& Form, uint16_t Key, TShiftState Shift, const std::string& Text) {
  if (!KeyDown(Form, Key, Shift)) {
    char Control = KeyControlChar(Key, Shift);
    if (!Text.empty())
      KeyPress(Form, Text);
    else if (Control != 0)
      KeyPress(Form, std::string(1, Control));
  }
  KeyUp(Form, Key, Shift);
}

void THeadlessWidgetSet::TypeText(TCustomForm& Form, const std::string& Text) {
  for (size_t I = 0; I < Text.size();) {
    unsigned char C = static_cast<unsigned char>(Text[I]);
    // The lead byte gives the length of the UTF-8 character, so Text must be valid UTF-8: 0xC3
    // means 2 bytes, 0xE2 means 3, 0xF0 means 4.
    size_t Len = C < 0x80 ? 1 : C < 0xE0 ? 2 : C < 0xF0 ? 3 : 4;
    std::string Char = Text.substr(I, Len);
    I += Len;
    uint16_t Key = 0;
    TShiftState Shift;
    // Letters, digits and the space get a key code: "C" becomes VK_A + 2 with ssShift. Other
    // characters keep Key 0, so they bring only their text.
    if (C >= 'a' && C <= 'z') Key = VK_A + (C - 'a');
    if (C >= 'A' && C <= 'Z') Key = VK_A + (C - 'A'), Shift = {ssShift};
    if (C >= '0' && C <= '9') Key = VK_0 + (C - '0');
    if (C == ' ') Key = VK_SPACE;
    PressKey(Form, Key, Shift, Char);
  }
}

namespace {

// The record that gets a mouse event at P (form pixels), and P in its client pixels.
std::pair<THeadlessRecord*, TPoint> RouteMouse(THeadlessControlSide& Side, TCustomForm& Form, TPoint P) {
  // A record that holds the mouse gets the event wherever the pointer is.
  THeadlessRecord* Target = Side.Capture;
  if (!Target) {
    // Controls without a window of their own have no record, so the nearest windowed parent takes
    // the event, or the form when nothing lies at P.
    TControl* C = Form.ControlAtPos(P);
    while (C && !dynamic_cast<TWinControl*>(C)) C = C->Parent();
    Target = &THeadlessWidgetSet::NativeOf(C ? static_cast<TWinControl&>(*C) : Form);
  }
  // With the target's corner at 20,10 in the form, P 50,40 becomes 30,30.
  TPoint O = Target->Control.ClientToParent({0, 0}, &Form);
  return {Target, {P.X - O.X, P.Y - O.Y}};
}

void UpdateHover(THeadlessControlSide& Side, THeadlessRecord* Target) {
  if (Side.Hover == Target) return;
  THeadlessRecord* Old = Side.Hover;
  Side.Hover = Target;
  if (Old) Old->Control.WSMouseLeave();
  // The leave handler may destroy the target, in which case Forget has cleared Hover; comparing
  // first avoids calling into a control that is gone.
  if (Side.Hover == Target) Target->Control.WSMouseEnter();
}

}  // namespace

void THeadlessWidgetSet::MouseDown(TCustomForm& Form, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y,
                                   bool Double) {
  auto [Target, P] = RouteMouse(ControlSide, Form, {X, Y});
  // Only the first button down takes the mouse; further buttons go to the same holder until all
  // are up.
  if (ControlSide.ButtonsDown++ == 0) {
    UpdateHover(ControlSide, Target);
    ControlSide.Capture = Target;
  }
  Target->Control.WSMouseDown(Button, Shift, P.X, P.Y, Double);
}

void THeadlessWidgetSet::MouseMove(TCustomForm& Form, TShiftState Shift, int32_t X, int32_t Y) {
  auto [Target, P] = RouteMouse(ControlSide, Form, {X, Y});
  // While a button holds the mouse, no control is entered or left.
  if (!ControlSide.Capture) UpdateHover(ControlSide, Target);
  Target->Control.WSMouseMove(Shift, P.X, P.Y);
}

void THeadlessWidgetSet::MouseUp(TCustomForm& Form, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  auto [Target, P] = RouteMouse(ControlSide, Form, {X, Y});
  // Routing came first, so the last release still reaches the holder. Hover is not updated here
  // but on the next move or first press. A release without a press leaves the count at 0.
  if (ControlSide.ButtonsDown > 0 && --ControlSide.ButtonsDown == 0) ControlSide.Capture = nullptr;
  Target->Control.WSMouseUp(Button, Shift, P.X, P.Y);
}

bool THeadlessWidgetSet::MouseWheel(TCustomForm& Form, TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y) {
  auto [Target, P] = RouteMouse(ControlSide, Form, {X, Y});
  return Target->Control.WSMouseWheel(Shift, WheelDelta, P.X, P.Y);
}

// X and Y are client pixels of Control. The move comes first so that the control is entered before
// it is pressed.
void THeadlessWidgetSet::Click(TControl& Control, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift) {
  TCustomForm& Form = FormOf(Control);
  TPoint P = InForm(Control, X, Y);
  MouseMove(Form, Shift, P.X, P.Y);
  MouseDown(Form, Button, Shift, P.X, P.Y);
  MouseUp(Form, Button, Shift, P.X, P.Y);
}

void THeadlessWidgetSet::DoubleClick(TControl& Control, int32_t X, int32_t Y) {
  Click(Control, X, Y);
  // The position is worked out again, since the first click may have moved the control. The full
  // sequence is press, release, press marked double, release.
  TCustomForm& Form = FormOf(Control);
  TPoint P = InForm(Control, X, Y);
  MouseDown(Form, mbLeft, {}, P.X, P.Y, true);
  MouseUp(Form, mbLeft, {}, P.X, P.Y);
}

void THeadlessWidgetSet::Drag(TControl& Control, TPoint From, TPoint To, TShiftState Shift) {
  TCustomForm& Form = FormOf(Control);
  // Both ends are converted before any event is sent, so a control that moves during the drag does
  // not shift the end point. The press captures the mouse, so To may lie outside the control.
  TPoint A = InForm(Control, From.X, From.Y);
  TPoint B = InForm(Control, To.X, To.Y);
  MouseMove(Form, Shift, A.X, A.Y);
  MouseDown(Form, mbLeft, Shift, A.X, A.Y);
  MouseMove(Form, Shift + TShiftState{ssLeft}, B.X, B.Y);
  MouseUp(Form, mbLeft, Shift, B.X, B.Y);
}

bool THeadlessWidgetSet::Wheel(TControl& Control, int32_t WheelDelta, TShiftState Shift) {
  // The wheel turns over the middle of the control, so a windowed child lying there gets the event
  // instead.
  TPoint P = InForm(Control, Control.Width() / 2, Control.Height() / 2);
  return MouseWheel(FormOf(Control), Shift, WheelDelta, P.X, P.Y);
}

void THeadlessWidgetSet::ScrollBarScroll(TScrollBar& Bar, TScrollCode ScrollCode, int32_t Pos) {
  Bar.WSScroll(ScrollCode, Pos);
}

void THeadlessWidgetSet::ClickTab(TPageControl& PageControl, int32_t Index) {
  TRect R = PageControl.TabRect(Index);
  if (R.IsEmpty()) return FFaults.Add("tab " + std::to_string(Index) + " is not shown");
  TCustomForm& Form = FormOf(PageControl);
  TPoint P = InForm(PageControl, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  MouseMove(Form, {}, P.X, P.Y);
  MouseDown(Form, mbLeft, {}, P.X, P.Y);
  // The page change is reported between press and release, as if the native tab row had switched
  // on the press.
  PageControl.WSPageChanged(Index);
  MouseUp(Form, mbLeft, {}, P.X, P.Y);
}

// Reports the close directly, with no mouse events, after checking that the buttons are on and the
// tab is shown.
void THeadlessWidgetSet::ClickTabClose(TPageControl& PageControl, int32_t Index) {
  if (!dynamic_cast<THeadlessPageControl&>(NativeOf(PageControl)).CloseButtons)
    return FFaults.Add("tabs have no close buttons");
  if (PageControl.TabRect(Index).IsEmpty()) return FFaults.Add("tab " + std::to_string(Index) + " is not shown");
  PageControl.WSCloseTabClicked(Index);
}
