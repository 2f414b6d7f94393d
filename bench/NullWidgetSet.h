// TNullWidgetSet: a widget set of do-nothing windows and 8 x 16 cell fonts, so benchmarks can
// build forms and text controls without a display.
#pragma once

#include "platform/WSMenus.h"
#include "platform/WSStdCtrls.h"
#include "platform/WidgetSet.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// Stands in for a display: the widget set hands out windows that ignore what they are told and
// fonts that measure text by arithmetic alone. Forms, containers, custom controls and scroll bars
// can be created, and text can be measured. Timers, clipboard access, dialogs, menus, page
// controls and native edits throw through NotUsed, so a benchmark that strays into them stops
// instead of measuring a stub.
class TCellFont : public TWSFont {
public:
  using TWSFont::TWSFont;
  std::string Describe() const override { return "8 x 16 cells"; }
  // Agrees with TextExtent: 12 and 4 add up to the 16 of a line's height, and 8 is the width of
  // one cell.
  TTextMetric GetTextMetrics() const override { return {16, 12, 4, 8, 8}; }
  std::optional<TTypographicMetrics> GetTypographicMetrics() const override { return std::nullopt; }
  // Counts bytes, not characters: "abc" is 24 wide, a two-byte UTF-8 character 16, and empty text
  // 0 wide but still 16 high.
  TSize TextExtent(const std::string& Text) const override { return {static_cast<int32_t>(Text.size()) * 8, 16}; }
};

// A native window of the given kind that does nothing.
template <class Base>
class TNullNative : public Base {
public:
  void SetBounds(const TRect&) override {}
  void SetVisible(bool) override {}
  void SetEnabled(bool) override {}
  void SetFocus() override {}
  void SetTabStop(bool) override {}
  void HintChanged() override {}
  void SetCursor(TCursor) override {}
  void Invalidate(const TRect&) override {}
  void ScrollRect(const TRect&, int32_t, int32_t) override {}
  TPoint ClientOrigin() override { return {}; }
};

class TNullForm : public TNullNative<TWSForm> {
public:
  void SetCaption(const std::string&) override {}
  void SetIconName(const std::string&) override {}
  void SetAcceptFiles(bool) override {}
};

class TNullBar : public TNullNative<TWSScrollBar> {
public:
  void SetParams(bool, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
};

// Being [[noreturn]], it can be the whole body of a function that has a result, with no dummy
// return value.
[[noreturn]] inline void NotUsed() { throw std::logic_error("not used by this benchmark"); }

class TNullWidgetSet : public TWidgetSet {
public:
  void AppInit() override {}
  void AppProcessMessages() override {}
  // AppWakeup does nothing here, so a wait that blocked would have nothing to end it.
  void AppWaitMessage() override { NotUsed(); }
  void AppWakeup() override {}
  int64_t GetTickCount64() override {
    // A steady clock never runs backwards, but its starting point is unspecified: only differences
    // between two results mean anything. Fractions of a millisecond are cut off.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::unique_ptr<TWSTimer> CreateTimer(uint32_t, std::function<void()>) override { NotUsed(); }
  TModalResult PromptUser(const TMsgDlgParams&) override { NotUsed(); }
  TFontHandle CreateFontIndirect(const TLogFont& LogFont, const std::string& LongName) override {
    // Each call makes a new font, even for equal requests, and whatever size is asked for, the
    // cells stay 8 x 16.
    return std::make_shared<TCellFont>(LogFont, LongName);
  }
  // Whatever colour is passed in comes back white, so two different system colours can't be told
  // apart by their result.
  TColor SysColorToRGB(TColor) override { return clWhite; }
  int32_t ScreenPixelsPerInch() override { return 96; }
  std::optional<std::string> ClipboardGetText(TClipboardType) override { NotUsed(); }
  void ClipboardSetText(TClipboardType, const std::string&) override { NotUsed(); }
  bool ClipboardHasText(TClipboardType) override { NotUsed(); }
  std::vector<TClipboardFormat> ClipboardFormats(TClipboardType) override { NotUsed(); }
  void ClipboardSetBlock(TClipboardType, const TClipboardFormat&, TClipboardBlock) override { NotUsed(); }
  std::optional<TClipboardBlock> ClipboardGetBlock(TClipboardType, const TClipboardFormat&) override { NotUsed(); }
  std::unique_ptr<TWSForm> CreateForm(TCustomForm&) override { return std::make_unique<TNullForm>(); }
  std::unique_ptr<TWSWinControl> CreateContainer(TWinControl&, TWSWinControl&) override {
    // TNullForm also serves as the plain window for containers and custom controls, since its
    // additions to TNullNative do nothing.
    return std::make_unique<TNullForm>();
  }
  std::unique_ptr<TWSWinControl> CreateCustomControl(TCustomControl&, TWSWinControl&) override {
    return std::make_unique<TNullForm>();
  }
  std::unique_ptr<TWSScrollBar> CreateScrollBar(TScrollBar&, TWSWinControl&) override {
    return std::make_unique<TNullBar>();
  }
  // A fixed figure, as the null bars have no size of their own to ask for.
  int32_t ScrollBarThickness() override { return 14; }
  // A form holding a page control can't be built on this widget set: creating the native side
  // throws.
  std::unique_ptr<TWSPageControl> CreatePageControl(TPageControl&, TWSWinControl&) override { NotUsed(); }
  std::unique_ptr<TWSWinControl> CreateTabSheet(TTabSheet&, TWSPageControl&, int32_t) override { NotUsed(); }
  std::unique_ptr<TWSMenuItem> CreateMenuItem(TMenuItem&) override { NotUsed(); }
  std::unique_ptr<TWSMenuItem> CreateMenuBar(TMenuItem&, TCustomForm&) override { NotUsed(); }
  std::unique_ptr<TWSPopupMenu> CreatePopupMenu(TMenuItem&) override { NotUsed(); }
  std::unique_ptr<TWSToolButton> CreateToolButton(TToolButton&, TWSWinControl&) override { NotUsed(); }
  bool ExecuteFileDialog(const TFileDialogParams&, TFileDialogResult&) override { NotUsed(); }
  std::optional<std::string> InputQuery(const std::string&, const std::string&, const std::string&) override {
    NotUsed();
  }
  std::unique_ptr<TWSTextEntry> CreateEdit(TCustomEdit&, TWSWinControl&) override { NotUsed(); }
  std::unique_ptr<TWSComboBox> CreateComboBox(TCustomComboBox&, TWSWinControl&) override { NotUsed(); }
};

}  // namespace bench
