// Surfaces for the drawing tests, and what a test reads back from them.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/raster/geometry.h"
#include "platform/raster/surface.h"

namespace raster_test {

using pm::raster::Rect;
using pm::raster::Surface;

inline void fill_all(Surface& s, uint32_t colour) {
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) s.row(y)[x] = colour;
  }
}

// Pixels in a pattern that no shape draws, so that every change shows.
inline void fill_noise(Surface& s) {
  uint32_t v = 1;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      v = v * 1664525 + 1013904223;
      s.row(y)[x] = (v >> 8) & 0xFFFFFF;
    }
  }
}

inline bool same_pixels(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
    }
  }
  return true;
}

// The smallest rectangle holding every pixel that differs from the colour; empty when none does.
inline Rect extent_of(const Surface& s, uint32_t background) {
  Rect r{s.width(), s.height(), 0, 0};
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      if (s.pixel(x, y) == background) continue;
      r.x0 = std::min(r.x0, x), r.y0 = std::min(r.y0, y), r.x1 = std::max(r.x1, x + 1),
      r.y1 = std::max(r.y1, y + 1);
    }
  }
  return r.empty() ? Rect{} : r;
}

inline int count_of(const Surface& s, uint32_t colour) {
  int n = 0;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) == colour;
  }
  return n;
}

}  // namespace raster_test
