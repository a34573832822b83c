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

// Calls plot(x, y, i) for step i of the line from a to b that lies in the box [x0, x1) × [y0, y1), in
// the order of the steps. Step i is at major a + i and minor a + floor((2 i m + M) / 2M) along the axis
// of the greater extent M (x when equal); b is step M and is walked only when last is set.
template <class Plot>
void walk_line(Point a, Point b, bool last, const Rect& box, Plot plot) {
  using namespace line_detail;
  const int64_t dx = static_cast<int64_t>(b.x) - a.x, dy = static_cast<int64_t>(b.y) - a.y;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const int64_t M = std::llabs(x_major ? dx : dy), m = std::llabs(x_major ? dy : dx);
  const int smaj = (x_major ? dx : dy) < 0 ? -1 : 1, smin = (x_major ? dy : dx) < 0 ? -1 : 1;
  const int64_t major0 = x_major ? a.x : a.y, minor0 = x_major ? a.y : a.x;
  int64_t lo = 0, hi = M - (last ? 0 : 1);
  const int64_t maj_lo = x_major ? box.x0 : box.y0, maj_hi = (x_major ? box.x1 : box.y1) - 1;
  const int64_t min_lo = x_major ? box.y0 : box.x0, min_hi = (x_major ? box.y1 : box.x1) - 1;
  lo = std::max(lo, smaj > 0 ? maj_lo - major0 : major0 - maj_hi);
  hi = std::min(hi, smaj > 0 ? maj_hi - major0 : major0 - maj_lo);
  const int64_t ka = smin > 0 ? min_lo - minor0 : minor0 - min_hi;
  const int64_t kb = smin > 0 ? min_hi - minor0 : minor0 - min_lo;
  if (m == 0) {
    if (ka > 0 || kb < 0) return;
  } else {
    lo = std::max(lo, first_reaching(ka, m, M));
    hi = std::min(hi, last_within(kb, m, M));
  }
  if (lo > hi) return;
  // Bresenham from step lo, with the error term that it has there.
  const int64_t M2 = 2 * M;
  const Wide start = 2 * static_cast<Wide>(lo) * m + M;
  int64_t minor = minor0 + smin * static_cast<int64_t>(M ? start / M2 : 0);
  int64_t err = M ? static_cast<int64_t>(start % M2) : 0;
  int64_t major = major0 + smaj * lo;
  for (int64_t i = lo; i <= hi; ++i) {
    plot(static_cast<int>(x_major ? major : minor), static_cast<int>(x_major ? minor : major), i);
    major += smaj;
    err += 2 * m;
    if (err >= M2) {
      err -= M2;
      minor += smin;
    }
  }
}

}  // namespace pm::raster
