// What becomes of a report that the application does not take: its box, the application's hook, the
// deferral during repaints and the last resort. Each test runs on a thread of its own, whose error
// count and deferral budget start afresh.
#include <algorithm>
#include <cstring>

#include "core/base/report.h"
#include "support.h"
#include "zem/vobj.h"

namespace zem {
namespace {

using test::on_new_thread;
using test::Repaint;
using test::TaskObject;
using test::until_the_end;

// Captures what the boxes show. A box on the memory display with no script prints its text to stderr;
// the tests look for the texts that the handler composes, never for how the box frames them.
class Shown {
 public:
  // Google Test allows one stderr capture at a time, so two of these must not overlap; tests that
  // need two put each in a block of its own.
  Shown() { ::testing::internal::CaptureStderr(); }
  // The first call ends the capture and keeps the text, and later calls return that same text.
  // Whatever is printed after the first call is not in it, so call this once the boxes of interest
  // have been shown.
  std::string text() {
    if (!done_) {
      text_ = ::testing::internal::GetCapturedStderr();
      done_ = true;
    }
    return text_;
  }
  // Ends a capture that nobody read, so that the next one can start.
  ~Shown() { text(); }

 private:
  std::string text_;
  bool done_ = false;
};

// Whether every one of texts stands in haystack, each after the one before.
bool in_order(const std::string& haystack, std::initializer_list<std::string> texts) {
  // The search resumes behind each match, so a text listed twice must occur twice: "a", "a" is
  // found in "aba", at 0 and 2, but "b", "b" is not.
  size_t at = 0;
  for (const std::string& text : texts) {
    at = haystack.find(text, at);
    if (at == std::string::npos) return false;
    at += text.size();
  }
  return true;
}

size_t count_of(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  // Moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

// Lets the callbacks given to TaskObject read the capture. They capture nothing and are created
// before the Shown, a local of the test's thread, so each test sets this before the dispatch that
// ends the application.
Shown* g_shown = nullptr;

TEST(DefaultHandlerThreadTest, BoxShowsTheFourLinesAndEndsTheApplicationOnFatal) {
  until_the_end(
      [] {
        on_new_thread([] {
          errmsg_activate();
          zemv_errfrm_mark_API("zemv_win_create");
          // The last dispatch does not come back, so the checks on the output stand in this
          // callback, which runs as the application ends.
          TaskObject task([] {
            EXPECT_TRUE(
                in_order(g_shown->text(),
                         {"ERROR: Failed to allocate heap memory\n"
                          "Category: Correctly requested operation failed (Failed to allocate memory)\n"
                          "Function: zemv_win_create \n"
                          "File:     vtest line: 42\n",
                          "WARNING: NULL Font handle\n"
                          "Category: Invalid argument (NULL handle)\n"
                          "Function: zemv_win_create \n"
                          "File:     vtest line: 43\n",
                          "FATAL ERROR: MSG 0x003477f0 [CAT 3/4 STD 30704 ]\n"
                          "Category: ZEM release 3 assert (Signaled assert4)\n"
                          "Function: zemv_win_create \n"
                          "File:     pval line: 290\n"}))
                << g_shown->text();
          });
          Shown shown;
          g_shown = &shown;
          zemv_errmsg_dispatch(0, SEV_ERROR, kNoHeapMemory, "vtest", 42);
          zemv_errmsg_dispatch(0, SEV_WARNING, kNullFont, "vtest", 43);
          // Neither the error nor the warning may have ended the application; only the fatal
          // message below does.
          EXPECT_EQ(task.ends(), 0);
          // The number has no text of its own, so the box takes it apart: in 0x003477F0 the digits
          // 3 and 4 give CAT 3/4, and 0x77F0 is 30704.
          zemv_errmsg_dispatch(0, SEV_FATAL, 0x3477F0, "pval", 290);  // ends the application
        });
      },
      0, "");
}

TEST(DefaultHandlerThreadTest, PercentSignsInTheBoxTextAreShownAsTheyStand) {
  on_new_thread([] {
    errmsg_activate();
    Shown shown;
    // Both the unit name and the message text hold conversions. Used as a pattern, either would be
    // changed or would read arguments that were never passed.
    zemv_errmsg_dispatch_s(0, SEV_WARNING, 0x320001, "v%s%n%d", 7, "100% %s%n done");
    EXPECT_NE(shown.text().find("WARNING: 100% %s%n done\n"), std::string::npos) << shown.text();
    EXPECT_NE(shown.text().find("File:     v%s%n%d line: 7\n"), std::string::npos) << shown.text();
  });
}

// The application's hook, which records and takes the message or passes it on.
test::Recorder* hook_recorder = nullptr;
BOOLEAN app_hook(ZEM_ERRMSG* msg, intptr_t) {
  // The hook's own data argument is not used; the recorder is reached through the global, which a
  // test must set before it installs the hook.
  return test::Recorder::handle(msg, reinterpret_cast<intptr_t>(hook_recorder));
}

// A hook that fails itself while it handles a message.
BOOLEAN failing_hook(ZEM_ERRMSG*, intptr_t) {
  // Dispatched from within the hook. This failure must go to the box without calling the hook
  // again, or each call would raise the next without end.
  zemv_errmsg_dispatch(0, SEV_WARNING, kBadSize, "vhook", 1);
  return TRUE;
}

TEST(DefaultHandlerThreadTest, ApplicationHookComesFirstAndItsOwnFailuresReachTheBox) {
  on_new_thread([] {
    errmsg_activate();
    test::Recorder taking(TRUE);
    hook_recorder = &taking;
    zemk_vobj_set_attr(nullptr, ATTR_ERRMSG_HOOK, reinterpret_cast<intptr_t>(app_hook));
    {
      Shown shown;
      zemv_errmsg_dispatch(0, SEV_ERROR, kBadValue, "vtest", 1);
      // Empty, because the hook returned TRUE and so took the message before any box was shown.
      EXPECT_EQ(shown.text(), "");
    }
    EXPECT_EQ(taking.ids(), std::vector<uint32_t>{kBadValue});
    zemk_vobj_set_attr(nullptr, ATTR_ERRMSG_HOOK, reinterpret_cast<intptr_t>(failing_hook));
    {
      Shown shown;
      zemv_errmsg_dispatch(0, SEV_ERROR, kBadValue, "vtest", 2);
      // Exactly once: the inner warning is shown, while the error that set it off is taken when
      // the hook returns TRUE.
      EXPECT_EQ(count_of(shown.text(), "WARNING: Bad size"), 1u) << shown.text();
      EXPECT_EQ(count_of(shown.text(), "ERROR: Bad value"), 0u);  // the hook took it after all
    }
    zemk_vobj_set_attr(nullptr, ATTR_ERRMSG_HOOK, 0);
  });
}

TEST(DefaultHandlerThreadTest, LastChanceEndsTheApplicationOnFatalAndDropsTheRest) {
  until_the_end(
      [] {
        on_new_thread([] {
          errmsg_activate();
          TaskObject task([] {
            EXPECT_EQ(
                count_of(g_shown->text(),
                         "System Error: FATAL ERROR within last chance error handler\nexiting application"),
                1u)
                << g_shown->text();
            EXPECT_EQ(count_of(g_shown->text(), "Bad value"), 0u);  // neither message itself is shown
          });
          Shown shown;
          g_shown = &shown;
          ZEM_ERRMSG warning;
          // Only fills in the message. It is then handed straight to the last chance handler, so
          // no other handler or hook has a part in the result.
          errmsg_build(&warning, 0, SEV_WARNING, kBadValue, "vtest", 1, nullptr);
          // Anything below fatal is taken without a word and without ending the application.
          EXPECT_TRUE(errmsg_last_chance_handler(&warning, 0));
          EXPECT_EQ(task.ends(), 0);
          ZEM_ERRMSG fatal;
          errmsg_build(&fatal, 0, SEV_FATAL, kBadValue, "vtest", 1, nullptr);
          errmsg_last_chance_handler(&fatal, 0);  // ends the application
        });
      },
      0, "");
}

TEST(DefaultHandlerThreadTest, WarningsDuringARepaintWaitForTheNextEventOldestFirst) {
  on_new_thread([] {
    errmsg_activate();
    Shown shown;
    {
      // The inner block ends the repaint before the flush, which stands for the next event that is
      // no repaint.
      Repaint repaint;
      for (int line = 1; line <= 3; ++line) zemv_errmsg_dispatch(0, SEV_WARNING, kBadValue, "vpaint", line);
    }
    errmsg_flush_deferred();
    const std::string text = shown.text();
    const size_t first = text.find("vpaint line: 1");
    const size_t second = text.find("vpaint line: 2");
    const size_t third = text.find("vpaint line: 3");
    // Only the third position needs this check: npos is the largest size_t, so a missing first or
    // second text fails the comparisons below, while a missing third would pass them.
    ASSERT_NE(third, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ(count_of(text, "WARNING: Bad value"), 3u);
  });
}

TEST(DefaultHandlerThreadTest, AFourthWarningDuringARepaintFindsNoRoomAndIsFatalAtOnce) {
  until_the_end(
      [] {
        on_new_thread([] {
          errmsg_activate();
          TaskObject task([] {
            const std::string text = g_shown->text();
            EXPECT_NE(text.find("FATAL ERROR: Bad value"), std::string::npos) << text;
            EXPECT_NE(text.find("vpaint line: 4"), std::string::npos) << text;
            EXPECT_EQ(count_of(text, "WARNING: Bad value"), 0u)
                << "the three wait for an event that is no repaint";
          });
          Shown shown;
          g_shown = &shown;
          // Stays alive to the end of the thread's work, so all four warnings arrive during one
          // repaint and nothing is shown in between.
          Repaint repaint;
          for (int line = 1; line <= 3; ++line)
            zemv_errmsg_dispatch(0, SEV_WARNING, kBadValue, "vpaint", line);
          zemv_errmsg_dispatch(0, SEV_WARNING, kBadValue, "vpaint", 4);  // no room: fatal at once, the end
        });
      },
      0, "");
}

TEST(DefaultHandlerThreadTest, SpentBudgetMakesTheNextRepaintMessagesFatal) {
  until_the_end(
      [] {
        on_new_thread([] {
          errmsg_activate();
          // Of five warnings, four were deferred and shown as warnings; the fifth was raised to
          // fatal and appears only under that heading.
          TaskObject task([] {
            EXPECT_EQ(count_of(g_shown->text(), "WARNING: Bad value"), 4u) << g_shown->text();
            // The fatal box, which nobody answers here, writes its caption and text.
            EXPECT_EQ(count_of(g_shown->text(), "System Error: FATAL ERROR: Bad value"), 1u)
                << g_shown->text();
          });
          Shown shown;
          g_shown = &shown;
          // Each call is a whole repaint with one warning, over when the lambda returns, so the
          // flushes below run outside any repaint.
          auto repaint_warning = [] {
            Repaint repaint;
            zemv_errmsg_dispatch(0, SEV_WARNING, kBadValue, "vpaint", 1);
          };
          // Every deferral adds 100 to the budget and a flush takes off just 1, however many
          // messages it shows: three deferrals and a flush leave 299, not 0. At 299 one more is
          // still accepted, at 398 none is.
          for (int i = 0; i < 3; ++i) repaint_warning();  // budget 300
          errmsg_flush_deferred();                        // 299: three shown
          repaint_warning();                              // queued, 399
          errmsg_flush_deferred();                        // 398: the fourth shown
          EXPECT_EQ(task.ends(), 0);
          repaint_warning();  // refused: fatal, the end
        });
      },
      0, "");
}

TEST(DefaultHandlerThreadTest, NoDeferAttributeShowsRepaintMessagesAtOnce) {
  on_new_thread([] {
    errmsg_activate();
    zemk_vobj_set_attr(nullptr, ATTR_ERRMSG_NO_DEFER, 1);
    Shown shown;
    {
      Repaint repaint;
      zemv_errmsg_dispatch(0, SEV_WARNING, kBadValue, "vpaint", 1);
      // Read while the repaint is still going on, which shows that the warning did not wait for
      // its end.
      EXPECT_NE(shown.text().find("WARNING: Bad value"), std::string::npos);
    }
    // The attribute is put back, so that later tests find deferral switched on.
    zemk_vobj_set_attr(nullptr, ATTR_ERRMSG_NO_DEFER, 0);
  });
}

TEST(DefaultHandlerThreadTest, DeferredMessageKeepsItsTextsAfterTheCallerLetsGo) {
  on_new_thread([] {
    errmsg_activate();
    Shown shown;
    {
      Repaint repaint;
      char caller_text[32];
      char caller_unit[16];
      std::strcpy(caller_text, "palette lost");
      std::strcpy(caller_unit, "vpalet");
      zemv_errmsg_dispatch_s(0, SEV_ERROR, 0x320002, caller_unit, 9, caller_text);
      zemv_errmsg_dispatch_s(0, SEV_WARNING, 0x320003, caller_unit, 10, caller_text);
      // The caller's buffers are reused while both messages still wait. The flush must show the
      // texts and the unit name as they were at the dispatch, so the queue needs copies of its
      // own.
      std::strcpy(caller_text, "overwritten");
      std::strcpy(caller_unit, "vgone");
    }
    errmsg_flush_deferred();
    EXPECT_TRUE(in_order(shown.text(), {"ERROR: palette lost\n", "WARNING: palette lost\n"})) << shown.text();
    EXPECT_EQ(count_of(shown.text(), "File:     vpalet line: "), 2u) << shown.text();
  });
}

// Like g_shown, these carry state from the thread's body to the callback that runs at the end;
// both are set before the last dispatch.
test::RecordingFrame* g_watch = nullptr;
size_t g_before = 0;

TEST(DefaultHandlerThreadTest, DeferredErrorCountsAgainWhenShown) {
  until_the_end(
      [] {
        on_new_thread([] {
          errmsg_activate();
          TaskObject task([] {
            const std::vector<uint32_t> after = g_watch->ids();
            // The eleventh error adds two entries: itself, and then the message that there are too
            // many.
            EXPECT_EQ(after.size(), g_before + 2);
            EXPECT_EQ(after.back(), kTooManyErrors);
          });
          // FALSE makes the frame pass on what it records, so the messages still reach the default
          // handling, where they are deferred or shown.
          test::RecordingFrame watch(FALSE);
          g_watch = &watch;
          Shown shown;
          for (int i = 0; i < 4; ++i)
            zemv_errmsg_dispatch(0, SEV_ERROR, kBadValue, "vcount", i);  // 4 counted
          {
            Repaint repaint;
            for (int i = 0; i < 3; ++i) zemv_errmsg_dispatch(0, SEV_ERROR, kBadValue, "vpaint", i);  // 7
          }
          // Showing a deferred error counts it a second time: 4 outright, 3 at their dispatch in
          // the repaint and 3 again here make 10. Ten are still allowed, as the check below shows,
          // and the next one ends the application.
          errmsg_flush_deferred();  // 10
          const std::vector<uint32_t> before = watch.ids();
          g_before = before.size();
          EXPECT_EQ(std::count(before.begin(), before.end(), kTooManyErrors), 0);
          zemv_errmsg_dispatch(0, SEV_ERROR, kBadValue, "vcount", 99);  // 11: too many, the end
        });
      },
      0, "");
}

}  // namespace
}  // namespace zem
