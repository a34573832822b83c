// Text, lines with arrowheads, bitmap resources and scrolling, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "pm/resources.h"
#include "tests/graphics/drawing/drawing_support.h"
#include "tests/support/reports.h"

namespace zem {
namespace {

using test::Canvas;
using test::On;
using Text = test::DrawingTest;
using Arrows = test::DrawingTest;
using Icons = test::DrawingTest;
using Brushes = test::DrawingTest;
using Scrolling = test::DrawingTest;

constexpr ZEM_COLOR kWhite = 0xFFFFFF;

// Installs one bitmap resource for the length of a test.
class BitmapResource {
 public:
  // The parameter has been moved from by the time the body runs, so the table must take its
  // pointer and size from bytes_. Both members live as long as the object, which keeps the
  // installed table valid.
  BitmapResource(ULONG id, std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    table_[0] = PM_RESOURCE{RT_BITMAP, id, bytes_.data(), static_cast<ULONG>(bytes_.size())};
    EXPECT_TRUE(pm_resources_install(table_, 1));
  }
  // Runs before the members are destroyed, so the table is taken out while its bytes still exist.
  ~BitmapResource() { pm_resources_remove(table_); }
  // The table_ of a copy would point into the bytes of the first object, and its destructor would
  // remove a table that was never installed.
  BitmapResource(const BitmapResource&) = delete;
  BitmapResource& operator=(const BitmapResource&) = delete;

 private:
  std::vector<uint8_t> bytes_;
  PM_RESOURCE table_[1];
};

constexpr const char* kFlag[8] = {"########", "#......#", "#.####.#", "#.#..#.#",
                                  "#.#..#.#", "#.####.#", "#......#", "########"};
constexpr const char* kChess[8] = {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#",
                                   "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"};

int32_t text_width(WINDOW w, const char* text, int32_t n) { return zemk_dwin_get_text_width(w, text, n); }

TEST_F(Text, MeasuredTextIsAsWideAsDrawnText) {
  Canvas canvas(On::Window, 300, 30);
  const char* text = "Hello, measured world";
  const int32_t width = text_width(canvas, text, -1);
  EXPECT_GT(width, 60);
  EXPECT_EQ(text_width(canvas, text, static_cast<int32_t>(std::strlen(text))), width);
  EXPECT_EQ(text_width(canvas, text, 0), 0);
  // Once the whole string and once its first five characters, "Hello", whose advance is measured
  // separately.
  for (const int32_t n : {-1, 5}) {
    canvas.clear(kWhite);
    zemk_dwin_draw_text(canvas, 6, 20, text, n);
    const ZEM_RECT drawn = test::bounds_of(canvas.pixels(), canvas.width(), kWhite);
    const int32_t advance = n < 0 ? width : text_width(canvas, text, n);
    // Ink need not begin or end exactly where the advance does, hence the small tolerances on both
    // sides.
    EXPECT_NEAR(drawn.left, 6, 1) << n;
    EXPECT_NEAR(drawn.right, 6 + advance, 2) << n;
    EXPECT_LE(drawn.bottom, 20 + 6) << "descenders end below the baseline row " << n;
    // The bottom is exclusive, so 20 means that ink reaches at least row 19; this also holds for
    // "Hello", which has no descenders.
    EXPECT_GE(drawn.bottom, 20) << n;
  }
  canvas.clear(kWhite);
  // A length of 0 counts as success and leaves no pixel; bounds_of answers an untouched picture
  // with an all-zero rectangle.
  EXPECT_TRUE(zemk_dwin_draw_text(canvas, 6, 20, text, 0));
  EXPECT_EQ(test::bounds_of(canvas.pixels(), canvas.width(), kWhite), (ZEM_RECT{0, 0, 0, 0}));
}

// The box of opaque text is solid in the back colour whatever brush was set before it, from the descent
// below the baseline to the ascent and leading above it, one pixel wider than the advance.
TEST_F(Text, OpaqueTextHasASolidBoxAfterAnyBrush) {
  Canvas canvas(On::Window, 120, 40);
  const char* text = "Opaque";
  int32_t leading = 0, ascent = 0, descent = 0;
  const int32_t width = text_width(canvas, text, -1);
  zemk_font_get_metrics(canvas.record()->font, &leading, &ascent, &descent);
  ASSERT_GT(ascent, 0);
  const int16_t y = 25;
  // With a leading of 1, an ascent of 9 and a descent of 2, for example, the box would run from
  // row 14 to row 26, the bottom of 27 being exclusive.
  const ZEM_RECT box{static_cast<int16_t>(y - 1 - ascent - leading), 4, static_cast<int16_t>(y + descent),
                     static_cast<int16_t>(4 + width + 1)};
  for (const CBRUSH brush :
       {CBRUSH{PAT_INVISIBLE, ZEM_BLACK}, CBRUSH{PAT_DIAG1, 0x00FF00}, CBRUSH{PAT_SOLID, 0x00FF00}}) {
    canvas.clear(kWhite);
    DRAW_CTOOLS t = test::kDefaultTools;
    t.brush = brush;
    t.opaque_text = TRUE;
    t.back_color = 0xFF0000;
    t.fore_color = 0x0000FF;
    canvas.tools(t);
    const ZEM_RECT all{0, 0, 40, 120};
    zemk_dwin_draw_roundrect(canvas, &all, 0, 0);  // leaves the brush's pattern in the space
    // Wipes the shape again, so that the bounds measured below are those of the text alone.
    canvas.clear(kWhite);
    canvas.tools(t);
    zemk_dwin_draw_text(canvas, 4, y, text, -1);
    const auto pixels = canvas.pixels();
    EXPECT_EQ(test::bounds_of(pixels, 120, kWhite), box) << brush.pattern;
    // A solid box leaves no white pixel inside it, whereas gaps of a hatch or a hollow brush
    // would. Pixels of the letters may be blue or a blend and are not counted, so red only has to
    // fill more than half of the box.
    int red = 0, white = 0;
    for (int v = box.top; v < box.bottom; ++v)
      for (int h = box.left; h < box.right; ++h) {
        const ZEM_COLOR p = pixels[static_cast<size_t>(v * 120 + h)];
        red += p == 0xFF0000;
        white += p == kWhite;
      }
    EXPECT_EQ(white, 0) << brush.pattern;
    EXPECT_GT(2 * red, (box.bottom - box.top) * (box.right - box.left)) << brush.pattern;
  }
}

// The extent of the pixels drawn across a line at a given distance back from a tip, for a line along
// one of the four directions.
struct Direction {
  const char* name;
  // A step of one pixel along the line. Exactly one of the two is non-zero, which spread() relies
  // on to choose the axis it counts across.
  int dh, dv;
};

// Walks back from the tip and counts the drawn pixels among the 21 that lie across the line there.
// For "right" with the tip at h 45, v 30 and back 6, it reads column 39, rows 20 to 40. A negative
// distance looks beyond the tip. There is no bounds check, so the caller must keep the samples
// inside the picture.
int spread(const std::vector<ZEM_COLOR>& pixels, int width, int tip_h, int tip_v, Direction d, int back) {
  const int h = tip_h - d.dh * back, v = tip_v - d.dv * back;
  int n = 0;
  for (int across = -10; across <= 10; ++across) {
    const int ph = h + (d.dv != 0 ? across : 0), pv = v + (d.dh != 0 ? across : 0);
    if (pixels[static_cast<size_t>(pv * width + ph)] != kWhite) ++n;
  }
  return n;
}

TEST_F(Arrows, ArrowheadsPointAwayFromTheLine) {
  const Direction directions[] = {{"right", 1, 0}, {"left", -1, 0}, {"down", 0, 1}, {"up", 0, -1}};
  for (const Direction& d : directions) {
    for (const bool at_end : {true, false}) {
      Canvas canvas(On::Window, 60, 60);
      // Both ends lie 15 pixels from the centre at (30, 30): "right" runs from h 15 to h 45 on row
      // 30. This leaves room for the samples 10 pixels to either side and 2 beyond the tip.
      const ZEM_POINT from{static_cast<int16_t>(30 - 15 * d.dv), static_cast<int16_t>(30 - 15 * d.dh)};
      const ZEM_POINT to{static_cast<int16_t>(30 + 15 * d.dv), static_cast<int16_t>(30 + 15 * d.dh)};
      zemk_dwin_draw_set_pos(canvas, from);
      zemk_dwin_draw_aline(canvas, to, !at_end, at_end);
      const auto pixels = canvas.pixels();
      // The tip is the point the head lies at; the head points away from the other point.
      const ZEM_POINT tip = at_end ? to : from;
      // A head at the start points against the line's direction. For "right" its tip is h 15 and
      // it points left, so 6 pixels back is h 21.
      const Direction out = at_end ? d : Direction{d.name, -d.dh, -d.dv};
      EXPECT_LE(spread(pixels, 60, tip.h, tip.v, out, 0), 2) << d.name << at_end;
      EXPECT_EQ(spread(pixels, 60, tip.h, tip.v, out, -2), 0)
          << "nothing beyond the tip " << d.name << at_end;
      // The head must be widening by now, while 15 pixels back, the middle of the line, only the
      // one-pixel pen is left.
      EXPECT_GE(spread(pixels, 60, tip.h, tip.v, out, 6), 5) << d.name << at_end;
      EXPECT_EQ(spread(pixels, 60, tip.h, tip.v, out, 15), 1) << "the plain line " << d.name << at_end;
      // The line is 30 long, so this samples 4 pixels short of the other end, where a head drawn
      // by mistake would show as more than one pixel.
      EXPECT_EQ(spread(pixels, 60, tip.h, tip.v, out, 26), 1)
          << "no head at the other end " << d.name << at_end;
      DRAW_CTOOLS after;
      zemk_dwin_get_draw_ctools(canvas, &after);
      EXPECT_EQ(after.brush.color, ZEM_WHITE) << "the head's brush is put back";
    }
  }
  // Heads are asked for at both ends, so this also proves that they follow the pen's pattern and
  // are not filled on their own.
  Canvas canvas(On::Window, 60, 60);
  DRAW_CTOOLS hollow = test::kDefaultTools;
  hollow.pen.pattern = PAT_INVISIBLE;
  canvas.tools(hollow);
  zemk_dwin_draw_set_pos(canvas, ZEM_POINT{10, 10});
  zemk_dwin_draw_aline(canvas, ZEM_POINT{40, 40}, TRUE, TRUE);
  EXPECT_EQ(test::bounds_of(canvas.pixels(), 60, kWhite), (ZEM_RECT{0, 0, 0, 0}))
      << "a hollow pen draws nothing";
}

TEST_F(Icons, ABitmapResourceIsCopiedAtItsNaturalSizeWhateverTheMode) {
  BitmapResource flag(4711, test::bitmap_bytes(kFlag, 0xFF0000, 0x0000FF));
  Canvas canvas(On::Window, 20, 16);
  DRAW_CTOOLS t = test::kDefaultTools;
  // XOR on the white ground would turn 0xFF0000 into 0x00FFFF, so finding the bitmap's own colours
  // shows that the mode is left out of the copy.
  t.mode = MODE_XOR;
  canvas.tools(t);
  test::Reports log;
  EXPECT_TRUE(zemk_dwin_draw_icon(canvas, 3, 2, 4711));
  const auto pixels = canvas.pixels();
  // Eight by eight pixels from h 3, v 2: rows 2 to 9 and columns 3 to 10, with exclusive ends 10
  // and 11.
  EXPECT_EQ(test::bounds_of(pixels, 20, kWhite), (ZEM_RECT{2, 3, 10, 11}));
  for (int v = 0; v < 8; ++v)
    for (int h = 0; h < 8; ++h)
      EXPECT_EQ(pixels[static_cast<size_t>((2 + v) * 20 + 3 + h)], kFlag[v][h] == '#' ? 0x0000FFu : 0xFF0000u)
          << h << "," << v;
  EXPECT_TRUE(log.empty());
  zemk_dwin_draw_icon(canvas, 3, 2, 4712);
  // Must hold before last() is read, and shows that an unknown number makes exactly one report.
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.last().id, 0x72D871u);
}

TEST_F(Brushes, BitmapPatternsComeFromTheApplicationsResourcesAndGoAfterTheShape) {
  BitmapResource chess(9071, test::bitmap_bytes(kChess, 0xFFFFFF, 0x000000));
  Canvas canvas(On::Pixmap, 16, 16);
  DRAW_CTOOLS t = test::kDefaultTools;
  t.pen.pattern = PAT_INVISIBLE;
  t.brush = CBRUSH{PAT_BITMAP1, 0x00FF00};
  t.back_color = 0xFF0000;
  canvas.tools(t);
  test::Reports log;
  const ZEM_RECT all{0, 0, 16, 16};
  zemk_dwin_draw_rect(canvas, &all);
  auto pixels = canvas.pixels();
  // Half of the 64 pixels of the pattern are '#', and the square holds four copies of it: 4 * 32 =
  // 128 for each colour. The bitmap's own black and white give way to the brush colour and the
  // back colour.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), ZEM_COLOR{0x00FF00}), 128);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), ZEM_COLOR{0xFF0000}), 128);
  t.brush = CBRUSH{PAT_SOLID, 0x0000FF};
  t.mode = MODE_OR;
  canvas.tools(t);
  // OR on black yields the brush colour itself. Over the red of the first picture it would give
  // 0xFF00FF, and the count below would fail for that reason rather than for a pattern left
  // behind.
  canvas.clear(0);
  zemk_dwin_draw_rect(canvas, &all);
  pixels = canvas.pixels();
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), ZEM_COLOR{0x0000FF}), 256) << "the pattern went";
  EXPECT_TRUE(log.empty());

  t.brush = CBRUSH{PAT_BITMAP2, 0x00FF00};
  canvas.tools(t);
  zemk_dwin_draw_rect(canvas, &all);
  EXPECT_EQ(log.last().id, 0x72D86Bu) << "no resource 9072 here";
}

TEST_F(Scrolling, MovesTheAreaWithinTheClipOfAWindowOnly) {
  Canvas canvas(On::Window, 40, 20);
  DRAW_CTOOLS t = test::kDefaultTools;
  t.pen.pattern = PAT_INVISIBLE;
  t.brush.color = 0xFF0000;
  canvas.tools(t);
  // Columns 2 to 5 and rows 5 to 8. Moved by 10 and 3 they become columns 12 to 15 and rows 8 to
  // 11; the samples below take two opposite corners of that square and three pixels just outside
  // it.
  const ZEM_RECT mark{5, 2, 9, 6};
  zemk_dwin_draw_rect(canvas, &mark);
  const ZEM_RECT all{0, 0, 20, 40};
  // The answer is the caret's (this window has none that shows), so only the pixels tell.
  zemk_dwin_scroll_rect(canvas, &all, 10, 3);
  auto pixels = canvas.pixels();
  for (const auto& [h, v, colour] : {std::tuple{12, 8, 0xFF0000u},
                                     {15, 11, 0xFF0000u},
                                     {16, 11, kWhite},
                                     {15, 12, kWhite},
                                     {11, 8, kWhite}})
    EXPECT_EQ(pixels[static_cast<size_t>(v * 40 + h)], colour) << h << "," << v;

  pm_ps_release(canvas, TRUE);
  canvas.record()->clip = ZEM_RECT{0, 0, 20, 20};
  // Starts at column 25, while the clip ends at 20, so the two share no pixel and nothing can be
  // moved.
  const ZEM_RECT outside{0, 25, 20, 40};
  EXPECT_FALSE(zemk_dwin_scroll_rect(canvas, &outside, 1, 0));

  test::Reports log;
  Canvas pixmap(On::Pixmap, 10, 10);
  EXPECT_FALSE(zemk_dwin_scroll_rect(pixmap, &all, 1, 1));
  WINDOW print = test::make_record(WK_PRINT, W_PRINT);
  // The clip covers the whole area, so the refusal comes from the kind of window and not from an
  // empty overlap. Neither the pixmap nor the print window makes a report.
  print->clip = all;
  EXPECT_FALSE(zemk_dwin_scroll_rect(print, &all, 1, 1));
  test::free_record(print);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace zem
