// The harness of tests of the running system; see app_harness.h.
#include "tests/support/app_harness.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/app_run.h"
#include "pm/testing.h"
#include "pm/win.h"
#include "zem/vobj.h"
#include "zem/zem_app.h"

namespace zem::test {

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

  static void (*&body())(App&) {
    static void (*instance)(App&) = nullptr;
    return instance;
  }

  static BOOLEAN record(intptr_t, WINDOW window, EVENT* event) {
    app().events_.push_back({window, *event});
    return TRUE;
  }

  static void idle(void*) {
    auto& answers = app().idle_;
    if (answers.empty()) return;
    const std::function<void()> answer = std::move(answers.front());
    answers.erase(answers.begin());
    answer();
  }

  // Once start-up is over, the main loop dispatches the message that runs the body.
  static MRESULT body_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message != kRunBody) return WinDefWindowProc(hwnd, message, mp1, mp2);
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
    WinPostMsg(window, kRunBody, nullptr, nullptr);
  }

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
    if (::testing::Test::HasFailure()) std::_Exit(3);
  }

  [[noreturn]] static void start() {
    std::atexit(exit_with_failures);
    const AppOptions& o = options();
    if (o.prepare) o.prepare();
    for (const auto& [id, value] : o.attributes) zemk_vobj_set_attr(nullptr, id, value);
    zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK, reinterpret_cast<intptr_t>(record));
    static std::vector<std::string> words;
    static std::vector<char*> argv;
    words.assign(1, "harness");
    words.insert(words.end(), o.arguments.begin(), o.arguments.end());
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    APP_CONFIG config = {o.menu_bar, 0, 0, o.app_name, o.task_title};
    if (!o.callbacks && !o.version) {
      zem_app_run(argc, argv.data(), task_handler, &config, o.resources);
      std::exit(4);
    }
    if (!app_install_resources(o.resources)) std::exit(5);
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

std::vector<EVENT> App::of(WINDOW window, EVENT_TYPE type) const {
  std::vector<EVENT> out;
  for (const SeenEvent& e : events_) {
    if (e.window == window && e.event.type == type) out.push_back(e.event);
  }
  return out;
}

void run_app(const AppOptions& options, void (*body)(App& app), int exit_code, const char* stderr_pattern) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  AppInternals::options() = options;
  AppInternals::body() = body;
  if (std::getenv("ZEM_HARNESS_INLINE")) AppInternals::start();  // for debugging one test: see the header
  EXPECT_EXIT(AppInternals::start(), ::testing::ExitedWithCode(exit_code), stderr_pattern);
}

}  // namespace zem::test
