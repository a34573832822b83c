// The edit table: slots, handles and their validity, and the globals' clean-up.
#include <cstdlib>

#include "core/statics/statics.h"
#include "edit_fixture.h"

namespace zem {
namespace {

using test::EditTest;

// Checks the edit table from both sides: through calls that take a handle, and by reading the slot
// count and table in the globals directly. The fixture supplies a live edit, `handle`, and `log`,
// which collects reports, so a test can compare a call's failure value with the ids it reported.
// The two tests that need an untouched table, or that tear the globals down, run in a process of
// their own and pass their verdict back as the exit code.
constexpr uint32_t kLockOutOfRange = 0x34FA02;
constexpr uint32_t kNumParsLock = 0x34FB13;

using EditTable = EditTest;

TEST(EditTableSlots, GrowsOneSlotAtATimeAndReusesFreedSlots) {
  // The threadsafe style runs the test binary again for the child, so the statement below meets a
  // table that no earlier test has used.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Assertions made in the child would not reach the parent, so the findings are gathered in
  // booleans and become exit code 0 or 1. Handles 0 and 1 are given out first; freeing 0 leaves
  // slot_count at 2, and the next create gets 0 again.
  EXPECT_EXIT(
      {
        zem::test::Reports log;
        const TX_HANDLE first = txc_create_record(test::window_token(0), 0, 0, 0, 0, 0);
        const bool one = tx_globals()->slot_count == 1 &&
                         zemv_gmem_get_size(tx_globals()->table) == static_cast<int32_t>(sizeof(TX_SLOT));
        const TX_HANDLE second = txc_create_record(test::window_token(0), 0, 0, 0, 0, 0);
        const bool two = second == 1 && tx_globals()->slot_count == 2;
        txc_free_edit(first);
        const TX_HANDLE again = txc_create_record(test::window_token(0), 0, 0, 0, 0, 0);
        const bool reused = first == 0 && again == 0 && tx_globals()->slot_count == 2;
        std::exit(one && two && reused && log.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(EditTable, ValidityNeverReports) {
  const TX_HANDLE stale = make_edit();
  ASSERT_TRUE(txc_free_edit(stale));
  // slot_count itself is the first index behind the table, so it tests the upper bound exactly.
  for (TX_HANDLE h : {TX_HANDLE{-1}, TX_HANDLE{-7}, stale, static_cast<TX_HANDLE>(tx_globals()->slot_count),
                      TX_HANDLE{32767}}) {
    EXPECT_FALSE(zemv_tx_is_valid(h)) << h;
    EXPECT_EQ(zemv_tx_get_cid(h), 0) << h;
  }
  EXPECT_TRUE(zemv_tx_is_valid(handle));
  EXPECT_TRUE(log.empty());
}

TEST_F(EditTable, StaleHandleGivesTheFailureValueAndItsReport) {
  // The live edit gets a text so that the end of the test can show that "lost" did not land in it.
  ASSERT_TRUE(zemv_tx_add_par(handle, 0, "kept"));
  const TX_HANDLE stale = make_edit();
  ASSERT_TRUE(txc_free_edit(stale));
  EXPECT_EQ(zemv_tx_get_num_pars(stale), 0);
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.last().id, kNumParsLock);
  EXPECT_EQ(log.last().severity, SEV_FATAL);
  EXPECT_EQ(log.last().unit, "vtx");
  EXPECT_FALSE(zemv_tx_add_par(stale, 0, "lost"));
  EXPECT_EQ(log.last().id, 0x34FAFEu);
  EXPECT_EQ(zemv_tx_get_line(stale, 0, TX_LINE_OPEN, 0, nullptr), nullptr);
  EXPECT_EQ(log.last().id, 0x34FB0Du);
  // A handle past the table is reported by the lock as well as by the call.
  const size_t before = log.seen.size();
  EXPECT_EQ(zemv_tx_get_num_pars(TX_HANDLE{30000}), 0);
  ASSERT_EQ(log.seen.size(), before + 2);
  EXPECT_EQ(log.seen[before].id, kLockOutOfRange);
  EXPECT_EQ(log.last().id, kNumParsLock);
  // The live edit is untouched.
  EXPECT_EQ(zemv_tx_get_num_pars(handle), 1);
  EXPECT_EQ(par_text(0), "kept");
}

TEST_F(EditTable, FindsEditsByWindowAndId) {
  // Both edits carry id 42, so the lookup has to tell them apart by window.
  const TX_HANDLE other = make_edit(0, 0, 1, 42);
  const TX_HANDLE mine = make_edit(0, 0, 0, 42);
  EXPECT_EQ(zemv_tx_get_tx(window(0), 42), mine);
  EXPECT_EQ(zemv_tx_get_tx(window(1), 42), other);
  EXPECT_EQ(zemv_tx_get_tx(window(1), 7), -1);
  // Passing -1 starts the walk through a window's edits, and getting -1 back ends it.
  EXPECT_EQ(zemv_tx_get_next_tx(-1, window(1)), other);
  EXPECT_EQ(zemv_tx_get_next_tx(other, window(1)), -1);
  EXPECT_EQ(zemv_tx_get_win(mine), window(0));
  EXPECT_EQ(zemv_tx_get_cid(mine), 42);
  EXPECT_TRUE(log.empty());
  // An id that is not found gives -1 silently; a null window gives the same value but is reported.
  EXPECT_EQ(zemv_tx_get_tx(nullptr, 42), -1);
  EXPECT_EQ(log.last().id, 0x34FA13u);
}

TEST_F(EditTable, NewEditHasTheDefaults) {
  const TX_HANDLE h = make_edit(TX_ATTR_BORDER, 80, 0, 5);
  EXPECT_EQ(zemv_tx_get_attr(h), TX_ATTR_BORDER);
  EXPECT_EQ(zemv_tx_get_limit(h), 80);
  EXPECT_EQ(zemv_tx_get_tabstop(h), 8);
  EXPECT_EQ(zemv_tx_get_num_pars(h), 0);
  EXPECT_EQ(zemv_tx_get_num_lines(h), 0);
  ZEM_RECT view{};
  ASSERT_NE(zemv_tx_get_view(h, &view), nullptr);
  // The frame inset by 4 pixels for the border, its bottom snapped to the last whole line.
  const int lh = Locked(h)->line_height;
  const int lead = lh - Locked(h)->ascent - Locked(h)->descent;
  EXPECT_EQ(view.top, 4);
  EXPECT_EQ(view.left, 4);
  EXPECT_EQ(view.right, 196);
  // 92 is the height left between the two 4-pixel insets. With a line height of 15, 92 / 15 gives
  // 6 whole lines, so the bottom is 4 + 90, less the leading below the last line.
  EXPECT_EQ(view.bottom, 4 + (92 / lh) * lh - lead);
  zemv_tx_set_data(h, 1234);
  EXPECT_EQ(zemv_tx_get_data(h), 1234);
  EXPECT_TRUE(log.empty());
}

TEST_F(EditTable, RecordWithAWrongMagicNumberIsNotUsed) {
  ASSERT_TRUE(zemv_tx_add_par(handle, 0, "text"));
  TX_EDIT* record = static_cast<TX_EDIT*>(zemv_gmem_lock(txc_table_lock()[handle].record));
  txc_table_unlock();
  // Table and slot stay intact; only the record is spoilt. That gives two reports, first from the
  // lock (unit "vtxc"), then from the call.
  record->magic = 0;
  EXPECT_EQ(zemv_tx_get_num_pars(handle), 0);
  ASSERT_EQ(log.seen.size(), 2u);
  EXPECT_EQ(log.seen[0].id, 0x34FA03u);
  EXPECT_EQ(log.seen[0].unit, "vtxc");
  EXPECT_EQ(log.last().id, 0x34FB13u);
  // With the number restored the same handle works again, so the refusal changed nothing in the
  // slot or the record.
  record->magic = TX_EDIT_MAGIC;
  EXPECT_EQ(zemv_tx_get_num_pars(handle), 1);
  EXPECT_EQ(log.seen.size(), 2u);
}

// In a process of its own: an edit with text, then the clean-up of every static.
bool shut_down_frees_every_edit() {
  zem::test::TestWindow window;
  zem::test::Reports log;
  ZEM_FONT* font = test::text_font();
  const ZEM_RECT frame{0, 0, 50, 100};
  const TX_HANDLE h = zemv_tx_create(window.w, &frame, 0, font, 0, 0);
  // The caller gives up its font before the edit is used; adding text must still work.
  zemv_font_destroy(font);
  const bool added = zemv_tx_add_par(h, 0, "text");
  static_cleanup_all();
  // Validity is asked after the table is gone, so the query has to cope with a null table.
  const bool gone = !zemv_tx_is_valid(h) && tx_globals()->table == nullptr && tx_globals()->slot_count == 0;
  return added && gone && log.empty();
}

TEST(EditGlobals, ShutDownFreesEveryEdit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(shut_down_frees_every_edit() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zem
