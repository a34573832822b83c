/*
 * Builds small XPM texts, reads them with zemv_image_read_xpm and checks pixels, colour tables and
 * the report that a failure makes. One helper assembles the text from a values line, colour lines
 * and rows; another reads it and takes the expected report id, where 0 means that the read must
 * pass without a report. Tests that need an unusual layout edit the assembled text before reading
 * it. Colour definitions are also checked apart from a file, through xpm_read_colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/images/images.h"
#include "support/images.h"
#include "support/reports.h"
#include "support/streams.h"

namespace {

using test::Image;

// An XPM file of the given values line, colour lines and rows, each quoted with a comma.
std::string xpm(const std::string& values, const std::vector<std::string>& colours,
                const std::vector<std::string>& rows, const std::string& after_values = "") {
  std::string text = "/* XPM */\nstatic char *test[] = {\n\"" + values + "\",\n" + after_values;
  for (const std::string& c : colours) text += "\"" + c + "\",\n";
  // The last row gets no comma, and the closing brace goes on a line of its own, because a brace
  // on the row's line makes the reader refuse the row.
  for (size_t i = 0; i < rows.size(); ++i) text += "\"" + rows[i] + (i + 1 < rows.size() ? "\",\n" : "\"\n");
  return text + "};\n";
}

// Reads the text; on failure checks that exactly the expected report was made.
Image read(const std::string& text, uint32_t failure = 0) {
  test::BytesIn in(text);
  zem::test::Reports log;
  Image image(zemv_image_read_xpm(in.get()));
  if (failure) {
    EXPECT_FALSE(image);
    EXPECT_EQ(log.last().id, failure);
    if (!log.empty()) {
      EXPECT_EQ(log.last().severity, SEV_ERROR);
      EXPECT_EQ(log.last().unit, "vimgxpm");
    }
  } else {
    EXPECT_TRUE(log.empty()) << std::hex << log.last().id;
  }
  return image;
}

TEST(XpmReader, ATwoPixelPixmap) {
  // The values are width, height, number of colours and characters per pixel. A pixel's index is
  // the place of its key among the colour lines, so '.' is 0 and '#' is 1.
  Image image = read(xpm("2 1 2 1", {". c #000000", "# c #FFFFFF"}, {".#"}));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 1);
  EXPECT_EQ(image->pixels[0], 0);
  EXPECT_EQ(image->pixels[1], 1);
  EXPECT_EQ(zemv_image_get_ncolors(image.get()), 2);
  EXPECT_EQ(zemv_image_get_clut(image.get(), 0), 0x000000u);
  EXPECT_EQ(zemv_image_get_clut(image.get(), 1), 0xFFFFFFu);
}

TEST(XpmReader, TheCloseOfTheArrayOnTheLastRowMakesItTooLong) {
  std::string text = xpm("2 1 2 1", {". c #000000", "# c #FFFFFF"}, {".#"});
  // The four characters replaced are the quote, the line end, the brace and the semicolon, which
  // pulls the close up behind the last row.
  text.replace(text.rfind("\"\n};"), 4, "\"};\n");
  read(text, 0x597920);
}

// 3, 6 and 12 hex digits pass, while 4 cannot be split evenly among three channels and are
// refused. When a key is given twice the later one holds, so "c red c blue" is blue.
TEST(XpmReader, ColourTexts) {
  struct Case {
    const char* definition;
    ZEM_COLOR want;  // 0xFFFFFFFF: refused
  } cases[] = {
      {"c #FFF", 0xFFFFFF},          {"c #ffffff", 0xFFFFFF},
      {"c #FFFFFFFFFFFF", 0xFFFFFF}, {"c #F00", 0xFF0000},
      {"c #FFFF00000000", 0xFF0000}, {"c #808080", 0x808080},
      {"c #FFFF", 0xFFFFFFFF},       {"c #", 0xFFFFFFFF},
      {"c #GGGGGG", 0xFFFFFFFF},     {"c navy", 0x000080},
      {"c Navy", 0x000080},          {"c gray50", 0x7F7F7F},
      {"c None", 0xFFFFFFFF},        {"c %hsv", 0xFFFFFFFF},
      {"c alice blue", 0xFFFFFFFF},  {"c red m black", 0xFF0000},
      {"m black", 0x000000},         {"s symbol", 0xFFFFFFFF},
      {"c red c blue", 0x0000FF},    {"c", 0xFFFFFFFF},
      {"x red", 0xFFFFFFFF},         {"", 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    ZEM_COLOR got = 0xDEAD;
    zem::test::Reports log;
    EXPECT_EQ(xpm_read_colour(c.definition, 5, &got), c.want != 0xFFFFFFFF) << c.definition;
    if (c.want != 0xFFFFFFFF) {
      EXPECT_EQ(got, c.want) << c.definition;
    }
  }
}

// The class decides which key is wanted and what may stand in for it. Classes 3 and 5 take c
// before m, and class 4 makes do with m. Class 0 takes m but never falls back on c, so "c red"
// alone is refused. Class 1 takes g4 where class 2 takes g.
TEST(XpmReader, TheDisplaysColourClassChoosesTheKey) {
  struct Case {
    const char* definition;
    int32_t colour_class;
    ZEM_COLOR want;
  } cases[] = {
      {"c red m black", 5, 0xFF0000},   {"c red m black", 3, 0xFF0000},   {"c red m black", 0, 0x000000},
      {"c red", 0, 0xFFFFFFFF},         {"m white", 0, 0xFFFFFF},         {"m white", 4, 0xFFFFFF},
      {"g4 gray g white", 1, 0xBEBEBE}, {"g4 gray g white", 2, 0xFFFFFF}, {"c red", 6, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    ZEM_COLOR got = 0;
    EXPECT_EQ(xpm_read_colour(c.definition, c.colour_class, &got), c.want != 0xFFFFFFFF)
        << c.definition << " " << c.colour_class;
    if (c.want != 0xFFFFFFFF) {
      EXPECT_EQ(got, c.want) << c.definition << " " << c.colour_class;
    }
  }
}

TEST(XpmReader, FailuresAndTheirReports) {
  const std::vector<std::string> two = {". c #000000", "# c #FFFFFF"};
  std::vector<std::string> many;
  // All 257 keys differ and ".!" is one of them (i = 13 gives 46 and 33), so the colour count is
  // the only fault in the text that uses them.
  for (int i = 0; i < 257; ++i)
    many.push_back(std::string(1, char(i % 90 + 33)) + char(i / 90 + 33) + " c red");
  struct Case {
    const char* what;
    std::string text;
    // The id tells which stage gave up, so a text has to be sound up to the point it tests. A
    // width of 70000 already fails in the values line, while 40000 passes there and fails as an
    // image width.
    uint32_t id;
  } cases[] = {
      {"no start", "\"2 1 2 1\",\n", 0x59791B},
      {"a brace alone is no start", "{\n\"2 1 2 1\",\n", 0x59791B},
      {"values missing", "static char *x[] = {\n", 0x59791C},
      {"values malformed", xpm("2 1 x 1", two, {".#"}), 0x59791C},
      {"values beyond 16 bits", xpm("70000 1 2 1", two, {".#"}), 0x59791C},
      {"more than 256 colours", xpm("2 1 257 2", many, {".!.!"}), 0x59791C},
      {"11 characters a pixel", xpm("2 1 2 11", two, {".#"}), 0x59791D},
      {"no characters a pixel", xpm("2 1 2 0", two, {".#"}), 0x59791D},
      {"a width beyond an image", xpm("40000 1 2 1", two, {".#"}), 0x52791E},
      {"a colour line short of its key", xpm("2 1 2 2", {".", "## c #FFFFFF"}, {"..##"}), 0x59791F},
      {"a colour missing", xpm("2 1 3 1", two, {}), 0x59791F},
      {"a named colour with a blank", xpm("2 1 2 1", {". c alice blue", "# c #FFFFFF"}, {".#"}), 0x59791F},
      {"the colour None", xpm("2 1 2 1", {". c None", "# c #FFFFFF"}, {".#"}), 0x59791F},
      {"a row too short", xpm("2 1 2 1", two, {"."}), 0x597920},
      {"an unknown key", xpm("2 1 2 1", two, {".x"}), 0x597920},
      {"a row missing", xpm("2 2 2 1", two, {".#"}), 0x597920},
      {"rows the file cannot hold", xpm("30000 30000 2 1", two, {".#"}), 0x597920},
      {"no end of the extensions", xpm("2 1 2 1 XPMEXT", two, {".#"}), 0x597921},
  };
  for (const Case& c : cases) {
    // The checks sit inside read, so a failure points at the helper; the trace adds which case it
    // was.
    SCOPED_TRACE(c.what);
    read(c.text, c.id);
  }
}

TEST(XpmReader, ExtensionsHotSpotsAndComments) {
  std::string text = xpm("2 1 2 1 0 0 XPMEXT", {". c #000000", "# c #FFFFFF"}, {".#"});
  // With the extension lines behind it, the pixel row is no longer the last string and needs a
  // comma, which the next statement adds.
  text.insert(text.rfind("};"), "\"XPMEXT ext1 data\",\n\"XPMENDEXT\"\n");
  text.replace(text.find("\".#\"\n"), 5, "\".#\",\n");
  EXPECT_TRUE(read(text));
  const std::string commented = xpm("2 1 2 1", {". c #000000", "# c #FFFFFF"}, {".#"},
                                    "/* colors */\n  /* a comment\n that goes on */\n");
  EXPECT_TRUE(read(commented));
}

// A repeated pixel key resolves to its first colour line, unlike a repeated c within one
// definition, where the later one wins.
TEST(XpmReader, APixelKeyTwiceTakesTheFirstColour) {
  Image image = read(xpm("1 1 2 1", {". c red", ". c blue"}, {"."}));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels[0], 0);
}

TEST(XpmReader, LongRowsAndManyColours) {
  // 256 colours of two characters; rows of 3000 pixels (6000 characters).
  std::vector<std::string> colours;
  std::vector<std::string> keys;
  for (int i = 0; i < 256; ++i) {
    // i % 16 and i / 16 together give each of the 256 colours a two-letter key of its own.
    keys.push_back(std::string(1, char('a' + i % 16)) + char('A' + i / 16));
    char hex[8];
    // The mask keeps the number to six digits, which with the terminator fit the buffer: 255 *
    // 0x010203 is 0x10100FD and becomes 0x0100FD.
    std::snprintf(hex, sizeof hex, "%06X", i * 0x010203 & 0xFFFFFF);
    colours.push_back(keys.back() + " c #" + hex);
  }
  std::vector<std::string> rows(3);
  for (int y = 0; y < 3; ++y) {
    // 7 and 256 share no factor, so each row runs through all 256 keys, and adding y makes the
    // three rows differ.
    for (int x = 0; x < 3000; ++x) rows[y] += keys[(x * 7 + y) % 256];
  }
  Image image = read(xpm("3000 3 256 2", colours, rows));
  ASSERT_TRUE(image);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3000; ++x)
      ASSERT_EQ(zemv_image_get_scanline(image.get(), int16_t(y))[x], (x * 7 + y) % 256);
  }
  EXPECT_EQ(zemv_image_get_clut(image.get(), 255), 255u * 0x010203 & 0xFFFFFF);
}

TEST(XpmReader, TheProbe) {
  test::BytesIn good{xpm("2 1 2 1", {". c #000000", "# c #FFFFFF"}, {".#"})};
  EXPECT_TRUE(image_probe_xpm(good.get()));
  // The declined text is an XBM bitmap, so the probe has to tell the two formats apart.
  test::BytesIn bad{std::string("#define w 8\n#define h 1\n{0x01}")};
  EXPECT_FALSE(image_probe_xpm(bad.get()));
}

}  // namespace
