/*
 * Checks zemv_image_transfer and the imgxfer_ functions by moving small images and reading back
 * where pixels came from. Many sources are coloured with their own coordinates and their
 * destinations start in one colour that no coordinate gives, so the helpers can list the source
 * column or row behind each pixel of row 0 or column 0, or -1 for a pixel left alone. Rectangles
 * are written top, left, bottom, right. Later tests describe raw byte rows with an IMGXFER_DESC,
 * fill them and read them back through RGB32 images. The last test runs transfers on two threads
 * and compares them with the same rounds done one after the other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "graphics/images/transfer.h"
#include "support/images.h"

namespace {

using test::Image;
using test::make_image;
using test::pixel;

// A source whose every pixel names its own position.
constexpr ZEM_COLOR position(int x, int y) { return static_cast<ZEM_COLOR>(0x800000 | y << 12 | x); }
// The low 12 bits hold x, so columns up to 4095 decode; the test with 9000 columns therefore uses
// a colouring of its own.
constexpr int x_of(ZEM_COLOR c) { return static_cast<int>(c & 0xFFF); }
// Seven bits from bit 12 hold y, so rows stop at 127. For example position(3, 5) is 0x805003 and
// gives back 3 and 5.
constexpr int y_of(ZEM_COLOR c) { return static_cast<int>(c >> 12 & 0x7F); }
// Bits 19 and 21 are set here and stay clear in a position whose x and y fit their fields, so such
// a source pixel cannot pass for an unwritten one.
constexpr ZEM_COLOR kUntouched = 0x00ABCDEF;

Image positions(int w, int h) { return make_image(IMAGE_FMT_RGB32, w, h, position); }
Image untouched(int w, int h) {
  return make_image(IMAGE_FMT_RGB32, w, h, [](int, int) { return kUntouched; });
}

// The rectangles are taken by value, so tests can write them as brace lists while the call still
// gets addresses. The destination comes first in both pairs.
void transfer(const Image& d, const Image& s, ZEM_RECT dr, ZEM_RECT sr) {
  zemv_image_transfer(d.get(), s.get(), &dr, &sr);
}

// Which source column each destination column of row 0 got, and which source row each row of column 0.
std::vector<int> columns_of(const Image& d) {
  std::vector<int> out;
  for (int x = 0; x < d->width; ++x) {
    // rgb_of drops the fourth byte, which a transfer into RGB32 leaves as it was, so the
    // comparison with kUntouched rests on the colour alone.
    const ZEM_COLOR c = test::rgb_of(pixel(d, x, 0));
    out.push_back(c == kUntouched ? -1 : x_of(c));
  }
  return out;
}
std::vector<int> rows_of(const Image& d) {
  std::vector<int> out;
  for (int y = 0; y < d->height; ++y) {
    const ZEM_COLOR c = test::rgb_of(pixel(d, 0, y));
    out.push_back(c == kUntouched ? -1 : y_of(c));
  }
  return out;
}

// Going from 4 to 2, sources 0 and 1 both fall on destination 0: the row keeps 0 and the column
// keeps 1, so the two lists differ when the image shrinks. Going from 2 to 4 repeats each source
// twice in both directions.
TEST(Transfer, ScalingPicksRowsAndColumns) {
  struct Case {
    int from, to;
    std::vector<int> rows, columns;  // rows take the first of a run, columns the last
  } cases[] = {
      {4, 4, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {4, 2, {0, 2}, {1, 3}},
      {2, 4, {0, 0, 1, 1}, {0, 0, 1, 1}},
      {3, 2, {0, 2}, {1, 2}},
  };
  for (const Case& c : cases) {
    Image s = positions(c.from, c.from);
    Image d = untouched(c.to, c.to);
    transfer(d, s, {0, 0, int16_t(c.to), int16_t(c.to)}, {0, 0, int16_t(c.from), int16_t(c.from)});
    EXPECT_EQ(rows_of(d), c.rows) << c.from << " to " << c.to;
    EXPECT_EQ(columns_of(d), c.columns) << c.from << " to " << c.to;
  }
}

// The ratio is so close to one that a small rounding error in the stepping would show at the far
// end, as a last line left unwritten or taken from the wrong source.
TEST(Transfer, ShrinkingByOneStillWritesTheLastRowAndColumn) {
  for (int from : {195, 1000}) {
    const int to = from - 1;
    Image s = positions(from, 2);
    Image d = untouched(to, 1);
    transfer(d, s, {0, 0, 1, int16_t(to)}, {0, 0, 1, int16_t(from)});
    EXPECT_EQ(columns_of(d).back(), from - 1) << from;
    // The height is capped at 127 because the last row, 126, must still fit the seven bits that
    // y_of reads.
    Image tall = positions(1, from > 127 ? 127 : from);
    const int rows = tall->height;
    Image short_one = untouched(1, rows - 1);
    transfer(short_one, tall, {0, 0, int16_t(rows - 1), 1}, {0, 0, int16_t(rows), 1});
    EXPECT_EQ(rows_of(short_one).back(), rows - 1);
  }
  // Rows beyond what the position code holds: check the last row by its colour.
  Image s = make_image(IMAGE_FMT_INDEXED8, 1, 195, [](int, int y) { return y == 194 ? 0xFFFFFFu : 0u; });
  // Only source row 194 is white. White in destination row 193 and black in 192 show that it lands
  // on the last row and not on the one before.
  Image d = make_image(IMAGE_FMT_INDEXED8, 1, 194);
  transfer(d, s, {0, 0, 194, 1}, {0, 0, 195, 1});
  EXPECT_EQ(pixel(d, 0, 193), 0xFFFFFFu);
  EXPECT_EQ(pixel(d, 0, 192), 0u);
}

TEST(Transfer, SwappedEdgesMirror) {
  Image s = positions(4, 1);
  Image d = untouched(4, 1);
  // The source runs from left 4 to right 0, so destination column 0 gets source column 3, the
  // pixel just inside edge 4.
  transfer(d, s, {0, 0, 1, 4}, {0, 4, 1, 0});
  EXPECT_EQ(columns_of(d), (std::vector<int>{3, 2, 1, 0}));
  Image big = positions(10, 10);
  Image mirrored = untouched(10, 10);
  transfer(mirrored, big, {0, 10, 10, 0}, {0, 0, 10, 10});
  EXPECT_EQ(columns_of(mirrored), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(rows_of(mirrored), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  Image flipped = untouched(10, 10);
  // Top and bottom are swapped in both rectangles and cancel out; left and right are swapped only
  // in the source, so the columns still mirror.
  transfer(flipped, big, {10, 0, 0, 10}, {10, 10, 0, 0});
  EXPECT_EQ(rows_of(flipped), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "two flips cancel";
  EXPECT_EQ(columns_of(flipped), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST(Transfer, WhatLiesOutsideEitherImageIsSkipped) {
  Image s = positions(6, 1);
  Image d = untouched(6, 1);
  // The scale stays that of the whole rectangles: source columns 0 and 1 fall on -2 and -1 and are
  // lost, column 0 gets source 2, and columns 4 and 5 lie past the right edge and keep their
  // colour.
  transfer(d, s, {0, -2, 1, 4}, {0, 0, 1, 6});
  EXPECT_EQ(columns_of(d), (std::vector<int>{2, 3, 4, 5, -1, -1}));
  Image d2 = untouched(6, 1);
  // Now the source starts at -2, so destination columns 0 and 1 have nothing to read and stay as
  // they were; column 2 gets source 0.
  transfer(d2, s, {0, 0, 1, 6}, {0, -2, 1, 4});
  EXPECT_EQ(columns_of(d2), (std::vector<int>{-1, -1, 0, 1, 2, 3}));
  Image d3 = untouched(6, 1);
  transfer(d3, s, {0, 20, 1, 30}, {0, 0, 1, 6});
  EXPECT_EQ(columns_of(d3), (std::vector<int>(6, -1)));
}

TEST(Transfer, EmptySpans) {
  Image s = positions(4, 1);
  Image d = untouched(3, 1);
  // An empty source span runs one before its coordinate: every destination pixel gets that column.
  transfer(d, s, {0, 0, 1, 3}, {0, 2, 1, 2});
  EXPECT_EQ(columns_of(d), (std::vector<int>{1, 1, 1}));
  Image d2 = untouched(3, 1);
  // An empty destination writes nothing, though the source span is empty as well. The next call
  // has the same outcome with rectangles of no height.
  transfer(d2, s, {0, 1, 1, 1}, {0, 2, 1, 2});
  transfer(d2, s, {0, 0, 0, 3}, {0, 0, 0, 4});
  EXPECT_EQ(columns_of(d2), (std::vector<int>{-1, -1, -1}));
}

// At four bytes a pixel, column 8999 starts at byte 35996, beyond what a signed 16-bit offset
// holds. The first transfer reaches it in the source, the second in the destination too. Halving
// gives column 4000 the pair 8000 and 8001, of which the last is kept.
TEST(Transfer, WideRowsKeepTheirOffsets) {
  Image s = make_image(IMAGE_FMT_RGB32, 9000, 1, [](int x, int) { return static_cast<ZEM_COLOR>(x); });
  Image d = make_image(IMAGE_FMT_RGB32, 4500, 1);
  transfer(d, s, {0, 0, 1, 4500}, {0, 0, 1, 9000});
  EXPECT_EQ(test::rgb_of(pixel(d, 4499, 0)), 8999u);
  EXPECT_EQ(test::rgb_of(pixel(d, 4000, 0)), 8001u);
  Image same = make_image(IMAGE_FMT_RGB32, 9000, 1);
  transfer(same, s, {0, 0, 1, 9000}, {0, 0, 1, 9000});
  EXPECT_EQ(test::rgb_of(pixel(same, 8999, 0)), 8999u);
}

TEST(Transfer, ConvertingBetweenFormats) {
  Image mono = make_image(IMAGE_FMT_MONO1, 2, 1, [](int x, int) { return x ? 0xFFFFFFu : 0u; });
  Image indexed = make_image(IMAGE_FMT_INDEXED8, 2, 1);
  // The expected indexes rest on a new INDEXED8 image having black at 0 and white at 1.
  transfer(indexed, mono, {0, 0, 1, 2}, {0, 0, 1, 2});
  EXPECT_EQ(indexed->pixels[0], 0);
  EXPECT_EQ(indexed->pixels[1], 1);

  Image rgb = make_image(IMAGE_FMT_RGB32, 2, 1, [](int, int) { return 0x5A123456u; });
  transfer(rgb, mono, {0, 0, 1, 2}, {0, 0, 1, 2});
  EXPECT_EQ(pixel(rgb, 0, 0), 0x5A000000u) << "the fourth byte is kept";
  EXPECT_EQ(pixel(rgb, 1, 0), 0x5AFFFFFFu);

  Image red = make_image(IMAGE_FMT_INDEXED8, 1, 1);
  zemv_image_set_clut(red.get(), 5, 0x00FF0000);
  // The count must reach 6 for value 5 to be used, since a value at or above the count is taken as
  // zero whatever its table entry holds.
  zemv_image_set_ncolors(red.get(), 6);
  red->pixels[0] = 5;
  transfer(rgb, red, {0, 0, 1, 1}, {0, 0, 1, 1});
  EXPECT_EQ(test::rgb_of(pixel(rgb, 0, 0)), 0xFF0000u);

  Image greys = make_image(IMAGE_FMT_RGB32, 3, 1, [](int x, int) {
    return x == 0 ? 0xC0C0C0u : x == 1 ? 0x303030u : 0x808080u;
  });
  Image to_indexed = make_image(IMAGE_FMT_INDEXED8, 3, 1);
  transfer(to_indexed, greys, {0, 0, 1, 3}, {0, 0, 1, 3});
  EXPECT_EQ(to_indexed->pixels[0], 1);
  EXPECT_EQ(to_indexed->pixels[1], 0);
  Image to_mono = make_image(IMAGE_FMT_MONO1, 3, 1);
  transfer(to_mono, greys, {0, 0, 1, 3}, {0, 0, 1, 3});
  EXPECT_EQ(pixel(to_mono, 2, 0), COLOR_WHITE) << "128 is nearer to white than to black";
}

TEST(Transfer, PixelValuesBeyondTheColourCountBecomeZero) {
  Image s = make_image(IMAGE_FMT_INDEXED8, 3, 1);
  // Entry 200 is white but lies beyond the image's colour count. The black result shows that the
  // count decides, not the entry.
  zemv_image_set_clut(s.get(), 200, 0xFFFFFF);
  s->pixels[0] = 200;
  s->pixels[1] = 1;
  s->pixels[2] = 255;
  Image rgb = make_image(IMAGE_FMT_RGB32, 3, 1, [](int, int) { return kUntouched; });
  transfer(rgb, s, {0, 0, 1, 3}, {0, 0, 1, 3});
  EXPECT_EQ(test::rgb_of(pixel(rgb, 0, 0)), 0u);
  EXPECT_EQ(test::rgb_of(pixel(rgb, 1, 0)), 0xFFFFFFu);
  EXPECT_EQ(test::rgb_of(pixel(rgb, 2, 0)), 0u);
  Image indexed = make_image(IMAGE_FMT_INDEXED8, 3, 1);
  zemv_image_set_ncolors(indexed.get(), 256);
  // Entry 0 is white here, and entry 255, 0xFFFF00, is the one closest to black. Index 0 for the
  // source values 200 and 255 shows that they become zero itself and are not matched as the colour
  // black.
  for (int i = 0; i < 256; ++i) zemv_image_set_clut(indexed.get(), int16_t(i), 0xFFFFFF - i);
  transfer(indexed, s, {0, 0, 1, 3}, {0, 0, 1, 3});
  EXPECT_EQ(indexed->pixels[0], 0);
  EXPECT_EQ(indexed->pixels[2], 0);
  Image mono = make_image(IMAGE_FMT_MONO1, 8, 1);
  // 0x3F is 00111111 and 0x5F is 01011111. The leftmost pixel is the highest bit, so the top three
  // bits become 0, 1, 0 and the five below keep their ones.
  mono->pixels[0] = 0x3F;
  transfer(mono, s, {0, 0, 1, 3}, {0, 0, 1, 3});
  EXPECT_EQ(mono->pixels[0], 0x5F) << "only the three pixels' bits change: black, white, black";
}

TEST(Transfer, CopyOntoItselfKeepsThePixels) {
  Image image = make_image(IMAGE_FMT_INDEXED8, 5, 2);
  for (int i = 0; i < 10; ++i) image->pixels[i % 5 + (i / 5) * image->stride] = static_cast<uint8_t>(i % 2);
  // The snapshot takes whole strides, so any bytes between the width of 5 and the stride must stay
  // the same too.
  const std::vector<uint8_t> before(image->pixels, image->pixels + 2 * image->stride);
  transfer(image, image, {0, 0, 2, 5}, {0, 0, 2, 5});
  EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + 2 * image->stride), before);
}

TEST(Transfer, LargeTransfersIntoAColourTableUseTheInverseMap) {
  // The map answers 0x0E0E0E by its cell's centre (black); an exact search answers 0x181818.
  for (auto [w, h, want] : {std::tuple{7, 7, 0}, {6, 8, 1}}) {
    Image s = make_image(IMAGE_FMT_RGB32, w, h, [](int, int) { return 0x0E0E0Eu; });
    Image d = make_image(IMAGE_FMT_INDEXED8, w, h);
    // 0x0E is 14 away from black but only 10 from 0x18, so index 1 is the true nearest. 49 pixels
    // must give 0 and 48 must give 1, which pins the changeover between the two methods: moving
    // that threshold breaks this test.
    zemv_image_set_clut(d.get(), 1, 0x181818);
    transfer(d, s, {0, 0, int16_t(h), int16_t(w)}, {0, 0, int16_t(h), int16_t(w)});
    EXPECT_EQ(d->pixels[0], want) << w << "x" << h;
  }
}

TEST(Transfer, ClippingSpansInProportion) {
  struct Case {
    // a0..a1 is clipped to lo..hi, and b0..b1 loses the same share at the matching end. In the
    // second case a runs from 10 down to 0 and its start moves halfway, to 5, so b0 moves halfway
    // too, from 0 to 10.
    int16_t a0, a1, lo, hi, b0, b1;
    BOOLEAN result;
    int16_t ra0, ra1, rb0, rb1;
  } cases[] = {
      {0, 10, 5, 10, 0, 20, TRUE, 5, 10, 10, 20}, {10, 0, 0, 5, 0, 20, TRUE, 5, 0, 10, 20},
      {0, 3, 5, 10, 0, 6, FALSE, 0, 3, 0, 6},     {20, 30, 5, 10, 0, 6, FALSE, 20, 30, 0, 6},
      {0, 0, 5, 10, 0, 6, FALSE, 0, 0, 0, 6},     {0, 3, -5, 10, 0, 7, TRUE, 0, 3, 0, 7},
      {10, 0, 0, 5, 3, 3, FALSE, 0, 10, 3, 3},
  };
  // The spans are compared after a FALSE result as well, because it can still alter them: in the
  // last case a reversed a with an empty b comes back in ascending order, 0 to 10.
  for (const Case& c : cases) {
    int16_t a0 = c.a0, a1 = c.a1, b0 = c.b0, b1 = c.b1;
    EXPECT_EQ(imgxfer_clip_span(&a0, &a1, c.lo, c.hi, &b0, &b1), c.result) << c.a0 << ".." << c.a1;
    EXPECT_EQ(std::vector<int>({a0, a1, b0, b1}), std::vector<int>({c.ra0, c.ra1, c.rb0, c.rb1}));
  }
  // The destination is twice the source in both directions. Cutting its bottom to 40 brings the
  // source's bottom to 20, and cutting the source's left to 50 moves the destination's left to
  // 100.
  ZEM_RECT d = {0, 0, 100, 200}, s = {0, 0, 50, 100};
  const ZEM_RECT dl = {0, 0, 40, 200}, sl = {0, 50, 50, 100};
  EXPECT_TRUE(imgxfer_clip_scaled_rects(&d, &s, &dl, &sl));
  EXPECT_EQ(std::vector<int>({d.top, d.left, d.bottom, d.right}), std::vector<int>({0, 100, 40, 200}));
  EXPECT_EQ(std::vector<int>({s.top, s.left, s.bottom, s.right}), std::vector<int>({0, 50, 20, 100}));
}

// Every pair of pixel-map kinds: four colours that each kind holds exactly come through unchanged.
struct Map {
  const char* name;
  IMGXFER_DESC desc;
  std::vector<uint8_t> bytes;
};

// The maps are one row high, so the row number is ignored. The owner is set just before a transfer
// because all_maps moves each Map into a vector, and an address taken earlier would no longer be
// the Map's.
uint8_t* map_row(const IMGXFER_DESC* desc, int16_t) { return static_cast<Map*>(desc->owner)->bytes.data(); }

// Each component is 0 or 255, the end values that even a two-bit channel gives back exactly: 255
// >> 6 is 3, and 3 * 255 / 3 is 255 again.
constexpr ZEM_COLOR kColours[4] = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF};

// The byte tables widen a stored field to eight bits for reading; the 16-bit ones turn an
// eight-bit component into its field, already shifted into place, for writing. For red in 565, 255
// becomes 31 << 11, or 0xF800, and five[31] gives 255 back.
struct Tables {
  uint8_t identity[256], inverse[256], five[32], six[64], three[8], two[4];
  uint16_t write_inverse[256];
  uint16_t r565[256], g565[256], b565[256], r332[256], g332[256], b332[256];
  Tables() {
    for (int i = 0; i < 256; ++i) {
      identity[i] = uint8_t(i);
      inverse[i] = uint8_t(255 - i);
      // Inverting on writing and again on reading cancels out, but the stored bytes differ from
      // the colours, so a transfer that skips one of the two tables shows.
      write_inverse[i] = uint16_t(255 - i);
      r565[i] = uint16_t((i >> 3) << 11), g565[i] = uint16_t((i >> 2) << 5), b565[i] = uint16_t(i >> 3);
      r332[i] = uint16_t((i >> 5) << 5), g332[i] = uint16_t((i >> 5) << 2), b332[i] = uint16_t(i >> 6);
    }
    for (int i = 0; i < 32; ++i) five[i] = uint8_t(i * 255 / 31);
    for (int i = 0; i < 64; ++i) six[i] = uint8_t(i * 255 / 63);
    for (int i = 0; i < 8; ++i) three[i] = uint8_t(i * 255 / 7);
    for (int i = 0; i < 4; ++i) two[i] = uint8_t(i * 255 / 3);
  }
};
const Tables tables;

// Descriptor words are integers, so tables and colours go in as plain addresses and must outlive
// the descriptor; here they are all namespace-scope objects.
intptr_t w(const void* p) { return reinterpret_cast<intptr_t>(p); }

// The order of the entries matters: ChannelDestinationsKeepTheirFourthByte picks maps 0 and 6 by
// position, so a new kind belongs at the end.
std::vector<Map> all_maps() {
  std::vector<Map> maps;
  auto add = [&](const char* name, int32_t kind, int32_t bits, std::initializer_list<intptr_t> words) {
    // Sixteen bytes hold four pixels at the widest depth, 32 bits. The 0x77 makes bytes that a
    // transfer leaves alone recognisable.
    Map m{name, {}, std::vector<uint8_t>(4 * 4, 0x77)};
    m.desc.kind = kind;
    m.desc.width = 4;
    m.desc.height = 1;
    m.desc.row = map_row;
    m.desc.bits_per_pixel = bits;
    int i = 0;
    for (intptr_t v : words) m.desc.word[i++] = v;
    maps.push_back(std::move(m));
  };
  add("indexed 8", XFER_KIND_INDEXED, 8, {0, 0, 4, w(kColours)});
  add("indexed 4, low first", XFER_KIND_INDEXED, 4, {0, 1, 4, w(kColours)});
  // After the first word come width and shift of each channel (5 at 11, 6 at 5, 5 at 0), then
  // three tables for reading and three for writing.
  add("packed 565", XFER_KIND_PACKED, 16,
      {1, 5, 11, 6, 5, 5, 0, w(tables.five), w(tables.six), w(tables.five), w(tables.r565), w(tables.g565),
       w(tables.b565)});
  add("packed 565, high first", XFER_KIND_PACKED, 16,
      {0, 5, 11, 6, 5, 5, 0, w(tables.five), w(tables.six), w(tables.five), w(tables.r565), w(tables.g565),
       w(tables.b565)});
  add("packed 332", XFER_KIND_PACKED, 8,
      {1, 3, 5, 3, 2, 2, 0, w(tables.three), w(tables.three), w(tables.two), w(tables.r332), w(tables.g332),
       w(tables.b332)});
  add("channels 24", XFER_KIND_CHANNELS, 24, {2, 0, 1});
  // The words 1, 3 and 2 leave out byte 0 of each pixel, which is the byte that must survive as
  // the fourth.
  add("channels 32", XFER_KIND_CHANNELS, 32, {1, 3, 2});
  add("channel tables", XFER_KIND_CHANNEL_TABLES, 24,
      {0, 2, 1, w(tables.inverse), w(tables.inverse), w(tables.inverse), w(tables.write_inverse),
       w(tables.write_inverse), w(tables.write_inverse)});
  return maps;
}

// Fills a map with the four colours through the engine itself, from an image.
void fill(Map& m) {
  Image source = make_image(IMAGE_FMT_RGB32, 4, 1, [](int x, int) { return kColours[x]; });
  IMGXFER_DESC sd{};
  imgxfer_describe_image(&sd, source.get());
  const ZEM_RECT r = {0, 0, 1, 4};
  m.desc.owner = &m;
  // The destination's rectangles and descriptor come before the source's. All are the same full
  // row, so nothing is clipped or scaled and the result rests on the conversion alone.
  imgxfer_transfer(&r, &r, &r, &m.desc, &r, &r, &sd);
}

std::vector<ZEM_COLOR> colours_of(Map& m) {
  Image back = make_image(IMAGE_FMT_RGB32, 4, 1);
  IMGXFER_DESC bd{};
  imgxfer_describe_image(&bd, back.get());
  const ZEM_RECT r = {0, 0, 1, 4};
  m.desc.owner = &m;
  imgxfer_transfer(&r, &r, &r, &bd, &r, &r, &m.desc);
  std::vector<ZEM_COLOR> out;
  for (int x = 0; x < 4; ++x) out.push_back(test::rgb_of(pixel(back, x, 0)));
  return out;
}

TEST(Transfer, EveryPairOfKindsConverts) {
  const std::vector<ZEM_COLOR> want(kColours, kColours + 4);
  std::vector<Map> sources = all_maps();
  for (Map& s : sources) {
    fill(s);
    // The map must survive the trip through RGB32 before it serves as a source; going on with a
    // bad one would only repeat the failure for every destination.
    ASSERT_EQ(colours_of(s), want) << s.name;
    // New maps for each source start from 0x77 bytes again, so the result of an earlier pair
    // cannot satisfy the check.
    std::vector<Map> destinations = all_maps();
    for (Map& d : destinations) {
      d.desc.owner = &d;
      const ZEM_RECT r = {0, 0, 1, 4};
      imgxfer_transfer(&r, &r, &r, &d.desc, &r, &r, &s.desc);
      EXPECT_EQ(colours_of(d), want) << s.name << " into " << d.name;
    }
  }
}

TEST(Transfer, ChannelDestinationsKeepTheirFourthByte) {
  std::vector<Map> maps = all_maps();
  Map& s = maps[0];
  Map& d = maps[6];
  fill(s);
  std::fill(d.bytes.begin(), d.bytes.end(), 0x77);
  d.desc.owner = &d;
  const ZEM_RECT r = {0, 0, 1, 4};
  imgxfer_transfer(&r, &r, &r, &d.desc, &r, &r, &s.desc);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(d.bytes[4 * x], 0x77) << x;
}

}  // namespace

namespace {

// Rounds of transfers through a colour table of the seed's own; gives the indexes of every round.
std::vector<uint8_t> rounds_of_transfers(int seed) {
  std::vector<uint8_t> out;
  for (int round = 0; round < 40; ++round) {
    // Widths run from 20 to 49 over nine rows, so at least 180 pixels move, well above the 48 that
    // still get an exact search. The seed fills the red byte of pixels and table alike, so the two
    // seeds work with different tables.
    const int w = 20 + (seed + round) % 30;
    Image s = make_image(IMAGE_FMT_RGB32, w, 9, [seed, round](int x, int y) {
      return ZEM_COLOR(seed << 16 | (((x * 9 + y + round) << 4) & 0xFFFF));
    });
    Image d = make_image(IMAGE_FMT_INDEXED8, w, 9);
    zemv_image_set_ncolors(d.get(), 256);
    for (int i = 0; i < 256; ++i)
      zemv_image_set_clut(d.get(), int16_t(i), ZEM_COLOR(seed << 16 | i * 0x0101));
    transfer(d, s, {0, 0, 9, int16_t(w)}, {0, 0, 9, int16_t(w)});
    out.insert(out.end(), d->pixels, d->pixels + 9 * d->stride);
  }
  return out;
}

TEST(Transfer, ThreadsTransferAtOnceWithTheirOwnState) {
  // The expected indexes are made on this thread before the others start. If the threads shared
  // the state built for a colour table, one could get indexes meant for the other's.
  const std::vector<uint8_t> want1 = rounds_of_transfers(0x40), want2 = rounds_of_transfers(0x80);
  std::vector<uint8_t> got1, got2;
  std::thread one([&] { got1 = rounds_of_transfers(0x40); }), two([&] { got2 = rounds_of_transfers(0x80); });
  // Both joins must precede the comparisons, since the threads write got1 and got2 by reference.
  one.join();
  two.join();
  EXPECT_EQ(got1, want1);
  EXPECT_EQ(got2, want2);
}

}  // namespace
