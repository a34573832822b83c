// The control class table: every control WIN_TYPE with its PM class, base style and the style mask by
// which a control that PM made is recognised; and what follows from it for the library's controls.
#pragma once

#include "pm/win.h"
#include "zem/base.h"
#include "zem/res.h"
#include "zem/win.h"

// The class, style and title rule of a control type with its CTL_FLAG (or, for dialogs, DLG_FLAG)
// bits. FALSE, with the fatal report of a type without a row, for other types.
BOOLEAN pm_ctl_style(int32_t type, uint32_t flags, PCSZ* pm_class, ULONG* style, BOOLEAN* has_title);

// The defaults of a control's rectangle, given in units: the thickness of scroll bars and the height of
// edit fields when none is given, and the 3-pixel inset of edit fields.
void pm_ctl_default_rect(ZEM_RECT* rect, int32_t type, int32_t units);

// The WIN_TYPE of a control that PM made inside a dialog, 0 when it is none of the library's.
int32_t pm_ctl_type_from_class(HWND hwnd);

// TRUE when the WM_COMMAND or WM_CONTROL notice of control yields an E_CONTROL; fills the detail of
// event's control data that the control's type has.
BOOLEAN pm_ctl_notice_filter(HWND control, ULONG message, MPARAM mp1, MPARAM mp2, EVENT* event);

// The notices of a combo's entry field gaining and losing the focus, sent by the combo wrapper.
constexpr USHORT NOTIFY_FOCUS_GAIN = 0x1001;
constexpr USHORT NOTIFY_FOCUS_LOSS = 0x1002;
