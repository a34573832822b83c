// Shapes drawn with an object's tools, read back pixel by pixel from windows of the memory display and
// from pixmap bitmaps: the pixels that the coordinates name, XOR that undoes itself, clips, arcs
// counter-clockwise, colour modes, and the working data of each thread.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "graphics/drawing/primitives.h"
#include "graphics/palettes/palettes.h"
#include "tests/graphics/drawing/drawing_support.h"
#include "tests/support/reports.h"
#include "zem/palet.h"

namespace zem {
namespace {

using test::Canvas;
using test::On;
using Shapes = test::DrawingTest;

constexpr ZEM_COLOR kWhite = 0xFFFFFF;
constexpr ZEM_RECT kBox{3, 4, 10, 12};  // 8 columns (4 to 11) by 7 rows (3 to 9)

DRAW_CTOOLS tools_with(CPEN pen, CBRUSH brush, DRAW_MODE mode = MODE_OVERPAINT) {
  DRAW_CTOOLS t = test::kDefaultTools;
  t.pen = pen;
  t.brush = brush;
  t.mode = mode;
  return t;
}

constexpr CPEN kHollowPen{1, PAT_INVISIBLE, LINE_SOLID, ZEM_BLACK};
constexpr CPEN kBlackPen{1, PAT_SOLID, LINE_SOLID, ZEM_BLACK};
constexpr CBRUSH kBlackBrush{PAT_SOLID, ZEM_BLACK};
constexpr CBRUSH kHollowBrush{PAT_INVISIBLE, ZEM_WHITE};

struct Cover {
  const char* name;
  DRAW_CTOOLS tools;
  std::function<void(WINDOW)> draw;
  ZEM_RECT bounds;  // of every pixel drawn
  int32_t count;    // pixels drawn; -1: not checked
};

// Every shape touches the edges that its coordinates name and nothing beyond them, in windows and in
// pixmaps alike.
TEST_F(Shapes, EachShapeCoversThePixelsItsCoordinatesName) {
  const ZEM_POINT triangle[] = {{2, 3}, {12, 3}, {12, 15}};  // v, h
  const ZEM_POINT zigzag[] = {{1, 1}, {5, 5}, {1, 9}};
  const Cover cases[] = {
      {"filled rectangle", tools_with(kHollowPen, kBlackBrush),
       [](WINDOW w) { zemk_dwin_draw_rect(w, &kBox); }, kBox, 56},
      {"rectangle in one call", tools_with(kBlackPen, kBlackBrush),
       [](WINDOW w) { zemk_dwin_draw_rect(w, &kBox); }, kBox, 56},
      {"filled rectangle in XOR", tools_with(kHollowPen, {PAT_SOLID, 0x00FF00}, MODE_XOR),
       [](WINDOW w) { zemk_dwin_draw_rect(w, &kBox); }, kBox, 56},
      {"outlined rectangle", tools_with(kBlackPen, kHollowBrush),
       [](WINDOW w) { zemk_dwin_draw_rect(w, &kBox); }, kBox, 2 * 8 + 2 * 5},
      {"wide outline", tools_with({3, PAT_SOLID, LINE_SOLID, ZEM_BLACK}, kHollowBrush),
       [](WINDOW w) { zemk_dwin_draw_rect(w, &kBox); }, ZEM_RECT{2, 3, 11, 13}, -1},
      {"rounded rectangle", tools_with(kBlackPen, kBlackBrush),
       [](WINDOW w) { zemk_dwin_draw_roundrect(w, &kBox, 4, 4); }, kBox, -1},
      {"ellipse", tools_with(kBlackPen, {PAT_SOLID, 0xFF0000}),
       [](WINDOW w) { zemk_dwin_draw_oval(w, &kBox); }, ZEM_RECT{3, 4, 10, 11}, -1},
      {"reversed rectangle", tools_with(kBlackPen, kBlackBrush),
       [](WINDOW w) {
         const ZEM_RECT reversed{10, 12, 3, 4};
         zemk_dwin_draw_rect(w, &reversed);
         zemk_dwin_draw_oval(w, &reversed);
       },
       ZEM_RECT{0, 0, 0, 0}, 0},
      {"line", tools_with(kBlackPen, kHollowBrush),
       [](WINDOW w) {
         zemk_dwin_draw_set_pos(w, ZEM_POINT{4, 2});
         zemk_dwin_draw_line(w, ZEM_POINT{4, 10});
       },
       ZEM_RECT{4, 2, 5, 11}, 9},
      {"polyline", tools_with(kBlackPen, kBlackBrush),
       [&](WINDOW w) { zemk_dwin_draw_polyline(w, zigzag, 3); }, ZEM_RECT{1, 1, 6, 10}, 9},
      {"polygon", tools_with(kBlackPen, kBlackBrush),
       [&](WINDOW w) { zemk_dwin_draw_polygon(w, triangle, 3); }, ZEM_RECT{2, 3, 13, 16}, -1},
      {"no points", tools_with(kBlackPen, kBlackBrush),
       [&](WINDOW w) {
         zemk_dwin_draw_polygon(w, triangle, 0);
         zemk_dwin_draw_polyline(w, zigzag, 1);
       },
       ZEM_RECT{0, 0, 0, 0}, 0},
      {"polygon of one point", tools_with(kBlackPen, kHollowBrush),
       [&](WINDOW w) { zemk_dwin_draw_polygon(w, triangle, 1); }, ZEM_RECT{2, 3, 3, 4}, 1},
  };
  for (const On on : {On::Window, On::Pixmap}) {
    for (const Cover& c : cases) {
      Canvas canvas(on, 20, 16);
      test::Reports log;
      canvas.tools(c.tools);
      c.draw(canvas);
      const auto pixels = canvas.pixels();
      EXPECT_EQ(test::bounds_of(pixels, canvas.width(), kWhite), c.bounds)
          << c.name << " in a " << name_of(on);
      if (c.count >= 0) {
        EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(), [](ZEM_COLOR p) { return p != kWhite; }),
                  c.count)
            << c.name << " in a " << name_of(on);
      }
      EXPECT_TRUE(log.empty()) << c.name;
    }
  }
}

// A shape in MODE_XOR changes every pixel it touches once, so drawing it again restores the picture.
TEST_F(Shapes, EveryShapeDrawnTwiceInXorLeavesNoTrace) {
  const ZEM_POINT star[] = {{2, 10}, {18, 4}, {8, 18}, {8, 2}, {18, 16}};
  const ZEM_RECT big{2, 2, 18, 22};
  const std::function<void(WINDOW)> shapes[] = {
      [&](WINDOW w) { zemk_dwin_draw_rect(w, &big); },
      [&](WINDOW w) { zemk_dwin_draw_roundrect(w, &big, 6, 8); },
      [&](WINDOW w) { zemk_dwin_draw_oval(w, &big); },
      [&](WINDOW w) { zemk_dwin_draw_arc(w, &big, 22, 10, 12, 2); },
      [&](WINDOW w) { zemk_dwin_draw_pie(w, &big, 2, 2, 22, 18); },
      [&](WINDOW w) { zemk_dwin_draw_polygon(w, star, 5); },
      [&](WINDOW w) { zemk_dwin_draw_polyline(w, star, 5); },
      [&](WINDOW w) {
        zemk_dwin_draw_set_pos(w, ZEM_POINT{3, 3});
        zemk_dwin_draw_aline(w, ZEM_POINT{17, 20}, TRUE, TRUE);
      },
  };
  const CPEN pens[] = {{1, PAT_SOLID, LINE_SOLID, 0x00FF00},
                       {1, PAT_SOLID, LINE_DOT, 0x00FF00},
                       {3, PAT_SOLID, LINE_LONGDASH, 0x00FF00},
                       {1, PAT_ALTERNATE, LINE_SOLID, 0x00FF00}};
  const CBRUSH brushes[] = {{PAT_SOLID, 0x00FF00}, {PAT_SOLID, 0x0000FF}, {PAT_DIAG1, 0xFF0000}};
  for (const On on : {On::Window, On::Pixmap}) {
    Canvas canvas(on, 24, 20);
    // A background that is not one colour, so that a pixel drawn an odd number of times shows.
    canvas.tools(tools_with(kHollowPen, {PAT_SOLID, 0x804020}));
    const ZEM_RECT half{0, 0, 20, 12};
    zemk_dwin_draw_rect(canvas, &half);
    const auto before = canvas.pixels();
    test::Reports log;
    int index = 0;
    for (const auto& shape : shapes) {
      for (const CPEN& pen : pens) {
        for (const CBRUSH& brush : brushes) {
          DRAW_CTOOLS t = tools_with(pen, brush, MODE_XOR);
          t.back_color = 0x112233;
          canvas.tools(t);
          shape(canvas);
          const bool drew = canvas.pixels() != before;
          shape(canvas);
          EXPECT_TRUE(drew) << "shape " << index << " in a " << name_of(on);
          EXPECT_EQ(canvas.pixels(), before)
              << "shape " << index << ", pen width " << pen.width << " style " << pen.style << ", brush "
              << brush.pattern << " in a " << name_of(on);
        }
      }
      ++index;
    }
    EXPECT_TRUE(log.empty());
  }
}

TEST_F(Shapes, DrawingKeepsToTheClipRectangle) {
  for (const On on : {On::Window, On::Pixmap}) {
    Canvas canvas(on, 20, 16);
    pm_ps_release(canvas, TRUE);
    canvas.record()->clip = ZEM_RECT{4, 5, 9, 15};
    canvas.tools(tools_with(kBlackPen, kBlackBrush));
    const ZEM_RECT all{0, 0, 16, 20};
    zemk_dwin_draw_oval(canvas, &all);
    zemk_dwin_draw_rect(canvas, &all);
    zemk_dwin_draw_set_pos(canvas, ZEM_POINT{0, 0});
    zemk_dwin_draw_line(canvas, ZEM_POINT{15, 19});
    canvas.tools(tools_with(kHollowPen, kBlackBrush));
    zemk_dwin_draw_rect(canvas, &all);
    EXPECT_EQ(test::bounds_of(canvas.pixels(), 20, kWhite), canvas.record()->clip) << name_of(on);
  }
}

// Which quadrants of a circle of radius 20 around (20, 20) an arc drew pixels in, as a bit each: 1
// upper right, 2 upper left, 4 lower left, 8 lower right (on the screen).
int quadrants(const std::vector<ZEM_COLOR>& pixels) {
  int seen = 0;
  for (int v = 0; v < 41; ++v)
    for (int h = 0; h < 41; ++h) {
      if (pixels[static_cast<size_t>(v * 41 + h)] == kWhite) continue;
      const int dh = h - 20, dv = v - 20;
      if (std::abs(dh) <= 2 || std::abs(dv) <= 2) continue;  // the ends of the arc lie on the axes
      seen |= dv < 0 ? (dh > 0 ? 1 : 2) : (dh < 0 ? 4 : 8);
    }
  return seen;
}

TEST_F(Shapes, ArcsAndPiesRunCounterClockwiseFromStartToStop) {
  const ZEM_RECT circle{0, 0, 41, 41};
  const struct {
    int32_t sh, sv, eh, ev;
    int quadrants;
  } cases[] = {
      {41, 20, 20, 0, 1},          // from the right to the top: the upper right quarter
      {20, 0, 41, 20, 2 | 4 | 8},  // from the top to the right: the other three
      {0, 20, 41, 20, 4 | 8},      // from the left to the right, through the bottom
      {20, 41, 20, 0, 8 | 1},      // from the bottom to the top, through the right
  };
  for (const auto& c : cases) {
    Canvas canvas(On::Pixmap, 41, 41);
    canvas.tools(tools_with(kBlackPen, kHollowBrush));
    zemk_dwin_draw_arc(canvas, &circle, c.sh, c.sv, c.eh, c.ev);
    EXPECT_EQ(quadrants(canvas.pixels()), c.quadrants) << "arc from " << c.sh << "," << c.sv;
    canvas.clear(kWhite);
    canvas.tools(tools_with(kHollowPen, kBlackBrush));
    zemk_dwin_draw_pie(canvas, &circle, c.sh, c.sv, c.eh, c.ev);
    EXPECT_EQ(quadrants(canvas.pixels()), c.quadrants) << "pie from " << c.sh << "," << c.sv;
  }
  // The pen position ends at the centre of a pie and at the first point of a polygon.
  Canvas canvas(On::Window, 41, 41);
  zemk_dwin_draw_pie(canvas, &circle, 41, 20, 20, 0);
  pm_ps_release(canvas, TRUE);
  EXPECT_EQ(canvas.record()->pen_h, 20);
  EXPECT_EQ(canvas.record()->pen_v, 20);
  const ZEM_POINT points[] = {{5, 6}, {30, 7}, {30, 30}};
  zemk_dwin_draw_polygon(canvas, points, 3);
  pm_ps_release(canvas, TRUE);
  EXPECT_EQ(canvas.record()->pen_h, 6);
  EXPECT_EQ(canvas.record()->pen_v, 5);
}

// Pen styles: a thin dotted line has gaps, a wide one covers its width, the alternate pen every other
// pixel, a hollow one nothing.
TEST_F(Shapes, PenStylesAndWidths) {
  const struct {
    CPEN pen;
    int32_t rows;    // rows touched
    int32_t pixels;  // pixels on the middle row of the line
  } cases[] = {
      {{1, PAT_SOLID, LINE_SOLID, ZEM_BLACK}, 1, 21},    {{0, PAT_SOLID, LINE_SOLID, ZEM_BLACK}, 1, 21},
      {{1, PAT_SOLID, LINE_DOT, ZEM_BLACK}, 1, 7},       {{1, PAT_ALTERNATE, LINE_DOT, ZEM_BLACK}, 1, 11},
      {{3, PAT_SOLID, LINE_SOLID, ZEM_BLACK}, 3, 20},  // flat ends through the centres of the end pixels
      {{1, PAT_INVISIBLE, LINE_SOLID, ZEM_BLACK}, 0, 0},
  };
  for (const auto& c : cases) {
    Canvas canvas(On::Pixmap, 30, 12);
    canvas.tools(tools_with(c.pen, kHollowBrush));
    zemk_dwin_draw_set_pos(canvas, ZEM_POINT{5, 4});
    zemk_dwin_draw_line(canvas, ZEM_POINT{5, 24});
    const auto pixels = canvas.pixels();
    const ZEM_RECT b = test::bounds_of(pixels, 30, kWhite);
    EXPECT_EQ(b.bottom - b.top, c.rows) << c.pen.width << "/" << c.pen.style << "/" << c.pen.pattern;
    EXPECT_EQ(std::count(pixels.begin() + 5 * 30, pixels.begin() + 6 * 30, ZEM_COLOR{0}), c.pixels)
        << c.pen.width << "/" << c.pen.style << "/" << c.pen.pattern;
  }
}

// A hatched brush shows the back colour between its lines; the mode decides how both meet the pixels.
TEST_F(Shapes, BrushesAndModes) {
  const ZEM_RECT all{0, 0, 16, 16};
  Canvas canvas(On::Pixmap, 16, 16);
  DRAW_CTOOLS hatch = tools_with(kHollowPen, {PAT_HORIZ, 0xFF0000});
  hatch.back_color = 0x0000FF;
  canvas.tools(hatch);
  zemk_dwin_draw_rect(canvas, &all);
  auto pixels = canvas.pixels();
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), ZEM_COLOR{0xFF0000}), 2 * 16);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), ZEM_COLOR{0x0000FF}), 14 * 16);

  const struct {
    DRAW_MODE mode;
    ZEM_COLOR result;  // of 0x00FF00 drawn on 0x0000FF
  } modes[] = {{MODE_OVERPAINT, 0x00FF00},
               {MODE_AND, 0x000000},
               {MODE_NOTXORSRC, 0xFF0000},
               {MODE_MERGENOTSRC, 0xFF00FF},
               {MODE_NOTCOPYSRC, 0xFF00FF},
               {MODE_SUBTRACT, 0x0000FF},
               {MODE_XOR, 0x00FFFF},
               {MODE_OR, 0x00FFFF},
               {42, 0x00FF00},
               {-1, 0x00FF00}};
  for (const auto& m : modes) {
    canvas.clear(0x0000FF);
    canvas.tools(tools_with(kHollowPen, {PAT_SOLID, 0x00FF00}, m.mode));
    const ZEM_RECT box{2, 2, 6, 6};
    zemk_dwin_draw_rect(canvas, &box);
    EXPECT_EQ(canvas.pixels()[3 * 16 + 3], m.result) << "mode " << m.mode;
  }

  test::Reports log;
  for (const PAT_STYLE bad : {PAT_STYLE{0}, PAT_STYLE{PAT_ALTERNATE}, PAT_STYLE{11}}) {
    canvas.tools(tools_with(kBlackPen, {bad, ZEM_BLACK}));
    zemk_dwin_draw_oval(canvas, &all);
    EXPECT_EQ(log.last().id, 0x72D886u) << bad;
    EXPECT_EQ(log.last().severity, SEV_FATAL);
  }
}

// Colours reach a space in its own colour mode: white stays white with a palette selected, and a print
// window, whose printer space takes RGB colours, is given none although the default palette applies to it.
TEST_F(Shapes, ColoursGoInTheSpacesOwnColourMode) {
  Canvas canvas(On::Window, 16, 16);
  ZEM_PALET* palette = zemv_palet_create(PALET_STD16, 0);
  ASSERT_TRUE(palette && palette->kernel && palette->kernel->handle);
  pm_ps_release(canvas, TRUE);
  canvas.record()->palet = palette;
  const ZEM_RECT box{2, 2, 12, 12};
  for (const ZEM_COLOR colour : {ZEM_WHITE, ZEM_COLOR{0xFF0000}, ZEM_BLACK}) {
    canvas.clear(0x808080);
    canvas.tools(tools_with(kBlackPen, {PAT_SOLID, colour}));
    zemk_dwin_draw_rect(canvas, &box);
    EXPECT_EQ(canvas.pixels()[6 * 16 + 6], colour & 0xFFFFFF);
  }
  pm_ps_release(canvas, TRUE);
  canvas.record()->palet = nullptr;
  zemv_palet_destroy(palette);

  WINDOW print = test::make_record(WK_PRINT, W_PRINT);
  EXPECT_NE(zemv_vobj_get_palet(print), nullptr);
  EXPECT_EQ(pm_ps_palette(print), nullptr);
  test::free_record(print);
}

// The GUI thread may paint while the print thread draws: polylines, arcs and pies of one thread never
// take the points or the arc of the other. (Thin pens and hollow brushes keep the platform's paths,
// which its sanitised builds cannot follow into cairo, out of it.)
TEST_F(Shapes, TwoThreadsDrawShapesAtOnce) {
  auto draw = [](WINDOW w, int shift) {
    const ZEM_POINT points[] = {{2, static_cast<int16_t>(2 + shift)},
                                {20, static_cast<int16_t>(10 + shift)},
                                {30, static_cast<int16_t>(3 + shift)},
                                {12, static_cast<int16_t>(25 + shift)}};
    const ZEM_RECT box{static_cast<int16_t>(4 + shift), 4, 30, 30};
    zemk_dwin_draw_polyline(w, points, 4);
    zemk_dwin_draw_arc(w, &box, 30, 10, 4, 30);
    zemk_dwin_draw_pie(w, &box, 4, 4, 30, 17);
  };
  const DRAW_CTOOLS tools = tools_with({1, PAT_SOLID, LINE_SOLID, 0x00FF00}, kHollowBrush, MODE_XOR);
  auto reference = [&](int shift) {
    Canvas canvas(On::Pixmap, 40, 40);
    canvas.tools(tools);
    draw(canvas, shift);
    return canvas.pixels();
  };
  const auto expected_a = reference(0), expected_b = reference(5);
  ASSERT_NE(expected_a, expected_b);
  auto run = [&](int shift, const std::vector<ZEM_COLOR>& expected, bool* same) {
    Canvas canvas(On::Pixmap, 40, 40);
    canvas.tools(tools);
    for (int i = 0; i < 401; ++i) draw(canvas, shift);
    *same = canvas.pixels() == expected;
  };
  bool same_a = false, same_b = false;
  std::thread other(run, 5, std::cref(expected_b), &same_b);
  run(0, expected_a, &same_a);
  other.join();
  EXPECT_TRUE(same_a);
  EXPECT_TRUE(same_b);
}

}  // namespace
}  // namespace zem
