// Pictures on the memory display: recording into a white bitmap of the rectangle, drawing it again,
// its memory block and the picture rebuilt from one.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/pictures/pictures.h"
#include "graphics/pixmaps/pixmaps.h"
#include "tests/graphics/drawing/drawing_support.h"
#include "tests/support/reports.h"
#include "zem/pict.h"
#include "zem/pmap.h"

namespace zem {
namespace {

using test::DrawWindow;

// Tests pictures in both directions: drawing calls recorded between open and close, and memory
// blocks turned into pictures and locked back into blocks. A recording test draws with box in
// window coordinates, closes the recording, then reads the picture's bitmap with picture_pixel and
// the window with at, since the same call must reach one and not the other. The block tests build
// their input with make_block and take the expected colours from block_pixel, which repeats the
// same formula. The last test puts an image, a pixmap and a picture into one window. This constant
// equals the colour DrawWindow's constructor fills with, so it marks untouched pixels.
constexpr ZEM_COLOR kBackground = 0x102030;

// Fills toolkit rectangle r of the object with colour, its outline included, as any drawing call draws.
void box(WINDOW object, const ZEM_RECT& r, ZEM_COLOR colour) {
  // Brush and pen share the colour, so outline and inside can't be told apart and a single pixel
  // anywhere in r is enough to check. Both tools stay set on the object afterwards.
  const CBRUSH brush{PAT_SOLID, colour};
  const CPEN pen{1, PAT_SOLID, LINE_SOLID, colour};
  zemk_dwin_set_cbrush(object, &brush);
  zemk_dwin_set_cpen(object, &pen);
  // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
  // on.
  ASSERT_TRUE(zemk_dwin_draw_rect(object, &r));
}

// The picture handle is itself a bitmap handle. Coordinates count from the picture's own top left
// corner, so window point (h, v) is found at (h - left, v - top) of the recorded rectangle. The
// bitmap must be selected in no space, so call this after the recording is closed.
ZEM_COLOR picture_pixel(PICTURE picture, int h, int v) {
  return test::bitmap_pixel(static_cast<HBITMAP>(picture), h, v);
}

TEST(Picture, RecordsIntoAWhiteBitmapOfItsRectangleAndThenTheWindowDrawsAgain) {
  DrawWindow window(240, 130);
  test::Reports log;
  // The fields run top, left, bottom, right, with bottom and right exclusive: 220 - 20 = 200
  // pixels wide and 110 - 10 = 100 high.
  const ZEM_RECT r{10, 20, 110, 220};
  ASSERT_TRUE(zemk_dwin_open_pict(window, &r));
  box(window, {10, 20, 11, 220}, 0xFF0000);  // the picture's top row
  // In the picture this box starts at column 100 - 20 = 80 and row 50 - 10 = 40, and ends with
  // column 99 and row 49.
  box(window, {50, 100, 60, 120}, 0x0000FF);
  EXPECT_EQ(window.at(25, 10), kBackground) << "recorded drawing stays out of the window";
  EXPECT_EQ(window.at(105, 55), kBackground);
  const PICTURE picture = zemk_dwin_close_pict(window);
  ASSERT_NE(picture, 0u);
  EXPECT_FALSE(window.w->recording);
  BITMAPINFOHEADER2 header{};
  // A cbFix of 16 covers the fields up to cBitCount and asks for no more than those.
  header.cbFix = 16;
  ASSERT_TRUE(GpiQueryBitmapInfoHeader(static_cast<HBITMAP>(picture), &header));
  EXPECT_EQ(header.cx, 200u);
  EXPECT_EQ(header.cy, 100u);
  // Steps of 7 end at column 196, so the last column, 199, gets a check of its own below.
  for (int h = 0; h < 200; h += 7) EXPECT_EQ(picture_pixel(picture, h, 0), 0xFF0000u) << h;
  EXPECT_EQ(picture_pixel(picture, 199, 0), 0xFF0000u);
  EXPECT_EQ(picture_pixel(picture, 80, 40), 0x0000FFu);
  EXPECT_EQ(picture_pixel(picture, 99, 49), 0x0000FFu);
  // One pixel past the blue box in both directions, which pins its exclusive bottom and right
  // edges.
  EXPECT_EQ(picture_pixel(picture, 100, 50), 0xFFFFFFu);
  EXPECT_EQ(picture_pixel(picture, 0, 1), 0xFFFFFFu);
  EXPECT_EQ(picture_pixel(picture, 199, 99), 0xFFFFFFu);

  box(window, {0, 0, 5, 5}, 0x00FF00);
  EXPECT_EQ(window.at(2, 2), 0x00FF00u) << "after the close the window is drawn into again";

  // Drawn again elsewhere.
  const ZEM_RECT again{20, 30, 120, 230};
  // The target has the recorded size, so nothing is stretched and picture pixel (h, v) appears at
  // window (h + 30, v + 20): the blue box moves from (80, 40) to (110, 60).
  zemk_dwin_draw_pict(window, picture, &again);
  EXPECT_EQ(window.at(30, 20), 0xFF0000u);
  EXPECT_EQ(window.at(229, 20), 0xFF0000u);
  EXPECT_EQ(window.at(110, 60), 0x0000FFu);
  EXPECT_EQ(window.at(129, 69), 0x0000FFu);
  // The picture's white replaces the window's background: pixels nobody drew on are copied too,
  // not left out as transparent.
  EXPECT_EQ(window.at(130, 70), 0xFFFFFFu);
  // Column 230 and row 120 are the first ones outside the target; the window is 240 by 130 so that
  // both can be read.
  EXPECT_EQ(window.at(230, 20), kBackground);
  EXPECT_EQ(window.at(30, 120), kBackground);
  EXPECT_TRUE(log.empty()) << testing::PrintToString(log.reports());

  EXPECT_TRUE(zemk_pict_is_valid(picture));
  zemk_pict_destroy(picture);
  EXPECT_FALSE(zemk_pict_is_valid(picture));
  EXPECT_FALSE(zemk_pict_is_valid(0));
}

// Another window drawn in between takes the recording's space; the next drawing gets a new one that
// still records into the picture, at the same place.
TEST(Picture, KeepsRecordingWhenAnotherWindowDrawsMeanwhile) {
  DrawWindow window(60, 40);
  const ZEM_RECT r{10, 20, 30, 50};
  ASSERT_TRUE(zemk_dwin_open_pict(window, &r));
  box(window, {10, 20, 12, 22}, 0xFF0000);
  test::Reports log;
  {
    // The inner scope destroys the other window, and releases its space, before recording goes on.
    DrawWindow other(20, 10);
    box(other, {0, 0, 5, 5}, 0x00FF00);
  }
  // Less the rectangle's origin this is columns 28 and 29, rows 18 and 19 of a 30 by 20 bitmap. If
  // the new space lost that offset, the box would fall outside the bitmap and pixel (29, 19) would
  // stay white.
  box(window, {28, 48, 30, 50}, 0x0000FF);  // the picture's bottom right corner
  const PICTURE picture = zemk_dwin_close_pict(window);
  EXPECT_TRUE(log.empty()) << testing::PrintToString(log.reports());
  EXPECT_EQ(picture_pixel(picture, 0, 0), 0xFF0000u);
  EXPECT_EQ(picture_pixel(picture, 29, 19), 0x0000FFu);
  EXPECT_EQ(picture_pixel(picture, 27, 17), 0xFFFFFFu);
  EXPECT_EQ(window.at(49, 29), kBackground);
  zemk_pict_destroy(picture);
}

TEST(Picture, IsNotDrawnIntoAWindowThatRecords) {
  DrawWindow window(40, 20);
  const ZEM_RECT r{0, 0, 10, 10};
  ASSERT_TRUE(zemk_dwin_open_pict(window, &r));
  box(window, r, 0xFF0000);
  const PICTURE first = zemk_dwin_close_pict(window);
  ASSERT_TRUE(zemk_dwin_open_pict(window, &r));
  // The log starts after the second open, so the single report counted below can come only from
  // the refused draw.
  test::Reports log;
  const ZEM_RECT all{0, 0, 20, 40};
  zemk_dwin_draw_pict(window, first, &all);
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.last().report(), (test::SeenReport{0x72D7B4, SEV_ERROR, "ppict", 517}));
  const PICTURE second = zemk_dwin_close_pict(window);
  EXPECT_EQ(window.at(5, 5), kBackground);
  // The first picture is red all over, so white here shows that the refused draw did not reach the
  // recording either.
  EXPECT_EQ(picture_pixel(second, 5, 5), 0xFFFFFFu);
  zemk_pict_destroy(first);
  zemk_pict_destroy(second);
}

TEST(Picture, AFailedOpenLeavesTheWindowNotRecording) {
  DrawWindow window(40, 20);
  test::Reports log;
  // Bottom lies above top and right lies left of left, so the rectangle has no valid size for a
  // bitmap.
  const ZEM_RECT reversed{10, 10, 5, 5};
  EXPECT_FALSE(zemk_dwin_open_pict(window, &reversed));
  EXPECT_EQ(log.last().id, 0x72D7ABu);
  EXPECT_FALSE(window.w->recording);
  EXPECT_EQ(window.w->bitmap, 0u);
  // Drawing must still reach the window itself, which the recording flag and the bitmap field
  // alone would not prove.
  box(window, {0, 0, 5, 5}, 0x00FF00);
  EXPECT_EQ(window.at(2, 2), 0x00FF00u);
}

// A recording opened inside a paint keeps the paint's space aside; closing it takes that space back.
TEST(Picture, RecordedInsideAPaintGivesThePaintItsSpaceBack) {
  DrawWindow window(40, 20);
  RECTL update{};
  // WinBeginPaint clips its space to the update region. Without this call there would be nothing
  // to update, and the blue box drawn after the close would be clipped away.
  WinInvalidateRect(window.w->client, nullptr, FALSE);
  const HPS paint = WinBeginPaint(window.w->client, 0, &update);
  // Setting these two fields by hand puts the window in the state of a running paint, with the
  // paint's space as its drawing space.
  window.w->draw_ps = paint;
  window.w->in_paint = TRUE;
  const ZEM_RECT r{0, 0, 10, 10};
  ASSERT_TRUE(zemk_dwin_open_pict(window, &r));
  EXPECT_EQ(window.w->record_ps, paint);
  box(window, r, 0xFF0000);
  const PICTURE picture = zemk_dwin_close_pict(window);
  EXPECT_EQ(window.w->draw_ps, paint);
  EXPECT_EQ(window.w->record_ps, 0u);
  EXPECT_EQ(picture_pixel(picture, 5, 5), 0xFF0000u);
  box(window, {0, 20, 10, 30}, 0x0000FF);
  // Both fields are reset before WinEndPaint ends the space; otherwise the window's destructor
  // would release the record with a dead handle still in draw_ps.
  window.w->in_paint = FALSE;
  window.w->draw_ps = 0;
  WinEndPaint(paint);
  EXPECT_EQ(window.at(25, 5), 0x0000FFu);
  EXPECT_EQ(window.at(5, 5), kBackground);
  zemk_pict_destroy(picture);
}

// A block of cx × cy pixels of a depth with a grey ramp as its colour table and pixel (x, y) holding
// index (x + y) modulo the table's size.
std::vector<uint8_t> make_block(uint32_t cx, uint32_t cy, uint16_t bits) {
  const uint32_t table = PICT_BLOCK_TABLE_SIZE(1, bits);
  // Rows are padded to a multiple of four bytes: 10 pixels take 12 bytes at 8 bits, 32 at 24 bits,
  // 8 at 4 bits and 4 at 1 bit.
  const uint32_t row = PICT_BLOCK_ROW_SIZE(cx, bits);
  // The vector starts zeroed, and the code below relies on it: indices are ORed into the bytes,
  // and the row padding and the rest of the header are left at zero.
  std::vector<uint8_t> bytes(PICT_BLOCK_TABLE_OFFSET + table + row * cy);
  auto* block = reinterpret_cast<PICT_BLOCK*>(bytes.data());
  block->cbFix = 16;
  block->cx = cx;
  block->cy = cy;
  block->cPlanes = 1;
  block->cBitCount = bits;
  // Four bytes per entry give 2, 16 or 256 entries, and none at 24 bits, so that depth must not
  // reach the modulo below.
  const uint32_t entries = table / 4;
  auto* rgb = reinterpret_cast<PICT_RGB*>(bytes.data() + PICT_BLOCK_TABLE_OFFSET);
  for (uint32_t i = 0; i < entries; ++i) {
    const auto grey = static_cast<uint8_t>(entries > 1 ? i * 255 / (entries - 1) : 0);
    // The three channels differ on purpose of the check: at 4 bits index 3 gives 51, 25 and 204,
    // so swapped channels show up as a wrong colour.
    rgb[i] = PICT_RGB{grey, static_cast<uint8_t>(grey / 2), static_cast<uint8_t>(255 - grey), 0};
  }
  uint8_t* bitsp = bytes.data() + PICT_BLOCK_TABLE_OFFSET + table;
  for (uint32_t y = 0; y < cy; ++y) {
    uint8_t* line = bitsp + row * (cy - 1 - y);  // rows bottom-up
    for (uint32_t x = 0; x < cx; ++x) {
      if (bits == 24) {
        // Bytes go blue, green, red. With the sizes used here nothing wraps: the largest blue is
        // 36 * 7 = 252.
        line[3 * x] = static_cast<uint8_t>(x * 7);
        line[3 * x + 1] = static_cast<uint8_t>(y * 50);
        line[3 * x + 2] = static_cast<uint8_t>(x + y);
        continue;
      }
      const uint32_t index = (x + y) % entries;
      const uint32_t bit = x * bits;
      // The leftmost pixel takes the highest bits of a byte. At 4 bits, x = 3 starts at bit 12, so
      // it goes into byte 1 shifted by 8 - 4 - 4 = 0, the low half.
      line[bit / 8] |= static_cast<uint8_t>(index << (8 - bits - bit % 8));
    }
  }
  return bytes;
}

// Works out the colour make_block meant for (x, y), from the top, without reading the stored rows;
// only depth and table come from the block. Change the pattern in one function and the other must
// follow.
ZEM_COLOR block_pixel(const std::vector<uint8_t>& bytes, uint32_t x, uint32_t y) {
  const auto* block = reinterpret_cast<const PICT_BLOCK*>(bytes.data());
  if (block->cBitCount == 24)
    return static_cast<ZEM_COLOR>(((x + y) & 0xFF) << 16 | ((y * 50) & 0xFF) << 8 | ((x * 7) & 0xFF));
  const uint32_t entries = PICT_BLOCK_TABLE_SIZE(1, block->cBitCount) / 4;
  const auto* rgb = reinterpret_cast<const PICT_RGB*>(bytes.data() + PICT_BLOCK_TABLE_OFFSET);
  const PICT_RGB& c = rgb[(x + y) % entries];
  return static_cast<ZEM_COLOR>(c.red << 16 | c.green << 8 | c.blue);
}

TEST(PictureBlock, HasTheSizeOfItsDepthAndSurvivesLockAndCreate) {
  struct Case {
    uint16_t bits;
    uint32_t size;
  };
  // Each size is header, table and three padded rows: at 8 bits 64 + 256 * 4 + 3 * 12 = 1124
  // bytes.
  for (const Case c :
       {Case{8, 64 + 1024 + 36}, Case{24, 64 + 0 + 96}, Case{1, 64 + 8 + 12}, Case{4, 64 + 64 + 24}}) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits");
    const std::vector<uint8_t> made = make_block(10, 3, c.bits);
    test::Reports log;
    ZEM_RECT rect{};
    const PICTURE picture = zemk_pict_create(reinterpret_cast<const PICT_BLOCK*>(made.data()),
                                             static_cast<uint32_t>(made.size()), &rect);
    ASSERT_NE(picture, 0u);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.bottom, 3);
    EXPECT_EQ(rect.right, 10);
    uint32_t size = 0;
    const PICT_BLOCK* locked = zemk_pict_lock(picture, &size);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(size, c.size);
    ASSERT_EQ(size, made.size());
    // Only the first 16 header bytes are compared; bytes 16 to 63 may differ. The second
    // comparison starts at 64 and includes the row padding, which therefore has to come back as
    // zeros.
    EXPECT_EQ(std::memcmp(locked, made.data(), 16), 0);
    EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(locked) + 64, made.data() + 64, size - 64), 0)
        << "table and bits come back as they went in";
    // The new picture is built straight from the locked memory, so the unlock has to wait until
    // after this call.
    const PICTURE again = zemk_pict_create(locked, 0, nullptr);  // 0: the size is not given
    zemk_pict_unlock(picture);
    ASSERT_NE(again, 0u);
    for (uint32_t x = 0; x < 10; ++x)
      EXPECT_EQ(picture_pixel(again, static_cast<int>(x), 1), block_pixel(made, x, 1)) << x;
    EXPECT_TRUE(log.empty());
    zemk_pict_destroy(again);
    zemk_pict_destroy(picture);
  }
}

TEST(PictureBlock, ABlockShorterThanItsHeaderSaysIsRefused) {
  const std::vector<uint8_t> made = make_block(10, 3, 8);
  const auto* block = reinterpret_cast<const PICT_BLOCK*>(made.data());
  test::Reports log;
  // The sizes stop after the short header, after the full header, after the colour table, and one
  // byte before the end of the last row.
  for (const uint32_t size : {16u, 64u, 64u + 1024u, static_cast<uint32_t>(made.size()) - 1}) {
    EXPECT_EQ(zemk_pict_create(block, size, nullptr), 0u) << size;
    EXPECT_EQ(log.last().id, 0x1260003u);
  }
  std::vector<uint8_t> huge = made;
  // A row would now take 0x80000000 bytes and three rows more than 32 bits can hold, so a size
  // that wrapped around could look small enough to fit.
  reinterpret_cast<PICT_BLOCK*>(huge.data())->cx = 0x7FFFFFFF;
  EXPECT_EQ(zemk_pict_create(reinterpret_cast<const PICT_BLOCK*>(huge.data()),
                             static_cast<uint32_t>(huge.size()), nullptr),
            0u);
}

// Only the first 16 bytes of the header count: what the rest of it holds changes nothing.
TEST(PictureBlock, WordsBeyondTheFirstSixteenBytesOfTheHeaderChangeNothing) {
  struct Word {
    size_t offset;
    uint32_t value;
  };
  const std::vector<Word> rows[] = {
      {{0, 0x0C0C0C0A}, {32, 0x98989898}},  // a colour count that is negative as an int
      {{0, 0xFFFF}, {32, 2}},               // fewer colours than the bits use
      {{0, 64}, {32, 0xFFFFFFFF}, {16, 1}},
  };
  const std::vector<uint8_t> made = make_block(10, 3, 8);
  test::Reports log;
  for (const std::vector<Word>& words : rows) {
    SCOPED_TRACE(testing::Message() << "cbFix " << words[0].value);
    std::vector<uint8_t> odd = made;
    for (const Word& w : words) std::memcpy(odd.data() + w.offset, &w.value, sizeof w.value);
    const PICTURE picture = zemk_pict_create(reinterpret_cast<const PICT_BLOCK*>(odd.data()),
                                             static_cast<uint32_t>(odd.size()), nullptr);
    ASSERT_NE(picture, 0u);
    // Row 1 uses indices 1 to 10, beyond the two colours that one of the headers claims. The
    // expected colours come from the unaltered block.
    for (uint32_t x = 0; x < 10; ++x)
      EXPECT_EQ(picture_pixel(picture, static_cast<int>(x), 1), block_pixel(made, x, 1)) << x;
    zemk_pict_destroy(picture);
  }
  EXPECT_TRUE(log.empty());
}

TEST(PictureBlock, OnlyOneIsLockedAndDestroyingFreesIt) {
  const std::vector<uint8_t> made = make_block(4, 2, 24);
  const PICTURE a = zemk_pict_create(reinterpret_cast<const PICT_BLOCK*>(made.data()), 0, nullptr);
  const PICTURE b = zemk_pict_create(reinterpret_cast<const PICT_BLOCK*>(made.data()), 0, nullptr);
  test::Reports log;
  EXPECT_EQ(zemk_pict_lock(0, nullptr), nullptr);
  ASSERT_NE(zemk_pict_lock(a, nullptr), nullptr);
  EXPECT_NE(zemk_pict_lock(b, nullptr), nullptr);
  // The count covers all three locks: asking for picture 0 returns null silently, the first lock
  // is silent, and the second reports yet still returns a block.
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.last().report(), (test::SeenReport{0x34764B, SEV_FATAL, "ppict", 747}));
  testing::internal::CaptureStderr();
  zemk_pict_destroy(a);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Picture still locked."), std::string::npos);
  EXPECT_FALSE(zemk_pict_is_valid(a));
  log.clear();
  EXPECT_NE(zemk_pict_lock(b, nullptr), nullptr);
  EXPECT_TRUE(log.empty()) << "the destroy freed the locked block";
  zemk_pict_unlock(0);
  zemk_pict_destroy(b);
}

// Through the bits, bitmaps of every depth come out as they do blitted.
TEST(PictureBits, DrawBitmapsOfEveryDepthAsTheBlitDoes) {
  // A width of 37 leaves padding in the rows at each depth, for example 111 bytes padded to 112 at
  // 24 bits.
  for (const uint16_t bits : {1, 4, 8, 24}) {
    SCOPED_TRACE(testing::Message() << bits << " bits");
    const std::vector<uint8_t> made = make_block(37, 5, bits);
    const PICTURE picture = zemk_pict_create(reinterpret_cast<const PICT_BLOCK*>(made.data()), 0, nullptr);
    ASSERT_NE(picture, 0u);
    DrawWindow window(80, 10);
    HPS ps = 0;
    ASSERT_TRUE(pm_ps_acquire(window, nullptr, &ps, nullptr));
    // The target corners come first, in PM coordinates and inclusive, then the source with an
    // exclusive upper corner. PM rows 5 to 9 of a window 10 high are toolkit rows 0 to 4.
    const POINTL points[4] = {{0, 5}, {36, 9}, {0, 0}, {37, 5}};
    test::Reports log;
    EXPECT_TRUE(pm_bitmap_draw_bits(window, ps, static_cast<HBITMAP>(picture), points, ROP_SRCCOPY));
    pm_ps_release(window, FALSE);
    const ZEM_RECT beside{0, 40, 5, 77};
    zemk_dwin_draw_pict(window, picture, &beside);
    EXPECT_TRUE(log.empty());
    for (int v = 0; v < 5; ++v)
      for (int h = 0; h < 37; ++h) {
        ASSERT_EQ(window.at(h, v), block_pixel(made, static_cast<uint32_t>(h), static_cast<uint32_t>(v)))
            << h << ", " << v;
        ASSERT_EQ(window.at(40 + h, v), window.at(h, v)) << h << ", " << v;
      }
    zemk_pict_destroy(picture);
  }
}

}  // namespace
}  // namespace zem

namespace zem {
namespace {

// One window with all three: an image 1:1, a pixmap stretched threefold and a picture replayed twice
// as large. The screenshot is left in the test's temporary folder for a person to look at.
TEST(DrawingScene, ShowsAnImageAStretchedPixmapAndAReplayedPicture) {
  DrawWindow window(330, 130);
  window.fill(0xF0F0F0);
  ZEM_IMAGE* image = zemv_image_create(IMAGE_FMT_RGB32, 100, 100, 0);
  // Red rises from 0 to 255 from left to right and green from top to bottom, over a constant blue
  // of 0x80, so a flipped or shifted image changes the corner pixels.
  for (int16_t y = 0; y < 100; ++y)
    for (int16_t x = 0; x < 100; ++x)
      zemv_image_set_pixel(image, x, y,
                           static_cast<ZEM_COLOR>((x * 255 / 99) << 16 | (y * 255 / 99) << 8 | 0x80));
  const ZEM_RECT image_rect{15, 10, 115, 110};
  const ZEM_RECT whole{0, 0, 100, 100};
  zemk_dwin_draw_image(window, image, &image_rect, &whole);
  zemv_image_destroy(image);

  WINDOW pixmap = zemk_pmap_create(window, 0, 30, 30, 0);
  for (int16_t row = 0; row < 3; ++row)
    for (int16_t column = 0; column < 3; ++column)
      box(pixmap,
          {static_cast<int16_t>(10 * row), static_cast<int16_t>(10 * column),
           static_cast<int16_t>(10 * row + 10), static_cast<int16_t>(10 * column + 10)},
          (row + column) % 2 ? 0x2040C0 : 0xFFD020);
  // 90 by 90 pixels for a pixmap of 30 by 30, so each cell of 10 pixels becomes 30 wide.
  const ZEM_RECT pixmap_rect{20, 120, 110, 210};
  const ZEM_RECT pixmap_whole{0, 0, 30, 30};
  zemk_dwin_draw_pmap(window, pixmap, &pixmap_rect, &pixmap_whole);
  pmap_destroy(pixmap);

  const ZEM_RECT recorded{0, 0, 50, 50};
  ASSERT_TRUE(zemk_dwin_open_pict(window, &recorded));
  box(window, {5, 5, 45, 45}, 0xC02020);
  box(window, {15, 15, 35, 35}, 0xFFFFFF);
  const PICTURE picture = zemk_dwin_close_pict(window);
  const ZEM_RECT replay{15, 220, 115, 320};
  zemk_dwin_draw_pict(window, picture, &replay);
  zemk_pict_destroy(picture);

  EXPECT_EQ(window.at(10, 15), 0x000080u);
  EXPECT_EQ(window.at(109, 114), 0xFFFF80u);
  EXPECT_EQ(window.at(125, 25), 0xFFD020u);
  EXPECT_EQ(window.at(155, 25), 0x2040C0u);
  // Halving the offset from the target's corner gives the picture pixel: (230 - 220) / 2 and (25 -
  // 15) / 2 make (5, 5), the first red one. The next check lands on (25, 25), in the white centre.
  EXPECT_EQ(window.at(230, 25), 0xC02020u);
  EXPECT_EQ(window.at(270, 65), 0xFFFFFFu);
  EXPECT_EQ(window.at(5, 5), 0xF0F0F0u) << "the picture left the window as it was";
  const std::string path = ::testing::TempDir() + "zem_drawing_scene.png";
  EXPECT_TRUE(pm_test_save_png(window.w->client, path.c_str()));
}

}  // namespace
}  // namespace zem
