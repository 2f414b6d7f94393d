// TGtkWidgetSet: the component layer's widget set on GTK 3 under X11.
#pragma once

#include "platform/WidgetSet.h"

#include <functional>
#include <map>

// This header includes no toolkit header, so that tests and the program entry can use it.
class TGtkWidgetSet : public TWidgetSet {
public:
  // Forces GDK's X11 backend and opens the display; raises when there is none.
  void AppInit() override;
  void AppProcessMessages() override;
  void AppWaitMessage() override;
  void AppWakeup() override;

  int64_t GetTickCount64() override;
  std::unique_ptr<TWSTimer> CreateTimer(uint32_t IntervalMs, std::function<void()> OnTimer) override;

  TModalResult PromptUser(const TMsgDlgParams& Params) override;
  // For tests: when set, answers each message box once it is on the screen, instead of a user.
  std::function<TModalResult(const TMsgDlgParams&)> DialogAnswerer;

  TFontHandle CreateFontIndirect(const TLogFont& LogFont, const std::string& LongName) override;
  TColor SysColorToRGB(TColor SysColor) override;
  int32_t ScreenPixelsPerInch() override;

  std::optional<std::string> ClipboardGetText(TClipboardType Type) override;
  void ClipboardSetText(TClipboardType Type, const std::string& Text) override;

  std::unique_ptr<TWSForm> CreateForm(TCustomForm& Form) override;

private:
  // Theme colours, read once.
  std::map<TColor, TColor> FSysColors;
};
