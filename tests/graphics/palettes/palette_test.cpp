// Palettes: what each type holds, which colours are added, references and deferred destruction, and
// the default palette.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/palettes/palettes.h"
#include "tests/support/reports.h"
#include "tests/window/window_support.h"
#include "zem/image.h"
#include "zem/palet.h"
#include "zem/vobj.h"

namespace zem {
namespace {

using test::Reports;
using test::SeenReport;

// Owns a palette for the length of a test. Creation may have given null, so validity is checked
// before destroying. It does not fit a palette that is freed during the test, since the destructor
// would then look at freed memory.
struct Palette {
  ZEM_PALET* p;
  explicit Palette(PALET_TYPE type) : p(zemv_palet_create(type, 0)) {}
  Palette(const Palette&) = delete;
  ~Palette() {
    if (zemv_palet_is_valid(p)) zemv_palet_destroy(p);
  }
  operator ZEM_PALET*() const { return p; }
};

// The buffer is first made as large as any palette can be and then cut to the number of colours
// actually copied.
std::vector<ZEM_COLOR> colors_of(const ZEM_PALET* p) {
  std::vector<ZEM_COLOR> out(PALET_CAPACITY);
  out.resize(zemv_palet_get_colors(p, out.data(), PALET_CAPACITY));
  return out;
}

TEST(Palette, EachTypeStartsWithItsColours) {
  const struct {
    PALET_TYPE type;
    int16_t colors;
    ZEM_COLOR first;
  } cases[] = {
      {PALET_STD16, 16, 0xFFFFFF}, {PALET_STD256, 256, 0xFFFFFF}, {PALET_REAL_COLORS, 256, 0x000000}};
  for (const auto& c : cases) {
    const Palette p(c.type);
    ASSERT_TRUE(zemv_palet_is_valid(p)) << c.type;
    EXPECT_EQ(zemv_palet_get_type(p), c.type);
    EXPECT_EQ(zemv_palet_get_size(p), PALET_CAPACITY);
    EXPECT_EQ(zemv_palet_get_ncolors(p), c.colors) << c.type;
    EXPECT_EQ(zemv_palet_get_tolerance(p), PALET_DEFAULT_TOLERANCE);
    EXPECT_EQ(colors_of(p).front(), c.first) << c.type;
    EXPECT_NE(p.p->kernel->handle, 0u);
    EXPECT_FALSE(p.p->kernel->not_selected);
  }
  const Palette std256(PALET_STD256);
  EXPECT_EQ(colors_of(std256)[255], 0x336600u);
  // The standard table is taken over as it is, without the tolerance check that added colours go
  // through, so 256 counts entries and not different colours.
  EXPECT_EQ(colors_of(std256)[56], colors_of(std256)[44]) << "the table's repeats stand";
}

// The display's logical colours are read from the utility window, which exists from start-up on.
TEST(Palette, WithoutTheUtilityWindowThePaletteOfTheDisplaysColoursIsEmpty) {
  for (PALET_TYPE type : {PALET_SYSTEM, PALET_SYSTEM_NOSELECT}) {
    const Reports log;
    const Palette p(type);
    ASSERT_TRUE(zemv_palet_is_valid(p));
    EXPECT_EQ(zemv_palet_get_size(p), 0);
    EXPECT_EQ(zemv_palet_get_ncolors(p), 0);
    EXPECT_EQ(p.p->kernel->not_selected, type == PALET_SYSTEM_NOSELECT);
    // The fields are the report's id, severity, unit and line. Comparing the whole list also
    // proves that nothing else was reported.
    EXPECT_EQ(log.reports(), (std::vector<SeenReport>{{0x72DA61, 2, "kpalet", 252}}));
    // Red would be new to an empty palette, so it can only be the size of 0 that keeps it out.
    const ZEM_COLOR red = 0xFF0000;
    EXPECT_EQ(zemv_palet_add_colors(p, &red, 1), 0) << "a palette of size 0 takes none";
  }
}

TEST(Palette, AnUnknownTypeIsNoPalette) {
  const Reports log;
  EXPECT_EQ(zemv_palet_create(9, 0), nullptr);
  // The failure is reported twice, first by the kernel part that does not know the type and then
  // by the creating call above it.
  EXPECT_EQ(log.reports(),
            (std::vector<SeenReport>{{0x72DA5C, 2, "kpalet", 103}, {0x510000, 2, "vpalet", 322}}));
  EXPECT_FALSE(zemv_palet_is_valid(nullptr));
}

TEST(Palette, AddsOnlyColoursBeyondTheTolerance) {
  const Palette p(PALET_STD16);
  // Five steps from black in each channel still count as black; six are a new colour.
  const ZEM_COLOR near_black = 0x050505, beyond = 0x060606;
  EXPECT_EQ(zemv_palet_add_colors(p, &near_black, 1), 0);
  EXPECT_EQ(zemv_palet_add_colors(p, &beyond, 1), 1);
  // The sixteen standard colours fill entries 0 to 15, so the first added one lands at 16.
  EXPECT_EQ(colors_of(p)[16], beyond);
  // Each colour is compared with those added earlier in the same call too, so 0x123456 goes in
  // once and 0x123459, three steps away, not at all.
  const ZEM_COLOR twice[] = {0x123456, 0x123456, 0x123459};
  EXPECT_EQ(zemv_palet_add_colors(p, twice, 3), 1) << "the later ones lie within the first";
  const ZEM_COLOR gray = COLOR_LIGHT_GRAY;
  EXPECT_EQ(zemv_palet_add_colors(p, &gray, 1), 1);
  EXPECT_EQ(colors_of(p).back(), 0x00CCCCCCu);
  EXPECT_EQ(zemv_palet_set_tolerance(p, 0), 0);
  // With a tolerance of 0 a single step is enough: 0x123457 is added, while 0x123456 is already
  // there from above.
  const ZEM_COLOR close[] = {0x123457, 0x123456};
  EXPECT_EQ(zemv_palet_add_colors(p, close, 2), 1) << "only the exact repeat is kept out";
}

TEST(Palette, StopsAtItsSize) {
  const Palette p(PALET_STD16);
  std::vector<ZEM_COLOR> many;
  // The colours form a grid with steps of 6 in red and green: 0x060003, 0x0C0003, and from i = 40
  // on 0x060603. Of the 300 offered, 240 fit beside the 16 standard ones, and the result counts
  // those added, not those offered.
  for (int i = 0; i < 300; ++i)
    many.push_back(static_cast<ZEM_COLOR>(0x010000 * (1 + i % 40) * 6 + 0x000100 * (i / 40) * 6 + 0x03));
  EXPECT_EQ(zemv_palet_add_colors(p, many.data(), static_cast<int16_t>(many.size())), 240);
  EXPECT_EQ(zemv_palet_get_ncolors(p), PALET_CAPACITY);
}

TEST(Palette, AddsTheColoursOfAnImageByItsFormat) {
  const Palette p(PALET_STD16);
  ZEM_IMAGE* bits = zemv_image_create(3, 4, 4, 0);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(zemv_palet_add_colors_from_image(p, bits), 0) << "black and white are there";
  zemv_image_destroy(bits);

  ZEM_IMAGE* indexed = zemv_image_create(1, 4, 4, 0);
  ASSERT_NE(indexed, nullptr);
  // Only entries below ncolors are considered. Entries 0 and 1 are black and white, which the
  // palette has, so entry 2 alone is added. Its top byte is dropped on the way: 0x0A808081 arrives
  // as 0x808081.
  indexed->ncolors = 3;
  indexed->clut[2] = 0x0A808081;
  EXPECT_EQ(zemv_palet_add_colors_from_image(p, indexed), 1);
  EXPECT_EQ(colors_of(p).back(), 0x808081u);
  zemv_image_destroy(indexed);

  ZEM_IMAGE* rgb = zemv_image_create(2, 4, 4, 0);
  ASSERT_NE(rgb, nullptr);
  // The new image's pixels are all black, and still colours are added: for this format the palette
  // is filled with standard colours instead of those the pixels use.
  const int16_t before = zemv_palet_get_ncolors(p);
  const int16_t added = zemv_palet_add_colors_from_image(p, rgb);
  zemv_image_destroy(rgb);
  EXPECT_GT(added, 0);
  EXPECT_EQ(zemv_palet_get_ncolors(p), before + added);
  // Every standard colour is now within the tolerance of one in the palette.
  const Palette std256(PALET_STD256);
  for (ZEM_COLOR c : colors_of(std256)) {
    int32_t d = 0;
    ASSERT_GE(palet_find_nearest(p, c, &d), 0);
    EXPECT_LE(d, PALET_DEFAULT_TOLERANCE) << std::hex << c;
  }
}

TEST(Palette, GivesBackAsManyColoursAsAsked) {
  const Palette p(PALET_STD16);
  ZEM_COLOR out[100];
  EXPECT_EQ(zemv_palet_get_colors(p, out, 4), 4);
  EXPECT_EQ(out[3], 0x777777u);
  // Asking for more than there are gives the number present, so callers must go by the result and
  // not by the size they passed.
  EXPECT_EQ(zemv_palet_get_colors(p, out, 100), 16);
  EXPECT_EQ(out[15], 0x907039u);
}

TEST(Palette, ADestroyedPaletteLivesUntilItsLastWindowLetsGo) {
  // A plain pointer is used because the last release below frees the palette, and the Palette
  // wrapper would look at it afterwards.
  ZEM_PALET* p = zemv_palet_create(PALET_STD16, 0);
  palet_change_ref(p, TRUE);
  palet_change_ref(p, TRUE);
  // With two references left this only records the wish. The release that brings the count to 0
  // carries it out.
  zemv_palet_destroy(p);
  ASSERT_TRUE(zemv_palet_is_valid(p));
  EXPECT_TRUE(p->destroy_requested);
  palet_change_ref(p, FALSE);
  EXPECT_TRUE(zemv_palet_is_valid(p));
  palet_change_ref(p, FALSE);  // the palette goes here: the address sanitizer sees a leak otherwise
}

// Mapping a window to the palette it uses already must not drop that palette's last reference first.
TEST(Palette, MappingAWindowToItsOwnPaletteKeepsIt) {
  const WINDOW w = test::make_record(WK_DOC, W_DOC);
  ZEM_PALET* p = zemv_palet_create(PALET_STD16, 0);
  // Mapping changes the reference counts but leaves the window's palette field alone, so the field
  // is set separately after it.
  EXPECT_TRUE(zemv_palet_map_win(p, w));
  zemk_vobj_set_palet(w, p);
  EXPECT_EQ(p->references, 1);
  zemv_palet_destroy(p);
  ASSERT_TRUE(zemv_palet_is_valid(p)) << "one window uses it";
  // Destruction is already requested and the count is 1. Releasing the old palette before taking
  // the new one would reach 0 and free p in the middle of the call.
  EXPECT_TRUE(zemv_palet_map_win(p, w));
  ASSERT_TRUE(zemv_palet_is_valid(p));
  EXPECT_EQ(p->references, 1);

  // Mapping the window to another palette gives up the last reference to p, which must not be used
  // from here on.
  ZEM_PALET* other = zemv_palet_create(PALET_STD256, 0);
  EXPECT_TRUE(zemv_palet_map_win(other, w));
  zemk_vobj_set_palet(w, other);
  EXPECT_EQ(other->references, 1);
  // The window's reference is given back by hand first, so that the destroy takes effect at once.
  // The window's field is then cleared before the record goes.
  palet_change_ref(other, FALSE);
  zemv_palet_destroy(other);
  zemk_vobj_set_palet(w, nullptr);
  test::free_record(w);
}

TEST(Palette, TheDefaultPaletteIsMadeOnceAndNeverDestroyed) {
  const Reports log;  // made without the utility window here
  ZEM_PALET* p = zemv_palet_default();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(zemv_palet_default(), p);
  EXPECT_EQ(zemv_palet_get_type(p), PALET_SYSTEM_NOSELECT);
  // Destroying a permanent palette is ignored, so code that treats the default like its own
  // palette does not take it from the others. Only the cleanup below frees it.
  zemv_palet_destroy(p);
  EXPECT_TRUE(zemv_palet_is_valid(p));
  EXPECT_TRUE(p->permanent);
  palet_default_cleanup();  // as the shut-down does
}

}  // namespace
}  // namespace zem
