// Drawing images, pixmaps and pictures into drawable objects: what the pixmap and picture code shares
// with image drawing.
#pragma once

#include "pm/gpi.h"
#include "zem/dwin.h"

// The raster operation with which a pixmap or picture is combined with what is there in a draw mode;
// a mode outside 0 to 7 copies, as MODE_OVERPAINT does.
LONG dwin_mode_to_rop(DRAW_MODE mode);

// The rectangle that means "no clipping", also the band of a page.
inline constexpr ZEM_RECT kNoClipRect{-25000, -25000, 25000, 25000};
