// The harness of tests of the running system; see app_harness.h.
#include "tests/support/app_harness.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/app_run.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/testing.h"
#include "pm/win.h"
#include "zem/vobj.h"
#include "zem/zem_app.h"

namespace zem::test {

// Carries a test from run_app into the running application. start launches it, the first E_CREATE
// makes task_handler schedule the body, and body_window_proc runs the body from the main loop and
// ends the process. State sits in function-local statics because the callbacks are plain
// functions, and App names this struct a friend so that it can fill the private lists.
struct AppInternals {
  static constexpr ULONG kRunBody = WM_USER + 1;

  static App& app() {
    static App instance;
    return instance;
  }

  static AppOptions& options() {
    static AppOptions instance;
    return instance;
  }

  // Returns a reference to the stored function pointer, so run_app can assign through the call.
  static void (*&body())(App&) {
    static void (*instance)(App&) = nullptr;
    return instance;
  }

  // Stores a copy of the event, so the record does not depend on the caller's object.
  static BOOLEAN record(intptr_t, WINDOW window, EVENT* event) {
    app().events_.push_back({window, *event});
    return TRUE;
  }

  // The buffer is shared by all calls, so the result is returned as a string of its own. Clearing
  // the first byte gives an empty text when the query writes nothing.
  static std::string text_of(HWND hwnd) {
    static char text[65536];
    text[0] = 0;
    WinQueryWindowText(hwnd, sizeof text, text);
    return text;
  }

  static SeenBox seen_box(HWND dialog) {
    SeenBox box{text_of(dialog), "", {}};
    const HENUM children = WinBeginEnumWindows(dialog);
    while (const HWND child = WinGetNextWindow(children)) {
      // Identifiers from FID_SYSMENU up belong to the frame's own controls, such as the title bar,
      // whose text is already in title.
      if (WinQueryWindowUShort(child, QWS_ID) >= FID_SYSMENU || !WinIsWindowVisible(child)) continue;
      char class_name[64] = "";
      WinQueryClassName(child, sizeof class_name, class_name);
      const std::string text = text_of(child);
      const ULONG kind = WinQueryWindowULong(child, QWL_STYLE) & SS_KIND_MASK;
      if (std::string(class_name) == "#5" && kind != SS_TEXT && kind != SS_GROUPBOX) continue;  // a picture
      if (std::string(class_name) == "#3") {
        box.buttons.push_back(text);
      } else if (!text.empty()) {
        // Puts a line break only between texts: "a" and "b" give "a\nb", and controls without text
        // add no blank line.
        box.text += box.text.empty() ? text : "\n" + text;
      }
    }
    WinEndEnumWindows(children);
    return box;
  }

  // A modal loop that nobody answers is closed as its close button closes it. One that will not close
  // fails the test rather than hang it.
  static void dismiss(HWND dialog, int tries) {
    if (tries <= 3 && pm_test_close(dialog)) return;
    ADD_FAILURE() << "a box or dialog that nobody answers does not close: " << text_of(dialog);
    // _Exit does not flush, so the failure message has to be written out first.
    std::fflush(stdout);
    std::_Exit(3);
  }

  // Called when the GUI thread would wait for input. It records a new modal window once, then runs
  // one scripted answer, or dismisses the window if none is left. The fourth idle call that finds
  // the same window unanswered fails the test.
  static void idle(void*) {
    static HWND last_seen = 0;
    static int tries = 0;
    const HWND modal = pm_test_modal_dialog();
    if (modal && modal != last_seen) {
      app().boxes_.push_back(seen_box(modal));
      last_seen = modal;
      tries = 0;
    }
    auto& answers = app().idle_;
    if (answers.empty()) {
      if (modal) dismiss(modal, ++tries);
      return;
    }
    // Taken out of the list before it runs, because an answer may open another modal loop that
    // comes back here, or add answers that move the vector's elements.
    const std::function<void()> answer = std::move(answers.front());
    answers.erase(answers.begin());
    answer();
  }

  // Once start-up is over, the main loop dispatches the message that runs the body.
  static MRESULT body_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message != kRunBody) return WinDefWindowProc(hwnd, message, mp1, mp2);
    // The recorder lives only while the body runs, and the pointer to it is cleared before it
    // goes. Without record_reports the pointer stays null, so such a body must not call reports().
    if (options().record_reports) {
      Reports reports;
      app().reports_ = &reports;
      if (body()) body()(app());
      app().reports_ = nullptr;
    } else if (body()) {
      body()(app());
    }
    std::fflush(stdout);
    zemv_app_destroy();
    std::exit(0);  // there was no task object to end
  }

  static void schedule_body() {
    const auto hab = static_cast<HAB>(zemk_vobj_get_attr(nullptr, ATTR_PM_HAB));
    WinRegisterClass(hab, "ZemHarnessBody", body_window_proc, 0, 0);
    const HWND window =
        WinCreateWindow(HWND_OBJECT, "ZemHarnessBody", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    // Posted rather than sent, so the body waits until the main loop takes the message instead of
    // running inside the E_CREATE handler.
    WinPostMsg(window, kRunBody, nullptr, nullptr);
  }

  // Schedules the body on the first E_CREATE only. Every event, that one included, still reaches
  // the test's own handler.
  static int32_t task_handler(WINDOW window, EVENT* event) {
    static bool scheduled = false;
    if (!scheduled && event->type == E_CREATE) {
      scheduled = true;
      pm_test_set_idle(idle, nullptr);  // the display is up by now
      schedule_body();
    }
    return options().task_handler ? options().task_handler(window, event) : 0;
  }

  // A failed expectation decides the exit code, whichever way the application ends.
  static void exit_with_failures() {
    // Runs as an exit handler, where calling exit again is not allowed; _Exit replaces the pending
    // code with 3.
    if (::testing::Test::HasFailure()) std::_Exit(3);
  }

  [[noreturn]] static void start() {
    // Exit handlers run in reverse order, so being registered before start-up lets this one see
    // failures from handlers added later.
    std::atexit(exit_with_failures);
    const AppOptions& o = options();
    if (o.prepare) o.prepare();
    for (const auto& [id, value] : o.attributes) zemk_vobj_set_attr(nullptr, id, value);
    // Set after the test's own attributes, so the recording hook wins over one given there.
    zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK, reinterpret_cast<intptr_t>(record));
    // Static, so that the pointers in argv stay good for as long as the application runs. argv is
    // filled only once words is complete, since a growing vector would move its strings.
    static std::vector<std::string> words;
    static std::vector<char*> argv;
    words.assign(1, "harness");
    words.insert(words.end(), o.arguments.begin(), o.arguments.end());
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // The closing null is not counted: two arguments give argc 3 and four entries in argv.
    const int argc = static_cast<int>(words.size());
    APP_CONFIG config = {o.menu_bar, 0, 0, o.app_name, o.task_title};
    if (!o.callbacks && !o.version) {
      zem_app_run(argc, argv.data(), task_handler, &config, o.resources);
      // Reached only if zem_app_run returns. The codes 4 here and 5 below differ from the 3 of a
      // failed expectation.
      std::exit(4);
    }
    if (!app_install_resources(o.resources)) std::exit(5);
    // This path does not go through zem_app_run, so the default menu bar is filled in here.
    if (config.menu_bar == 0) config.menu_bar = RID_STANDARD_MENU_BAR;
    zemk_app_dllmain(argc, argv.data(), o.callbacks ? o.callbacks : &kAppCallbacks,
                     o.version ? o.version : &kAppVersion, 0, task_handler, &config);
  }
};

WINDOW App::task() const { return reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN)); }

void App::pump() const { zemk_app_process_pending_events(); }

std::vector<EVENT_TYPE> App::types(WINDOW window) const {
  std::vector<EVENT_TYPE> out;
  for (const SeenEvent& e : events_) {
    if (e.window == window) out.push_back(e.event.type);
  }
  return out;
}

// Gives copies in order of delivery, which stay valid after clear_events.
std::vector<EVENT> App::of(WINDOW window, EVENT_TYPE type) const {
  std::vector<EVENT> out;
  for (const SeenEvent& e : events_) {
    if (e.window == window && e.event.type == type) out.push_back(e.event);
  }
  return out;
}

void run_app(const AppOptions& options, void (*body)(App& app), int exit_code, const char* stderr_pattern) {
  // In this style the child starts the test program anew and runs the test up to the EXPECT_EXIT,
  // so the options and the body are set again there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  AppInternals::options() = options;
  AppInternals::body() = body;
  // start does not return, so the check below is not reached in this case.
  if (std::getenv("ZEM_HARNESS_INLINE")) AppInternals::start();  // for debugging one test: see the header
  EXPECT_EXIT(AppInternals::start(), ::testing::ExitedWithCode(exit_code), stderr_pattern);
}

}  // namespace zem::test
