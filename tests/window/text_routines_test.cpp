// Small routines on texts in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "window/strings/text_routines.h"

namespace {

TEST(TextRoutines, CasingAndComparing) {
  char text[] = "MiXed 1.txt";
  EXPECT_STREQ(zem::pm_str_upper(text), "MIXED 1.TXT");
  EXPECT_STREQ(zem::pm_str_lower(text), "mixed 1.txt");
  EXPECT_EQ(zem::pm_str_compare_lower("ABC", "abc"), 0);
  // Byte by byte 'a' sorts after 'A'; once lowered, "ab" is a prefix of "abc" and comes first.
  EXPECT_LT(zem::pm_str_compare_lower("ab", "ABC"), 0);
  EXPECT_GT(zem::pm_str_compare_lower("abd", "ABC"), 0);
}

TEST(TextRoutines, TokensRunBetweenBlanksAndTabs) {
  char text[] = "  one\ttwo  three ";
  std::vector<std::string> tokens;
  // The first call hands over the text and the later ones pass null to go on from the remembered
  // position, so two texts cannot be taken apart in turns.
  for (char* t = zem::pm_str_next_token(text); t; t = zem::pm_str_next_token(nullptr)) tokens.push_back(t);
  EXPECT_EQ(tokens, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(zem::pm_str_next_token(nullptr), nullptr);
}

TEST(TextRoutines, NamesAndDirectories) {
  char dir[16] = "C:\\work";
  EXPECT_TRUE(zem::pm_dir_add_wildcard(dir, sizeof dir, "txt"));
  EXPECT_STREQ(dir, "C:\\work\\*.txt");
  char small[10] = "C:\\work";
  // The result "C:\work\*.*" needs 12 bytes and only 10 are there, so the call refuses and leaves
  // the directory unchanged.
  EXPECT_FALSE(zem::pm_dir_add_wildcard(small, sizeof small, nullptr));
  EXPECT_STREQ(small, "C:\\work");
  char root[8] = "C:";
  EXPECT_TRUE(zem::pm_dir_add_wildcard(root, sizeof root, ""));
  EXPECT_STREQ(root, "C:\\*.*");
  char name[] = "file.";
  zem::pm_name_cut_dot(name);
  EXPECT_STREQ(name, "file");
  char ats[] = "@a@b@";
  // Only an @ between other characters turns into a blank; those at either end stay.
  zem::pm_str_at_to_blank(ats);
  EXPECT_STREQ(ats, "@a b@");
  // The character at the start is passed over whatever it is, here the 'x', and then the blanks
  // and tabs after it.
  EXPECT_STREQ(zem::pm_str_skip_blanks("x \t y"), "y");
  EXPECT_STREQ(zem::pm_str_skip_blanks(" \tz"), "z");
}

TEST(TextRoutines, LinesAndTabs) {
  FILE* stream = std::tmpfile();
  std::fputs("first\r\na much longer second line\nlast", stream);
  std::rewind(stream);
  char line[8];
  std::vector<std::string> lines;
  while (zem::pm_read_line(stream, line, sizeof line)) lines.push_back(line);
  std::fclose(stream);
  // Seven characters fit beside the terminator. The rest of the long line is dropped, not returned
  // as a line of its own.
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "a much ", "last"}));
  // Tab stops are eight apart: the first tab reaches column 8, the blank 9 and the second tab 16.
  // The tab after the 'x' is not leading and stays.
  char text[32] = "\t \tx\ty";
  zem::pm_expand_leading_tabs(text, sizeof text);
  EXPECT_EQ(std::string(text), std::string(16, ' ') + "x\ty");
  char tight[12] = "\t\tx";
  zem::pm_expand_leading_tabs(tight, sizeof tight);
  // Expanding the second tab as well would need 18 bytes of the 12, so it stays a tab.
  EXPECT_EQ(std::string(tight), std::string(8, ' ') + "\tx");
}

}  // namespace
