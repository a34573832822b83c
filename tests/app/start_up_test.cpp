// Start-up, quitting and the end of the process, each in a process of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pm/testing.h"
#include "pm/win.h"
#include "tests/support/app_harness.h"
#include "window/records/window_record.h"
#include "window/startup/startup.h"
#include "window/translation/translation.h"
#include "zem/errmsg.h"
#include "zem/vobj.h"

namespace zem {
namespace {

using test::App;
using test::AppOptions;

// Marks in stderr what the task object was told, for the tests whose process ends.
int32_t telling_task(WINDOW, EVENT* event) {
  // Each line goes to stderr because that is the text run_app matches against its expected
  // pattern, and it can still be read once the process has ended and no assertion can run in it.
  if (event->type == E_DESTROY) std::fputs("task: E_DESTROY\n", stderr);
  if (event->type == E_QUIT) std::fprintf(stderr, "task: E_QUIT query %d\n", event->data.quit.query);
  return 0;
}

// Differs from 0, the exit code of a refused version, so the code alone tells whether the body was
// reached.
constexpr int kBodyRan = 7;

// In each case the first triple is the application's version and the second the lowest library
// version it accepts. When the application is older, its version is held against the library's
// minimum; when it is newer, the library's version is held against the application's. The last
// case has equal versions, which pass.
TEST(StartUp, TheOlderSidesVersionMustReachTheNewerSidesMinimum) {
  struct Case {
    API_VERSION version;
    bool accepted;
  };
  const Case cases[] = {
      {{{4, 2, 0}, {4, 0, 0}}, false},  // 4.2.0 is below the library's minimum 4.3.0
      {{{4, 4, 0}, {4, 3, 0}}, true},   // the library's 4.3.0 reaches 4.3.0
      {{{5, 0, 0}, {4, 4, 0}}, false},  // the library's 4.3.0 is below 4.4.0
      {{{4, 3, 0}, {4, 3, 0}}, true},
  };
  for (const Case& c : cases) {
    AppOptions options;
    options.version = &c.version;
    // A refused version gets the box and ends with exit code 0 before any window; the body of an
    // accepted one leaves with its own code.
    test::run_app(
        options, [](App&) { std::_Exit(kBodyRan); }, c.accepted ? kBodyRan : 0,
        c.accepted ? "" : "Incompatible ZEM DLL");
  }
}

TEST(StartUp, WithoutAnApplicationNameTheFatalTextGoesToStderrAndTheExitCodeIs1) {
  AppOptions options;
  // The body passed below is null because start-up must fail before there is anything to run.
  options.app_name = nullptr;
  test::run_app(options, nullptr, 1, "0x00347637");
}

// The pattern also fixes the order: the report comes first, then E_DESTROY, so the task object is
// still told of its end after a fatal error. The code passed as 0x3477F0 appears in the text
// padded to eight digits.
TEST(StartUp, AFatalErrorOnceTheTaskObjectExistsEndsTheApplicationWithExitCode0) {
  AppOptions options;
  options.task_handler = telling_task;
  options.record_reports = false;
  test::run_app(
      options, [](App&) { zemv_errmsg_dispatch(0, SEV_FATAL, 0x3477F0, "pval", 290); }, 0,
      "FATAL ERROR: MSG 0x003477f0.*task: E_DESTROY");
}

TEST(StartUp, TheFontCacheGetsTenSlotsUnlessTheApplicationChoseItsOwn) {
  // 0 stands for an application that made no choice and must read back as 10; 6 must come back
  // unchanged.
  for (const intptr_t chosen : {intptr_t{0}, intptr_t{6}}) {
    AppOptions options;
    options.attributes = {{ATTR_FONT_CACHE_SIZE, chosen}};
    // The unary plus turns each lambda into a plain function pointer, which gives both branches
    // one type. That works only without captures, so the expected numbers are written out instead
    // of taken from `chosen`.
    test::run_app(
        options, chosen ? +[](App&) { EXPECT_EQ(zemk_vobj_get_attr(nullptr, ATTR_FONT_CACHE_SIZE), 6); }
                        : +[](App&) { EXPECT_EQ(zemk_vobj_get_attr(nullptr, ATTR_FONT_CACHE_SIZE), 10); });
  }
}

TEST(StartUp, TheFixedObjectsExistAndTheTaskWindowHoldsItsRecord) {
  test::run_app({}, [](App& app) {
    auto* screen = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIN));
    ASSERT_TRUE(zemk_vobj_is_valid(screen));
    EXPECT_EQ(screen->kind, WK_SCREEN);
    EXPECT_EQ(screen->client, WinQueryDesktopWindow(0, 0));
    ASSERT_TRUE(zemk_vobj_is_valid(app.task()));
    EXPECT_EQ(app.task()->kind, WK_TASK);
    EXPECT_EQ(app.task()->parent, screen);
    // The link must hold both ways: the record names its client window, and that window's QWP_USER
    // pointer leads back to the same record.
    EXPECT_EQ(WinQueryWindowPtr(app.task()->client, QWP_USER), app.task());
    const auto utility = static_cast<HWND>(zempi_get_utility_hwnd());
    ASSERT_TRUE(WinIsWindow(0, utility));
    auto* record = static_cast<WINDOW>(WinQueryWindowPtr(utility, QWP_USER));
    ASSERT_TRUE(zemk_vobj_is_valid(record));
    EXPECT_EQ(record->kind, WK_UTILITY);
    EXPECT_EQ(WinQueryWindow(pm_obj_get_frame_hwnd(app.task()), QW_OWNER), utility);
    EXPECT_EQ(app.types(app.task()).at(0), E_CREATE);
  });
}

// A global, since the handler is a plain function and cannot capture. The test's body switches it
// between the two quits.
bool g_allow = false;

int32_t quitting_task(WINDOW window, EVENT* event) {
  // Permission is given from inside the query itself; without it the handler's return value of 0
  // leaves the quit refused.
  if (event->type == E_QUIT && event->data.quit.query && g_allow) zemk_app_allow_quit();
  return telling_task(window, event);
}

TEST(Quit, ARefusedQuitGoesOnAndAnAllowedOneIsConfirmedAndEndsWithExitCode0) {
  AppOptions options;
  options.task_handler = quitting_task;
  test::run_app(
      options,
      [](App& app) {
        WinPostMsg(0, WM_QUIT, nullptr, nullptr);
        app.pump();
        const std::vector<EVENT> quits = app.of(app.task(), E_QUIT);
        // Exactly one event: the refused query was not followed by a confirming E_QUIT with query
        // 0.
        ASSERT_EQ(quits.size(), 1u);
        EXPECT_TRUE(quits[0].data.quit.query);
        EXPECT_TRUE(zemk_vobj_is_valid(app.task())) << "the application goes on";
        g_allow = true;
        WinPostMsg(0, WM_QUIT, nullptr, nullptr);
        app.pump();
        // Reached only if the pump returns. The expected text shows the whole run: query 1
        // refused, query 1 allowed, query 0 as confirmation, then E_DESTROY.
        ADD_FAILURE() << "an allowed quit ends the application";
      },
      0, "E_QUIT query 1.*E_QUIT query 1.*E_QUIT query 0.*task: E_DESTROY");
}

BOOLEAN refuse_everything(void*) { return FALSE; }

TEST(Quit, AFilterThatRefusesEveryMessageStopsAllDispatchingTheQuitToo) {
  test::run_app({}, [](App& app) {
    app.pump();  // a refused WM_PAINT would come back for ever: nothing may be left to paint
    zemk_vobj_set_attr(nullptr, ATTR_PM_MSG_FILTER, reinterpret_cast<intptr_t>(refuse_everything));
    WinPostMsg(0, WM_QUIT, nullptr, nullptr);
    WinPostMsg(app.task()->client, WM_CLOSE, nullptr, nullptr);
    app.pump();
    // Nothing is pumped between removing the filter and the checks, so they see only what got
    // through while it was in place.
    zemk_vobj_set_attr(nullptr, ATTR_PM_MSG_FILTER, 0);
    EXPECT_TRUE(app.of(app.task(), E_QUIT).empty());
    EXPECT_TRUE(app.of(app.task(), E_CLOSE).empty());
  });
}

AppOptions without_task_window() {
  AppOptions options;
  options.attributes = {{ATTR_PM_NO_TASK_WIN, 1}};
  options.task_handler = telling_task;
  return options;
}

ULONG utility_entry_visibility() {
  SWCNTRL entry{};
  // WinQuerySwitchEntry returns 0 on success.
  EXPECT_EQ(WinQuerySwitchEntry(pm_utility_switch_handle(), &entry), 0u);
  return entry.uchVisibility;
}

TEST(NoTaskWindow, ThePseudoTaskGetsCreateAndTheScreenSizeBeforeTheLoopAndEndsWithItsDestruction) {
  test::run_app(
      without_task_window(),
      [](App& app) {
        WINDOW task = app.task();
        ASSERT_TRUE(zemk_vobj_is_valid(task));
        EXPECT_EQ(task->kind, WK_NOTASK);
        std::vector<EVENT_TYPE> first = app.types(task);
        ASSERT_GE(first.size(), 2u);
        // Later events may follow, so only the first two are compared. The size check above must
        // come first, as resize would pad a shorter list.
        first.resize(2);
        EXPECT_EQ(first, (std::vector<EVENT_TYPE>{E_CREATE, E_SIZE}));
        const EVENT size = app.of(task, E_SIZE).at(0);
        EXPECT_EQ(size.data.size.width, 1280);
        EXPECT_EQ(size.data.size.height, 1024);
        // Its timer runs on the utility window.
        WinPostMsg(static_cast<HWND>(zempi_get_utility_hwnd()), WM_TIMER, MPFROMSHORT(WINDOW_TIMER_ID),
                   nullptr);
        app.pump();
        ASSERT_EQ(app.of(task, E_TIMER).size(), 1u);
        EXPECT_EQ(app.of(task, E_TIMER)[0].data.timer.timer, reinterpret_cast<intptr_t>(task));
        // The process ends inside this call, so the next line runs only on failure.
        zemk_vobj_destroy(task);
        ADD_FAILURE() << "destroying the pseudo task object ends the application";
      },
      0, "task: E_DESTROY");
}

TEST(NoTaskWindow, TheUtilityWindowsSwitchEntryShowsExactlyWhileNoTopLevelWindowLives) {
  test::run_app(without_task_window(), [](App& app) {
    ASSERT_NE(pm_utility_switch_handle(), 0u);
    EXPECT_EQ(utility_entry_visibility(), static_cast<ULONG>(SWL_VISIBLE));
    SWCNTRL entry{};
    WinQuerySwitchEntry(pm_utility_switch_handle(), &entry);
    EXPECT_STREQ(entry.szSwtitle, "Harness at work");
    const ZEM_RECT where = {10, 10, 110, 210};
    WINDOW detached = zemk_win_create(W_DOC, &where, "Alone", 0, app.task(), 0, EVENT_MASK_ALL, nullptr, 0);
    ASSERT_TRUE(zemk_vobj_is_valid(detached));
    EXPECT_EQ(detached->kind, WK_DETDOC);
    // One living detached document is enough to hide the entry, and destroying it brings the entry
    // back.
    EXPECT_EQ(utility_entry_visibility(), static_cast<ULONG>(SWL_INVISIBLE));
    zemk_vobj_destroy(detached);
    EXPECT_EQ(utility_entry_visibility(), static_cast<ULONG>(SWL_VISIBLE));
  });
}

TEST(StartUp, AnApplicationNameOfAnyLengthNamesItsClasses) {
  AppOptions options;
  // 62 characters. Cut to 31, the name would lose the endings "task" and "doc" that tell the two
  // classes apart; with them it still fits the 128-byte buffer.
  options.app_name = "AnApplicationWhoseNameIsMuchLongerThanThirtyOneCharactersByFar";
  test::run_app(options, [](App& app) {
    const ZEM_RECT where = {10, 10, 60, 110};
    WINDOW doc = zemk_win_create(W_DOC, &where, "Doc", 0, app.task(), 0, EVENT_MASK_ALL, nullptr, 0);
    ASSERT_TRUE(zemk_vobj_is_valid(doc));
    char name[128] = "";
    WinQueryClassName(app.task()->client, sizeof name, name);
    EXPECT_STREQ(name, "AnApplicationWhoseNameIsMuchLongerThanThirtyOneCharactersByFartask");
    WinQueryClassName(doc->client, sizeof name, name);
    EXPECT_STREQ(name, "AnApplicationWhoseNameIsMuchLongerThanThirtyOneCharactersByFardoc");
  });
}

}  // namespace
}  // namespace zem
