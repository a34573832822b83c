// The standard boxes and dialogs in a running application: what each shows, what pressing its buttons
// gives, the help id while it is up, long texts, boxes asked for on another thread, and the fatal exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors/errors.h"
#include "pm/dialogs.h"
#include "pm/sync.h"
#include "pm/testing.h"
#include "pm/win.h"
#include "tests/support/app_harness.h"
#include "tests/support/temp_files.h"
#include "window/dialogs/modal.h"
#include "window/dialogs/standard_dialogs.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/debug.h"
#include "zem/dm.h"
#include "zem/errmsg.h"
#include "zem/vobj.h"

namespace zem {
namespace {

using test::App;
using test::AppOptions;
using test::SeenBox;
using Texts = std::vector<std::string>;

// Looks in whichever dialog is up at the moment of the call, so a result is good only from a step
// that runs while the dialog is still open.
HWND control(ULONG id) { return WinWindowFromID(pm_test_modal_dialog(), id); }

// PM gives the position relative to the parent with y growing upwards from the bottom edge. The
// SWP starts zeroed, so the numbers are defined even if the query fills nothing in.
SWP position(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  return swp;
}

// Clicks the middle of a control of the dialog that is up.
void press(ULONG id) {
  const HWND button = control(id);
  const SWP swp = position(button);
  // The point is relative to the button itself, so only its size matters: a button 80 by 24 is
  // clicked at 40, 12.
  pm_test_click(button, swp.cx / 2, swp.cy / 2, 1, 1);
}

// Ends the dialog without choosing a button. The tests below show what each makes of it: the ask
// dialog answers 2, the prompt leaves its buffer alone.
void close_dialog() { pm_test_close(pm_test_modal_dialog()); }

bool is_shown(ULONG id) { return WinIsWindowVisible(control(id)) != FALSE; }

TEST(MessageBoxes, EachShowsItsTextWholeUnderTheApplicationsNameWithAnOkButton) {
  test::run_app({}, [](App& app) {
    // Long enough to show up any shorter fixed limit between the post call and the box; the check
    // below compares the whole string.
    const std::string long_text(1500, 'x');
    zemv_dm_post_error_va("The file %s could not be read.", "report.txt");
    zemv_dm_post_warning_va("Value %d is %s", 7, "bad");
    zemv_dm_post_note_va("%s", "Saved.");
    zemv_dm_post_message_va("%s", long_text.c_str());
    // An ASSERT, because the checks after it index the first four boxes.
    ASSERT_EQ(app.boxes().size(), 4u);
    EXPECT_EQ(app.boxes()[0].title, "Harness");
    EXPECT_EQ(app.boxes()[0].text, "The file report.txt could not be read.");
    EXPECT_EQ(app.boxes()[0].buttons, Texts{"OK"});
    EXPECT_EQ(app.boxes()[1].text, "Value 7 is bad");
    EXPECT_EQ(app.boxes()[2].text, "Saved.");
    EXPECT_EQ(app.boxes()[3].text, long_text);
  });
}

// A snapshot taken inside the box's own modal loop and checked once the box has returned, when the
// live state has already changed back.
struct DuringBox {
  bool modal_is_box, task_enabled;
  APIRET leave;
};
DuringBox g_during;

TEST(MessageBoxes, WhileABoxIsUpItIsTheModalWindowTheTaskWindowIsDisabledAndTheCriticalSectionIsFree) {
  test::run_app({}, [](App& app) {
    // Queued before the box is posted, because the post call does not return until the box has
    // ended.
    app.on_idle([task = app.task()] {
      // Leaving a critical section that this thread does not hold is refused, and harmless.
      g_during = {pm_modal_get() == pm_test_modal_dialog(),
                  WinIsWindowEnabled(pm_obj_get_frame_hwnd(task)) != FALSE, DosExitCritSec()};
      // Comes after the snapshot: closing ends the state being measured, and it is also what lets
      // the post call below return.
      close_dialog();
    });
    zemv_dm_post_warning_va("%s", "Careful");
    EXPECT_TRUE(g_during.modal_is_box);
    EXPECT_FALSE(g_during.task_enabled);
    // ERROR_NOT_LOCKED means this thread held no critical section. Had the box been shown inside
    // one, the call would have succeeded, and the process's other threads would have stood still
    // while the user read the text.
    EXPECT_EQ(g_during.leave, static_cast<APIRET>(ERROR_NOT_LOCKED));
    EXPECT_EQ(pm_modal_get(), HWND{0});
    EXPECT_TRUE(WinIsWindowEnabled(pm_obj_get_frame_hwnd(app.task())));
    // Probes a second time, after the box: a section entered again on the way out and never left
    // would make this call succeed.
    EXPECT_EQ(DosExitCritSec(), static_cast<APIRET>(ERROR_NOT_LOCKED)) << "the box left it when it ended";
  });
}

// Each standard dialog sets its help id while it is up: a help request then reaches the task window
// with that topic. Afterwards help goes where it is addressed again.
struct HelpCase {
  const char* name;
  // Posts the dialog and comes back only when it has ended, so the step that closes it must be
  // queued first.
  void (*run)();
  int32_t help_id;
};

// At file scope because the prompt's lambda is stored as a plain function pointer and therefore
// cannot capture a buffer.
char g_answer[32] = "answer";

const HelpCase kHelpCases[] = {
    {"error", [] { zemv_dm_post_error_va("%s", "e"); }, HELP_ID_ERROR},
    {"warning", [] { zemv_dm_post_warning_va("%s", "w"); }, HELP_ID_WARNING},
    {"note", [] { zemv_dm_post_note_va("%s", "n"); }, HELP_ID_NOTE},
    {"message", [] { zemv_dm_post_message_va("%s", "m"); }, HELP_ID_MESSAGE},
    {"ask", [] { zemv_dm_post_ask_va("Yes", "No", nullptr, "%s", "a"); }, HELP_ID_ASK},
    {"prompt", [] { zemv_dm_post_string_prompt("p", g_answer, sizeof g_answer); }, HELP_ID_STRING_PROMPT},
    {"about", [] { zemv_dm_post_about_box(); }, HELP_ID_ABOUT_BOX},
};

// The event goes out with topic 0 and no window, so a topic other than 0 in the task's handler was
// put there while it was being dispatched.
void ask_for_help(WINDOW window) {
  EVENT help{};
  help.type = E_HELP;
  zemk_win_dispatch_event(window, &help);
}

TEST(StandardDialogs, EachSetsItsHelpIdWhileItIsUpAndPutsThePreviousOneBack) {
  test::run_app({}, [](App& app) {
    WINDOW task = app.task();
    for (const HelpCase& c : kHelpCases) {
      // Drops what earlier cases left behind, so that exactly one help event can be expected
      // below.
      app.clear_events();
      app.on_idle([task] {
        // Help has to be asked for before the dialog closes, because the help id lasts only as
        // long as the dialog.
        ask_for_help(task);
        close_dialog();
      });
      c.run();
      const std::vector<EVENT> helps = app.of(task, E_HELP);
      ASSERT_EQ(helps.size(), 1u) << c.name;
      EXPECT_EQ(helps[0].data.help.topic, c.help_id) << c.name;
      EXPECT_EQ(helps[0].data.help.window, nullptr) << c.name;
      app.clear_events();
      // The same request with no dialog up. Topic 0 shows that the previous id is back, and that
      // the next case does not start with this one's.
      ask_for_help(task);
      ASSERT_EQ(app.of(task, E_HELP).size(), 1u) << c.name;
      EXPECT_EQ(app.of(task, E_HELP)[0].data.help.topic, 0) << c.name;
    }
  });
}

// What the ask dialog shows for its three texts, which button is pressed and the answer it gives.
struct AskCase {
  // A null leaves that button out, but the later ones keep their index.
  const char* buttons[3];
  // The visible buttons in order, with the mnemonic mark each one ends up with.
  Texts shown;
  ULONG pressed;  // 0: the dialog is closed
  // The pressed button's index in buttons, not its place among the visible ones; closing the
  // dialog gives 2, even where there is no third button.
  int32_t answer;
};

// A text without a mark gets a tilde in front, while "&Save" and "~Keep" stay as they are. "OK" in
// the first place and "Cancel" in the third stay plain too, but with the places swapped they
// become "~Cancel" and "~OK". That row also shows the index rule: two buttons are visible, and
// pressing the right-hand one still answers 2.
const AskCase kAskCases[] = {
    {{"Yes", "No", nullptr}, {"~Yes", "~No"}, DM_ASK_BUTTON2, 1},
    {{"Yes", "No", nullptr}, {"~Yes", "~No"}, 0, 2},
    {{"OK", "Retry", "Cancel"}, {"OK", "~Retry", "Cancel"}, DM_ASK_BUTTON1, 0},
    {{"OK", "Retry", "Cancel"}, {"OK", "~Retry", "Cancel"}, DM_ASK_BUTTON3, 2},
    {{"&Save", "~Keep", "Cancel it"}, {"&Save", "~Keep", "~Cancel it"}, DM_ASK_BUTTON2, 1},
    {{"Cancel", nullptr, "OK"}, {"~Cancel", "~OK"}, DM_ASK_BUTTON3, 2},
    {{"Go", nullptr, nullptr}, {"~Go"}, DM_ASK_BUTTON1, 0},
};

const AskCase* g_ask = nullptr;

TEST(AskDialog, ShowsTheButtonsAskedForAndAnswersWithThePressedOne) {
  test::run_app({}, [](App& app) {
    for (const AskCase& c : kAskCases) {
      // Set before the dialog is posted, since the idle step reads it while the dialog is up.
      g_ask = &c;
      app.clear_boxes();
      // The count runs on over the cases, so each one compares with its own starting value: 4
      // before means 5 after.
      const int alarms = static_cast<int>(pm_test_alarm_count());
      app.on_idle([] {
        if (g_ask->pressed) {
          press(g_ask->pressed);
        } else {
          close_dialog();
        }
      });
      const int32_t answer =
          zemv_dm_post_ask_va(c.buttons[0], c.buttons[1], c.buttons[2], "Save %s?", "a.txt");
      EXPECT_EQ(answer, c.answer) << c.buttons[0];
      ASSERT_EQ(app.boxes().size(), 1u);
      EXPECT_EQ(app.boxes()[0].title, "Harness");
      EXPECT_EQ(app.boxes()[0].text, "Save a.txt?");
      EXPECT_EQ(app.boxes()[0].buttons, c.shown) << c.buttons[0];
      EXPECT_EQ(static_cast<int>(pm_test_alarm_count()), alarms + 1) << "the dialog sounds a note";
    }
  });
}

// Where the buttons stand once the dialog is up: the help button is always hidden, and takes the
// place of the buttons that are not wanted.
struct Places {
  // The four positions are relative to the same dialog, so they can be compared with each other.
  SWP first, second, third, help;
  bool second_shown, third_shown, help_shown;
};
Places g_places;

void note_places() {
  // The values follow the order of the fields in Places: four positions, then three flags. They
  // are read before the dialog closes, because its controls go with it.
  g_places = {position(control(DM_ASK_BUTTON1)),
              position(control(DM_ASK_BUTTON2)),
              position(control(DM_ASK_BUTTON3)),
              position(control(DM_ASK_HELP)),
              is_shown(DM_ASK_BUTTON2),
              is_shown(DM_ASK_BUTTON3),
              is_shown(DM_ASK_HELP)};
  close_dialog();
}

TEST(AskDialog, TheButtonsThatAreWantedStandSideBySideFromTheFirst) {
  test::run_app({}, [](App& app) {
    app.on_idle(note_places);
    zemv_dm_post_ask_va("Yes", "No", "Cancel", "%s", "three");
    // A copy, because the next dialog overwrites g_places; the three places measured here are the
    // yardstick for the two layouts that follow.
    const Places all = g_places;
    EXPECT_TRUE(all.second_shown && all.third_shown);
    EXPECT_FALSE(all.help_shown);
    EXPECT_LT(all.first.x, all.second.x);
    EXPECT_LT(all.second.x, all.third.x);
    EXPECT_EQ(all.first.y, all.third.y);

    // Each dialog needs its own queued step; the one queued above was used up by the first dialog.
    app.on_idle(note_places);
    zemv_dm_post_ask_va("Yes", "No", nullptr, "%s", "two");
    EXPECT_FALSE(g_places.third_shown);
    // Leaving out the third button moves neither of the others.
    EXPECT_EQ(g_places.second.x, all.second.x);
    EXPECT_EQ(g_places.help.x, all.third.x) << "the help button takes the third one's place";

    app.on_idle(note_places);
    zemv_dm_post_ask_va("Yes", nullptr, "Cancel", "%s", "first and third");
    EXPECT_FALSE(g_places.second_shown);
    EXPECT_TRUE(g_places.third_shown);
    EXPECT_EQ(g_places.third.x, all.second.x) << "the third button moves up beside the first";
    EXPECT_FALSE(g_places.help_shown);
  });
}

// The ask dialog's height, its message's height, the buttons' distance from the bottom and the
// icon's from the top.
struct AskLayout {
  LONG dialog, message, buttons_y, icon_from_top;
};
AskLayout g_layout;

// With y counted from the bottom, the icon's top edge is y + cy. In a dialog 200 high, an icon at
// y 150 that is 32 high lies 200 - 182 = 18 below the top.
void note_layout() {
  const SWP dialog = position(pm_test_modal_dialog());
  const SWP icon = position(control(DM_ASK_ANCHOR));
  g_layout = {dialog.cy, position(control(DM_ASK_MESSAGE)).cy, position(control(DM_ASK_BUTTON1)).y,
              dialog.cy - (icon.y + icon.cy)};
  close_dialog();
}

TEST(AskDialog, AMessageOfFiveLinesGrowsItByHalfTheMessageControlForEachLineAfterTwo) {
  test::run_app({}, [](App& app) {
    app.on_idle(note_layout);
    zemv_dm_post_ask_va("OK", nullptr, nullptr, "%s", "One line");
    // Kept as the base to measure from, before the second dialog overwrites g_layout.
    const AskLayout one = g_layout;
    app.on_idle(note_layout);
    zemv_dm_post_ask_va("OK", nullptr, nullptr, "%s", "1\n2\n3\n4\n5");
    const AskLayout five = g_layout;
    // The one-line message control has room for two lines, so a line adds half its height. Five
    // lines are three more than two: a control 40 high grows by 3 * 40 / 2 = 60, and the dialog by
    // the same amount.
    EXPECT_EQ(five.dialog - one.dialog, 3 * one.message / 2);
    EXPECT_EQ(five.message - one.message, 3 * one.message / 2);
    // Buttons at the same height from the bottom and an icon at the same distance from the top
    // mean that all the growth lies between them.
    EXPECT_EQ(five.buttons_y, one.buttons_y);
    EXPECT_EQ(five.icon_from_top, one.icon_from_top);
    ASSERT_EQ(app.boxes().size(), 2u);
    EXPECT_EQ(app.boxes()[1].text, "1\n2\n3\n4\n5");
  });
}

TEST(AskDialog, ALongButtonTextIsShownWholeOnAButtonWideEnoughForIt) {
  test::run_app({}, [](App& app) {
    const std::string text(150, 'k');
    app.on_idle(note_places);
    zemv_dm_post_ask_va(text.c_str(), "No", nullptr, "%s", "Long?");
    ASSERT_EQ(app.boxes().size(), 1u);
    EXPECT_EQ(app.boxes()[0].buttons, (Texts{"~" + text, "~No"}));
    // A loose lower bound of 600 pixels, so the check does not depend on the exact font.
    EXPECT_GT(g_places.first.cx, 150 * 4) << "150 characters need more than four pixels each";
    EXPECT_GE(g_places.second.x, g_places.first.x + g_places.first.cx) << "the next button moves along";
  });
}

TEST(StringPrompt, OkGivesTheTypedAnswerCancelGivesNullAndClosingKeepsTheDefault) {
  test::run_app({}, [](App& app) {
    // Serves both ways: it holds the default answer going in and the typed one coming out.
    char buffer[16] = "Untitled";
    app.on_idle([] {
      pm_test_type("Letter");  // the default answer is selected, so typing replaces it
    });
    // Steps run in the order they were queued, so the text is in the field before OK is pressed.
    app.on_idle([] { press(DM_PROMPT_OK); });
    // Compares pointers: the prompt returns the caller's own buffer. The text in it is checked
    // separately.
    EXPECT_EQ(zemv_dm_post_string_prompt("Name of the document:", buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "Letter");
    ASSERT_EQ(app.boxes().size(), 1u);
    EXPECT_EQ(app.boxes()[0].title, "Harness");
    EXPECT_EQ(app.boxes()[0].text, "Name of the document:\nUntitled");
    EXPECT_EQ(app.boxes()[0].buttons, (Texts{"OK", "Cancel"}));

    app.on_idle([] { pm_test_type("Other"); });
    app.on_idle([] { press(DM_PROMPT_CANCEL); });
    // After Cancel the typed "Other" is dropped, and the buffer still holds the answer from the
    // first prompt.
    EXPECT_EQ(zemv_dm_post_string_prompt("Name:", buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "Letter");

    app.on_idle([] { pm_test_type("Other"); });
    app.on_idle(close_dialog);
    // A non-null result does not prove that OK was pressed: closing also returns the buffer, with
    // its old text and without what was typed.
    EXPECT_EQ(zemv_dm_post_string_prompt("Name:", buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "Letter");
  });
}

TEST(StringPrompt, AnAnswerLongerThanTheBufferIsCutToIt) {
  test::run_app({}, [](App& app) {
    // Six bytes hold five characters and the NUL, so "Letters" comes back as "Lette".
    char buffer[6] = "";
    app.on_idle([] { pm_test_type("Letters"); });
    app.on_idle([] { press(DM_PROMPT_OK); });
    EXPECT_EQ(zemv_dm_post_string_prompt("Name:", buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "Lette");
  });
}

TEST(AboutBox, TheStandardOneShowsTheToolkitAndItsVersionUnderTheApplicationsName) {
  test::run_app({}, [](App& app) {
    app.on_idle([] { press(DID_OK); });
    zemv_dm_post_about_box();
    ASSERT_EQ(app.boxes().size(), 1u);
    EXPECT_EQ(app.boxes()[0].title, "Harness");
    // Searches for the phrase instead of comparing the whole text, which leaves the rest of the
    // box's wording free.
    EXPECT_NE(app.boxes()[0].text.find("Made with the ZEM toolkit"), std::string::npos)
        << app.boxes()[0].text;
    EXPECT_NE(app.boxes()[0].text.find("Version 4.3.0"), std::string::npos) << app.boxes()[0].text;
    EXPECT_EQ(app.boxes()[0].buttons, Texts{"OK"});
  });
}

// ---- Boxes asked for on another thread -------------------------------------------------------------

struct ThreadLog {
  TID gui = 0;
  // The reports that have returned, in order. The worker writes the list and the test reads it
  // after waiting for the thread, so the two do not use it at once.
  std::vector<std::string> done;
};
ThreadLog g_thread_log;

// The second argument is null because only the thread's own block is wanted, not the process's.
TID current_tid() {
  TIB* tib = nullptr;
  DosGetInfoBlocks(&tib, nullptr);
  return tib->tid;
}

void reporting_thread(void*) {
  // Comes before the thread's first report, as it does in fatal_thread.
  errmsg_activate();
  zemv_dm_post_warning_va("Page %d is empty", 3);
  // Reached only once the post call has returned, so the entry stands for a box that has come and
  // gone.
  g_thread_log.done.push_back("warning");
  zemv_errmsg_dispatch(0, SEV_ERROR, 0x1560002, "kprint", 77);  // "Write failed"
  g_thread_log.done.push_back("error");
}

TEST(OtherThreads, AThreadsBoxesAreShownByTheGuiThreadWhileTheThreadWaits) {
  test::run_app({}, [](App& app) {
    TID thread = 0;
    ASSERT_EQ(DosCreateThread(&thread, reporting_thread, nullptr, 0, 0), NO_ERROR);
    // The worker waits for its box while this thread waits for the worker. The boxes can appear
    // only because this wait goes on serving the GUI thread; one that simply blocked would leave
    // both waiting for ever.
    pm_wait_for_thread(thread);
    EXPECT_EQ(g_thread_log.done, (Texts{"warning", "error"})) << "each report waited for its box";
    // The harness sees only the modal loops of the GUI thread.
    ASSERT_EQ(app.boxes().size(), 2u);
    EXPECT_EQ(app.boxes()[0].text, "Page 3 is empty");
    // rfind with start position 0 is a test for a prefix; what follows "Category: " is not
    // compared.
    EXPECT_EQ(app.boxes()[1].text.rfind("ERROR: Write failed\nCategory: ", 0), 0u) << app.boxes()[1].text;
  });
}

void fatal_thread(void*) {
  errmsg_activate();
  zemv_dm_post_fatal_exit_va("%s", "The printer is gone");
  // Would add a line to stderr that the expected pattern has no room for, so a fatal exit that
  // returns fails the test.
  std::fputs("the fatal exit returned on its thread\n", stderr);
}

int32_t telling_task(WINDOW, EVENT* event) {
  if (event->type == E_DESTROY) {
    // Prints the thread so that the pattern can demand thread 1, although the fatal error came
    // from another one.
    std::fprintf(stderr, "task: E_DESTROY on thread %lu\n", static_cast<unsigned long>(current_tid()));
  }
  return 0;
}

TEST(OtherThreads, AFatalErrorOnAnotherThreadEndsTheApplicationFromTheGuiThread) {
  AppOptions options;
  options.task_handler = telling_task;
  // The last two arguments say how the process must end: its exit code and a pattern for what it
  // wrote to stderr.
  test::run_app(
      options,
      [](App&) {
        TID thread = 0;
        ASSERT_EQ(DosCreateThread(&thread, fatal_thread, nullptr, 0, 0), NO_ERROR);
        pm_wait_for_thread(thread);
        ADD_FAILURE() << "the application ends inside the wait";
      },
      0, "FATAL: The printer is gone\ntask: E_DESTROY on thread 1\n$");
}

// ---- The fatal exit --------------------------------------------------------------------------------

std::string trace_path() { return test::shared_temp_file("fatal_trace.txt"); }

// The attribute carries only a pointer to these characters, so the string has to outlive
// fatal_options; a local one would be gone before the application starts.
std::string g_trace_name;

// A file that cannot be opened reads as an empty string, which then fails the comparison with the
// expected trace.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The way from the task handler, which is given only a window and an event, to the recorded boxes.
// It is null until a test body sets it.
App* g_app = nullptr;

void fatal_hook() { std::fputs("fatal hook\n", stderr); }

int32_t showing_task(WINDOW, EVENT* event) {
  // The checks run from left to right, so back() is called only on a list that holds a box.
  if (event->type == E_DESTROY && g_app && !g_app->boxes().empty()) {
    const SeenBox& box = g_app->boxes().back();
    std::fprintf(stderr, "box: %s: %s %s\n", box.title.c_str(), box.text.c_str(), box.buttons.at(0).c_str());
  }
  return 0;
}

AppOptions fatal_options() {
  // Clears away a trace left by an earlier run before a fresh file is made.
  std::remove(trace_path().c_str());
  std::ofstream(trace_path()).put('\n');  // the trace is written only where its file exists
  // The attribute gets the name with a drive letter, while the streams in this file use the plain
  // path; both must lead to the same file for read_file to see the trace.
  g_trace_name = "C:" + trace_path();
  AppOptions options;
  options.task_handler = showing_task;
  options.record_reports = false;
  // Attribute values are integers, so the function and the string travel as intptr_t.
  options.attributes = {{ATTR_FATAL_HOOK, reinterpret_cast<intptr_t>(fatal_hook)},
                        {ATTR_DEBUG_FILE, reinterpret_cast<intptr_t>(g_trace_name.c_str())}};
  return options;
}

TEST(FatalExit, TheHookTheTraceAndStderrThenTheSystemErrorBoxAndTheTaskObjectsDestruction) {
  // The pattern is anchored at both ends, so it fixes the order (hook, message, box at E_DESTROY)
  // and fails on any additional line.
  test::run_app(
      fatal_options(),
      [](App& app) {
        // Set before the fatal call, which does not come back here: the handler needs it during
        // the destruction.
        g_app = &app;
        zemv_dm_post_fatal_exit_va("The end of %s", "everything");
        ADD_FAILURE() << "destroying the task object ends the application";
      },
      0, "^fatal hook\nFATAL: The end of everything\nbox: System Error: The end of everything OK\n$");
  // The newline the file was created with is not at its head, so the trace does not append to what
  // the file held before.
  EXPECT_EQ(read_file(trace_path()), "FATAL: The end of everything\n\n");
}

void count_alarms() {
  std::fprintf(stderr, "alarms: %lu\n", static_cast<unsigned long>(pm_test_alarm_count()));
}

TEST(FatalExit, AFatalErrorWhileTheFatalBoxIsUpBeepsSixTimesAndEndsTheProcessWithExitCode1) {
  test::run_app(
      fatal_options(),
      [](App& app) {
        // Registered first, since the next call does not return. Running at exit, it prints the
        // total after the last beep.
        std::atexit(count_alarms);
        // Runs inside the first fatal box's modal loop, which is how the second fatal error comes
        // to be raised within the first.
        app.on_idle([] { zemv_dm_post_fatal_exit_va("%s", "Worse"); });
        zemv_dm_post_fatal_exit_va("%s", "Bad");
      },
      1, "^fatal hook\nFATAL: Bad\nfatal hook\nRECURSIVE FATAL: Worse\nalarms: 6\n$");
  // Within one run the entries do add up: the recursive one stands after the first.
  EXPECT_EQ(read_file(trace_path()), "FATAL: Bad\n\nRECURSIVE FATAL: Worse\n\n");
}

}  // namespace
}  // namespace zem
