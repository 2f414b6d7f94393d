// TWidgetSet: the one door from the component layer to a desktop toolkit (or to the headless test set).
#pragma once

#include "platform/Dialogs.h"
#include "platform/LogFont.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TCustomForm;

// A font made by the widget set, shared by every TFont that uses it.
class TWSFont {
public:
  TWSFont(TLogFont LogFont, std::string LongName) : FLogFont(std::move(LogFont)), FLongName(std::move(LongName)) {}
  TWSFont(const TWSFont&) = delete;
  TWSFont& operator=(const TWSFont&) = delete;
  virtual ~TWSFont() = default;

  const TLogFont& LogFont() const { return FLogFont; }
  // The name the font was asked for: a face name or a complete X logical font description.
  const std::string& LongName() const { return FLongName; }
  // The toolkit's own description of what it made, for tests and diagnostics.
  virtual std::string Describe() const = 0;
  virtual TTextMetric GetTextMetrics() const = 0;
  virtual std::optional<TTypographicMetrics> GetTypographicMetrics() const = 0;
  virtual TSize TextExtent(const std::string& Text) const = 0;

private:
  TLogFont FLogFont;
  std::string FLongName;
};

using TFontHandle = std::shared_ptr<const TWSFont>;

// A drawing surface for the duration of one paint. Coordinates are the control's client pixels.
class TWSCanvas {
public:
  virtual ~TWSCanvas() = default;
  // The part of the surface this paint may change; drawing is clipped to it.
  virtual TRect PaintArea() const = 0;
  // Clips further drawing to R, which lies within PaintArea.
  virtual void SetClipRect(const TRect& R) = 0;
  virtual void FillRect(const TRect& R, TColor Color) = 0;
  // A frame of the given width drawn inside R.
  virtual void FrameRect(const TRect& R, TColor Color, int32_t Width) = 0;
  // Text with its top-left corner at (X, Y), transparent background.
  virtual void TextOut(int32_t X, int32_t Y, const std::string& Text, const TWSFont& Font, TColor Color) = 0;
};

// A running timer; it stops when destroyed.
class TWSTimer {
public:
  virtual ~TWSTimer() = default;
};

// The native window of a form.
class TWSForm {
public:
  virtual ~TWSForm() = default;
  virtual void SetCaption(const std::string& Caption) = 0;
  virtual void SetBounds(const TRect& Bounds) = 0;
  virtual void SetVisible(bool Visible) = 0;
};

enum TClipboardType { ctClipboard, ctPrimarySelection };

class TWidgetSet {
public:
  TWidgetSet() = default;
  TWidgetSet(const TWidgetSet&) = delete;
  TWidgetSet& operator=(const TWidgetSet&) = delete;
  virtual ~TWidgetSet() = default;

  // The event loop. Event handlers run inside AppProcessMessages and AppWaitMessage.
  virtual void AppInit() = 0;
  // Handles every pending event without waiting.
  virtual void AppProcessMessages() = 0;
  // Waits for at least one event (or a wake-up) and handles what arrived.
  virtual void AppWaitMessage() = 0;
  // Safe from any thread: makes a waiting AppWaitMessage return.
  virtual void AppWakeup() = 0;

  // Milliseconds of a monotonic clock.
  virtual int64_t GetTickCount64() = 0;
  // OnTimer runs on the main thread every IntervalMs milliseconds until the timer is destroyed.
  virtual std::unique_ptr<TWSTimer> CreateTimer(uint32_t IntervalMs, std::function<void()> OnTimer) = 0;

  // Shows a modal message box and returns the modal result of the button chosen.
  virtual TModalResult PromptUser(const TMsgDlgParams& Params) = 0;

  // LongName is what the font reports as its name (TWSFont::LongName).
  virtual TFontHandle CreateFontIndirect(const TLogFont& LogFont, const std::string& LongName) = 0;
  // The RGB value ($00BBGGRR) of a system colour such as clWindow.
  virtual TColor SysColorToRGB(TColor SysColor) = 0;
  virtual int32_t ScreenPixelsPerInch() = 0;

  // Text of the clipboard or of the X primary selection; none when it holds no text.
  virtual std::optional<std::string> ClipboardGetText(TClipboardType Type) = 0;
  virtual void ClipboardSetText(TClipboardType Type, const std::string& Text) = 0;

  // Events of the native window (such as the window manager's close button) go to Form.
  virtual std::unique_ptr<TWSForm> CreateForm(TCustomForm& Form) = 0;
};

// The widget set in use; installed by the program's entry (or a test) before anything else.
extern TWidgetSet* WidgetSet;

// WidgetSet, or the error that none is installed.
TWidgetSet& RequireWidgetSet();
