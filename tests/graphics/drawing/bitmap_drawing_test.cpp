// Images and pixmaps drawn into windows on the memory display, read back pixel by pixel: where they
// land, how they scale, the raster operation of each draw mode, and the clip.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/pixmaps/pixmaps.h"
#include "tests/graphics/drawing/drawing_support.h"
#include "tests/support/reports.h"
#include "zem/pmap.h"
#include "zem/rect.h"

namespace zem {
namespace {

using test::block_colour;
using test::DrawWindow;

// Tests that never call fill() rely on a new DrawWindow already showing this colour.
constexpr ZEM_COLOR kBackground = 0x102030;

// Owns the image and destroys it at the end of the scope, so pass it on through the conversion and
// do not copy it.
struct Image {
  ZEM_IMAGE* image;
  Image(int columns, int rows, int block_w, int block_h)
      : image(test::block_image(columns, rows, block_w, block_h)) {}
  ~Image() { zemv_image_destroy(image); }
  operator ZEM_IMAGE*() const { return image; }
};

// Checks that the blocks of a columns × rows block picture fill d exactly: every pixel whose block is
// not in doubt (away from the edges between blocks) has its block's colour, everything outside d of
// the window's area is the background.
void expect_blocks(const DrawWindow& window, const ZEM_RECT& d, int columns, int rows, int cx, int cy) {
  // Needs d to be at least one pixel per block, and its sides to be multiples of columns and rows.
  // For 80 pixels and 4 columns, bw is 20.
  const int bw = (d.right - d.left) / columns, bh = (d.bottom - d.top) / rows;
  for (int v = 0; v < cy; ++v) {
    for (int h = 0; h < cx; ++h) {
      const ZEM_COLOR shown = window.at(h, v);
      if (h < d.left || h >= d.right || v < d.top || v >= d.bottom) {
        ASSERT_EQ(shown, kBackground) << "outside the destination at " << h << ", " << v;
        continue;
      }
      const int bx = (h - d.left) % bw, by = (v - d.top) % bh;
      // One pixel on each side of a block is left out, because scaling may put the boundary there.
      // With blocks of 20, offsets 0 and 19 are skipped and 1 to 18 checked. Blocks of 1 or 2
      // pixels are checked whole.
      const bool edge = (bw > 2 && (bx == 0 || bx == bw - 1)) || (bh > 2 && (by == 0 || by == bh - 1));
      if (edge) continue;
      ASSERT_EQ(shown, block_colour((h - d.left) / bw, (v - d.top) / bh)) << "at " << h << ", " << v;
    }
  }
}

// Whole, and from inside the image onto a destination that overhangs the window's top left corner.
TEST(DrawImage, LandsOneToOneExactlyOnItsDestination) {
  struct Case {
    ZEM_RECT d, s;
  };
  // ZEM_RECT lists top, left, bottom, right, so the first destination is 15 high and 25 wide. In
  // the second, window pixel (0, 0) shows image pixel x = 0 + 5 + 1 = 6, y = 0 + 3 + 2 = 5.
  const Case cases[] = {{{7, 11, 22, 36}, {0, 0, 15, 25}}, {{-3, -5, 7, 15}, {2, 1, 12, 21}}};
  for (const Case& c : cases) {
    DrawWindow window(60, 40);
    Image image(25, 15, 1, 1);  // a colour of its own for every pixel
    for (int16_t y = 0; y < 15; ++y)
      for (int16_t x = 0; x < 25; ++x)
        zemv_image_set_pixel(image, x, y, static_cast<ZEM_COLOR>(x * 0x0A0000 + y * 0x000A00 + 0x37));
    test::Reports log;
    zemk_dwin_draw_image(window, image, &c.d, &c.s);
    for (int v = 0; v < 40; ++v)
      for (int h = 0; h < 60; ++h) {
        const bool in = h >= c.d.left && h < c.d.right && v >= c.d.top && v < c.d.bottom;
        const auto x = static_cast<int16_t>(h - c.d.left + c.s.left),
                   y = static_cast<int16_t>(v - c.d.top + c.s.top);
        // The image is asked only for pixels inside the destination, as x and y may lie outside it
        // elsewhere. The mask drops the byte above the 24 colour bits.
        ASSERT_EQ(window.at(h, v), in ? zemv_image_get_pixel(image, x, y) & 0xFFFFFF : kBackground)
            << h << ", " << v;
      }
    EXPECT_TRUE(log.empty());
  }
}

// Each way of scaling: enlarged by the platform, shrunk by the engine, and each along one axis.
TEST(DrawImage, FillsItsDestinationWhateverTheScale) {
  struct Case {
    int block_w, block_h;
    ZEM_RECT d;
  };
  const Case cases[] = {
      {2, 2, {4, 8, 44, 88}},    // 8 × 4 enlarged ten times
      {10, 10, {4, 8, 12, 24}},  // 80 × 40 shrunk to 16 × 8
      {10, 1, {4, 8, 44, 24}},   // 80 × 4: shrunk across, stretched down
      {1, 10, {4, 8, 12, 88}},   // 8 × 40: stretched across, shrunk down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "blocks " << c.block_w << " × " << c.block_h);
    DrawWindow window(100, 50);
    Image image(4, 2, c.block_w, c.block_h);
    // Height comes before width: the picture has 2 rows and 4 columns of blocks.
    const ZEM_RECT s{0, 0, static_cast<int16_t>(2 * c.block_h), static_cast<int16_t>(4 * c.block_w)};
    zemk_dwin_draw_image(window, image, &c.d, &s);
    expect_blocks(window, c.d, 4, 2, 100, 50);
  }
}

// Drawn partly outside the client area, the visible part is what a whole drawing shows there.
TEST(DrawImage, ADestinationPartlyOutsideShowsThePartOfTheWholeDrawing) {
  for (const int block : {1, 10}) {  // enlarged by the platform, shrunk by the engine
    SCOPED_TRACE(testing::Message() << "block " << block);
    Image image(5, 3, 3 * block, 3 * block);
    const ZEM_RECT s{0, 0, static_cast<int16_t>(9 * block), static_cast<int16_t>(15 * block)};
    // Ends at 75 across and 47 down, so it fits the 80 × 50 window and overhangs the 50 × 35 one
    // at the right and the bottom.
    const ZEM_RECT d{20, 30, 47, 75};  // 45 × 27
    std::vector<ZEM_COLOR> whole_pixels;
    {
      DrawWindow whole(80, 50);
      zemk_dwin_draw_image(whole, image, &d, &s);
      // Collected row by row from the top over the area of the smaller window, the order that the
      // comparison with pixels(50, 35) depends on.
      for (int v = 0; v < 35; ++v)
        for (int h = 0; h < 50; ++h) whole_pixels.push_back(whole.at(h, v));
    }
    DrawWindow cut(50, 35);
    zemk_dwin_draw_image(cut, image, &d, &s);
    EXPECT_EQ(cut.pixels(50, 35), whole_pixels);
  }
}

TEST(DrawImage, DrawsNothingOutsideTheClientAreaOrFromAnEmptySource) {
  DrawWindow window(30, 20);
  Image image(2, 2, 4, 4);
  const ZEM_RECT s{0, 0, 8, 8};
  // Each just touches the 30 × 20 client area from outside: below it, to its right, and at its top
  // left corner. Bottom and right are exclusive, so no pixel is shared.
  const ZEM_RECT outside[] = {{20, 0, 40, 10}, {0, 30, 8, 40}, {-10, -10, 0, 0}};
  test::Reports log;
  for (const ZEM_RECT& d : outside) zemk_dwin_draw_image(window, image, &d, &s);
  const ZEM_RECT d{0, 0, 20, 30};
  // One source has no width; the other has its bottom above its top.
  const ZEM_RECT empty[] = {{0, 0, 8, 0}, {4, 0, 0, 8}};
  for (const ZEM_RECT& e : empty) zemk_dwin_draw_image(window, image, &d, &e);
  for (const ZEM_COLOR c : window.pixels(30, 20)) ASSERT_EQ(c, kBackground);
  EXPECT_TRUE(log.empty());
}

TEST(DrawImage, IsCopiedWhateverTheDrawMode) {
  DrawWindow window(20, 10);
  Image image(1, 1, 4, 4);
  // Under a real XOR the second drawing would cancel the first and bring the background back, so
  // finding the block's colour after two drawings shows a plain copy.
  zemk_dwin_set_draw_mode(window, MODE_XOR);
  const ZEM_RECT r{0, 0, 4, 4};
  zemk_dwin_draw_image(window, image, &r, &r);
  zemk_dwin_draw_image(window, image, &r, &r);
  EXPECT_EQ(window.at(1, 1), block_colour(0, 0));
}

// Whatever the heap hands out, a source that overhangs the image shows black beyond it.
TEST(DrawImage, ASourceOverhangingTheImageShowsBlackBeyondIt) {
  test::TestHeap::run([] {
    DrawWindow window(40, 10);
    Image image(1, 1, 10, 10);
    const ZEM_RECT d{0, 0, 10, 20};
    const ZEM_RECT s{0, 0, 10, 20};
    // The flag is static and would outlast this window, so it is on just for the drawing and put
    // back right after it.
    test::TestHeap::noisy = true;
    zemk_dwin_draw_image(window, image, &d, &s);
    test::TestHeap::noisy = false;
    // The right half of the destination is painted black, not left as background, since the source
    // asks for 20 columns of an image that has 10.
    for (int h = 0; h < 20; ++h) EXPECT_EQ(window.at(h, 5), h < 10 ? block_colour(0, 0) : 0u) << h;
    EXPECT_EQ(window.at(20, 5), kBackground);
  });
}

// --- Pixmaps -----------------------------------------------------------------------------------------

struct Pixmap {
  // Zero if the creation failed; the destructor then has nothing to destroy.
  WINDOW w;
  Pixmap(WINDOW parent, int16_t cx, int16_t cy) : w(zemk_pmap_create(parent, 0, cx, cy, 0)) {}
  ~Pixmap() {
    if (w) pmap_destroy(w);
  }
  operator WINDOW() const { return w; }
  // Paints rectangle r of the pixmap in one colour.
  void fill(const ZEM_RECT& r, ZEM_COLOR colour) const {
    HPS ps = 0;
    pm_ps_acquire(w, nullptr, &ps, nullptr);
    const int32_t height = pm_ps_height(w);
    // Presentation Manager counts y upwards from the bottom, so top and bottom swap and are taken
    // from the height. With a height of 10, rows 0 to 4 from the top become y 6 to 10. The
    // presentation space must be released again after the fill.
    const RECTL pm{r.left, height - r.bottom, r.right, height - r.top};
    WinFillRect(ps, &pm, static_cast<LONG>(colour));
    pm_ps_release(w, FALSE);
  }
};

// The result of raster operation rop on source s and destination d, bit by bit.
ZEM_COLOR apply_rop(LONG rop, ZEM_COLOR s, ZEM_COLOR d) {
  ZEM_COLOR out = 0;
  for (int bit = 0; bit < 24; ++bit) {
    const int sb = (s >> bit) & 1, db = (d >> bit) & 1;
    // The source and destination bits pick one bit of rop. For 0x66, s = 1 and d = 0 read bit 2,
    // which is 1, while s = 1 and d = 1 read bit 3, which is 0: an exclusive or.
    out |= static_cast<ZEM_COLOR>((rop >> (2 * sb + db)) & 1) << bit;
  }
  return out;
}

TEST(DrawPixmap, CombinesWithTheWindowAsEachDrawModeSays) {
  // Indexed by draw mode and written out as numbers, so that renumbering the modes shows up here.
  const LONG expected_rops[8] = {0xCC, 0x88, 0x99, 0xBB, 0x33, 0x22, 0x66, 0xEE};
  DrawWindow window(20, 10);
  Pixmap pixmap(window, 4, 4);
  pixmap.fill({0, 0, 4, 4}, 0x3C5AF0);
  for (DRAW_MODE mode = 0; mode < 8; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    EXPECT_EQ(dwin_mode_to_rop(mode), expected_rops[mode]);
    // The operations combine with what is already there, so each mode has to start from the same
    // background. For 0x66 the result is 0x3C5AF0 ^ 0x102030 = 0x2C7AC0.
    window.fill(kBackground);
    zemk_dwin_set_draw_mode(window, mode);
    const ZEM_RECT d{2, 3, 6, 7};
    const ZEM_RECT s{0, 0, 4, 4};
    zemk_dwin_draw_pmap(window, pixmap, &d, &s);
    EXPECT_EQ(window.at(3, 3), apply_rop(expected_rops[mode], 0x3C5AF0, kBackground));
    EXPECT_EQ(window.at(7, 3), kBackground);
  }
  // A mode past the eight known ones falls back to a plain copy.
  EXPECT_EQ(dwin_mode_to_rop(8), ROP_SRCCOPY);
}

TEST(DrawPixmap, LandsOnItsDestinationAndStretches) {
  DrawWindow window(100, 50);
  Pixmap pixmap(window, 8, 4);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 2; ++r)
      pixmap.fill({static_cast<int16_t>(2 * r), static_cast<int16_t>(2 * c), static_cast<int16_t>(2 * r + 2),
                   static_cast<int16_t>(2 * c + 2)},
                  block_colour(c, r));
  const ZEM_RECT s{0, 0, 4, 8};
  // The first destination has the pixmap's own size, 8 × 4. Its blocks are 2 × 2, so expect_blocks
  // checks every pixel. The second enlarges it ten times.
  for (const ZEM_RECT d : {ZEM_RECT{5, 9, 9, 17}, ZEM_RECT{4, 8, 44, 88}}) {
    window.fill(kBackground);
    zemk_dwin_draw_pmap(window, pixmap, &d, &s);
    expect_blocks(window, d, 4, 2, 100, 50);
  }
}

// What lies beyond the pixmap is cut from the destination in proportion; nothing of a source outside it
// is drawn.
TEST(DrawPixmap, DrawsOnlyWhatThePixmapHas) {
  DrawWindow window(40, 20);
  Pixmap pixmap(window, 10, 10);
  pixmap.fill({0, 0, 10, 10}, 0x00FF00);
  test::Reports log;
  const ZEM_RECT d{0, 0, 10, 20};
  // The source is 20 wide and the pixmap 10, so the left half of the destination is drawn and the
  // rest keeps the background. An image drawn the same way would show black there.
  const ZEM_RECT overhang{0, 0, 10, 20};
  zemk_dwin_draw_pmap(window, pixmap, &d, &overhang);
  EXPECT_EQ(window.at(9, 5), 0x00FF00u);
  EXPECT_EQ(window.at(10, 5), kBackground);
  window.fill(kBackground);
  // Starts at column 12 of a pixmap that ends at 10.
  const ZEM_RECT beyond{0, 12, 10, 30};
  zemk_dwin_draw_pmap(window, pixmap, &d, &beyond);
  for (const ZEM_COLOR c : window.pixels(40, 20)) ASSERT_EQ(c, kBackground);
  EXPECT_TRUE(log.empty());
}

TEST(DrawPixmap, APixmapWithoutItsBitmapIsReported) {
  DrawWindow window(10, 10);
  Pixmap pixmap(window, 4, 4);
  // Takes the bitmap out of the window so that the drawing finds none. It goes back at the end, so
  // that the pixmap is whole again when its destructor runs.
  const HBITMAP bitmap = std::exchange(pixmap.w->bitmap, HBITMAP{0});
  test::Reports log;
  const ZEM_RECT r{0, 0, 4, 4};
  zemk_dwin_draw_pmap(window, pixmap, &r, &r);
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.last().report(), (test::SeenReport{0x72D93A, SEV_ERROR, "kdwin", 491}));
  pixmap.w->bitmap = bitmap;
}

// --- Clip ---------------------------------------------------------------------------------------------

TEST(Clip, HoldsForImagesAndPixmapsAlike) {
  DrawWindow window(40, 20);
  Pixmap pixmap(window, 40, 20);
  pixmap.fill({0, 0, 20, 40}, 0xFF0000);
  Image image(1, 1, 40, 20);
  const ZEM_RECT all{0, 0, 20, 40};
  const ZEM_RECT clip{5, 10, 15, 30};
  // Set once and kept for both passes: neither kind of drawing may reset it. It covers columns 10
  // to 29 and rows 5 to 14.
  zemk_dwin_set_clip(window, &clip);
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind ? "pixmap" : "image");
    window.fill(kBackground);
    if (kind)
      zemk_dwin_draw_pmap(window, pixmap, &all, &all);
    else
      zemk_dwin_draw_image(window, image, &all, &all);
    const ZEM_COLOR drawn = kind ? 0xFF0000 : block_colour(0, 0);
    for (int v = 0; v < 20; ++v)
      for (int h = 0; h < 40; ++h)
        ASSERT_EQ(window.at(h, v), h >= 10 && h < 30 && v >= 5 && v < 15 ? drawn : kBackground)
            << h << ", " << v;
  }
}

TEST(Clip, IsCutToTheNoClipRectangleAndReadsBackAsTheClientArea) {
  DrawWindow window(40, 20);
  ZEM_RECT out{};
  // Lies wholly beyond -25000, so nothing is left after the cut and it reads back as zeros.
  const ZEM_RECT far{-30000, -30000, -26000, -26000};
  zemk_dwin_set_clip(window, &far);
  EXPECT_EQ(std::memcmp(zemk_dwin_get_clip(window, &out), &(const ZEM_RECT&)ZEM_RECT{0, 0, 0, 0}, sizeof out),
            0);
  // Only the top and the right pass the limit of 25000; left 5 and bottom 10 come back unchanged.
  const ZEM_RECT wide{-26000, 5, 10, 26000};
  zemk_dwin_set_clip(window, &wide);
  zemk_dwin_get_clip(window, &out);
  EXPECT_EQ(out.top, -25000);
  EXPECT_EQ(out.left, 5);
  EXPECT_EQ(out.bottom, 10);
  EXPECT_EQ(out.right, 25000);
  // Null removes the clip, and the client area, 20 high and 40 wide, is reported in its place.
  zemk_dwin_set_clip(window, nullptr);
  zemk_dwin_get_clip(window, &out);
  EXPECT_EQ(out.top, 0);
  EXPECT_EQ(out.left, 0);
  EXPECT_EQ(out.bottom, 20);
  EXPECT_EQ(out.right, 40);
}

// --- Update and fonts ---------------------------------------------------------------------------------

TEST(Update, OutsidePaintingEveryRectangleNeedsDrawingAndDuringItOnlyThePaintedArea) {
  DrawWindow window(40, 20);
  const ZEM_RECT r{2, 3, 4, 5};
  const ZEM_RECT far{-20000, -20000, -19990, -19990};
  EXPECT_TRUE(zemk_dwin_is_update_needed(window, &r));
  EXPECT_TRUE(zemk_dwin_is_update_needed(window, &far));
  // Set by hand to stand for a paint in progress. RECTL is left, bottom, right, top with y
  // upwards, hence the subtraction from the height of 20.
  window.w->update_rect = RECTL{10, 20 - 15, 30, 20 - 5};  // toolkit {5, 10, 15, 30}
  EXPECT_FALSE(zemk_dwin_is_update_needed(window, &r));
  // Shares exactly one pixel with the painted area, column 29 of row 14. The next rectangle starts
  // at row 15, where that area ends, and shares none.
  const ZEM_RECT meets{14, 29, 30, 50};
  const ZEM_RECT touches{15, 0, 20, 40};
  EXPECT_TRUE(zemk_dwin_is_update_needed(window, &meets));
  EXPECT_FALSE(zemk_dwin_is_update_needed(window, &touches));
}

TEST(WindowFont, ACopyTakesEverythingAndChangesApartFromTheWindowsOwn) {
  DrawWindow window(40, 20);
  // FALSE hands out the window's own font, so the changes below act on the window. TRUE makes a
  // separate font that the caller has to destroy.
  ZEM_FONT* own = zemk_dwin_get_font(window, FALSE);
  ASSERT_EQ(own, window.w->font);
  zemv_font_set_family(own, "times");
  zemv_font_set_size(own, 14);
  ZEM_FONT* copy = zemk_dwin_get_font(window, TRUE);
  ASSERT_NE(copy, own);
  EXPECT_STREQ(zemv_font_get_family(copy), "times");
  EXPECT_EQ(zemv_font_get_size(copy), 14);
  EXPECT_EQ(copy->window, own->window);
  zemv_font_set_size(copy, 30);
  EXPECT_EQ(zemv_font_get_size(own), 14);
  zemv_font_destroy(copy);

  // Made without a window, so the last check shows that setting a font carries over family, style
  // and application data but not the window field. The test still owns this font and destroys it.
  ZEM_FONT* other = zemv_font_create();
  zemv_font_set_family(other, "courier");
  zemv_font_set_style(other, FONT_STYLE_BOLD);
  zemv_font_set_app_data(other, 77);
  zemv_dwin_set_font(window, other);
  EXPECT_STREQ(zemv_dwin_get_font_family(window), "courier");
  EXPECT_EQ(zemv_dwin_get_font_style(window), static_cast<uint32_t>(FONT_STYLE_BOLD));
  EXPECT_EQ(zemv_dwin_get_font_app_data(window), 77);
  EXPECT_EQ(window.w->font->window, window.w) << "the binding to the window stays";
  zemv_font_destroy(other);
}

}  // namespace
}  // namespace zem
