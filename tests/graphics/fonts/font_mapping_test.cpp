// Mapping fonts: the order of the chain, what each step leaves in the font, and the font-map table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/graphics/fonts/font_fixture.h"

namespace zem::testing {
namespace {

// The application's mapper of these tests: counts its calls and gives fonts of family "mapped" the
// descriptor in `given`.
int mapper_calls = 0;
// Kept outside the fixture because a plain function pointer carries no object; a test may change
// it between two mappings to tell a fresh call of the mapper from a remembered result.
std::string given;
BOOLEAN test_mapper(ZEM_FONT* font) {
  // Counted before the family is looked at, so a font the mapper refuses counts as a call too.
  ++mapper_calls;
  const char* family = zemv_font_get_family(font);
  if (!family || std::string(family) != "mapped") return FALSE;
  zemv_font_set_native_desc(font, given.c_str());
  return TRUE;
}

class FontMapping : public FontTest {
 protected:
  // Both globals outlive a single test, so they are set again each time; otherwise the count and
  // the changed descriptor of one test would leak into the next.
  void SetUp() override {
    FontTest::SetUp();
    mapper_calls = 0;
    given = exact_desc("Mapped");
  }
  static void use_mapper() {
    // The attribute value travels as an integer, hence the cast of the function pointer.
    zemv_vobj_set_attr(nullptr, ATTR_FONT_MAPPER, reinterpret_cast<intptr_t>(&test_mapper));
  }
};

TEST_F(FontMapping, MapsThroughItsOwnDescriptorAndOnlyOnceOnAWindow) {
  use_mapper();
  const Window doc(W_DOC), other(W_PLAIN), print(W_PRINT);
  const FontPtr font;
  zemv_font_set_native_desc(font, exact_desc("Sans").c_str());
  EXPECT_TRUE(zemv_font_map(font, doc));
  EXPECT_TRUE(zemv_font_map(font, doc));
  EXPECT_TRUE(zemv_font_map(font, other));
  // The font's own descriptor was enough: the installed mapper was not asked in three calls, on
  // two different screen windows.
  EXPECT_EQ(mapper_calls, 0);
  // The descriptor came from the caller, so it is not marked as the mapping's, and unmapping would
  // leave it in place.
  EXPECT_FALSE(font_desc_from_mapping(font));

  // Going from a screen window to a print window costs the mapping, so the font has to be mapped
  // once more and then carries the print mark.
  zemv_font_set_win(font, print);
  EXPECT_FALSE(zemv_font_is_mapped(font));
  EXPECT_TRUE(zemv_font_map(font, print));
  EXPECT_EQ(font->print, 1);
}

TEST_F(FontMapping, AsksTheMapperAndMarksWhatItFilledInAsTheMappings) {
  use_mapper();
  const Window doc(W_DOC);
  const FontPtr font;
  zemv_font_set_family(font, "mapped");
  EXPECT_TRUE(zemv_font_map(font, doc));
  EXPECT_EQ(mapper_calls, 1);
  EXPECT_EQ(zemv_font_get_native_desc(font, FALSE), given);
  EXPECT_TRUE(font_desc_from_mapping(font));
  // Unmapping takes away what the mapper filled in, so the family, not a leftover descriptor,
  // decides the next mapping.
  zemv_font_unmap(font);
  EXPECT_EQ(zemv_font_get_native_desc(font, FALSE), nullptr);
}

TEST_F(FontMapping, DropsADescriptorThatIsNotValidAndMapsThroughTheTable) {
  // The entry fits a new font of style 0 and size 12: the style is the wildcard, size 0 fits other
  // sizes, and the family is compared without regard to case.
  install_table({{"Helvetica", FONT_STYLE_ANY, 0, exact_desc("Liberation Sans")}});
  const ReportLog log;  // probing the realised font may find no platform font here
  const Window doc(W_DOC);
  const FontPtr font;
  zemv_font_set_family(font, "helvetica");
  zemv_font_set_native_desc(font, "(null)");
  EXPECT_TRUE(zemv_font_map(font, doc));
  EXPECT_EQ(zemv_font_get_native_desc(font, FALSE), exact_desc("Liberation Sans"));
  EXPECT_TRUE(font_desc_from_mapping(font));
}

TEST_F(FontMapping, TakesTheFirstTableEntryThatFitsAndIsValid) {
  // For "times", style 0, size 12 the entries fall out in turn: the first has a descriptor that is
  // not valid here, the second wants bold, the third size 14, the fourth has too few fields. The
  // fifth fits through size 0 and wins, although the sixth names size 12 exactly, because order
  // decides and not closeness.
  install_table({
      {"times", 0, 12, "XX_99/not/this/platform"},
      {"times", FONT_STYLE_BOLD, 12, exact_desc("Bold")},
      {"times", 0, 14, exact_desc("Fourteen")},
      {"TIMES", 0, 12, "PM_01/too/few"},
      {"Times", 0, 0, exact_desc("AnySize")},
      {"times", 0, 12, exact_desc("Later")},
  });
  const Window doc(W_DOC);
  const FontPtr font;
  zemv_font_set_family(font, "times");
  EXPECT_TRUE(font_map_from_table(font));
  EXPECT_EQ(zemv_font_get_native_desc(font, FALSE), exact_desc("AnySize"));

  const FontPtr unknown;
  zemv_font_set_family(unknown, "courier");
  EXPECT_FALSE(font_map_from_table(unknown));
}

TEST_F(FontMapping, TakesTheDescriptorOfAnEarlierMappingFromTheCache) {
  use_mapper();
  const Window doc(W_DOC);
  const FontPtr first;
  zemv_font_set_family(first, "mapped");
  ASSERT_TRUE(zemv_font_map(first, doc));
  give_platform_font(first, "Mapped");
  // Realising the font hands its platform font to the cache, which is why the font itself has none
  // afterwards.
  ASSERT_TRUE(font_ensure_mapped(first));
  EXPECT_EQ(platform_face(first), nullptr) << "the cache keeps the platform font";

  // Were the mapper asked again, the second font would show "Elsewhere"; it gets "Mapped" and the
  // count stays at 1, so the answer came from the cache.
  given = exact_desc("Elsewhere");
  const FontPtr second;
  zemv_font_set_family(second, "mapped");
  EXPECT_TRUE(zemv_font_map(second, doc));
  EXPECT_EQ(mapper_calls, 1);
  EXPECT_EQ(zemv_font_get_native_desc(second, FALSE), exact_desc("Mapped"));
  EXPECT_STREQ(platform_face(second), "Mapped");
}

TEST_F(FontMapping, ReportsAFontThatNothingMaps) {
  const FontPtr font;
  zemv_font_set_native_desc(font, exact_desc("Sans").c_str());
  const ReportLog log;
  {
    // The window is destroyed at the end of this block while the font still holds its handle; even
    // a valid exact descriptor cannot be mapped for it.
    const Window gone(W_DOC);
    zemv_font_set_win(font, gone);
  }
  EXPECT_FALSE(zemv_font_map(font, zemv_font_get_win(font)));
  EXPECT_FALSE(zemv_font_is_mapped(font));
  EXPECT_EQ(log.reports(), (std::vector<Reported>{{0x1570003, 2, "vfont", 1001}}));
}

TEST_F(FontMapping, MatchesAFontGivenAnotherExactDescriptorAnew) {
  const Window doc(W_DOC);
  const FontPtr font;
  zemv_font_set_win(font, doc);
  zemv_font_set_native_desc(font, exact_desc("Sans").c_str());
  give_platform_font(font, "Sans");
  ASSERT_TRUE(font_ensure_mapped(font));
  // Another exact descriptor: the platform font of the first must not be cached under it; the font is
  // matched anew and realised with a face of the machine.
  zemv_font_set_native_desc(font, exact_desc("No Such Face").c_str());
  EXPECT_TRUE(font_ensure_mapped(font));
  const CachedFont cached = font_cache_find(font);
  ASSERT_NE(cached.font, nullptr);
  ASSERT_NE(platform_face(cached.font), nullptr);
  // Which face the machine offers is unknown, so the test only rules out "Sans", which would mean
  // the first platform font was filed under the second descriptor.
  EXPECT_STRNE(platform_face(cached.font), "Sans");
  // Gives back the font that font_cache_find handed out.
  font_cache_release(cached.font);
}

TEST_F(FontMapping, ComparesFontsByWhatTheyAskFor) {
  const FontPtr a, b;
  EXPECT_TRUE(font_equal(a, b));
  zemv_font_set_app_data(b, 1);
  EXPECT_FALSE(font_equal(a, b));
  // Back to the default, so that the descriptor is the only difference left in the last
  // comparison.
  zemv_font_set_app_data(b, 0);
  zemv_font_set_native_desc(b, wildcard_desc().c_str());
  EXPECT_FALSE(font_equal(a, b));
}

TEST_F(FontMapping, SplitsTheDescriptorIntoFields) {
  const FontPtr font;
  zemv_font_set_native_desc(font, "PM_01/Sans//x");
  EXPECT_EQ(font_desc_field(font, 0), "PM_01");
  EXPECT_EQ(font_desc_field(font, 2), "");
  EXPECT_EQ(font_desc_field(font, 3), "x");
  // Fields count from 0, so this text ends with field 3. A missing field is told from an empty
  // one, such as field 2, by its null data, not by comparing it with "".
  EXPECT_EQ(font_desc_field(font, 4).data(), nullptr);
}

TEST_F(FontMapping, KeepsTheFontMode) {
  EXPECT_EQ(zemv_font_get_mode(), 1);
  zemv_font_set_mode(0);
  EXPECT_EQ(zemv_font_get_mode(), 0);
  // The mode belongs to no single font, so it is put back for the tests that run later.
  zemv_font_set_mode(1);
}

}  // namespace
}  // namespace zem::testing
