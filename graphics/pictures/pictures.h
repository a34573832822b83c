// Pictures inside the library: the block form of a bitmap, which the clipboard shares, and drawing a
// bitmap through its bits, which works on every device, printers included.
#pragma once

#include <cstdint>

#include "pm/gpi.h"
#include "zem/base.h"
#include "zem/pict.h"

// The pixels of bitmap as a new block of *size bytes (size may be NULL), allocated through
// zemv_mem_zalloc; the caller frees it. NULL, reported, when the bitmap cannot be read.
PICT_BLOCK* pm_bitmap_to_block(HBITMAP bitmap, uint32_t* size);

// Draws bitmap into target through a copy of its bits, in the colours of the palette that applies to
// record, with four points as GpiDrawBits takes them (inclusive target corners) and rop. A pixmap gives
// up its presentation space first, so that its bitmap is selected nowhere. FALSE when a step failed
// (the platform error hook has run).
BOOLEAN pm_bitmap_draw_bits(WINDOW record, HPS target, HBITMAP bitmap, const POINTL* points, LONG rop);
