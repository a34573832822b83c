// Keys, the remembered document focus, enabled ancestors and timers.
#pragma once

#include "pm/win.h"
#include "window/translation/translation.h"
#include "zem/base.h"

// TRUE with *key set when the WM_CHAR parameters are a key of the toolkit; FALSE when the keystroke
// goes to PM.
BOOLEAN pm_key_translate(ULONG mp1, ULONG mp2, uint16_t* key);

// The document that had the focus last within its top-level window.
uint16_t pm_focus_remember_doc(WINDOW record);
WINDOW pm_focus_forget_doc(WINDOW record);
WINDOW pm_focus_get_doc();

HWND pm_enabled_ancestor(HWND hwnd);
BOOLEAN pm_is_enabled_chain(HWND hwnd);
HWND pm_first_enabled_child(HWND hwnd);

// The PM window that a record's timer runs on, or 0.
HWND pm_timer_hwnd(WINDOW record);
