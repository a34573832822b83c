// Window operations that other parts of the window system use.
#pragma once

#include "pm/win.h"
#include "zem/base.h"

// Send WM_SYSCOMMAND with SC_MINIMIZE or SC_MAXIMIZE to the object's PM window.
void pm_win_minimize(WINDOW record);
void pm_win_maximize(WINDOW record);

// The border of a frame window, and of a dialog's, in pixels; (0, 0) without one.
void pm_frame_border_size(HWND frame, int32_t* width, int32_t* height);
void pm_dlg_border_size(WINDOW record, int32_t* width, int32_t* height);
