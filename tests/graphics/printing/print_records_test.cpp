// Print records as applications keep them: filled for the default queue, copied anywhere, checked
// before use whatever their bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "graphics/printing/print_records.h"
#include "graphics/printing/print_windows.h"
#include "pm/dev.h"
#include "tests/platform/print_support.h"
#include "tests/support/reports.h"
#include "zem/mem.h"
#include "zem/print.h"

namespace {

using zem::test::ScopedEnv;

// Each test sees one built-in queue, so the default queue is the one called "PDF". The settings
// are members and so outlive TearDown, which destroys the records while they still hold.
class PrintRecords : public testing::Test {
 protected:
  ScopedEnv queues{"ZEM_PRINT_QUEUES", "pdf"};
  ScopedEnv server{"CUPS_SERVER", zem::test::kNoCupsServer};

  // The result goes into made_ even when it is null, so a test checks for null itself and leaves
  // the destroying to TearDown.
  PRINT_RECORD* create() {
    int32_t size = 0;
    PRINT_RECORD* record = zemk_print_create(&size);
    EXPECT_EQ(size, PRINT_RECORD_SIZE);
    made_.push_back(record);
    return record;
  }
  void TearDown() override {
    for (PRINT_RECORD* record : made_) zemk_print_destroy(record);
  }

 private:
  std::vector<PRINT_RECORD*> made_;
};

TEST_F(PrintRecords, RecordOfTheDefaultQueueWorksWhereverItIsCopied) {
  ASSERT_TRUE(zemk_print_open());
  PRINT_RECORD* record = create();
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(zemk_print_is_valid(record));
  EXPECT_STREQ(record->data, "PDF");
  // Offsets, not addresses: a copy at an odd address is as good, and two records are equal.
  std::vector<char> moved(PRINT_RECORD_SIZE + 1);
  // The buffer is one byte longer than a record, so the copy starting at byte 1 still fits whole.
  std::memcpy(moved.data() + 1, record, PRINT_RECORD_SIZE);
  auto* copy = reinterpret_cast<PRINT_RECORD*>(moved.data() + 1);
  EXPECT_TRUE(zemk_print_is_valid(copy));
  // Two fills are equal byte for byte, also in memory that held other bytes before.
  std::vector<void*> used;
  // The blocks are all held until the loop ends, so that they are distinct and the heap has many
  // dirty blocks near a record's size to hand out next. A byte that the fill left unwritten could
  // then show up as 0xAB in the comparison.
  for (int32_t size = 7900; size <= PRINT_RECORD_SIZE; size += 4) {
    used.push_back(zemv_mem_alloc(size));
    std::memset(used.back(), 0xAB, static_cast<size_t>(size));
  }
  for (void* block : used) zemv_mem_free(block);
  EXPECT_EQ(std::memcmp(record, create(), PRINT_RECORD_SIZE), 0);

  // This reads the copy at the odd address, not the original. The caller owns the result and gives
  // it back with a single free, driver data included.
  DEVOPENSTRUC* data = pm_print_devopen_data(copy);
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(data->pszLogAddress, "PDF");
  EXPECT_STREQ(data->pszDataType, "PM_Q_STD");
  ASSERT_NE(data->pdriv, nullptr);
  EXPECT_GE(data->pdriv->cb, PM_DRIVDATA_HEADER_SIZE);
  zemv_mem_free(data);
}

TEST_F(PrintRecords, DamagedRecordIsNotValidAndStillOpensNothingWrong) {
  PRINT_RECORD* good = create();
  ASSERT_NE(good, nullptr);
  OpenedRecord opened;
  ASSERT_TRUE(print_record_open(good, &opened));
  // opened.queue points into the good record, so the difference is an offset that holds in every
  // copy too. The PRQINFO3 begins four bytes further on.
  const size_t info_at = static_cast<size_t>(opened.queue - reinterpret_cast<char*>(good)) + 4;
  // Copies bytes instead of assigning through a typed pointer, since a field may lie at an
  // unaligned place in the record.
  auto put = [](PRINT_RECORD* r, size_t at, const void* bytes, size_t n) {
    std::memcpy(reinterpret_cast<char*>(r) + at, bytes, n);
  };
  const struct {
    const char* what;
    std::function<void(PRINT_RECORD*)> damage;
  } kDamage[] = {
      {"empty", [](PRINT_RECORD* r) { r->name_length = 0; }},
      {"name longer than the record", [](PRINT_RECORD* r) { r->name_length = 9000; }},
      {"name not terminated", [](PRINT_RECORD* r) { std::memset(r->data, 'x', 40), r->name_length = 40; }},
      {"string offset beyond the end",
       [&](PRINT_RECORD* r) {
         // The pointer field of a stored PRQINFO3 holds an offset, here one that leads out of the
         // record.
         const uintptr_t far = 9000;
         put(r, info_at + offsetof(PRQINFO3, pszComment), &far, sizeof far);
       }},
      {"string running off the end",
       [&](PRINT_RECORD* r) {
         // Offsets count from info_at: if that were 100, this would be PRINT_RECORD_SIZE - 101,
         // and the string would start on the record's final byte. That byte becomes 'x', leaving
         // no terminator inside the record.
         const uintptr_t last = PRINT_RECORD_SIZE - info_at - 1;
         std::memset(reinterpret_cast<char*>(r) + PRINT_RECORD_SIZE - 1, 'x', 1);
         put(r, info_at + offsetof(PRQINFO3, pszComment), &last, sizeof last);
       }},
      {"driver data longer than the record",
       [&](PRINT_RECORD* r) {
         // The driver data starts some way into the record, so a length equal to the whole record
         // must run past its end.
         const LONG cb = PRINT_RECORD_SIZE;
         put(r,
             static_cast<size_t>(static_cast<const char*>(opened.info.pDriverData) -
                                 reinterpret_cast<char*>(good)),
             &cb, sizeof cb);
       }},
  };
  for (const auto& row : kDamage) {
    SCOPED_TRACE(row.what);
    std::vector<char> bytes(PRINT_RECORD_SIZE);
    auto* record = reinterpret_cast<PRINT_RECORD*>(bytes.data());
    // Every row starts from a fresh copy, so damage never adds up and the good record stays intact
    // for the offsets taken from it.
    std::memcpy(record, good, PRINT_RECORD_SIZE);
    row.damage(record);
    EXPECT_FALSE(zemk_print_is_valid(record));
    // Collecting starts after the validity check, so the one report expected belongs to
    // pm_print_devopen_data.
    const zem::test::Reports reports;
    DEVOPENSTRUC* data = pm_print_devopen_data(record);
    EXPECT_EQ(reports.reports(), (std::vector<zem::test::SeenReport>{{0x347821, SEV_FATAL, "pprint", 1068}}));
    // Even a damaged record yields a block that must be freed, so a non-null result does not show
    // that the record was valid.
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->pszDataType, "PM_Q_STD");
    zemv_mem_free(data);
  }
}

TEST_F(PrintRecords, WithoutQueuesThereIsNoRecordAndARefillKeepsTheOldOne) {
  PRINT_RECORD* record = create();
  ASSERT_NE(record, nullptr);
  std::vector<char> before(PRINT_RECORD_SIZE);
  std::memcpy(before.data(), record, PRINT_RECORD_SIZE);
  // Overrides the fixture's setting until the test body ends; the record above had to be made
  // before it.
  const ScopedEnv none{"ZEM_PRINT_QUEUES", "none"};
  EXPECT_FALSE(zemk_print_open());
  int32_t size = 0;
  EXPECT_EQ(zemk_print_create(&size), nullptr);
  // The size is set even when no record could be made.
  EXPECT_EQ(size, PRINT_RECORD_SIZE);
  EXPECT_FALSE(zemk_print_is_valid(record));  // its queue is gone
  EXPECT_FALSE(print_record_fill_default(record));
  EXPECT_EQ(std::memcmp(before.data(), record, PRINT_RECORD_SIZE), 0);
  const zem::test::Reports reports;
  // Asking for a queue by name fails with an error report, and like the default fill it must leave
  // the old bytes alone.
  EXPECT_FALSE(print_record_fill(record, "PDF"));
  EXPECT_EQ(reports.reports(), (std::vector<zem::test::SeenReport>{{0x72D783, SEV_ERROR, "pprint", 394}}));
  EXPECT_EQ(std::memcmp(before.data(), record, PRINT_RECORD_SIZE), 0);
}

}  // namespace
