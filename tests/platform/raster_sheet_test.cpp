// One sheet of every shape, mix, pattern and font style, written as raster_sheet.png into the directory
// the tests run in, for the eye.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/fonts/font_list.h"
#include "platform/fonts/glyph_cache.h"
#include "platform/raster/blit.h"
#include "platform/raster/line.h"
#include "platform/raster/path.h"
#include "platform/raster/shape.h"
#include "platform/raster/text.h"
#include "tests/platform/raster_support.h"

namespace {

using namespace pm::raster;
using namespace raster_test;

// Fills the top band of the sheet, above y = 140 where draw_mixes begins. Positions are fixed
// numbers, so a shape that is moved or enlarged has to be checked against its neighbours by hand.
void draw_shapes(Surface& s) {
  const Paint black = Paint::solid(0), red = Paint::solid(0xE03020), blue = Paint::solid(0x2040C0);
  draw_box(s, {10, 10, 70, 50}, 0, 0, {&red, &black});
  draw_box(s, {80, 10, 140, 50}, 20, 14, {&blue, &black});
  draw_box(s, {150, 10, 210, 50}, 0, 0, {nullptr, &black});
  draw_ellipse(s, {220, 10, 320, 70}, {&red, &black});
  int x = 330;
  // Small circles show rounding most clearly. Each step moves on by the diameter plus a gap of
  // four, so the row ends before x = 480, where the arcs start.
  for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 10, 13, 16}) {
    draw_ellipse(s, {x, 10, x + d, 10 + d}, {nullptr, &black});
    draw_ellipse(s, {x, 30, x + d, 30 + d}, {&blue, nullptr});
    x += d + 4;
  }
  draw_arc(s, {480, 10, 540, 70}, 0, 90, red);
  // The sweep runs from 135 to 315 degrees, leaving gaps between this arc and the red one in the
  // same box.
  draw_arc(s, {480, 10, 540, 70}, 135, 180, blue);
  fill_pie(s, {550, 10, 610, 70}, 30, 120, Paint::solid(0x30A040));
  LineStyle solid;
  // Runs from the centre of the pie's box to the outline at 30 degrees, where the pie starts, so
  // the line should lie along its first edge.
  draw_line(s, {580, 40}, arc_point({550, 10, 610, 70}, 30), black, solid);
  Point star[] = {{650, 10}, {670, 70}, {620, 30}, {680, 30}, {630, 70}};
  Path path;
  path.add_polygon(star);
  // The middle of the star is enclosed twice. This rule leaves it open, while the winding rule
  // used for the copy 70 pixels to the right fills it.
  fill_path(s, path, FillRule::Alternate, Paint::solid(0xD0A000));
  for (Point& p : star) p.x += 70;
  path.clear();
  path.add_polygon(star);
  fill_path(s, path, FillRule::Winding, Paint::solid(0xD0A000));
  path.clear();
  path.move_to(10, 80), path.line_to(60, 120), path.line_to(110, 80);
  stroke_path(s, path, 7, LineEnd::Flat, LineJoin::Bevel, black);
  path.clear();
  path.move_to(120, 80), path.line_to(170, 120), path.line_to(220, 80);
  Paint dense = Paint::solid(0x2040C0);
  dense.pattern = &pattern_of(PatternSymbol::Dense6);
  stroke_path(s, path, 9, LineEnd::Round, LineJoin::Round, dense);
  int y = 80;
  // The line types are taken by number from 1 to 9, so the loop depends on those enumerators
  // having these values. The last leg drops three pixels to show how dashes go round a bend.
  for (int t = 1; t <= 9; ++t) {
    LineStyle style = LineStyle::of(static_cast<LineType>(t));
    const Point pts[] = {{240, y}, {400, y}, {440, y + 3}};
    draw_polyline(s, pts, black, style);
    y += 5;
  }
  LineStyle dotted = LineStyle::of(LineType::Dot);
  const Paint pen = Paint::solid(0x000000);
  const Paint yellow = Paint::solid(0xF0E040);
  draw_ellipse(s, {460, 80, 540, 125}, {&yellow, &pen, &dotted});
  LineStyle dashed = LineStyle::of(LineType::LongDash);
  draw_box(s, {650, 80, 700, 125}, 0, 0, {&yellow, &pen, &dashed});
  draw_box(s, {710, 80, 790, 125}, 30, 20, {&yellow, &pen, &dashed});
  // Both ends are the same point, the case of a line without length.
  draw_line(s, {600, 100}, {600, 100}, pen, solid);
  for (int i = 0; i < 16; ++i) {
    LineStyle solid;
    // Sixteen steps of 22.5 degrees make a full turn, so the spokes cover every octant.
    draw_line(s, {600, 100}, arc_point({560, 76, 641, 125}, i * 22.5), pen, solid);
  }
}

void draw_mixes(Surface& s) {
  const Mix mixes[] = {Mix::Or,          Mix::Overpaint,   Mix::Xor,        Mix::LeaveAlone,
                       Mix::And,         Mix::Subtract,    Mix::MaskSrcNot, Mix::Zero,
                       Mix::NotMergeSrc, Mix::NotXorSrc,   Mix::Invert,     Mix::MergeSrcNot,
                       Mix::NotCopySrc,  Mix::MergeNotSrc, Mix::NotMaskSrc, Mix::One};
  for (int i = 0; i < 16; ++i) {
    // Sixteen columns 48 apart end at x = 770, inside the 800 of the sheet.
    const int x = 10 + i * 48;
    fill_rect(s, {x, 140, x + 40, 160}, Paint::solid(0xFFCC00));
    fill_rect(s, {x, 160, x + 40, 180}, Paint::solid(0x0066FF));
    Paint p = Paint::solid(0xC03060, mixes[i]);
    // The ellipse lies across the border at y = 160 between the two bands, so each mix is seen
    // over two destination colours.
    draw_ellipse(s, {x + 5, 145, x + 35, 175}, {&p, nullptr});
  }
  for (int i = 0; i < 20; ++i) {
    const int x = 10 + i * 38;
    // Patterns are picked by number, so 0 to 19 must all be valid symbols. The background
    // overpaints as well, and clear bits come out white.
    Paint p{0x000000, 0xFFFFFF, Mix::Overpaint, Mix::Overpaint, &pattern_of(static_cast<PatternSymbol>(i))};
    draw_box(s, {x, 190, x + 32, 222}, 0, 0, {&p, nullptr});
  }
}

void draw_fonts(Surface& s) {
  const auto& list = pm::fonts::FontList::instance();
  int y = 250;
  for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans"}) {
    int x = 10;
    const int face = list.find_family(family);
    // A missing family is skipped before y moves on, so it leaves no empty line.
    if (face < 0) continue;
    using namespace pm::fonts::style;
    for (const uint32_t style : {0u, kBold, kItalic, kBold | kItalic, kUnderline, kStrikeout, kOutline}) {
      const auto* strike = pm::fonts::find_strike({face, 0, 16 * 64, style});
      if (!strike) continue;
      // draw_text returns how far the text advanced, which places the next sample. The plain
      // sample comes first and carries the family's name.
      x += draw_text(s, *strike, {x, y}, style ? "Style" : family, 0x000000) + 12;
    }
    y += 24;
  }
  const auto* sans = pm::fonts::find_strike({list.find_family("Liberation Sans"), 0, 13 * 64, 0});
  // Everything below is left out without this strike, the large serif line included.
  if (!sans) return;
  std::string upper;
  // All 128 byte values with the top bit set, shown as two lines of 64.
  for (int c = 128; c < 256; ++c) upper += static_cast<char>(c);
  draw_text(s, *sans, {10, y}, upper.substr(0, 64), 0x000000);
  draw_text(s, *sans, {10, y + 18}, upper.substr(64), 0x000000);
  fill_rect(s, {10, y + 26, 300, y + 46}, Paint::solid(0x204080));
  // XOR with white inverts what lies beneath: on the box 0x204080 the letters turn 0xDFBF7F.
  draw_text(s, *sans, {14, y + 41}, "XOR text, unsmoothed, on a box", 0xFFFFFF, Mix::Xor);
  draw_text(s, *sans, {320, y + 41}, "Overpainted text, smoothed", 0xC02000);
  const auto* big = pm::fonts::find_strike({list.find_family("Liberation Serif"), 0, 40 * 64, 0});
  if (big) draw_text(s, *big, {10, y + 90}, "Quick brown fox \x82\x85\x87", 0x000000);
  const auto* hollow = pm::fonts::find_strike({list.find_family("Liberation Sans"), 0, 40 * 64,
                                               pm::fonts::style::kOutline | pm::fonts::style::kBold});
  if (hollow) draw_text(s, *hollow, {10, y + 140}, "Outline Bold", 0x000000);
}

void draw_blits(Surface& s) {
  const uint32_t table[4] = {0xFF0000, 0x00C000, 0x0000FF, 0xFFFFFF};
  uint8_t pixels[4 * 4];
  // Each row starts one colour later than the row above: 0 1 2 3, then 1 2 3 0. The diagonals make
  // a flipped or shifted copy easy to see.
  for (int i = 0; i < 16; ++i) pixels[i] = static_cast<uint8_t>((i + i / 4) % 4);
  const Bits bits{4, 4, 8, 4, pixels, false, table, 4};
  blit(s, {600, 440, 680, 520}, bits, {0, 0, 4, 4});
  Blit mirrored;
  mirrored.flip_x = true;
  blit(s, {690, 440, 730, 480}, bits, {0, 0, 4, 4}, mirrored);
  // Source and target are the same surface. The areas do not overlap, and the first blit must
  // already have drawn the source. On white, a red pixel 0xFF0000 comes out as 0x00FFFF.
  blit(s, {690, 490, 790, 600}, s, {600, 440, 680, 520}, {rops::kSrcInvert});
}

TEST(RasterSheet, DrawsEveryShapeMixAndStyle) {
  Surface s;
  ASSERT_TRUE(s.allocate(800, 620));
  fill_all(s, 0xFFFFFF);
  draw_shapes(s);
  draw_mixes(s);
  draw_fonts(s);
  draw_blits(s);
  // Cairo uses these pixels in place without copying them, so the surface must outlive the image,
  // which is destroyed before the test returns. RGB24 takes 32 bits a pixel and ignores the top
  // eight.
  cairo_surface_t* png = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(s.row(0)), CAIRO_FORMAT_RGB24, s.width(), s.height(), s.stride());
  // Only the writing of the file is checked; how the sheet looks is left to the eye.
  EXPECT_EQ(cairo_surface_write_to_png(png, "raster_sheet.png"), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(png);
}

}  // namespace
