// TTimer and the monotonic millisecond clock, both kept by the widget set.
#include "platform/Timers.h"

#include "platform/Application.h"

int64_t GetTickCount64() { return RequireWidgetSet().GetTickCount64(); }

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { UpdateTimer(); }

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  FHandle.reset();
  if (!FEnabled || FInterval == 0) return;
  FHandle = RequireWidgetSet().CreateTimer(FInterval, [this] {
    CallGuarded(this, [this] {
      // A copy: the handler may free this timer.
      TNotifyEvent Handler = OnTimer;
      if (Handler) Handler(this);
    });
  });
}
