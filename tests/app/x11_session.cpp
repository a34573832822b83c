// The application on an X server of the test's own; see x11_session.h.
#include "tests/app/x11_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>

#include <cstdlib>

namespace zem::test {
namespace {

AppOptions g_options;
void (*g_body)(App&) = nullptr;
int g_dpi = 96;
zem_test::XServer* g_server = nullptr;

long now_ms() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// The application ends inside its main loop, never returning to the death test's statement, so it
// keeps its failures and writes them to stderr, which the test shows, as it ends.
void tell_failures_at_exit() {
  static testing::TestPartResultArray results;
  static const testing::ScopedFakeTestPartResultReporter keep(
      testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
  std::atexit([] {
    if (zem_test::tell_failures(results)) std::_Exit(3);
  });
}

// The letters beyond ASCII that the walks type lie on keys of their own (spare function keys), so that
// xdotool presses them as a person would. Without them it remaps a key for each such letter and maps it
// back at once, and a busy application reading the new map late sees the old one.
constexpr const char* kKeymapWithAccents = R"xkb(xkb_keymap {
  xkb_keycodes { include "evdev+aliases(qwerty)" };
  xkb_types { include "complete" };
  xkb_compat { include "complete" };
  xkb_symbols {
    include "pc+us+inet(evdev)"
    key <FK13> { [ eacute, Eacute ] };
    key <FK14> { [ idiaeresis, Idiaeresis ] };
    key <FK15> { [ agrave, Agrave ] };
    key <FK16> { [ udiaeresis, Udiaeresis ] };
  };
  xkb_geometry { include "pc(pc105)" };
};
)xkb";

// The application runs in a child of the process that owns the server, so that however it ends (its
// end never returns) the server and the window manager are ended after it.
void serve_and_run() {
  zem_test::XServer server(true);
  ASSERT_TRUE(server.ok()) << "Xvfb or openbox cannot start";
  const std::string keymap = kKeymapWithAccents;
  ASSERT_EQ(server.run({"xkbcomp", "-w", "0", "-", server.name()}, nullptr, &keymap), 0);
  if (g_dpi != 96) {
    const std::string resources = "Xft.dpi:\t" + std::to_string(g_dpi) + "\n";
    ASSERT_EQ(
        server.run({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", resources}),
        0);
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    g_server = &server;
    tell_failures_at_exit();
    setenv("ZEM_HARNESS_INLINE", "1", 1);
    unsetenv("ZEM_DISPLAY");
    run_app(g_options, g_body);
    _exit(4);
  }
  int status = 0;
  const long deadline = now_ms() + 120000;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (now_ms() > deadline) {
      zem_test::XServer::kill(child);
      ADD_FAILURE() << "the application did not end";
      return;
    }
    usleep(20000);
  }
  EXPECT_TRUE(WIFEXITED(status)) << "the application was ended by signal " << WTERMSIG(status);
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the application's output above";
  }
}

HWND top_level_of(HWND hwnd) {
  const HWND desktop = WinQueryDesktopWindow(0, 0);
  for (HWND parent = WinQueryWindow(hwnd, QW_PARENT); parent && parent != desktop;
       parent = WinQueryWindow(hwnd, QW_PARENT)) {
    hwnd = parent;
  }
  return hwnd;
}

std::string xdotool_point(ScreenPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

}  // namespace

void run_app_on_x11(const AppOptions& options, void (*body)(App& app), int dpi) {
  g_options = options;
  g_body = body;
  g_dpi = dpi;
  zem_test::in_fresh_process(serve_and_run);
}

zem_test::XServer& x_server() { return *g_server; }

bool wait_until(const App& app, long ms, const std::function<bool()>& done) {
  const long deadline = now_ms() + ms;
  for (;;) {
    app.pump();
    if (done()) return true;
    if (now_ms() > deadline) return false;
    usleep(5000);
  }
}

int run_tool(const App& app, const std::vector<std::string>& argv, std::string* output,
             const std::string* input) {
  return x_server().run(argv, output, input, [&app] { app.pump(); });
}

ScreenPoint on_screen(HWND hwnd, LONG x, LONG y) {
  POINTL point = {x, y};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &point, 1);
  const LONG screen_height = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  return {static_cast<int>(point.x), static_cast<int>(screen_height - 1 - point.y)};
}

uint32_t screen_pixel(HWND hwnd, LONG x, LONG y) {
  const ScreenPoint p = on_screen(hwnd, x, y);
  return x_server().pixel(p.x, p.y);
}

void click(const App& app, HWND hwnd, LONG x, LONG y) {
  const ScreenPoint p = on_screen(hwnd, x, y);
  EXPECT_EQ(run_tool(app, {"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y), "sleep", "0.1",
                           "click", "1"}),
            0)
      << "click at " << xdotool_point(p);
}

void drag(const App& app, HWND hwnd, LONG x1, LONG y1, LONG x2, LONG y2) {
  const ScreenPoint from = on_screen(hwnd, x1, y1), to = on_screen(hwnd, x2, y2);
  std::vector<std::string> argv = {
      "xdotool",   "mousemove", std::to_string(from.x), std::to_string(from.y), "sleep", "0.1",
      "mousedown", "1"};
  constexpr int kSteps = 5;
  for (int i = 1; i <= kSteps; ++i) {
    argv.insert(argv.end(),
                {"sleep", "0.05", "mousemove", std::to_string(from.x + (to.x - from.x) * i / kSteps),
                 std::to_string(from.y + (to.y - from.y) * i / kSteps)});
  }
  argv.insert(argv.end(), {"sleep", "0.1", "mouseup", "1"});
  EXPECT_EQ(run_tool(app, argv), 0) << "drag from " << xdotool_point(from) << " to " << xdotool_point(to);
}

void press(const App& app, const std::vector<std::string>& keys) {
  std::vector<std::string> argv = {"xdotool", "key", "--delay", "40"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  EXPECT_EQ(run_tool(app, argv), 0);
}

void type(const App& app, const std::string& text) {
  EXPECT_EQ(run_tool(app, {"xdotool", "type", "--delay", "40", text}), 0);
}

bool wait_for_keyboard(const App& app, HWND hwnd) {
  char title[256] = {};
  WinQueryWindowText(top_level_of(hwnd), sizeof title, title);
  std::string focused;
  const bool given = wait_until(app, 10000, [&] {
    focused.clear();
    run_tool(app, {"xdotool", "getwindowfocus", "getwindowname"}, &focused);
    return focused == std::string(title) + "\n";
  });
  EXPECT_TRUE(given) << "the keyboard is with \"" << focused << "\", not with \"" << title << "\"";
  return given;
}

std::string clipboard_of_others(const App& app) {
  std::string text;
  if (run_tool(app, {"xclip", "-o", "-selection", "clipboard"}, &text) != 0) text.clear();
  return text;
}

pid_t offer_clipboard(const std::string& text) {
  return x_server().start({"xclip", "-quiet", "-i", "-selection", "clipboard"}, &text);
}

}  // namespace zem::test
