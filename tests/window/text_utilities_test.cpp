// Wildcard matching, line splitting, path splitting, formatting and replacing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/upcalls.h"
#include "window/strings/text_utilities.h"
#include "zem/slist.h"

namespace {

using zem::pm_sprintf;

TEST(Wildcard, StarsQuestionMarksAndQuotedCharacters) {
  struct Case {
    const char* text;
    const char* pattern;
    BOOLEAN case_sensitive;
    BOOLEAN expected;
  };
  // A backslash makes the next character literal, and a pattern that ends in a lone backslash
  // matches nothing, even after a star. "*ss*ss*ss*" fails because "mississippi" holds "ss" only
  // twice.
  const Case cases[] = {
      {"readme.txt", "*.TXT", FALSE, TRUE},
      {"readme.txt", "*.TXT", TRUE, FALSE},
      {"a", "a*", TRUE, TRUE},
      {"a*", "a\\*", TRUE, TRUE},
      {"ab", "a\\*", TRUE, FALSE},
      {"ab", "ab?", TRUE, FALSE},
      {"abc", "a?c", TRUE, TRUE},
      {"a?c", "a\\?c", TRUE, TRUE},
      {"abc", "a\\?c", TRUE, FALSE},
      {"a\\b", "a\\\\b", TRUE, TRUE},
      {"abc", "abc\\", TRUE, FALSE},
      {"abc", "*\\", TRUE, FALSE},
      {"x.tar.gz", "*.*.*", TRUE, TRUE},
      {"mississippi", "*sip*", TRUE, TRUE},
      {"mississippi", "m*s*s*p*i", TRUE, TRUE},
      {"mississippi", "*ss*ss*ss*", TRUE, FALSE},
      {"abc", "**c", TRUE, TRUE},
      {"ABC", "abc", FALSE, TRUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pm_str_match(c.text, c.pattern, c.case_sensitive), c.expected) << c.text << " ~ " << c.pattern;
  }
}

TEST(Wildcard, ManyStarsThatCannotMatchStillGiveTheAnswer) {
  // Each star may take any run of the a's: trying them all would never end.
  const std::string text(200, 'a');
  std::string pattern;
  // Forty pairs need at least 40 of the 200 letters, so the pairs alone always fit; only the
  // ending added below decides the answer.
  for (int i = 0; i < 40; ++i) pattern += "*a";
  EXPECT_FALSE(pm_str_match(text.c_str(), (pattern + "b").c_str(), TRUE));
  EXPECT_TRUE(pm_str_match(text.c_str(), (pattern + "*").c_str(), TRUE));
}

struct Line {
  std::string text;
  int32_t kind;
  bool operator==(const Line&) const = default;
};

// Passes the text once and then null, which makes the splitter go on from its own remembered
// position. Lines are built from pointer and length, since the splitter gives the length
// separately. A kind of 0 means the same line end as the first, 1 a different one and 2 the last
// line, which has none.
std::vector<Line> split(const std::string& text) {
  std::vector<Line> lines;
  int32_t length = -1, kind = -1;
  for (char* line = zemk_str_find_eol(const_cast<char*>(text.data()), static_cast<int32_t>(text.size()),
                                      &length, &kind);
       line; line = zemk_str_find_eol(nullptr, 0, &length, &kind)) {
    lines.push_back({std::string(line, static_cast<size_t>(length)), kind});
  }
  return lines;
}

TEST(LineSplitter, TheFirstLineEndSetsTheFormAndOthersCountAsForeign) {
  using L = std::vector<Line>;
  EXPECT_EQ(split("one\r\ntwo\r\nthree"), (L{{"one", 0}, {"two", 0}, {"three", 2}}));
  // The line feed after "one" sets the form, so the pair after "two" is foreign. A text that ends
  // with a line end still gives one empty last line.
  EXPECT_EQ(split("one\ntwo\r\n"), (L{{"one", 0}, {"two", 1}, {"", 2}}));
  EXPECT_EQ(split("a\n\nb\n"), (L{{"a", 0}, {"", 0}, {"b", 0}, {"", 2}}));
  // A line feed followed by a carriage return is one line end, not two, and here it sets the form
  // that the single characters after it break.
  EXPECT_EQ(split("a\n\rb\rc\n"), (L{{"a", 0}, {"b", 1}, {"c", 1}, {"", 2}}));
  EXPECT_EQ(split("a\r\rb"), (L{{"a", 0}, {"", 0}, {"b", 2}}));
  EXPECT_EQ(split(""), (L{{"", 2}}));
  // A length shorter than the text ends it there; the pair's second half is never looked at past it.
  EXPECT_EQ(zemk_str_find_eol(const_cast<char*>("x"), -1, nullptr, nullptr), nullptr);
  std::string cut = "ab\r\n";
  int32_t length = 0, kind = 0;
  // Three bytes show "ab" and a lone carriage return, which becomes the form of the text. The line
  // feed past the limit stays unseen, so the next line is empty and the last.
  zemk_str_find_eol(cut.data(), 3, &length, &kind);
  EXPECT_EQ(kind, 0);
  EXPECT_NE(zemk_str_find_eol(nullptr, 0, &length, &kind), nullptr);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(zemk_str_find_eol(nullptr, 0, &length, &kind), nullptr);
  // Asking again after the end keeps giving null and does not start over.
  EXPECT_EQ(zemk_str_find_eol(nullptr, 0, &length, &kind), nullptr);
}

struct Split {
  std::string drive, directory, name, extension;
  bool operator==(const Split&) const = default;
};

// Takes the path by value because the split writes into it; the parts are copied into strings
// before that copy goes away.
Split split_path(std::string path) {
  char *drive, *directory, *name, *extension;
  pm_path_split(path.data(), &drive, &directory, &name, &extension);
  return {drive, directory, name, extension};
}

TEST(PathSplit, DriveDirectoryNameAndExtension) {
  // Slashes turn into backslashes, the name keeps its extension, and the extension starts after
  // the first dot of the name.
  EXPECT_EQ(split_path("c:/dir/sub/file.tar.gz"), (Split{"c", "\\dir\\sub", "file.tar.gz", "tar.gz"}));
  EXPECT_EQ(split_path("\\file"), (Split{"", "\\", "file", ""}));
  EXPECT_EQ(split_path("D:"), (Split{"D", "", "", ""}));
  EXPECT_EQ(split_path("dir\\"), (Split{"", "dir", "", ""}));
  // A digit is no drive letter, so the colon stays part of the name.
  EXPECT_EQ(split_path("1:x"), (Split{"", "", "1:x", ""}));
  EXPECT_EQ(split_path("a\\b.c\\d"), (Split{"", "a\\b.c", "d", ""}));
  std::string path = "x:\\y";
  pm_path_split(path.data(), nullptr, nullptr, nullptr, nullptr);
  // The colon is overwritten with a terminator even when no part is asked for, so a caller that
  // still needs the whole path must split a copy.
  EXPECT_EQ(path, std::string("x\0\\y", 4));
}

TEST(Format, TheFarSizeLetterIsDroppedInsideConversionsOnly) {
  char out[64];
  // The F of "%5.2Ff" goes although width and precision stand before it, while the lone F after
  // the blank is plain text and stays.
  zem::pm_strip_far_size(out, sizeof out, "%Fs=%5.2Ff F %% %-4Fd");
  EXPECT_STREQ(out, "%s=%5.2f F %% %-4d");
  EXPECT_EQ(pm_sprintf(out, sizeof out, "%Fs has %Fd%%", "disk", 100), 13);
  EXPECT_STREQ(out, "disk has 100%");
  zem::pm_strip_far_size(out, 4, "abcdef");
  EXPECT_STREQ(out, "abc");
}

TEST(Format, APatternFromOutsideTakesOnlyTheArgumentsGivenAndIsCutToTheBuffer) {
  char out[16];
  // The only argument goes to %d. With nothing left for %s and %n, both are copied as they stand,
  // giving 15 characters that just fill the buffer with its terminator.
  EXPECT_EQ(pm_sprintf(out, sizeof out, "Page %d of %s %n", 3), 15);
  EXPECT_STREQ(out, "Page 3 of %s %n");
  pm_sprintf(out, sizeof out, "%s", "a text longer than the buffer");
  EXPECT_STREQ(out, "a text longer t");
  // An argument of the wrong type is not converted; the conversion itself appears in the output.
  pm_sprintf(out, sizeof out, "%d", "not a number");
  EXPECT_STREQ(out, "%d");
}

TEST(Replace, TheFirstOccurrenceOnly) {
  char out[32];
  zem::pm_str_replace_first(out, sizeof out, "a-b-c", "-", "+=");
  EXPECT_STREQ(out, "a+=b-c");
  zem::pm_str_replace_first(out, sizeof out, "abc", "x", "y");
  EXPECT_STREQ(out, "abc");
  // The cut applies to the finished text: "one hundred of many" keeps five characters and the
  // terminator.
  zem::pm_str_replace_first(out, 6, "%1 of many", "%1", "one hundred");
  EXPECT_STREQ(out, "one h");
}

}  // namespace
