// Desktop services: wheel lines, a form's frame extents, the work area and the monitor a form is on.
#pragma once

#include "base/Types.h"

#include <cstdint>

class TCustomForm;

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

// Forgets the frame extents and monitors read so far, as at start (for tests of a new desktop).
void ResetDesktopCaches();
