// One checked handle table for every object of the platform: stale, null and foreign handles find
// nothing, and a call of one family refuses the handles of another.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/windows_support.h"
#include "pm/dev.h"
#include "pm/gpi.h"

namespace {

using pm::kernel::HandleKind;
using pm::kernel::HandleTable;

// Checks that a handle reaches its object only while index, generation and kind all agree, first
// on a bare table of ints and then through the window, device and region calls. The first test
// follows one slot through add, take and reuse; the second offers live handles to the wrong calls
// before it releases each through its own.
TEST(HandleTable, StaleNullAndForeignHandlesFindNothing) {
  HandleTable<int, HandleKind::kBitmap> table;
  const uintptr_t one = table.add(std::make_unique<int>(1));
  const uintptr_t two = table.add(std::make_unique<int>(2));
  ASSERT_NE(one, 0u);
  ASSERT_NE(two, one);
  EXPECT_EQ(*table.find(one), 1);
  EXPECT_GE(one & 0xFFFFFF, 16u) << "small numbers stand for fixed objects";
  std::unique_ptr<int> taken = table.take(one);
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, 1);
  EXPECT_EQ(table.find(one), nullptr);
  EXPECT_FALSE(table.remove(one));
  const uintptr_t again = table.add(std::make_unique<int>(3));  // the freed slot, a new generation
  EXPECT_NE(again, one);
  EXPECT_EQ(table.find(one), nullptr);
  EXPECT_EQ(*table.find(again), 3);
  // The last of these has the index and generation of the live handle two, so only its kind can
  // make the table refuse it.
  for (const uintptr_t bad : {uintptr_t{0}, uintptr_t{1}, uintptr_t{15}, ~uintptr_t{0},
                              pm::kernel::make_handle(HandleKind::kPalette, pm::kernel::handle_index(two),
                                                      pm::kernel::handle_generation(two))}) {
    EXPECT_EQ(table.find(bad), nullptr) << bad;
  }
  // Only the live values 2 and 3 are visited; the 1 that was taken out no longer counts.
  int sum = 0;
  table.for_each([&](int& value) { sum += value; });
  EXPECT_EQ(sum, 5);
  // A null object gets the null handle.
  EXPECT_EQ(table.add(nullptr), 0u);
}

using Handles = zem_test::WindowTest;

TEST_F(Handles, EachFamilyRefusesTheHandlesOfTheOthers) {
  const HWND window = make(HWND_DESKTOP, 0, 0, 50, 50);
  const DEVOPENSTRUC data{"PDF", "ZEMPDF", nullptr, "PM_Q_STD"};
  const HDC printer = DevOpenDC(0, OD_QUEUED, "*", 4, &data, 0);
  ASSERT_NE(printer, 0u);
  const HPS hps = WinGetPS(window);
  const RECTL rect = {0, 0, 10, 10};
  const HRGN region = GpiCreateRegion(hps, 1, &rect);
  ASSERT_NE(region, 0u);
  // All the handles are still live here, so a refusal can come only from the wrong kind and not
  // from a handle gone stale.
  EXPECT_FALSE(WinDestroyWindow(printer));
  EXPECT_FALSE(WinDestroyWindow(region));
  EXPECT_FALSE(GpiDeleteBitmap(window));
  EXPECT_FALSE(GpiDestroyRegion(hps, printer));
  EXPECT_FALSE(DevCloseDC(window));
  EXPECT_FALSE(DevCloseDC(region));
  // The region goes before WinReleasePS because destroying it needs the space.
  EXPECT_TRUE(GpiDestroyRegion(hps, region));
  EXPECT_FALSE(GpiDestroyRegion(hps, region)) << "stale";
  EXPECT_TRUE(DevCloseDC(printer));
  EXPECT_FALSE(DevCloseDC(printer)) << "stale";
  WinReleasePS(hps);
  EXPECT_TRUE(WinDestroyWindow(window));
  EXPECT_FALSE(WinDestroyWindow(window)) << "stale";
}

}  // namespace
