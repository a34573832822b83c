// The hook that runs after each reported failure of a platform call.
#pragma once

#include "zem/base.h"

// Runs after each reported failure of a platform call.
void pm_error_hook();

// The object below the screen (or below a task window that does not draw) that holds the focus
// object; NULL when no object has the focus.
WINDOW pm_focus_top_object();
