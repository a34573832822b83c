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
#include "zem/errmsg.h"
#include "zem/fsys.h"

// Controls of the stand-ins for the window system (the application's end, the repaint state).
int interim_app_destroy_calls();
void interim_set_update_in_progress(BOOLEAN on);

namespace zem::test {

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
