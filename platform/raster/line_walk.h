// The pixels of a thin line, walked within one box: the same pixels as the whole line has there, found
// without walking the part outside, so a line of any length costs what it crosses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/raster/geometry.h"

namespace pm::raster {

namespace line_detail {
using Wide = __int128;

// Smallest i >= 0 with floor((2 i m + M) / 2M) >= k, for the minor step m > 0 and major step M.
inline int64_t first_reaching(int64_t k, int64_t m, int64_t M) {
  if (k <= 0) return 0;
  const Wide num = static_cast<Wide>(M) * (2 * static_cast<Wide>(k) - 1), den = 2 * static_cast<Wide>(m);
  return static_cast<int64_t>((num + den - 1) / den);
}

// Largest i with floor((2 i m + M) / 2M) <= k; -1 when none.
inline int64_t last_within(int64_t k, int64_t m, int64_t M) {
  if (k < 0) return -1;
  const Wide num = static_cast<Wide>(M) * (2 * static_cast<Wide>(k) + 1), den = 2 * static_cast<Wide>(m);
  return static_cast<int64_t>((num + den - 1) / den) - 1;
}
}  // namespace line_detail

// The part of a thin line from a to b that lies in a box [x0, x1) × [y0, y1). Step i of the line is at
// major a + i and minor a + floor((2 i m + M) / 2M) along the axis of the greater extent M (x when equal);
// b is step M and belongs to the line only when last is set.
struct LineWalk {
  bool x_major;
  int smaj, smin;
  int64_t M, m;
  int64_t lo, hi;        // the steps within the box
  int64_t major, minor;  // where step lo lies
  int64_t err;           // Bresenham's error term at step lo

  // False when no step lies within the box.
  bool begin(Point a, Point b, bool last, const Rect& box) {
    using namespace line_detail;
    const int64_t dx = static_cast<int64_t>(b.x) - a.x, dy = static_cast<int64_t>(b.y) - a.y;
    x_major = std::llabs(dx) >= std::llabs(dy);
    M = std::llabs(x_major ? dx : dy), m = std::llabs(x_major ? dy : dx);
    smaj = (x_major ? dx : dy) < 0 ? -1 : 1, smin = (x_major ? dy : dx) < 0 ? -1 : 1;
    const int64_t major0 = x_major ? a.x : a.y, minor0 = x_major ? a.y : a.x;
    lo = 0, hi = M - (last ? 0 : 1);
    const int64_t maj_lo = x_major ? box.x0 : box.y0, maj_hi = (x_major ? box.x1 : box.y1) - 1;
    const int64_t min_lo = x_major ? box.y0 : box.x0, min_hi = (x_major ? box.y1 : box.x1) - 1;
    lo = std::max(lo, smaj > 0 ? maj_lo - major0 : major0 - maj_hi);
    hi = std::min(hi, smaj > 0 ? maj_hi - major0 : major0 - maj_lo);
    const int64_t ka = smin > 0 ? min_lo - minor0 : minor0 - min_hi;
    const int64_t kb = smin > 0 ? min_hi - minor0 : minor0 - min_lo;
    if (m == 0) {
      if (ka > 0 || kb < 0) return false;
    } else {
      lo = std::max(lo, first_reaching(ka, m, M));
      hi = std::min(hi, last_within(kb, m, M));
    }
    if (lo > hi) return false;
    const Wide start = 2 * static_cast<Wide>(lo) * m + M;
    const Wide M2 = 2 * static_cast<Wide>(M);
    minor = minor0 + smin * static_cast<int64_t>(M ? start / M2 : 0);
    err = M ? static_cast<int64_t>(start % M2) : 0;
    major = major0 + smaj * lo;
    return true;
  }
  int x() const { return static_cast<int>(x_major ? major : minor); }
  int y() const { return static_cast<int>(x_major ? minor : major); }
};

// Calls plot(x, y, i) for each step i of the line that lies in the box, in the order of the steps.
template <class Plot>
void walk_line(Point a, Point b, bool last, const Rect& box, Plot plot) {
  LineWalk w;
  if (!w.begin(a, b, last, box)) return;
  const int64_t M2 = 2 * w.M;
  for (int64_t i = w.lo; i <= w.hi; ++i) {
    plot(w.x(), w.y(), i);
    w.major += w.smaj;
    w.err += 2 * w.m;
    if (w.err >= M2) {
      w.err -= M2;
      w.minor += w.smin;
    }
  }
}

}  // namespace pm::raster
