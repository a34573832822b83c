/*
 * Draws one-pixel lines and polylines, solid or dashed, inside a surface's clip boxes. Solid lines
 * go through solid_walk by pointer, styled ones through walk_line pixel by pixel, box by box. The
 * caller's LineStyle carries the place in the dash cycle: draw_line advances it by the steps of a
 * styled line, so the segments of draw_polyline continue one cycle.
 */
#include "platform/raster/line.h"

#include "platform/raster/line_walk.h"

#include <algorithm>
#include <cstdlib>

namespace pm::raster {
namespace {

// Cycles of on and off steps of the dashed types, written as runs from the first step.
struct Runs {
  LineType type;
  uint8_t runs[6];  // on, off, on, off ...; 0 ends
};
// The runs of a type must not add up to more than 32, since each step is a bit of a 32-bit shift;
// the longest here takes 19.
constexpr Runs kStyles[] = {
    {LineType::Dot, {1, 2}},           {LineType::ShortDash, {4, 4}},
    {LineType::DashDot, {8, 3, 1, 3}}, {LineType::DoubleDot, {1, 2, 1, 5}},
    {LineType::LongDash, {10, 5}},     {LineType::DashDoubleDot, {8, 3, 1, 3, 1, 3}},
    {LineType::Alternate, {1, 1}},
};

// A solid line walked by pointer: a step along the major axis and, where the error term says, one along
// the minor, taken without a branch.
template <bool kOverwrite>
void solid_walk(Surface& surface, const LineWalk& w, const Ink ink) {
  // The stride is in bytes, the pointer steps in pixels.
  const ptrdiff_t stride = surface.stride() / 4;
  const ptrdiff_t major_step = w.x_major ? w.smaj : w.smaj * stride;
  const ptrdiff_t minor_step = w.x_major ? w.smin * stride : w.smin;
  uint32_t* p = surface.row(w.y()) + w.x();
  const int64_t M2 = 2 * w.M, m2 = 2 * w.m;
  int64_t err = w.err - M2;  // kept below zero between minor steps
  for (int64_t n = w.hi - w.lo + 1; n > 0; --n) {
    *p = kOverwrite ? ink.flip : ink(*p);
    err += m2;
    const int64_t step = ~(err >> 63);  // all ones when err >= 0
    p += major_step + (minor_step & step);
    err -= M2 & step;
  }
}

}  // namespace

LineStyle LineStyle::of(LineType type) {
  if (type == LineType::Invisible) return {0, 1, 0};
  for (const Runs& r : kStyles) {
    if (r.type != type) continue;
    LineStyle style{0, 0, 0};
    bool on = true;
    for (uint8_t run : r.runs) {
      if (!run) break;
      // Dot, {1, 2}, gives a length of 3 with only bit 0 set.
      for (int i = 0; i < run; ++i, ++style.length) {
        if (on) style.bits |= 1u << style.length;
      }
      on = !on;
    }
    return style;
  }
  return {};
}

void draw_line(Surface& surface, Point a, Point b, const Paint& paint, LineStyle& style, bool last) {
  // From (0,0) to (5,2) there are 5 steps, or 6 with the last point. A single point without its
  // last is nothing.
  const int64_t steps =
      std::max(std::llabs(static_cast<int64_t>(b.x) - a.x), std::llabs(static_cast<int64_t>(b.y) - a.y)) +
      (last ? 1 : 0);
  if (steps == 0) return;
  if (style.solid()) {
    const Ink ink = Ink::of(paint.mix, paint.fore & 0xFFFFFF);
    if (ink.leaves_alone()) return;
    for (const pixman_box32_t& box : surface.clip_boxes()) {
      LineWalk w;
      if (!w.begin(a, b, last, Rect{box.x1, box.y1, box.x2, box.y2})) continue;
      if (ink.overwrites()) {
        solid_walk<true>(surface, w, ink);
      } else {
        solid_walk<false>(surface, w, ink);
      }
    }
    style.advance(steps);
    return;
  }
  Paint fore = paint;
  fore.pattern = nullptr;
  Paint back = fore;
  back.fore = paint.back;
  back.mix = paint.back_mix;
  SpanFiller on(surface, fore), off(surface, back);
  const bool gaps = !off.idle();
  for (const pixman_box32_t& box : surface.clip_boxes()) {
    walk_line(a, b, last, Rect{box.x1, box.y1, box.x2, box.y2}, [&](int x, int y, int64_t i) {
      // Counted from the line's start and not from the pixels visited, so clipping does not shift
      // the dashes and neighbouring boxes agree.
      LineStyle s = style;
      s.advance(i);
      if (s.on()) {
        on.plot(x, y);
      } else if (gaps) {
        off.plot(x, y);
      }
    });
  }
  style.advance(steps);
}

void draw_polyline(Surface& surface, std::span<const Point> points, const Paint& paint, LineStyle& style,
                   bool closed) {
  if (points.empty()) return;
  if (points.size() == 1) {
    draw_line(surface, points[0], points[0], paint, style, true);
    return;
  }
  for (size_t i = 1; i < points.size(); ++i) {
    // Segments leave out their end point, which the next one draws; plotting it twice would undo
    // an inverting mix.
    const bool final = !closed && i + 1 == points.size();
    draw_line(surface, points[i - 1], points[i], paint, style, final);
  }
  if (closed) draw_line(surface, points.back(), points.front(), paint, style, false);
}

}  // namespace pm::raster
