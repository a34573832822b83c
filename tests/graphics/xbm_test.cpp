/*
 * Feeds XBM texts to zemv_image_read_xbm and checks the pixels, reports and refusals that follow.
 * Small results are flattened into a string of index digits for comparison. Faulty input falls
 * into two groups: one still gives an image along with a warning, the other gives neither an image
 * nor a report.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/images/images.h"
#include "support/images.h"
#include "support/reports.h"
#include "support/streams.h"

namespace {

using test::Image;

// A Reports collects from the moment it exists, without being handed to the reader. Passing one
// only stops this function from making its own and requiring that it stay empty.
Image read(const std::string& text, zem::test::Reports* log = nullptr) {
  test::BytesIn in(text);
  if (log) return Image(zemv_image_read_xbm(in.get()));
  zem::test::Reports own;
  Image image(zemv_image_read_xbm(in.get()));
  EXPECT_TRUE(own.empty());
  return image;
}

std::string indexes(const Image& image) {
  std::string out;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x)
      out += char('0' + zemv_image_get_scanline(image.get(), int16_t(y))[x]);
  }
  return out;
}

// Nine pixels take two bytes, and the second uses only its lowest bit, so the two 0x01 bytes set
// pixels 0 and 8.
constexpr const char* kNineByOne =
    "#define a_width 9\n#define a_height 1\nstatic char a_bits[] = {\n 0x01, 0x01 };\n";

TEST(XbmReader, SetBitsAreBlackAndTheLowestBitIsLeftmost) {
  Image image = read(kNineByOne);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 9);
  EXPECT_EQ(image->height, 1);
  EXPECT_EQ(indexes(image), "011111110");
  EXPECT_EQ(zemv_image_get_ncolors(image.get()), 2);
  EXPECT_EQ(zemv_image_get_clut(image.get(), 0), COLOR_BLACK);
  EXPECT_EQ(zemv_image_get_clut(image.get(), 1), COLOR_WHITE);
}

// Width and height go by the order of the defines, since the names vary. A value longer than a
// byte counts by its low byte: 0xaB01 reads as 0x01.
TEST(XbmReader, AcceptedSpellings) {
  const char* texts[] = {
      "#define a_width 9\n#define a_height 1\n#define a_x_hot 1\n#define a_y_hot 0\n{0x01,0x01};",
      "# define a_width 9\n#  define a_height\t1\nstatic unsigned char a_bits[] = {\n0X01,\n0x1\n};\n",
      "#define a_width 9\n#define a_height 1\n#pragma something\nchar a[] = {\n0x01, 0x01};",
      "#define a_width 9\n#define a_height 1\nstatic char a_bits[] = { 0xaB01 , 0x01 }",
      "#define\na_width\n9 #define a_height 1 {0x01, 0x01}",
  };
  for (const char* text : texts) {
    Image image = read(text);
    ASSERT_TRUE(image) << text;
    EXPECT_EQ(indexes(image), "011111110") << text;
  }
  Image cased = read("#define w 8\n#define h 2\n{0XFF, 0xAb}");
  ASSERT_TRUE(cased);
  // 0xAb is 10101011; read from the lowest bit up and inverted it gives 00101010.
  EXPECT_EQ(indexes(cased), "0000000000101010");
}

// The line end makes the difference: 0x followed by a comma is among the refused texts.
TEST(XbmReader, AnXAtTheEndOfALineIsZero) {
  Image image = read("#define w 8\n#define h 1\n{0x\n}");
  ASSERT_TRUE(image);
  EXPECT_EQ(indexes(image), "11111111");
}

// Both bytes for width 9 are present, so the image is complete. A comma after the last byte draws
// the warning even when a brace follows it.
TEST(XbmReader, AMissingClosingBraceIsAWarning) {
  for (const char* text :
       {"#define w 9\n#define h 1\n{0x01, 0x01", "#define w 9\n#define h 1\n{0x01, 0x01, }"}) {
    zem::test::Reports log;
    Image image = read(text, &log);
    ASSERT_TRUE(image) << text;
    ASSERT_EQ(log.count(), 1u);
    EXPECT_EQ(log.last().id, 0x59791Au);
    EXPECT_EQ(log.last().severity, SEV_WARNING);
    EXPECT_EQ(log.last().line, 227);
  }
}

TEST(XbmReader, RefusedFiles) {
  const char* texts[] = {
      "static char a[] = {0x01};\n#define w 8\n#define h 1\n",
      "#define w 9\n#define h 1\n{0x01}",
      "#define w 8\n#define h 1\n{01}",
      "#define w 8\n#define h 1\n{0x,}",
      "#define w 8\n#define h 1\n",
      "#define w 8\n#undef h 1\n{0x01}",
      "#define w 8\n#define h x\n{0x01}",
      "#define w 40000\n#define h 1\n{0x01}",
      "#define w 99999999999999999999\n#define h 1\n{0x01}",
      "#define w 30000\n#define h 30000\n{0x01}",
      "",
  };
  for (const char* text : texts) {
    zem::test::Reports log;
    EXPECT_FALSE(read(text, &log)) << text;
    EXPECT_TRUE(log.empty()) << text;
  }
}

TEST(XbmReader, TokensOnLongLinesAreNotCut) {
  // A row of 4000 bytes on one line: every token crosses some boundary of the line buffer.
  std::string text = "#define w 32000\n#define h 1\nstatic char b[] = {";
  for (int i = 0; i < 4000; ++i) text += i % 2 ? ", 0x0f" : i ? ",0xF0" : "0xF0";
  text += "};";
  Image image = read(text);
  ASSERT_TRUE(image);
  const uint8_t* row = zemv_image_get_scanline(image.get(), 0);
  for (int i = 0; i < 4000; ++i) {
    const uint8_t bits = i % 2 ? 0x0F : 0xF0;
    // A set bit gives index 0: 0xF0 has its low four bits clear, so its first four pixels are 1
    // and the next four 0.
    for (int b = 0; b < 8; ++b) ASSERT_EQ(row[8 * i + b], (bits >> b & 1) ? 0 : 1) << i << " " << b;
  }
}

TEST(XbmReader, TheProbe) {
  // The braces matter: with parentheses this line would declare a function with a parameter named
  // kNineByOne.
  test::BytesIn good{std::string(kNineByOne)};
  EXPECT_TRUE(image_probe_xbm(good.get()));
  test::BytesIn bad(std::string("/* not a bitmap */\n"));
  EXPECT_FALSE(image_probe_xbm(bad.get()));
}

}  // namespace
