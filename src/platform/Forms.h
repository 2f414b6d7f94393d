// TCustomForm: a top-level window that routes keys and focus, activates, takes dropped files and closes.
#pragma once

#include "base/Types.h"
#include "platform/Component.h"
#include "platform/Controls.h"
#include "platform/WidgetSet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TCloseAction { caNone, caHide };
// fsStayOnTop: the window stays above the main window of the program.
enum TFormStyle { fsNormal, fsStayOnTop };
// poDefault: the window manager places the window; poDesigned: it goes to Left and Top.
enum TFormPosition { poDefault, poDesigned };

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TDropFilesEvent = std::function<void(TObject* Sender, const std::vector<std::string>& FileNames)>;
using TShortCutEvent = std::function<void(uint16_t Key, TShiftState Shift, bool& Handled)>;

// The character a key that brings no text of its own types: Ctrl+letter 1 to 26, Backspace 8,
// Tab 9, Enter 13, Escape 27; 0 for any other key. Widget sets send it as the key's text.
char KeyControlChar(uint16_t Key, TShiftState Shift);

// Left, Top, Width and Height are those of the client area on the screen.
class TCustomForm : public TWinControl {
public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  // The window's icon, a themed icon name.
  const std::string& IconName() const { return FIconName; }
  void SetIconName(const std::string& Value);

  void SetVisible(bool Value) override;
  // Asks CloseQuery, then OnClose; closing the application's main form ends the program's loop,
  // closing any other form hides it.
  void Close();
  // True when OnCloseQuery (if set) allows closing.
  virtual bool CloseQuery();
  // Shows the form and runs the application's loop until ModalResult is set or the form is
  // closed (mrCancel); the form is hidden again on return, also when an exception passes.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }

  // The control that has the keyboard while the form is active (or gets it when it becomes active).
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  // True while the window is the desktop's active window.
  bool Active() const { return FActive; }

  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  TFormPosition Position() const { return FPosition; }
  void SetPosition(TFormPosition Value);
  // The client sizes the user may choose between; a 0 leaves that side free.
  TSize MinSize() const { return FMinSize; }
  TSize MaxSize() const { return FMaxSize; }
  void SetSizeLimits(TSize Min, TSize Max);

  bool AllowDropFiles() const { return FAllowDropFiles; }
  void SetAllowDropFiles(bool Value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  // As the desktop last reported it, or as last asked for.
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);

  // Design resolution of the form's bounds and fonts, kept by whoever rescales it.
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }

  // True while the form frees itself and its controls: they change nothing visible any more.
  bool Destroying() const { return FDestroying; }

  // Called by the application while idle when this is the active form; the base updates the
  // actions of the form's action lists.
  virtual void UpdateActions();
  // Asked first for every key pressed in the form; true takes the key (no control sees it).
  // The base asks OnShortCut, then the pop-up menus, main menu and action lists.
  virtual bool IsShortCut(uint16_t Key, TShiftState Shift);

  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TDropFilesEvent OnDropFiles;
  TShortCutEvent OnShortCut;

  // Entry points of the widget set, each guarded. Keys go to IsShortCut and then to the active
  // control; WSKeyDown returns true when the key was taken, so that no text follows it.
  bool WSKeyDown(uint16_t Key, TShiftState Shift);
  void WSKeyPress(const std::string& UTF8Key);
  void WSKeyUp(uint16_t Key, TShiftState Shift);
  void WSActivate();
  void WSDeactivate();
  void WSDropFiles(const std::vector<std::string>& FileNames);
  void WSClose();
  // The user or the window manager maximised, minimised or restored the window.
  void WSWindowStateChanged(TWindowState State) { FWindowState = State; }

protected:
  // The window has just become visible: OnShow.
  virtual void DoShow();
  virtual void Activate();
  virtual void Deactivate();
  std::unique_ptr<TWSWinControl> CreateHandle() override;
  void HandleCreated() override;

private:
  friend class TWinControl;
  friend class TControl;
  TWSForm& FormHandle();
  // The control under focus goes away or leaves the form.
  void ControlLeaving(TControl* Control);
  // The focused control changed natively.
  void FocusChanged(TWinControl* Control, bool Focused);
  // The active control if it can take keys now.
  TWinControl* KeyTarget() const;

  std::string FCaption;
  std::string FIconName;
  TWinControl* FActiveControl = nullptr;
  bool FActive = false;
  bool FDestroying = false;
  bool FAllowDropFiles = false;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TWindowState FWindowState = wsNormal;
  TFormStyle FFormStyle = fsNormal;
  TFormPosition FPosition = poDefault;
  TSize FMinSize{0, 0};
  TSize FMaxSize{0, 0};
  int32_t FPixelsPerInch = 96;
  TModalResult FModalResult = mrNone;
};
