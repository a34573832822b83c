// Choosing and realising platform fonts: the score, the FATTRS, the standard families on the machine's
// faces, the queries on the realised font, and the device's half of the enumeration.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "graphics/fonts/font_desc.h"
#include "graphics/fonts/font_lists.h"
#include "graphics/fonts/font_matching.h"
#include "tests/graphics/fonts/font_fixture.h"
#include "zem/fmap.h"

namespace zem::testing {
namespace {

// The size is in tenths of a point, so 120 means 12 points. Height and width are simply derived
// from it, 15 and 6 in that case, to give the tests something to compare.
FONTMETRICS bitmap_entry(const char* family, SHORT tenths, USHORT weight = 5, USHORT selection = 0) {
  FONTMETRICS e{};
  std::strcpy(e.szFamilyname, family);
  std::strcpy(e.szFacename, family);
  e.sNominalPointSize = tenths;
  e.usWeightClass = weight;
  e.fsSelection = selection;
  e.lMaxBaselineExt = tenths / 8;
  e.lAveCharWidth = tenths / 20;
  return e;
}

FONTMETRICS outline_entry(const char* family) {
  // The outline entry keeps a nominal size of 12 points and the heights of a bitmap, so tests can
  // show that these are not used for an outline.
  FONTMETRICS e = bitmap_entry(family, 120);
  e.fsDefn = FM_DEFN_OUTLINE;
  return e;
}

std::set<std::string> device_families() {
  std::set<std::string> out;
  const FontListRef list = font_list_get(nullptr);
  for (const FONTMETRICS& e : list.entries())
    out.insert(std::string(e.szFamilyname, strnlen(e.szFamilyname, 32)));
  return out;
}

class FontKernel : public FontTest {};

TEST_F(FontKernel, ScoresTheNearestSizeFirstAndSmallerBeforeLarger) {
  const FontPtr font;
  zemv_font_set_size(font, 11);
  const int32_t ten = font_match_score(font, bitmap_entry("f", 100));
  const int32_t twelve = font_match_score(font, bitmap_entry("f", 120));
  // The figures fit a loss from 100000 of 99 for a point too small and 100 for a point too large,
  // which puts the smaller face ahead by 1.
  EXPECT_EQ(ten - twelve, 1) << "99901 against 99900";
  zemv_font_set_size(font, 12);
  // At its exact size a bitmap beats an outline by a single point of score, enough to prefer it
  // without outweighing anything else.
  EXPECT_EQ(font_match_score(font, bitmap_entry("f", 120)) - font_match_score(font, outline_entry("f")), 1);
  // Taken as 10 points, the entry is two points too small, and 2 times 99 is 198.
  EXPECT_EQ(font_match_score(font, bitmap_entry("f", 95)),
            font_match_score(font, bitmap_entry("f", 120)) - 198)
      << "9.5 points count as 10";
  zemv_font_set_style(font, FONT_STYLE_BOLD | FONT_STYLE_ITALIC);
  const int32_t regular = font_match_score(font, bitmap_entry("f", 120));
  const int32_t bold_italic = font_match_score(font, bitmap_entry("f", 120, 7, FM_SEL_ITALIC));
  // Weight and slant together bring 39, less than the 99 that one point of size costs, so a face
  // of the right size wins over one of the right style.
  EXPECT_EQ(bold_italic - regular, 39);
}

TEST_F(FontKernel, BuildsAttributesThatSynthesiseWhatTheFaceLacks) {
  FATTRS a;
  // The face is italic but of weight 5, and no face has a strikeout of its own here. Of the three
  // styles asked for, bold and strikeout are therefore left for the platform to add.
  FONTMETRICS bitmap = bitmap_entry("Face", 100, 5, FM_SEL_ITALIC);
  bitmap.lMatch = 42;
  font_build_fattrs(bitmap, &a, nullptr, FONT_STYLE_BOLD | FONT_STYLE_ITALIC | FONT_STYLE_STRIKEOUT);
  EXPECT_EQ(a.usRecordLength, sizeof(FATTRS));
  EXPECT_EQ(a.fsSelection, FATTR_SEL_BOLD | FATTR_SEL_STRIKEOUT) << "the face is italic already";
  EXPECT_EQ(a.lMatch, 42);
  EXPECT_STREQ(a.szFacename, "Face");
  // The entry names no code page and there is no descriptor, so 850 is filled in.
  EXPECT_EQ(a.usCodePage, 850);
  EXPECT_EQ(a.lMaxBaselineExt, bitmap.lMaxBaselineExt);
  EXPECT_EQ(a.fsFontUse, 0);

  FONT_DESC_REC d;
  std::string desc = "PM_01";
  // Fields 16 and 17 are the selection and the code page of the attributes, as against those of
  // the metrics in fields 14 and 4.
  for (int i = 1; i < kDescFields; ++i) desc += i == 16 ? "/FATTR_SEL_UNDERSCORE" : i == 17 ? "/437" : "/*";
  ASSERT_TRUE(font_desc_parse(desc.c_str(), &d));
  font_build_fattrs(outline_entry("Face"), &a, &d, FONT_STYLE_BOLD);
  // Bold is asked for and the face is not bold, yet it is not added, because a selection given in
  // the descriptor replaces the one worked out from the style.
  EXPECT_EQ(a.fsSelection, FATTR_SEL_UNDERSCORE) << "the descriptor's own selection stands";
  EXPECT_EQ(a.usCodePage, 437);
  EXPECT_EQ(a.fsFontUse, FATTR_FONTUSE_OUTLINE);
  // The outline entry itself has a height of 15, but the attributes carry 0: an outline takes its
  // size from the box.
  EXPECT_EQ(a.lMaxBaselineExt, 0);
}

TEST_F(FontKernel, MatchesTheFieldsThatTheDescriptorNames) {
  FONT_DESC_REC d;
  // Given are the family in field 1, the code page in field 4 and the weight in field 7; the loop
  // opens the fields from 8 on.
  std::string desc = "PM_01/Face/*/*/850/*/*/7";
  for (int i = 8; i < kDescFields; ++i) desc += "/*";
  ASSERT_TRUE(font_desc_parse(desc.c_str(), &d));
  FONTMETRICS e = bitmap_entry("Face", 100, 7);
  e.usCodePage = 850;
  EXPECT_TRUE(font_desc_matches(e, d));
  e.usCodePage = 0;
  EXPECT_TRUE(font_desc_matches(e, d)) << "an entry without code page has every one";
  e.usCodePage = 437;
  EXPECT_FALSE(font_desc_matches(e, d));
  // This entry has no code page, which fits, so the weight of 5 against 7 is what refuses it.
  EXPECT_FALSE(font_desc_matches(bitmap_entry("Face", 100, 5), d));
  // The descriptor needs the whole family name, while the prefix checks below accept a beginning,
  // even an empty one, but nothing longer than the name.
  EXPECT_FALSE(font_desc_matches(bitmap_entry("Face2", 100, 7), d));
  EXPECT_TRUE(font_face_prefix_matches(bitmap_entry("Face2", 100), "Fa"));
  EXPECT_TRUE(font_face_prefix_matches(bitmap_entry("Face2", 100), ""));
  EXPECT_FALSE(font_face_prefix_matches(bitmap_entry("Face2", 100), "Face22"));
}

TEST_F(FontKernel, StandardFamiliesMapToFacesOfTheMachineAtAnySizeAndStyle) {
  const std::set<std::string> faces = device_families();
  // Without faces on the machine the checks on the mapped family below would say nothing, so the
  // test stops here.
  ASSERT_FALSE(faces.empty());
  const Window doc(W_DOC);
  for (const char* family : {"system", "helvetica", "times", "fixed", "courier"}) {
    for (int32_t size : {6, 12, 37}) {
      for (uint32_t style : {0u, FONT_STYLE_BOLD, FONT_STYLE_ITALIC, FONT_STYLE_BOLD | FONT_STYLE_ITALIC}) {
        const FontPtr font;
        zemv_font_set_family(font, family);
        zemv_font_set_size(font, size);
        zemv_font_set_style(font, style);
        ASSERT_TRUE(zemv_font_map(font, doc)) << family << " " << size;
        const char* mapped = zemk_font_get_family_mapped(font);
        ASSERT_NE(mapped, nullptr) << family;
        EXPECT_EQ(faces.count(mapped), 1u) << family << " became " << mapped;
        EXPECT_EQ(zemk_font_get_size_mapped(font), size) << family;
        // The face chosen may have more styles than were asked for, so only the requested bits are
        // compared.
        EXPECT_EQ(zemk_font_get_style_mapped(font) & style, style) << family;
        EXPECT_TRUE(zemk_font_is_scalable(font));
        EXPECT_FALSE(zemk_font_is_print(font));
      }
    }
  }
}

TEST_F(FontKernel, AnOpenDescriptorIsMatchedAndReplacedByTheExactOneOfItsChoice) {
  const Window doc(W_DOC);
  const FontPtr font;
  zemv_font_set_family(font, "helvetica");
  std::string desc = "PM_01";
  for (int i = 1; i < kDescFields; ++i) desc += i == 7 ? "/7" : "/*";  // weight class 7: a bold face
  zemv_font_set_native_desc(font, desc.c_str());
  ASSERT_TRUE(zemv_font_map(font, doc));
  ASSERT_TRUE(font->kernel->exact);
  FONT_DESC_REC chosen;
  // The descriptor is read back from the font itself: the mapping has replaced the open one that
  // was set above. The weight asked for must survive that replacement.
  ASSERT_TRUE(font_desc_parse(zemv_font_get_native_desc(font, FALSE), &chosen));
  EXPECT_EQ(chosen.fm.usWeightClass, 7);
  EXPECT_EQ(zemk_font_get_style_mapped(font), FONT_STYLE_BOLD) << "the face is bold; nothing was asked for";
  EXPECT_EQ(std::string(zemk_font_get_family_mapped(font)), std::string(chosen.fm.szFamilyname));
}

TEST_F(FontKernel, AMappedFontSurvivesItsTextForm) {
  const Window doc(W_DOC);
  const FontPtr font;
  zemv_font_set_family(font, "times");
  zemv_font_set_size(font, 14);
  zemv_font_set_style(font, FONT_STYLE_ITALIC);
  ASSERT_TRUE(zemv_font_map(font, doc));
  const std::string family = zemk_font_get_family_mapped(font);
  int32_t ascender = 0, descender = 0;
  // The metrics are taken before writing, so they can be compared with those of a font that was
  // built from the text alone.
  zemk_font_get_metrics(font, nullptr, &ascender, &descender);
  char text[1024];
  ASSERT_GT(zemv_font_serialize(font, text, sizeof text), 0);

  const FontPtr back;
  ASSERT_TRUE(zemv_font_deserialize(back, text));
  // The font read back is mapped for the same window, since the metrics depend on the device and
  // not only on the text.
  ASSERT_TRUE(zemv_font_map(back, doc));
  EXPECT_EQ(zemk_font_get_family_mapped(back), family);
  EXPECT_EQ(zemk_font_get_size_mapped(back), 14);
  EXPECT_EQ(zemk_font_get_style_mapped(back) & FONT_STYLE_ITALIC, FONT_STYLE_ITALIC);
  int32_t ascender2 = 0, descender2 = 0;
  zemk_font_get_metrics(back, nullptr, &ascender2, &descender2);
  EXPECT_EQ(ascender2, ascender);
  EXPECT_EQ(descender2, descender);
}

TEST_F(FontKernel, AnOutlineFontGetsTheBoxOfItsSizeAtTheDevicesResolution) {
  const Window doc(W_DOC);
  const FontPtr font;
  zemv_font_set_win(font, doc);
  zemv_font_set_family(font, "helvetica");
  zemv_font_map_using_default(font);
  ASSERT_NE(font->kernel->fattrs, nullptr);
  // No size was set, so the default of 12 points applies: 12 * 96 / 72 = 16 dots, held in the
  // upper 16 bits of the fixed-point value.
  EXPECT_EQ(font->kernel->box_width, 16 << 16) << "12 points at 96 dots per inch";
  EXPECT_EQ(font->kernel->box_height, 16 << 16);
  EXPECT_EQ(font->kernel->x_resolution, 96);
  EXPECT_TRUE(font->kernel->exact);
  // The application gave only a family, so the exact descriptor now in the font is marked as the
  // mapping's own choice.
  EXPECT_TRUE(font_desc_from_mapping(font));
  // The leading starts at -1, which is not a valid answer, so the check below also shows that the
  // call wrote it.
  int32_t small_ascender = 0, large_ascender = 0, leading = -1;
  zemk_font_get_metrics(font, &leading, &small_ascender, nullptr);
  zemv_font_set_size(font, 24);
  // Asking for metrics after the size changed has to realise the font anew; stale metrics would
  // give the same ascender. The size doubles, but rounding and the face leave some play, so only
  // more than one and a half times is required.
  zemk_font_get_metrics(font, nullptr, &large_ascender, nullptr);
  EXPECT_GT(small_ascender, 0);
  EXPECT_GE(leading, 0);
  EXPECT_GT(large_ascender, small_ascender * 3 / 2);
}

// The box is the size at the device's resolution cut to 16 bits, however large the size asked for.
TEST_F(FontKernel, AHugeSizeGetsItsBoxCutToSixteenBits) {
  const Window doc(W_DOC);
  const FontPtr font;
  zemv_font_set_win(font, doc);
  zemv_font_set_family(font, "helvetica");
  zemv_font_set_size(font, 30000000);
  zemv_font_map_using_default(font);
  ASSERT_NE(font->kernel->fattrs, nullptr);
  ASSERT_EQ(font->kernel->x_resolution, 96);
  // The product 2880000000 does not fit into 32 bits, hence the wider type. Divided by 72 it is
  // 40000000, of which the lower 16 bits are 23040.
  const auto cut = static_cast<uint16_t>(int64_t{30000000} * 96 / 72);
  // Compared as unsigned because a cut value with its top bit set would make the box negative.
  EXPECT_EQ(static_cast<uint32_t>(font->kernel->box_width), uint32_t{cut} << 16);
  EXPECT_EQ(static_cast<uint32_t>(font->kernel->box_height), uint32_t{cut} << 16);
  // Far from any bitmap size the score keeps falling instead of wrapping round.
  EXPECT_LT(font_match_score(font, bitmap_entry("f", 120)), 0);
  // Two thousand million points too many, at 99 each, is far outside 32 bits. A score that wrapped
  // round could come out positive and make this entry look like a good match.
  zemv_font_set_size(font, 2000000000);
  EXPECT_LT(font_match_score(font, bitmap_entry("f", 120)), 0);
}

// A box recomputed for a change of the horizontal resolution keeps the vertical one remembered, so that
// a later change of that one is seen too.
TEST_F(FontKernel, ABoxRecomputedForOneResolutionKeepsTheOtherRemembered) {
  const Window doc(W_DOC);
  const FontPtr font;
  zemv_font_set_win(font, doc);
  zemv_font_set_family(font, "helvetica");
  ASSERT_TRUE(zemv_font_map(font, doc));
  ASSERT_EQ(font->kernel->y_resolution, 96);
  // The descriptor as a device of 72 dots per inch across would have given it.
  FONT_DESC_REC d;
  ASSERT_TRUE(font_desc_parse(zemv_font_get_native_desc(font, FALSE), &d));
  // 12 points at 72 dots per inch are 12 dots. The height stays at the 16 dots that belong to 96.
  d.box_width = 12 << 16;
  char* narrow = font_desc_format(&d);
  zemv_font_set_native_desc(font, narrow);
  zemv_mem_free(narrow);
  ASSERT_TRUE(font->kernel->exact);
  // The remembered resolutions are set by hand to agree with the altered descriptor. Only the
  // horizontal one now differs from the window's, so only that should cause a new box.
  font->kernel->x_resolution = 72;
  font->kernel->y_resolution = 96;
  // Called for its effect; the result is not needed.
  zemk_font_get_style_mapped(font);  // maps and realises
  EXPECT_EQ(font->kernel->box_width, 16 << 16);
  EXPECT_EQ(font->kernel->x_resolution, 96);
  EXPECT_EQ(font->kernel->y_resolution, 96);
}

TEST_F(FontKernel, ReportsTheRequestedStyleThatThePlatformSynthesises) {
  const Window doc(W_DOC);
  const FontPtr font;
  zemv_font_set_win(font, doc);
  zemv_font_set_family(font, "helvetica");
  // Nothing but the underline may come back: FONT_STYLE_ANY is a wish for the matching and not a
  // style that a font can have.
  zemv_font_set_style(font, FONT_STYLE_UNDERLINE | FONT_STYLE_ANY);
  EXPECT_EQ(zemk_font_get_style_mapped(font), FONT_STYLE_UNDERLINE) << "only the five style bits pass";
}

TEST_F(FontKernel, AFontOfAPrintWindowIsAPrintFont) {
  const Window print(W_PRINT), doc(W_DOC);
  const FontPtr font;
  zemv_font_set_win(font, print);
  EXPECT_TRUE(zemk_font_is_print(font));
  // The same font is bound to another window, so the answer must follow the present window and not
  // one remembered from before.
  zemv_font_set_win(font, doc);
  EXPECT_FALSE(zemk_font_is_print(font));
}

TEST_F(FontKernel, TheMappedFamilyLivesUntilTheNextCall) {
  const Window doc(W_DOC);
  const FontPtr sans, serif;
  zemv_font_set_family(sans, "helvetica");
  zemv_font_set_family(serif, "times");
  ASSERT_TRUE(zemv_font_map(sans, doc));
  ASSERT_TRUE(zemv_font_map(serif, doc));
  const char* first = zemk_font_get_family_mapped(sans);
  // The text is copied before the next call, which writes its answer to the same address. Keeping
  // only the pointer would make both fonts appear to have the second family.
  const std::string sans_family = first;
  const char* second = zemk_font_get_family_mapped(serif);
  EXPECT_EQ(first, second);
  EXPECT_NE(sans_family, second) << "different faces on this machine";
}

TEST_F(FontKernel, ListsTheDevicesStylesAndSizesOfAFamily) {
  std::vector<char*> names(1, nullptr);
  // With a limit of one this gives the first family of the device, and so the family of the first
  // entry in the list used below.
  ASSERT_EQ(fmap_list_families(nullptr, names.data(), 1), 1);
  const std::string family = names[0];
  zemv_mem_free(names[0]);
  int32_t sizes[4] = {};
  BOOLEAN scalable = FALSE;
  EXPECT_EQ(fmap_list_family_sizes(nullptr, family.c_str(), sizes, &scalable, 4), 2);
  EXPECT_TRUE(scalable);
  EXPECT_EQ(sizes[0], 1);
  // The device's range for a scalable family goes up to 65536, whereas an entry of size zero in
  // the font-map table gives 128.
  EXPECT_EQ(sizes[1], 65536);
  EXPECT_EQ(fmap_list_family_sizes(nullptr, family.c_str(), sizes, &scalable, 1), 1);
  EXPECT_EQ(fmap_list_family_sizes(nullptr, "no such family", sizes, &scalable, 4), 0);
  // The flag was TRUE from the calls before, so an unknown family has to reset it.
  EXPECT_FALSE(scalable);

  uint32_t styles[40];
  const int32_t n = fmap_list_family_styles(nullptr, family.c_str(), styles, 40);
  // Five style bits have 32 combinations. The set at the end shows that no style is listed twice.
  EXPECT_GE(n, 32);
  const FontListRef list = font_list_get(nullptr);
  EXPECT_EQ(styles[0], font_metrics_style(list.entries()[0])) << "the family's first face, its regular one";
  EXPECT_EQ(std::set<uint32_t>(styles, styles + n).size(), static_cast<size_t>(n));
}

// The GUI thread repaints while the print thread draws: both list, match and realise fonts at once.
TEST_F(FontKernel, TwoThreadsMapAndListFontsAtOnce) {
  const Window left(W_DOC), right(W_DOC);
  std::atomic<bool> failed{false};
  const auto work = [&](WINDOW w, const char* family) {
    for (int i = 0; i < 40; ++i) {
      const FontPtr font;
      zemv_font_set_family(font, family);
      zemv_font_set_size(font, 8 + i % 5);
      // The threads only set a flag, and the test judges it after the join. Sizes run from 8 to
      // 12, so the two threads keep asking for fonts of changing sizes in different families.
      if (!zemv_font_map(font, w) || !zemk_font_get_family_mapped(font)) failed = true;
      char* names[8];
      const int32_t n = zemv_fmap_get_families(nullptr, names, 8);
      // The array is not initialised, so only the n names that were written may be freed.
      for (int32_t k = 0; k < n; ++k) zemv_mem_free(names[k]);
    }
  };
  std::thread other([&] {
    zem::errmsg_activate();  // the texts missing outside an application are errors here too
    work(right.w, "times");
  });
  work(left, "helvetica");
  other.join();
  EXPECT_FALSE(failed);
}

}  // namespace
}  // namespace zem::testing
