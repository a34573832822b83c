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

// The application's task object, made by the test: a pseudo task record whose handler counts the
// E_DESTROY that the end of the application (zemv_app_destroy) gives it. Once the whole end is in
// place it ends the process too; until then the record comes back to life after each E_DESTROY, so
// that a test can count several ends. It goes with the test, and with it attribute ATTR_TASK_WIN.
class TaskObject {
 public:
  TaskObject() {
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
    ++reinterpret_cast<TaskObject*>(zemk_vobj_get_data(window))->ends_;
    window->state = 0;
    zemk_win_set_event_mask(window, EVENT_MASK_ALL);
    return 0;
  }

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
