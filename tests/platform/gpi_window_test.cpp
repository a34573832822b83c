// Presentation spaces of windows draw where the window lies on its surface, within its visible part and
// their own clip, and what they draw is shown.
#include <gtest/gtest.h>

#include "platform/windows_support.h"
#include "pm/dev.h"
#include "pm/gpi.h"
#include "pm/testing.h"
#include "tests/platform/gpi_support.h"

namespace zem_test {
namespace {

using GpiWindow = WindowTest;

ULONG shown(HWND hwnd, LONG x, LONG y) {
  ULONG rgb = 0;
  EXPECT_TRUE(pm_test_read_pixel(hwnd, x, y, &rgb));
  return rgb;
}

TEST_F(GpiWindow, DrawsInTheWindowBelowItsSiblingsAndWithinItsClip) {
  const HWND top = make(HWND_DESKTOP, 50, 50, 200, 150);
  const HWND child = make(top, 20, 30, 60, 50);
  const HWND above = make(top, 60, 30, 60, 50);  // covers the child's right part
  pump();
  const HPS hps = WinGetPS(child);
  ASSERT_TRUE(GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr));
  GpiSetColor(hps, 0xFF0000);
  const POINTL from{0, 0}, corner{59, 49};
  GpiMove(hps, &from);
  ASSERT_EQ(GpiBox(hps, DRO_FILL, &corner, 0, 0), GPI_OK);
  // A clip region of the space's own keeps a second box to its lower-left quarter.
  const RECTL quarter{0, 0, 10, 10};
  const HRGN rgn = GpiCreateRegion(hps, 1, &quarter);
  ASSERT_EQ(GpiSetClipRegion(hps, rgn, nullptr), RGN_RECT);
  GpiSetColor(hps, 0x0000FF);
  GpiMove(hps, &from);
  GpiBox(hps, DRO_FILL, &corner, 0, 0);
  // Its device context answers the display's capabilities; closing it is harmless.
  const HDC hdc = GpiQueryDevice(hps);
  LONG dpi = 0;
  EXPECT_TRUE(DevQueryCaps(hdc, CAPS_HORIZONTAL_FONT_RES, 1, &dpi));
  EXPECT_EQ(dpi, 96);
  EXPECT_TRUE(DevCloseDC(hdc));
  const HDC window_dc = WinOpenWindowDC(child);
  LONG colours = 0;
  EXPECT_TRUE(DevQueryCaps(window_dc, CAPS_COLORS, 1, &colours));
  EXPECT_EQ(colours, 16777216);
  EXPECT_TRUE(DevCloseDC(window_dc));
  EXPECT_TRUE(DevQueryCaps(hdc, CAPS_HORIZONTAL_FONT_RES, 1, &dpi));
  EXPECT_FALSE(GpiDestroyPS(hps)) << "a window's space goes back through WinReleasePS";
  EXPECT_TRUE(WinReleasePS(hps));
  EXPECT_FALSE(DevQueryCaps(hdc, CAPS_HORIZONTAL_FONT_RES, 1, &dpi)) << "the context went with its space";
  pump();
  EXPECT_EQ(shown(child, 5, 5), 0x0000FFu);
  EXPECT_EQ(shown(child, 10, 10), 0xFF0000u);
  EXPECT_EQ(shown(child, 30, 40), 0xFF0000u);
  EXPECT_EQ(shown(child, 45, 20), 0xFFFFFFu) << "the sibling above keeps its pixels";
  EXPECT_EQ(shown(above, 5, 20), 0xFFFFFFu);
  EXPECT_EQ(shown(top, 19, 29), 0xFFFFFFu) << "nothing outside the window";
}

// Filling and inverting a window's rectangle keep to the space's own clip region as drawing does.
TEST_F(GpiWindow, FilledAndInvertedRectanglesKeepToTheClipRegion) {
  const HWND top = make(HWND_DESKTOP, 10, 10, 60, 40);
  pump();
  const HPS hps = WinGetPS(top);
  ASSERT_TRUE(GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr));
  const RECTL middle{10, 10, 50, 30};
  ASSERT_EQ(GpiSetClipRegion(hps, GpiCreateRegion(hps, 1, &middle), nullptr), RGN_RECT);
  const RECTL all{0, 0, 60, 40};
  ASSERT_TRUE(WinFillRect(hps, &all, 0x00FF00));
  const RECTL left{0, 0, 20, 40};
  ASSERT_TRUE(WinInvertRect(hps, &left));
  WinReleasePS(hps);
  pump();
  EXPECT_EQ(shown(top, 30, 20), 0x00FF00u);
  EXPECT_EQ(shown(top, 15, 20), 0xFF00FFu);
  EXPECT_EQ(shown(top, 5, 20), 0xFFFFFFu) << "outside the clip region";
  EXPECT_EQ(shown(top, 30, 35), 0xFFFFFFu) << "outside the clip region";
}

TEST_F(GpiWindow, BlitsFromBitmapsShow) {
  const HWND top = make(HWND_DESKTOP, 10, 10, 100, 80);
  pump();
  gpi_test::MemoryPs source(8, 8);
  source.fill(0x336699);
  const HPS hps = WinGetPS(top);
  const POINTL points[4] = {{30, 20}, {38, 28}, {0, 0}, {8, 8}};
  ASSERT_EQ(GpiBitBlt(hps, source.ps(), 4, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  const POINTL inclusive[4] = {{50, 20}, {57, 27}, {0, 0}, {8, 8}};
  ASSERT_EQ(GpiWCBitBlt(hps, source.bitmap(), 4, inclusive, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  WinReleasePS(hps);
  pump();
  EXPECT_EQ(shown(top, 30, 20), 0x336699u);
  EXPECT_EQ(shown(top, 37, 27), 0x336699u);
  EXPECT_EQ(shown(top, 38, 28), 0xFFFFFFu);
  EXPECT_EQ(shown(top, 57, 27), 0x336699u);
  EXPECT_EQ(shown(top, 58, 27), 0xFFFFFFu);
}

// Filling a rectangle keeps to the space's own clip region as the drawing calls do.
TEST_F(GpiWindow, FilledRectanglesKeepToTheClipRegionOfTheSpace) {
  const HWND top = make(HWND_DESKTOP, 10, 10, 60, 40);
  pump();
  const HPS hps = WinGetPS(top);
  const RECTL left_half{0, 0, 30, 40};
  const HRGN rgn = GpiCreateRegion(hps, 1, &left_half);
  ASSERT_EQ(GpiSetClipRegion(hps, rgn, nullptr), RGN_RECT);
  const RECTL all{0, 0, 60, 40};
  EXPECT_TRUE(WinFillRect(hps, &all, 0x00FF00));
  WinReleasePS(hps);
  pump();
  EXPECT_EQ(shown(top, 29, 20), 0x00FF00u);
  EXPECT_EQ(shown(top, 30, 20), 0xFFFFFFu);
}

}  // namespace
}  // namespace zem_test
