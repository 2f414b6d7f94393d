// TTimer and the monotonic millisecond clock, both kept by the widget set.
#pragma once

#include "platform/Component.h"
#include "platform/WidgetSet.h"

#include <cstdint>
#include <memory>

// Milliseconds since an arbitrary start; never goes back.
int64_t GetTickCount64();

// Calls OnTimer every Interval milliseconds while Enabled and Interval > 0. Changing either
// starts the count again.
class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* AOwner);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t Value);

  TNotifyEvent OnTimer;

private:
  void UpdateTimer();

  bool FEnabled = true;
  uint32_t FInterval = 1000;
  std::unique_ptr<TWSTimer> FHandle;
};
