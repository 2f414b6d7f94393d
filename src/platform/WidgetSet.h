// TWidgetSet: the one door from the component layer to a desktop toolkit (or to the headless test set).
#pragma once

#include "base/Types.h"
#include "platform/Dialogs.h"
#include "platform/LogFont.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TCustomForm;
class TWinControl;
class TCustomControl;
class TScrollBar;
class TPageControl;
class TTabSheet;
// Menus, tool bars and file dialogs: declared in WSMenus.h.
class TMenuItem;
class TToolButton;
class TWSMenuItem;
class TWSPopupMenu;
class TWSToolButton;
struct TFileDialogParams;
struct TFileDialogResult;
// Edits, memos and combo boxes: declared in WSStdCtrls.h.
class TCustomEdit;
class TCustomMemo;
class TCustomComboBox;
class TWSTextEntry;
class TWSComboBox;
// The printer: declared in WSPrinters.h and Printers.h.
class TWSPrinter;
class TPrinter;

struct TFontFamily {
  std::string Name;
  bool Monospace = false;
};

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

class TBitmap;

enum TShapeKind { skPolyline, skPolygon, skEllipse };

// How a shape is drawn: an outline of PenWidth pixels (none when 0), filled when Fill is given.
struct TShapeStyle {
  TColor PenColor = clBlack;
  int32_t PenWidth = 1;
  std::optional<TColor> Fill;
};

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
  // The themed icon IconName scaled into R; nothing when the theme has no such icon.
  virtual void DrawIcon(const TRect& R, const std::string& IconName) = 0;
  // Points: the corners of a polyline or of a polygon (filled even-odd), or the two corners of
  // the rectangle an ellipse fills.
  virtual void Shape(TShapeKind Kind, const std::vector<TPoint>& Points, const TShapeStyle& Style) = 0;
  // Bitmap scaled to fill R.
  virtual void StretchDraw(const TRect& R, const TBitmap& Bitmap) = 0;
  // Dots per inch across and down.
  virtual TPoint Resolution() const = 0;
};

// A running timer; it stops when destroyed.
class TWSTimer {
public:
  virtual ~TWSTimer() = default;
};

// A watched file descriptor; the watch ends when this is destroyed.
class TWSHandleWatch {
public:
  virtual ~TWSHandleWatch() = default;
};

// crDrag: something is being moved; crNoDrop: it cannot be; the crSize* cursors point along the
// edge or corner being dragged (north-west/south-east, north-east/south-west, west-east, north-south).
enum TCursor { crDefault, crArrow, crIBeam, crDrag, crNoDrop, crSizeNWSE, crSizeNESW, crSizeWE, crSizeNS };

// The native window of a control. Bounds are in the parent's client pixels; events go to the
// control through its WS* entry points.
class TWSWinControl {
public:
  virtual ~TWSWinControl() = default;
  virtual void SetBounds(const TRect& Bounds) = 0;
  virtual void SetVisible(bool Visible) = 0;
  virtual void SetEnabled(bool Enabled) = 0;
  // Makes the control the focus of its window; it has the keyboard while that window is active.
  virtual void SetFocus() = 0;
  virtual void SetTabStop(bool TabStop) = 0;
  // The control's tool tip (TControl::TooltipAt) may have changed.
  virtual void HintChanged() = 0;
  virtual void SetCursor(TCursor Cursor) = 0;
  // Asks for a paint of R (client pixels) later.
  virtual void Invalidate(const TRect& R) = 0;
  // Moves the pixels inside R by (DX, DY); the caller invalidates what they uncover.
  virtual void ScrollRect(const TRect& R, int32_t DX, int32_t DY) = 0;
  // Screen position of the client pixel (0, 0).
  virtual TPoint ClientOrigin() = 0;
  // Only the union of Rects (client pixels) shows and takes the mouse; empty: the whole window.
  virtual void SetShape(const std::vector<TRect>& Rects) = 0;
  // Above its siblings.
  virtual void BringToFront() = 0;
};

// The buttons of the window's title bar besides the close box (biSystemMenu).
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = TSet<TBorderIcon>;
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// The native window of a form; its bounds are those of its client area on the screen.
class TWSForm : public TWSWinControl {
public:
  virtual void SetCaption(const std::string& Caption) = 0;
  // A themed icon name, such as "accessories-text-editor"; empty: the toolkit's default.
  virtual void SetIconName(const std::string& Name) = 0;
  // Files dropped on the window go to TCustomForm::WSDropFiles while on.
  virtual void SetAcceptFiles(bool Accept) = 0;
  // A modal window keeps input from the program's other windows and stays above the main one.
  virtual void SetModal(bool Modal) = 0;
  // The window stays above the program's main window (it belongs to it) without being modal.
  virtual void SetStayOnTop(bool StayOnTop) = 0;
  // While on, the window goes where its bounds say; otherwise the window manager places it.
  virtual void SetPlacedByProgram(bool Placed) = 0;
  // The smallest and largest client size the user may give the window; 0 leaves a side free.
  virtual void SetSizeLimits(TSize Min, TSize Max) = 0;
  // Which title-bar buttons the window manager offers besides the close box.
  virtual void SetBorderIcons(TBorderIcons Icons) = 0;
  // Changes are reported back through TCustomForm::WSWindowStateChanged.
  virtual void SetWindowState(TWindowState State) = 0;
  // Sets the window's decorations again as they are, so that a window manager that lost them
  // draws them anew; nothing when the program never set any.
  virtual void ReassertDecorations() = 0;
  // Up to Count values of the window's 32-bit CARDINAL property Name (such as
  // "_NET_FRAME_EXTENTS"); none when the window is not on screen or the property is not set.
  virtual std::optional<std::vector<int64_t>> CardinalProperty(const std::string& Name, int32_t Count) = 0;
};

class TWSScrollBar : public TWSWinControl {
public:
  virtual void SetParams(bool Vertical, int32_t Position, int32_t Min, int32_t Max, int32_t PageSize,
                         int32_t SmallChange, int32_t LargeChange) = 0;
};

// Pages are the tab sheets' native windows (CreateTabSheet), in sheet order; a page goes when
// its window is destroyed.
class TWSPageControl : public TWSWinControl {
public:
  // -1: none.
  virtual void SetActivePage(int32_t Index) = 0;
  virtual void SetPageCaption(int32_t Index, const std::string& Caption) = 0;
  virtual void SetPageVisible(int32_t Index, bool Visible) = 0;
  virtual void SetShowCloseButtons(bool Show) = 0;
  // 0: tabs as wide as their labels.
  virtual void SetTabWidth(int32_t Width) = 0;
  // Tab Index in the page control's client pixels; empty when the tab is not shown.
  virtual TRect TabRect(int32_t Index) = 0;
  // Where pages are shown, in the page control's client pixels.
  virtual TRect PageArea() = 0;
};

enum TClipboardType { ctClipboard, ctPrimarySelection };

// A clipboard format by the name the desktop gives it ("UTF8_STRING", "image/png").
using TClipboardFormat = std::string;
// The preferred plain-text format; it carries UTF-8 text.
inline const TClipboardFormat CF_PREFTEXT = "UTF8_STRING";

struct TFreeDeleter {
  void operator()(char* P) const { std::free(P); }
};
// Size bytes of malloc'd memory, handed between the widget set and its users without copying.
struct TClipboardBlock {
  std::unique_ptr<char, TFreeDeleter> Data;
  uint64_t Size = 0;
};

class TWidgetSet {
public:
  TWidgetSet();
  TWidgetSet(const TWidgetSet&) = delete;
  TWidgetSet& operator=(const TWidgetSet&) = delete;
  virtual ~TWidgetSet();

  // The event loop. Event handlers run inside AppProcessMessages and AppWaitMessage.
  virtual void AppInit() = 0;
  // Handles every pending event without waiting.
  virtual void AppProcessMessages() = 0;
  // Waits for at least one event (or a wake-up) and handles what arrived.
  virtual void AppWaitMessage() = 0;
  // Safe from any thread: makes a waiting AppWaitMessage return.
  virtual void AppWakeup() = 0;
  // Whether the window system has events (keys, mouse, exposure) waiting to be handled; lets
  // long work that runs in turns end a turn early for the user.
  virtual bool WindowEventsPending() = 0;

  // Milliseconds of a monotonic clock.
  virtual int64_t GetTickCount64() = 0;
  // OnTimer runs on the main thread every IntervalMs milliseconds until the timer is destroyed.
  virtual std::unique_ptr<TWSTimer> CreateTimer(uint32_t IntervalMs, std::function<void()> OnTimer) = 0;

  // OnReady runs on the main thread whenever Fd can be read (Write: written) without blocking,
  // or has hung up or failed, until the watch is destroyed. The caller keeps Fd open meanwhile.
  virtual std::unique_ptr<TWSHandleWatch> WatchHandle(int Fd, bool Write, std::function<void()> OnReady) = 0;

  // Shows a modal message box and returns the modal result of the button chosen.
  virtual TModalResult PromptUser(const TMsgDlgParams& Params) = 0;

  // LongName is what the font reports as its name (TWSFont::LongName).
  virtual TFontHandle CreateFontIndirect(const TLogFont& LogFont, const std::string& LongName) = 0;
  // The RGB value ($00BBGGRR) of a system colour such as clWindow.
  virtual TColor SysColorToRGB(TColor SysColor) = 0;
  virtual int32_t ScreenPixelsPerInch() = 0;
  // The whole screen in pixels.
  virtual TSize ScreenSize() = 0;

  // Text of the clipboard or of the X primary selection; none when it holds no text.
  virtual std::optional<std::string> ClipboardGetText(TClipboardType Type) = 0;
  virtual void ClipboardSetText(TClipboardType Type, const std::string& Text) = 0;
  // Whether it offers text in any of the desktop's text formats.
  virtual bool ClipboardHasText(TClipboardType Type) = 0;
  // The formats it offers.
  virtual std::vector<TClipboardFormat> ClipboardFormats(TClipboardType Type) = 0;
  // Takes Block over as the clipboard's only content, served until another owner takes the
  // clipboard. CF_PREFTEXT is offered as text under every usual text format.
  virtual void ClipboardSetBlock(TClipboardType Type, const TClipboardFormat& Format, TClipboardBlock Block) = 0;
  // The data in Format, text in CF_PREFTEXT as UTF-8 whatever text format the owner offers;
  // none when there is none, or when its owner does not answer in time.
  virtual std::optional<TClipboardBlock> ClipboardGetBlock(TClipboardType Type, const TClipboardFormat& Format) = 0;

  // Events of the native window (such as the window manager's close button) go to Form.
  virtual std::unique_ptr<TWSForm> CreateForm(TCustomForm& Form) = 0;

  // Controls: Parent is the native window of the control's parent.
  // A container that paints nothing (its children cover it).
  virtual std::unique_ptr<TWSWinControl> CreateContainer(TWinControl& Control, TWSWinControl& Parent) = 0;
  // A container the control paints (TCustomControl::WSPaint) and that takes keys and the mouse.
  virtual std::unique_ptr<TWSWinControl> CreateCustomControl(TCustomControl& Control, TWSWinControl& Parent) = 0;
  virtual std::unique_ptr<TWSScrollBar> CreateScrollBar(TScrollBar& Bar, TWSWinControl& Parent) = 0;
  // The thickness of a scroll bar: width of a vertical one, height of a horizontal one.
  virtual int32_t ScrollBarThickness() = 0;
  virtual std::unique_ptr<TWSPageControl> CreatePageControl(TPageControl& Control, TWSWinControl& Parent) = 0;
  // The page at Index of PageControl.
  virtual std::unique_ptr<TWSWinControl> CreateTabSheet(TTabSheet& Sheet, TWSPageControl& PageControl,
                                                        int32_t Index) = 0;

  // Menus, tool bars and file dialogs (WSMenus.h) ----------------------------------------------
  // A line of a menu: an entry, a check item, a separator or a sub-menu.
  virtual std::unique_ptr<TWSMenuItem> CreateMenuItem(TMenuItem& Item) = 0;
  // The menu bar above Form's client area; Items holds its entries.
  virtual std::unique_ptr<TWSMenuItem> CreateMenuBar(TMenuItem& Items, TCustomForm& Form) = 0;
  virtual std::unique_ptr<TWSPopupMenu> CreatePopupMenu(TMenuItem& Items) = 0;
  // A button of a tool bar; Parent is the tool bar's native window.
  virtual std::unique_ptr<TWSToolButton> CreateToolButton(TToolButton& Button, TWSWinControl& Parent) = 0;
  // A modal file chooser; false when the user cancels.
  virtual bool ExecuteFileDialog(const TFileDialogParams& Params, TFileDialogResult& Result) = 0;
  // A modal question for one line of text pre-filled with Value; none when cancelled.
  virtual std::optional<std::string> InputQuery(const std::string& Caption, const std::string& Prompt,
                                                const std::string& Value) = 0;
  // End of menus, tool bars and file dialogs ---------------------------------------------------

  // Edits, memos and combo boxes (WSStdCtrls.h) ------------------------------------------------
  virtual std::unique_ptr<TWSTextEntry> CreateEdit(TCustomEdit& Edit, TWSWinControl& Parent) = 0;
  virtual std::unique_ptr<TWSTextEntry> CreateMemo(TCustomMemo& Memo, TWSWinControl& Parent) = 0;
  // Editable: the user may type any text or pick an item.
  virtual std::unique_ptr<TWSComboBox> CreateComboBox(TCustomComboBox& Combo, TWSWinControl& Parent) = 0;
  // End of edits, memos and combo boxes -------------------------------------------------------

  // The desktop: fonts, mouse, screen and window manager ----------------------------------------
  // Every font family of the desktop's text-layout service; empty when there is none.
  virtual std::vector<TFontFamily> FontFamilies() = 0;
  // Lines a notch of the mouse wheel scrolls by the desktop's setting; 0 when it sets none.
  virtual int32_t WheelScrollLines() = 0;
  // Up to Count values of the root window's CARDINAL property Name (such as "_NET_WORKAREA").
  virtual std::optional<std::vector<int64_t>> RootCardinalProperty(const std::string& Name, int32_t Count) = 0;
  // The monitors in the screen's order, in screen pixels.
  virtual std::vector<TRect> MonitorRects() = 0;
  // The running window manager's name ("xfwm4"); empty when unknown.
  virtual std::string WindowManagerName() = 0;
  // Text in the toolkit's default size, the program's and the toolkit's own (menus, tab labels,
  // tool tips), is drawn at Percent of its usual size; fonts made afterwards follow.
  virtual void SetTextScale(int32_t Percent) = 0;
  // End of the desktop ------------------------------------------------------------------------

  // The printer (WSPrinters.h) -----------------------------------------------------------------
  // Made once, on first use, and kept while the widget set lives.
  TPrinter& Printer();
  virtual std::unique_ptr<TWSPrinter> CreatePrinter() = 0;

private:
  std::unique_ptr<TPrinter> FPrinter;
  // End of the printer --------------------------------------------------------------------------
};

// The widget set in use; installed by the program's entry (or a test) before anything else.
extern TWidgetSet* WidgetSet;

// WidgetSet, or the error that none is installed.
TWidgetSet& RequireWidgetSet();
