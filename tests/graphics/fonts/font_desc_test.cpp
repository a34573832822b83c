// Native descriptors: which texts are descriptors, how their fields read, and that writing one and
// reading it back gives the same font.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "graphics/fonts/font_desc.h"
#include "zem/mem.h"

namespace zem {
namespace {

// The platform name and twenty open fields make 45 characters, the shortest text here that leaves
// everything open.
std::string wildcards(int fields) {
  std::string d = "PM_01";
  for (int i = 0; i < fields; ++i) d += "/*";
  return d;
}

// A descriptor with every field open but field n, which holds value.
std::string with_field(int n, const std::string& value) {
  std::string d = "PM_01";
  for (int i = 1; i < kDescFields; ++i) d += "/" + (i == n ? value : std::string("*"));
  return d;
}

TEST(FontDescriptor, IsPlatformAndTwentyFieldsEachOpenOrOfItsKind) {
  // The platform name must match as a whole, so PM_011 fails. A minus may lead a number but not
  // stand inside it, an empty number is accepted, an unknown flag name is not, and a leading star
  // opens the field whatever follows it.
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {"PM_01", false},
      {wildcards(19), false},
      {wildcards(20), true},
      {wildcards(21), false},
      {"PM_02" + wildcards(20).substr(5), false},
      {"PM_011" + wildcards(20).substr(5), false},
      {with_field(3, "12a"), false},
      {with_field(3, "1-2"), false},
      {with_field(5, "-3"), true},
      {with_field(5, ""), true},
      {with_field(14, "FM_SEL_NOPE"), false},
      {with_field(1, "*anything after the star"), true},
      {"", false},
  };
  // A null record asks only whether the text is valid.
  for (const auto& c : cases) EXPECT_EQ(font_desc_parse(c.text.c_str(), nullptr), c.valid) << c.text;
  EXPECT_FALSE(font_desc_parse(nullptr, nullptr));
}

TEST(FontDescriptor, ReadsNumbersAndFlagNames) {
  FONT_DESC_REC d;
  // Field 5 is the slope. The one record is used for all the parses below, so each parse has to
  // set the marks for open fields anew.
  ASSERT_TRUE(font_desc_parse(with_field(5, "-3").c_str(), &d));
  EXPECT_EQ(d.fm.sCharSlope, -3);
  EXPECT_FALSE(d.fm_wild[kFmCharSlope]);
  EXPECT_TRUE(d.fm_wild[kFmCharRot]);
  ASSERT_TRUE(font_desc_parse(with_field(11, "").c_str(), &d));
  // An empty number reads as 0 and counts as given, unlike a star: the parse before had left this
  // field open.
  EXPECT_EQ(d.fm.sNominalPointSize, 0);
  EXPECT_FALSE(d.fm_wild[kFmNominalPointSize]);

  // Values joined by a minus are combined: 0x20 and 0x01 give 0x21, and names mix with numbers, as
  // in 0x20 and 4. A shortened name is enough. The empty text and the bare prefix give italic and
  // not 0, unlike an empty number.
  const struct {
    const char* field;
    USHORT value;
  } flags[] = {{"FM_SEL_BOLD-FM_SEL_ITALIC", 0x21},
               {"FM_SEL_B", 0x20},
               {"32", 32},
               {"FM_SEL_BOLD-4", 0x24},
               {"", FM_SEL_ITALIC},
               {"FM_SEL_", FM_SEL_ITALIC}};
  for (const auto& f : flags) {
    ASSERT_TRUE(font_desc_parse(with_field(14, f.field).c_str(), &d)) << f.field;
    EXPECT_EQ(d.fm.fsSelection, f.value) << f.field;
  }
  ASSERT_TRUE(font_desc_parse(with_field(18, "FATTR_TYPE_M-FATTR_TYPE_A").c_str(), &d));
  EXPECT_EQ(d.fa.fsType, FATTR_TYPE_MBCS | FATTR_TYPE_ANTIALIASED);
  ASSERT_TRUE(font_desc_parse(with_field(19, "4294967295").c_str(), &d));
  // The largest 32-bit value fits, but FIXED is signed, so it is compared as unsigned.
  EXPECT_EQ(static_cast<uint32_t>(d.box_width), 4294967295u);
  EXPECT_TRUE(d.box_height_wild);
}

TEST(FontDescriptor, KeepsThirtyTwoCharactersOfANameAndWritesThemBack) {
  const std::string name(40, 'n');
  FONT_DESC_REC d;
  ASSERT_TRUE(font_desc_parse(with_field(1, name).c_str(), &d));
  // The name fills all 32 bytes and leaves no room for a terminator, so it is read by its size.
  // The writer has to stop at that size too.
  EXPECT_EQ(std::string(d.fm.szFamilyname, sizeof d.fm.szFamilyname), name.substr(0, 32));
  char* text = font_desc_format(&d);
  ASSERT_NE(text, nullptr);
  // The 39 characters are 6 for the platform and its slash, 32 for the name and 1 for the next
  // slash, which shows that nothing ran on behind the name.
  EXPECT_EQ(std::string(text).substr(0, 39), "PM_01/" + name.substr(0, 32) + "/");
  zemv_mem_free(text);
}

TEST(FontDescriptor, AWrittenDescriptorReadsBackIntoTheSameMembers) {
  // The record is zeroed because the metrics are compared byte by byte below, including padding,
  // the rest of each name and the members that a descriptor does not carry.
  FONT_DESC_REC d{};
  std::strcpy(d.fm.szFamilyname, "Liberation Sans");
  std::strcpy(d.fm.szFacename, "Liberation Sans Bold");
  d.fm.idRegistry = 7;
  d.fm.usCodePage = 850;
  d.fm.sCharSlope = -12;
  d.fm.sCharRot = 90;
  d.fm.usWeightClass = 7;
  d.fm.usWidthClass = 5;
  d.fm.sXDeviceRes = 96;
  d.fm.sYDeviceRes = 300;
  d.fm.sNominalPointSize = 120;
  d.fm.fsType = FM_TYPE_FIXED;
  d.fm.fsDefn = FM_DEFN_OUTLINE;
  d.fm.fsSelection = FM_SEL_BOLD | FM_SEL_ITALIC;
  d.fm.fsCapabilities = 3;
  d.fa.fsSelection = FATTR_SEL_UNDERSCORE;
  d.fa.usCodePage = 437;
  d.fa.fsType = FATTR_TYPE_KERNING;
  d.box_width = 16 << 16;
  d.box_height = static_cast<FIXED>(0xFFFF0000u);
  char* text = font_desc_format(&d);
  ASSERT_NE(text, nullptr);
  // Flags are written as decimal numbers, not names: bold and italic give 32 + 1 = 33. The box is
  // written unsigned, so 16 << 16 becomes 1048576 and the negative height 4294901760.
  EXPECT_STREQ(
      text,
      "PM_01/Liberation Sans/Liberation Sans Bold/7/850/-12/90/7/5/96/300/120/1/1/33/3/2/437/4/1048576/"
      "4294901760");
  // Left uninitialised on purpose of the comparison: the parse must itself clear whatever the text
  // does not set, or the bytes would differ.
  FONT_DESC_REC back;
  ASSERT_TRUE(font_desc_parse(text, &back));
  zemv_mem_free(text);
  EXPECT_EQ(std::memcmp(&back.fm, &d.fm, sizeof d.fm), 0);
  EXPECT_EQ(back.fa.fsSelection, d.fa.fsSelection);
  EXPECT_EQ(back.fa.usCodePage, d.fa.usCodePage);
  EXPECT_EQ(back.fa.fsType, d.fa.fsType);
  EXPECT_EQ(back.box_width, d.box_width);
  EXPECT_EQ(back.box_height, d.box_height);
  for (int16_t w : back.fm_wild) EXPECT_EQ(w, 0);
}

// The bytes end where their length says, with no terminator after them: a reader that went on would
// touch memory beyond the block.
TEST(FontDescriptor, ReadsCountedBytesAndNothingBeyondThem) {
  const std::string text = wildcards(20);
  for (size_t length = 0; length <= text.size(); ++length) {
    // The block is exactly as long as the text given, so a memory checker notices a read of even
    // one byte more. Length 0 still gets a block of one byte.
    std::unique_ptr<char[]> bytes(new char[length ? length : 1]);
    std::memcpy(bytes.get(), text.data(), length);
    // Of the 45 characters the last may be missing: at 44 the text ends in a slash, and the
    // twentieth field is empty, which is valid. At 43 that slash is gone too and only nineteen
    // fields remain.
    EXPECT_EQ(font_desc_parse_bytes(bytes.get(), length, nullptr), length >= text.size() - 1) << length;
  }
  // Read on past the NUL, the text would have a twenty-first field and be refused.
  const std::string with_nul = text + std::string(1, '\0') + "/*";
  EXPECT_TRUE(font_desc_parse_bytes(with_nul.data(), with_nul.size(), nullptr)) << "the text ends at its NUL";
}

}  // namespace
}  // namespace zem
