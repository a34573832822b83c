// Setting a presentation space up for drawing with an object's tools, and drawing shapes.
#pragma once

#include "pm/gpi.h"
#include "zem/base.h"
#include "zem/dwin.h"
#include "zem/palet.h"

// The PM mix and background mix of a draw mode; a mode outside 0 to 7 draws as MODE_OVERPAINT.
void pm_gpi_set_mix(HPS ps, DRAW_MODE mode);

// The pen of the tools; gives the line width (0 for a hollow pen).
int32_t pm_gpi_set_pen(HPS ps, const DRAW_CTOOLS* tools, ZEM_PALET* palette);

// The brush of the tools, its pattern included.
BOOLEAN pm_gpi_set_brush(HPS ps, const DRAW_CTOOLS* tools, ZEM_PALET* palette);

// The colours and mix for text; the background is never mixed behind text.
void pm_gpi_set_text_tools(HPS ps, const DRAW_CTOOLS* tools, ZEM_PALET* palette);

// A bitmap pattern from a resource, and its release at the end of every shape.
void pm_gpi_load_pattern(HPS ps, LONG local_id, int32_t resource_id);
void pm_gpi_free_pattern();

// The colour value of a toolkit colour for a space with palette (NULL: RGB mode).
LONG pm_color_value(ZEM_PALET* palette, ZEM_COLOR color);
