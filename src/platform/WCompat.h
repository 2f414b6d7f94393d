// Desktop services: wheel lines, a form's frame extents, the work area and the monitor a form is on.
#pragma once

#include "base/Types.h"
#include "platform/Component.h"

#include <cstdint>

class TCustomForm;
class TMainMenu;

// Lines a notch of the mouse wheel scrolls: the desktop's setting, 3 when it sets none.
int32_t WheelScrollLines();

// The widths of the window manager's frame around Form (left, top, right, bottom); those last
// read from any form when Form's cannot be read (all zero at first).
TRect ReadNetFrame(const TCustomForm& Form);
// Form's bounds with its frame added on the right and at the bottom.
TRect ScreenBounds(const TCustomForm& Form);
// The usable area of the virtual desktop Form is on (Form none: the first desktop); the whole
// screen without a window manager that tells.
TRect ReadWorkArea(const TCustomForm* Form);
// Whether at least one monitor is known; the list is read once per run.
bool LoadMonitors();
// The index of the monitor that shows most of Form: the lowest among equals, 0 when none shows it.
int32_t MonitorFromWindow(const TCustomForm& Form);
// The work area, cut to the monitor that shows most of Form when monitors are known.
TRect ScreenAreaFor(const TCustomForm* Form);

// Under the xfwm4 window manager, which can lose the main window's decorations while a modal
// window is up, makes the one TXFWM4Fixer (owned by the application) that sets them again each
// time a modal window closes. The menu and OnAbout are not used on this desktop.
void AdjustMainMenu(TMainMenu* MainMenu, const TNotifyEvent& OnAbout);

class TXFWM4Fixer : public TComponent {
public:
  explicit TXFWM4Fixer(TComponent* AOwner);
  ~TXFWM4Fixer() override;
  // Run each time a modal window closes: the visible main window's decorations are set again.
  void ModalEnd(TObject* Sender);

private:
  int FHandlerId = 0;
};

// Forgets the frame extents and monitors read so far, as at start (for tests of a new desktop).
void ResetDesktopCaches();
