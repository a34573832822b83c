/*
 * Installs a small resource file built in memory and checks both the loaders that read it and the
 * cache in front of them. A loader hands out a fresh block that the test frees with zemv_mem_free,
 * whereas a cache getter returns a pointer that stays with the cache and is not freed here. The
 * tests watch the cache through its byte count, limit, head and tail in the shared RESFILE_STATE.
 * A file must be opened before anything is loaded, and the InstalledFile destructor closes it
 * again, so no test inherits entries from another.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/base/report.h"
#include "core/resources/loaders.h"
#include "core/resources/resource_cache.h"
#include "core/resources/resource_file.h"
#include "tests/core/resource_file_support.h"
#include "zem/mem.h"
#include "zem/res.h"

namespace zem {
namespace {

using test::Bytes;
using test::entry;
using test::file_of;
using test::InstalledFile;
using test::item_v4;
using test::Reports;

const std::string kTextA(10, 'a');
const std::string kTextB(20, 'b');
const std::string kTextC(30, 'c');

// A list holds a count, then for each extension a tag and a text with its own 16-bit length.
Bytes one_extension(unsigned tag, const std::string& text) { return Bytes().u16(1).u16(tag).str(text); }

Bytes table(std::initializer_list<std::array<unsigned, 3>> rows) {
  Bytes bytes;
  bytes.u16(static_cast<unsigned>(rows.size()));
  for (const auto& row : rows) bytes.u16(row[0]).u16(row[1]).u16(row[2]);
  return bytes;
}

// Written without a length in front, unlike Bytes::str: a string resource takes its length from
// the size in its index entry.
Bytes text(const std::string& s) {
  Bytes bytes;
  for (char c : s) bytes.u8(static_cast<unsigned char>(c));
  return bytes;
}

// One resource of every kind that the cache holds, sorted by type and id.
Bytes every_kind() {
  return file_of({
      {RES_TYPE_MENU, 1, Bytes().u16(1).add(entry(10, 0, "Open")).add(one_extension(5, "open-help"))},
      {RES_TYPE_TABLE, 3, table({{1, 2, 0x7}, {3, 4, 0x0}})},
      {RES_TYPE_TABLE, kFixedTableId, table({{7, 8, 0x2}})},
      {RES_TYPE_STRING, 1, text(kTextA)},
      {RES_TYPE_STRING, 2, text(kTextB)},
      {RES_TYPE_STRING, 3, text(kTextC)},
      {RES_TYPE_STRING, 4, text("")},
      {RES_TYPE_STRING_QUIET, 1, text("quiet")},
      {RES_TYPE_WINDOW, 1, Bytes().u16(1).add(item_v4(0, 0, 0, "Main")).add(one_extension(7, "win-help"))},
      {RES_TYPE_IMAGE, 1, Bytes().u32(0x1).str("pic.bmp").add(one_extension(2, "img-help")).u32(0)},
  });
}

RESFILE_STATE* state() { return resfile_state(); }

TEST(ResourceTables, ATableKeepsItsRowsAndTranslatesTheirFlags) {
  InstalledFile file(every_kind());
  ASSERT_TRUE(file.open());
  ResTable* rows = resfile_load_table(3);
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->count, 2);
  EXPECT_EQ(rows->rows[0].first, 1);
  EXPECT_EQ(rows->rows[0].second, 2);
  // The file's 0x7 is three bits, and each moves by itself: 0x1 to 0x40, 0x2 to 0x80 and 0x4 to
  // 0x100, together 0x1C0.
  EXPECT_EQ(rows->rows[0].flags, 0x40 | 0x80 | 0x100);
  EXPECT_EQ(rows->rows[1].first, 3);
  EXPECT_EQ(rows->rows[1].flags, 0);
  zemv_mem_free(rows);

  // The fixed table is the caller's, loaded afresh at every call.
  ResTable* fixed = res_get_fixed_table();
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->count, 1);
  EXPECT_EQ(fixed->rows[0].first, 7);
  EXPECT_EQ(fixed->rows[0].flags, 0x80);
  zemv_mem_free(fixed);
  // Neither loader call above went through the cache, so it is still empty.
  EXPECT_EQ(state()->cache_head, nullptr);
}

TEST(ResourceTables, AMissingTableIsReportedAndOneCutShortIsNot) {
  InstalledFile file(every_kind());
  ASSERT_TRUE(file.open());
  Reports reports;
  EXPECT_EQ(resfile_load_table(5), nullptr);
  EXPECT_EQ(reports.reports(),
            (std::vector<test::SeenReport>{{kResourceNotFound, SEV_ERROR, "vfrlin", 1330}}));
  reports.clear();
  // Two rows take 2 + 2 * 6 = 14 bytes. With the header of 12 and one index entry of 12, the
  // declared length is 12 + 12 + 14 - 1 = 37, so only the last byte of the second row is lost.
  const Bytes cut = table({{1, 2, 0}, {3, 4, 0}});
  InstalledFile short_file(file_of({{RES_TYPE_TABLE, 1, cut}}), 16,
                           static_cast<int64_t>(12 + 12 + cut.size() - 1));
  ASSERT_TRUE(short_file.open());
  // Table 1 exists only in the second file. Had the first one still been read, the table would be
  // missing and a report would have been made.
  EXPECT_EQ(resfile_load_table(1), nullptr);
  EXPECT_EQ(reports.count(), 0u);
}

TEST(ResourceTexts, TextsOfBothTypesLoadAndOnlyAMissingLoudOneIsReported) {
  InstalledFile file(every_kind());
  ASSERT_TRUE(file.open());
  Reports reports;
  char* loud = resfile_load_string(RES_TYPE_STRING, 2);
  ASSERT_NE(loud, nullptr);
  EXPECT_EQ(loud, kTextB);
  zemv_mem_free(loud);
  // An entry of size zero is a valid empty text, not a failure, and still gives a block to free.
  char* empty = resfile_load_string(RES_TYPE_STRING, 4);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  zemv_mem_free(empty);
  char* quiet = resfile_load_string(RES_TYPE_STRING_QUIET, 1);
  ASSERT_NE(quiet, nullptr);
  EXPECT_STREQ(quiet, "quiet");
  zemv_mem_free(quiet);
  EXPECT_EQ(reports.count(), 0u);

  // Both lookups fail alike with null; the type alone decides whether the failure is reported.
  EXPECT_EQ(resfile_load_string(RES_TYPE_STRING_QUIET, 2), nullptr);
  EXPECT_EQ(reports.count(), 0u);
  EXPECT_EQ(resfile_load_string(RES_TYPE_STRING, 9), nullptr);
  EXPECT_EQ(reports.reports(),
            (std::vector<test::SeenReport>{{kResourceNotFound, SEV_ERROR, "vfrlin", 1360}}));
}

TEST(ResourceCache, OpeningSetsTheLimitAndAGetterGivesTheSameResourceAgain) {
  InstalledFile file(every_kind());
  ASSERT_TRUE(file.open());
  EXPECT_EQ(state()->cache_limit, 10000);
  EXPECT_EQ(state()->cache_bytes, 0);

  const char* a = res_cache_get_string(1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, kTextA);
  EXPECT_EQ(res_cache_get_string(1), a);
  // Ten characters and the terminator. The second call was a hit and added nothing.
  EXPECT_EQ(state()->cache_bytes, 11);

  ResTable* rows = res_cache_get_table(3);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->rows[0].flags, 0x1C0);
  EXPECT_EQ(res_cache_get_table(3), rows);

  MENU_ITEM* menu = res_cache_get_menu(1);
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(menu[0].text, "Open");
  EXPECT_EQ(res_cache_get_menu(1), menu);

  WIN_DEF* window = res_cache_get_win_def(1);
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(window[0].title, "Main");
  EXPECT_EQ(res_cache_get_win_def(1), window);

  const char* quiet = res_cache_get_quiet_string(1);
  ASSERT_NE(quiet, nullptr);
  EXPECT_STREQ(quiet, "quiet");
  // A string and a quiet string of the same id are two resources.
  EXPECT_NE(static_cast<const void*>(quiet), static_cast<const void*>(a));
}

TEST(ResourceCache, ExtensionTextsAreCachedByTheirWholeKey) {
  InstalledFile file(every_kind());
  ASSERT_TRUE(file.open());
  // The key here is menu 1, entry 10, extension 5. For a window it is definition, item and
  // extension, and for an image just the image and the extension.
  const char* menu_help = res_cache_get_menu_data(1, 10, 5);
  ASSERT_NE(menu_help, nullptr);
  EXPECT_STREQ(menu_help, "open-help");
  EXPECT_EQ(res_cache_get_menu_data(1, 10, 5), menu_help);
  const char* window_help = res_cache_get_win_data(1, 0, 7);
  ASSERT_NE(window_help, nullptr);
  EXPECT_STREQ(window_help, "win-help");
  EXPECT_EQ(res_cache_get_win_data(1, 0, 7), window_help);
  const char* image_help = res_cache_get_image_data(1, 2);
  ASSERT_NE(image_help, nullptr);
  EXPECT_STREQ(image_help, "img-help");
  EXPECT_EQ(res_cache_get_image_data(1, 2), image_help);
  const int32_t held = state()->cache_bytes;
  // Each text counts with its terminator: "open-help" takes 10, "win-help" and "img-help" 9 each.
  // The menu, window and image they came from add nothing to the count.
  EXPECT_EQ(held, 10 + 9 + 9);

  // What is not there is not kept.
  Reports reports;
  // Menu 1 and its entry 10 exist, only extension 6 does not. A failed lookup leaves no entry
  // behind, which the unchanged byte count at the end confirms.
  EXPECT_EQ(res_cache_get_menu_data(1, 10, 6), nullptr);
  EXPECT_EQ(res_cache_get_dlg_data(1, 0, 7), nullptr);  // no dialog 1: reported by the loader
  EXPECT_EQ(reports.last().line, 1170);
  EXPECT_EQ(res_cache_get_string(9), nullptr);
  EXPECT_EQ(state()->cache_bytes, held);
}

TEST(ResourceCache, TheOldestEntriesMakeRoomEvenWhenTheyWereUsedLast) {
  InstalledFile file(every_kind());
  ASSERT_TRUE(file.open());
  state()->cache_limit = 55;
  ASSERT_NE(res_cache_get_string(1), nullptr);  // 11 bytes
  ASSERT_NE(res_cache_get_string(2), nullptr);  // 21
  ASSERT_NE(res_cache_get_string(1), nullptr);  // a hit: it stays the oldest
  EXPECT_EQ(state()->cache_bytes, 32);
  // 32 + 31 = 63 exceeds the limit of 55. Dropping the 11 bytes of the first string leaves 21 + 31
  // = 52, which fits, so the eviction stops there.
  ASSERT_NE(res_cache_get_string(3), nullptr);  // 31: the first goes
  EXPECT_EQ(state()->cache_bytes, 52);
  EXPECT_EQ(res_cache_get_string(2), std::string(kTextB));  // still there
  EXPECT_EQ(state()->cache_bytes, 52);
  // 52 + 11 = 63 is again too much. The second string is now the oldest in spite of the hit just
  // before, and without its 21 bytes 31 + 11 = 42 remain.
  EXPECT_EQ(res_cache_get_string(1), std::string(kTextA));  // read again: the second goes
  EXPECT_EQ(state()->cache_bytes, 42);

  // One larger than the whole limit is kept alone.
  state()->cache_limit = 20;
  // The second string was evicted above, so it is loaded anew. Its 21 bytes exceed the limit of 20
  // even with all else dropped, and it is kept all the same; equal head and tail show a single
  // entry.
  EXPECT_EQ(res_cache_get_string(2), std::string(kTextB));
  EXPECT_EQ(state()->cache_bytes, 21);
  EXPECT_EQ(state()->cache_head, state()->cache_tail);
}

TEST(ResourceCache, ClosingTheFileEmptiesTheCache) {
  InstalledFile file(every_kind());
  ASSERT_TRUE(file.open());
  ASSERT_NE(res_cache_get_menu(1), nullptr);
  ASSERT_NE(res_cache_get_win_def(1), nullptr);
  ASSERT_NE(res_cache_get_table(3), nullptr);
  EXPECT_NE(state()->cache_head, nullptr);
  // Frees the cached resources too, so pointers obtained from the getters must not be used after
  // this call. The destructor of InstalledFile closes once more.
  resfile_close();
  EXPECT_EQ(state()->cache_head, nullptr);
  EXPECT_EQ(state()->cache_tail, nullptr);
  EXPECT_EQ(state()->cache_bytes, 0);
  // With no file open, nothing is loaded or kept.
  EXPECT_EQ(res_cache_get_quiet_string(1), nullptr);
  EXPECT_EQ(state()->cache_head, nullptr);
}

}  // namespace
}  // namespace zem
