// The caret of a window and the PM cursor that shows it.
#pragma once

#include "zem/base.h"

// Brings the PM cursor in line with the window's caret; force recreates it.
BOOLEAN pm_caret_sync(WINDOW record, BOOLEAN force);

// On focus changes: the caret comes back with the focus and goes with it.
void pm_caret_focus_gained(WINDOW record);
void pm_caret_focus_lost(WINDOW record);

// Shows the PM cursor again for the caret that owns it, after an event whose window still lives.
void pm_caret_resync();

// Hides the PM cursor of the caret while a presentation space is taken to draw into window.
void pm_caret_hide_for_drawing(WINDOW window);
