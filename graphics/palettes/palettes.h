// The palette's internal calls: references of windows and pixmaps, the standard colour tables, and
// the kernel half that keeps a platform palette equal to the object's colours.
#pragma once

#include "pm/gpi.h"
#include "zem/palet.h"

// The platform's half of a palette.
struct zem_palet_kernel {
  HPAL handle;           // 0 for none
  BOOLEAN not_selected;  // the palette only lists colours; drawing never selects it
};

namespace zem {

// Adds (add TRUE) or drops a window's reference; dropping the last one of a palette that was destroyed
// meanwhile destroys it.
void palet_change_ref(ZEM_PALET* palette, BOOLEAN add);

// The first n standard colours: of the 16-colour table for n up to 16, else of the 256-colour table
// (all 256 for more).
void palet_copy_std_colors(ZEM_COLOR* destination, int32_t n);

// The index of the colour of palette nearest to colour (largest channel difference), and that distance;
// -1, distance untouched, for an empty palette.
int32_t palet_find_nearest(const ZEM_PALET* palette, ZEM_COLOR colour, int32_t* distance);

// Destroys the default palette, as the shut-down does; the next request makes a new one.
void palet_default_cleanup();

// The kernel half.
BOOLEAN palet_kernel_create(ZEM_PALET* palette);
void palet_kernel_destroy(ZEM_PALET* palette);
void palet_kernel_add_colors(ZEM_PALET* palette, int32_t first, int32_t count);
BOOLEAN palet_kernel_map_win(ZEM_PALET* palette, WINDOW window);
void palet_query_real_colors(ZEM_PALET* palette);
void palet_query_system_colors(ZEM_PALET* palette);

}  // namespace zem
