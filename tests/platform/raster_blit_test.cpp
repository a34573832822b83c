// Blits: depths and colour tables, stretching, mirroring, overlapping copies, and reading bits back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/raster/blit.h"
#include "platform/raster/line.h"
#include "tests/platform/raster_support.h"

namespace {

using namespace pm::raster;
using namespace raster_test;

// Checks the blitter and the surfaces it writes to, one small picture or noise pattern at a time.
// bits_of stores a 5 × 3 picture of table colours at a chosen depth and row order, and expected_at
// gives the same picture as colours, so a blit can be compared pixel by pixel without a second
// decoder. Overlapping copies are compared with a copy taken from a separate surface instead. The
// last test draws on borrowed memory and watches the bytes that do not belong to the surface.
constexpr uint32_t kTable[16] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
                                 0xFF00FF, 0xFFFFFF, 0x800000, 0x008000, 0x000080, 0x808000,
                                 0x008080, 0x800080, 0x808080, 0xC0C0C0};

// A 5 × 3 picture whose pixel (x, y) has the colour kTable[(x + 2y) % 8].
uint32_t expected_at(int x, int y) { return kTable[(x + 2 * y) % 8]; }

// Fills bits and returns the memory that bits.data points into. The caller has to keep the
// returned vector for as long as it uses bits; returning it does not move the bytes, so the
// pointer stays good.
std::vector<uint8_t> bits_of(int bit_count, bool bottom_up, Bits& bits) {
  bits = {5, 3, bit_count, Bits::stride_for(5, bit_count), nullptr, bottom_up, kTable, 16};
  std::vector<uint8_t> data(static_cast<size_t>(bits.stride) * 3);
  for (int y = 0; y < 3; ++y) {
    // In bottom-up order the picture's top row is stored last: y = 0 goes to row 2.
    uint8_t* row = data.data() + static_cast<size_t>(bottom_up ? 2 - y : y) * bits.stride;
    for (int x = 0; x < 5; ++x) {
      const int index = (x + 2 * y) % 8;
      const uint32_t c = kTable[index];
      switch (bit_count) {
        case 1:
          // The leftmost pixel is the highest bit, so x = 2 goes to bit 5. Only the low bit of the
          // index fits.
          row[x / 8] |= (index & 1) << (7 - x % 8);
          break;
        case 4:
          // Two pixels share a byte, the even one in the high half.
          row[x / 2] |= index << (x % 2 ? 0 : 4);
          break;
        case 8:
          row[x] = static_cast<uint8_t>(index);
          break;
        case 24:
          // Stored as blue, green, red, the reverse of how 0xRRGGBB reads.
          row[3 * x] = c & 255, row[3 * x + 1] = (c >> 8) & 255, row[3 * x + 2] = c >> 16;
          break;
        case 32:
          std::memcpy(row + 4 * x, &c, 4);
          break;
      }
    }
  }
  bits.data = data.data();
  return data;
}

TEST(RasterBlit, ReadsEveryDepthThroughItsColourTable) {
  for (const int depth : {1, 4, 8, 24, 32}) {
    for (const bool bottom_up : {false, true}) {
      Bits bits;
      // Not read again, but it owns the memory behind bits.
      auto data = bits_of(depth, bottom_up, bits);
      Surface s;
      ASSERT_TRUE(s.allocate(7, 5));
      // The surface is one pixel larger on each side than the target, so the corner checks below
      // catch a blit that spills over.
      blit(s, {1, 1, 6, 4}, bits, {0, 0, 5, 3});
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
          // One bit a pixel holds only the low bit of the index.
          const uint32_t want = depth == 1 ? kTable[((x + 2 * y) % 8) & 1] : expected_at(x, y);
          EXPECT_EQ(s.pixel(x + 1, y + 1), want) << depth << " bits at " << x << "," << y;
        }
      }
      EXPECT_EQ(s.pixel(0, 0), 0u);
      EXPECT_EQ(s.pixel(6, 4), 0u);
    }
  }
}

TEST(RasterBlit, StretchesShrinksAndMirrorsToTheNearestPixel) {
  Bits bits;
  auto data = bits_of(8, false, bits);
  Surface s;
  ASSERT_TRUE(s.allocate(10, 6));
  blit(s, {0, 0, 10, 6}, bits, {0, 0, 5, 3});
  for (int y = 0; y < 6; ++y) {
    // Doubling makes each source pixel a 2 × 2 block: pixel (7, 3) shows source (3, 1), which is
    // index 5.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(s.pixel(x, y), expected_at(x / 2, y / 2)) << x << "," << y;
  }
  Surface small;
  ASSERT_TRUE(small.allocate(5, 3));
  // The blocks are of one colour, so whichever of its four pixels the shrink picks, the original
  // picture comes back.
  blit(small, {0, 0, 5, 3}, s, {0, 0, 10, 6});
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(small.pixel(x, y), expected_at(x, y));
  }
  Blit mirrored;
  mirrored.flip_x = mirrored.flip_y = true;
  blit(small, {0, 0, 5, 3}, bits, {0, 0, 5, 3}, mirrored);
  EXPECT_EQ(small.pixel(0, 0), expected_at(4, 2));
  EXPECT_EQ(small.pixel(4, 2), expected_at(0, 0));
}

TEST(RasterBlit, OverlappingCopiesWithinOneSurfaceScroll) {
  // Each shift is smaller than the 16 × 11 rectangle, so source and target overlap whichever way
  // they move. {-4, 0} also puts the target's left edge at -1, where a column is clipped.
  const Point shifts[] = {{0, 3}, {0, -3}, {4, 0}, {-4, 0}, {2, 5}, {-3, -2}, {5, -1}};
  for (const Point d : shifts) {
    // The inverting copy also reads the target, so a pixel overwritten too early or handled twice
    // spoils the result.
    for (const Rop rop : {rops::kSrcCopy, rops::kSrcInvert}) {
      Surface s, expected, copy;
      ASSERT_TRUE(s.allocate(24, 20));
      ASSERT_TRUE(expected.allocate(24, 20));
      ASSERT_TRUE(copy.allocate(24, 20));
      // The comparison rests on fill_noise giving the three surfaces the same pixels.
      fill_noise(s), fill_noise(expected), fill_noise(copy);
      const Rect from{3, 4, 19, 15}, to{3 + d.x, 4 + d.y, 19 + d.x, 15 + d.y};
      // The reference reads from an untouched surface, so overlap cannot affect it.
      blit(expected, to, copy, from, {rop});
      blit(s, to, s, from, {rop});
      EXPECT_TRUE(same_pixels(s, expected)) << d.x << "," << d.y << " rop " << int{rop};
    }
  }
}

TEST(RasterBlit, SourceOutsideItsBoundsLeavesTheTargetAlone) {
  Surface source, target;
  ASSERT_TRUE(source.allocate(4, 4));
  ASSERT_TRUE(target.allocate(8, 8));
  fill_all(source, 0xFFFFFF);
  // Target (x, y) reads source (x - 4, y - 4). (3, 3) falls outside at (-1, -1) and (4, 4) is the
  // first inside, which leaves 4 × 4 = 16 pixels to be written.
  blit(target, {0, 0, 8, 8}, source, {-4, -4, 4, 4});
  EXPECT_EQ(target.pixel(3, 3), 0u);
  EXPECT_EQ(target.pixel(4, 4), 0xFFFFFFu);
  EXPECT_EQ(count_of(target, 0xFFFFFF), 16);
}

TEST(RasterBlit, ReadsBitsBackAtEveryDepth) {
  for (const int depth : {1, 4, 8, 24, 32}) {
    Bits bits;
    auto data = bits_of(depth, true, bits);
    Surface s;
    ASSERT_TRUE(s.allocate(5, 3));
    blit(s, {0, 0, 5, 3}, bits, {0, 0, 5, 3});
    std::vector<uint8_t> back(data.size(), 0);
    // Takes over size, depth, row order and colour table; only the memory differs, so the two
    // buffers can be compared byte for byte.
    Bits out = bits;
    out.data = back.data();
    ASSERT_TRUE(read_bits(s, {0, 0, 5, 3}, out));
    for (int y = 0; y < 3; ++y) {
      // The bytes that carry pixels, rounded up: 1 at one bit, 3 at four bits, 15 at 24 bits.
      // Padding up to the stride is left out of the comparison.
      const size_t used = (5 * depth + 7) / 8;
      EXPECT_EQ(0, std::memcmp(back.data() + y * bits.stride, data.data() + y * bits.stride, used)) << depth;
    }
  }
  // Bits that the rectangle does not fit, or indexes without a table, are refused.
  Surface s;
  ASSERT_TRUE(s.allocate(5, 3));
  std::vector<uint8_t> back(64);
  // The first rectangle is 4 wide against bits 5 wide, the second matches but has no colour table,
  // and the third has the right size but runs past the surface's right edge.
  EXPECT_FALSE(read_bits(s, {0, 0, 4, 3}, {5, 3, 8, 8, back.data()}));
  EXPECT_FALSE(read_bits(s, {0, 0, 5, 3}, {5, 3, 8, 8, back.data()}));
  EXPECT_FALSE(read_bits(s, {2, 0, 7, 3}, {5, 3, 8, 8, back.data(), false, kTable, 16}));
}

}  // namespace

namespace {

TEST(RasterSurface, BorrowedMemoryKeepsItsStrideAndClip) {
  // Rows of 10 pixels in rows of 16: the 6 pixels past each row are not the surface's.
  std::vector<uint32_t> memory(16 * 12, 0xABCDEF);
  Surface s;
  // The stride is in bytes: 16 pixels of 4 bytes each, though only 10 of them are drawn on.
  s.borrow(memory.data(), 10, 12, 16 * 4);
  ASSERT_EQ(s.width(), 10);
  // This fill, the blit and the line all reach beyond the surface on purpose, to tempt them into
  // the 6 pixels after each row.
  fill_rect(s, {-5, -5, 50, 50}, Paint::solid(0x112233));
  blit(s, {0, 0, 10, 12}, s, {1, 1, 11, 13}, {rops::kSrcInvert});
  LineStyle style;
  draw_line(s, {-100, 3}, {100, 9}, Paint::solid(0xFFFFFF), style);
  for (int y = 0; y < 12; ++y) {
    for (int x = 10; x < 16; ++x) ASSERT_EQ(memory[y * 16 + x], 0xABCDEFu) << x << "," << y;
  }
  // A clip set from a region holds, and clearing it gives the whole surface back.
  pixman_region32_t region;
  pixman_region32_init_rect(&region, 2, 2, 3, 3);
  s.set_clip(&region);
  // The region is released before the clip is used, so the surface must not depend on the caller's
  // region.
  pixman_region32_fini(&region);
  fill_rect(s, s.bounds(), Paint::solid(0x445566));
  // 3 × 3 pixels through the clip, then 10 × 12 = 120 once it is gone.
  EXPECT_EQ(count_of(s, 0x445566), 9);
  s.clear_clip();
  fill_rect(s, s.bounds(), Paint::solid(0x445566));
  EXPECT_EQ(count_of(s, 0x445566), 120);
  // Borrowing nothing leaves an empty surface that draws nothing.
  Surface none;
  none.borrow(nullptr, 10, 10, 40);
  fill_rect(none, {0, 0, 10, 10}, Paint::solid(0));
  EXPECT_EQ(none.width(), 0);
}

}  // namespace
