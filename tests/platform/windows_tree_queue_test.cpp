// The window tree and the queue on the memory display: creation and destruction order, words and
// classes, posting from any thread, paints and timers last, hooks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/display/memory/memory_display.h"
#include "platform/windows_support.h"
#include "pm/gpi.h"
#include "pm/testing.h"

namespace zem_test {
namespace {

using Tree = WindowTest;

TEST_F(Tree, CreationSendsCreateThenSizeAndBuiltInClassesReadBackAsNumbers) {
  const HWND top = make(HWND_DESKTOP, 10, 20, 300, 200, 0);
  ASSERT_NE(top, 0u);
  // Copied before taken, which empties the whole log.
  std::vector<Seen> sizes = seen_of(WM_SIZE);
  std::vector<ULONG> order = taken(top);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], static_cast<ULONG>(WM_CREATE));
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(sizes[0].mp2), 300);
  EXPECT_EQ(SHORT2FROMMP(sizes[0].mp2), 200);
  EXPECT_EQ(ULONGFROMMP(sizes[0].mp1), 0u);

  // Hidden, a size change is still told.
  WinSetWindowPos(top, 0, 0, 0, 320, 240, SWP_SIZE);
  // One again, not two, because taken has dropped the WM_SIZE of creation.
  ASSERT_EQ(seen_of(WM_SIZE).size(), 1u);

  const HWND button =
      WinCreateWindow(top, WC_BUTTON, "OK", 0, 0, 0, 10, 10, top, HWND_TOP, 7, nullptr, nullptr);
  char name[16];
  // The length leaves out the closing zero, so "#3" counts as 2.
  EXPECT_EQ(WinQueryClassName(button, sizeof name, name), 2);
  EXPECT_STREQ(name, "#3");
  int word = 0;
  EXPECT_TRUE(WinSetWindowPtr(button, QWP_USER, &word)) << "every window has the user pointer";
  EXPECT_EQ(WinQueryWindowPtr(button, QWP_USER), &word);
  EXPECT_EQ(WinWindowFromID(top, 7), button);
  EXPECT_EQ(WinQueryWindowUShort(button, QWS_ID), 7);
  // The class is registered with 16 bytes of words. A ULONG at 12 fills bytes 12 to 15, the last
  // that fit, while one at 16 starts beyond them.
  EXPECT_FALSE(WinSetWindowULong(top, 16, 1)) << "past the class's words";
  EXPECT_TRUE(WinSetWindowULong(top, 12, 0xABCD));
  EXPECT_EQ(WinQueryWindowULong(top, 12), 0xABCDu);
  char text[8];
  EXPECT_EQ(WinQueryWindowText(button, sizeof text, text), 2);
  EXPECT_STREQ(text, "OK");

  // Refusing WM_CREATE gives no window.
  custom = [](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* result) {
    *result = reinterpret_cast<MRESULT>(msg == WM_CREATE);
    // True only for WM_CREATE, so its nonzero answer refuses the window. For other messages
    // recorder ignores what was put in *result and goes on as usual.
    return msg == WM_CREATE;
  };
  EXPECT_EQ(make(top, 0, 0, 5, 5), 0u);
}

TEST_F(Tree, PresentationParametersOfCreationAreInherited) {
  // The first number is the count of bytes that follow. Each parameter is an id, the size of its
  // value and the value, three ULONGs or 12 bytes, so two of them make 24.
  const ULONG params[] = {2 * 12, PP_FOREGROUNDCOLOR, 4, 0x111111, PP_BACKGROUNDCOLOR, 4, 0x123456};
  const HWND top = WinCreateWindow(HWND_DESKTOP, kClass, "", 0, 0, 0, 10, 10, 0, HWND_TOP, 0, nullptr,
                                   const_cast<ULONG*>(params));
  const HWND child = make(top, 0, 0, 5, 5);
  ULONG found = 0, colour = 0;
  // The child has no parameters of its own, so this looks up to its parent. Both colours are set
  // there; the first id asked for wins, and found tells which one it was.
  EXPECT_EQ(
      WinQueryPresParam(child, PP_BACKGROUNDCOLOR, PP_FOREGROUNDCOLOR, &found, sizeof colour, &colour, 0),
      4u);
  EXPECT_EQ(found, static_cast<ULONG>(PP_BACKGROUNDCOLOR));
  EXPECT_EQ(colour, 0x123456u);
  // Without inheritance the same question finds nothing on the child, and 0 bytes are returned.
  EXPECT_EQ(WinQueryPresParam(child, PP_BACKGROUNDCOLOR, 0, nullptr, sizeof colour, &colour, QPF_NOINHERIT),
            0u);
  EXPECT_EQ(WinQueryPresParam(top, PP_FONTNAMESIZE, 0, nullptr, sizeof colour, &colour, 0), 0u);
}

TEST_F(Tree, DestroyReachesParentsBeforeChildrenAndPurgesTheirMessages) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
  const HWND child = make(top, 0, 0, 50, 50);
  const HWND grandchild = make(child, 0, 0, 10, 10);
  const HWND sibling = make(top, 50, 0, 50, 50);
  const HWND owned = make(HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, 0, top);
  // Clears what creation left in the queue, so that the peeks after the destruction meet nothing
  // but the two messages posted below.
  pump();
  seen.clear();
  // One message goes to a window about to be destroyed and one to no window. The first has to
  // vanish with its window, the second has to survive.
  ASSERT_TRUE(WinPostMsg(grandchild, WM_USER, nullptr, nullptr));
  ASSERT_TRUE(WinPostMsg(0, WM_USER + 1, nullptr, nullptr));

  ASSERT_TRUE(WinDestroyWindow(top));
  std::vector<HWND> destroyed;
  for (const Seen& each : seen_of(WM_DESTROY)) destroyed.push_back(each.hwnd);
  // Gives a window's place in the order of WM_DESTROY, or 5, the size of the list, when it is not
  // there. That is why the check on owned compares with 5: it asks that the window was destroyed,
  // not when.
  const auto at = [&](HWND hwnd) {
    return std::find(destroyed.begin(), destroyed.end(), hwnd) - destroyed.begin();
  };
  ASSERT_EQ(destroyed.size(), 5u);
  EXPECT_LT(at(top), at(child));
  EXPECT_LT(at(child), at(grandchild));
  EXPECT_LT(at(top), at(sibling));
  EXPECT_NE(at(owned), 5) << "owned windows go with their owner";

  // The old handles must fail softly in later calls: posting is refused and a query gives 0.
  for (HWND gone : {top, child, grandchild, sibling, owned}) {
    EXPECT_FALSE(WinIsWindow(hab_, gone));
    EXPECT_FALSE(WinPostMsg(gone, WM_USER, nullptr, nullptr));
    EXPECT_EQ(WinQueryWindowULong(gone, QWL_STYLE), 0u);
  }
  QMSG message;
  ASSERT_TRUE(WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.msg, static_cast<ULONG>(WM_USER + 1)) << "only the message to window 0 is left";
  EXPECT_EQ(message.hwnd, 0u);
  EXPECT_FALSE(WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE));
  EXPECT_FALSE(WinDestroyWindow(top));
  EXPECT_FALSE(WinIsWindow(hab_, 0));
}

TEST_F(Tree, ZOrderRelationsAndMappingFollowThePlatformsCoordinates) {
  const HWND top = make(HWND_DESKTOP, 100, 200, 300, 300);
  const HWND lower = make(top, 10, 20, 50, 50);
  const HWND upper = make(top, 30, 40, 50, 50);
  // make puts a new window on top of its siblings, so upper, created last, is above lower.
  EXPECT_EQ(WinQueryWindow(top, QW_TOP), upper);
  EXPECT_EQ(WinQueryWindow(upper, QW_NEXT), lower);
  EXPECT_EQ(WinQueryWindow(lower, QW_PREV), upper);
  EXPECT_EQ(WinQueryWindow(top, QW_PARENT), WinQueryDesktopWindow(hab_, 0));
  // With SWP_ZORDER alone the zero position and size are not applied; the mapping below still
  // finds lower at 10, 20.
  WinSetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(top, QW_TOP), lower);

  HENUM henum = WinBeginEnumWindows(top);
  EXPECT_EQ(WinGetNextWindow(henum), lower);
  // Destroyed in the middle of the enumeration: lower has been given out and upper would have been
  // next.
  WinDestroyWindow(upper);
  EXPECT_EQ(WinGetNextWindow(henum), 0u) << "a window destroyed meanwhile is skipped";
  EXPECT_TRUE(WinEndEnumWindows(henum));

  POINTL point = {1, 2};
  EXPECT_TRUE(WinMapWindowPoints(lower, HWND_DESKTOP, &point, 1));
  // The origins add up from the desktop inwards: 100 + 10 + 1 = 111 across and 200 + 20 + 2 = 222
  // up.
  EXPECT_EQ(point.x, 111);
  EXPECT_EQ(point.y, 222);
  RECTL rect;
  EXPECT_TRUE(WinQueryWindowRect(lower, &rect));
  EXPECT_EQ(rect.xRight, 50);
}

TEST_F(Tree, SubclassingAndReparentingKeepTheWindowWorking) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
  const HWND child = make(top, 10, 10, 30, 30);
  // Static because the subclass procedure has to be a plain function pointer, and a lambda that
  // captures cannot become one.
  static PFNWP previous;
  static int seen_by_subclass;
  seen_by_subclass = 0;
  previous = WinSubclassWindow(child, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_USER) ++seen_by_subclass;
    return previous(hwnd, msg, mp1, mp2);
  });
  ASSERT_NE(previous, nullptr);
  seen.clear();
  WinSendMsg(child, WM_USER, nullptr, nullptr);
  // The message has to be counted here and logged by recorder as well, which shows that previous
  // is the class's own procedure.
  EXPECT_EQ(seen_by_subclass, 1);
  EXPECT_EQ(seen_of(WM_USER).size(), 1u) << "passed on to the class's procedure";
  EXPECT_EQ(WinSubclassWindow(0, previous), nullptr);

  // Moved to the desktop, the child becomes a window of its own on the screen.
  pm::MemoryDisplay& memory = *pm::memory_display();
  // Taken as a base so that the checks see the difference: a window directly on the desktop has a
  // surface of its own, while a child inside another has none.
  const size_t surfaces = memory.stacking().size();
  ASSERT_TRUE(WinSetParent(child, HWND_DESKTOP, TRUE));
  EXPECT_EQ(memory.stacking().size(), surfaces + 1);
  EXPECT_EQ(WinQueryWindow(child, QW_PARENT), WinQueryDesktopWindow(hab_, 0));
  ASSERT_TRUE(WinSetParent(child, HWND_OBJECT, FALSE));
  EXPECT_EQ(memory.stacking().size(), surfaces);
  EXPECT_FALSE(WinIsWindowVisible(child));
  // inner is a child of top, so making it top's parent would close a loop in the tree.
  const HWND inner = make(top, 0, 0, 5, 5);
  EXPECT_FALSE(WinSetParent(top, inner, FALSE)) << "a window cannot go inside itself";
}

TEST_F(Tree, PostedMessagesAreNeverDroppedWhateverTheQueueSize) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 10, 10, 0);
  pump();
  seen.clear();
  constexpr int kCount = 20000;
  // The fixture's queue is created with size 4, and nothing is taken from it until all 20000
  // messages are posted. Numbering them in mp1 lets the last loop check the order as well as the
  // count.
  for (int i = 0; i < kCount; ++i) ASSERT_TRUE(WinPostMsg(top, WM_USER, MPFROMLONG(i), nullptr));
  pump();
  std::vector<Seen> users = seen_of(WM_USER);
  ASSERT_EQ(users.size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(LONGFROMMP(users[i].mp1), i);
}

TEST_F(Tree, TakenMessageTellsWhereThePointerWasAndWhenItWasPosted) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
  pump();
  pm::MemoryDisplay& memory = *pm::memory_display();
  // The display counts y from the top of a screen 1024 high, so this is y 40 in window
  // coordinates, the value expected below.
  memory.move_pointer(30, 1023 - 40);
  pump();
  pm_test_advance_clock(5);
  const ULONG posted = pm::memory_display()->now_ms();
  ASSERT_TRUE(WinPostMsg(top, WM_USER, nullptr, nullptr));
  // Pointer and clock move on after the post. The message must still report 30, 40 and the earlier
  // time, not the state when it is taken.
  memory.move_pointer(300, 1023 - 400);
  pm_test_advance_clock(50);
  QMSG message;
  // Drops whatever is queued ahead, such as pointer messages, and stops with WM_USER as the last
  // message taken, the one that the position and time queries refer to.
  while (WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE) && message.msg != WM_USER) {
  }
  POINTL at = {};
  ASSERT_TRUE(WinQueryMsgPos(hab_, &at));
  EXPECT_EQ(at.x, 30);
  EXPECT_EQ(at.y, 40);
  EXPECT_EQ(WinQueryMsgTime(hab_), posted);
  EXPECT_FALSE(WinQueryMsgPos(hab_, nullptr));
}

TEST_F(Tree, PostingFromAnotherThreadWakesTheWaitingQueueThread) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 10, 10, 0);
  pump();
  seen.clear();
  constexpr int kCount = 2000;
  std::thread poster([top] {
    // Even numbers go to top and odd ones to window 0, 1000 each. They share one rising sequence,
    // so the order can be checked across both destinations.
    for (int i = 0; i < kCount; ++i) WinPostMsg(i % 2 ? 0 : top, WM_USER, MPFROMLONG(i), nullptr);
  });
  int window_zero = 0, received = 0, last = -1;
  bool ordered = true;
  // Counts messages instead of stopping at an empty queue, which may just mean that the poster has
  // not caught up. last starts at -1 so that number 0 passes as rising.
  while (received + window_zero < kCount) {
    ASSERT_TRUE(WinWaitMsg(hab_, 0, 0));
    QMSG message;
    while (WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE)) {
      if (message.msg != WM_USER) continue;
      if (LONGFROMMP(message.mp1) <= last) ordered = false;
      last = LONGFROMMP(message.mp1);
      if (message.hwnd == 0) {
        ++window_zero;
      } else {
        ++received;
      }
      WinDispatchMsg(hab_, &message);
    }
  }
  poster.join();
  EXPECT_EQ(received, kCount / 2);
  EXPECT_EQ(window_zero, kCount / 2);
  EXPECT_TRUE(ordered);
  EXPECT_EQ(seen_of(WM_USER).size(), static_cast<size_t>(kCount / 2))
      << "window 0's messages are not dispatched";
}

// A script that answers by posting a message (to a dialog, say) ends the wait that called it. Should it
// not, another thread's message ends the wait after two seconds and tells.
TEST_F(Tree, AMessagePostedByTheIdleCallBackEndsTheWait) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 10, 10, 0);
  pump();
  // Static because the idle callback is a plain function and cannot capture top.
  static HWND target;
  target = top;
  pm_test_set_idle([](void*) { WinPostMsg(target, WM_USER, MPFROMLONG(1), nullptr); }, nullptr);
  std::atomic<bool> waited{false}, barked{false};
  std::thread watchdog([&] {
    // 200 naps of 10 ms make the two seconds. waited is looked at before each nap, so after a good
    // run the thread ends within about one nap.
    for (int i = 0; i < 200 && !waited; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!waited) barked = WinPostMsg(top, WM_USER, MPFROMLONG(2), nullptr);
  });
  ASSERT_TRUE(WinWaitMsg(hab_, 0, 0));
  waited = true;
  // Taken out as soon as the wait is over, so that it does not go on posting to a window that is
  // gone after this test.
  pm_test_set_idle(nullptr, nullptr);
  watchdog.join();
  EXPECT_FALSE(barked) << "the wait went on until the watchdog's message";
  QMSG message;
  ASSERT_TRUE(WinPeekMsg(hab_, &message, top, WM_USER, WM_USER, PM_REMOVE));
  // 1 marks the callback's message and 2 the watchdog's, so this tells which of them came first.
  EXPECT_EQ(LONGFROMMP(message.mp1), 1);
  while (WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab_, &message);
}

TEST_F(Tree, PaintsComeLastAndCoalesceAndAreaInvalidatedDuringPaintIsPaintedAgain) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 200, 100);
  // Uses up the first paint of the new window, which would otherwise widen the area painted below.
  pump();
  seen.clear();
  RECTL a = {10, 10, 20, 20}, b = {50, 30, 60, 40};
  WinInvalidateRect(top, &a, FALSE);
  WinInvalidateRect(top, &b, FALSE);
  WinPostMsg(top, WM_USER, nullptr, nullptr);
  // A timeout of 0 falls due at once, yet its message has to come after both paints.
  ASSERT_TRUE(WinStartTimer(hab_, top, 1, 0));
  QMSG message;
  std::vector<ULONG> order;
  std::vector<RECTL> painted;
  int repaint_once = 1;
  custom = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
    if (msg != WM_PAINT) return false;
    RECTL rect;
    HPS hps = WinBeginPaint(hwnd, 0, &rect);
    painted.push_back(rect);
    // Only the first paint invalidates again; doing so in each one would bring paints without end.
    if (repaint_once-- > 0) {
      RECTL again = {0, 0, 5, 5};
      WinInvalidateRect(hwnd, &again, FALSE);
    }
    WinEndPaint(hps);
    return true;
  };
  // The limit of 6 ends the loop should paints or timers keep coming; 4 messages are expected.
  while (WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE) && order.size() < 6) {
    order.push_back(message.msg);
    WinDispatchMsg(hab_, &message);
    if (message.msg == WM_TIMER) WinStopTimer(hab_, top, 1);
  }
  const std::vector<ULONG> expected = {WM_USER, WM_PAINT, WM_PAINT, WM_TIMER};
  EXPECT_EQ(order, expected);
  ASSERT_EQ(painted.size(), 2u);
  // The two separate areas arrive as the smallest rectangle around both: 10, 10 to 60, 40.
  EXPECT_EQ(painted[0].xLeft, 10);
  EXPECT_EQ(painted[0].yBottom, 10);
  EXPECT_EQ(painted[0].xRight, 60);
  EXPECT_EQ(painted[0].yTop, 40);
  EXPECT_EQ(painted[1].xRight, 5) << "the area invalidated during the paint";
}

TEST_F(Tree, TimersFireByTheClockAndCoalesce) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 10, 10, 0);
  pump();
  seen.clear();
  EXPECT_EQ(WinStartTimer(hab_, top, 5, 100), 5u);
  pump();
  EXPECT_TRUE(seen_of(WM_TIMER).empty());
  // The clock moves by 350 at once, past the ends of three periods of 100, before any message is
  // taken.
  pm_test_advance_clock(350);
  pump();
  std::vector<Seen> timers = seen_of(WM_TIMER);
  ASSERT_EQ(timers.size(), 1u) << "one WM_TIMER however often it fell due";
  EXPECT_EQ(SHORT1FROMMP(timers[0].mp1), 5);
  seen.clear();
  pm_test_advance_clock(100);
  pump();
  EXPECT_EQ(seen_of(WM_TIMER).size(), 1u);
  EXPECT_TRUE(WinStopTimer(hab_, top, 5));
  // The timer is already gone, so a second stop reports failure.
  EXPECT_FALSE(WinStopTimer(hab_, top, 5));
  seen.clear();
  pm_test_advance_clock(1000);
  pump();
  EXPECT_TRUE(seen_of(WM_TIMER).empty());

  // Waiting with a timer running lets the memory display's time pass: the wait ends with the timer.
  WinStartTimer(hab_, top, 6, 250);
  ASSERT_TRUE(WinWaitMsg(hab_, 0, 0));
  QMSG message;
  ASSERT_TRUE(WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.msg, static_cast<ULONG>(WM_TIMER));
}

TEST_F(Tree, SendHookSeesSentMessagesAndMayReleaseItself) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 10, 10, 0);
  static std::vector<ULONG> hooked;
  static HAB hab;
  hab = hab_;
  hooked.clear();
  // Gives the hook a name by which it can release itself from inside its own call. It is a static
  // member because the hook is set as a plain function pointer, so it reaches hab and hooked
  // through statics too.
  struct Hook {
    static void call(HAB, SMHSTRUCT* message, BOOL) {
      hooked.push_back(message->msg);
      if (message->msg == WM_USER + 1)
        WinReleaseHook(hab, HMQ_CURRENT, HK_SENDMSG, reinterpret_cast<PFN>(call), 0);
    }
  };
  ASSERT_TRUE(WinSetHook(hab_, HMQ_CURRENT, HK_SENDMSG, reinterpret_cast<PFN>(Hook::call), 0));
  WinSendMsg(top, WM_USER, nullptr, nullptr);
  WinSendMsg(top, WM_USER + 1, nullptr, nullptr);
  WinSendMsg(top, WM_USER + 2, nullptr, nullptr);
  // The hook still sees the message during which it lets go, but not WM_USER + 2, which reaches
  // the window all the same.
  const std::vector<ULONG> expected = {WM_USER, WM_USER + 1};
  EXPECT_EQ(hooked, expected);
  EXPECT_EQ(seen_of(WM_USER + 2).size(), 1u);
}

TEST_F(Tree, SendingToAWindowOfAnotherThreadIsRefusedThread) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 10, 10, 0);
  seen.clear();
  // Starts as something other than null, so that the null found later must come from the refused
  // send.
  MRESULT answer = reinterpret_cast<MRESULT>(1);
  BOOL alive = FALSE;
  std::thread other([&] {
    answer = WinSendMsg(top, WM_USER, nullptr, nullptr);
    alive = WinIsWindow(0, top);
  });
  other.join();
  EXPECT_EQ(answer, nullptr);
  EXPECT_TRUE(alive);
  EXPECT_TRUE(seen_of(WM_USER).empty());
}

// Uses TEST and not the fixture, whose SetUp would already have called WinInitialize with a
// display.
TEST(WindowsStartDeathTest, NoDisplayAtAllSaysSoAndExitsWithOne) {
  // This style runs the test program anew for the child process, and the changes to the
  // environment stay in that child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Returning from WinInitialize would fail the test, since the process has to exit by itself with
  // code 1. The pattern "." matches any character, so some error output is required but its
  // wording is left open.
  EXPECT_EXIT(
      {
        setenv("ZEM_DISPLAY", "none", 1);
        unsetenv("DISPLAY");
        WinInitialize(0);
      },
      testing::ExitedWithCode(1), ".");
}

}  // namespace
}  // namespace zem_test
