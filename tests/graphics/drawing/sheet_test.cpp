// One sheet of every pen, brush, mode, shape, arrow and font style, saved as a PNG screenshot of the
// memory display for a person to look at (ZEM_DRAWING_SHEET names the file; else the test's temporary
// directory). What the test itself holds: everything is drawn without a report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pm/resources.h"
#include "tests/graphics/drawing/drawing_support.h"
#include "tests/support/reports.h"

namespace zem {
namespace {

using Sheet = test::DrawingTest;

// In these pictures '#' becomes the last colour handed to bitmap_bytes and '.' the one before it,
// so here '#' is black and '.' white. Each picture needs 8 strings of 8 characters.
constexpr const char* kHalftone[8] = {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#",
                                      "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"};
constexpr const char* kBrick[8] = {"########", "#.......", "#.......", "#.......",
                                   "########", "....#...", "....#...", "....#..."};
constexpr const char* kFace[8] = {"..####..", ".#....#.", "#.#..#.#", "#......#",
                                  "#.#..#.#", "#..##..#", ".#....#.", "..####.."};

// The order is that of ZEM_RECT: top, left, bottom, right, with bottom and right exclusive. The
// casts are needed because braces refuse to narrow an int to int16_t; nothing checks the range.
ZEM_RECT rect(int top, int left, int bottom, int right) {
  return ZEM_RECT{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                  static_cast<int16_t>(right)};
}

// Takes h first, although ZEM_POINT stores v first: at(10, 26) gives {26, 10}. Mixing this helper
// with plain braces in one list of points would swap the axes unnoticed.
ZEM_POINT at(int h, int v) { return ZEM_POINT{static_cast<int16_t>(v), static_cast<int16_t>(h)}; }

// Writes a caption with the default tools and then puts the caller's tools back, so a section may
// call it at any point without losing its pen, brush or mode. The length -1 takes the whole
// string.
void label(WINDOW w, int h, int v, const char* text) {
  DRAW_CTOOLS t;
  zemk_dwin_get_draw_ctools(w, &t);
  DRAW_CTOOLS plain = test::kDefaultTools;
  zemk_dwin_set_draw_ctools(w, &plain);
  zemv_dwin_set_font_size(w, 8);
  zemv_dwin_set_font_style(w, 0);
  zemk_dwin_draw_text(w, h, v, text, -1);
  zemk_dwin_set_draw_ctools(w, &t);
}

void pens(WINDOW w) {
  label(w, 10, 14, "pens: width 0, 1, 3, 6 by solid, dot, long dash; alternate; hollow");
  const int16_t widths[] = {0, 1, 3, 6};
  int v = 26;
  // One row for each width and, within it, three styles by three patterns: nine lines, 50 apart
  // and 40 long, from h 10 to 450. The rows start at v 26, 40, 54 and 68, and the last slopes down
  // to 74, clear of the caption at 94.
  for (const int16_t width : widths) {
    int h = 10;
    for (const PEN_STYLE style : {LINE_SOLID, LINE_DOT, LINE_LONGDASH}) {
      for (const PAT_STYLE pattern : {PAT_SOLID, PAT_ALTERNATE, PAT_INVISIBLE}) {
        const CPEN pen{width, pattern, style, 0x000080};
        zemk_dwin_set_cpen(w, &pen);
        zemk_dwin_draw_set_pos(w, at(h, v));
        zemk_dwin_draw_line(w, at(h + 40, v + 6));
        h += 50;
      }
    }
    v += 14;
  }
}

void brushes(WINDOW w) {
  label(w, 10, 94, "brushes 1-8 over the back colour, outlined; then every mode over a striped ground");
  zemv_dwin_set_std_cpen(w, 1);
  // Counting through the patterns relies on their values being consecutive, and the last two take
  // their pictures from resources 9071 and 9072, which the test must have installed. The value
  // also sets the column: 1 lands at h 10, 2 at 65.
  for (PAT_STYLE pattern = PAT_INVISIBLE; pattern <= PAT_BITMAP2; ++pattern) {
    const CBRUSH brush{pattern, 0xC00000};
    zemk_dwin_set_cbrush(w, &brush);
    zemk_dwin_set_back_color(w, 0xFFFF80);
    const int h = 10 + (pattern - 1) * 55;
    const ZEM_RECT r = rect(100, h, 140, h + 45);
    zemk_dwin_draw_rect(w, &r);
  }
  // The tools outlive the section, so the yellow between the hatch lines is taken out again here.
  zemk_dwin_set_back_color(w, ZEM_WHITE);
}

void modes(WINDOW w) {
  // Six stripes of 7 rows fill rows 150 to 191 in two alternating colours. The ovals below reach
  // from 145 to 196, so each mode is seen on both stripe colours and on the bare ground above and
  // below.
  for (int i = 0; i < 6; ++i) {
    const CBRUSH stripe{PAT_SOLID, i % 2 ? 0x00C0C0u : 0xC000C0u};
    zemk_dwin_set_cbrush(w, &stripe);
    zemv_dwin_set_std_cpen(w, 2);
    const ZEM_RECT r = rect(150 + i * 7, 10, 157 + i * 7, 560);
    zemk_dwin_draw_rect(w, &r);
  }
  // The last entry is no named mode; it shows what an unknown value does. Nine ovals, 60 apart
  // from h 14, end at 542, still within the stripes, which end at 560.
  const DRAW_MODE modes[] = {MODE_OVERPAINT,   MODE_AND,        MODE_NOTXORSRC,
                             MODE_MERGENOTSRC, MODE_NOTCOPYSRC, MODE_SUBTRACT,
                             MODE_XOR,         MODE_OR,         42};
  int h = 14;
  for (const DRAW_MODE mode : modes) {
    zemk_dwin_set_draw_mode(w, mode);
    const CBRUSH brush{PAT_SOLID, 0x808000};
    zemk_dwin_set_cbrush(w, &brush);
    const CPEN pen{2, PAT_SOLID, LINE_SOLID, 0x0000FF};
    zemk_dwin_set_cpen(w, &pen);
    const ZEM_RECT r = rect(145, h, 197, h + 48);
    zemk_dwin_draw_oval(w, &r);
    h += 60;
  }
  // shapes() sets no mode of its own, so without this line it would go on in the last mode of the
  // loop.
  zemk_dwin_set_draw_mode(w, MODE_OVERPAINT);
}

void shapes(WINDOW w) {
  label(w, 10, 214, "rectangle, rounded, ellipse, arc, pie, polygon, polyline, wide dotted pie; bitmap");
  const CBRUSH brush{PAT_SOLID, 0x80C0FF};
  zemk_dwin_set_cbrush(w, &brush);
  zemv_dwin_set_std_cpen(w, 1);
  // Cells of 60 by 50, 70 apart. The gap between e and f, from 350 to 500, holds the star and the
  // zigzag, which are given as points instead of a box.
  const ZEM_RECT a = rect(222, 10, 272, 70), b = rect(222, 80, 272, 140), c = rect(222, 150, 272, 210),
                 d = rect(222, 220, 272, 280), e = rect(222, 290, 272, 350), f = rect(222, 500, 272, 560);
  zemk_dwin_draw_rect(w, &a);
  zemk_dwin_draw_roundrect(w, &b, 16, 16);
  zemk_dwin_draw_oval(w, &c);
  zemk_dwin_draw_arc(w, &d, 280, 247, 250, 222);  // from the right to the top: the upper right quarter
  zemk_dwin_draw_pie(w, &e, 320, 222, 350, 247);  // from the top to the right: three quarters
  // The tips are not listed in their order round the star, so the edges cross. The polygon closes
  // itself from the last point to the first; the polyline below stays open.
  const ZEM_POINT star[] = {at(390, 222), at(405, 272), at(362, 240), at(418, 240), at(375, 272)};
  zemk_dwin_draw_polygon(w, star, 5);
  const ZEM_POINT zigzag[] = {at(430, 272), at(445, 222), at(460, 272), at(475, 222), at(490, 272)};
  zemk_dwin_draw_polyline(w, zigzag, 5);
  const CPEN wide{4, PAT_SOLID, LINE_DOT, 0x006000};
  zemk_dwin_set_cpen(w, &wide);
  // The start is the lower left corner of the box and the end the middle of its right edge, so the
  // wedge, running counter-clockwise, takes in the bottom.
  zemk_dwin_draw_pie(w, &f, 500, 272, 560, 247);
  // Draws kFace, installed by the test under this number. An unknown number would make a report
  // and fail the test.
  zemk_dwin_draw_icon(w, 570, 240, 4713);
}

void arrows(WINDOW w) {
  label(w, 10, 290, "arrows: right, left, down, up, both ends, wide; hollow pen (nothing)");
  const struct {
    ZEM_POINT from, to;
    BOOLEAN start, end;
    int16_t width;
    PAT_STYLE pattern;
  } lines[] = {
      {at(10, 310), at(70, 310), FALSE, TRUE, 1, PAT_SOLID},
      {at(140, 310), at(80, 310), FALSE, TRUE, 1, PAT_SOLID},
      {at(160, 296), at(160, 336), FALSE, TRUE, 1, PAT_SOLID},
      {at(190, 336), at(190, 296), FALSE, TRUE, 1, PAT_SOLID},
      {at(210, 330), at(280, 300), TRUE, TRUE, 1, PAT_SOLID},
      {at(300, 330), at(380, 300), TRUE, TRUE, 4, PAT_SOLID},
      {at(400, 330), at(470, 300), TRUE, TRUE, 1, PAT_INVISIBLE},
  };
  // Each line begins at the position set just before it, because zemk_dwin_draw_aline is given
  // only the far end and a flag for a head at either end.
  for (const auto& l : lines) {
    const CPEN pen{l.width, l.pattern, LINE_DOT, 0x800000};
    zemk_dwin_set_cpen(w, &pen);
    zemk_dwin_draw_set_pos(w, l.from);
    zemk_dwin_draw_aline(w, l.to, l.start, l.end);
  }
}

void fonts(WINDOW w) {
  const struct {
    const char* text;
    uint32_t style;
    BOOLEAN opaque;
  } lines[] = {
      {"Regular 12", 0, FALSE},
      {"Bold 12", FONT_STYLE_BOLD, FALSE},
      {"Italic 12", FONT_STYLE_ITALIC, FALSE},
      {"Underline 12", FONT_STYLE_UNDERLINE, FALSE},
      {"Strikeout 12", FONT_STYLE_STRIKEOUT, FALSE},
      {"Outline 12", FONT_STYLE_OUTLINE, FALSE},
      {"Opaque on a hatch", 0, TRUE},
  };
  // A hatched ground, so that the opaque box shows that it is solid.
  const CBRUSH hatch{PAT_DIAG3, 0x00A000};
  zemk_dwin_set_cbrush(w, &hatch);
  zemv_dwin_set_std_cpen(w, 2);
  const ZEM_RECT ground = rect(430, 10, 470, 620);
  zemk_dwin_draw_rect(w, &ground);
  int v = 370;
  int h = 10;
  // Four lines fit in a row: h runs 10, 160, 310, 460, and the next step, 610, wraps to 10 and
  // moves v from 370 to 400. The seventh line, the opaque one, keeps its h of 310 but goes to
  // baseline 455, inside the hatched ground.
  for (const auto& l : lines) {
    DRAW_CTOOLS t = test::kDefaultTools;
    t.brush = hatch;
    t.fore_color = 0x000000;
    t.back_color = 0xFFD0D0;
    t.opaque_text = l.opaque;
    zemk_dwin_set_draw_ctools(w, &t);
    zemv_dwin_set_font_family(w, "helvetica");
    zemv_dwin_set_font_size(w, 12);
    zemv_dwin_set_font_style(w, l.style);
    zemk_dwin_draw_text(w, h, l.opaque ? 455 : v, l.text, -1);
    h += 150;
    if (h > 500) h = 10, v += 30;
  }
}

TEST_F(Sheet, EveryPenBrushModeShapeArrowAndFontStyleIsDrawnWithoutAReport) {
  const auto halftone = test::bitmap_bytes(kHalftone, 0xFFFFFF, 0x000000);
  const auto brick = test::bitmap_bytes(kBrick, 0xFFFFFF, 0x000000);
  const auto face = test::bitmap_bytes(kFace, 0xFFFF00, 0x000000);
  // The table points into the three vectors above, so they must stay alive and unchanged until
  // pm_resources_remove.
  const PM_RESOURCE table[] = {
      {RT_BITMAP, 9071, halftone.data(), static_cast<ULONG>(halftone.size())},
      {RT_BITMAP, 9072, brick.data(), static_cast<ULONG>(brick.size())},
      {RT_BITMAP, 4713, face.data(), static_cast<ULONG>(face.size())},
  };
  // Stops here on failure, since the bitmap brushes and the icon depend on these resources. After
  // this point only EXPECT checks are used; they do not leave the function, so the table is
  // removed even when one fails.
  ASSERT_TRUE(pm_resources_install(table, 3));
  test::Canvas canvas(test::On::Window, 640, 480);
  test::Reports log;
  pens(canvas);
  brushes(canvas);
  modes(canvas);
  shapes(canvas);
  arrows(canvas);
  fonts(canvas);
  test::pump();
  const char* named = std::getenv("ZEM_DRAWING_SHEET");
  const std::string path = named ? named : ::testing::TempDir() + "drawing_sheet.png";
  EXPECT_TRUE(pm_test_save_png(canvas.record()->client, path.c_str())) << path;
  // The message is evaluated only if the check fails, so last() is asked for only when there is a
  // report.
  EXPECT_TRUE(log.empty()) << log.last().id;
  pm_resources_remove(table);
}

}  // namespace
}  // namespace zem
