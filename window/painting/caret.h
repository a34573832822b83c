// The caret of a window and the PM cursor that shows it.
#pragma once

#include "zem/base.h"

// Shows the PM cursor again for the caret that owns it, after an event whose window still lives.
void pm_caret_resync();

// Hides the PM cursor of the caret while a presentation space is taken to draw into window.
void pm_caret_hide_for_drawing(WINDOW window);
