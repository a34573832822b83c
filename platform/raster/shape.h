// Boxes, rounded boxes, ellipses, arcs and pies, as spans. Each shape fills and outlines the pixels of
// its box exactly: its outline touches all four edges of the box, and a filled shape drawn with an
// outline fills only what the outline leaves, so no pixel is touched twice.
#pragma once

#include "platform/raster/geometry.h"
#include "platform/raster/line.h"
#include "platform/raster/paint.h"

namespace pm::raster {

// The parts of a shape to draw; either paint may be null. The style, when given and not solid, runs
// along the outline (for ellipses by the angle around them).
struct ShapePaint {
  const Paint* fill = nullptr;
  const Paint* outline = nullptr;
  LineStyle* style = nullptr;
};

// A box with its corners rounded by a quarter of an ellipse corner_width × corner_height (0: square).
void draw_box(Surface& surface, const Rect& box, int corner_width, int corner_height,
              const ShapePaint& paint);
// The ellipse that fills the box.
void draw_ellipse(Surface& surface, const Rect& box, const ShapePaint& paint);

// Angles are in degrees, counter-clockwise on the surface from the direction of +x, and parametric: the
// angle of the point (cx + a cos t, cy - b sin t) is t. A sweep of 360 or more is the whole ellipse.

// The outline pixels of the ellipse of the box between the two angles.
void draw_arc(Surface& surface, const Rect& box, double start, double sweep, const Paint& paint,
              LineStyle* style = nullptr);
// The inside of the ellipse between the two angles (the sector), without outline.
void fill_pie(Surface& surface, const Rect& box, double start, double sweep, const Paint& paint);
// The pixel of the ellipse's outline nearest to the angle; the centre for an empty box.
Point arc_point(const Rect& box, double angle);

}  // namespace pm::raster
