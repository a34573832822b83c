// Drawing tools and the fonts of drawable objects.
#pragma once

#include "zem/base.h"
#include "zem/font.h"

// The standard grey nearest to colour: black and white stay, the five standard colours stay, any other
// colour gives dark grey, grey or light grey by its brightness.
ZEM_COLOR dwin_grey_map(ZEM_COLOR colour);

// Copies family, size, style, native descriptor and application data of font into object's own font,
// whose binding to object stays.
void dwin_store_font(WINDOW object, const ZEM_FONT* font);
