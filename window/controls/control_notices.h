// What the controls tell the translation of messages and the creation of windows.
#pragma once

#include "pm/win.h"
#include "window/controls/control_classes.h"
#include "zem/win.h"

// Gives a frame's own scroll bar a control record of type WC_HSCROLL or WC_VSCROLL; NULL when none can
// be made.
WINDOW pm_ctl_adopt_frame_scrollbar(WINDOW window, HWND bar, WIN_TYPE type);
