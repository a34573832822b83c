// The shared pieces under every unit: the bounded formatter and the bounded reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/byte_reader.h"
#include "core/base/format.h"
#include "core/base/memory.h"

namespace zem {
namespace {

// The expected text is a std::string, so that EXPECT_EQ against the char buffer compares the
// characters and not two addresses.
struct FormatCase {
  const char* pattern;
  std::string expected;
};

TEST(Format, FillsOnlyTheConversionsThatTheCallerSupplies) {
  const FormatCase cases[] = {
      {"Save %s?", "Save notes.txt?"},
      {"%s has %d lines", "notes.txt has 12 lines"},
      {"%s has %d lines and %d pages", "notes.txt has 12 lines and %d pages"},  // no third argument
      {"%d is not a string", "%d is not a string"},                             // kinds differ
      {"%n %p %f", "%n %p %f"},                                                 // never filled from outside
      {"100%% of %s", "100% of notes.txt"},
      {"trailing %", "trailing %"},
      {"%-12s|", "notes.txt   |"},
  };
  for (const auto& c : cases) {
    char out[64];
    // True only for a pattern that begins with %d: its one argument is a string, so the conversion
    // meets the wrong kind and must stay as it stands.
    if (std::strstr(c.pattern, "%d") == c.pattern) {
      format(out, sizeof out, c.pattern, "notes.txt");
    } else {
      format(out, sizeof out, c.pattern, "notes.txt", 12);
    }
    EXPECT_EQ(out, c.expected) << c.pattern;
  }
}

TEST(Format, PrintsIntegersAtTheWidthTheCallerHeldThem) {
  char out[64];
  format(out, sizeof out, "MSG 0x%08lx NUM %d", uint32_t{0x01000005}, 5);
  EXPECT_STREQ(out, "MSG 0x01000005 NUM 5");
  // A conversion with l still prints 32 bits here: -1 gives eight f, not sixteen, and -2 gives
  // 2^32 - 2 = 4294967294.
  format(out, sizeof out, "%lx %lu", int32_t{-1}, int32_t{-2});
  EXPECT_STREQ(out, "ffffffff 4294967294");
  format(out, sizeof out, "%c%c", 'o', 'k');
  EXPECT_STREQ(out, "ok");
}

TEST(Format, CutsTheResultToItsBufferAndTerminatesIt) {
  char out[8];
  std::memset(out, 'x', sizeof out);
  // The result counts the characters kept, without the terminator: 8 bytes hold "a long " (7) and
  // the zero.
  EXPECT_EQ(format(out, sizeof out, "%s and more", "a long text"), 7u);
  EXPECT_STREQ(out, "a long ");
  char one[1] = {'x'};
  EXPECT_EQ(format(one, sizeof one, "anything"), 0u);
  EXPECT_EQ(one[0], '\0');
  std::string huge(2000, 'y');
  char big[1500];
  format(big, sizeof big, "%s", huge.c_str());
  EXPECT_EQ(std::strlen(big), sizeof big - 1);
}

TEST(ByteReader, ReadsBothByteOrdersAndFailsForGoodAtTheEnd) {
  const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78, 0xAB};
  ByteReader r(bytes, sizeof bytes);
  EXPECT_EQ(r.be16(), 0x1234);
  EXPECT_EQ(r.le16(), 0x7856);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.be32(), 0u);  // only one byte left
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.u8(), 0);  // stays failed, though a byte is there
  // The failed be32 took nothing, so the last byte still counts as remaining.
  EXPECT_EQ(r.remaining(), 1u);
}

TEST(ByteReader, SubReaderStaysInsideItsPart) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
  ByteReader r(bytes, sizeof bytes);
  // Taking the part moves r past it: part holds 1 and 2, and r goes on at 3, untouched by the
  // part's own failure.
  ByteReader part = r.sub(2);
  EXPECT_EQ(part.be16(), 0x0102);
  EXPECT_EQ(part.u8(), 0);
  EXPECT_FALSE(part.ok());
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.u8(), 3);
  ByteReader too_long = r.sub(10);
  EXPECT_FALSE(too_long.ok());
  EXPECT_FALSE(r.ok());
  // Three bytes are left and three are asked for, yet the failed reader refuses and fills the
  // output with zeros.
  uint8_t out[3] = {9, 9, 9};
  EXPECT_FALSE(r.read(out, sizeof out));
  EXPECT_EQ(out[0] | out[1] | out[2], 0);
}

TEST(ByteCount, RefusesSizesBeyondTheAllocator) {
  EXPECT_EQ(byte_count(10, 4), 40);
  // 0x40000000 * 2 is 0x80000000, one more than a signed 32-bit size can hold; SIZE_MAX * 8 would
  // wrap around in size_t.
  EXPECT_EQ(byte_count(0x40000000, 2), -1);
  EXPECT_EQ(byte_count(SIZE_MAX, 8), -1);
}

}  // namespace
}  // namespace zem
