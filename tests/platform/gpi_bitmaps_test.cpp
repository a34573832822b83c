// Bitmaps keep their bits at every depth, convert between depths, load from resources and stretch.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/windows/paint_target.h"
#include "pm/resources.h"
#include "tests/platform/gpi_support.h"

namespace {

using namespace gpi_test;

// A header with room for a full colour table at byte 64.
struct Info {
  // The buffer starts zeroed and has 256 entries at any depth. A query passes 0 by 0, as it needs
  // just the depth and fills in the size itself.
  explicit Info(int width, int height, int bit_count) : bytes(sizeof(BITMAPINFO2) + 256 * sizeof(RGB2)) {
    *reinterpret_cast<BITMAPINFOHEADER2*>(bytes.data()) = header_of(width, height, bit_count);
  }
  // The pointer leads into the vector, so it holds while this object lives and its bytes are not
  // resized.
  BITMAPINFO2* get() { return reinterpret_cast<BITMAPINFO2*>(bytes.data()); }
  std::vector<BYTE> bytes;
};

// Makes the same pseudo-random bits on every run, then clears those that carry no pixel, so that a
// bitmap read back can be compared byte for byte.
std::vector<BYTE> some_bits(int width, int height, int bit_count) {
  std::vector<BYTE> bits(PM_BITMAP_ROW_SIZE(width, bit_count) * height);
  uint32_t v = 7;
  // The top byte of the 32-bit state is taken, as the low bits of such a generator repeat after
  // short periods.
  for (BYTE& b : bits) b = static_cast<BYTE>((v = v * 1664525 + 1013904223) >> 24);
  // Padding at the end of each row is not kept.
  const size_t row = PM_BITMAP_ROW_SIZE(width, bit_count),
               used = (static_cast<size_t>(width) * bit_count + 7) / 8;
  for (int y = 0; y < height; ++y) std::fill(bits.begin() + y * row + used, bits.begin() + (y + 1) * row, 0);
  if (bit_count == 32) {
    for (size_t i = 3; i < bits.size(); i += 4) bits[i] = 0;  // the unused byte of each pixel
  }
  // The last used byte may be only partly pixels, which fill it from the high bit down. With 13
  // pixels of 1 bit, 13 % 8 = 5 bits count and the mask is 0xF8; with 4 bits, 52 % 8 = 4 gives
  // 0xF0.
  if (bit_count * width % 8) {
    for (int y = 0; y < height; ++y)
      bits[y * row + used - 1] &= static_cast<BYTE>(0xFF << (8 - bit_count * width % 8));
  }
  return bits;
}

class GpiBitmapDepth : public ::testing::TestWithParam<int> {};

TEST_P(GpiBitmapDepth, BitsReadBackAsTheyWereGiven) {
  // An odd width brings in the row edge cases: 13 pixels take 2 of 4 bytes at 1 bit, 7 of 8 at 4
  // bits, 13 of 16 at 8 bits and 39 of 40 at 24 bits.
  const int depth = GetParam(), width = 13, height = 7;
  MemoryPs m(4, 4);
  Info in(width, height, depth);
  // Depths 24 and 32 have no colour table, so the loop does not run for them. The fourth byte
  // stays 0 because the tables are compared whole further down.
  for (int i = 0; i < (depth <= 8 ? 1 << depth : 0); ++i) {
    in.get()->argbColor[i] = {static_cast<BYTE>(i * 3), static_cast<BYTE>(255 - i),
                              static_cast<BYTE>(i * 7 + 1), 0};
  }
  const std::vector<BYTE> bits = some_bits(width, height, depth);
  const BITMAPINFOHEADER2 h = header_of(width, height, depth);
  const HBITMAP hbm = GpiCreateBitmap(m.ps(), &h, CBM_INIT, bits.data(), in.get());
  ASSERT_NE(hbm, 0u);
  BITMAPINFOHEADER2 query{};
  // 16 bytes are the short header, which ends with cBitCount; cbFix tells the call how much of the
  // structure it may fill.
  query.cbFix = 16;
  ASSERT_TRUE(GpiQueryBitmapInfoHeader(hbm, &query));
  EXPECT_EQ(query.cx, 13u);
  EXPECT_EQ(query.cBitCount, depth);

  MemoryPs reader(1, 1);
  // The bits are read through the space that has the bitmap selected, so the size of the reader's
  // own 1 by 1 bitmap does not matter.
  GpiSetBitmap(reader.ps(), hbm);
  Info out(0, 0, depth);
  // Even with the short header size, cbImage and cclrUsed behind it are expected to be filled, and
  // the table still to start at argbColor.
  out.get()->cbFix = 16;
  // The 0xAA filling shows up any byte the query leaves alone: the padding too has to come back as
  // zeros.
  std::vector<BYTE> back(bits.size(), 0xAA);
  ASSERT_EQ(GpiQueryBitmapBits(reader.ps(), 0, height, back.data(), out.get()), height);
  EXPECT_EQ(back, bits);
  EXPECT_EQ(out.get()->cx, 13u);
  EXPECT_EQ(out.get()->cy, 7u);
  EXPECT_EQ(out.get()->cbImage, bits.size());
  EXPECT_EQ(out.get()->cclrUsed, depth <= 8 ? 1u << depth : 0u);
  if (depth <= 8) {
    // Four bytes an entry times 2 to the depth: 8 bytes at 1 bit, 1024 at 8 bits.
    EXPECT_EQ(std::memcmp(&out.get()->argbColor[0], &in.get()->argbColor[0], 4u << depth), 0);
  }
  // PM does not delete a bitmap that is still selected, so it is taken out of the space first.
  GpiSetBitmap(reader.ps(), 0);
  EXPECT_TRUE(GpiDeleteBitmap(hbm));
  EXPECT_FALSE(GpiQueryBitmapParameters(hbm, nullptr)) << "a deleted bitmap is stale";
}

INSTANTIATE_TEST_SUITE_P(, GpiBitmapDepth, ::testing::Values(1, 4, 8, 24, 32));

TEST(GpiBitmaps, QueryConvertsToOtherDepths) {
  MemoryPs m(8, 2);
  m.fill(0xFFFFFF);
  GpiSetColor(m.ps(), 0x000000);
  move(m.ps(), 0, 0);
  // The box includes its corner, so it covers columns 0 to 3 of both rows and leaves columns 4 to
  // 7 white.
  const POINTL corner{3, 1};
  GpiBox(m.ps(), DRO_FILL, &corner, 0, 0);

  Info one(0, 0, 1);
  BYTE mono[8] = {};
  ASSERT_EQ(GpiQueryBitmapBits(m.ps(), 0, 2, mono, one.get()), 2);
  EXPECT_EQ(one.get()->cbImage, 8u);
  EXPECT_EQ(one.get()->cclrUsed, 2u);
  // Either order of the two table entries is accepted. The leftmost pixel is the high bit, so
  // black as index 0 gives 0000 1111 and black as index 1 gives 1111 0000.
  const int black = one.get()->argbColor[0].bRed == 0 ? 0 : 1;
  EXPECT_EQ(mono[0], black ? 0xF0 : 0x0F) << "the left four pixels are black";
  EXPECT_EQ(mono[4], mono[0]);

  Info rgb(0, 0, 24);
  BYTE wide[2 * 24] = {};
  // Five rows are asked for from row 1 of a two-row bitmap. One is returned, and cbImage counts
  // that row alone: 8 pixels of 3 bytes.
  ASSERT_EQ(GpiQueryBitmapBits(m.ps(), 1, 5, wide, rgb.get()), 1) << "only the rows there are";
  EXPECT_EQ(rgb.get()->cbImage, 24u);
  EXPECT_EQ(wide[0], 0);
  EXPECT_EQ(wide[3 * 4], 0xFF);

  Info eight(0, 0, 8);
  // Black is not in this palette: the drawn pixels must go to the nearest entry, 0x102030 at index
  // 0, and the white ones to index 1.
  const ULONG colours[2] = {0x102030, 0xFFFFFF};
  const HPAL pal = GpiCreatePalette(0, 0, LCOLF_CONSECRGB, 2, colours);
  GpiSelectPalette(m.ps(), pal);
  BYTE indexed[16] = {};
  ASSERT_EQ(GpiQueryBitmapBits(m.ps(), 0, 2, indexed, eight.get()), 2);
  EXPECT_EQ(eight.get()->cclrUsed, 2u) << "the table is the palette's";
  EXPECT_EQ(indexed[0], 0);
  EXPECT_EQ(indexed[7], 1);
  GpiSelectPalette(m.ps(), 0);
  EXPECT_TRUE(GpiDeletePalette(pal));
}

// A header from outside may claim any number of colours: no more than its depth holds are read.
TEST(GpiBitmaps, AColourCountBeyondTheDepthTakesTheDepthsTable) {
  // As 32-bit byte counts, 0x80000000 entries of 4 bytes wrap to 0 and 0xFFFFFFFF to 0xFFFFFFFC,
  // while 300 is just above the 256 that 8 bits can index.
  for (const ULONG claimed : {0x80000000u, 0xFFFFFFFFu, 300u}) {
    SCOPED_TRACE(claimed);
    MemoryPs m(4, 4);
    Info in(3, 2, 8);
    // The full header size makes cclrUsed part of what is handed in; a 16-byte header would end
    // before it.
    in.get()->cbFix = sizeof(BITMAPINFOHEADER2);
    in.get()->cclrUsed = claimed;
    for (int i = 0; i < 256; ++i)
      in.get()->argbColor[i] = {static_cast<BYTE>(i), 0, static_cast<BYTE>(255 - i), 0};
    const std::vector<BYTE> bits = some_bits(3, 2, 8);
    const HBITMAP hbm = GpiCreateBitmap(m.ps(), reinterpret_cast<BITMAPINFOHEADER2*>(in.get()), CBM_INIT,
                                        bits.data(), in.get());
    ASSERT_NE(hbm, 0u);
    MemoryPs reader(1, 1);
    GpiSetBitmap(reader.ps(), hbm);
    Info out(0, 0, 8);
    out.get()->cbFix = 16;
    std::vector<BYTE> back(bits.size());
    ASSERT_EQ(GpiQueryBitmapBits(reader.ps(), 0, 2, back.data(), out.get()), 2);
    EXPECT_EQ(back, bits);
    EXPECT_EQ(out.get()->cclrUsed, 256u);
    EXPECT_EQ(std::memcmp(&out.get()->argbColor[0], &in.get()->argbColor[0], 1024), 0);
    GpiSetBitmap(reader.ps(), 0);
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
  }
}

TEST(GpiBitmaps, StretchedBlitsScaleToTheNearestPixel) {
  MemoryPs source(2, 2), target(8, 8);
  source.set_pixels({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  target.fill(0);
  // The target rectangle comes first, then the source, both without their upper right edge: {8, 8}
  // covers pixels 0 to 7. Each source pixel becomes a block of 4 by 4, hence the 16 counted below.
  const POINTL points[4] = {{0, 0}, {8, 8}, {0, 0}, {2, 2}};
  ASSERT_EQ(GpiBitBlt(target.ps(), source.ps(), 4, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_EQ(target.count(0xFF0000), 16);
  EXPECT_EQ(target.pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(target.pixel(7, 0), 0x00FF00u);
  EXPECT_EQ(target.pixel(0, 7), 0x0000FFu);
  EXPECT_EQ(target.pixel(7, 7), 0xFFFFFFu);
}

TEST(GpiBitmaps, LoadFromResourcesAtNaturalOrGivenSize) {
  // A 2 × 2 four-bit bitmap of two colours: the resource form has its table at byte 64.
  std::vector<BYTE> resource(64 + 16 * 4 + 2 * 4, 0);
  BITMAPINFOHEADER2 h = header_of(2, 2, 4);
  h.cbFix = 16;
  std::memcpy(resource.data(), &h, sizeof h);
  // RGB2 holds blue, green, red in that order, so red has its 255 in the third byte.
  const RGB2 red{0, 0, 255, 0}, blue{255, 0, 0, 0};
  std::memcpy(&resource[64], &red, 4);
  std::memcpy(&resource[68], &blue, 4);
  // The data follows 64 bytes of header and 16 entries of 4 bytes, at byte 128, with 4 bytes a
  // row. The high half of a byte is the left pixel.
  resource[128] = 0x01;  // bottom row: red, blue
  resource[132] = 0x10;  // top row: blue, red
  // The platform keeps the entries and reads the data where it lies, until the table is removed.
  const PM_RESOURCE installed[] = {{RT_BITMAP, 77, resource.data(), static_cast<ULONG>(resource.size())}};
  ASSERT_TRUE(pm_resources_install(installed, 1));

  MemoryPs m(4, 4);
  EXPECT_EQ(GpiLoadBitmap(m.ps(), 0, 78, 0, 0), 0u) << "no such resource";
  const HBITMAP natural = GpiLoadBitmap(m.ps(), 0, 77, 0, 0);
  ASSERT_NE(natural, 0u);
  BITMAPINFOHEADER2 q{};
  q.cbFix = 64;
  ASSERT_TRUE(GpiQueryBitmapParameters(natural, &q));
  EXPECT_EQ(q.cx, 2u);
  EXPECT_EQ(q.cBitCount, 4);
  // Unlike GpiBitBlt, this call includes the target's upper right corner: {1, 1} means 2 by 2
  // pixels, the same size as the source rectangle ending before {2, 2}.
  const POINTL points[4] = {{0, 0}, {1, 1}, {0, 0}, {2, 2}};
  m.fill(0);
  ASSERT_EQ(GpiWCBitBlt(m.ps(), natural, 4, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_EQ(m.pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(m.pixel(1, 0), 0x0000FFu);
  EXPECT_EQ(m.pixel(0, 1), 0x0000FFu);

  const HBITMAP stretched = GpiLoadBitmap(m.ps(), 0, 77, 4, 6);
  ASSERT_TRUE(GpiQueryBitmapParameters(stretched, &q));
  EXPECT_EQ(q.cx, 4u);
  EXPECT_EQ(q.cy, 6u);
  EXPECT_TRUE(GpiDeleteBitmap(natural));
  EXPECT_TRUE(GpiDeleteBitmap(stretched));
  pm_resources_remove(installed);
}

TEST(GpiBitmaps, SelectionIsExclusiveAndDimensionsAreKept) {
  MemoryPs a(4, 4), b(4, 4);
  EXPECT_EQ(GpiSetBitmap(b.ps(), a.bitmap()), HBM_ERROR) << "selected in another presentation space";
  SIZEL size{0, 0};
  ASSERT_TRUE(GpiQueryBitmapDimension(a.bitmap(), &size));
  // The dimension is a value stored beside the bitmap, not its size in pixels: it is 0 for this 4
  // by 4 bitmap until set.
  EXPECT_EQ(size.cx, 0);
  const SIZEL set{40, 30};
  ASSERT_TRUE(GpiSetBitmapDimension(a.bitmap(), &set));
  GpiQueryBitmapDimension(a.bitmap(), &size);
  EXPECT_EQ(size.cy, 30);
  LONG formats[2] = {};
  ASSERT_TRUE(GpiQueryDeviceBitmapFormats(a.ps(), 2, formats));
  EXPECT_EQ(formats[0], 1);
  EXPECT_EQ(formats[1], 24);
  const BITMAPINFOHEADER2 bad = header_of(4, 4, 5);
  EXPECT_EQ(GpiCreateBitmap(a.ps(), &bad, 0, nullptr, nullptr), 0u);
  // One row would take 300,000 bytes and the whole bitmap 30 billion, more than 32 bits can count.
  const BITMAPINFOHEADER2 huge = header_of(100000, 100000, 24);
  EXPECT_EQ(GpiCreateBitmap(a.ps(), &huge, 0, nullptr, nullptr), 0u);
}

TEST(GpiDevice, MemoryContextsAnswerTheDisplaysCapabilities) {
  MemoryPs m(4, 4);
  LONG caps[CAPS_COUNT] = {};
  ASSERT_TRUE(DevQueryCaps(m.dc(), 0, CAPS_COUNT, caps));
  EXPECT_EQ(caps[CAPS_COLORS], 16777216);
  EXPECT_EQ(caps[CAPS_HORIZONTAL_FONT_RES], 96);
  EXPECT_EQ(caps[CAPS_VERTICAL_FONT_RES], 96);
  EXPECT_EQ(caps[CAPS_RASTER_CAPS] & CAPS_RASTER_FONTS, 0);
  EXPECT_GT(caps[CAPS_WIDTH], 0);
  // Pixels per metre: 96 to the inch divided by 0.0254 is 3779.5, rounded up.
  EXPECT_EQ(caps[CAPS_HORIZONTAL_RESOLUTION], 3780);
  LONG one = -5;
  // Two values from the last index on would run past the end. The call must refuse the whole range
  // and leave the array untouched.
  EXPECT_FALSE(DevQueryCaps(m.dc(), CAPS_COUNT - 1, 2, &one));
  EXPECT_EQ(one, -5);
  EXPECT_EQ(GpiQueryDevice(m.ps()), m.dc());
  EXPECT_EQ(DevOpenDC(0, OD_QUEUED, "*", 0, nullptr, 0), DEV_ERROR) << "printers belong to the print service";
  const SIZEL page{0, 0};
  EXPECT_EQ(GpiCreatePS(0, m.dc(), &page, PU_PELS | GPIA_ASSOC), 0u) << "one presentation space a context";
}

}  // namespace

namespace {

using namespace gpi_test;

// Each thread draws in spaces of its own while the others make and end theirs in the shared tables.
TEST(GpiThreads, SpacesOfManyThreadsDrawApart) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 50; ++i) {
        MemoryPs m(16, 16);
        m.fill(0xFFFFFF);
        // The colours run from 1 to 200 without a repeat across threads, so a pixel drawn by
        // another thread, or left white, lowers the count.
        const uint32_t colour = static_cast<uint32_t>(t * 50 + i + 1);
        GpiSetColor(m.ps(), static_cast<LONG>(colour));
        move(m.ps(), 0, 0);
        const POINTL corner{15, 15};
        GpiBox(m.ps(), DRO_FILL, &corner, 0, 0);
        if (m.count(colour) != 256) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace

namespace {

using namespace gpi_test;

TEST(GpiBmpFiles, BitmapsPassAsBmpBytesBothWays) {
  MemoryPs m(5, 3);
  m.set_pixels({0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x102030, 0x405060, 0x708090, 0xA0B0C0,
                0xD0E0F0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000});
  std::string bmp;
  ASSERT_TRUE(pm::win::gpi_bitmap_to_bmp(m.bitmap(), bmp));
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(bmp.size(), 14u + 40u + 16u * 3u);
  const HBITMAP back = pm::win::gpi_bitmap_from_bmp(bmp);
  ASSERT_NE(back, 0u);
  MemoryPs reader(1, 1);
  GpiSetBitmap(reader.ps(), back);
  std::vector<uint32_t> pixels(15);
  Info info(5, 3, 32);
  // A 32-bit pixel lies in memory as blue, green, red, unused, which a little-endian machine reads
  // as 0xRRGGBB, the form pixels() gives.
  ASSERT_EQ(GpiQueryBitmapBits(reader.ps(), 0, 3, reinterpret_cast<BYTE*>(pixels.data()), info.get()), 3);
  EXPECT_EQ(pixels, m.pixels());
  GpiSetBitmap(reader.ps(), 0);
  GpiDeleteBitmap(back);

  EXPECT_EQ(pm::win::gpi_bitmap_from_bmp(std::string_view(bmp).substr(0, bmp.size() - 1)), 0u)
      << "rows cut short";
  EXPECT_EQ(pm::win::gpi_bitmap_from_bmp("BM"), 0u);
  std::string huge = bmp;
  // Bytes 18 to 21 are the width, low byte first: it becomes 0x7FFFFFFF, whose row size no longer
  // fits in 32 bits.
  huge[18] = '\xFF', huge[19] = '\xFF', huge[20] = '\xFF', huge[21] = '\x7F';
  EXPECT_EQ(pm::win::gpi_bitmap_from_bmp(huge), 0u);
  EXPECT_FALSE(pm::win::gpi_bitmap_to_bmp(back, bmp)) << "a deleted bitmap is stale";
}

TEST(GpiBmpFiles, TopDownIndexedFilesRead) {
  // Two rows of two 8-bit pixels, the top row first (negative height), with a two-colour table.
  std::string bmp = std::string("BM") + std::string(12, '\0');
  // Writes n bytes, lowest first, and grows the string as needed; header fields that are skipped
  // stay zero.
  auto put = [&bmp](size_t at, uint32_t v, int n) {
    if (bmp.size() < at + n) bmp.resize(at + n, '\0');
    for (int i = 0; i < n; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // The pixel data starts after the file header, the info header and two table entries, at byte
  // 62.
  put(10, 14 + 40 + 8, 4);
  put(14, 40, 4);
  put(18, 2, 4);
  put(22, static_cast<uint32_t>(-2), 4);
  put(26, 1, 2);
  put(28, 8, 2);
  put(46, 2, 4);
  put(54, 0xFF0000, 4);  // index 0 red
  put(58, 0x0000FF, 4);  // index 1 blue
  // Low byte first, 0x0100 is stored as 00 01 00 00: index 0, index 1 and two bytes of padding.
  put(62, 0x0100, 4);    // top row: red, blue
  put(66, 0x0001, 4);    // bottom row: blue, red
  const HBITMAP hbm = pm::win::gpi_bitmap_from_bmp(bmp);
  ASSERT_NE(hbm, 0u);
  MemoryPs reader(1, 1);
  GpiSetBitmap(reader.ps(), hbm);
  uint32_t pixels[4] = {};
  Info info(2, 2, 32);
  ASSERT_EQ(GpiQueryBitmapBits(reader.ps(), 0, 2, reinterpret_cast<BYTE*>(pixels), info.get()), 2);
  // The query returns the bottom row first, so the file's second row must come out ahead of its
  // first.
  EXPECT_EQ(pixels[0], 0x0000FFu) << "bottom left";
  EXPECT_EQ(pixels[1], 0xFF0000u);
  EXPECT_EQ(pixels[2], 0xFF0000u) << "top left";
  EXPECT_EQ(pixels[3], 0x0000FFu);
  GpiSetBitmap(reader.ps(), 0);
  GpiDeleteBitmap(hbm);
}

}  // namespace
