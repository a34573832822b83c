// Text: glyphs of a strike drawn along a baseline. Overpainted text is smoothed (its grey edges blend
// with what lies beneath); text in any other mix is drawn unsmoothed, each pixel of a glyph mixed once.
#pragma once

#include <string_view>

#include "platform/fonts/glyph_cache.h"
#include "platform/raster/geometry.h"
#include "platform/raster/mix.h"
#include "platform/raster/surface.h"

namespace pm::raster {

// Draws text of code page 850 with the left end of its baseline at origin, and the strike's underline
// and strikeout. Gives the advance, which equals strike.text_width(text).
int draw_text(Surface& surface, const fonts::Strike& strike, Point origin, std::string_view text,
              uint32_t colour, Mix mix = Mix::Overpaint);

}  // namespace pm::raster
