// THeadlessWidgetSet: a widget set without a display, driven and inspected by tests.
#pragma once

#include "platform/WidgetSet.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The clock stands still until the test advances it; timers fire only from Advance or from
// a loop that waits (which moves the clock to the next due timer). Dialogs take their answers
// from a script; a dialog with no scripted answer fails the test.
class THeadlessWidgetSet : public TWidgetSet {
public:
  ~THeadlessWidgetSet() override;

  // Moves the clock forward, firing every timer that comes due on the way, in order of time.
  void Advance(int64_t Ms);
  // The answer to the next dialog; it must be one of that dialog's buttons.
  void AnswerDialog(TModalResult Result);
  // Every dialog shown, oldest first.
  const std::vector<TMsgDlgParams>& Dialogs() const { return FDialogs; }
  void SetScreenPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }

  void AppInit() override {}
  void AppProcessMessages() override {}
  void AppWaitMessage() override;
  void AppWakeup() override;
  int64_t GetTickCount64() override { return FNow; }
  std::unique_ptr<TWSTimer> CreateTimer(uint32_t IntervalMs, std::function<void()> OnTimer) override;
  TModalResult PromptUser(const TMsgDlgParams& Params) override;
  TFontHandle CreateFontIndirect(const TLogFont& LogFont, const std::string& LongName) override;
  TColor SysColorToRGB(TColor SysColor) override;
  int32_t ScreenPixelsPerInch() override { return FPixelsPerInch; }
  std::optional<std::string> ClipboardGetText(TClipboardType Type) override;
  void ClipboardSetText(TClipboardType Type, const std::string& Text) override;
  std::unique_ptr<TWSForm> CreateForm(TCustomForm& Form) override;

private:
  struct TTimerEntry {
    int64_t Interval;
    int64_t Due;
    std::function<void()> OnTimer;
  };
  class THeadlessTimer;
  // Fires the earliest timer due at or before Limit; false when none is.
  bool FireNextTimer(int64_t Limit);

  int64_t FNow = 0;
  int FLastTimerId = 0;
  std::map<int, TTimerEntry> FTimers;
  std::deque<TModalResult> FAnswers;
  std::vector<TMsgDlgParams> FDialogs;
  int32_t FPixelsPerInch = 96;
  std::optional<std::string> FClipboard[2];
  std::mutex FWakeLock;
  std::condition_variable FWakeSignal;
  bool FWoken = false;
};
