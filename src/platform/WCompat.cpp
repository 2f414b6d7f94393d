// Desktop services: wheel lines, a form's frame extents, the work area and the monitor a form is on.
#include "platform/WCompat.h"

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/WidgetSet.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// One value shared by all forms: a form whose extents cannot be read gets those of whichever form
// was read last.
TRect LastNetFrame;
std::vector<TRect> Monitors;
bool LoadMonitorsCalled = false;

// No form, or one without a native handle, gives nullopt, which callers handle like a property
// that is missing.
std::optional<std::vector<int64_t>> FormProperty(const TCustomForm* Form, const char* Name, int32_t Count) {
  if (!Form || !Form->HandleAllocated()) return std::nullopt;
  auto& Native = dynamic_cast<TWSForm&>(const_cast<TCustomForm*>(Form)->Handle());
  return Native.CardinalProperty(Name, Count);
}

// Saturates instead of wrapping: 4294967295 becomes 2147483647, not -1.
int32_t ToInt(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

}  // namespace

int32_t WheelScrollLines() {
  int32_t Lines = WidgetSet ? WidgetSet->WheelScrollLines() : 0;
  return Lines == 0 ? 3 : Lines;
}

// TRect runs left, top, right, bottom, so the middle two values swap: 5, 6, 30, 7 is stored as {5,
// 30, 6, 7}. Any other number of values leaves the last frame in place.
TRect ReadNetFrame(const TCustomForm& Form) {
  // The standard gives left, right, top, bottom.
  if (auto V = FormProperty(&Form, "_NET_FRAME_EXTENTS", 4); V && V->size() == 4)
    LastNetFrame = {ToInt((*V)[0]), ToInt((*V)[2]), ToInt((*V)[1]), ToInt((*V)[3])};
  return LastNetFrame;
}

TRect ScreenBounds(const TCustomForm& Form) {
  TRect Frame = ReadNetFrame(Form);
  TRect R = Form.BoundsRect();
  // Left and Top stay, so the frame only adds size: a form from 100 to 500 with side frames of 5
  // ends at 510.
  R.Right += Frame.Left + Frame.Right;
  R.Bottom += Frame.Top + Frame.Bottom;
  return R;
}

TRect ReadWorkArea(const TCustomForm* Form) {
  TWidgetSet& WS = RequireWidgetSet();
  TSize Screen = WS.ScreenSize();
  const TRect WholeScreen{0, 0, Screen.cx, Screen.cy};
  auto Desktops = WS.RootCardinalProperty("_NET_NUMBER_OF_DESKTOPS", 1);
  // No desktop at all would make the index negative: the whole screen is the safe answer.
  if (!Desktops || Desktops->empty() || (*Desktops)[0] <= 0) return WholeScreen;
  // Desktop 0 stands when the form or its property is absent.
  int64_t Desktop = 0;
  if (auto V = FormProperty(Form, "_NET_WM_DESKTOP", 1); V && !V->empty()) Desktop = (*V)[0];
  // A window on every desktop (0xFFFFFFFF) takes the last one.
  Desktop = std::min(Desktop, (*Desktops)[0] - 1);
  // Desktop is below the number of desktops, which came as a 32-bit value.
  int32_t Count = ToInt((Desktop + 1) * 4);
  // Each desktop has four values: x, y, width, height. For desktop 2, 12 values are requested and
  // its own begin at index 8; a shorter answer falls back to the whole screen.
  auto Area = WS.RootCardinalProperty("_NET_WORKAREA", Count);
  if (!Area || ssize(*Area) < Count) return WholeScreen;
  const int64_t* A = Area->data() + Desktop * 4;
  return {ToInt(A[0]), ToInt(A[1]), ToInt(A[0] + A[2]), ToInt(A[1] + A[3])};
}

bool LoadMonitors() {
  if (!LoadMonitorsCalled) {
    // Set before the read, so an empty result is also remembered and not asked for again until
    // ResetDesktopCaches.
    LoadMonitorsCalled = true;
    Monitors = RequireWidgetSet().MonitorRects();
  }
  return !Monitors.empty();
}

int32_t MonitorFromWindow(const TCustomForm& Form) {
  LoadMonitors();
  TRect Bounds = ScreenBounds(Form);
  int32_t Best = 0;
  int64_t BestArea = 0;
  for (size_t I = 0; I < Monitors.size(); ++I) {
    TRect R = IntersectRect(Bounds, Monitors[I]);
    // The product is taken in 64 bits because two 32-bit sides can overflow. The strict comparison
    // below keeps the lower index on a tie.
    int64_t Area = int64_t(R.Width()) * R.Height();
    if (Area > BestArea) {
      Best = static_cast<int32_t>(I);
      BestArea = Area;
    }
  }
  return Best;
}

TRect ScreenAreaFor(const TCustomForm* Form) {
  TRect Area = ReadWorkArea(Form);
  // LoadMonitors returning true means the list is not empty, so even the fallback index 0 is
  // valid.
  if (Form && LoadMonitors()) return IntersectRect(Area, Monitors[static_cast<size_t>(MonitorFromWindow(*Form))]);
  return Area;
}

void AdjustMainMenu(TMainMenu*, const TNotifyEvent&) {
  if (!Application || RequireWidgetSet().WindowManagerName() != "xfwm4") return;
  // Repeated calls find the existing fixer among the application's components and add no second
  // one.
  for (int32_t I = 0; I < Application->ComponentCount(); ++I)
    if (dynamic_cast<TXFWM4Fixer*>(Application->Components(I))) return;
  new TXFWM4Fixer(Application);
}

TXFWM4Fixer::TXFWM4Fixer(TComponent* AOwner) : TComponent(AOwner) {
  // The handler captures this, so the id is kept for the destructor to unregister it before the
  // object is gone.
  FHandlerId = Application->AddOnModalEndHandler([this](TObject* Sender) { ModalEnd(Sender); }, true);
}

TXFWM4Fixer::~TXFWM4Fixer() {
  if (Application) Application->RemoveOnModalEndHandler(FHandlerId);
}

void TXFWM4Fixer::ModalEnd(TObject*) {
  TCustomForm* Main = Application ? Application->MainForm() : nullptr;
  if (Main && Main->HandleAllocated() && Main->Visible())
    dynamic_cast<TWSForm&>(Main->Handle()).ReassertDecorations();
}

void ResetDesktopCaches() {
  LastNetFrame = {};
  Monitors.clear();
  // Cleared together with the list; otherwise LoadMonitors would go on reporting no monitors.
  LoadMonitorsCalled = false;
}
