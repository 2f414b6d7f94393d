// THeadlessWidgetSet: a widget set without a display, driven and inspected by tests.
#pragma once

#include "headless/HeadlessControls.h"
#include "headless/HeadlessFaults.h"
#include "headless/HeadlessMenus.h"
#include "headless/HeadlessPrinter.h"
#include "platform/Controls.h"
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
// from a script; a dialog with no scripted answer is a fault of the test.
class THeadlessWidgetSet : public TWidgetSet {
  // Before the sides, which record into it.
  THeadlessFaults FFaults;

public:
  // Every fault seen since the last call and every scripted answer left unused, which are then
  // forgotten; empty when the test kept to its script.
  std::vector<std::string> TakeFaults();

  // Moves the clock forward, firing every timer that comes due on the way, in order of time.
  void Advance(int64_t Ms);
  // The answer to the next dialog; it must be one of that dialog's buttons.
  void AnswerDialog(TModalResult Result);
  // Every dialog shown, oldest first.
  const std::vector<TMsgDlgParams>& Dialogs() const { return FDialogs; }
  void SetScreenPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }
  void SetScreenSize(TSize Value) { FScreenSize = Value; }
  // The user's events that WindowEventsPending reports waiting, as if they had come meanwhile.
  void SetWindowEventsPending(bool Value) { FWindowEventsPending = Value; }
  // Another program takes the clipboard and offers these formats, in this order; a format
  // without data is one its owner lists but then does not deliver (it left, or sends nothing).
  void OfferClipboard(TClipboardType Type, const std::vector<std::pair<TClipboardFormat, std::optional<std::string>>>& Offers);

  void AppInit() override {}
  void AppProcessMessages() override { ServeHandles(0); }
  void AppWaitMessage() override;
  void AppWakeup() override;
  bool WindowEventsPending() override { return FWindowEventsPending; }
  int64_t GetTickCount64() override { return FNow; }
  std::unique_ptr<TWSTimer> CreateTimer(uint32_t IntervalMs, std::function<void()> OnTimer) override;
  // Watched descriptors are served by ServeHandles, which the loop's calls make.
  std::unique_ptr<TWSHandleWatch> WatchHandle(int Fd, bool Write, std::function<void()> OnReady) override;
  // Waits up to TimeoutMs (real time) for a watched descriptor to be ready and runs the handler of
  // each that is; false when none was.
  bool ServeHandles(int TimeoutMs);
  TModalResult PromptUser(const TMsgDlgParams& Params) override;
  TFontHandle CreateFontIndirect(const TLogFont& LogFont, const std::string& LongName) override;
  TColor SysColorToRGB(TColor SysColor) override;
  int32_t ScreenPixelsPerInch() override { return FPixelsPerInch; }
  TSize ScreenSize() override { return FScreenSize; }
  std::optional<std::string> ClipboardGetText(TClipboardType Type) override;
  void ClipboardSetText(TClipboardType Type, const std::string& Text) override;
  bool ClipboardHasText(TClipboardType Type) override;
  std::vector<TClipboardFormat> ClipboardFormats(TClipboardType Type) override;
  void ClipboardSetBlock(TClipboardType Type, const TClipboardFormat& Format, TClipboardBlock Block) override;
  // A copy each time, as a desktop's clipboard can be read any number of times.
  std::optional<TClipboardBlock> ClipboardGetBlock(TClipboardType Type, const TClipboardFormat& Format) override;
  std::unique_ptr<TWSForm> CreateForm(TCustomForm& Form) override;

  // Forms and controls (HeadlessControls.h) ----------------------------------------------------
  std::unique_ptr<TWSWinControl> CreateContainer(TWinControl& Control, TWSWinControl& Parent) override;
  std::unique_ptr<TWSWinControl> CreateCustomControl(TCustomControl& Control, TWSWinControl& Parent) override;
  std::unique_ptr<TWSScrollBar> CreateScrollBar(TScrollBar& Bar, TWSWinControl& Parent) override;
  int32_t ScrollBarThickness() override { return 14; }
  std::unique_ptr<TWSPageControl> CreatePageControl(TPageControl& Control, TWSWinControl& Parent) override;
  std::unique_ptr<TWSWinControl> CreateTabSheet(TTabSheet& Sheet, TWSPageControl& PageControl, int32_t Index) override;

  // The record of the control's native window, made if need be.
  static THeadlessRecord& NativeOf(TWinControl& Control);
  // The rectangle around the area invalidated since the last paint, within the control (empty
  // when none); that area then counts as painted.
  static TRect TakeInvalid(TCustomControl& Control);
  // Paints the area invalidated since the last paint (the rectangle around it; nothing when
  // none) and returns what was drawn.
  std::vector<std::string> Paint(TCustomControl& Control);
  // Paints R (client pixels) whether invalid or not.
  std::vector<std::string> PaintRect(TCustomControl& Control, const TRect& R);

  // The window manager: a shown form becomes active, and a hidden one inactive.
  void Activate(TCustomForm& Form);
  void Deactivate(TCustomForm& Form);
  void DropFiles(TCustomForm& Form, const std::vector<std::string>& FileNames);
  // The user resized the form's window, or pressed its close button.
  void ResizeForm(TCustomForm& Form, int32_t Width, int32_t Height);
  void CloseForm(TCustomForm& Form);

  // Keys to Form, which must be active. KeyDown is true when the key was taken; PressKey sends
  // the text (if any, else the key's control character, KeyControlChar) between key down and key
  // up unless the key was taken.
  bool KeyDown(TCustomForm& Form, uint16_t Key, TShiftState Shift = {});
  void KeyPress(TCustomForm& Form, const std::string& Text);
  void KeyUp(TCustomForm& Form, uint16_t Key, TShiftState Shift = {});
  void PressKey(TCustomForm& Form, uint16_t Key, TShiftState Shift = {}, const std::string& Text = "");
  // One PressKey per character: letters, digits and space with their key codes (capitals with
  // Shift), other characters as text only.
  void TypeText(TCustomForm& Form, const std::string& Text);

  // The mouse in Form's client pixels: it goes to the control under it, or to the control that
  // holds it while a button is down (with coordinates that may lie outside that control).
  void MouseDown(TCustomForm& Form, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool Double = false);
  void MouseMove(TCustomForm& Form, TShiftState Shift, int32_t X, int32_t Y);
  void MouseUp(TCustomForm& Form, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  bool MouseWheel(TCustomForm& Form, TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y);
  // The same at (X, Y) of Control's client area.
  void Click(TControl& Control, int32_t X, int32_t Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
  // A click and a second press that is a double click, then its release.
  void DoubleClick(TControl& Control, int32_t X, int32_t Y);
  void Drag(TControl& Control, TPoint From, TPoint To, TShiftState Shift = {});
  bool Wheel(TControl& Control, int32_t WheelDelta, TShiftState Shift = {});
  // The user moves a scroll bar, picks a tab, or clicks a tab's close button.
  void ScrollBarScroll(TScrollBar& Bar, TScrollCode ScrollCode, int32_t Pos);
  void ClickTab(TPageControl& PageControl, int32_t Index);
  void ClickTabClose(TPageControl& PageControl, int32_t Index);

  THeadlessControlSide ControlSide;
  // End of forms and controls ------------------------------------------------------------------

  // Menus, tool bars and file dialogs (HeadlessMenus.h) ----------------------------------------
  std::unique_ptr<TWSMenuItem> CreateMenuItem(TMenuItem& Item) override;
  std::unique_ptr<TWSMenuItem> CreateMenuBar(TMenuItem& Items, TCustomForm& Form) override;
  std::unique_ptr<TWSPopupMenu> CreatePopupMenu(TMenuItem& Items) override;
  std::unique_ptr<TWSToolButton> CreateToolButton(TToolButton& Button, TWSWinControl& Parent) override;
  bool ExecuteFileDialog(const TFileDialogParams& Params, TFileDialogResult& Result) override;
  std::optional<std::string> InputQuery(const std::string& Caption, const std::string& Prompt,
                                        const std::string& Value) override;
  // Scripted file dialogs and text questions, pop-up menus shown.
  THeadlessMenuSide MenuSide{FFaults};
  // End of menus, tool bars and file dialogs ---------------------------------------------------

  // Edits, memos and combo boxes (HeadlessEdits.h: EntryOf reaches an entry's record) ----------
  std::unique_ptr<TWSTextEntry> CreateEdit(TCustomEdit& Edit, TWSWinControl& Parent) override;
  std::unique_ptr<TWSTextEntry> CreateMemo(TCustomMemo& Memo, TWSWinControl& Parent) override;
  std::unique_ptr<TWSComboBox> CreateComboBox(TCustomComboBox& Combo, TWSWinControl& Parent) override;
  // End of edits, memos and combo boxes -------------------------------------------------------

  // The desktop, as the test sets it ------------------------------------------------------------
  std::vector<TFontFamily> FontFamilies() override { return FontFamilyList; }
  int32_t WheelScrollLines() override { return DesktopWheelLines; }
  std::optional<std::vector<int64_t>> RootCardinalProperty(const std::string& Name, int32_t Count) override {
    return TakeCardinals(RootProperties, Name, Count);
  }
  std::vector<TRect> MonitorRects() override { return Monitors; }
  std::string WindowManagerName() override { return WindowManager; }
  void SetTextScale(int32_t Percent) override { TextScale = Percent; }
  int32_t TextScale = 100;
  std::vector<TFontFamily> FontFamilyList = {
      {"DejaVu Sans Mono", true}, {"Sans", false}, {"Monospace", true}, {"Liberation Mono", true}, {"Serif", false}};
  int32_t DesktopWheelLines = 0;
  std::map<std::string, std::vector<int64_t>> RootProperties;
  std::vector<TRect> Monitors;
  std::string WindowManager;
  // End of the desktop --------------------------------------------------------------------------

  // The printer (HeadlessPrinter.h): its script and record, the printer made if need be.
  std::unique_ptr<TWSPrinter> CreatePrinter() override;
  THeadlessPrinter& PrinterDevice();

private:
  THeadlessPrinter* FPrinterDevice = nullptr;
  struct TTimerEntry {
    int64_t Interval;
    int64_t Due;
    std::function<void()> OnTimer;
  };
  class THeadlessTimer;
  struct TWatchEntry {
    int Fd;
    bool Write;
    std::function<void()> OnReady;
  };
  class THeadlessWatch;
  int FLastWatchId = 0;
  std::map<int, TWatchEntry> FWatches;
  // Fires the earliest timer due at or before Limit; false when none is.
  bool FireNextTimer(int64_t Limit);

  int64_t FNow = 0;
  int FLastTimerId = 0;
  std::map<int, TTimerEntry> FTimers;
  std::deque<TModalResult> FAnswers;
  std::vector<TMsgDlgParams> FDialogs;
  int32_t FPixelsPerInch = 96;
  bool FWindowEventsPending = false;
  TSize FScreenSize{1280, 1024};
  struct TClipboardOffer {
    TClipboardFormat Format;
    std::optional<TClipboardBlock> Block;
  };
  // What each clipboard offers, in order; text is held under CF_PREFTEXT.
  std::vector<TClipboardOffer> FClipboard[2];
  const TClipboardOffer* FindOffer(TClipboardType Type, const TClipboardFormat& Format) const;
  std::mutex FWakeLock;
  std::condition_variable FWakeSignal;
  bool FWoken = false;
};
