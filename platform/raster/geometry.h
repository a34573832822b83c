// Points and rectangles of the drawing engine, in surface pixels: x grows to the right, y downward.
#pragma once

#include <algorithm>
#include <cstdint>

namespace pm::raster {

struct Point {
  int x = 0;
  int y = 0;
};

// The pixels x0 <= x < x1, y0 <= y < y1.
struct Rect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  // Wide, since a shape may reach far beyond the surface on both sides.
  int64_t width() const { return int64_t{x1} - x0; }
  int64_t height() const { return int64_t{y1} - y0; }
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

inline Rect intersect(const Rect& a, const Rect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace pm::raster
