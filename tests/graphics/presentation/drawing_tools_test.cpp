// The drawing tools of drawable objects, clearing in the colour mode of the object's space, and the
// object's own font.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/drawing/drawing_tools.h"
#include "graphics/palettes/palettes.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/dev.h"
#include "pm/gpi.h"
#include "tests/graphics/drawing/drawing_support.h"
#include "tests/support/reports.h"
#include "tests/window/window_support.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/palet.h"

namespace zem {
namespace {

// Serves both as the starting state of each Pixmap and as the value that whole sets of tools are
// compared with.
constexpr DRAW_CTOOLS kDefaults{{1, PAT_SOLID, LINE_SOLID, ZEM_BLACK},
                                {PAT_SOLID, ZEM_WHITE},
                                MODE_OVERPAINT,
                                ZEM_BLACK,
                                ZEM_WHITE,
                                FALSE};

// A pixmap record with default tools, its own font and a 24-bit bitmap.
struct Pixmap {
  DrawingRecord* w;
  Pixmap() : w(static_cast<DrawingRecord*>(test::make_record(WK_PIXMAP, W_PIXMAP))) {
    w->ctools = kDefaults;
    // Top, left, bottom, right: 4 rows of 6 pixels, the same size as the bitmap made below.
    w->clip = ZEM_RECT{0, 0, 4, 6};
    w->font = zemv_font_create();
    zemv_font_set_win(w->font, w);
    w->bitmap = test::make_bitmap24(6, 4);
  }
  Pixmap(const Pixmap&) = delete;
  ~Pixmap() {
    // The presentation space goes first, because the system does not delete a bitmap that is still
    // selected into one. Bitmap and font are copied out beforehand, as the record that names them
    // is freed before they are.
    pm_ps_release(w, TRUE);
    const HBITMAP bitmap = w->bitmap;
    ZEM_FONT* font = w->font;
    test::free_record(w);
    zemv_font_destroy(font);
    GpiDeleteBitmap(bitmap);
  }
  // The 0xRRGGBB colour of pixel (h, v), after the space was given back.
  ZEM_COLOR pixel(int h, int v) {
    pm_ps_release(w, TRUE);
    // Rows are 6 pixels long and follow each other from the top, so (5, 3) is element 23, the last
    // of 24.
    return test::bitmap_pixels(w->bitmap)[static_cast<size_t>(v * 6 + h)];
  }
  operator WINDOW() const { return w; }
};

// Compares field by field, since any padding between the fields would make a comparison of raw
// memory unreliable.
bool same(const DRAW_CTOOLS& a, const DRAW_CTOOLS& b) {
  return a.pen.width == b.pen.width && a.pen.pattern == b.pen.pattern && a.pen.style == b.pen.style &&
         a.pen.color == b.pen.color && a.brush.pattern == b.brush.pattern && a.brush.color == b.brush.color &&
         a.mode == b.mode && a.fore_color == b.fore_color && a.back_color == b.back_color &&
         a.opaque_text == b.opaque_text;
}

TEST(DrawingTools, StandardPensAndBrushesWrapAround) {
  Pixmap p;
  // There are four standard pens and the index is taken modulo 4 without going negative: 5 gives
  // pen 1, and -1 gives pen 3, where the % of C++ would leave -1.
  const struct {
    int32_t n;
    PAT_STYLE pattern;
    ZEM_COLOR color;
  } pens[] = {{0, PAT_SOLID, ZEM_WHITE},     {1, PAT_SOLID, ZEM_BLACK}, {2, PAT_INVISIBLE, ZEM_BLACK},
              {3, PAT_ALTERNATE, ZEM_BLACK}, {5, PAT_SOLID, ZEM_BLACK}, {-1, PAT_ALTERNATE, ZEM_BLACK}};
  for (const auto& c : pens) {
    zemv_dwin_set_std_cpen(p, c.n);
    EXPECT_EQ(p.w->ctools.pen.pattern, c.pattern) << c.n;
    EXPECT_EQ(p.w->ctools.pen.color, c.color) << c.n;
    // The record started with a width of 1, so the 0 shows that the whole pen is replaced and not
    // just its pattern and colour.
    EXPECT_EQ(p.w->ctools.pen.width, 0) << c.n;
  }
  zemv_dwin_set_std_cbrush(p, 2);
  EXPECT_EQ(p.w->ctools.brush.color, ZEM_BLACK);
  zemv_dwin_set_std_cbrush(p, 3);
  EXPECT_EQ(p.w->ctools.brush.color, ZEM_WHITE);
}

TEST(DrawingTools, AccessorsCopyAndTheGetterGivesTheCallersBuffer) {
  Pixmap p;
  const CPEN pen{3, PAT_SOLID, LINE_DOT, 0x123456};
  zemk_dwin_set_cpen(p, &pen);
  const CBRUSH brush{PAT_HORIZ, 0x654321};
  zemk_dwin_set_cbrush(p, &brush);
  zemk_dwin_set_fore_color(p, 0x11);
  zemk_dwin_set_back_color(p, 0x22);
  // The mode is stored as given; 42 comes back unchanged below.
  zemk_dwin_set_draw_mode(p, 42);
  DRAW_CTOOLS out{};
  EXPECT_EQ(zemk_dwin_get_draw_ctools(p, &out), &out);
  EXPECT_TRUE(same(out, DRAW_CTOOLS{pen, brush, 42, 0x11, 0x22, FALSE}));
  zemk_dwin_set_draw_ctools(p, &kDefaults);
  EXPECT_TRUE(same(p.w->ctools, kDefaults));

  // A dialog is not a drawable object, so setting a drawing colour on it is reported.
  WINDOW dialog = test::make_record(WK_DIALOG, WD_MODAL);
  test::Reports log;
  zemk_dwin_set_fore_color(dialog, 0x33);
  EXPECT_EQ(log.last().id, 0x3476F5u);
  test::free_record(dialog);
}

// White stays white whatever the colour mode of the space: RGB without a palette, the palette's index
// with one selected.
TEST(DrawingTools, ClearFillsInTheSpacesColourModeAndKeepsTheTools) {
  for (const bool with_palette : {false, true}) {
    Pixmap p;
    ZEM_PALET* palette = with_palette ? zemv_palet_create(PALET_STD16, 0) : nullptr;
    if (palette) {
      ASSERT_TRUE(palette->kernel && palette->kernel->handle);
      p.w->palet = palette;
    }
    // A clear that used these tools would show it: XOR of red on white gives 0x00FFFF, and the
    // pattern would leave gaps. The fill must be solid and overpainting, and the tools must read
    // the same afterwards.
    DRAW_CTOOLS odd = kDefaults;
    odd.mode = MODE_XOR;
    odd.brush = CBRUSH{PAT_HORIZ, 0x00FF00};
    zemk_dwin_set_draw_ctools(p, &odd);
    zemv_dwin_clear(p, ZEM_BLACK);
    EXPECT_EQ(p.pixel(2, 2), 0u) << with_palette;
    zemv_dwin_clear(p, ZEM_WHITE);
    EXPECT_EQ(p.pixel(5, 3), 0xFFFFFFu) << with_palette;
    zemv_dwin_clear(p, 0xFF0000);
    int32_t distance = 0;
    // With a palette the pixel takes the nearest entry it holds, not the exact red. The mask
    // removes the entry's top byte before comparing.
    const ZEM_COLOR red =
        palette ? palette->colors[palet_find_nearest(palette, 0xFF0000, &distance)] & 0xFFFFFF : 0xFF0000;
    EXPECT_EQ(p.pixel(0, 0), red) << with_palette;
    EXPECT_TRUE(same(p.w->ctools, odd));
    // The record must let go of the palette before it is destroyed, since the Pixmap outlives it.
    // The last call of pixel() has already given back the space that used it.
    p.w->palet = nullptr;
    if (palette) zemv_palet_destroy(palette);
  }
}

TEST(DrawingTools, TheObjectsFontIsChangedInPlace) {
  Pixmap p;
  zemv_dwin_set_font_family(p, "helvetica");
  zemv_dwin_set_font_size(p, 17);
  zemv_dwin_set_font_style(p, 2);
  zemv_dwin_set_font_app_data(p, 99);
  // The name is compared with what the font itself reports and not with the text passed in, so the
  // test does not depend on how the family name is stored.
  EXPECT_STREQ(zemv_dwin_get_font_family(p), zemv_font_get_family(p.w->font));
  EXPECT_EQ(zemv_dwin_get_font_size(p), 17);
  EXPECT_EQ(zemv_dwin_get_font_style(p), 2u);
  EXPECT_EQ(zemv_dwin_get_font_app_data(p), 99);

  ZEM_FONT* other = zemv_font_create();
  zemv_font_set_size(other, 9);
  // The contents of other are copied into the object's font, including its application data of 0,
  // which replaces the 99. The object keeps its own font, so other remains the test's to destroy.
  zemv_dwin_set_font(p, other);
  EXPECT_EQ(zemv_dwin_get_font_size(p), 9);
  EXPECT_EQ(zemv_dwin_get_font_app_data(p), 0);
  EXPECT_EQ(zemv_font_get_win(p.w->font), p.w) << "the binding stays";
  zemv_font_destroy(other);
}

TEST(DrawingTools, GreyMapping) {
  // Near-black 0x101010 and near-white 0xF0F0F0 become greys; black and white come only from the
  // exact values here. The channels do not weigh the same: full blue gives dark grey, full green
  // the middle one.
  const struct {
    ZEM_COLOR in, out;
  } cases[] = {
      {0, ZEM_BLACK},       {0xFFFFFF, ZEM_WHITE},      {ZEM_GRAY, ZEM_GRAY},      {0x101010, ZEM_DARK_GRAY},
      {0x808080, ZEM_GRAY}, {0xF0F0F0, ZEM_LIGHT_GRAY}, {0x0000FF, ZEM_DARK_GRAY}, {0x00FF00, ZEM_GRAY}};
  for (const auto& c : cases) EXPECT_EQ(dwin_grey_map(c.in), c.out) << std::hex << c.in;
}

}  // namespace
}  // namespace zem
