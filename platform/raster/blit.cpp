/*
 * Copies rectangles of pixels into surfaces through raster operations, turns bitmap rows into
 * 0x00RRGGBB words and back, and makes 8 × 8 patterns out of bitmaps. The blit overloads each
 * build a Blitter and hand its run a fetch function that delivers one stretch of a source row. run
 * clips to the target and settles the order of rows and boxes; row then fetches straight into the
 * target or, for other operations and sizes, into a per-thread buffer that it mixes in pixel by
 * pixel. Axis maps target coordinates back to source ones for both directions.
 */
#include "platform/raster/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/raster/scratch.h"

namespace pm::raster {
namespace {

// One buffer a thread, so blits on different threads never share a row. Treat a pointer from
// row_buffer as good only until the next call on the same thread.
thread_local std::vector<uint32_t> t_row;

uint32_t* row_buffer(size_t n) { return grow(t_row, n); }

// Copies count 32-bit pixels without their top byte, sixteen at a time: images are drawn by the frame,
// and a pixel at a time would cost more than all the rest of the drawing.
void copy_rgb(const uint8_t* from, int count, uint32_t* out) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  // With count 37 this loop copies pixels 0 to 31 and the one below the last five; without SSE2 x
  // is still 0 and the loop below copies them all.
  for (; x + 16 <= count; x += 16) {
    const auto* in = reinterpret_cast<const __m128i*>(from + 4 * static_cast<ptrdiff_t>(x));
    auto* to = reinterpret_cast<__m128i*>(out + x);
    const __m128i a = _mm_loadu_si128(in), b = _mm_loadu_si128(in + 1);
    const __m128i c = _mm_loadu_si128(in + 2), d = _mm_loadu_si128(in + 3);
    _mm_storeu_si128(to, _mm_and_si128(a, rgb));
    _mm_storeu_si128(to + 1, _mm_and_si128(b, rgb));
    _mm_storeu_si128(to + 2, _mm_and_si128(c, rgb));
    _mm_storeu_si128(to + 3, _mm_and_si128(d, rgb));
  }
#endif
  for (; x < count; ++x) {
    uint32_t v;
    // memcpy, because a bitmap row need not be aligned for a uint32_t read.
    std::memcpy(&v, from + 4 * static_cast<ptrdiff_t>(x), 4);
    out[x] = v & 0xFFFFFF;
  }
}

// Reads pixels x0 <= x < x1 of row y (from the top) of bits as 0x00RRGGBB.
void fetch_bits(const Bits& b, int y, int x0, int x1, uint32_t* out) {
  // The cast comes before the multiplication so that the offset of a far row does not overflow
  // int. Bottom-up with height 10, row 0 is the tenth in memory.
  const uint8_t* row = b.data + static_cast<ptrdiff_t>(b.bottom_up ? b.height - 1 - y : y) * b.stride;
  // With a colour_count of 0 the table is not read at all, so it may be null.
  auto colour = [&b](unsigned index) {
    return index < static_cast<unsigned>(b.colour_count) ? b.colours[index] & 0xFFFFFF : 0;
  };
  switch (b.bit_count) {
    case 1:
      // Pixel 10 is in byte 1, shifted down by 7 - 2 = 5.
      for (int x = x0; x < x1; ++x) *out++ = colour((row[x >> 3] >> (7 - (x & 7))) & 1);
      break;
    case 4:
      for (int x = x0; x < x1; ++x) *out++ = colour((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
      break;
    case 8:
      for (int x = x0; x < x1; ++x) *out++ = colour(row[x]);
      break;
    case 24:
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = row + 3 * static_cast<ptrdiff_t>(x);
        *out++ = p[0] | (p[1] << 8) | (p[2] << 16);
      }
      break;
    default:
      // Only 32 bits is left here, since the callers turn away other depths with valid_bits first.
      copy_rgb(row + 4 * static_cast<ptrdiff_t>(x0), x1 - x0, out);
  }
}

// The row test is in bits and 64-bit: 10 pixels of 1 bit pass with a stride of 2 but not of 1. A
// negative stride fails it too, so upside-down bitmaps must use bottom_up.
bool valid_bits(const Bits& b) {
  const bool depth =
      b.bit_count == 1 || b.bit_count == 4 || b.bit_count == 8 || b.bit_count == 24 || b.bit_count == 32;
  return depth && b.data && b.width > 0 && b.height > 0 &&
         static_cast<int64_t>(b.stride) * 8 >= static_cast<int64_t>(b.width) * b.bit_count;
}

// Where each target column or row reads the source: nearest pixel, mirrored on request.
struct Axis {
  int64_t to0, to_n, from0, from_n;
  bool flip;
  // Takes the source pixel under the middle of target pixel t. Shrinking 4 to 2 reads pixels 1 and
  // 3 (1·4/4, 3·4/4); stretching 2 to 4 reads 0, 0, 1, 1. The product is 128-bit because both
  // lengths may be huge, and to_n must not be 0.
  int source(int t) const {
    int64_t i = t - to0;
    if (flip) i = to_n - 1 - i;
    const auto offset = (static_cast<__int128>(2 * i + 1) * from_n) / (2 * static_cast<__int128>(to_n));
    return static_cast<int>(from0 + static_cast<int64_t>(offset));
  }
};

// One blit, with the source read by rows through fetch(y, x0, x1, out) or straight from a surface.
class Blitter {
 public:
  Blitter(Surface& target, const Rect& to, const Rect& from, const Rect& source_bounds, const Blit& how)
      : target_(target),
        to_(to),
        from_(from),
        bounds_(source_bounds),
        how_(how),
        x_{to.x0, to.width(), from.x0, from.width(), how.flip_x},
        y_{to.y0, to.height(), from.y0, from.height(), how.flip_y} {
    const Paint solid{};
    const Paint& p = how.pattern ? *how.pattern : solid;
    uint32_t fore = how.pattern ? p.fore & 0xFFFFFF : 0;
    ink_set_ = SourceInk::of(how.rop, fore);
    // Reached only through a clear pattern bit; without a pattern, row takes every bit as set.
    ink_clear_ = SourceInk::of(how.rop, p.back & 0xFFFFFF);
    pattern_ = how.pattern ? how.pattern->pattern : nullptr;
    origin_ = p.origin;
  }

  // Runs the blit. Rows go bottom-up, and boxes of a row right to left, when the target lies below or
  // to the right of an overlapping source in the same surface.
  template <class Fetch>
  void run(Fetch fetch, const Surface* same) {
    // Also keeps Axis from dividing by a zero length.
    if (to_.empty() || from_.empty()) return;
    const Rect area = intersect(to_, target_.clip_extents());
    if (area.empty()) return;
    // When scrolling down by one row, going from the top would overwrite row 1 before it is read
    // as the source of row 2.
    const bool backwards =
        same == &target_ && (to_.y0 > from_.y0 || (to_.y0 == from_.y0 && to_.x0 > from_.x0));
    const auto boxes = target_.clip_boxes();
    for (int n = 0; n < area.height(); ++n) {
      const int y = backwards ? area.y1 - 1 - n : area.y0 + n;
      const int sy = y_.source(y);
      if (sy < bounds_.y0 || sy >= bounds_.y1) continue;
      // The binary search relies on the clip boxes being sorted in bands from top to bottom, as
      // pixman regions keep them; the boxes that cross row y are then next to each other.
      auto first = std::partition_point(boxes.begin(), boxes.end(),
                                        [y](const pixman_box32_t& b) { return b.y2 <= y; });
      auto last = first;
      while (last != boxes.end() && last->y1 <= y) ++last;
      for (auto i = 0; i < last - first; ++i) {
        const pixman_box32_t& box = backwards ? *(last - 1 - i) : *(first + i);
        const int x0 = std::max(area.x0, box.x1), x1 = std::min(area.x1, box.x2);
        if (x0 < x1) row(y, sy, x0, x1, fetch);
      }
    }
  }

 private:
  template <class Fetch>
  void row(int y, int sy, int x0, int x1, Fetch& fetch) {
    // Source columns for target columns x0..x1-1, clipped to the source.
    int a = x_.source(x0), b = x_.source(x1 - 1);
    // A mirrored axis runs the other way, so its first target column reads the highest source
    // column.
    if (a > b) std::swap(a, b);
    const int sa = std::max(a, bounds_.x0), sb = std::min(b, bounds_.x1 - 1);
    if (sa > sb) return;
    uint32_t* dst = target_.row(y);
    const bool one_to_one = x_.from_n == x_.to_n && !x_.flip;
    // A plain copy of equal width needs no buffer. With from0 5 and to0 20 the shift is -15, so
    // source column 7 lands on target column 22.
    if (how_.rop == rops::kSrcCopy && one_to_one) {
      const auto shift = static_cast<int>(x_.from0 - x_.to0);
      const int t0 = sa - shift;
      fetch(sy, sa, sb + 1, dst + t0);
      return;
    }
    // The whole stretch is read before a target pixel is written, so writes within this row cannot
    // change source pixels still to be used.
    uint32_t* src = row_buffer(static_cast<size_t>(sb) - sa + 1);
    if (!src) return;
    if (rop_uses_source(how_.rop)) fetch(sy, sa, sb + 1, src);
    // & 7 gives 0 to 7 for negative differences as well (-1 gives 7), so the pattern continues
    // unbroken to the left of and above its origin.
    const uint8_t bits = pattern_ ? pattern_->rows[(y - origin_.y) & 7] : 0xFF;
    for (int x = x0; x < x1; ++x) {
      const int sx = x_.source(x);
      if (sx < sa || sx > sb) continue;
      const uint32_t s = rop_uses_source(how_.rop) ? src[sx - sa] : 0;
      const bool set = (bits >> (7 - ((x - origin_.x) & 7))) & 1;
      dst[x] = set ? ink_set_(s, dst[x]) : ink_clear_(s, dst[x]);
    }
  }

  Surface& target_;
  Rect to_, from_, bounds_;
  Blit how_;
  Axis x_, y_;
  SourceInk ink_set_, ink_clear_;
  const Pattern* pattern_ = nullptr;
  Point origin_;
};

}  // namespace

void blit(Surface& target, const Rect& to, const Surface& source, const Rect& from, const Blit& how) {
  Blitter blitter(target, to, from, source.bounds(), how);
  blitter.run(
      [&source](int y, int x0, int x1, uint32_t* out) {
        // memmove, since out may point into the same row of the same surface when scrolling
        // sideways.
        std::memmove(out, source.row(y) + x0, static_cast<size_t>(x1 - x0) * 4);
      },
      &source);
}

void blit(Surface& target, const Rect& to, const Bits& source, const Rect& from, const Blit& how) {
  if (!valid_bits(source)) return;
  Blitter blitter(target, to, from, {0, 0, source.width, source.height}, how);
  blitter.run([&source](int y, int x0, int x1, uint32_t* out) { fetch_bits(source, y, x0, x1, out); },
              nullptr);
}

void blit(Surface& target, const Rect& to, const Blit& how) {
  Blit no_source = how;
  no_source.flip_x = no_source.flip_y = false;
  // The target rectangle also serves as source and bounds: each coordinate maps to itself and
  // nothing is clipped as lying outside the source.
  Blitter blitter(target, to, to, to, no_source);
  blitter.run([](int, int, int, uint32_t*) {}, nullptr);
}

Pattern pattern_from_bits(const Bits& bits) {
  Pattern p = pattern_of(PatternSymbol::Solid);
  if (!valid_bits(bits)) return p;
  uint32_t row[8];
  for (int y = 0; y < 8; ++y) {
    const int sy = y % bits.height;
    // One-bit bitmaps are read by index and not by colour, so their colour table has no say in the
    // pattern.
    if (bits.bit_count == 1) {
      const uint8_t* data =
          bits.data + static_cast<ptrdiff_t>(bits.bottom_up ? bits.height - 1 - sy : sy) * bits.stride;
      uint8_t v = 0;
      for (int x = 0; x < 8; ++x)
        v |= ((data[(x % bits.width) >> 3] >> (7 - ((x % bits.width) & 7))) & 1) << (7 - x);
      p.rows[y] = v;
      continue;
    }
    // row holds eight pixels, so no more are fetched; the loop below wraps at the same count, and
    // a width of 3 gives 0 1 2 0 1 2 0 1.
    fetch_bits(bits, sy, 0, std::min(bits.width, 8), row);
    uint8_t v = 0;
    for (int x = 0; x < 8; ++x) {
      const uint32_t c = row[x % std::min(bits.width, 8)];
      // 384 is 3 × 128: a grey of 128 leaves the bit clear and 127 sets it. The channels weigh the
      // same, so pure red (255) counts as dark.
      if (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 384) v |= 0x80 >> x;
    }
    p.rows[y] = v;
  }
  return p;
}

int nearest_colour(const uint32_t* colours, int count, uint32_t colour) {
  int best = 0;
  int64_t best_distance = INT64_MAX;
  for (int i = 0; i < count; ++i) {
    const int dr = static_cast<int>((colours[i] >> 16) & 255) - static_cast<int>((colour >> 16) & 255);
    const int dg = static_cast<int>((colours[i] >> 8) & 255) - static_cast<int>((colour >> 8) & 255);
    const int db = static_cast<int>(colours[i] & 255) - static_cast<int>(colour & 255);
    const int64_t d = int64_t{dr} * dr + int64_t{dg} * dg + int64_t{db} * db;
    // Strictly less, so the first of several equally near colours wins.
    if (d < best_distance) best = i, best_distance = d;
    if (d == 0) break;
  }
  return best;
}

bool read_bits(const Surface& source, const Rect& from, const Bits& target) {
  if (!valid_bits(target) || from.width() != target.width || from.height() != target.height) return false;
  if (target.bit_count <= 8 && (!target.colours || target.colour_count <= 0)) return false;
  // The rectangle must lie wholly inside the source, as the loop below reads it without clipping.
  if (intersect(from, source.bounds()).width() != from.width() ||
      intersect(from, source.bounds()).height() != from.height()) {
    return false;
  }
  for (int y = 0; y < target.height; ++y) {
    uint8_t* row =
        target.data + static_cast<ptrdiff_t>(target.bottom_up ? target.height - 1 - y : y) * target.stride;
    const uint32_t* src = source.row(from.y0 + y) + from.x0;
    // No masked colour equals this, so the first pixel of a row is looked up; after that, a run of
    // one colour costs a single search.
    uint32_t last = ~0u;
    int index = 0;
    for (int x = 0; x < target.width; ++x) {
      const uint32_t c = src[x] & 0xFFFFFF;
      if (target.bit_count <= 8 && c != last) {
        // Entries beyond what the depth can index are ignored: at 4 bits a table of 256 is
        // searched up to 15, which keeps the index inside its half byte.
        index = nearest_colour(target.colours, std::min(target.colour_count, 1 << target.bit_count), c);
        last = c;
      }
      switch (target.bit_count) {
        case 1:
          // Changes this pixel's bit alone, so the unused bits after the last pixel of a row keep
          // their value.
          row[x >> 3] =
              static_cast<uint8_t>((row[x >> 3] & ~(0x80 >> (x & 7))) | (index ? 0x80 >> (x & 7) : 0));
          break;
        case 4:
          row[x >> 1] = static_cast<uint8_t>((x & 1) ? (row[x >> 1] & 0xF0) | index
                                                     : (row[x >> 1] & 0x0F) | (index << 4));
          break;
        case 8:
          row[x] = static_cast<uint8_t>(index);
          break;
        case 24:
          row[3 * ptrdiff_t{x}] = c & 255, row[3 * ptrdiff_t{x} + 1] = (c >> 8) & 255;
          row[3 * ptrdiff_t{x} + 2] = (c >> 16) & 255;
          break;
        default:
          std::memcpy(row + 4 * static_cast<ptrdiff_t>(x), &c, 4);
      }
    }
  }
  return true;
}

}  // namespace pm::raster
