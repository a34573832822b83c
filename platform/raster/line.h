// Thin lines: one pixel wide, exact at both ends, walked only where they cross the clip.
#pragma once

#include <cstdint>
#include <span>

#include "platform/raster/geometry.h"
#include "platform/raster/paint.h"

namespace pm::raster {

// The presentation manager's line types, by number.
enum class LineType : uint8_t {
  Dot = 1,
  ShortDash = 2,
  DashDot = 3,
  DoubleDot = 4,
  LongDash = 5,
  DashDoubleDot = 6,
  Solid = 7,
  Invisible = 8,
  Alternate = 9,
};

// Which pixels of a line are drawn: a cycle of up to 32 steps, and where in it the next pixel falls.
// The phase runs on from line to line, so a style continues along a polyline and around a shape.
struct LineStyle {
  uint32_t bits = 1;  // bit i: step i of the cycle is drawn
  uint8_t length = 1;
  uint8_t phase = 0;

  static LineStyle of(LineType type);
  bool on() const { return (bits >> phase) & 1; }
  void advance(int64_t steps) { phase = static_cast<uint8_t>((phase + steps % length) % length); }
  bool solid() const { return bits == (length == 32 ? ~0u : (1u << length) - 1); }
};

// The line from a to b (b included when last is set), with drawn steps in the paint's foreground and,
// when its background mix does something, the gaps of the style in the background. The style's phase
// moves on by the steps of the line. Coordinates far outside the surface cost nothing.
void draw_line(Surface& surface, Point a, Point b, const Paint& paint, LineStyle& style, bool last = true);
// The lines through the points; every pixel at a joint is drawn once. Closed: back to the first point.
// A single point draws that pixel.
void draw_polyline(Surface& surface, std::span<const Point> points, const Paint& paint, LineStyle& style,
                   bool closed = false);

}  // namespace pm::raster
