// The string-id table: one id for each distinct string, strings that never move, and ids chosen by
// definition.
#include "graphics/fonts/string_ids.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/graphics/fonts/font_fixture.h"

namespace zem {
namespace {

using testing::Reported;
using testing::ReportLog;

TEST(StringIds, GivesEachNewStringTheNextIdAndTheSameIdAgain) {
  const uint16_t first = idmap_get_id("ids: first");
  const uint16_t second = idmap_get_id("ids: second");
  const uint16_t empty = idmap_get_id("");
  EXPECT_NE(first, 0);
  EXPECT_EQ(second, first + 1);
  EXPECT_NE(empty, first);
  EXPECT_NE(empty, second);
  EXPECT_EQ(idmap_get_id("ids: first"), first);
  EXPECT_EQ(idmap_get_id(""), empty);
  EXPECT_STREQ(idmap_get_str(first), "ids: first");
  EXPECT_STREQ(idmap_get_str(empty), "");
}

TEST(StringIds, GivesNoStringForIdZeroOrAnIdNeverGivenOut) {
  EXPECT_EQ(idmap_get_str(0), nullptr);
  EXPECT_EQ(idmap_get_str(0xFFFE), nullptr);
}

TEST(StringIds, KeepsStringsInPlaceAcrossBlocksAndLongStrings) {
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) texts.push_back("spill " + std::to_string(i) + std::string(i % 37, 'x'));
  texts.push_back(std::string(5000, 'L'));  // longer than a block
  texts.push_back(std::string(4096 - 17, 'M'));
  texts.push_back("after the long ones");
  std::vector<uint16_t> ids;
  std::vector<const char*> where;
  for (const auto& t : texts) {
    ids.push_back(idmap_get_id(t.c_str()));
    where.push_back(idmap_get_str(ids.back()));
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    ASSERT_NE(ids[i], 0) << i;
    EXPECT_EQ(idmap_get_id(texts[i].c_str()), ids[i]) << i;
    EXPECT_EQ(idmap_get_str(ids[i]), where[i]) << i;
    EXPECT_EQ(where[i], texts[i]) << i;
  }
}

TEST(StringIds, EndsAStringAtItsFirstNul) {
  const std::string_view with_nul("cut\0here", 8);
  EXPECT_EQ(idmap_get_id(with_nul), idmap_get_id("cut"));
}

TEST(StringIds, DefinedIdsAreFoundAndSkipped) {
  const ReportLog log;
  const uint16_t n = idmap_get_id("define: before");
  idmap_define(n + 2, "define: chosen");
  EXPECT_EQ(idmap_get_id("define: chosen"), n + 2);
  EXPECT_EQ(idmap_get_id("define: next"), n + 1);
  EXPECT_EQ(idmap_get_id("define: after"), n + 3);
  idmap_define(n + 2, "define: chosen");  // the same again: only a line in the trace
  EXPECT_TRUE(log.empty());
  idmap_define(n + 2, "define: other");
  idmap_define(n + 10, "define: before");
  EXPECT_EQ(log.reports(),
            (std::vector<Reported>{{0x630000, 3, "vidmap", 452}, {0x630000, 3, "vidmap", 484}}));
  EXPECT_STREQ(idmap_get_str(n + 2), "define: chosen");
}

// The GUI thread and the print thread intern families and descriptors at the same time.
TEST(StringIds, GivesTwoThreadsTheSameIdForTheSameStringThread) {
  const auto intern = [](std::vector<uint16_t>* ids) {
    for (int i = 0; i < 500; ++i) ids->push_back(idmap_get_id(("shared " + std::to_string(i)).c_str()));
  };
  std::vector<uint16_t> mine, theirs;
  std::thread other(intern, &theirs);
  intern(&mine);
  other.join();
  EXPECT_EQ(mine, theirs);
  for (int i = 0; i < 500; ++i) EXPECT_EQ(idmap_get_str(mine[i]), "shared " + std::to_string(i));
}

// Interns strings until the ids run out; exits with 0 when that was reported and gave no id.
void use_up_ids() {
  const ReportLog log;
  uint16_t id = 0;
  for (int i = 0; i < 70000 && log.empty(); ++i) id = idmap_get_id(("n" + std::to_string(i)).c_str());
  const bool right = id == 0 && log.reports() == std::vector<Reported>{{0x1250003, 2, "vidmap", 357}} &&
                     idmap_get_str(65535) != nullptr && idmap_get_id("n0") != 0;
  std::exit(right ? 0 : 1);
}

// Run apart: once the ids are used up no other test could intern a string.
TEST(StringIdsDeathTest, ReportsIdsUsedUpAndGivesNone) {
  EXPECT_EXIT(use_up_ids(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zem
