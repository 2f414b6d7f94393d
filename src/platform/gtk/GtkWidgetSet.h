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
  bool WindowEventsPending() override;

  int64_t GetTickCount64() override;
  std::unique_ptr<TWSTimer> CreateTimer(uint32_t IntervalMs, std::function<void()> OnTimer) override;
  std::unique_ptr<TWSHandleWatch> WatchHandle(int Fd, bool Write, std::function<void()> OnReady) override;

  TModalResult PromptUser(const TMsgDlgParams& Params) override;
  // For tests: when set, answers each message box once it is on the screen, instead of a user.
  std::function<TModalResult(const TMsgDlgParams&)> DialogAnswerer;

  TFontHandle CreateFontIndirect(const TLogFont& LogFont, const std::string& LongName) override;
  TColor SysColorToRGB(TColor SysColor) override;
  int32_t ScreenPixelsPerInch() override;
  TSize ScreenSize() override;

  std::optional<std::string> ClipboardGetText(TClipboardType Type) override;
  void ClipboardSetText(TClipboardType Type, const std::string& Text) override;
  bool ClipboardHasText(TClipboardType Type) override;
  std::vector<TClipboardFormat> ClipboardFormats(TClipboardType Type) override;
  void ClipboardSetBlock(TClipboardType Type, const TClipboardFormat& Format, TClipboardBlock Block) override;
  std::optional<TClipboardBlock> ClipboardGetBlock(TClipboardType Type, const TClipboardFormat& Format) override;

  std::unique_ptr<TWSForm> CreateForm(TCustomForm& Form) override;

  // Forms and controls (GtkForm.cpp, GtkControls.cpp, GtkPageControl.cpp) -----------------------
  std::unique_ptr<TWSWinControl> CreateContainer(TWinControl& Control, TWSWinControl& Parent) override;
  std::unique_ptr<TWSWinControl> CreateCustomControl(TCustomControl& Control, TWSWinControl& Parent) override;
  std::unique_ptr<TWSScrollBar> CreateScrollBar(TScrollBar& Bar, TWSWinControl& Parent) override;
  int32_t ScrollBarThickness() override;
  std::unique_ptr<TWSPageControl> CreatePageControl(TPageControl& Control, TWSWinControl& Parent) override;
  std::unique_ptr<TWSWinControl> CreateTabSheet(TTabSheet& Sheet, TWSPageControl& PageControl, int32_t Index) override;
  // End of forms and controls ------------------------------------------------------------------

  // Menus, tool bars and file dialogs (GtkMenus.cpp, GtkToolBar.cpp, GtkFileDialogs.cpp) -------
  std::unique_ptr<TWSMenuItem> CreateMenuItem(TMenuItem& Item) override;
  std::unique_ptr<TWSMenuItem> CreateMenuBar(TMenuItem& Items, TCustomForm& Form) override;
  std::unique_ptr<TWSPopupMenu> CreatePopupMenu(TMenuItem& Items) override;
  std::unique_ptr<TWSToolButton> CreateToolButton(TToolButton& Button, TWSWinControl& Parent) override;
  bool ExecuteFileDialog(const TFileDialogParams& Params, TFileDialogResult& Result) override;
  std::optional<std::string> InputQuery(const std::string& Caption, const std::string& Prompt,
                                        const std::string& Value) override;
  // End of menus, tool bars and file dialogs ---------------------------------------------------

  // Edits, memos and combo boxes (GtkEdits.cpp) ------------------------------------------------
  std::unique_ptr<TWSTextEntry> CreateEdit(TCustomEdit& Edit, TWSWinControl& Parent) override;
  std::unique_ptr<TWSTextEntry> CreateMemo(TCustomMemo& Memo, TWSWinControl& Parent) override;
  std::unique_ptr<TWSComboBox> CreateComboBox(TCustomComboBox& Combo, TWSWinControl& Parent) override;
  // End of edits, memos and combo boxes -------------------------------------------------------

  // The desktop (GtkDesktop.cpp) ------------------------------------------------------------------
  std::vector<TFontFamily> FontFamilies() override;
  int32_t WheelScrollLines() override;
  std::optional<std::vector<int64_t>> RootCardinalProperty(const std::string& Name, int32_t Count) override;
  std::vector<TRect> MonitorRects() override;
  std::string WindowManagerName() override;
  void SetTextScale(int32_t Percent) override;
  // End of the desktop --------------------------------------------------------------------------

  // PDF jobs to a file or a printer (GtkPrinter.cpp).
  std::unique_ptr<TWSPrinter> CreatePrinter() override;

private:
  void AddProgramIconPaths();
  // Theme colours, read once.
  std::map<TColor, TColor> FSysColors;
  int32_t FScrollBarThickness = 0;
};
