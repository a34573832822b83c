// Pixmaps on the memory display: a white bitmap of their own, drawn into like windows, read back into
// images, and gone after their destruction.
#include <gtest/gtest.h>

#include <string>

#include "graphics/palettes/palettes.h"
#include "graphics/pixmaps/pixmaps.h"
#include "tests/graphics/drawing/drawing_support.h"
#include "tests/support/reports.h"
#include "zem/palet.h"
#include "zem/pict.h"
#include "zem/pmap.h"
#include "zem/vobj.h"

namespace zem {
namespace {

using test::DrawWindow;

// Checks that a pixmap starts white, accepts drawing like a window, keeps its contents when it
// loses the drawing space, and can be copied into images. The tests draw through this helper,
// whose rectangle is in PM coordinates with rows counted from the bottom, and read with
// bitmap_pixel, which counts from the top. A pixmap's bitmap is read only after pm_ps_release with
// TRUE, because it must be selected in no space. The last test makes allocations fail one after
// another to check that a failed creation cleans up.
void fill(WINDOW pixmap, const RECTL& pm, LONG colour) {
  HPS ps = 0;
  pm_ps_acquire(pixmap, nullptr, &ps, nullptr);
  WinFillRect(ps, &pm, colour);
  pm_ps_release(pixmap, FALSE);
}

// Releases the pixmap's space first, so the next drawing call has to prepare a new one. Each pixel
// read copies the whole bitmap again, so keep the sizes small.
bool all_white(WINDOW pixmap, int cx, int cy) {
  pm_ps_release(pixmap, TRUE);
  for (int v = 0; v < cy; ++v)
    for (int h = 0; h < cx; ++h)
      if (test::bitmap_pixel(pixmap->bitmap, h, v) != 0xFFFFFF) return false;
  return true;
}

TEST(Pixmap, IsWhiteInEveryPixelAndDescribesItself) {
  DrawWindow parent(20, 10);
  test::Reports log;
  WINDOW pixmap = zemk_pmap_create(parent, 7, 100, 50, 0);
  ASSERT_NE(pixmap, nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(zemk_pmap_is_valid(pixmap));
  EXPECT_EQ(zemk_vobj_get_type(pixmap), W_PIXMAP);
  EXPECT_EQ(zemk_vobj_get_parent(pixmap), parent.w);
  // This has to be checked before anything else draws or all_white releases the space.
  EXPECT_EQ(pm_ps_current(), pixmap) << "a new pixmap holds its space";
  ZEM_RECT client{};
  zemk_vobj_get_client_rect(pixmap, &client);
  EXPECT_EQ(client.bottom, 50);
  EXPECT_EQ(client.right, 100);
  SIZEL size{};
  // This returns the dimension stored with the bitmap, which is separate from its width and height
  // in pixels and is zero until someone sets it. Creation must therefore have stored it.
  GpiQueryBitmapDimension(pixmap->bitmap, &size);
  EXPECT_EQ(size.cx, 100);
  EXPECT_EQ(size.cy, 50);
  // One rectangle inside, one far outside and one across the bottom right corner: a pixmap has no
  // update region, so each counts as needing an update.
  const ZEM_RECT anywhere[] = {{0, 0, 1, 1}, {-24000, -24000, -23990, -23990}, {40, 90, 60, 120}};
  for (const ZEM_RECT& r : anywhere) EXPECT_TRUE(zemk_dwin_is_update_needed(pixmap, &r));
  ZEM_RECT clip{};
  zemk_dwin_get_clip(pixmap, &clip);
  EXPECT_EQ(clip.bottom, 50);
  EXPECT_EQ(clip.right, 100);
  ASSERT_NE(zemk_dwin_get_font(pixmap, FALSE), nullptr);
  EXPECT_EQ(zemk_dwin_get_font(pixmap, FALSE)->window, pixmap);
  zemv_dwin_set_font_family(pixmap, "courier");
  zemv_dwin_set_font_family(parent, "courier");
  const std::string face = zemv_dwin_get_font_family_mapped(parent);
  EXPECT_EQ(zemv_dwin_get_font_family_mapped(pixmap), face) << "mapped for the pixmap as for its window";
  EXPECT_TRUE(all_white(pixmap, 100, 50));
  pmap_destroy(pixmap);
  EXPECT_FALSE(zemk_pmap_is_valid(pixmap));
  EXPECT_EQ(pm_ps_current(), nullptr);
  EXPECT_FALSE(zemk_pmap_is_valid(parent));
  EXPECT_FALSE(zemk_pmap_is_valid(nullptr));
}

// White goes into the space in its own colour mode: under a selected palette it is the palette's white.
TEST(Pixmap, IsWhiteUnderTheSelectedPaletteOfItsWindow) {
  // Declared before the window, so the task record that serves as its parent is destroyed after
  // it.
  test::Records records;
  WINDOW task = records.make(WK_TASK, W_TASK);
  DrawWindow parent(20, 10, task);
  ZEM_PALET* palette = zemv_palet_create(PALET_STD16, 0);
  ASSERT_NE(palette, nullptr);
  zemv_palet_map_win(palette, parent);
  zemk_vobj_set_palet(parent, palette);
  // Without this the test could pass with no palette in use and prove nothing about its white.
  ASSERT_TRUE(pm_ps_uses_palette(parent)) << "the palette is selected where the window draws";
  WINDOW pixmap = zemk_pmap_create(parent, 0, 12, 6, 0);
  ASSERT_NE(pixmap, nullptr);
  EXPECT_TRUE(all_white(pixmap, 12, 6));
  pmap_destroy(pixmap);
  // A picture recorded in that window starts white as well.
  const ZEM_RECT r{0, 0, 6, 12};
  ASSERT_TRUE(zemk_dwin_open_pict(parent, &r));
  const PICTURE picture = zemk_dwin_close_pict(parent);
  for (int v = 0; v < 6; ++v)
    for (int h = 0; h < 12; ++h)
      ASSERT_EQ(test::bitmap_pixel(static_cast<HBITMAP>(picture), h, v), 0xFFFFFFu);
  zemk_pict_destroy(picture);
  // The space goes first, as the palette is selected in it; the palette is destroyed last, when
  // the window no longer refers to it.
  pm_ps_release(parent, TRUE);
  palet_change_ref(palette, FALSE);
  zemk_vobj_set_palet(parent, nullptr);
  zemv_palet_destroy(palette);
}

TEST(Pixmap, KeepsItsContentsAcrossAnotherDrawingTarget) {
  DrawWindow window(20, 10);
  WINDOW pixmap = zemk_pmap_create(window, 0, 10, 10, 0);
  fill(pixmap, {0, 0, 5, 5}, 0x0000FF);  // the bottom left quarter
  // Drawing in the window takes the space away from the pixmap, so the second fill has to select
  // the bitmap again without clearing it.
  window.fill(0x00FF00);
  EXPECT_EQ(pixmap->draw_ps, 0u) << "the window took the space";
  fill(pixmap, {5, 5, 10, 10}, 0xFF0000);
  pm_ps_release(pixmap, TRUE);
  // PM rows 0 to 4 of a bitmap 10 high are toolkit rows 9 to 5, so the first fill shows at row 7
  // and the second at row 2. Pixel (7, 7) belongs to neither.
  EXPECT_EQ(test::bitmap_pixel(pixmap->bitmap, 2, 7), 0x0000FFu);
  EXPECT_EQ(test::bitmap_pixel(pixmap->bitmap, 7, 2), 0xFF0000u);
  EXPECT_EQ(test::bitmap_pixel(pixmap->bitmap, 7, 7), 0xFFFFFFu);
  pmap_destroy(pixmap);
}

// Read into an image as it is, scaled and mirrored.
TEST(Pixmap, IsReadIntoAnImageScaledAndMirrored) {
  DrawWindow window(20, 10);
  WINDOW pixmap = zemk_pmap_create(window, 0, 8, 4, 0);
  fill(pixmap, {0, 0, 4, 4}, 0x123456);  // the left half
  ZEM_IMAGE* image = zemv_image_create(IMAGE_FMT_RGB32, 16, 8, 0);
  test::Reports log;
  // Twice the source in both directions: source columns 0 to 3 fill image columns 0 to 7.
  const ZEM_RECT all{0, 0, 8, 16};
  const ZEM_RECT source{0, 0, 4, 8};
  zemk_image_get_from_pmap(image, pixmap, &all, &source);
  EXPECT_TRUE(log.empty());
  for (int16_t x = 0; x < 16; ++x)
    EXPECT_EQ(zemv_image_get_pixel(image, x, 5) & 0xFFFFFF, x < 8 ? 0x123456u : 0xFFFFFFu) << x;
  // Left is 16 and right is 0; the swapped edges ask for a mirror image, so the coloured half ends
  // up on the right.
  const ZEM_RECT mirrored{0, 16, 8, 0};
  zemk_image_get_from_pmap(image, pixmap, &mirrored, &source);
  for (int16_t x = 0; x < 16; ++x)
    EXPECT_EQ(zemv_image_get_pixel(image, x, 2) & 0xFFFFFF, x < 8 ? 0xFFFFFFu : 0x123456u) << x;
  ZEM_IMAGE* indexed = zemv_image_create(IMAGE_FMT_MONO1, 8, 4, 0);
  zemk_image_get_from_pmap(indexed, pixmap, &source, &source);
  // With one bit per pixel the dark 0x123456 can't be kept and becomes black, while white stays
  // white.
  EXPECT_EQ(zemv_image_get_pixel(indexed, 1, 1) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(zemv_image_get_pixel(indexed, 6, 1) & 0xFFFFFF, 0xFFFFFFu);
  zemv_image_destroy(indexed);
  zemv_image_destroy(image);
  pmap_destroy(pixmap);
}

}  // namespace
}  // namespace zem

namespace zem {
namespace {

// Counts the pixmap records still registered with the toolkit, so a half-built one left behind by
// a failed creation shows up.
int live_pixmaps() {
  ObjCursor cursor;
  pm_obj_iter_first(&cursor);
  int count = 0;
  while (pm_obj_iter_next(&cursor, pm_obj_filter_kind, WK_PIXMAP)) ++count;
  return count;
}

TEST(Pixmap, ACreationThatRunsOutOfMemoryLeavesNothingBehind) {
  test::TestHeap::run([] {
    DrawWindow parent(20, 10);
    int failures = 0;
    // Each round lets one more allocation succeed. Once fail_at exceeds the number a creation
    // needs, the pixmap is made and the loop ends; the number of rounds before that is the number
    // of failures.
    for (int fail_at = 1;; ++fail_at) {
      SCOPED_TRACE(testing::Message() << "allocation " << fail_at << " fails");
      test::Reports log;
      test::TestHeap::fail_from_now(fail_at);
      WINDOW pixmap = zemk_pmap_create(parent, 0, 10, 10, 0);
      // Failing is switched off right after the call, so that the checks and the clean-up run on a
      // working heap.
      test::TestHeap::fail_from_now(0);
      if (pixmap) {
        EXPECT_TRUE(all_white(pixmap, 10, 10));
        pmap_destroy(pixmap);
        break;
      }
      ++failures;
      EXPECT_EQ(log.last().id, 0x72D994u);
      EXPECT_EQ(live_pixmaps(), 0);
      const WINDOW current = pm_ps_current();
      EXPECT_TRUE(current == nullptr || current == parent.w) << "no freed record stays the drawing target";
    }
    // A lower bound, so further allocations in the creation don't break the test, while a loop
    // that succeeds at once does.
    EXPECT_GE(failures, 2) << "the record and its font";
  });
}

}  // namespace
}  // namespace zem
