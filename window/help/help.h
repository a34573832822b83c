// Help requests.
#pragma once

#include "pm/win.h"
#include "zem/base.h"

// Every WM_HELP; always taken (0).
MRESULT pm_help_message(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);

// E_HELP for a menu command, and for the focus (object NULL: the focus object).
int32_t pm_help_menu_event(WINDOW record, int16_t command);
int32_t pm_help_focus_event(WINDOW record, WINDOW object);

// The PM help hook (a PFN_HELP_HOOK), which start-up installs after the task window.
BOOL help_hook(HAB hab, SHORT mode, SHORT topic, SHORT subtopic, RECTL* position);
