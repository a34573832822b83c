// Dialogs as the rest of the window system sees them.
#pragma once

#include "pm/win.h"
#include "zem/base.h"

// The PM window of the modal dialog that is up, 0 when none is.
HWND pm_modal_active();

// Ends a dialog: what zemk_vobj_destroy does for one.
void pm_dlg_end(WINDOW dialog);
