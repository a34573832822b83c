#include "platform/raster/paint.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pm::raster {
namespace {

constexpr Pattern kSolid{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

// Dense1 is nearly solid, each next one lighter, Dense8 nearly empty.
constexpr Pattern kPatterns[] = {
    kSolid,                                              // default
    {{0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77}},  // dense 1
    {{0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB}},  // dense 2
    {{0xDD, 0x77, 0xBB, 0xEE, 0xDD, 0x77, 0xBB, 0xEE}},  // dense 3
    {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},  // dense 4
    {{0x22, 0x88, 0x44, 0x11, 0x22, 0x88, 0x44, 0x11}},  // dense 5
    {{0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44}},  // dense 6
    {{0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00, 0x88}},  // dense 7
    {{0x00, 0x20, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00}},  // dense 8
    {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},  // vertical lines every 8 pixels
    {{0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // horizontal lines every 8 pixels
    {{0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},  // diagonal 1: rising to the right
    {{0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81}},  // diagonal 2: the same, heavier
    {{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},  // diagonal 3: falling to the right
    {{0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81}},  // diagonal 4: the same, heavier
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // no shade
    kSolid,                                              // solid
    {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},  // halftone
    {{0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},  // hatch
    {{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},  // diagonal hatch
};
constexpr Pattern kBlank{};

// n pixels of one colour, at the speed of memory: four pixels a store once the run is long enough.
void fill_pixels(uint32_t* p, int n, uint32_t colour) {
#if defined(__SSE2__)
  // Aligned stores, four at a time: spans of shapes are short, and unaligned ones cost half again.
  if (n >= 8) {
    for (; reinterpret_cast<uintptr_t>(p) & 15; --n) *p++ = colour;
    const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
    for (; n >= 16; n -= 16, p += 16) {
      _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
      _mm_store_si128(reinterpret_cast<__m128i*>(p + 4), v);
      _mm_store_si128(reinterpret_cast<__m128i*>(p + 8), v);
      _mm_store_si128(reinterpret_cast<__m128i*>(p + 12), v);
    }
    for (; n >= 4; n -= 4, p += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
  }
#endif
  for (; n > 0; --n) *p++ = colour;
}

}  // namespace

const Pattern& pattern_of(PatternSymbol symbol) {
  const int n = static_cast<int>(symbol);
  if (symbol == PatternSymbol::Blank) return kBlank;
  if (n < 0 || n >= static_cast<int>(std::size(kPatterns))) return kSolid;
  return kPatterns[n];
}

SpanFiller::SpanFiller(Surface& surface, const Paint& paint)
    : surface_(surface),
      fore_(Ink::of(paint.mix, paint.fore & 0xFFFFFF)),
      back_(Ink::of(paint.back_mix, paint.back & 0xFFFFFF)),
      pattern_(paint.pattern),
      origin_(paint.origin) {
  if (pattern_) {
    const bool all_set = std::all_of(std::begin(pattern_->rows), std::end(pattern_->rows),
                                     [](uint8_t r) { return r == 0xFF; });
    const bool all_clear =
        std::all_of(std::begin(pattern_->rows), std::end(pattern_->rows), [](uint8_t r) { return r == 0; });
    if (all_set) pattern_ = nullptr;
    if (all_clear) {
      fore_ = back_;
      pattern_ = nullptr;
    }
  }
  idle_ = fore_.leaves_alone() && (!pattern_ || back_.leaves_alone());
}

void SpanFiller::paint_row(uint32_t* row, int y, int x0, int x1) const {
  if (!pattern_) {
    if (fore_.overwrites()) {
      fill_pixels(row + x0, x1 - x0, fore_.flip);
    } else {
      const Ink ink = fore_;
      for (int x = x0; x < x1; ++x) row[x] = ink(row[x]);
    }
    return;
  }
  const uint8_t bits = pattern_->rows[(y - origin_.y) & 7];
  for (int x = x0; x < x1; ++x) {
    const bool set = (bits >> (7 - ((x - origin_.x) & 7))) & 1;
    row[x] = set ? fore_(row[x]) : back_(row[x]);
  }
}

void SpanFiller::span(int y, int x0, int x1) {
  if (idle_) return;
  const auto boxes = surface_.clip_boxes();
  if (boxes.size() == 1) {
    const pixman_box32_t& b = boxes[0];
    if (y < b.y1 || y >= b.y2) return;
    x0 = std::max(x0, b.x1);
    x1 = std::min(x1, b.x2);
    if (x0 < x1) paint_row(surface_.row(y), y, x0, x1);
    return;
  }
  // Boxes are sorted in bands from the top; those of one band share their top and bottom.
  auto box =
      std::partition_point(boxes.begin(), boxes.end(), [y](const pixman_box32_t& b) { return b.y2 <= y; });
  for (; box != boxes.end() && box->y1 <= y; ++box) {
    const int a = std::max(x0, box->x1);
    const int b = std::min(x1, box->x2);
    if (a < b) paint_row(surface_.row(y), y, a, b);
  }
}

void fill_rect(Surface& surface, const Rect& r, const Paint& paint) {
  SpanFiller filler(surface, paint);
  const Rect c = intersect(r, surface.clip_extents());
  if (c.empty() || filler.idle()) return;
  if (filler.solid_colour()) {
    for (const pixman_box32_t& box : surface.clip_boxes()) {
      const Rect part = intersect(c, Rect{box.x1, box.y1, box.x2, box.y2});
      if (part.empty()) continue;
      for (int y = part.y0; y < part.y1; ++y)
        fill_pixels(surface.row(y) + part.x0, part.width(), *filler.solid_colour());
    }
    return;
  }
  for (int y = c.y0; y < c.y1; ++y) filler.span(y, c.x0, c.x1);
}

}  // namespace pm::raster
