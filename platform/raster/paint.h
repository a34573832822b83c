// What a drawing call paints with: a colour and its mix, or an 8 × 8 pattern whose set bits take the
// foreground colour and mix and whose clear bits the background ones. Spans are the one way in which the
// engine changes pixels; every shape becomes spans, so each pixel of a shape is touched once.
#pragma once

#include <cstdint>

#include "platform/raster/geometry.h"
#include "platform/raster/mix.h"
#include "platform/raster/surface.h"

namespace pm::raster {

// Row 0 is the top row; bit 7 of a row is its leftmost pixel.
struct Pattern {
  uint8_t rows[8] = {};

  bool bit(int x, int y) const { return (rows[y & 7] >> (7 - (x & 7))) & 1; }
};

// The presentation manager's pattern symbols, by number. Unknown symbols give the solid pattern.
enum class PatternSymbol : int {
  Default = 0,
  Dense1 = 1,
  Dense2,
  Dense3,
  Dense4,
  Dense5,
  Dense6,
  Dense7,
  Dense8,
  Vert = 9,
  Horiz = 10,
  Diag1 = 11,
  Diag2 = 12,
  Diag3 = 13,
  Diag4 = 14,
  NoShade = 15,
  Solid = 16,
  Halftone = 17,
  Hatch = 18,
  DiagHatch = 19,
  Blank = 64,
};
const Pattern& pattern_of(PatternSymbol symbol);

struct Paint {
  uint32_t fore = 0x000000;
  uint32_t back = 0xFFFFFF;
  Mix mix = Mix::Overpaint;
  Mix back_mix = Mix::LeaveAlone;
  // Null for a solid paint in the foreground colour. Not owned; it outlives the drawing call.
  const Pattern* pattern = nullptr;
  // The surface pixel at which the pattern's top-left bit lies.
  Point origin;

  static Paint solid(uint32_t colour, Mix mix = Mix::Overpaint) { return {colour, 0xFFFFFF, mix}; }
};

// Fills spans of one row each with a paint, within the surface's clip. Made once for a shape, used for
// all its spans; it holds no memory.
class SpanFiller {
 public:
  SpanFiller(Surface& surface, const Paint& paint);

  // The pixels x0 <= x < x1 of row y.
  void span(int y, int x0, int x1);
  void pixel(int x, int y) { span(y, x, x + 1); }
  // A pixel known to lie within the clip.
  void plot(int x, int y) {
    if (!idle_) paint_row(surface_.row(y), y, x, x + 1);
  }
  // Nothing would change: the paint leaves every pixel alone.
  bool idle() const { return idle_; }
  Surface& surface() { return surface_; }
  // The colour that every pixel becomes, when the paint simply overwrites; null otherwise.
  const uint32_t* solid_colour() const { return !pattern_ && fore_.overwrites() ? &fore_.flip : nullptr; }
  // The change made to a pixel, when the paint has no pattern.
  const Ink& ink() const { return fore_; }

 private:
  void paint_row(uint32_t* row, int y, int x0, int x1) const;

  Surface& surface_;
  Ink fore_;
  Ink back_;
  const Pattern* pattern_;
  Point origin_;
  bool idle_;
};

// The rectangle r, clipped.
void fill_rect(Surface& surface, const Rect& r, const Paint& paint);

}  // namespace pm::raster
