// The headless side of forms and controls: native windows as records, routing of injected focus, keys, mouse.
#pragma once

#include "platform/WidgetSet.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class THeadlessControlSide;

// What every headless native window records. Tests reach it through NativeOf(Control).
class THeadlessRecord {
public:
  THeadlessRecord(THeadlessControlSide& Side, TWinControl& Control, THeadlessRecord* Parent);
  virtual ~THeadlessRecord();
  THeadlessRecord(const THeadlessRecord&) = delete;
  THeadlessRecord& operator=(const THeadlessRecord&) = delete;

  TWinControl& Control;
  THeadlessRecord* const Parent;
  TRect Bounds;
  bool Visible = false;
  bool Enabled = true;
  bool TabStop = false;
  TCursor Cursor = crDefault;
  // The window's shape: empty for the whole window.
  std::vector<TRect> Shape;
  // Areas asked to be repainted since the last paint, in client pixels, in order.
  std::vector<TRect> Invalid;
  // "Scroll L,T,R,B by DX,DY" for each pixel scroll.
  std::vector<std::string> Scrolls;

  // The form record this record lies in (itself for a form).
  THeadlessRecord& FormRecord();
  // For a form: the record that has (or gets, on activation) the keyboard.
  THeadlessRecord* Focus = nullptr;
  // For a form: files may be dropped on it.
  bool AcceptFiles = false;

protected:
  THeadlessControlSide& FSide;
  // A form that shows becomes the active window; one that hides stops being it.
  void RecordVisible(bool V);
  void RecordFocus();
  void RecordScroll(const TRect& R, int32_t DX, int32_t DY);
  TPoint Origin();
};

// The TWSWinControl part shared by every kind of record.
template <class Base>
class THeadlessNative : public Base, public THeadlessRecord {
public:
  using THeadlessRecord::THeadlessRecord;
  void SetBounds(const TRect& R) override { Bounds = R; }
  void SetVisible(bool V) override { RecordVisible(V); }
  void SetEnabled(bool E) override { Enabled = E; }
  void SetFocus() override { RecordFocus(); }
  void SetTabStop(bool T) override { TabStop = T; }
  void HintChanged() override {}
  void SetCursor(TCursor C) override { Cursor = C; }
  void Invalidate(const TRect& R) override { Invalid.push_back(R); }
  void ScrollRect(const TRect& R, int32_t DX, int32_t DY) override { RecordScroll(R, DX, DY); }
  TPoint ClientOrigin() override { return Origin(); }
  void SetShape(const std::vector<TRect>& Rects) override { Shape = Rects; }
  void BringToFront() override {}
};

class THeadlessScrollBar : public THeadlessNative<TWSScrollBar> {
public:
  using THeadlessNative::THeadlessNative;
  void SetParams(bool AVertical, int32_t APosition, int32_t AMin, int32_t AMax, int32_t APageSize, int32_t ASmall,
                 int32_t ALarge) override;
  bool Vertical = false;
  int32_t Position = 0, Min = 0, Max = 0, PageSize = 0, SmallChange = 0, LargeChange = 0;
  int32_t ParamsSent = 0;  // calls of SetParams
};

// Tabs lie in a row 24 pixels high at the top, left to right; a tab is TabWidth wide, or 8
// pixels per caption byte plus 12 (plus 16 for a close button).
class THeadlessPageControl : public THeadlessNative<TWSPageControl> {
public:
  static constexpr int32_t TabHeight = 24;
  using THeadlessNative::THeadlessNative;
  void SetActivePage(int32_t Index) override { ActivePage = Index; }
  void SetPageCaption(int32_t Index, const std::string& Caption) override;
  void SetPageVisible(int32_t Index, bool Visible) override;
  void SetShowCloseButtons(bool Show) override { CloseButtons = Show; }
  void SetTabWidth(int32_t Width) override { TabWidth = Width; }
  TRect TabRect(int32_t Index) override;
  TRect PageArea() override { return {0, TabHeight, Bounds.Width(), std::max(Bounds.Height(), TabHeight)}; }

  struct TTab {
    std::string Caption;
    bool Visible = true;
    const void* Owner = nullptr;  // the sheet's record
  };
  // The pages' tabs in page order; kept by the sheets' records.
  std::vector<TTab> Tabs;
  int32_t ActivePage = -1;
  bool CloseButtons = false;
  int32_t TabWidth = 0;
};

// The page of a page control: its tab entry lives as long as it does.
class THeadlessTabSheet : public THeadlessNative<TWSWinControl> {
public:
  THeadlessTabSheet(THeadlessControlSide& Side, TWinControl& Control, THeadlessPageControl& PageControl, int32_t Index);
  ~THeadlessTabSheet() override;

private:
  THeadlessPageControl& FPageControl;
};

class THeadlessForm : public THeadlessNative<TWSForm> {
public:
  using THeadlessNative::THeadlessNative;
  void SetCaption(const std::string& C) override { Caption = C; }
  void SetIconName(const std::string& Name) override { IconName = Name; }
  void SetAcceptFiles(bool Accept) override { AcceptFiles = Accept; }
  void SetModal(bool M) override { Modal = M; }
  void SetStayOnTop(bool S) override { StayOnTop = S; }
  void SetPlacedByProgram(bool P) override { PlacedByProgram = P; }
  void SetSizeLimits(TSize Min, TSize Max) override {
    MinSize = Min;
    MaxSize = Max;
  }
  void SetBorderIcons(TBorderIcons Icons) override { BorderIcons = Icons; }
  void SetWindowState(TWindowState S) override { WindowState = S; }
  void ReassertDecorations() override { ++DecorationsReasserted; }
  std::string Caption;
  std::string IconName;
  bool Modal = false;
  bool StayOnTop = false;
  bool PlacedByProgram = false;
  TSize MinSize{0, 0};
  TSize MaxSize{0, 0};
  TBorderIcons BorderIcons;
  TWindowState WindowState = wsNormal;
  int DecorationsReasserted = 0;
  std::optional<std::vector<int64_t>> CardinalProperty(const std::string& Name, int32_t Count) override;
  // The window's properties as the window manager set them.
  std::map<std::string, std::vector<int64_t>> Properties;
};

// Up to Count values of Properties[Name]; none when there is no such entry.
std::optional<std::vector<int64_t>> TakeCardinals(const std::map<std::string, std::vector<int64_t>>& Properties,
                                                  const std::string& Name, int32_t Count);

// The window system's state: which form is active, which control is under the mouse and
// which holds the mouse while a button is down. Routing follows the desktop: keys go to the
// active form, the mouse to the control under it unless one holds it.
class THeadlessControlSide {
public:
  THeadlessRecord* ActiveForm = nullptr;
  THeadlessRecord* Hover = nullptr;
  THeadlessRecord* Capture = nullptr;
  int ButtonsDown = 0;
  std::vector<THeadlessRecord*> Forms;

  void Activate(THeadlessRecord& Form);
  void Deactivate(THeadlessRecord& Form);
  // A record goes: nothing may point at it any more.
  void Forget(THeadlessRecord& Record);
};
