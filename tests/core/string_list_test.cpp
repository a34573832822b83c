// String lists: insertion, splicing, sorting, removal and the recognition of lists among texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/report.h"
#include "tests/support/reports.h"
#include "tests/support/string_lists.h"
#include "zem/slist.h"

namespace {

using zem::test::Reports;
using zem::test::SeenReport;
using zem::test::texts;

// Exercises the zemv_slist calls through whole-list snapshots: a test builds a list, changes it,
// then compares its texts, or texts with refcons, in order against a literal. Tests of refused or
// odd arguments also keep a Reports recorder alive across the calls and compare what it saw,
// source line included, so moving the reporting lines of the list code means updating the numbers
// here. Lists are made and destroyed inside the test that uses them.
struct Item {
  std::string text;
  intptr_t refcon;
  bool operator==(const Item&) const = default;
};

// Copies the texts into std::string, so the snapshot stays usable after the list changes or is
// destroyed.
std::vector<Item> items(SLIST* list) {
  std::vector<Item> all;
  for (SLIST_ELT* e = zemv_slist_get_first(list); e; e = zemv_slist_get_next(list, e)) {
    // Preset to -1 so that a lookup which leaves the refcon unwritten shows up in the comparison.
    intptr_t refcon = -1;
    const char* text = zemv_slist_get(list, e, &refcon);
    all.push_back({text, refcon});
  }
  return all;
}

// A null element means append, so the list keeps the order of the vector. The caller destroys the
// result.
SLIST* list_of(const std::vector<std::string>& strings) {
  SLIST* list = zemv_slist_create();
  for (const std::string& s : strings) zemv_slist_add_at_elt(list, nullptr, s.c_str(), 0);
  return list;
}

using Strings = std::vector<std::string>;

SeenReport bad_value(int line) { return {zem::kBadValue, SEV_ERROR, "vslist", line}; }

TEST(StringList, PositionsCountFromTheHeadAndClampToTheEnds) {
  SLIST* list = zemv_slist_create();
  struct Case {
    int32_t pos;
    const char* text;
  };
  // The refcon repeats the position asked for. The list grows as b; b d (5 is past the end); a b d
  // (-3 becomes the head); a b c d; and last e at 4, which equals the count and so appends.
  for (const Case& c : {Case{0, "b"}, Case{5, "d"}, Case{-3, "a"}, Case{2, "c"}, Case{4, "e"}}) {
    ASSERT_TRUE(zemv_slist_add_at_pos(list, c.pos, c.text, c.pos));
  }
  EXPECT_EQ(items(list), (std::vector<Item>{{"a", -3}, {"b", 0}, {"c", 2}, {"d", 5}, {"e", 4}}));
  EXPECT_EQ(zemv_slist_count(list), 5);
  EXPECT_STREQ(zemv_slist_get_elt(list, 4, nullptr), "e");
  // Lookup does not clamp as insertion does: an index equal to the count gives NULL.
  EXPECT_EQ(zemv_slist_get_elt(list, 5, nullptr), nullptr);
  intptr_t refcon = 0;
  EXPECT_STREQ(zemv_slist_get_elt(list, 2, &refcon), "c");
  EXPECT_EQ(refcon, 2);
  *zemv_slist_get_data(zemv_slist_get_first(list)) = 42;
  // The data pointer leads to the element's own refcon, so the write shows in the next reading.
  EXPECT_EQ(items(list)[0].refcon, 42);
  zemv_slist_destroy(list);
}

TEST(StringList, AListGivenAsItemMovesAllItsElementsInOrder) {
  SLIST* a = list_of({"a1", "a2"});
  SLIST* b = list_of({"b1", "b2", "b3"});
  ASSERT_TRUE(zemv_slist_add_at_pos(a, 1, reinterpret_cast<const char*>(b), 0));
  EXPECT_EQ(texts(a), (Strings{"a1", "b1", "b2", "b3", "a2"}));
  EXPECT_EQ(zemv_slist_count(a), 5);
  // The move empties b but leaves it a usable list, which still needs its own destroy.
  EXPECT_TRUE(zemv_slist_is_valid(b));
  EXPECT_EQ(zemv_slist_count(b), 0);
  EXPECT_EQ(zemv_slist_get_first(b), nullptr);
  // An empty list adds nothing; b can be filled again and moved to the end.
  EXPECT_TRUE(zemv_slist_add_at_elt(a, nullptr, reinterpret_cast<const char*>(b), 0));
  zemv_slist_add_at_elt(b, nullptr, "b4", 0);
  ASSERT_TRUE(zemv_slist_add_at_elt(a, nullptr, reinterpret_cast<const char*>(b), 0));
  // Appending straight after a splice shows that the end of a is now the moved b4.
  zemv_slist_add_at_elt(a, nullptr, "end", 0);
  EXPECT_EQ(texts(a), (Strings{"a1", "b1", "b2", "b3", "a2", "b4", "end"}));
  zemv_slist_destroy(a);
  zemv_slist_destroy(b);
}

TEST(StringList, ATextBeginningWith0xFFIsAnOrdinaryString) {
  // Exactly as long as its bytes, so that any read past the NUL is caught under the sanitizer.
  for (const char* text : {"\xFF", "\xFF\x5A", "\xFFZSL-not-a-list"}) {
    const size_t size = std::strlen(text) + 1;
    char* exact = static_cast<char*>(std::malloc(size));
    std::memcpy(exact, text, size);
    EXPECT_FALSE(zemv_slist_is_valid(exact));
    SLIST* list = zemv_slist_create();
    EXPECT_TRUE(zemv_slist_add_at_pos(list, 0, exact, 7));
    EXPECT_TRUE(zemv_slist_add_sorted(list, exact, 8, FALSE, TRUE));
    // Both insertions keep the bytes as text, and the sorted one puts its equal string in front,
    // hence 8 before 7.
    EXPECT_EQ(items(list), (std::vector<Item>{{text, 8}, {text, 7}}));
    zemv_slist_destroy(list);
    std::free(exact);
  }
  EXPECT_FALSE(zemv_slist_is_valid(""));
  EXPECT_FALSE(zemv_slist_is_valid(nullptr));
}

TEST(StringList, BadArgumentsAreReportedAndChangeNothing) {
  Reports probe;
  SLIST* list = list_of({"x"});
  SLIST* other = list_of({"y"});
  const char* self = reinterpret_cast<const char*>(list);
  EXPECT_FALSE(zemv_slist_add_at_pos(nullptr, 0, "a", 0));
  EXPECT_FALSE(zemv_slist_add_at_pos(list, 0, nullptr, 0));
  EXPECT_FALSE(zemv_slist_add_at_pos(list, 0, self, 0));
  // A list cannot be spliced into itself, whether placed by position or by element.
  EXPECT_FALSE(zemv_slist_add_at_elt(list, nullptr, self, 0));
  EXPECT_FALSE(zemv_slist_add_sorted(list, nullptr, 0, FALSE, FALSE));
  // Sorted insertion takes texts only: even a different, valid list is refused.
  EXPECT_FALSE(zemv_slist_add_sorted(list, reinterpret_cast<const char*>(other), 0, FALSE, FALSE));
  EXPECT_FALSE(zemv_slist_rem(list, zemv_slist_get_first(other)));
  // Seven refused calls give seven reports, in call order.
  EXPECT_EQ(probe.reports(),
            (std::vector<SeenReport>{bad_value(162), bad_value(162), bad_value(162), bad_value(99),
                                     bad_value(232), bad_value(232), bad_value(629)}));
  EXPECT_EQ(texts(list), (Strings{"x"}));
  EXPECT_EQ(texts(other), (Strings{"y"}));
  zemv_slist_destroy(list);
  zemv_slist_destroy(other);
}

TEST(StringList, AnUnknownElementIsReportedAndTheItemGoesToTheEnd) {
  Reports probe;
  SLIST* list = list_of({"a", "b"});
  SLIST* other = list_of({"o"});
  // The element belongs to another list, yet the call succeeds: it reports once and appends c.
  EXPECT_TRUE(zemv_slist_add_at_elt(list, zemv_slist_get_first(other), "c", 0));
  EXPECT_EQ(probe.reports(), (std::vector<SeenReport>{bad_value(118)}));
  EXPECT_TRUE(zemv_slist_add_at_elt(list, zemv_slist_get_first(list), "a2", 0));
  // A known element puts the new item right after it, so a2 follows a.
  EXPECT_EQ(texts(list), (Strings{"a", "a2", "b", "c"}));
  zemv_slist_destroy(list);
  zemv_slist_destroy(other);
}

TEST(StringList, SortedInsertionKeepsEqualStringsNewestFirst) {
  SLIST* list = zemv_slist_create();
  for (const char* s : {"b", "a", "B"}) zemv_slist_add_sorted(list, s, 0, FALSE, FALSE);
  EXPECT_EQ(texts(list), (Strings{"a", "B", "b"}));
  zemv_slist_destroy(list);

  list = zemv_slist_create();
  // The fourth argument keeps strings unique and the fifth makes case count. Here B equals b, so
  // it is not added, but the call still returns TRUE.
  for (const char* s : {"b", "a", "B"}) EXPECT_TRUE(zemv_slist_add_sorted(list, s, 0, TRUE, FALSE));
  EXPECT_EQ(texts(list), (Strings{"a", "b"}));
  for (const char* s : {"B", "c", "A"}) EXPECT_TRUE(zemv_slist_add_sorted(list, s, 0, TRUE, TRUE));
  // With case counting, B and A are new strings and sort before the small letters.
  EXPECT_EQ(texts(list), (Strings{"A", "B", "a", "b", "c"}));
  zemv_slist_destroy(list);
}

TEST(StringList, RemovingTheLastElementKeepsAppendingAtTheEnd) {
  SLIST* list = list_of({"a", "b", "c"});
  SLIST_ELT* last = zemv_slist_get_next(list, zemv_slist_get_next(list, zemv_slist_get_first(list)));
  ASSERT_TRUE(zemv_slist_rem(list, last));
  // Position 99 clamps to the end, which must have moved back to b when c was removed.
  zemv_slist_add_at_pos(list, 99, "d", 0);
  EXPECT_EQ(texts(list), (Strings{"a", "b", "d"}));
  while (SLIST_ELT* first = zemv_slist_get_first(list)) ASSERT_TRUE(zemv_slist_rem(list, first));
  EXPECT_EQ(zemv_slist_count(list), 0);
  // Once emptied, the list must forget its old end too; the second append then checks that alone
  // became the new one.
  zemv_slist_add_at_elt(list, nullptr, "alone", 0);
  zemv_slist_add_at_elt(list, nullptr, "second", 0);
  EXPECT_EQ(texts(list), (Strings{"alone", "second"}));
  zemv_slist_destroy(list);
  EXPECT_EQ(zemv_slist_count(nullptr), 0);
  EXPECT_EQ(zemv_slist_get_first(nullptr), nullptr);
  EXPECT_EQ(zemv_slist_get(nullptr, nullptr, nullptr), nullptr);
  zemv_slist_destroy(nullptr);
}

}  // namespace
