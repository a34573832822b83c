// The text form of a font: what is written, what is read back, and that reading keeps to its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/graphics/fonts/font_fixture.h"

namespace zem::testing {
namespace {

using FontText = FontTest;

TEST_F(FontText, WritesANewFontAsSystemTwelveWithoutDescriptor) {
  const FontPtr font;
  // A null buffer of size 0 asks for the space needed. Here that is 21 characters and the ending
  // NUL, 22 bytes, and a buffer of exactly that size is enough.
  EXPECT_EQ(zemv_font_serialize(font, nullptr, 0), 22);
  char out[22];
  EXPECT_EQ(zemv_font_serialize(font, out, sizeof out), 22);
  EXPECT_STREQ(out, "01\\system\\0\\12\\(null)");
}

TEST_F(FontText, WritesStyleAndSizeAsSignedNumbers) {
  const FontPtr font;
  zemv_font_set_family(font, "times");
  // The top bit is set, so the style comes out negative: 0x80000201 is 2147484161, and less
  // 4294967296 that gives -2147483135.
  zemv_font_set_style(font, 0x80000201u);
  zemv_font_set_size(font, -3);
  // Backslashes in the descriptor are written as they are. That is unambiguous because it is the
  // last field and the reader takes all that follows the fourth separator.
  zemv_font_set_native_desc(font, "PM_01\\with\\backslashes");
  char out[128];
  zemv_font_serialize(font, out, sizeof out);
  EXPECT_STREQ(out, "01\\times\\-2147483135\\-3\\PM_01\\with\\backslashes");
}

TEST_F(FontText, RefusesABufferOneShortAndEmptiesIt) {
  const FontPtr font;
  const ReportLog log;
  char out[21];
  // Filled beforehand, so that the empty string found afterwards proves the refusing call wrote
  // the NUL itself.
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(zemv_font_serialize(font, out, sizeof out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(log.reports(), (std::vector<Reported>{{0x1260004, 2, "vfont", 1062}}));
}

TEST_F(FontText, WritesTextsLongerThanItsWorkBuffer) {
  const FontPtr font;
  const std::string family(3000, 'f');
  zemv_font_set_family(font, family.c_str());
  const std::string expected = "01\\" + family + "\\0\\12\\(null)";
  const int32_t n = zemv_font_serialize(font, nullptr, 0);
  // The text is 3 + 3000 + 12 = 3015 characters, so 3016 bytes with the NUL.
  ASSERT_EQ(n, static_cast<int32_t>(expected.size() + 1));
  std::vector<char> out(n);
  EXPECT_EQ(zemv_font_serialize(font, out.data(), n), n);
  EXPECT_EQ(std::string(out.data()), expected);
}

TEST_F(FontText, ReadsBackWhatItWrote) {
  const FontPtr written, read;
  zemv_font_set_family(written, "helvetica");
  zemv_font_set_style(written, FONT_STYLE_BOLD | FONT_STYLE_STRIKEOUT);
  zemv_font_set_size(written, 9);
  zemv_font_set_native_desc(written, exact_desc("Sans").c_str());
  char text[256];
  zemv_font_serialize(written, text, sizeof text);
  EXPECT_TRUE(zemv_font_deserialize(read, text));
  EXPECT_TRUE(font_equal(read, written));
}

struct ReadCase {
  const char* text;
  const char* family;
  uint32_t style;
  int32_t size;
  const char* desc;
};

TEST_F(FontText, ReadsTheFieldsOfAnyVersion) {
  // The version is not checked, as "xx" shows. Numbers may have leading blanks and a sign and end
  // at the first other character: "+7pt" gives 7, "junk" and an empty field give 0. Values out of
  // range stop at the limits of a signed 32-bit number. An empty last field gives an empty
  // descriptor, not a null one.
  const ReadCase cases[] = {
      {"01\\times\\3\\14\\PM_01/x", "times", 3, 14, "PM_01/x"},
      {"xx\\times\\3\\14\\", "times", 3, 14, ""},
      {"01\\\\  -2\\+7pt\\a\\b\\c", "", 0xFFFFFFFEu, 7, "a\\b\\c"},
      {"01\\f\\junk\\\\(null)", "f", 0, 0, "(null)"},
      {"01\\f\\99999999999\\-99999999999\\", "f", 0x7FFFFFFFu, INT32_MIN, ""},
  };
  for (const auto& c : cases) {
    const FontPtr font;
    // Reading may put NULs into the caller's text, so it works on a writable copy and not on the
    // literal.
    std::string text = c.text;
    ASSERT_TRUE(zemv_font_deserialize(font, text.data())) << c.text;
    EXPECT_STREQ(zemv_font_get_family(font), c.family) << c.text;
    EXPECT_EQ(zemv_font_get_style(font), c.style) << c.text;
    EXPECT_EQ(zemv_font_get_size(font), c.size) << c.text;
    EXPECT_STREQ(zemv_font_get_native_desc(font, FALSE), c.desc) << c.text;
  }
}

TEST_F(FontText, RefusesTooFewFieldsAndLeavesTheFontAlone) {
  const struct {
    const char* text;
    int line;
    std::vector<std::string> pieces;  // the caller's text, cut where backslashes were found
  } cases[] = {{"01", 653, {"01"}},
               {"01\\times", 662, {"01", "times"}},
               {"01\\times\\3", 671, {"01", "times", "3"}},
               {"01\\times\\3\\14", 681, {"01", "times", "3", "14"}}};
  for (const auto& c : cases) {
    const FontPtr font;
    const ReportLog log;
    std::string text = c.text;
    EXPECT_FALSE(zemv_font_deserialize(font, text.data())) << c.text;
    // The reported line differs with the field that is missing, so each case proves which
    // separator was not found.
    EXPECT_EQ(log.reports(), (std::vector<Reported>{{0x240000, 2, "vfont", c.line}})) << c.text;
    std::vector<std::string> pieces;
    // Each step skips one piece and the NUL that replaced its backslash; "01\times\3" thus falls
    // into three pieces, cut even though the reading failed.
    for (const char* p = text.data(); p < text.data() + text.size(); p += std::strlen(p) + 1)
      pieces.push_back(p);
    EXPECT_EQ(pieces, c.pieces) << c.text;
    EXPECT_STREQ(zemv_font_get_family(font), "system") << c.text;
    EXPECT_EQ(zemv_font_get_size(font), 12) << c.text;
  }
  const FontPtr font;
  const ReportLog log;
  EXPECT_FALSE(zemv_font_deserialize(font, nullptr)) << "no text has no fields";
  EXPECT_EQ(log.reports(), (std::vector<Reported>{{0x240000, 2, "vfont", 653}}));
}

// Reads length bytes from a block of exactly that size, so that a read past them is caught.
BOOLEAN read_exact(ZEM_FONT* font, const std::string& bytes) {
  // The block has no ending NUL, so a reader that looks for one runs past the end, where a memory
  // checker can notice it.
  std::unique_ptr<char[]> block(new char[bytes.size()]);
  std::memcpy(block.get(), bytes.data(), bytes.size());
  return font_text_read(font, block.get(), bytes.size());
}

TEST_F(FontText, ReadsOnlyTheBytesItIsGiven) {
  const ReportLog log;
  const std::string whole = "01\\times\\ 3\\ -14\\PM_01/x/y";
  for (size_t n = 0; n <= whole.size(); ++n) {
    const FontPtr font;
    // Four separators make a text complete, here from n = 17 on. At exactly 17 the descriptor is
    // still empty; each further byte lengthens it.
    const bool complete = std::count(whole.begin(), whole.begin() + n, '\\') == 4;
    EXPECT_EQ(read_exact(font, whole.substr(0, n)), complete) << n;
    if (complete) {
      const size_t desc = whole.find("PM_01");
      EXPECT_EQ(zemv_font_get_native_desc(font, FALSE), whole.substr(desc, n - desc)) << n;
    }
  }
  // Bytes of every kind, a NUL among them ending the text.
  uint32_t x = 1;
  // The start value is fixed, so every run reads the same texts, of 0 to 39 bytes. Three in eight
  // bytes are backslashes, to let many texts get as far as the later fields.
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(i % 40, '\0');
    for (char& b : bytes) {
      x = x * 1664525 + 1013904223;
      const uint32_t r = (x >> 16) % 8;
      b = r < 3    ? '\\'
          : r == 3 ? '-'
          : r == 4 ? static_cast<char>('0' + (x >> 24) % 10)
                   : static_cast<char>(x >> 24);
    }
    const FontPtr font;
    // The result is ignored because either answer can be right; only the reading itself is on
    // trial.
    read_exact(font, bytes);
  }
  const FontPtr font;
  // The length is given because the text holds a NUL, at which the string would otherwise be cut.
  // The descriptor ends there too, so "\e" is not part of it.
  EXPECT_TRUE(read_exact(font, std::string("01\\a\\1\\2\\d\0\\e", 13)));
  EXPECT_STREQ(zemv_font_get_native_desc(font, FALSE), "d");
}

}  // namespace
}  // namespace zem::testing
