// Pixmaps as the rest of the library sees them.
#pragma once

#include "zem/base.h"

// Frees a pixmap's bitmap, presentation space and record: what zemk_vobj_destroy does for one.
void pmap_destroy(WINDOW pixmap);
