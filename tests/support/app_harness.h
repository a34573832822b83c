// The one harness for tests of the running system: it starts an application in a process of its own
// on the memory display, runs the test's body inside its main loop, records every event delivered and
// every report made meanwhile, and answers modal loops with scripted actions. A box or dialog that
// comes up while no scripted action waits is recorded and dismissed, as its close button would: a
// message box gives its only button (OK), the ask dialog its third button, the string prompt the
// answer it started with.
//
//   TEST(Windows, GetCreateThenSize) {
//     zem::test::run_app({}, [](zem::test::App& app) {
//       WINDOW w = zemk_win_create(W_DOC, &rect, "Doc", 0, app.task(), 0, EVENT_MASK_ALL, nullptr, 0);
//       EXPECT_EQ(app.types(w), (std::vector<EVENT_TYPE>{E_CREATE, E_SIZE}));
//     });
//   }
//
// The body runs on the GUI thread once start-up is over; when it returns, the application is ended
// as zemv_app_destroy ends it. An expectation that fails in the application's process fails the test.
// To debug one test, run it alone with ZEM_HARNESS_INLINE=1: the application then runs in the test
// program's own process, whose output shows every failure, and ends it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/reports.h"
#include "zem/app.h"
#include "zem/win.h"
#include "zem/zem_app.h"

namespace zem::test {

// One event as a handler received it.
struct SeenEvent {
  WINDOW window;
  EVENT event;
};

struct AppOptions {
  const char* app_name = "Harness";
  const char* task_title = "Harness at work";
  int16_t menu_bar = 0;  // 0: the standard menu bar
  // Receives the task object's events after the harness; may be NULL.
  EVENT_HANDLER task_handler = nullptr;
  // Kernel attributes set before start-up, such as ATTR_PM_NO_TASK_WIN.
  std::vector<std::pair<int32_t, intptr_t>> attributes;
  // NULL: those that zem_app_run hands in.
  const APP_CALLBACKS* callbacks = nullptr;
  const API_VERSION* version = nullptr;
  // The application's own resources, laid over the standard ones; read at start-up, so they may be
  // filled in by prepare.
  const ZEM_RESOURCES* resources = nullptr;
  // The program's arguments after its name.
  std::vector<std::string> arguments;
  // Runs in the application's process just before start-up; may be NULL.
  void (*prepare)() = nullptr;
  // FALSE leaves the body's reports to the application's own handling (the boxes, the fatal exit).
  bool record_reports = true;
};

// A box or dialog as it came up: its title, the texts that it shows (each visible control's but the
// buttons' and pictures', one a line) and its buttons' texts.
struct SeenBox {
  std::string title;
  std::string text;
  std::vector<std::string> buttons;
};

// The running application, as a body sees it.
class App {
 public:
  // The task window or pseudo task object (attribute ATTR_TASK_WIN).
  WINDOW task() const;
  // Dispatches every message waiting, as the main loop does between two waits.
  void pump() const;
  // Every event delivered since start-up or the last clear, in order.
  const std::vector<SeenEvent>& events() const { return events_; }
  // The types of the events one window received.
  std::vector<EVENT_TYPE> types(WINDOW window) const;
  // The events of one type that a window received.
  std::vector<EVENT> of(WINDOW window, EVENT_TYPE type) const;
  void clear_events() { events_.clear(); }
  // Every report made since the body started.
  Reports& reports() { return *reports_; }
  // Runs answer the next time the GUI thread would wait for input (inside a modal loop, say); each
  // answer runs once, in the order given.
  void on_idle(std::function<void()> answer) { idle_.push_back(std::move(answer)); }
  // Every box and dialog that came up in a modal loop since start-up or the last clear, in order.
  const std::vector<SeenBox>& boxes() const { return boxes_; }
  void clear_boxes() { boxes_.clear(); }

 private:
  friend struct AppInternals;
  std::vector<SeenEvent> events_;
  std::vector<std::function<void()>> idle_;
  std::vector<SeenBox> boxes_;
  Reports* reports_ = nullptr;
};

// Runs the application in a new process of this test program and body inside it (NULL: none; the
// application is then ended at once after start-up). The process must end with exit_code and write
// what stderr_pattern (a regular expression) matches to stderr.
void run_app(const AppOptions& options, void (*body)(App& app), int exit_code = 0,
             const char* stderr_pattern = "");

}  // namespace zem::test
