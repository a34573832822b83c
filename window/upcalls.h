// The window system's calls up into the graphics library, on one page.
#pragma once

#include <cstdint>

#include "pm/base.h"
#include "zem/pict.h"

// A new picture block of bitmap's pixels (freed with zemv_mem_free), its size in *size; NULL when it
// cannot be made.
PICT_BLOCK* pm_bitmap_to_block(HBITMAP bitmap, uint32_t* size);
