// Colours of a presentation space (logical colour tables, RGB mode, palettes) and its fonts and text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/gpi_support.h"

namespace {

using namespace gpi_test;

// The fill colour 0x123456 is a marker: if the box were not drawn, the returned pixel would show
// it instead of a mapped colour. The corner of a box is inclusive, so (0,0) to (1,1) covers the
// whole 2 × 2 bitmap. The checks are EXPECT, because ASSERT cannot be used in a function that
// returns a value. The colour stays set in the space afterwards.
uint32_t drawn_in(MemoryPs& m, LONG colour) {
  m.fill(0x123456);
  EXPECT_TRUE(GpiSetColor(m.ps(), colour));
  move(m.ps(), 0, 0);
  const POINTL corner{1, 1};
  GpiBox(m.ps(), DRO_FILL, &corner, 0, 0);
  return m.pixel(0, 0);
}

TEST(GpiColours, LogicalColourTablesMapIndexes) {
  MemoryPs m(2, 2);
  ASSERT_TRUE(GpiCreateLogColorTable(m.ps(), LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr));
  // Pairs of a colour value and the RGB it must draw. Plain indexes go through the table, while
  // the CLR_ values are special constants that must resolve without being entries of it.
  const struct {
    LONG colour;
    uint32_t rgb;
  } kDefault[] = {{0, 0x000000},         {1, 0x000080},         {7, 0xC0C0C0},
                  {9, 0x0000FF},         {12, 0xFF0000},        {15, 0xFFFFFF},
                  {CLR_WHITE, 0xFFFFFF}, {CLR_BLACK, 0x000000}, {CLR_DEFAULT, 0x000000}};
  for (const auto& c : kDefault) EXPECT_EQ(drawn_in(m, c.colour), c.rgb) << c.colour;
  EXPECT_EQ(drawn_in(m, 0x40), 0x000040u) << "past the table, a value is RGB";
  // 0x1000000 needs a 25th bit, so it is neither an index nor an RGB value, and it is refused when
  // it is set rather than when it is drawn.
  EXPECT_FALSE(GpiSetColor(m.ps(), 0x1000000));

  const LONG consecutive[2] = {0x112233, 0x445566};
  // Without LCOL_RESET the call merges: start 3 with two colours replaces entries 3 and 4 and
  // leaves the others, which is why index 9 still gives its default below.
  ASSERT_TRUE(GpiCreateLogColorTable(m.ps(), 0, LCOLF_CONSECRGB, 3, 2, consecutive));
  EXPECT_EQ(drawn_in(m, 4), 0x445566u);
  EXPECT_EQ(drawn_in(m, 9), 0x0000FFu) << "the rest of the table stays";
  // LCOLF_INDRGB data alternates index and RGB, and the count passed is in LONGs, so 2 means one
  // pair: entry 20 becomes 0xABCDEF.
  const LONG pairs[2] = {20, 0xABCDEF};
  ASSERT_TRUE(GpiCreateLogColorTable(m.ps(), 0, LCOLF_INDRGB, 0, 2, pairs));
  EXPECT_EQ(drawn_in(m, 20), 0xABCDEFu);
  LONG table[32] = {};
  // The query starts at index 3 and the table now ends at 20, so 20 - 3 + 1 = 18 entries come back
  // although there is room for 32. The first slot of the buffer holds index 3, not index 0.
  EXPECT_EQ(GpiQueryLogColorTable(m.ps(), 0, 3, 32, table), 18);
  EXPECT_EQ(table[0], 0x112233);

  ASSERT_TRUE(GpiCreateLogColorTable(m.ps(), LCOL_RESET, LCOLF_RGB, 0, 0, nullptr));
  // In RGB mode there is no table to copy, and the return value is a marker for the mode instead
  // of a count.
  EXPECT_EQ(GpiQueryLogColorTable(m.ps(), 0, 0, 32, table), QLCT_RGB);
  EXPECT_EQ(drawn_in(m, 0x00C0FF), 0x00C0FFu);

  LONG real[256] = {};
  EXPECT_EQ(GpiQueryRealColors(m.ps(), 0, 0, 256, real), 256);
  EXPECT_EQ(real[255], 0xFFFFFF);
  // 0x1C is binary 00011100: bits 2 to 4 are all set and the rest clear, which gives full green
  // without red or blue.
  EXPECT_EQ(real[0x1C], 0x00FF00) << "three bits of green";
}

TEST(GpiColours, PalettesMapIndexesToTheirColours) {
  MemoryPs m(2, 2);
  const ULONG colours[3] = {0x010203, 0x0A0B0C, 0xF0E0D0};
  const HPAL pal = GpiCreatePalette(0, 0, LCOLF_CONSECRGB, 3, colours);
  ASSERT_NE(pal, 0u);
  // Selecting returns the palette that was selected before, and 0 stands for none.
  EXPECT_EQ(GpiSelectPalette(m.ps(), pal), 0u);
  EXPECT_EQ(drawn_in(m, 2), 0xF0E0D0u);
  const ULONG more[2] = {0x777777, 0x999999};
  // Start 2 with two colours overwrites entry 2 and adds entry 3 to a palette that had entries 0
  // to 2. The palette is not selected again, so the space has to see the change through the
  // handle.
  ASSERT_TRUE(GpiSetPaletteEntries(pal, LCOLF_CONSECRGB, 2, 2, more));
  EXPECT_EQ(drawn_in(m, 2), 0x777777u) << "entries change what is drawn next";
  EXPECT_EQ(drawn_in(m, 3), 0x999999u) << "the palette grows";
  LONG table[8] = {};
  // While a palette is selected, the colour table query reports the palette's entries, here the
  // three original slots plus the added one.
  EXPECT_EQ(GpiQueryLogColorTable(m.ps(), 0, 0, 8, table), 4);
  EXPECT_EQ(table[1], 0x0A0B0C);

  const HPAL empty = GpiCreatePalette(0, 0, LCOLF_CONSECRGB, 0, nullptr);
  EXPECT_NE(empty, 0u) << "an empty palette is a palette";
  EXPECT_EQ(GpiSelectPalette(m.ps(), empty), pal);
  // The empty palette is still selected here. Deleting it succeeds and also takes it out of the
  // space, so the next selection reports 0 as the previous palette rather than a dead handle.
  EXPECT_TRUE(GpiDeletePalette(empty));
  EXPECT_EQ(GpiSelectPalette(m.ps(), 0), 0u) << "deleting deselected it";
  EXPECT_TRUE(GpiDeletePalette(pal));
  // The handle died with the first delete: a second delete fails, and selecting it gives
  // PAL_ERROR, which is cast because the function returns a handle type.
  EXPECT_FALSE(GpiDeletePalette(pal));
  EXPECT_EQ(GpiSelectPalette(m.ps(), pal), static_cast<HPAL>(PAL_ERROR));
}

// Asks twice, as the count is both input and output. With room for 0 fonts the return value is the
// number that did not fit, which sizes the buffer; the second call must then leave 0 over. The max
// keeps a negative error result from turning into a huge size.
std::vector<FONTMETRICS> all_fonts(HPS ps) {
  LONG count = 0;
  const LONG total = GpiQueryFonts(ps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), nullptr);
  std::vector<FONTMETRICS> fonts(static_cast<size_t>(std::max<LONG>(total, 0)));
  count = total;
  EXPECT_EQ(GpiQueryFonts(ps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), fonts.data()), 0);
  fonts.resize(static_cast<size_t>(count));
  return fonts;
}

TEST(GpiFonts, TheListNamesEveryFaceAsAnOutlineFont) {
  MemoryPs m(2, 2);
  const std::vector<FONTMETRICS> fonts = all_fonts(m.ps());
  ASSERT_FALSE(fonts.empty());
  for (const FONTMETRICS& f : fonts) {
    // The names are read with a bound of 32, the length of the field, so a missing terminator
    // cannot run past it. A length of at most 31 then proves that there was one.
    const std::string face(f.szFacename, strnlen(f.szFacename, 32)),
        family(f.szFamilyname, strnlen(f.szFamilyname, 32));
    EXPECT_LE(face.size(), 31u);
    EXPECT_EQ(face.find_first_of("/*"), std::string::npos) << face;
    EXPECT_EQ(family.find_first_of("/*"), std::string::npos) << family;
    EXPECT_TRUE(f.fsDefn & FM_DEFN_OUTLINE);
    // The nominal size is in tenths of a point, so 120 is 12 points.
    EXPECT_EQ(f.sNominalPointSize, 120);
    EXPECT_EQ(f.sXDeviceRes, 96);
    EXPECT_NE(f.lMatch, 0);
  }
  LONG one = 1;
  FONTMETRICS first;
  // A face name narrows the list. With room for one font and 0 left over, the name must identify a
  // single entry.
  EXPECT_EQ(GpiQueryFonts(m.ps(), QF_PUBLIC, fonts[0].szFacename, &one, sizeof first, &first), 0);
  EXPECT_EQ(one, 1);
  EXPECT_STREQ(first.szFacename, fonts[0].szFacename);
}

TEST(GpiFonts, LogicalFontsFollowTheirAttributesAndTheCharacterBox) {
  MemoryPs m(2, 2);
  const std::vector<FONTMETRICS> fonts = all_fonts(m.ps());
  ASSERT_FALSE(fonts.empty());
  FATTRS attrs{};
  attrs.usRecordLength = sizeof attrs;
  std::strcpy(attrs.szFacename, fonts[0].szFacename);
  attrs.fsFontUse = FATTR_FONTUSE_OUTLINE;
  EXPECT_EQ(GpiCreateLogFont(m.ps(), nullptr, 7, &attrs), FONT_MATCH);
  std::strcpy(attrs.szFacename, "No Such Face Anywhere");
  // An unknown face is no failure: id 8 gets a default font, and the result tells the caller that
  // it is a substitute. An id of 255, in contrast, is an error.
  EXPECT_EQ(GpiCreateLogFont(m.ps(), nullptr, 8, &attrs), FONT_DEFAULT);
  EXPECT_EQ(GpiCreateLogFont(m.ps(), nullptr, 255, &attrs), GPI_ERROR);
  EXPECT_FALSE(GpiSetCharSet(m.ps(), 9)) << "no such local id";

  ASSERT_TRUE(GpiSetCharSet(m.ps(), 7));
  EXPECT_EQ(GpiQueryCharSet(m.ps()), 7);
  FONTMETRICS at12, at24;
  ASSERT_TRUE(GpiQueryFontMetrics(m.ps(), sizeof at12, &at12));
  EXPECT_STREQ(at12.szFacename, fonts[0].szFacename);
  // The em height in pixels is 12 × 96 / 72 = 16.
  EXPECT_EQ(at12.lEmHeight, 16) << "12 points at 96 dots an inch";
  // An outline font is scaled by the character box, so a box 32 units high doubles the em height
  // from 16 to 32. MAKEFIXED puts the whole units in the high 16 bits.
  const SIZEF box{MAKEFIXED(32, 0), MAKEFIXED(32, 0)};
  ASSERT_TRUE(GpiSetCharBox(m.ps(), &box));
  ASSERT_TRUE(GpiQueryFontMetrics(m.ps(), sizeof at24, &at24));
  EXPECT_EQ(at24.lEmHeight, 32);
  EXPECT_GT(at24.lMaxAscender, at12.lMaxAscender);
  const SIZEF huge{MAKEFIXED(30000, 0), MAKEFIXED(30000, 0)};
  // A refused box must leave the old one in force; the text box below is still compared with the
  // metrics at 32.
  EXPECT_FALSE(GpiSetCharBox(m.ps(), &huge));
  POINTL text[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(m.ps(), 3, "abc", TXTBOX_COUNT, text));
  // The text box is relative to the baseline at y = 0: its top is the ascender and its bottom the
  // negated descender.
  EXPECT_EQ(text[TXTBOX_TOPLEFT].y, at24.lMaxAscender);
  EXPECT_EQ(text[TXTBOX_BOTTOMLEFT].y, -at24.lMaxDescender);
  EXPECT_GT(text[TXTBOX_CONCAT].x, 0);
  EXPECT_FALSE(GpiQueryTextBox(m.ps(), -1, "abc", TXTBOX_COUNT, text));

  // Synthesised styles show in the metrics; the faces' own names stay.
  attrs = {};
  attrs.usRecordLength = sizeof attrs;
  // With the face name empty, the match number taken from the earlier metrics selects the font, so
  // FONT_MATCH is expected without a name.
  attrs.lMatch = at12.lMatch;
  attrs.fsSelection = FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT;
  ASSERT_EQ(GpiCreateLogFont(m.ps(), nullptr, 10, &attrs), FONT_MATCH);
  ASSERT_TRUE(GpiSetCharSet(m.ps(), 10));
  FONTMETRICS styled;
  ASSERT_TRUE(GpiQueryFontMetrics(m.ps(), sizeof styled, &styled));
  EXPECT_TRUE(styled.fsSelection & FM_SEL_UNDERSCORE);
  EXPECT_TRUE(styled.fsSelection & FM_SEL_STRIKEOUT);
  ASSERT_TRUE(GpiDeleteSetId(m.ps(), 10));
  EXPECT_EQ(GpiQueryCharSet(m.ps()), LCID_DEFAULT) << "deleting the font in use resets the character set";
  EXPECT_EQ(GpiQueryCp(m.ps()), 850u);
}

// Overpainting the background in green makes the whole text cell differ from white, so its width
// can be measured even where glyphs have blank margins. Both the cell and the move of the current
// position must equal the advance in TXTBOX_CONCAT. The strings cover narrow, wide and mixed
// letters and bytes above 0x7F.
TEST(GpiFonts, TextIsDrawnAsWideAsItIsMeasured) {
  MemoryPs m(300, 40);
  for (const char* text : {"Hello, world", "iiii", "WWWW", "\x82t\x82"}) {
    m.fill(0xFFFFFF);
    GpiSetBackMix(m.ps(), BM_OVERPAINT);
    GpiSetBackColor(m.ps(), 0x00FF00);
    const POINTL at{10, 10};
    const LONG n = static_cast<LONG>(std::strlen(text));
    ASSERT_EQ(GpiCharStringAt(m.ps(), &at, n, text), GPI_OK);
    POINTL box[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(m.ps(), n, text, TXTBOX_COUNT, box));
    const Extent e = m.extent(0xFFFFFF);
    // Extents are inclusive at both ends, hence the + 1: pixels 10 to 39 are a width of 30.
    EXPECT_EQ(e.x1 - e.x0 + 1, box[TXTBOX_CONCAT].x) << text;
    POINTL end;
    GpiQueryCurrentPosition(m.ps(), &end);
    EXPECT_EQ(end.x, 10 + box[TXTBOX_CONCAT].x);
    EXPECT_EQ(end.y, 10);
  }
}

}  // namespace
