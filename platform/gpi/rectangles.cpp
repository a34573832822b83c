// Rectangles filled or inverted on any presentation space.
#include "platform/gpi/rectangles.h"

#include "platform/gpi/objects.h"

namespace pm::gpi {

namespace {

// Looks up the handle without setting the last error.
BOOL paint_rect(HPS hps, const RECTL& rect, const raster::Paint& paint) {
  PresentationSpace* ps = presentation_spaces().find(hps);
  if (!ps) return FALSE;
  Canvas* canvas = prepare(*ps);
  if (!canvas) return FALSE;
  // An empty or reversed rectangle draws nothing yet succeeds. Without this test exclusive_rect
  // would sort the corners and a reversed one would be painted.
  if (rect.xRight > rect.xLeft && rect.yTop > rect.yBottom) {
    canvas->fill_rect(exclusive_rect(*ps, {rect.xLeft, rect.yBottom}, {rect.xRight, rect.yTop}), paint);
  }
  return TRUE;
}

}  // namespace

// The space is needed before painting, as rgb_of reads the colour through it.
BOOL fill_rect(HPS hps, const RECTL& rect, LONG colour) {
  const PresentationSpace* ps = presentation_spaces().find(hps);
  if (!ps) return FALSE;
  return paint_rect(hps, rect, raster::Paint::solid(rgb_of(*ps, colour, false)));
}

BOOL invert_rect(HPS hps, const RECTL& rect) {
  return paint_rect(hps, rect, raster::Paint::solid(0, raster::Mix::Invert));
}

}  // namespace pm::gpi
