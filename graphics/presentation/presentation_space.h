// Presentation spaces: the one place where drawing gets a PM presentation space for an object.
#pragma once

#include "pm/base.h"
#include "zem/base.h"

// The presentation space (and device context, when dc is not NULL) of record or of a printer; both out
// values are 0 first. FALSE when none can be had.
BOOLEAN pm_ps_acquire(WINDOW record, const PRINT_RECORD* print, HPS* ps, HDC* dc);
