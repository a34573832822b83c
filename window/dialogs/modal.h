// Dialogs as the rest of the window system sees them: the current modal window, the windows that a
// modal window disables, the owner of a new dialog and the focus block of disabled modeless dialogs.
#pragma once

#include "pm/win.h"
#include "zem/base.h"
#include "zem/slist.h"

// TRUE while a modal window of the library is up.
BOOLEAN pm_modal_active();
// The PM window of the modal window that is up, 0 when none is.
HWND pm_modal_get();
// Records the modal window that is up (0: none); every modal window of the library sets it for its
// duration and puts the previous one back.
void pm_modal_set(HWND modal);

// The focus window (WinQueryFocus of the desktop) and the owner that a new dialog of type gets: the
// modal window for a modal dialog while one is up, else the top of the owner chain from the focus
// window (from the utility window when the focus is none of the library's), a modeless dialog passing
// on to its own owner. Either pointer may be NULL.
void pm_dlg_find_owner(WIN_TYPE type, HWND* focus, HWND* owner);

// A new list of the top-level windows and modeless dialogs that are enabled, each element's value the
// record, leaving out those whose frame is an owner or parent ancestor of except (0: none left out).
// NULL when it cannot be made.
SLIST* pm_list_enabled_tops(HWND except);

// Enables or disables each record of list (NULL: none) that is still live.
void pm_enable_list(SLIST* list, BOOLEAN enabled);

// Ends a dialog: what zemk_vobj_destroy does for one. The windows that a modal dialog disabled are
// enabled again; a modal dialog is dismissed (its creating call then destroys it), a modeless one is
// destroyed.
void pm_dlg_end(WINDOW dialog);

// Blocks (enabled FALSE) or lets through (TRUE) the focus and activation of a modeless dialog's window,
// for zemk_vobj_set_enabled.
void pm_win_set_focus_block(WINDOW dialog, BOOLEAN enabled);

// The procedure of a disabled modeless dialog's window.
MRESULT disabled_win_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
