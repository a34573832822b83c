// Presentation spaces through real windows and pixmaps on the memory display: one space held per
// thread, its preparation, the pen position across switches, and the slot cleared with its record.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "graphics/palettes/palettes.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/dev.h"
#include "pm/gpi.h"
#include "tests/graphics/drawing/drawing_support.h"
#include "tests/support/reports.h"
#include "tests/window/window_support.h"

namespace zem {
namespace {

// A record with a real PM window, or a pixmap record with a 24-bit bitmap of its own.
struct Target {
  WINDOW w;
  explicit Target(WIN_KIND kind, LONG cx = 40, LONG cy = 30)
      : w(test::make_record(kind, kind == WK_PIXMAP ? W_PIXMAP : W_DOC)) {
    w->clip = ZEM_RECT{0, 0, static_cast<int16_t>(cy), static_cast<int16_t>(cx)};
    if (kind == WK_PIXMAP) {
      w->bitmap = test::make_bitmap24(cx, cy);
    } else {
      test::make_pm_window(w, cx, cy);
    }
  }
  Target(const Target&) = delete;
  ~Target() {
    pm_ps_release(w, TRUE);
    const HWND hwnd = w->client;
    const HBITMAP bitmap = w->bitmap;
    test::free_record(w);
    if (hwnd) WinDestroyWindow(hwnd);
    GpiDeleteBitmap(bitmap);
  }
  operator WINDOW() const { return w; }
};

HPS acquire(WINDOW w) {
  HPS ps = 0;
  EXPECT_TRUE(pm_ps_acquire(w, nullptr, &ps, nullptr));
  return ps;
}

// The 0xRRGGBB colour of the pixel at toolkit (h, v) of a pixmap whose space was given back.
ZEM_COLOR pixel(HBITMAP bitmap, int32_t h, int32_t v) { return test::bitmap_pixel(bitmap, h, v); }

void fill(HPS ps, LONG right, LONG top, LONG colour) {
  GpiSetColor(ps, colour);
  const POINTL origin{0, 0};
  const POINTL corner{right, top};
  GpiMove(ps, &origin);
  GpiBox(ps, DRO_FILL, &corner, 0, 0);
}

TEST(PresentationSpace, OneWindowKeepsItsSpaceUntilAnotherTakesItAndGetsItsPenBack) {
  Target first(WK_DOC), second(WK_DOC);
  test::Reports log;
  const HPS ps = acquire(first);
  ASSERT_NE(ps, 0u);
  EXPECT_EQ(pm_ps_current(), first.w);
  pm_ps_release(first, FALSE);
  EXPECT_EQ(acquire(first), ps);
  const POINTL at{7, 30 - 5 - 1};
  GpiMove(ps, &at);

  ASSERT_NE(acquire(second), 0u);
  EXPECT_EQ(pm_ps_current(), second.w);
  EXPECT_EQ(first.w->draw_ps, 0u);
  EXPECT_EQ(first.w->pen_h, 7);
  EXPECT_EQ(first.w->pen_v, 5);

  const HPS again = acquire(first);
  POINTL now{};
  ASSERT_TRUE(GpiQueryCurrentPosition(again, &now));
  EXPECT_EQ(now.x, 7);
  EXPECT_EQ(now.y, 30 - 5 - 1);
  EXPECT_TRUE(log.empty());
}

TEST(PresentationSpace, APaintSpaceAndTheScreenLeaveTheCurrentRecordAlone) {
  Target painted(WK_DOC), held(WK_DOC);
  acquire(held);
  RECTL update{};
  const HPS paint = WinBeginPaint(painted.w->client, 0, &update);
  painted.w->draw_ps = paint;
  painted.w->in_paint = TRUE;
  EXPECT_EQ(acquire(painted), paint);
  EXPECT_EQ(pm_ps_current(), held.w);
  painted.w->in_paint = FALSE;
  painted.w->draw_ps = 0;
  WinEndPaint(paint);

  WINDOW screen = test::make_record(WK_SCREEN, W_SCREEN);
  pm_attr_init(nullptr, ATTR_SCREEN_WIN, reinterpret_cast<intptr_t>(screen));
  HPS screen_ps = 0;
  EXPECT_TRUE(pm_ps_acquire(screen, nullptr, &screen_ps, nullptr));
  EXPECT_NE(screen_ps, 0u);
  EXPECT_EQ(pm_ps_current(), held.w);
  EXPECT_TRUE(pm_ps_release(screen, TRUE));

  test::Reports log;
  EXPECT_FALSE(pm_ps_release(screen, TRUE));
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.last().id, 0x72D714u);
  HPS none = 1;
  EXPECT_FALSE(pm_ps_acquire(nullptr, nullptr, &none, nullptr)) << "NULL is no longer the screen";
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(log.last().id, 0x347595u);
  test::free_record(screen);
}

// Colours without a selected palette are 0xRRGGBB; the clip rectangle holds from the first acquire;
// the bitmap leaves its memory space before that goes.
TEST(PresentationSpace, APixmapDrawsInRgbWithinItsClipAndGivesItsBitmapBack) {
  Target pixmap(WK_PIXMAP, 20, 10);
  pixmap.w->clip = ZEM_RECT{0, 0, 10, 12};  // top, left, bottom, right
  test::Reports log;
  const HPS ps = acquire(pixmap);
  ASSERT_NE(ps, 0u);
  fill(ps, 19, 9, 0xFF8000);
  pm_ps_release(pixmap, TRUE);
  EXPECT_EQ(pixmap.w->draw_ps, 0u);
  EXPECT_EQ(pm_ps_current(), nullptr);
  EXPECT_EQ(pixel(pixmap.w->bitmap, 3, 4), 0xFF8000u);
  EXPECT_EQ(pixel(pixmap.w->bitmap, 11, 9), 0xFF8000u);
  EXPECT_EQ(pixel(pixmap.w->bitmap, 12, 4), 0xFFFFFFu) << "drawn outside the clip";
  EXPECT_TRUE(log.empty());
}

// Whether or not it got a space, a freed record leaves the slot, so that a new record at its address
// is never taken for it.
TEST(PresentationSpace, TheSlotIsClearedWhenItsRecordGoes) {
  WINDOW bare = test::make_record(WK_DOC, W_DOC);
  test::Reports log;
  HPS ps = 1;
  EXPECT_TRUE(pm_ps_acquire(bare, nullptr, &ps, nullptr));
  EXPECT_EQ(ps, 0u);
  EXPECT_EQ(log.last().id, 0x72D6EFu);
  EXPECT_EQ(pm_ps_current(), bare);
  test::free_record(bare);
  EXPECT_EQ(pm_ps_current(), nullptr);

  WINDOW drawn = test::make_record(WK_DOC, W_DOC);
  const HWND hwnd = test::make_pm_window(drawn);
  EXPECT_NE(acquire(drawn), 0u);
  test::free_record(drawn);
  EXPECT_EQ(pm_ps_current(), nullptr);
  WinDestroyWindow(hwnd);
}

TEST(PresentationSpace, AChangedPaletteTakesTheSpaceFromTheRecordThatSelectsIt) {
  Target pixmap(WK_PIXMAP, 4, 4);
  ZEM_PALET* mine = zemv_palet_create(PALET_STD16, 0);
  ZEM_PALET* other = zemv_palet_create(PALET_STD16, 0);
  pixmap.w->palet = mine;
  ASSERT_NE(acquire(pixmap), 0u);
  EXPECT_FALSE(pm_ps_release_for_palette(other->kernel));
  EXPECT_EQ(pm_ps_current(), pixmap.w);
  EXPECT_TRUE(pm_ps_release_for_palette(mine->kernel));
  EXPECT_EQ(pm_ps_current(), nullptr);
  EXPECT_EQ(pixmap.w->draw_ps, 0u);
  pixmap.w->palet = nullptr;
  zemv_palet_destroy(other);
  zemv_palet_destroy(mine);
}

TEST(PresentationSpace, ThePrinterNeedsAPrintWindowOrNoRecord) {
  Target doc(WK_DOC);
  PRINT_RECORD print{};
  test::Reports log;
  HPS ps = 1;
  EXPECT_FALSE(pm_ps_acquire(doc, &print, &ps, nullptr));
  EXPECT_EQ(ps, 0u);
  EXPECT_EQ(log.last().id, 0x72D6E7u);
}

TEST(PresentationSpace, TheResolutionIsAskedOnceAndKept) {
  Target doc(WK_DOC);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(pm_device_resolution(doc, &x, &y));
  EXPECT_GT(x, 0);
  EXPECT_GT(y, 0);
  EXPECT_EQ(doc.w->font_res_x, x);
  doc.w->font_res_x = 33;
  ASSERT_TRUE(pm_device_resolution(doc, &x, &y));
  EXPECT_EQ(x, 33);
}

// Each thread holds its own current record: a print thread's drawing never takes the GUI thread's.
TEST(PresentationSpaceThread, EachHoldsItsOwnCurrentRecord) {
  Target gui(WK_PIXMAP, 8, 8);
  const HPS held = acquire(gui);
  WINDOW seen_there = gui.w;
  std::thread other([&] {
    seen_there = pm_ps_current();
    Target mine(WK_PIXMAP, 8, 8);
    for (int i = 0; i < 50; ++i) fill(acquire(mine), 7, 7, 0x0000FF);
    pm_ps_release(mine, TRUE);
  });
  for (int i = 0; i < 50; ++i) fill(acquire(gui), 7, 7, 0x00FF00);
  other.join();
  EXPECT_EQ(seen_there, nullptr);
  EXPECT_EQ(pm_ps_current(), gui.w);
  EXPECT_EQ(gui.w->draw_ps, held);
  pm_ps_release(gui, TRUE);
  EXPECT_EQ(pixel(gui.w->bitmap, 2, 2), 0x00FF00u);
}

}  // namespace
}  // namespace zem
