// Pixmaps inside the library.
#pragma once

#include "zem/base.h"

// Frees everything of a pixmap, its children already gone: its font, its reference to a palette of its
// own, its presentation space, its bitmap and its record. Called by zemk_vobj_destroy.
void pmap_destroy(WINDOW pixmap);
