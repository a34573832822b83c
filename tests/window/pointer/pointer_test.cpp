// The mouse pointer of windows, the busy pointer and the pointer trap on the memory display.
#include <vector>

#include "pm/resources.h"
#include "pm/testing.h"
#include "support/pointer_resource.h"
#include "support/reports.h"
#include "window/creation/creation.h"
#include "window/pointer/pointer.h"
#include "window/window_support.h"
#include "zem/scr.h"
#include "zem/win.h"

namespace zem {
namespace {

using test::Records;
using test::ScopedAttr;

// Checks which pointer PM shows after each library call, comparing handles with the system
// pointers, which are asked for without a copy so that they compare equal. The fixture makes two
// visible windows that do not overlap and drains their creation messages, so that later counts see
// just what a test causes. Trap tests advance a simulated clock and pump the queue, then count
// timer messages or look at which window received a click. The trap is released before the records
// go.
HPOINTER system(LONG id) { return WinQuerySysPointer(HWND_DESKTOP, id, FALSE); }

class Pointers : public ::testing::Test {
 protected:
  // The anchor block has to be in its attribute before the windows are made. The second window is
  // moved to 300, 300 so that a click in it lies outside the first.
  Pointers() : hab_(ATTR_PM_HAB, static_cast<intptr_t>(test::pm_join())) {
    window = records.make(WK_DOC, W_DOC);
    test::make_pm_window(window, 100, 100, HWND_DESKTOP, true);
    other = records.make(WK_DOC, W_DOC);
    test::make_pm_window(other, 100, 100, HWND_DESKTOP, true);
    WinSetWindowPos(other->client, 0, 300, 300, 100, 100, SWP_MOVE);
    test::pump();
    test::pm_messages().clear();
  }
  ~Pointers() override { zemk_win_release_pointer(); }
  // The trap's WM_TIMER at each window over ms more milliseconds, taken every 10 ms (a timer that
  // fires more than once between two looks counts once).
  std::vector<size_t> trap_ticks(ULONG ms, std::vector<HWND> windows) {
    std::vector<size_t> counts(windows.size());
    // Small steps matter because a WM_TIMER does not pile up in the queue: one jump of 150 ms
    // could show a single tick where three are due.
    for (ULONG step = 0; step < ms; step += 10) {
      pm_test_advance_clock(10);
      test::pump();
      for (const test::PmMessage& m : test::pm_messages_of(WM_TIMER)) {
        for (size_t i = 0; i < windows.size(); ++i) {
          if (m.hwnd == windows[i] && SHORT1FROMMP(m.mp1) == TRAP_TIMER_ID) ++counts[i];
        }
      }
      // Emptied after each step, or a tick would be counted again in the next one.
      test::pm_messages().clear();
    }
    return counts;
  }
  ScopedAttr hab_;
  Records records;
  WINDOW window;
  WINDOW other;
};

TEST_F(Pointers, CursorIdsPickSystemPointersOrResourcesLoadedOnce) {
  EXPECT_EQ(zemk_win_set_cursor(window, CURSOR_WAIT), CURSOR_WAIT);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), system(SPTR_WAIT));
  EXPECT_EQ(zemk_win_get_cursor(window), CURSOR_WAIT);
  zemk_win_set_cursor(window, CURSOR_TEXT);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), system(SPTR_TEXT));

  const std::vector<uint8_t> bytes = test::pointer_resource();
  // Both ids share the same bytes, so different handles for 3 and 7 show that pointers are kept by
  // id.
  const PM_RESOURCE table[] = {{RT_POINTER, 3, bytes.data(), static_cast<ULONG>(bytes.size())},
                               {RT_POINTER, 7, bytes.data(), static_cast<ULONG>(bytes.size())}};
  ASSERT_TRUE(pm_resources_install(table, 2));
  zemk_win_set_cursor(window, 3);
  const HPOINTER three = WinQueryPointer(HWND_DESKTOP);
  zemk_win_set_cursor(other, 7);
  const HPOINTER seven = WinQueryPointer(HWND_DESKTOP);
  // Taken out before the ids are used again, so that a second load would have nothing to find.
  pm_resources_remove(table);
  EXPECT_NE(three, 0u);
  EXPECT_NE(seven, 0u);
  EXPECT_NE(three, seven);
  EXPECT_NE(three, system(SPTR_ARROW));
  // Gone from the module now: only the cache still has them.
  zemk_win_set_cursor(other, 3);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), three);
  EXPECT_EQ(pm_pointer_load(7), seven);
  EXPECT_EQ(zemk_win_get_cursor(other), 3);

  pm_pointer_apply(window, FALSE);  // a mouse move over the window
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), three);
}

TEST_F(Pointers, ACursorIdWithoutAPointerIsFatalAndLeavesTheWindowWithoutOne) {
  zemk_win_set_cursor(window, CURSOR_TEXT);
  test::Reports log;
  EXPECT_EQ(zemk_win_set_cursor(window, 99), 99);
  EXPECT_EQ(log.reports(), (std::vector<test::SeenReport>{{0x3475D1, SEV_FATAL, "pcursor", 120}}));
  // The text pointer set before is dropped, not kept, although the call still gives back the id it
  // was asked for.
  EXPECT_EQ(pm_obj_get_pointer(window), 0u);
  pm_pointer_apply(window, FALSE);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), system(SPTR_ARROW)) << "a window without one shows the arrow";
}

TEST_F(Pointers, TheBusyPointerDoesNotNestAndGivesBackThePointerOfBefore) {
  zemk_win_set_cursor(window, CURSOR_TEXT);
  zemk_scr_set_busy_cursor();
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), system(SPTR_WAIT));
  // Had this second call saved the pointer again, it would have saved the busy one, and the single
  // restore below would leave the busy pointer showing.
  zemk_scr_set_busy_cursor();
  pm_pointer_restore_busy();
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), system(SPTR_TEXT));
  zemk_win_set_cursor(window, CURSOR_ARROW);
  pm_pointer_restore_busy();  // nothing saved: nothing changes
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), system(SPTR_ARROW));
  EXPECT_TRUE(zemk_scr_hide_cursor());
  EXPECT_TRUE(zemk_scr_hide_cursor());
  pm_pointer_apply(window, FALSE);
}

TEST_F(Pointers, TheTrapCapturesTheMouseAndRepeatsEvery50Milliseconds) {
  zemk_win_trap_pointer(window);
  // One tick for each 50 ms: 150 / 50 = 3.
  EXPECT_EQ(trap_ticks(150, {window->client}), std::vector<size_t>{3});
  // The click is made in the other window, yet the captured mouse sends it to the trapping one.
  pm_test_click(other->client, 10, 10, 1, 1);
  test::pump();
  const std::vector<test::PmMessage> presses = test::pm_messages_of(WM_BUTTON1DOWN);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].hwnd, window->client) << "captured from outside";
  zemk_win_release_pointer();
  EXPECT_EQ(trap_ticks(150, {window->client}), std::vector<size_t>{0});
  zemk_win_release_pointer();  // without a trap: only the capture
}

TEST_F(Pointers, ASecondTrapStopsTheFirstOnesTimerAndAGoneRecordEndsItsTrap) {
  zemk_win_trap_pointer(window);
  zemk_win_trap_pointer(other);
  // The first timer has stopped, and the second gives 100 / 50 = 2 ticks.
  EXPECT_EQ(trap_ticks(100, {window->client, other->client}), (std::vector<size_t>{0, 2}));
  // The handle is kept aside because the record cannot be asked for it once it is freed.
  const HWND other_hwnd = other->client;
  records.free(other);  // its PM window goes too, as destruction does
  WINDOW next = records.make(WK_DOC, W_DOC);
  test::make_pm_window(next, 50, 50, HWND_DESKTOP, true);
  // Neither the dead window nor a record made after it may get ticks from the old trap.
  EXPECT_EQ(trap_ticks(100, {other_hwnd, next->client}), (std::vector<size_t>{0, 0}));
  // The point 80, 80 is inside this 100 by 100 window but beyond the 50 by 50 size of the newest
  // one.
  pm_test_click(window->client, 80, 80, 1, 1);
  test::pump();
  const std::vector<test::PmMessage> presses = test::pm_messages_of(WM_BUTTON1DOWN);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].hwnd, window->client) << "no capture left behind";
}

TEST_F(Pointers, TrappingADeadHandleIsFatal) {
  WINDOW gone = records.make(WK_DOC, W_DOC);
  records.free(gone);
  test::Reports log;
  zemk_win_trap_pointer(gone);
  pm_pointer_apply(gone, TRUE);
  // Trapping and applying report the same id and line, once for each call.
  const std::vector<test::SeenReport> expected = {{0x3475D2, SEV_FATAL, "pcursor", 156},
                                                  {0x3475D2, SEV_FATAL, "pcursor", 156}};
  EXPECT_EQ(log.reports(), expected);
}

}  // namespace
}  // namespace zem
