// What the controls tell the translation of messages.
#pragma once

#include "pm/win.h"
#include "zem/win.h"

// TRUE when the WM_COMMAND or WM_CONTROL notice of control yields an E_CONTROL; fills the fields of
// event's control data after the id (the detail of its type).
BOOLEAN pm_ctl_notice_filter(HWND control, ULONG message, MPARAM mp1, MPARAM mp2, EVENT* event);

// Gives a frame's own scroll bar a control record of type WC_HSCROLL or WC_VSCROLL; NULL when none can
// be made.
WINDOW pm_ctl_adopt_frame_scrollbar(WINDOW window, HWND bar, WIN_TYPE type);
