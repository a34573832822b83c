// The mouse pointer of windows, the busy pointer and the pointer trap.
#pragma once

#include "pm/win.h"
#include "window/translation/translation.h"
#include "zem/base.h"

// Makes the window's pointer the current one (check: only while the pointer is over the window).
void pm_pointer_apply(WINDOW record, BOOLEAN check);

// After WM_BUSY_END: the pointer that the busy pointer replaced.
void pm_pointer_restore_busy();

// The PM pointer of a cursor id, or 0.
HPOINTER pm_pointer_load(int16_t cursor);
