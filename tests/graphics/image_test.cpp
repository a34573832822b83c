/*
 * Checks the image object through its C interface: row layout, pixel access per format, clipping,
 * colour table, resolution and the failing paths of the readers. Images that can be made come from
 * make_image as an owning Image, while tests of bad formats and null streams call
 * zemv_image_create and must destroy the result themselves. Failures are observed through a
 * Reports log that has to exist before the failing call, and the report's id, unit and source line
 * are then compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/images/images.h"
#include "support/images.h"
#include "support/reports.h"

namespace {

using test::Image;
using test::make_image;
using test::pixel;

// A stride is the row's bits rounded up to whole groups of four bytes. Ten indexed pixels take 10
// bytes and get 12; 33 mono pixels take 5 bytes and get 8, while 32 fit exactly in 4. Width 0
// still has a stride of 4. The widest row, 32767 * 4 = 131068, no longer fits in 16 bits.
TEST(Images, RowsAreAlignedToFourBytesAndMayExceedSixteenBits) {
  struct Case {
    IMAGE_FORMAT format;
    int width, height;
    int32_t stride;
  } cases[] = {
      {IMAGE_FMT_INDEXED8, 10, 3, 12},   {IMAGE_FMT_RGB32, 3, 2, 12},         {IMAGE_FMT_MONO1, 33, 1, 8},
      {IMAGE_FMT_MONO1, 32, 1, 4},       {IMAGE_FMT_INDEXED8, 0, 5, 4},       {IMAGE_FMT_MONO1, 0, 0, 4},
      {IMAGE_FMT_RGB32, 8192, 2, 32768}, {IMAGE_FMT_RGB32, 32767, 1, 131068},
  };
  for (const Case& c : cases) {
    Image image = make_image(c.format, c.width, c.height);
    ASSERT_TRUE(image) << c.width;
    EXPECT_EQ(image->stride, c.stride) << c.format << " " << c.width;
    // Row 1 exists only from a height of 2 on, so the distance between scanlines is not asked of
    // the flatter cases.
    if (c.height > 1) {
      EXPECT_EQ(zemv_image_get_scanline(image.get(), 1) - zemv_image_get_scanline(image.get(), 0), c.stride);
    }
  }
}

TEST(Images, NegativeSizesAreRefused) {
  EXPECT_EQ(zemv_image_create(IMAGE_FMT_RGB32, -1, 4, 0), nullptr);
  EXPECT_EQ(zemv_image_create(IMAGE_FMT_INDEXED8, 4, -4, 0), nullptr);
}

TEST(Images, NewImagesHoldBlackAndWhiteAndZeroPixels) {
  Image indexed = make_image(IMAGE_FMT_INDEXED8, 5, 3);
  EXPECT_EQ(zemv_image_get_ncolors(indexed.get()), 2);
  EXPECT_EQ(zemv_image_get_clut(indexed.get(), 0), 0x000000u);
  EXPECT_EQ(zemv_image_get_clut(indexed.get(), 1), 0xFFFFFFu);
  // Entry 2 lies beyond the two colours in use and carries the unused marker, not a colour.
  EXPECT_EQ(zemv_image_get_clut(indexed.get(), 2), COLOR_UNUSED);
  EXPECT_EQ(image_get_clut_ptr(indexed.get()), indexed->clut);
  for (IMAGE_FORMAT f : {IMAGE_FMT_RGB32, IMAGE_FMT_MONO1}) {
    Image other = make_image(f, 5, 3);
    EXPECT_EQ(zemv_image_get_ncolors(other.get()), 0);
    EXPECT_EQ(zemv_image_get_clut(other.get(), 1), 0u);
    EXPECT_EQ(image_get_clut_ptr(other.get()), nullptr);
    // Column 4 is the last of the five. Mono pixels come back as the standard colours COLOR_BLACK
    // and COLOR_WHITE, so only the colour channels are compared.
    for (int y = 0; y < 3; ++y) EXPECT_EQ(test::rgb_of(pixel(other, 4, y)), 0u);
  }
}

TEST(Images, UnknownFormatsAreReportedAsFatal) {
  zem::test::Reports log;
  // An unknown format still yields an object. It is not valid, but it exists and has to be
  // destroyed below.
  ZEM_IMAGE* image = zemv_image_create(7, 4, 2, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(log.last().id, 0x34E774u);
  EXPECT_EQ(log.last().severity, SEV_FATAL);
  EXPECT_EQ(image->clut, nullptr);
  EXPECT_FALSE(zemv_image_is_valid(image));
  EXPECT_EQ(zemv_image_get_pixel(image, 0, 0), 0u);
  EXPECT_EQ(log.last().id, 0x34E777u);
  zemv_image_set_pixel(image, 0, 0, 0xFFFFFF);
  EXPECT_EQ(log.last().id, 0x34E776u);
  // A copy from or into it is reported once and then left alone.
  Image other = make_image(IMAGE_FMT_RGB32, 40, 2, [](int, int) { return 0x123456u; });
  // ZEM_RECT lists top, left, bottom, right, so this covers the whole 40 by 2 image.
  const ZEM_RECT r = {0, 0, 2, 40};
  // The unknown image is once the source and once the destination; each transfer must add exactly
  // one report, not one per row or pixel.
  for (const bool from : {true, false}) {
    const size_t before = log.seen.size();
    zemv_image_transfer(from ? other.get() : image, from ? image : other.get(), &r, &r);
    ASSERT_EQ(log.seen.size(), before + 1);
    EXPECT_EQ(log.last().id, 0x1250001u);
    EXPECT_EQ(log.last().unit, "vimgxfer");
  }
  // The last pixel keeps its colour, so the transfer out of the unknown image wrote nothing here.
  EXPECT_EQ(test::rgb_of(pixel(other, 39, 1)), 0x123456u);
  // Destroying also looks at the format and reports it, so the log must still be alive here.
  zemv_image_destroy(image);
  EXPECT_EQ(log.last().id, 0x34E775u);
  EXPECT_EQ(log.last().line, 381);
}

// Mono packs eight pixels to a byte with the leftmost in the highest bit: pixel 0 sets 0x80 of
// byte 0, and pixel 9 sets 0x40 of byte 1. The limit between black and white lies just above
// 0x808080, which still turns black, while 0x808081 turns white.
TEST(Images, PixelsOfEachFormat) {
  Image mono = make_image(IMAGE_FMT_MONO1, 16, 1);
  zemv_image_set_pixel(mono.get(), 0, 0, 0x808081);
  zemv_image_set_pixel(mono.get(), 9, 0, 0x808081);
  zemv_image_set_pixel(mono.get(), 1, 0, 0x808080);
  EXPECT_EQ(mono->pixels[0], 0x80);
  EXPECT_EQ(mono->pixels[1], 0x40);
  EXPECT_EQ(pixel(mono, 0, 0), COLOR_WHITE);
  EXPECT_EQ(pixel(mono, 1, 0), COLOR_BLACK);

  Image rgb = make_image(IMAGE_FMT_RGB32, 2, 1);
  zemv_image_set_pixel(rgb.get(), 1, 0, COLOR_WHITE);
  EXPECT_EQ(pixel(rgb, 1, 0), COLOR_WHITE);

  // An indexed image stores the index of the nearer table entry. 0x7F is 127 from black and 128
  // from white, so it gets index 0; 0x80 is the other way round and gets 1. The same 0x808080 is
  // black in a mono image.
  Image indexed = make_image(IMAGE_FMT_INDEXED8, 2, 1);
  zemv_image_set_pixel(indexed.get(), 0, 0, 0x7F7F7F);
  zemv_image_set_pixel(indexed.get(), 1, 0, 0x808080);
  EXPECT_EQ(indexed->pixels[0], 0);
  EXPECT_EQ(indexed->pixels[1], 1);
  EXPECT_EQ(pixel(indexed, 1, 0), 0xFFFFFFu);
}

TEST(Images, PositionsInsideTheImage) {
  Image image = make_image(IMAGE_FMT_INDEXED8, 4, 3);
  EXPECT_TRUE(zemv_image_is_valid(image.get()));
  EXPECT_FALSE(zemv_image_is_valid(nullptr));
  EXPECT_TRUE(zemv_image_is_valid_pos(image.get(), 3, 2));
  // Width and height themselves are the first positions outside. The first element spells out its
  // type so that the braces after it can be converted to the same pair.
  for (auto [x, y] : {std::pair{4, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
    EXPECT_FALSE(zemv_image_is_valid_pos(image.get(), int16_t(x), int16_t(y))) << x << "," << y;
  }
  EXPECT_FALSE(zemv_image_is_valid_pos(nullptr, 0, 0));
}

TEST(Images, FillIsClippedToTheImage) {
  for (IMAGE_FORMAT f : {IMAGE_FMT_INDEXED8, IMAGE_FMT_RGB32, IMAGE_FMT_MONO1}) {
    Image image = make_image(f, 10, 4);
    // Top -5, left 7, bottom 2, right 40: after clipping to 10 by 4, rows 0 and 1 and columns 7 to
    // 9 remain. The bottom edge is exclusive, so row 2 stays black.
    const ZEM_RECT rect = {-5, 7, 2, 40};
    zemv_image_fill_rect(image.get(), 0xFFFFFF, &rect);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 10; ++x) {
        const bool inside = y < 2 && x >= 7;
        EXPECT_EQ(test::rgb_of(pixel(image, x, y)), inside ? 0xFFFFFFu : 0u) << f << " " << x << "," << y;
      }
    }
    // This rectangle ends above row 0 although its columns span the image, so clipping leaves
    // nothing to fill.
    const ZEM_RECT outside = {-10, -10, -1, 50};
    zemv_image_fill_rect(image.get(), 0xFFFFFF, &outside);
    EXPECT_EQ(test::rgb_of(pixel(image, 0, 3)), 0u);
  }
}

// The table has room for 256 entries whatever the number in use: entry 255 can be set while the
// count is still 2. Indexes 256 and -1 are dropped on writing and read as 0.
TEST(Images, ColourTableAccessOutsideTheTableIsIgnored) {
  Image image = make_image(IMAGE_FMT_INDEXED8, 1, 1);
  zemv_image_set_clut(image.get(), 255, 0x123456);
  EXPECT_EQ(zemv_image_get_clut(image.get(), 255), 0x123456u);
  zemv_image_set_clut(image.get(), 256, 0x654321);
  zemv_image_set_clut(image.get(), -1, 0x654321);
  EXPECT_EQ(zemv_image_get_clut(image.get(), 256), 0u);
  EXPECT_EQ(zemv_image_get_clut(image.get(), -1), 0u);
  zemv_image_set_ncolors(image.get(), 256);
  EXPECT_EQ(zemv_image_get_ncolors(image.get()), 256);
  // A count outside the table is ignored and not clamped, so after 257 and -3 the earlier 256
  // stands.
  zemv_image_set_ncolors(image.get(), 257);
  zemv_image_set_ncolors(image.get(), -3);
  EXPECT_EQ(zemv_image_get_ncolors(image.get()), 256);
}

TEST(Images, ResolutionsAndDimensionsAreKept) {
  Image image = make_image(IMAGE_FMT_RGB32, 7, 9);
  int16_t w, h;
  zemv_image_get_dimensions(image.get(), &w, &h);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 9);
  EXPECT_EQ(zemv_image_get_format(image.get()), IMAGE_FMT_RGB32);
  // Starting from -1 shows that the getter really writes the zeros of a new image.
  int32_t hr = -1, vr = -1;
  zemv_image_get_resolution(image.get(), &hr, &vr);
  EXPECT_EQ(hr, 0);
  EXPECT_EQ(vr, 0);
  zemv_image_set_resolution(image.get(), 2835, 1417);
  zemv_image_get_resolution(image.get(), &hr, &vr);
  EXPECT_EQ(hr, 2835);
  EXPECT_EQ(vr, 1417);
  // Seven pixels of four bytes give 28. A null image counts as having no row bytes.
  EXPECT_EQ(image_get_row_bytes(image.get()), 28);
  EXPECT_EQ(image_get_row_bytes(nullptr), 0);
}

TEST(Images, ReadingAFileOfNoKnownFormatOrNoFile) {
  const std::string dir = testing::TempDir();
  const std::string text = dir + "zem_not_an_image.txt";
  FILE* f = std::fopen(text.c_str(), "w");
  std::fputs("just some words\nand more\n", f);
  std::fclose(f);
  {
    zem::test::Reports log;
    EXPECT_EQ(zemv_image_read(text.c_str()), nullptr);
    EXPECT_EQ(log.last().id, 0x520000u);
    EXPECT_EQ(log.last().line, 829);
    EXPECT_EQ(log.last().unit, "vimage");
  }
  const std::string missing = dir + "zem_no_such_file.bmp";
  // All five readers report a missing file under the same id, so the source line is what tells
  // which of them failed.
  struct Reader {
    ZEM_IMAGE* (*read)(const char*);
    int line;
  } readers[] = {{zemv_image_read, 825},
                 {zemv_image_read_bmp_from_fn, 862},
                 {zemv_image_read_macpict_from_fn, 942},
                 {zemv_image_read_xbm_from_fn, 1023},
                 {zemv_image_read_xpm_from_fn, 1105}};
  for (const Reader& r : readers) {
    // A fresh log for each reader keeps an earlier report from passing for this one's.
    zem::test::Reports log;
    EXPECT_EQ(r.read(missing.c_str()), nullptr);
    EXPECT_EQ(log.last().id, 0x1530001u);
    EXPECT_EQ(log.last().line, r.line);
  }
  std::remove(text.c_str());
}

// The picture entry points answer with null or false and stay silent, even for a file that is open
// and holds data.
TEST(Images, PicturesAreNeitherReadNorWritten) {
  FILE* f = std::tmpfile();
  std::fputs("PICT", f);
  std::rewind(f);
  zem::test::Reports log;
  EXPECT_EQ(zemv_image_read_macpict_from_fp(f), nullptr);
  Image image = make_image(IMAGE_FMT_RGB32, 1, 1);
  EXPECT_FALSE(zemv_image_write_macpict(image.get(), nullptr));
  EXPECT_EQ(zemv_image_read_macpict(nullptr), nullptr);
  EXPECT_TRUE(log.empty());
  std::fclose(f);
}

}  // namespace

TEST(Images, DestroyingNullIsHarmless) {
  zemv_image_destroy(nullptr);  // as a reader's NULL is handed on: no crash
}

TEST(Images, StreamThatCouldNotBeMadeIsReadAndWrittenAsAFailure) {
  // A stream constructor gives NULL when memory runs out; the call it is handed to then fails.
  zem::ErrorFrame frame;
  // The handler has to be in place before the first failing call. It is popped with the frame at
  // the end of the test.
  frame.push(zem::swallow_report);
  EXPECT_EQ(zemv_image_read_bmp(nullptr), nullptr);
  EXPECT_EQ(zemv_image_read_xbm(nullptr), nullptr);
  EXPECT_EQ(zemv_image_read_xpm(nullptr), nullptr);
  // The image itself is good, so the failed write can only come from the null stream. Writing does
  // not take the image over, hence the destroy after it.
  ZEM_IMAGE* image = zemv_image_create(IMAGE_FMT_RGB32, 4, 4, 0);
  EXPECT_FALSE(zemv_image_write_winbmp(image, nullptr));
  zemv_image_destroy(image);
}
