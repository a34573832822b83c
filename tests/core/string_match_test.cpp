// Wildcard matching of strings and comparison without regard to case.
#include <gtest/gtest.h>

#include "zem/slist.h"

namespace {

struct MatchCase {
  const char* string;
  const char* pattern;
  BOOLEAN case_sensitive;
  BOOLEAN expected;
};

// The matcher itself is tested with its own cases; here only what the portable call adds: empty and
// NULL texts, and the case flag passed on.
TEST(StringMatch, EmptyAndNullMatchOnlyEachOther) {
  const MatchCase cases[] = {
      {"", "", TRUE, TRUE},
      {nullptr, "", TRUE, TRUE},
      {"", nullptr, FALSE, TRUE},
      {"a", "", TRUE, FALSE},
      {"", "*", TRUE, FALSE},
      {nullptr, "a", FALSE, FALSE},
      {"NOTES.TXT", "*.txt", FALSE, TRUE},
      {"NOTES.TXT", "*.txt", TRUE, FALSE},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(zemv_str_match(c.string, c.pattern, c.case_sensitive), c.expected)
        << (c.string ? c.string : "NULL") << " ~ " << (c.pattern ? c.pattern : "NULL");
  }
}

TEST(StringCompare, LettersCompareAsCapitalsAndOtherBytesAsSignedCharacters) {
  EXPECT_LT(zemv_str_compare_ignoring_case("abc", "ABD"), 0);
  EXPECT_EQ(zemv_str_compare_ignoring_case("abc", "ABC"), 0);
  EXPECT_GT(zemv_str_compare_ignoring_case("abcd", "ABC"), 0);
  EXPECT_LT(zemv_str_compare_ignoring_case("ab", "abc"), 0);
  // "_" lies between the capitals and the small letters: small letters compare as capitals.
  EXPECT_GT(zemv_str_compare_ignoring_case("_", "a"), 0);
  EXPECT_LT(zemv_str_compare_ignoring_case("\xE9", "a"), 0);
}

}  // namespace
