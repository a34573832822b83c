// The delivery of events: masks, the event hook with its data, the error frame on the window, the
// current event and font, the update depth, help redirection, deferred messages, the first event of
// the process, the old font mode, and handlers that destroy their window.
#include <cstring>

#include "core/base/report.h"
#include "core/support.h"
#include "support/reports.h"
#include "window/window_support.h"
#include "zem/dwin.h"
#include "zem/font.h"

namespace zem {
namespace {

using test::Records;

// What handlers and hooks saw.
struct Calls {
  std::vector<std::pair<WINDOW, EVENT_TYPE>> handled;
  std::vector<EVENT_TYPE> hooked;
  intptr_t hook_data = 0;
  intptr_t frame_object_in_hook = 0;
  intptr_t frame_object_in_handler = 0;
  BOOLEAN updating = FALSE;
  EVENT help{};
  ZEM_FONT* current_font = nullptr;
};
// Handlers and hooks are plain functions without a fixture to write to, so they leave what they
// saw here. The fixture clears it before each of its tests.
Calls g_calls;

// Gives the object of the error frame now open on this thread, which shows for which window the
// delivery opened it.
intptr_t current_frame_object() { return errmsg_thread_state()->current_frame->object; }

int32_t recording_handler(WINDOW window, EVENT* event) {
  g_calls.handled.emplace_back(window, event->type);
  g_calls.frame_object_in_handler = current_frame_object();
  g_calls.updating = zemv_app_is_update_in_progress();
  g_calls.current_font = zemv_win_get_curr_fntid();
  // The whole event is copied because a redirected request carries other values than the one that
  // was sent, and the pointer is of use only during the call.
  if (event->type == E_HELP) g_calls.help = *event;
  EXPECT_EQ(zemv_win_get_curr_event(), event);
  // Results start at 40, so they cannot be mistaken for the -1 of an event that was not delivered,
  // and they differ by event type.
  return 40 + event->type;
}

// What recording_hook answers: TRUE lets the event go on to the handler, FALSE drops it.
BOOLEAN g_hook_answer = TRUE;
BOOLEAN recording_hook(intptr_t data, WINDOW, EVENT* event) {
  g_calls.hooked.push_back(event->type);
  g_calls.hook_data = data;
  g_calls.frame_object_in_hook = current_frame_object();
  return g_hook_answer;
}

class Delivery : public testing::Test {
 protected:
  void SetUp() override { g_calls = {}; }
  // The hook and its data are set on the null object and not on a window, so they outlive the
  // test's records. Left in place, they would also run for the events of later tests.
  void TearDown() override {
    zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK, 0);
    zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK_DATA, 0);
    g_hook_answer = TRUE;
  }
  // All fields but the type are zero, which for E_HELP would mean a request without a topic.
  int32_t send(WINDOW window, EVENT_TYPE type) {
    EVENT event{};
    event.type = type;
    return zemk_win_dispatch_event(window, &event);
  }
  Records records_;
  zem::test::Reports log_;
};

TEST_F(Delivery, TheMaskDecidesWhichEventsReachTheHandler) {
  // The last argument is the event mask, which here lets E_CLOSE alone through.
  WINDOW doc = records_.make(WK_DOC, W_DOC, nullptr, recording_handler, EVENT_MASK(E_CLOSE));
  zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK, reinterpret_cast<intptr_t>(recording_hook));
  EXPECT_EQ(send(doc, E_CLOSE), 40 + E_CLOSE);
  EXPECT_EQ(send(doc, E_CHAR), -1);
  EXPECT_EQ(g_calls.handled.size(), 1u);
  // The hook was not asked about E_CHAR: the mask is tested before the hook is called.
  EXPECT_EQ(g_calls.hooked, std::vector<EVENT_TYPE>{E_CLOSE});
  WINDOW silent = records_.make(WK_DOC, W_DOC, nullptr, nullptr);
  EXPECT_EQ(send(silent, E_CLOSE), -1);
  EXPECT_EQ(g_calls.hooked.size(), 1u);  // no handler: nothing is asked
}

TEST_F(Delivery, AfterEDestroyNothingMoreReachesTheHandler) {
  WINDOW doc = records_.make(WK_DOC, W_DOC, nullptr, recording_handler);
  EXPECT_EQ(send(doc, E_DESTROY), 40 + E_DESTROY);
  // Delivering E_DESTROY clears the mask, and it is the empty mask that stops the E_CLOSE below.
  EXPECT_EQ(zemk_win_get_event_mask(doc), 0u);
  EXPECT_EQ(send(doc, E_CLOSE), -1);
  EXPECT_EQ(g_calls.handled.size(), 1u);
}

TEST_F(Delivery, TheHookGetsItsDataInsideTheFrameOfTheWindowAndMayDropTheEvent) {
  WINDOW doc = records_.make(WK_DOC, W_DOC, nullptr, recording_handler);
  zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK, reinterpret_cast<intptr_t>(recording_hook));
  zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK_DATA, reinterpret_cast<intptr_t>(&g_calls));
  EXPECT_EQ(send(doc, E_CLOSE), 40 + E_CLOSE);
  EXPECT_EQ(g_calls.hook_data, reinterpret_cast<intptr_t>(&g_calls));
  // The frame is already open when the hook runs, so an error raised in a hook is tied to the
  // window just like one raised in the handler.
  EXPECT_EQ(g_calls.frame_object_in_hook, reinterpret_cast<intptr_t>(doc));
  EXPECT_EQ(g_calls.frame_object_in_handler, reinterpret_cast<intptr_t>(doc));
  g_hook_answer = FALSE;
  EXPECT_EQ(send(doc, E_CLOSE), -1);
  // The hook has now seen two events and the handler still one, and the dropped event gives -1
  // like a masked one.
  EXPECT_EQ(g_calls.handled.size(), 1u);
  EXPECT_EQ(g_calls.hooked.size(), 2u);
}

// Counts a message through the pointer in its data and returns TRUE, which takes the message so
// that it does not reach the log.
BOOLEAN took_it(ZEM_ERRMSG*, intptr_t data) {
  ++*reinterpret_cast<int*>(data);
  return TRUE;
}
int g_taken = 0;
// Leaves its error handler pushed on purpose. The delivery has to remove it when it closes the
// frame around this call.
int32_t pushing_handler(WINDOW, EVENT*) {
  zemv_errmsg_push_handler(took_it, reinterpret_cast<intptr_t>(&g_taken));
  zemv_errmsg_dispatch(0, SEV_WARNING, kBadValue, "vtest", 1);
  return 0;
}

TEST_F(Delivery, HandlersPushedByAHandlerEndWithTheEvent) {
  WINDOW doc = records_.make(WK_DOC, W_DOC, nullptr, pushing_handler);
  g_taken = 0;
  send(doc, E_CLOSE);
  EXPECT_EQ(g_taken, 1);
  zemv_errmsg_dispatch(0, SEV_WARNING, kBadValue, "vtest", 2);
  EXPECT_EQ(g_taken, 1);
  // The warning raised inside the handler went to took_it and is not in the log. The log holds the
  // report about the handler left behind, then the second warning, which took_it no longer
  // receives.
  ASSERT_EQ(log_.seen.size(), 2u);  // closing a frame that still holds handlers is reported
  EXPECT_EQ(log_.seen[0].id, kFramesLeftHandlers);
  EXPECT_EQ(log_.seen[1].id, kBadValue);
}

TEST_F(Delivery, AnUpdateCountsAsRunningForTheLengthOfItsHandlerOnly) {
  // The mask lets everything but E_UPDATE through. An update that is masked out must not leave the
  // update depth raised.
  WINDOW doc = records_.make(WK_DOC, W_DOC, nullptr, recording_handler, ~EVENT_MASK(E_UPDATE));
  send(doc, E_UPDATE);
  EXPECT_FALSE(zemv_app_is_update_in_progress());
  zemk_win_set_event_mask(doc, EVENT_MASK_ALL);
  send(doc, E_UPDATE);
  EXPECT_TRUE(g_calls.updating);
  EXPECT_FALSE(zemv_app_is_update_in_progress());
  send(doc, E_CLOSE);
  EXPECT_FALSE(g_calls.updating);
}

// A handler that reuses the event it was given for something else.
int32_t retyping_handler(WINDOW, EVENT* event) {
  // After this the event no longer says that it was an update, so the delivery has to remember the
  // type from before the call to lower the depth again.
  event->type = E_CLOSE;
  return 0;
}

TEST_F(Delivery, AnUpdateEndsWhateverItsHandlerWritesIntoTheEvent) {
  WINDOW doc = records_.make(WK_DOC, W_DOC, nullptr, retyping_handler);
  send(doc, E_UPDATE);
  EXPECT_FALSE(zemv_app_is_update_in_progress());
}

WINDOW g_inner_window = nullptr;
EVENT* g_outer_after = nullptr;
// On E_CLOSE it sends a second event to another window while its own is still being delivered,
// then notes which event is current. Other events go to the recording handler.
int32_t nesting_handler(WINDOW window, EVENT* event) {
  if (event->type == E_CLOSE) {
    EVENT inner{};
    inner.type = E_CHAR;
    zemk_win_dispatch_event(g_inner_window, &inner);
    g_outer_after = zemv_win_get_curr_event();
    return 0;
  }
  return recording_handler(window, event);
}

TEST_F(Delivery, DeliveriesNestEachWithItsOwnCurrentEvent) {
  WINDOW outer = records_.make(WK_DOC, W_DOC, nullptr, nesting_handler);
  g_inner_window = records_.make(WK_DOC, W_DOC, nullptr, recording_handler);
  EVENT close{};
  close.type = E_CLOSE;
  zemk_win_dispatch_event(outer, &close);
  // The inner delivery puts the outer event back as the current one, and the outer one puts back
  // null, so each restores what it found.
  EXPECT_EQ(g_outer_after, &close);
  EXPECT_EQ(zemv_win_get_curr_event(), nullptr);
  EXPECT_EQ(g_calls.handled.size(), 1u);
}

TEST_F(Delivery, TheCurrentFontIsTheFontOfTheEFontBeingDelivered) {
  WINDOW doc = records_.make(WK_DOC, W_DOC, nullptr, recording_handler);
  ZEM_FONT* font = zemv_font_create();
  EVENT event{};
  event.type = E_FONT;
  event.data.font.font = font;
  zemk_win_dispatch_event(doc, &event);
  EXPECT_EQ(g_calls.current_font, font);
  // The font is current for the length of the delivery alone; a later event of another type sees
  // null as well.
  EXPECT_EQ(zemv_win_get_curr_fntid(), nullptr);
  send(doc, E_CLOSE);
  EXPECT_EQ(g_calls.current_font, nullptr);
  zemv_font_destroy(font);
}

ZEM_FONT* g_answer = nullptr;
// The answer goes through the current font, not through the return value. The handler answers for
// whatever event it gets, so the test can also try it with E_CLOSE.
int32_t answering_handler(WINDOW, EVENT*) {
  zemv_win_set_curr_fntid(g_answer);
  return 0;
}

TEST_F(Delivery, AnEFontHandlerAnswersWithAnotherFontAndNoneOtherCan) {
  WINDOW doc = records_.make(WK_DOC, W_DOC, nullptr, answering_handler);
  ZEM_FONT* asked = zemv_font_create();
  g_answer = zemv_font_create();
  zemv_font_set_size(g_answer, 31);
  EVENT event{};
  event.type = E_FONT;
  event.data.font.font = asked;
  zemk_win_dispatch_event(doc, &event);
  // The font in the event takes over the answer's size of 31. It is a copy: setting the answer to
  // 8 further down leaves the asked font at 31.
  EXPECT_EQ(zemv_font_get_size(asked), 31);
  EXPECT_TRUE(log_.empty());
  zemv_font_set_size(g_answer, 8);
  // Two refused attempts, one in the handler of an event other than E_FONT and one outside any
  // delivery. Each gives a warning and leaves the asked font alone.
  send(doc, E_CLOSE);
  zemv_win_set_curr_fntid(g_answer);
  EXPECT_EQ(zemv_font_get_size(asked), 31);
  ASSERT_EQ(log_.seen.size(), 2u);
  EXPECT_EQ(log_.last().id, 0x22753Bu);
  EXPECT_EQ(log_.last().severity, SEV_WARNING);
  EXPECT_EQ(log_.last().unit, "vwin");
  EXPECT_EQ(log_.last().line, 226);
  zemv_font_destroy(asked);
  zemv_font_destroy(g_answer);
}

TEST_F(Delivery, HelpWithoutATopicGoesToTheTaskWhileAStandardDialogIsUp) {
  test::TaskObject task;  // its handler counts only E_DESTROY
  WINDOW task_record = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));
  // The task record gets the recording handler so that the redirected request can be seen.
  zemk_win_set_handler(task_record, recording_handler);
  WINDOW doc = records_.make(WK_DOC, W_DOC, nullptr, recording_handler);
  // A help id other than zero stands for a standard dialog being up. The call returns the id it
  // replaces, which is put back at the end.
  const int32_t before = set_current_help_id(77);
  EVENT help{};
  help.type = E_HELP;
  help.data.help.window = doc;
  help.data.help.command = 5;
  // With topic 0 the request goes to the task window: its window and command are cleared, its
  // topic becomes 77, and the error frame names the task record instead of the document.
  zemk_win_dispatch_event(doc, &help);
  ASSERT_EQ(g_calls.handled.size(), 1u);
  EXPECT_EQ(g_calls.handled[0].first, task_record);
  EXPECT_EQ(g_calls.help.data.help.window, nullptr);
  EXPECT_EQ(g_calls.help.data.help.command, 0);
  EXPECT_EQ(g_calls.help.data.help.topic, 77);
  EXPECT_EQ(g_calls.frame_object_in_handler, reinterpret_cast<intptr_t>(task_record));
  EVENT topical{};
  topical.type = E_HELP;
  topical.data.help.window = doc;
  // The request has a topic of its own, so it stays with the document and is passed on unchanged
  // although the id 77 is still set.
  topical.data.help.topic = 9;
  zemk_win_dispatch_event(doc, &topical);
  ASSERT_EQ(g_calls.handled.size(), 2u);
  EXPECT_EQ(g_calls.handled[1].first, doc);
  EXPECT_EQ(g_calls.help.data.help.window, doc);
  EXPECT_EQ(g_calls.help.data.help.topic, 9);
  zemk_win_set_event_mask(doc, ~EVENT_MASK(E_HELP));  // the mask of the window it was sent to counts
  // Built afresh so that it again has no topic and would be redirected if the mask let it through.
  help = {};
  help.type = E_HELP;
  EXPECT_EQ(zemk_win_dispatch_event(doc, &help), -1);
  EXPECT_EQ(g_calls.handled.size(), 2u);
  // The returned 77 also shows that the deliveries left the id as it was.
  EXPECT_EQ(set_current_help_id(before), 77);
}

Records* g_records = nullptr;
// Frees the record in the middle of its own delivery. The delivery may use nothing of the record
// after this returns, yet must still hand back the 12.
int32_t destroying_handler(WINDOW window, EVENT*) {
  g_records->free(window);
  return 12;
}
BOOLEAN destroying_hook(intptr_t, WINDOW window, EVENT*) {
  g_records->free(window);
  return TRUE;
}

TEST_F(Delivery, AHandlerThatDestroysItsWindowGivesItsResultAndNothingTouchesTheRecord) {
  g_records = &records_;
  WINDOW doc = records_.make(WK_DOC, W_DOC, nullptr, destroying_handler);
  WINDOW live = records_.make(WK_DOC, W_DOC, nullptr, recording_handler);
  send(live, E_CLOSE);
  EXPECT_EQ(send(doc, E_CLOSE), 12);
  EXPECT_FALSE(zemk_vobj_is_valid(doc));
}

TEST_F(Delivery, AHookThatDestroysTheWindowLeavesTheHandlerUncalled) {
  g_records = &records_;
  WINDOW doc = records_.make(WK_DOC, W_DOC, nullptr, recording_handler);
  zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK, reinterpret_cast<intptr_t>(destroying_hook));
  // The hook answers TRUE, so the event was not dropped by its answer. The delivery has to check
  // after the hook that the window still exists, and gives -1 when it does not.
  EXPECT_EQ(send(doc, E_CLOSE), -1);
  EXPECT_TRUE(g_calls.handled.empty());
}

TEST(DeliveryThreadTest, DeferredMessagesAreShownBeforeEveryEventButAnUpdate) {
  // Error state is kept per thread, so a new thread starts without frames or messages of earlier
  // tests. Error reporting is activated by hand because no event has done it here yet.
  test::on_new_thread([] {
    errmsg_activate();
    Records records;
    WINDOW doc = records.make(WK_DOC, W_DOC, nullptr, nullptr, 0);  // every event masked
    ::testing::internal::CaptureStderr();
    {
      // The warning is raised while a repaint counts as running, so it is held back instead of
      // shown, and stays held after the scope ends.
      test::Repaint repaint;
      zemv_errmsg_dispatch(0, SEV_WARNING, kBadValue, "vpaint", 1);
    }
    EVENT event{};
    event.type = E_UPDATE;
    zemk_win_dispatch_event(doc, &event);
    const std::string after_update = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    // The close event is masked and the window has no handler, so the result is -1, but the held
    // message appears all the same: showing it comes before the test of the mask.
    event.type = E_CLOSE;
    EXPECT_EQ(zemk_win_dispatch_event(doc, &event), -1);
    const std::string after_close = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(after_update, "");
    // The warning box, which nobody answers on the memory display, writes its caption (with no
    // application there is no name for it) and its text.
    EXPECT_NE(after_close.find("Error: WARNING: Bad value\nCategory: "), std::string::npos) << after_close;
  });
}

TEST(ApplicationUnit, DefaultToolsAreABlackPenAndAWhiteBrush) {
  DRAW_CTOOLS tools;
  // Filling the structure with 0x5A makes a field that the call fails to set stand out, where
  // zeroed memory could look right by chance.
  std::memset(&tools, 0x5A, sizeof tools);
  EXPECT_EQ(zemv_app_get_default_ctools(&tools), &tools);
  EXPECT_EQ(tools.pen.width, 1);
  EXPECT_EQ(tools.pen.pattern, PAT_SOLID);
  EXPECT_EQ(tools.pen.style, LINE_SOLID);
  EXPECT_EQ(tools.pen.color, ZEM_BLACK);
  EXPECT_EQ(tools.brush.pattern, PAT_SOLID);
  EXPECT_EQ(tools.brush.color, ZEM_WHITE);
  EXPECT_EQ(tools.mode, MODE_OVERPAINT);
  EXPECT_EQ(tools.fore_color, ZEM_BLACK);
  EXPECT_EQ(tools.back_color, ZEM_WHITE);
  EXPECT_EQ(tools.opaque_text, FALSE);
}

TEST(ApplicationUnit, DeferringNeedsAnUpdateAndNoNoDeferAttribute) {
  EXPECT_FALSE(zemv_app_proc_update());
  test::Repaint repaint;
  EXPECT_TRUE(zemv_app_proc_update());
  // 0x10000 has its low 16 bits clear, so it counts as 0 and deferring goes on.
  zemk_vobj_set_attr(nullptr, ATTR_ERRMSG_NO_DEFER, 0x10000);  // only the low 16 bits count
  EXPECT_TRUE(zemv_app_proc_update());
  zemk_vobj_set_attr(nullptr, ATTR_ERRMSG_NO_DEFER, 1);
  // The attribute turns off the deferring alone; the update itself is still reported as running.
  EXPECT_FALSE(zemv_app_proc_update());
  EXPECT_TRUE(zemv_app_is_update_in_progress());
  // The attribute is set on the null object and would otherwise still hold for later tests.
  zemk_vobj_set_attr(nullptr, ATTR_ERRMSG_NO_DEFER, 0);
}

// A way for the lambda given to the task object to reach the local log, as it captures nothing.
test::Reports* g_log = nullptr;

TEST(ApplicationUnit, EndingTheApplicationDestroysTheTaskObjectWhenThereIsOne) {
  test::until_the_end(
      [] {
        test::Reports log;
        g_log = &log;
        zemv_app_destroy();  // no task object: nothing to end, nothing reported
        test::TaskObject task([] { EXPECT_TRUE(g_log->empty()); });
        zemv_app_destroy();  // ends the application
      },
      0, "");
}

// The first event of a process, in processes of their own.

TEST(FirstEvent, ActivatesErrorReportingEvenWhenMasked) {
  // Activation happens once in a process, and other tests have already sent events, so this needs
  // a process that has seen none.
  test::in_own_process([] {
    test::Recorder recorder;
    ZEM_ERRFRAME frame;
    zemv_errfrm_init(&frame, 0, TRUE);
    zemv_errmsg_push_handler(test::Recorder::handle, reinterpret_cast<intptr_t>(&recorder));
    zemv_errmsg_dispatch(0, SEV_WARNING, kBadValue, "vtest", 1);
    Records records;
    WINDOW doc = records.make(WK_DOC, W_DOC, nullptr, nullptr, 0);
    EVENT event{};
    event.type = E_CLOSE;
    EXPECT_EQ(zemk_win_dispatch_event(doc, &event), -1);
    zemv_errmsg_dispatch(0, SEV_WARNING, kBadValue, "vtest", 2);
    ASSERT_EQ(recorder.seen.size(), 2u);
    // Both messages were sent as warnings. Before the first event a warning arrives as fatal, and
    // afterwards it keeps its severity, even though that event was masked and gave -1.
    EXPECT_EQ(recorder.seen[0].severity, SEV_FATAL);
    EXPECT_EQ(recorder.seen[1].severity, SEV_WARNING);
    // The handler goes before its frame, since closing a frame that still holds handlers is itself
    // reported.
    zemv_errmsg_pop_handler(test::Recorder::handle);
    zemv_errfrm_destroy(&frame);
  });
}

}  // namespace
}  // namespace zem
