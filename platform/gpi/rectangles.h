// Filling and inverting rectangles on any presentation space, for the window system's WinFillRect and
// WinInvertRect when the space is not a window's (a memory space with a bitmap, a printer's page).
#pragma once

#include "pm/base.h"

namespace pm::gpi {

// Overpaints a rectangle of page coordinates (right and top exclusive) in a colour of the space's colour
// mode (SYSCLR_ values too), within the space's clip. FALSE for a stale handle. The space's thread.
BOOL fill_rect(HPS hps, const RECTL& rect, LONG colour);
// Inverts the pixels of a rectangle likewise.
BOOL invert_rect(HPS hps, const RECTL& rect);

}  // namespace pm::gpi
