// An X server of a test's own: Xvfb on a free display number, optionally with openbox, and the command-line
// tools that play the user and other programs. Everything started here is ended by its pid.
#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace zem_test {

class XServer {
 public:
  // Starts Xvfb 1280x1024x24 (and openbox, with window_manager); ok() tells whether it runs.
  explicit XServer(bool window_manager);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool ok() const { return !name_.empty(); }
  const std::string& name() const { return name_; }  // ":N", also set as DISPLAY

  // Runs a tool on this server to its end; its exit status, or -1. While it runs, pump is called often,
  // so that a display of the test can answer the tool. input goes to its standard input.
  int run(const std::vector<std::string>& argv, std::string* output = nullptr,
          const std::string* input = nullptr, const std::function<void()>& pump = {});
  // Starts a tool that stays; ended by kill().
  pid_t start(const std::vector<std::string>& argv, const std::string* input = nullptr);
  static void kill(pid_t pid);
  // Ends the server under every client.
  void stop() { kill(xvfb_), xvfb_ = -1; }

  // A connection of the test's own, for reading back what the display did.
  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t root() const;
  // The screen's pixel at (x, y), 0x00RRGGBB.
  uint32_t pixel(int x, int y) const;
  // The screen's pixels of a rectangle, row by row from its top, 0x00RRGGBB; empty when unreadable.
  std::vector<uint32_t> pixels(int x, int y, int width, int height) const;
  // A window's property as bytes; empty when it has none.
  std::string property(xcb_window_t window, const char* name) const;
  xcb_atom_t atom(const char* name) const;
  // What the window manager's close button does: _NET_CLOSE_WINDOW to the root, which the manager
  // turns into WM_DELETE_WINDOW for the client.
  void ask_manager_to_close(xcb_window_t window) const;

 private:
  pid_t xvfb_ = -1, window_manager_ = -1;
  std::string name_;
  xcb_connection_t* connection_ = nullptr;
};

// Writes each failure to stderr, where the test that ran the process shows it; true when there was one.
inline bool tell_failures(const ::testing::TestPartResultArray& results) {
  bool failed = false;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& result = results.GetTestPartResult(i);
    if (!result.failed()) continue;
    failed = true;
    std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "", result.line_number(),
                 result.message());
  }
  return failed;
}

// Runs body in a new process of this test program, whose platform has started nothing yet (so it opens
// the X11 display of the test's own server). body fails the test by failing an expectation; the
// failures are shown with the test's.
inline void in_fresh_process(void (*body)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::testing::TestPartResultArray results;
        {
          const ::testing::ScopedFakeTestPartResultReporter keep(
              ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
          body();
        }
        std::exit(tell_failures(results) ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace zem_test
