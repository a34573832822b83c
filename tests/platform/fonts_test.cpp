// The font list, the code page, strikes and their metrics, and text measured as it is drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/fonts/font_list.h"
#include "platform/fonts/glyph_cache.h"
#include "platform/raster/text.h"
#include "tests/platform/raster_support.h"

namespace {

using namespace pm::fonts;
using pm::raster::Mix;
using pm::raster::Point;
using namespace raster_test;

// The index that find gives goes straight into a strike key as its first member, so a test can
// name a face by its family instead of by its place in the list.
int face_of(const char* family, bool bold = false, bool italic = false) {
  return FontList::instance().find(family, bold, italic);
}

TEST(FontListDeathTest, NoFontsEndTheProgramWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a new process, whose font list is made afresh
  const std::string config = testing::TempDir() + "zem_no_fonts.conf";
  FILE* file = fopen(config.c_str(), "w");
  ASSERT_TRUE(file);
  // The configuration names no font directory, so fontconfig finds nothing to list even on a
  // machine full of fonts.
  fputs("<?xml version=\"1.0\"?>\n<fontconfig><cachedir>/nonexistent</cachedir></fontconfig>\n", file);
  fclose(file);
  // Set before the new process starts: it makes its font list while it registers the tests.
  FontList::instance();
  // This process made its own list just above, from the usual fonts, so the variable reaches only
  // the child's list.
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
  EXPECT_EXIT(FontList::instance(), testing::ExitedWithCode(1), "no fonts: fontconfig finds no outline font");
  unsetenv("FONTCONFIG_FILE");
  remove(config.c_str());
}

TEST(FontList, HoldsTheLiberationFacesRegularFirst) {
  const FontList& list = FontList::instance();
  for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono"}) {
    const int regular = list.find_family(family);
    ASSERT_GE(regular, 0) << family;
    const FaceInfo& f = list.faces()[regular];
    EXPECT_EQ(f.weight_class, 5) << family;
    EXPECT_FALSE(f.italic) << family;
    const int bold_italic = list.find(family, true, true);
    ASSERT_GE(bold_italic, 0);
    EXPECT_EQ(list.faces()[bold_italic].weight_class, 7);
    EXPECT_TRUE(list.faces()[bold_italic].italic);
    EXPECT_STREQ(list.faces()[bold_italic].family, f.family);
  }
  // The lookup ignores case: the lower-case name finds the face listed as Liberation Mono.
  EXPECT_TRUE(list.faces()[list.find_family("liberation mono")].fixed_pitch);
  EXPECT_EQ(list.find_family("No Such Family"), -1);
}

TEST(FontList, NamesFitDescriptorsAndFamiliesStandTogether) {
  const FontList& list = FontList::instance();
  std::set<std::string> seen;
  for (size_t i = 0; i < list.faces().size(); ++i) {
    const FaceInfo& f = list.faces()[i];
    for (const char* name : {f.family, f.face}) {
      EXPECT_LE(std::strlen(name), 31u);
      EXPECT_GT(std::strlen(name), 0u);
      EXPECT_EQ(std::strpbrk(name, "/*"), nullptr) << name;
    }
    // A run of faces starts where the family differs from the one before: families A, A, B give
    // true, false, true, and exactly those first faces must carry the regular flag.
    const bool starts = i == 0 || std::strcmp(list.faces()[i - 1].family, f.family) != 0;
    EXPECT_EQ(f.regular, starts) << f.face;
    if (starts) {
      // A family that came back after another one, as in A, B, A, would start a second run and
      // fail the insert.
      EXPECT_TRUE(seen.insert(f.family).second) << "family listed twice apart: " << f.family;
    }
  }
}

TEST(Strike, MetricsHangTogether) {
  // A key holds the face, the width, the height and the style, with the sizes in 64ths of a pixel:
  // 13 * 64 asks for an em of 13. Width 0 means as wide as high, which is why the key with both
  // sizes given yields the same pointer further down.
  const Strike* sans = find_strike({face_of("Liberation Sans"), 0, 13 * 64, 0});
  const Strike* mono = find_strike({face_of("Liberation Mono"), 0, 13 * 64, 0});
  ASSERT_NE(sans, nullptr);
  ASSERT_NE(mono, nullptr);
  for (const Strike* s : {sans, mono}) {
    const Metrics& m = s->metrics();
    EXPECT_EQ(m.em_height, 13);
    EXPECT_GE(m.ascender + m.descender, m.em_height);
    // The cell is ascender plus descender, and what it has beyond the em is the internal leading:
    // 12 + 3 over an em of 13 would leave 2.
    EXPECT_EQ(m.internal_leading, m.ascender + m.descender - m.em_height);
    EXPECT_GT(m.average_width, 0);
    EXPECT_LE(m.average_width, m.max_width);
    // Both positions are positive distances from the baseline, the underline's downwards and the
    // strikeout's upwards, so the second must stay below the ascender.
    EXPECT_GT(m.underline_position, 0);
    EXPECT_GT(m.strikeout_position, 0);
    EXPECT_LT(m.strikeout_position, m.ascender);
  }
  EXPECT_TRUE(mono->metrics().fixed_pitch);
  EXPECT_EQ(mono->text_width("iii"), mono->text_width("WWW"));
  EXPECT_LT(sans->text_width("iii"), sans->text_width("WWW"));
  // The same key gives the same strike; a face that does not exist or an empty size gives none.
  EXPECT_EQ(find_strike({face_of("Liberation Sans"), 13 * 64, 13 * 64, 0}), sans);
  EXPECT_EQ(find_strike({-1, 0, 13 * 64, 0}), nullptr);
  EXPECT_EQ(find_strike({face_of("Liberation Sans"), 0, 0, 0}), nullptr);
  // The face is still the regular one: the bold is made by the style bit, and the text must get
  // wider with it.
  const Strike* bold = find_strike({face_of("Liberation Sans"), 0, 13 * 64, style::kBold});
  ASSERT_NE(bold, nullptr);
  EXPECT_GT(bold->text_width("Hello"), sans->text_width("Hello"));
}

TEST(Strike, FindsGlyphsByTheirCodePageCharacter) {
  const Strike* strike = find_strike({face_of("Liberation Sans"), 0, 20 * 64, 0});
  ASSERT_NE(strike, nullptr);
  // ü (0x81) is a u with dots above; é (0x82) an e with an accent; the box characters have glyphs too.
  EXPECT_EQ(strike->advance(0x81), strike->advance('u'));
  // top counts upwards from the baseline, so the dots show as a larger top while the advance stays
  // that of the plain letter.
  EXPECT_GT(strike->glyph(0x81, true).top, strike->glyph('u', true).top);
  EXPECT_EQ(strike->advance(0x82), strike->advance('e'));
  EXPECT_GT(strike->glyph(0x82, true).top, strike->glyph('e', true).top);
  EXPECT_GT(strike->glyph(0xDB, false).height, strike->metrics().em_height / 2);  // full block
}

struct TextCase {
  uint32_t style;
  Mix mix;
};

// googletest finds this by its name and prints a failing case with it instead of dumping the
// struct's bytes.
void PrintTo(const TextCase& c, std::ostream* out) { *out << "style " << c.style << " mix " << int(c.mix); }

class TextWidth : public testing::TestWithParam<TextCase> {};

// Text drawn in two pieces, the second at the pen position that the first gives, is the text drawn
// whole: the measured width is the drawn one.
TEST_P(TextWidth, MeasuredIsDrawn) {
  const TextCase c = GetParam();
  const Strike* strike = find_strike({face_of("Liberation Serif"), 0, 15 * 64, c.style});
  ASSERT_NE(strike, nullptr);
  // The space after \x8A ends the escape; without it the f's of ffi would be read as more hex
  // digits.
  const std::string text = "Wavy jolt \x82l\x8A ffi";  // with é and è
  Surface whole, pieces;
  ASSERT_TRUE(whole.allocate(200, 30));
  ASSERT_TRUE(pieces.allocate(200, 30));
  // Colours that every mix of the table changes.
  constexpr uint32_t kBackground = 0x808080, kColour = 0x2050C0;
  // On this grey the colour gives 0xA0D040 by Xor, 0x000080 by And and 0xA0D0C0 by Or, none of
  // them the background, so extent_of can see the ink of each mix.
  fill_all(whole, kBackground), fill_all(pieces, kBackground);
  const int width = pm::raster::draw_text(whole, *strike, {5, 20}, text, kColour, c.mix);
  EXPECT_EQ(width, strike->text_width(text));
  int x = 5;
  // The 17 characters make four pieces of four and one of one, since substr stops at the end. The
  // last cut falls inside ffi, where letters joined or kerned only in the whole text would show as
  // a difference.
  for (size_t i = 0; i < text.size(); i += 4) {
    const std::string piece = text.substr(i, 4);
    x += pm::raster::draw_text(pieces, *strike, {x, 20}, piece, kColour, c.mix);
  }
  EXPECT_EQ(x - 5, width);
  EXPECT_TRUE(same_pixels(whole, pieces));
  // The ink lies within the advance, but for what leans or overhangs by a pixel or two.
  const pm::raster::Rect ink = extent_of(whole, kBackground);
  EXPECT_GE(ink.x0, 4);
  EXPECT_LE(ink.x1, 5 + width + ((c.style & style::kItalic) ? 4 : 2));
  EXPECT_GE(ink.x1, 5 + width - strike->metrics().average_width);
}

INSTANTIATE_TEST_SUITE_P(Styles, TextWidth,
                         testing::Values(TextCase{0, Mix::Overpaint}, TextCase{0, Mix::Xor},
                                         TextCase{style::kBold, Mix::Overpaint},
                                         TextCase{style::kBold, Mix::And}, TextCase{style::kItalic, Mix::Xor},
                                         TextCase{style::kUnderline | style::kStrikeout, Mix::Xor},
                                         TextCase{style::kOutline, Mix::Or}));

TEST(Text, IsSmoothedOnlyWhenOverpainting) {
  const Strike* strike = find_strike({face_of("Liberation Sans"), 0, 14 * 64, 0});
  ASSERT_NE(strike, nullptr);
  for (const Mix mix : {Mix::Overpaint, Mix::Xor, Mix::And}) {
    Surface s;
    ASSERT_TRUE(s.allocate(120, 24));
    fill_all(s, 0x808080);
    pm::raster::draw_text(s, *strike, {2, 17}, "Sowing seeds", 0x2050C0, mix);
    std::set<uint32_t> colours;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 120; ++x) colours.insert(s.pixel(x, y));
    }
    if (mix == Mix::Overpaint) {
      EXPECT_GT(colours.size(), 2u);
    } else {
      // Background and one mixed colour: a logical mix works on bits, so a half-covered edge pixel
      // has to be either inked or left.
      EXPECT_EQ(colours.size(), 2u) << static_cast<int>(mix);
    }
  }
}

TEST(Text, UnderlineAndStrikeoutSpanTheAdvance) {
  const Strike* strike =
      find_strike({face_of("Liberation Sans"), 0, 14 * 64, style::kUnderline | style::kStrikeout});
  ASSERT_NE(strike, nullptr);
  Surface s;
  ASSERT_TRUE(s.allocate(60, 24));
  // Spaces have no ink of their own, so what extent_of finds comes from the two lines alone.
  const int width = pm::raster::draw_text(s, *strike, {3, 16}, "    ", 0xFFFFFF);
  const auto& m = strike->metrics();
  EXPECT_EQ(extent_of(s, 0).x0, 3);
  EXPECT_EQ(extent_of(s, 0).x1, 3 + width);
  EXPECT_EQ(s.pixel(4, 16 + m.underline_position), 0xFFFFFFu);
  EXPECT_EQ(s.pixel(4, 16 - m.strikeout_position), 0xFFFFFFu);
  EXPECT_EQ(s.pixel(4, 16), 0u);
}

}  // namespace

namespace {

// Threads that draw with a strike whose glyphs nobody has made yet make each glyph once and draw alike.
TEST(TextThreads, DrawTheSameWithGlyphsMadeOnFirstUse) {
  // No other test here uses this size, so the glyphs are still unmade when the threads start.
  // Measuring the text beforehand could make them early and take the point out of the test.
  const Strike* strike = find_strike({face_of("Liberation Serif", true), 0, 21 * 64, style::kUnderline});
  ASSERT_NE(strike, nullptr);
  const std::string text = "Threads \x81\x84\x94 share one strike";
  Surface surfaces[4];
  std::vector<std::thread> threads;
  for (Surface& s : surfaces) {
    ASSERT_TRUE(s.allocate(300, 30));
    threads.emplace_back([&s, strike, &text] {
      for (int i = 0; i < 20; ++i)
        pm::raster::draw_text(s, *strike, {2, 22}, text, 0xFFFFFF, i % 2 ? Mix::Xor : Mix::Overpaint);
    });
  }
  for (auto& t : threads) t.join();
  for (const Surface& s : surfaces) EXPECT_TRUE(same_pixels(s, surfaces[0]));
  // Four blank surfaces would be alike too, so both the background and the ink must be there.
  EXPECT_GT(count_of(surfaces[0], 0), 0);
  EXPECT_GT(count_of(surfaces[0], 0xFFFFFF), 0);
}

}  // namespace
