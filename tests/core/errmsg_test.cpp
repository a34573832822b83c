// Reports, error frames, API marks and handlers, as a handler of the application sees them.
#include <cstring>

#include "core/base/report.h"
#include "support.h"
#include "zem/mem.h"

namespace zem {
namespace {

using test::Recorder;
using test::RecordingFrame;

// Drives the reporting calls the way an application would: a test opens frames, pushes handlers or
// marks API names, dispatches a report and checks what the handlers recorded. The fixture
// activates reporting on the current thread before each test, while the thread and memory tests
// use plain suites because they need a thread or process of their own. A frame opened later lies
// inside those opened before it, so frames are closed in reverse order, and an outer
// RecordingFrame shows what the inner frame let through.
class ErrmsgTest : public ::testing::Test {
 protected:
  void SetUp() override { errmsg_activate(); }
};

constexpr const char* kUnitName = "vtest";

// Reports with object 0 and the fixed unit name, so a test varies little but the id. The severity
// stays at warning because errors count towards the limit that TenthErrorIsFollowedByTooManyErrors
// reaches.
void warn(uint32_t id, int line = 1) { zemv_errmsg_dispatch(0, SEV_WARNING, id, kUnitName, line); }

TEST_F(ErrmsgTest, SeverityZeroAndRecordOnlyIdsAreKeptButNotShown) {
  RecordingFrame frame;
  zemv_errmsg_dispatch(0, 0, 0x1250001, kUnitName, 5);
  EXPECT_EQ(zemv_errmsg_get_last_msg(), 0x1250001u);
  // The severity is a full error this time, so it is the id alone that keeps the report from the
  // handler.
  zemv_errmsg_dispatch(0, SEV_ERROR, 0x400001, kUnitName, 6);
  EXPECT_EQ(zemv_errmsg_get_last_msg(), 0x400001u);
  EXPECT_TRUE(frame.seen.empty());
}

TEST_F(ErrmsgTest, HandlerSeesWhatWasReported) {
  RecordingFrame frame;
  int window = 0;
  zemv_errmsg_dispatch(reinterpret_cast<intptr_t>(&window), SEV_ERROR, kNullWindow, kUnitName, 4711);
  ASSERT_EQ(frame.seen.size(), 1u);
  const test::Seen& seen = frame.seen[0];
  EXPECT_EQ(seen.id, kNullWindow);
  EXPECT_EQ(seen.severity, SEV_ERROR);
  EXPECT_EQ(seen.unit, kUnitName);
  EXPECT_EQ(seen.line, 4711);
  EXPECT_EQ(seen.text, "NULL Window handle");
  // No API name is marked here, so a fixed phrase stands in for the chain of names.
  EXPECT_EQ(seen.api, "ZEM Corvane internal call");
}

TEST(ErrmsgThreadTest, BeforeActivationEveryReportIsFatal) {
  // Activation belongs to a thread, and the main thread was activated by the fixture's tests, so
  // the state before activation needs a new thread.
  test::on_new_thread([] {
    {
      // The inner scope closes this frame before the second one opens, so each frame records one
      // warning: the first raised to fatal, the second as it was sent.
      RecordingFrame frame;
      warn(kBadValue);
      ASSERT_EQ(frame.seen.size(), 1u);
      EXPECT_EQ(frame.seen[0].severity, SEV_FATAL);
    }
    errmsg_activate();
    RecordingFrame frame;
    warn(kBadValue);
    EXPECT_EQ(frame.seen.at(0).severity, SEV_WARNING);
  });
}

TEST_F(ErrmsgTest, HandlerThatTakesAMessageHidesItFromLowerAndOuterHandlers) {
  RecordingFrame outer;
  ZEM_ERRFRAME frame;
  zemv_errfrm_init(&frame, 0, TRUE);
  // The handler pushed last is asked first. It returns FALSE and passes the message on, below
  // returns TRUE and takes it, and so the outer frame sees nothing.
  Recorder below(TRUE), passing(FALSE);
  zemv_errmsg_push_handler(Recorder::handle, reinterpret_cast<intptr_t>(&below));
  // A lambda without captures converts to a function pointer, which gives this entry a function
  // other than Recorder::handle. The pop further down looks its handler up by function and must
  // match the lower entry, not this one.
  zemv_errmsg_push_handler([](ZEM_ERRMSG* m, intptr_t d) { return Recorder::handle(m, d); },
                           reinterpret_cast<intptr_t>(&passing));
  warn(kBadValue);
  EXPECT_EQ(passing.ids(), std::vector<uint32_t>{kBadValue});
  EXPECT_EQ(below.ids(), std::vector<uint32_t>{kBadValue});
  EXPECT_TRUE(outer.seen.empty());
  // Popping the lower entry drops the lambda above it as well. The frame is then empty and can be
  // closed without a report, and the next warning reaches outer.
  zemv_errmsg_pop_handler(Recorder::handle);
  zemv_errfrm_destroy(&frame);
  warn(kBadSize);
  EXPECT_EQ(outer.ids(), std::vector<uint32_t>{kBadSize});
}

// Handlers that note their order of calls; each passes the message on.
std::vector<int> calls;
// Each N makes a separate function, so the handlers can be told apart both in calls and when one
// is popped by its function.
template <int N>
BOOLEAN note(ZEM_ERRMSG*, intptr_t) {
  calls.push_back(N);
  return FALSE;
}

TEST_F(ErrmsgTest, FourthHandlerGoesToTheHeapAndPoppingOneDropsThoseAboveIt) {
  RecordingFrame outer;
  {
    ZEM_ERRFRAME frame;
    zemv_errfrm_init(&frame, 0, TRUE);
    zemv_errmsg_push_handler(note<1>, 0);
    zemv_errmsg_push_handler(note<2>, 0);
    zemv_errmsg_push_handler(note<3>, 0);
    // Three handlers fit in the array inside the frame; the fourth makes handlers point elsewhere.
    EXPECT_EQ(frame.handlers, frame.inline_handlers);
    zemv_errmsg_push_handler(note<4>, 0);
    zemv_errmsg_push_handler(nullptr, 0);  // ignored
    EXPECT_NE(frame.handlers, frame.inline_handlers);
    calls.clear();
    warn(kBadValue);
    // The move out of the frame keeps the order: last pushed, first asked. Since each note returns
    // FALSE, the message runs down through all four and on to outer.
    EXPECT_EQ(calls, (std::vector<int>{4, 3, 2, 1}));
    // With 1, 2, 3 and 4 pushed, popping 2 takes 3 and 4 along and leaves just 1.
    zemv_errmsg_pop_handler(note<2>);
    calls.clear();
    warn(kBadValue);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    zemv_errmsg_push_handler(note<5>, 0);
    calls.clear();
    warn(kBadValue);
    EXPECT_EQ(calls, (std::vector<int>{5, 1}));
    // Empties the frame before it is closed; a handler left in it would be reported as
    // kFramesLeftHandlers.
    zemv_errmsg_pop_handler(note<1>);
    zemv_errfrm_destroy(&frame);
  }
  // One entry for each of the three warnings and nothing else, so the null push above went without
  // a report.
  EXPECT_EQ(outer.ids(), (std::vector<uint32_t>{kBadValue, kBadValue, kBadValue}));
}

TEST_F(ErrmsgTest, PoppingAHandlerOfAnOuterFrameIsReportedAndChangesNothing) {
  RecordingFrame outer;
  ZEM_ERRFRAME frame;
  zemv_errfrm_init(&frame, 0, TRUE);
  // The inner frame has no handlers, and the search does not go on into the outer frame. The
  // report about it does go outward and is the first of the two that outer counts.
  zemv_errmsg_pop_handler(Recorder::handle);
  zemv_errfrm_destroy(&frame);
  EXPECT_EQ(outer.ids(), std::vector<uint32_t>{kPopMissingHandler});
  warn(kBadValue);  // the outer handler is still there
  EXPECT_EQ(outer.seen.size(), 2u);
}

TEST_F(ErrmsgTest, MarksOfAllFramesFormTheChainInnermostFirst) {
  RecordingFrame outer;
  zemv_errfrm_mark_API("zemv_a");
  zemv_errfrm_mark_API("zemv_b");
  ZEM_ERRFRAME inner;
  zemv_errfrm_init(&inner, 0, TRUE);
  zemv_errfrm_mark_API("zemv_c");
  warn(kBadValue);
  // Marks run newest first within a frame and from the inner frame outward, and each name is
  // followed by a space, the last one too.
  EXPECT_EQ(outer.seen.at(0).api, "zemv_c zemv_b zemv_a ");
  // An unmark acts on the innermost open frame, so zemv_c has to go before inner is closed, and
  // the two outer marks after it.
  zemv_errfrm_unmark_API();
  zemv_errfrm_destroy(&inner);
  zemv_errfrm_unmark_API();
  zemv_errfrm_unmark_API();
  EXPECT_EQ(outer.seen.size(), 1u);  // balanced: nothing reported
}

TEST_F(ErrmsgTest, ChainStopsAtSixtyThreeCharactersButLetsShorterOuterMarksIn) {
  RecordingFrame outer;
  const std::string long_name(43, 'L');
  // The short mark goes into the outermost frame, so it is reached only if the chain carries on
  // past the mark that does not fit.
  zemv_errfrm_mark_API("short");
  ZEM_ERRFRAME middle;
  zemv_errfrm_init(&middle, 0, TRUE);
  zemv_errfrm_mark_API(long_name.c_str());
  ZEM_ERRFRAME inner;
  zemv_errfrm_init(&inner, 0, TRUE);
  const std::string inner_name(20, 'I');
  zemv_errfrm_mark_API(inner_name.c_str());
  // With its space the inner mark takes 21 characters, and 21 + 43 is 64, one over the limit of
  // 63. The short mark adds 6 and brings the chain to 27.
  warn(kBadValue);
  // 21 characters and 43 more do not fit: the middle frame's mark is skipped, "short" fits.
  EXPECT_EQ(outer.seen.at(0).api, inner_name + " short ");
  zemv_errfrm_unmark_API();
  zemv_errfrm_destroy(&inner);
  zemv_errfrm_unmark_API();
  zemv_errfrm_destroy(&middle);
  zemv_errfrm_unmark_API();
}

TEST_F(ErrmsgTest, MarkMisuseIsReported) {
  RecordingFrame outer;
  ZEM_ERRFRAME frame;
  zemv_errfrm_init(&frame, 0, TRUE);
  // A frame holds four marks. The fifth call reports kNoRoomForMark at once, which is why the
  // warning after it is entry 1 and not entry 0.
  for (const char* name : {"a", "b", "c", "d", "e"}) zemv_errfrm_mark_API(name);
  warn(kBadValue);
  EXPECT_EQ(outer.seen.at(1).api, "d c b a ");  // the fifth was refused
  // Five unmarks meet the four marks that were kept, so one of them finds nothing to remove and
  // reports kMarksOutOfSync.
  for (int i = 0; i < 5; ++i) zemv_errfrm_unmark_API();
  zemv_errfrm_destroy(&frame);
  EXPECT_EQ(outer.ids(), (std::vector<uint32_t>{kNoRoomForMark, kBadValue, kMarksOutOfSync}));
}

TEST_F(ErrmsgTest, ClosingAFrameThatHoldsAMarkOrHandlerIsReportedOutsideIt) {
  RecordingFrame outer;
  ZEM_ERRFRAME frame;
  zemv_errfrm_init(&frame, 0, TRUE);
  Recorder left_behind;
  zemv_errfrm_mark_API("zemv_left");
  zemv_errmsg_push_handler(Recorder::handle, reinterpret_cast<intptr_t>(&left_behind));
  zemv_errfrm_destroy(&frame);
  // The mark and the handler are reported separately, the mark first.
  EXPECT_EQ(outer.ids(), (std::vector<uint32_t>{kFramesLeftMark, kFramesLeftHandlers}));
  EXPECT_TRUE(left_behind.seen.empty());  // the frame was gone before the reports
}

// A handler that reports while it runs.
BOOLEAN reporting_handler(ZEM_ERRMSG*, intptr_t) {
  zemv_errmsg_push_handler(note<9>, 0);  // refused: the handler's own frame takes none
  warn(kBadSize);
  return TRUE;
}

TEST_F(ErrmsgTest, ReportFromInsideAHandlerReachesOnlyTheHandlersBelowIt) {
  RecordingFrame outer;
  ZEM_ERRFRAME frame;
  zemv_errfrm_init(&frame, 0, TRUE);
  Recorder below;
  zemv_errmsg_push_handler(Recorder::handle, reinterpret_cast<intptr_t>(&below));
  zemv_errmsg_push_handler(reporting_handler, 0);
  // The vector is shared by the tests of this file, so what an earlier one left has to go before
  // the check that it stays empty.
  calls.clear();
  warn(kBadValue);
  // The warning reaches reporting_handler first. Its refused push and its own warning go to below
  // as two reports, and its TRUE then takes kBadValue, which below therefore never sees.
  EXPECT_EQ(below.ids(), (std::vector<uint32_t>{kPushInHandler, kBadSize}));
  EXPECT_TRUE(calls.empty());
  zemv_errmsg_pop_handler(Recorder::handle);
  zemv_errfrm_destroy(&frame);
  EXPECT_TRUE(outer.seen.empty());
}

// Lets the checks, a lambda without captures, reach a frame that is local to another lambda. It is
// set before the first error is dispatched.
test::RecordingFrame* g_frame = nullptr;

TEST(ErrmsgThreadTest, TenthErrorIsFollowedByTooManyErrors) {
  test::until_the_end(
      [] {
        test::on_new_thread([] {
          errmsg_activate();
          test::TaskObject task([] {
            // Ten errors and the fatal report make eleven entries, with the fatal one at index 10.
            std::vector<uint32_t> expected(10, kBadValue);
            expected.push_back(kTooManyErrors);
            EXPECT_EQ(g_frame->ids(), expected);
            const test::Seen& fatal = g_frame->seen.at(10);
            EXPECT_EQ(fatal.severity, SEV_FATAL);
            EXPECT_EQ(fatal.unit, "vcount");
            EXPECT_EQ(fatal.line, 110);
          });
          test::RecordingFrame frame(FALSE);  // sees each message and lets the default handler count it
          g_frame = &frame;
          for (int i = 1; i <= 10; ++i) zemv_errmsg_dispatch(0, SEV_ERROR, kBadValue, "vcount", 100 + i);
        });
      },
      0, "FATAL ERROR: Too many errors encountered");
}

TEST_F(ErrmsgTest, AccessorsOfAnInvalidRecordGiveSafeValues) {
  // An empty record that was never built counts as invalid, and the accessors treat it just like a
  // null pointer.
  ZEM_ERRMSG copy{};
  for (ZEM_ERRMSG* bad : {static_cast<ZEM_ERRMSG*>(nullptr), &copy}) {
    EXPECT_EQ(zemv_errmsg_get_sev_id(bad), SEV_FATAL);
    EXPECT_EQ(zemv_errmsg_get_req_object(bad), 0);
    EXPECT_EQ(zemv_errmsg_get_tgt_object(bad), 0);
    EXPECT_EQ(zemv_errmsg_get_msg_id(bad), 0u);
    EXPECT_EQ(zemv_errmsg_get_code_line(bad), 0);
    EXPECT_STREQ(zemv_errmsg_get_code_file(bad), "");
    EXPECT_STREQ(zemv_errmsg_get_api_name(bad), "");
    EXPECT_STREQ(zemv_errmsg_get_sev_text(bad), "");
    EXPECT_STREQ(zemv_errmsg_get_cat_text(bad), "");
    EXPECT_STREQ(zemv_errmsg_get_msg_text(bad), "Invalid ZEM_ERRMSG object");
    // Filled beforehand, so handing back the untouched buffer would fail the comparison.
    char out[8] = "junk";
    EXPECT_STREQ(zemv_errmsg_get_text(bad, kBadValue, out, sizeof out), "");
  }
}

// Builds a valid record the way the dispatch does, for the accessors.
ZEM_ERRMSG built(uint32_t id, int32_t severity, const char* unit, const char* extra = nullptr) {
  ZEM_ERRMSG msg;
  errmsg_build(&msg, 0, severity, id, unit, 1, extra);
  return msg;
}

TEST_F(ErrmsgTest, AccessorsGiveTheTextsOfTheRecord) {
  struct Case {
    uint32_t id;
    int32_t severity;
    const char* sev;
    const char* cat;
  };
  for (const Case c :
       {Case{kNullObject, SEV_WARNING, "WARNING: ", "Invalid argument (NULL handle)"},
        Case{kNoHeapMemory, SEV_ERROR,
             "ERROR: ", "Correctly requested operation failed (Failed to allocate memory)"},
        Case{0x3477F0, SEV_FATAL, "FATAL ERROR: ", "ZEM release 3 assert (Signaled assert4)"}}) {
    ZEM_ERRMSG msg = built(c.id, c.severity, nullptr);
    EXPECT_STREQ(zemv_errmsg_get_sev_text(&msg), c.sev);
    EXPECT_STREQ(zemv_errmsg_get_cat_text(&msg), c.cat);
    // The records are built with a null unit, which reads back as this word.
    EXPECT_STREQ(zemv_errmsg_get_code_file(&msg), "unknown");
    ZEM_ERRMSG copy;
    errmsg_copy(&copy, &msg);
    EXPECT_EQ(zemv_errmsg_get_msg_id(&copy), c.id);  // a copy is valid in its own right
  }
  ZEM_ERRMSG msg = built(kBadValue, SEV_ERROR, kUnitName);
  char out[6];
  // The id passed in chooses the text, not the record's own kBadValue. The buffer has room for
  // five characters and the terminator, so "NULL Window handle" is cut after the space.
  EXPECT_STREQ(zemv_errmsg_get_text(&msg, kNullWindow, out, sizeof out), "NULL ");
}

TEST_F(ErrmsgTest, ExtraTextIsTheMessageOfAssertsAndIsDroppedWhenTooLong) {
  ZEM_ERRMSG assert_msg = built(0x320007, SEV_FATAL, kUnitName, "window list broken");
  EXPECT_STREQ(zemv_errmsg_get_msg_text(&assert_msg), "window list broken");
  // The text of kBadValue has no place for extra text, so the extra changes nothing here.
  ZEM_ERRMSG plain = built(kBadValue, SEV_ERROR, kUnitName, "unused");
  EXPECT_STREQ(zemv_errmsg_get_msg_text(&plain), "Bad value");
  const std::string long_extra(60, 'x');
  // Sixty characters are more than the record takes. The extra text is then left empty rather than
  // cut short.
  ZEM_ERRMSG too_long = built(kBadValue, SEV_ERROR, kUnitName, long_extra.c_str());
  EXPECT_STREQ(zemv_errmsg_get_msg_text(&too_long), "Bad value");
  EXPECT_STREQ(too_long.extra, "");
  ZEM_ERRMSG small = built(kBadValue, SEV_ERROR, kUnitName, reinterpret_cast<const char*>(7));
  EXPECT_STREQ(zemv_errmsg_get_msg_text(&small), "Bad value");  // an address below 256 is no text
}

// These three make up a complete set in which each allocation fails. It has to be complete,
// because a set with a null entry is reported and not installed.
void* no_memory(int32_t) { return nullptr; }
void* no_more_memory(void*, int32_t) { return nullptr; }
void free_nothing(void*) {}

TEST(ErrmsgMemoryTest, ReportsStillArriveWhenNoMemoryCanBeHad) {
  // Allocator functions can be installed once in a process, so this set must not reach the other
  // tests.
  test::in_own_process([] {
    MEM_FUNCTIONS empty_heap{no_memory, free_nothing, no_more_memory, no_memory};
    // Comes before anything else, since a first allocation would install the defaults and this set
    // would then be ignored.
    zemv_mem_set_functions(&empty_heap);
    errmsg_activate();
    RecordingFrame outer;
    ZEM_ERRFRAME frame;
    zemv_errfrm_init(&frame, 0, TRUE);
    zemv_errmsg_push_handler(note<1>, 0);
    zemv_errmsg_push_handler(note<2>, 0);
    zemv_errmsg_push_handler(note<3>, 0);
    zemv_errmsg_push_handler(note<4>, 0);  // needs the heap: not pushed
    calls.clear();
    warn(kNoHeapMemory);
    // The three handlers kept inside the frame still run; only the fourth, which needed memory, is
    // absent.
    EXPECT_EQ(calls, (std::vector<int>{3, 2, 1}));
    zemv_errmsg_pop_handler(note<1>);
    zemv_errfrm_destroy(&frame);
    // The single entry is the warning sent above, so the failed push made no report of its own.
    EXPECT_EQ(outer.ids(), std::vector<uint32_t>{kNoHeapMemory});
    EXPECT_EQ(outer.seen[0].text, "Failed to allocate heap memory");
  });
}

}  // namespace
}  // namespace zem
