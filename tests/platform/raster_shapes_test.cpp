// Every shape, drawn through the same checks: it fills its box exactly, touches each pixel once, XOR
// twice restores what lay beneath, and the clip holds.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/fonts/font_list.h"
#include "platform/fonts/glyph_cache.h"
#include "platform/raster/line.h"
#include "platform/raster/paint.h"
#include "platform/raster/path.h"
#include "platform/raster/shape.h"
#include "platform/raster/text.h"
#include "tests/platform/raster_support.h"

namespace {

using namespace pm::raster;
using namespace raster_test;

// One drawing with its geometry fixed and its paint left open, so that each test can run the same
// shape with the colour and mix it needs. The right and bottom edges of the extent are exclusive.
struct ShapeCase {
  const char* name;
  Rect extent;  // the pixels the shape must reach exactly; empty: not checked
  std::function<void(Surface&, const Paint&)> draw;
};

// Fill and outline get the same paint, so a pixel painted by both would cancel itself in XOR and
// show up in TouchEachPixelOnce. A null pointer leaves that part out.
void box(Surface& s, const Rect& r, int cw, int ch, bool fill, bool outline, const Paint& p) {
  draw_box(s, r, cw, ch, {fill ? &p : nullptr, outline ? &p : nullptr, nullptr});
}
void oval(Surface& s, const Rect& r, bool fill, bool outline, const Paint& p) {
  draw_ellipse(s, r, {fill ? &p : nullptr, outline ? &p : nullptr, nullptr});
}

// Gives null when the family is not in the font list, and shape_cases then leaves the text case
// out instead of failing.
const pm::fonts::Strike* sans_strike() {
  const auto& list = pm::fonts::FontList::instance();
  const int face = list.find_family("Liberation Sans");
  return face < 0 ? nullptr : pm::fonts::find_strike({face, 0, 16 * 64, 0});
}

std::vector<ShapeCase> shape_cases() {
  std::vector<ShapeCase> cases = {
      {"filled box",
       {10, 12, 47, 40},
       [](Surface& s, const Paint& p) {
         fill_rect(s, {10, 12, 47, 40}, p);
       }},
      {"outlined box",
       {10, 12, 47, 40},
       [](Surface& s, const Paint& p) {
         box(s, {10, 12, 47, 40}, 0, 0, false, true, p);
       }},
      {"filled and outlined box",
       {3, 4, 60, 33},
       [](Surface& s, const Paint& p) {
         box(s, {3, 4, 60, 33}, 0, 0, true, true, p);
       }},
      {"one-pixel box",
       {7, 7, 8, 8},
       [](Surface& s, const Paint& p) {
         // The box is a single pixel that belongs to both outline and fill, yet it may be painted
         // only once.
         box(s, {7, 7, 8, 8}, 0, 0, true, true, p);
       }},
      {"rounded box",
       {5, 6, 70, 50},
       [](Surface& s, const Paint& p) {
         box(s, {5, 6, 70, 50}, 16, 10, true, true, p);
       }},
      {"rounded outline",
       {5, 6, 70, 50},
       [](Surface& s, const Paint& p) {
         box(s, {5, 6, 70, 50}, 15, 11, false, true, p);
       }},
      {"large ellipse",
       {4, 8, 104, 68},
       [](Surface& s, const Paint& p) {
         oval(s, {4, 8, 104, 68}, true, true, p);
       }},
      {"ellipse outline",
       {9, 9, 58, 40},
       [](Surface& s, const Paint& p) {
         oval(s, {9, 9, 58, 40}, false, true, p);
       }},
      {"filled ellipse",
       {9, 9, 58, 40},
       [](Surface& s, const Paint& p) {
         oval(s, {9, 9, 58, 40}, true, false, p);
       }},
      {"ellipse 1x1",
       {20, 20, 21, 21},
       [](Surface& s, const Paint& p) {
         oval(s, {20, 20, 21, 21}, true, true, p);
       }},
      {"ellipse 2x2",
       {20, 20, 22, 22},
       [](Surface& s, const Paint& p) {
         oval(s, {20, 20, 22, 22}, true, true, p);
       }},
      {"ellipse 3x3",
       {20, 20, 23, 23},
       [](Surface& s, const Paint& p) {
         oval(s, {20, 20, 23, 23}, false, true, p);
       }},
      {"ellipse 5x4",
       {20, 20, 25, 24},
       [](Surface& s, const Paint& p) {
         oval(s, {20, 20, 25, 24}, true, true, p);
       }},
      {"ellipse 1x30",
       {20, 5, 21, 35},
       [](Surface& s, const Paint& p) {
         oval(s, {20, 5, 21, 35}, true, true, p);
       }},
      {"arc",
       {},
       [](Surface& s, const Paint& p) {
         // An arc need not reach all sides of the box it is cut from, so its extent stays empty
         // and boxed_cases drops it.
         draw_arc(s, {10, 10, 70, 50}, 30, 200, p);
       }},
      {"arc through zero",
       {},
       [](Surface& s, const Paint& p) {
         // Starting at 300 and sweeping 120 ends at 420, which is 60 degrees: the arc has to carry
         // on across zero.
         draw_arc(s, {10, 10, 70, 50}, 300, 120, p);
       }},
      {"pie",
       {},
       [](Surface& s, const Paint& p) {
         fill_pie(s, {10, 10, 70, 50}, 45, 100, p);
       }},
      {"thin line",
       {3, 5, 91, 31},
       [](Surface& s, const Paint& p) {
         LineStyle style;
         // Both end points are drawn. The line reaches x = 90 and y = 30, hence 91 and 31 in the
         // exclusive extent.
         draw_line(s, {3, 30}, {90, 5}, p, style);
       }},
      {"polygon outline",
       {5, 5, 81, 61},
       [](Surface& s, const Paint& p) {
         const Point pts[] = {{5, 5}, {80, 20}, {40, 60}, {20, 30}};
         LineStyle style;
         // The last argument closes the outline from the fourth point back to the first.
         // Neighbouring edges share their corners, and each corner must still be painted once.
         draw_polyline(s, pts, p, style, true);
       }},
      {"dotted polyline",
       {},
       [](Surface& s, const Paint& p) {
         const Point pts[] = {{5, 5}, {80, 20}, {40, 60}, {20, 30}};
         LineStyle style = LineStyle::of(LineType::Dot);
         draw_polyline(s, pts, p, style, false);
       }},
      {"filled polygon",
       {5, 5, 81, 61},
       [](Surface& s, const Paint& p) {
         const Point pts[] = {{5, 5}, {80, 20}, {40, 60}, {20, 30}};
         Path path;
         path.add_polygon(pts);
         // The fill takes in its right and bottom border pixels, so its extent equals that of the
         // outline through the same points.
         fill_path(s, path, FillRule::Alternate, p);
       }},
      {"self-crossing polygon, winding",
       {},
       [](Surface& s, const Paint& p) {
         // The edges cross at (45, 35) and form two triangles that wind in opposite directions.
         // Neither winding number is zero, so this rule fills both.
         const Point pts[] = {{10, 10}, {80, 60}, {80, 10}, {10, 60}};
         Path path;
         path.add_polygon(pts);
         fill_path(s, path, FillRule::Winding, p);
       }},
      {"wide line",
       {},
       [](Surface& s, const Paint& p) {
         Path path;
         // The second segment doubles back from (90, 50), so the two strokes overlap near the
         // join. The overlap must be painted once, not once for each segment.
         path.move_to(10, 10), path.line_to(90, 50), path.line_to(20, 60);
         stroke_path(s, path, 5, LineEnd::Flat, LineJoin::Bevel, p);
       }},
      {"dashed filled box",
       {10, 12, 47, 40},
       [](Surface& s, const Paint& p) {
         LineStyle dashed = LineStyle::of(LineType::ShortDash);
         draw_box(s, {10, 12, 47, 40}, 0, 0, {&p, &p, &dashed});
       }},
      {"dotted filled ellipse",
       {9, 9, 58, 40},
       [](Surface& s, const Paint& p) {
         LineStyle dotted = LineStyle::of(LineType::Dot);
         draw_ellipse(s, {9, 9, 58, 40}, {&p, &p, &dotted});
       }},
      {"pattern fill",
       {10, 12, 47, 40},
       [](Surface& s, const Paint& p) {
         // The paint arrives const and is used again by the calling test, so the pattern goes into
         // a copy that keeps the test's colours and mixes.
         Paint hatched = p;
         hatched.pattern = &pattern_of(PatternSymbol::DiagHatch);
         fill_rect(s, {10, 12, 47, 40}, hatched);
       }},
  };
  // The lambda holds the bare strike pointer, so the strike must stay valid until the last
  // parameterised test has run, long after this function returns.
  if (const auto* strike = sans_strike()) {
    cases.push_back({"text", {}, [strike](Surface& s, const Paint& p) {
                       draw_text(s, *strike, {6, 40}, "Hamburgefonts", p.fore, p.mix);
                     }});
  }
  return cases;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShapeCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

// GoogleTest builds a new fixture for each test and parameter, so no drawing carries over. The
// surface is larger than the largest extent, 104 by 68; a bigger shape would need it to grow, or
// its box would be cut.
class Shapes : public testing::TestWithParam<ShapeCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(surface_.allocate(110, 75)); }
  Surface surface_;
};

// Keeps just the cases that state an extent. The others would be compared with an empty rectangle
// and fail.
std::vector<ShapeCase> boxed_cases() {
  std::vector<ShapeCase> cases = shape_cases();
  std::erase_if(cases, [](const ShapeCase& c) { return c.extent.empty(); });
  return cases;
}

using BoxedShapes = Shapes;

// Draws black on white and compares the smallest rectangle around all changed pixels with the
// stated one. This finds a shape that falls a pixel short as well as one that spills over.
TEST_P(BoxedShapes, FillExactlyTheirBox) {
  const ShapeCase& c = GetParam();
  fill_all(surface_, 0xFFFFFF);
  c.draw(surface_, Paint::solid(0x000000));
  const Rect e = extent_of(surface_, 0xFFFFFF);
  EXPECT_EQ(e.x0, c.extent.x0);
  EXPECT_EQ(e.y0, c.extent.y0);
  EXPECT_EQ(e.x1, c.extent.x1);
  EXPECT_EQ(e.y1, c.extent.y1);
}

// Draws the shape in white twice, on two black surfaces. In OR a pixel ends white however often it
// is touched, while in XOR it ends white only after an odd number of touches, so a doubly painted
// pixel makes the two differ. The first surface is not filled here, so the test relies on allocate
// giving black pixels.
TEST_P(Shapes, TouchEachPixelOnce) {
  const ShapeCase& c = GetParam();
  Surface painted;
  ASSERT_TRUE(painted.allocate(surface_.width(), surface_.height()));
  fill_all(surface_, 0);
  c.draw(painted, Paint::solid(0xFFFFFF, Mix::Or));
  c.draw(surface_, Paint::solid(0xFFFFFF, Mix::Xor));
  // A pixel touched twice in XOR would be black again where the one in OR is white.
  EXPECT_GT(count_of(painted, 0xFFFFFF), 0);
  EXPECT_TRUE(same_pixels(painted, surface_)) << c.name;
}

TEST_P(Shapes, XorTwiceRestores) {
  const ShapeCase& c = GetParam();
  fill_noise(surface_);
  Surface before;
  ASSERT_TRUE(before.allocate(surface_.width(), surface_.height()));
  // The noise starts from the same seed at every call, so surfaces of equal size receive identical
  // pixels and this serves as a copy of the starting state.
  fill_noise(before);
  c.draw(surface_, Paint::solid(0x5A3CF0, Mix::Xor));
  // Shows that the first drawing changed something; otherwise the restored picture would prove
  // nothing.
  EXPECT_FALSE(same_pixels(before, surface_));
  c.draw(surface_, Paint::solid(0x5A3CF0, Mix::Xor));
  EXPECT_TRUE(same_pixels(before, surface_));
}

// Compares a clipped drawing, pixel by pixel, with an unclipped one inside the clip and with the
// untouched noise outside it. All three surfaces start from the same noise, and that makes them
// comparable.
TEST_P(Shapes, ClipHolds) {
  const ShapeCase& c = GetParam();
  Surface whole;
  ASSERT_TRUE(whole.allocate(surface_.width(), surface_.height()));
  fill_noise(whole);
  fill_noise(surface_);
  Surface untouched;
  ASSERT_TRUE(untouched.allocate(surface_.width(), surface_.height()));
  fill_noise(untouched);
  // The three rectangles do not overlap and have gaps between them, so many shapes enter, leave
  // and enter the clip again. In XOR a pixel painted once for each rectangle would also show.
  const Rect clip[] = {{0, 0, 30, 25}, {45, 20, 60, 70}, {66, 0, 110, 33}};
  surface_.set_clip(clip);
  const Paint paint = Paint::solid(0x123456, Mix::Xor);
  c.draw(surface_, paint);
  c.draw(whole, paint);
  for (int y = 0; y < surface_.height(); ++y) {
    for (int x = 0; x < surface_.width(); ++x) {
      const bool inside = clip[0].contains(x, y) || clip[1].contains(x, y) || clip[2].contains(x, y);
      // The assertion ends the test at the first wrong pixel; otherwise one fault could report up
      // to 110 × 75 = 8250 failures.
      ASSERT_EQ(surface_.pixel(x, y), inside ? whole.pixel(x, y) : untouched.pixel(x, y))
          << c.name << " at " << x << "," << y;
    }
  }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// "ellipse 5x4" becomes "ellipse_5x4". Two names that differ only in punctuation would collide.
std::string case_name(const testing::TestParamInfo<ShapeCase>& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    // The cast matters because isalnum is undefined for a negative char.
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Raster, Shapes, testing::ValuesIn(shape_cases()), case_name);
// BoxedShapes is an alias of the fixture, but GoogleTest goes by the name written in TEST_P. It
// therefore forms a suite of its own and needs its own instantiation, with the shorter list.
INSTANTIATE_TEST_SUITE_P(Raster, BoxedShapes, testing::ValuesIn(boxed_cases()), case_name);

TEST(RasterEllipse, IsSymmetricAboutBothAxes) {
  // Odd and even sides are both here: an odd one has a middle pixel that is its own mirror image,
  // an even one has its axis between two pixels.
  for (const Rect box : {Rect{0, 0, 100, 60}, Rect{0, 0, 7, 7}, Rect{0, 0, 8, 5}, Rect{0, 0, 33, 80}}) {
    Surface s;
    ASSERT_TRUE(s.allocate(box.x1, box.y1));
    // Two colours make the border between fill and outline obey the symmetry too, not just the
    // silhouette.
    Paint fill = Paint::solid(0xFF0000), outline = Paint::solid(0x0000FF);
    draw_ellipse(s, box, {&fill, &outline, nullptr});
    for (int y = 0; y < box.y1; ++y) {
      for (int x = 0; x < box.x1; ++x) {
        // The mirror of x is x1 - 1 - x, which holds because each box starts at zero: with a width
        // of 7, column 0 pairs with 6 and column 3 with itself.
        ASSERT_EQ(s.pixel(x, y), s.pixel(box.x1 - 1 - x, y)) << x << "," << y;
        ASSERT_EQ(s.pixel(x, y), s.pixel(x, box.y1 - 1 - y)) << x << "," << y;
      }
    }
  }
}

TEST(RasterArc, RunsCounterClockwise) {
  struct Case {
    double start, sweep;
    bool at45, at135, at225, at315;  // which middles of the four quarters it reaches
  };
  // The second number is a sweep, not an end angle: 270 with 180 ends at 450, which is 90. The
  // last case ends at 280 and so stays short of the probe at 315.
  const Case cases[] = {
      {0, 90, true, false, false, false},     // from the right up to the top
      {90, 90, false, true, false, false},    // from the top to the left
      {270, 180, true, false, false, true},   // from the bottom through 0 to the top: the right half
      {180, 100, false, false, true, false},  // left to just past the bottom
  };
  // An odd side of 41 puts the centre on pixel 20, so the points checked at the end are exact.
  const Rect box{0, 0, 41, 41};
  for (const Case& c : cases) {
    Surface s;
    ASSERT_TRUE(s.allocate(41, 41));
    draw_arc(s, box, c.start, c.sweep, Paint::solid(0xFFFFFF));
    // Points at 45, 135, 225 and 315 degrees lie in the middle of each quarter.
    const Point q1 = arc_point(box, 45), q2 = arc_point(box, 135), q3 = arc_point(box, 225),
                q4 = arc_point(box, 315);
    EXPECT_EQ(s.pixel(q1.x, q1.y) != 0, c.at45) << c.start;
    EXPECT_EQ(s.pixel(q2.x, q2.y) != 0, c.at135) << c.start;
    EXPECT_EQ(s.pixel(q3.x, q3.y) != 0, c.at225) << c.start;
    EXPECT_EQ(s.pixel(q4.x, q4.y) != 0, c.at315) << c.start;
  }
  // Angle 0 is the middle of the right edge, and 90 is the top because y grows downwards.
  EXPECT_EQ(arc_point(box, 0).x, 40);
  EXPECT_EQ(arc_point(box, 0).y, 20);
  EXPECT_EQ(arc_point(box, 90).x, 20);
  EXPECT_EQ(arc_point(box, 90).y, 0);
}

TEST(RasterArc, PointsAtAnglesLieOnTheOutline) {
  for (const Rect box : {Rect{0, 0, 41, 41}, Rect{0, 0, 100, 60}, Rect{0, 0, 9, 30}, Rect{0, 0, 4, 4}}) {
    Surface s;
    ASSERT_TRUE(s.allocate(box.x1, box.y1));
    const Paint p = Paint::solid(0xFFFFFF);
    // Only the outline is drawn, so a point that lands one pixel inside the ellipse finds black
    // and fails.
    draw_ellipse(s, box, {nullptr, &p, nullptr});
    // The step 7.5 has an exact binary form, so the sum does not drift and the loop visits 48
    // angles.
    for (double angle = 0; angle < 360; angle += 7.5) {
      const Point q = arc_point(box, angle);
      EXPECT_EQ(s.pixel(q.x, q.y), 0xFFFFFFu) << box.x1 << "x" << box.y1 << " at " << angle;
    }
  }
}

TEST(RasterPie, FillsOnlyItsSector) {
  Surface s;
  ASSERT_TRUE(s.allocate(41, 41));
  fill_pie(s, {0, 0, 41, 41}, 0, 90, Paint::solid(0xFFFFFF));
  // The centre is (20, 20), and the four probes lie ten pixels from it in x and y, one in each
  // quarter.
  EXPECT_EQ(s.pixel(30, 10), 0xFFFFFFu);  // upper right
  EXPECT_EQ(s.pixel(10, 10), 0u);
  EXPECT_EQ(s.pixel(30, 30), 0u);
  EXPECT_EQ(s.pixel(10, 30), 0u);
}

}  // namespace

namespace {

// A shape drawn partly off the surface, above and left of it, shows what the same shape drawn whole and
// then moved would show: nothing in the engine rounds differently below zero.
TEST(RasterShapes, LookTheSameWhereverTheyLie) {
  const Rect box{0, 0, 57, 38};
  const std::function<void(Surface&, const Rect&)> shapes[] = {
      [](Surface& s, const Rect& r) {
        const Paint p = Paint::solid(0xFFFFFF);
        draw_ellipse(s, r, {&p, nullptr, nullptr});
      },
      [](Surface& s, const Rect& r) { draw_arc(s, r, 20, 250, Paint::solid(0xFFFFFF)); },
      [](Surface& s, const Rect& r) { fill_pie(s, r, 100, 120, Paint::solid(0xFFFFFF)); },
      [](Surface& s, const Rect& r) {
        const Paint p = Paint::solid(0xFFFFFF);
        draw_box(s, r, 21, 13, {nullptr, &p, nullptr});
      },
      [](Surface& s, const Rect& r) {
        LineStyle style;
        // Both ends are computed from the rectangle handed in, so the line moves along with the
        // box, and the test covers arc_point at negative positions as well.
        draw_line(s, arc_point(r, 10), arc_point(r, 200), Paint::solid(0xFFFFFF), style);
      },
  };
  for (const auto& draw : shapes) {
    // The first two shifts leave part of the box on the surface, so negative coordinates meet
    // visible pixels. The third puts the whole box far outside, where nothing of it may appear.
    for (const Point shift : {Point{-31, -17}, Point{-20, 5}, Point{-1000031, -2000017}}) {
      Surface whole, moved;
      ASSERT_TRUE(whole.allocate(57, 38));
      ASSERT_TRUE(moved.allocate(57, 38));
      draw(whole, box);
      // Drawn at the shift and seen through a window onto it: the surface's origin is at the shift.
      Surface far;
      ASSERT_TRUE(far.allocate(57, 38));
      draw(far, {box.x0 + shift.x, box.y0 + shift.y, box.x1 + shift.x, box.y1 + shift.y});
      for (int y = 0; y < 38; ++y) {
        for (int x = 0; x < 57; ++x) {
          // With the shift (-31, -17), surface pixel (0, 0) must show what the whole drawing has
          // at (31, 17).
          const int wx = x - shift.x, wy = y - shift.y;  // where that pixel lies in the whole drawing
          ASSERT_EQ(far.pixel(x, y), whole.pixel(wx, wy))
              << shift.x << "," << shift.y << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace

namespace {

TEST(RasterPath, FarCoordinatesFillAndStrokeWhatCrossesTheSurface) {
  Surface s;
  ASSERT_TRUE(s.allocate(40, 30));
  // Half the plane, below the diagonal y = x, from a triangle with corners billions of pixels away.
  const Point half[] = {{-1000000000, -1000000000}, {1000000000, 1000000000}, {-1000000000, 1000000000}};
  Path path;
  path.add_polygon(half);
  fill_path(s, path, FillRule::Alternate, Paint::solid(0xFFFFFF));
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      // Pixels within one step of the diagonal are skipped, since rounding of the edge decides
      // them. All others must be set exactly where y is greater than x.
      if (std::abs(x - y) > 1) {
        ASSERT_EQ(s.pixel(x, y) != 0, y > x) << x << "," << y;
      }
    }
  }
  // A wide line across it, from far on the left to far on the right: five whole rows.
  fill_all(s, 0);
  // Without clearing, the triangle would still be in the path and would be stroked along with the
  // line.
  path.clear();
  // These ends lie beyond the range of a 32-bit int, which the path can take because they are
  // given as doubles.
  path.move_to(-3000000000.0, 10), path.line_to(3000000000.0, 10);
  stroke_path(s, path, 5, LineEnd::Flat, LineJoin::Bevel, Paint::solid(0xFFFFFF));
  // A width of 5 about row 10 reaches two rows to either side, 8 to 12.
  for (int y = 0; y < 30; ++y) EXPECT_EQ(s.pixel(20, y) != 0, y >= 8 && y <= 12) << y;
  EXPECT_EQ(count_of(s, 0xFFFFFF), 5 * 40);
}

}  // namespace
