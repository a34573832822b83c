// Thin lines: exact ends, styles that run on, and coordinates far outside the surface.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/raster/line.h"
#include "tests/platform/raster_support.h"

namespace {

using namespace pm::raster;
using namespace raster_test;

// Checks thin lines by counting the pixels they set and probing a few known places. Surfaces are
// small and freshly allocated or refilled, so a count shows both missing and surplus pixels. A
// LineStyle is passed to each drawing call and carries its place in the pattern from one segment
// to the next, which is why separate lines get a style of their own.
TEST(RasterLine, ReachesBothEndsWithOnePixelAStep) {
  const struct {
    Point a, b;
  } cases[] = {{{2, 3}, {40, 17}}, {{40, 17}, {2, 3}}, {{5, 40}, {9, 2}},  {{10, 10}, {10, 30}},
               {{30, 5}, {3, 5}},  {{7, 7}, {7, 7}},   {{0, 0}, {44, 44}}, {{44, 0}, {0, 44}}};
  for (const auto& c : cases) {
    Surface s;
    ASSERT_TRUE(s.allocate(45, 45));
    LineStyle style;
    draw_line(s, c.a, c.b, Paint::solid(0xFFFFFF), style);
    EXPECT_EQ(s.pixel(c.a.x, c.a.y), 0xFFFFFFu);
    EXPECT_EQ(s.pixel(c.b.x, c.b.y), 0xFFFFFFu);
    // One pixel for each step along the longer axis, plus the start: (2, 3) to (40, 17) takes 38
    // steps and 39 pixels. The line from (7, 7) to itself is 1 pixel, and none without its last
    // point.
    EXPECT_EQ(count_of(s, 0xFFFFFF), std::max(std::abs(c.b.x - c.a.x), std::abs(c.b.y - c.a.y)) + 1);
    // Without its last point it stops one step short.
    Surface t;
    ASSERT_TRUE(t.allocate(45, 45));
    draw_line(t, c.a, c.b, Paint::solid(0xFFFFFF), style, false);
    EXPECT_EQ(count_of(t, 0xFFFFFF), std::max(std::abs(c.b.x - c.a.x), std::abs(c.b.y - c.a.y)));
  }
}

TEST(RasterLine, FarCoordinatesDrawOnlyWhatCrossesTheSurface) {
  Surface s;
  ASSERT_TRUE(s.allocate(64, 48));
  LineStyle style;
  // Two billion steps long, of slope one half: through (0, 0), (2, 1), (4, 2) ...
  draw_line(s, {-1000000000, -500000000}, {1000000000, 500000000}, Paint::solid(0xFFFFFF), style);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(s.pixel(2 * k, k), 0xFFFFFFu) << k;
  // One pixel in each of the 64 columns; the line leaves at row 32, well above the bottom edge.
  EXPECT_EQ(count_of(s, 0xFFFFFF), 64);
  // Lines that pass by the surface draw nothing.
  fill_all(s, 0);
  // The ends are four billion apart, more than a 32-bit difference can hold. This line stays at
  // rows 60 and 61 below the 48 rows, and the next never comes left of column 70.
  draw_line(s, {-2000000000, 60}, {2000000000, 61}, Paint::solid(0xFFFFFF), style);
  draw_line(s, {70, -2000000000}, {2000000000, 40}, Paint::solid(0xFFFFFF), style);
  EXPECT_EQ(count_of(s, 0xFFFFFF), 0);
}

TEST(RasterLine, DottedStyleRunsOnAlongAPolyline) {
  Surface straight, bent;
  ASSERT_TRUE(straight.allocate(40, 3));
  ASSERT_TRUE(bent.allocate(40, 3));
  LineStyle a = LineStyle::of(LineType::Dot), b = LineStyle::of(LineType::Dot);
  draw_line(straight, {0, 1}, {39, 1}, Paint::solid(0xFFFFFF), a);
  // The inner points are shared by two segments but must count once. If the joint at 7 advanced
  // the pattern twice, pixel 8 would be lit instead of 9.
  const Point pts[] = {{0, 1}, {7, 1}, {20, 1}, {39, 1}};
  draw_polyline(bent, pts, Paint::solid(0xFFFFFF), b);
  EXPECT_TRUE(same_pixels(straight, bent));
  // One on, two off.
  for (int x = 0; x < 40; ++x) EXPECT_EQ(straight.pixel(x, 1) != 0, x % 3 == 0) << x;
}

TEST(RasterLine, StylesDrawTheirGapsOnlyWithABackgroundMix) {
  Surface s;
  ASSERT_TRUE(s.allocate(20, 1));
  fill_all(s, 0x808080);
  LineStyle style = LineStyle::of(LineType::Alternate);
  Paint p = Paint::solid(0xFFFFFF);
  // With no background mix set in the paint, the gaps keep the grey that was there.
  draw_line(s, {0, 0}, {19, 0}, p, style);
  EXPECT_EQ(s.pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(s.pixel(1, 0), 0x808080u);
  p.back = 0x000000;
  p.back_mix = Mix::Overpaint;
  // Made anew so that the pattern starts from its beginning and pixel 1 falls in a gap again.
  style = LineStyle::of(LineType::Alternate);
  draw_line(s, {0, 0}, {19, 0}, p, style);
  EXPECT_EQ(s.pixel(1, 0), 0u);
  // The invisible type draws nothing at all.
  fill_all(s, 0x808080);
  style = LineStyle::of(LineType::Invisible);
  draw_line(s, {0, 0}, {19, 0}, Paint::solid(0xFFFFFF), style);
  EXPECT_EQ(count_of(s, 0x808080), 20);
}

}  // namespace
