// What the tests of core services share: the recorder of reports, fresh threads, and the start-up
// directory in which the trace and the message texts live.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/errors/errors.h"
#include "core/files/startup_dir.h"
#include "core/statics/statics.h"
#include "pm/sync.h"
#include "tests/support/reports.h"
#include "window/attributes/attributes.h"
#include "window/events/delivery.h"
#include "window/records/window_record.h"
#include "zem/errmsg.h"
#include "zem/fsys.h"
#include "zem/mem.h"
#include "zem/vobj.h"

namespace zem::test {

// The application's task object, made by the test: a pseudo task record. The end of the application
// (zemv_app_destroy, the fatal exit) gives it E_DESTROY and then ends the process with exit code 0, so
// a test that ends the application runs in a process of its own (until_the_end) and does its last
// checks in at_end, which runs at that E_DESTROY. It goes with the test, and with it attribute
// ATTR_TASK_WIN.
class TaskObject {
 public:
  explicit TaskObject(std::function<void()> at_end = {}) : at_end_(std::move(at_end)) {
    record_ = static_cast<WINDOW>(zemv_mem_zalloc(sizeof(zem_window)));
    record_->kind = WK_NOTASK;
    record_->type = W_TASK;
    record_->top = record_;
    record_->handler = handle;
    record_->event_mask = EVENT_MASK_ALL;
    record_->data = reinterpret_cast<intptr_t>(this);
    pm_obj_register(record_);
    pm_attr_init(nullptr, ATTR_TASK_WIN, reinterpret_cast<intptr_t>(record_));
  }
  ~TaskObject() {
    pm_obj_unregister(record_);
    zemv_mem_free(record_);
  }
  TaskObject(const TaskObject&) = delete;
  TaskObject& operator=(const TaskObject&) = delete;

  int ends() const { return ends_; }

 private:
  static int32_t handle(WINDOW window, EVENT* event) {
    if (event->type != E_DESTROY) return 0;
    auto* self = reinterpret_cast<TaskObject*>(zemk_vobj_get_data(window));
    ++self->ends_;
    if (self->at_end_) self->at_end_();
    return 0;
  }

  std::function<void()> at_end_;
  WINDOW record_;
  int ends_ = 0;
};

// A repaint for the length of a scope: one more E_UPDATE handler counts as running.
class Repaint {
 public:
  Repaint() { app_update_depth_adjust(TRUE); }
  ~Repaint() { app_update_depth_adjust(FALSE); }
  Repaint(const Repaint&) = delete;
  Repaint& operator=(const Repaint&) = delete;
};

// Runs body on a new thread, which starts with an error state of its own and drops its per-thread
// instances when body returns.
inline void on_new_thread(const std::function<void()>& body) {
  auto run = [](void* raw) {
    (*static_cast<const std::function<void()>*>(raw))();
    static_thread_cleanup();
  };
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, run, const_cast<std::function<void()>*>(&body), 0, 0), NO_ERROR);
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

// Runs body in a process of its own, for what happens once in a process (installing the allocator,
// the first line of the trace, the clean-ups at shut-down). body fails the test by failing an
// expectation.
inline void in_own_process(void (*body)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Runs body in a process of its own that the end of the application finishes: with a task object the
// process ends with exit code 0 after its E_DESTROY, without one a fatal report ends it with 1. The
// process must end with exit_code and write what pattern matches to stderr; a failed expectation
// fails the test, and so does a body that returns.
inline void until_the_end(void (*body)(), int exit_code, const char* pattern) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atexit([] {
          if (::testing::Test::HasFailure()) std::_Exit(3);
        });
        body();
        // When another thread ends the process, this one may get here while the end runs: give it
        // time to finish before calling it a body that returned.
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(exit_code), pattern);
}

// Waits, without spinning hard, until done() holds.
template <class Done>
void wait_until(Done done) {
  while (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// The start-up directory: a fresh directory, made by the first test that asks and removed when the
// program ends. Processes started for single tests (see in_own_process) share their parent's.
inline std::string startup_dir() {
  if (!fsys_startup_dir()) {
    constexpr const char* kShared = "ZEM_TEST_STARTUP_DIR";
    char made[] = "/tmp/zem-core-XXXXXX";
    const char* dir = std::getenv(kShared);
    if (!dir) {
      EXPECT_NE(mkdtemp(made), nullptr);
      dir = made;
      setenv(kShared, made, 1);
      std::atexit([] { rmdir(fsys_startup_dir()); });  // empty again once the tests removed their files
    }
    char here[4096];
    EXPECT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(chdir(dir), 0);
    zemk_fsys_set_dir_startup();
    EXPECT_EQ(chdir(here), 0);
  }
  return fsys_startup_dir();
}

inline std::string startup_file(const std::string& name) { return startup_dir() + "/" + name; }

inline std::string current_dir() {
  char here[4096];
  return getcwd(here, sizeof here) ? here : "";
}

}  // namespace zem::test
