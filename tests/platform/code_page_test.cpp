// Code page 850 inside, UTF-8 at the host.
#include <gtest/gtest.h>

#include "platform/kernel/text/code_page.h"

namespace {

using pm::LineEnds;

TEST(CodePage, EveryByteSurvivesTheWayOutAndBack) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string utf8 = pm::cp850_to_utf8(all);
  EXPECT_EQ(pm::utf8_to_cp850(utf8), all);
  EXPECT_EQ(pm::cp850_to_utf8("\x82\x9C\xE1\xDB"), "\xC3\xA9\xC2\xA3\xC3\x9F\xE2\x96\x88");  // é £ ß █
}

TEST(CodePage, WhatTheCodePageLacksArrivesAsQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* cp850;
  };
  const Case cases[] = {
      {"\xE2\x82\xAC", "?"},        // the euro sign is not in the code page
      {"\xF0\x9F\x98\x80!", "?!"},  // nor is anything beyond 16 bits
      {"a\xC3(", "a?("},            // a sequence cut short
      {"\xC0\xAF", "??"},           // an overlong slash
      {"\xED\xA0\x80x", "?x"},      // a surrogate
      {"\xFF", "?"},
      {"caf\xC3\xA9", "caf\x82"},
  };
  for (const Case& c : cases) EXPECT_EQ(pm::utf8_to_cp850(c.utf8), c.cp850) << c.utf8;
}

TEST(CodePage, LineEndsAreCrLfInsideAndLfAtTheHost) {
  EXPECT_EQ(pm::cp850_to_utf8("a\r\nb\rc\n", LineEnds::kHost), "a\nb\rc\n");
  EXPECT_EQ(pm::utf8_to_cp850("a\nb\r\nc", LineEnds::kHost), "a\r\nb\r\nc");
  EXPECT_EQ(pm::utf8_to_cp850("a\nb", LineEnds::kKeep), "a\nb");
  EXPECT_EQ(pm::cp850_to_utf8("a\r\nb"), "a\r\nb");
}

}  // namespace
