// The beep, the escape call and the top object of the focus.
#include "pm/testing.h"
#include "support/reports.h"
#include "window/misc/error_hook.h"
#include "window/window_support.h"
#include "zem/app.h"
#include "zem/scr.h"

namespace zem {
namespace {

using test::Records;
using test::ScopedAttr;

// Checks three calls that need little or no window setup. One sounds the alarm, one answers escape
// codes, and one climbs from the focus window to its top object. Records and attributes are scoped
// to a test, while the focus is cleared by hand.
TEST(KernelCalls, TheBeepSoundsAWarningAlarm) {
  test::pm_join();
  const ULONG before = pm_test_alarm_count();
  EXPECT_TRUE(zemk_scr_beep());
  EXPECT_EQ(pm_test_alarm_count(), before + 1);
}

TEST(KernelCalls, OnlyThePageMetricsEscapeIsKnownAndNeedsAPrinter) {
  test::Reports log;
  int32_t width = -7;
  EXPECT_FALSE(zemk_app_escape(ESCAPE_PAGE_METRICS, nullptr, &width, nullptr, nullptr, nullptr));
  EXPECT_TRUE(log.empty());
  // A null printer alone fails quietly, but an unknown code is also reported.
  EXPECT_FALSE(zemk_app_escape(5002, nullptr, &width));
  EXPECT_EQ(log.reports(), (std::vector<test::SeenReport>{{0x122000A, SEV_ERROR, "pmisc", 141}}));
  EXPECT_EQ(width, -7) << "an unknown code writes nothing";
}

TEST(KernelCalls, TheFocusTopObjectStopsBelowTheScreenOrANonDrawingTask) {
  Records records;
  WINDOW screen = records.make(WK_SCREEN, W_SCREEN);
  WINDOW task = records.make(WK_TASK, W_TASK, screen);
  WINDOW doc = records.make(WK_DOC, W_DOC, task);
  WINDOW child = records.make(WK_CHILD, W_PLAIN, doc);
  const ScopedAttr screen_attr(ATTR_SCREEN_WIN, screen);
  const ScopedAttr task_attr(ATTR_TASK_WIN, task);
  test::focus_on(nullptr);
  EXPECT_EQ(pm_focus_top_object(), nullptr);
  test::focus_on(child);
  EXPECT_EQ(pm_focus_top_object(), doc);
  {
    // With this attribute at 1 the climb no longer stops below the task, so child, doc, task ends
    // at task.
    const ScopedAttr drawing(ATTR_PM_TASK_DRAWABLE, 1);
    EXPECT_EQ(pm_focus_top_object(), task);
  }
  test::focus_on(nullptr);
}

}  // namespace
}  // namespace zem
