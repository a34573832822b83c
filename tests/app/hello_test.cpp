// The hello example as a person meets it: on the memory display, where a screenshot shows its window,
// and on a real X server with a window manager.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "pm/frame.h"
#include "pm/testing.h"
#include "pm/win.h"
#include "tests/platform/x_server.h"
#include "zem/app.h"
#include "zem/vobj.h"

extern "C" int hello_main(int argc, char** argv);

namespace {

constexpr uint32_t kSquare = 0x2060C0;  // the colour of hello's square

// hello's document: the one frame inside the client of the active (task) window.
HWND document_client() {
  const HWND task = WinWindowFromID(WinQueryActiveWindow(HWND_DESKTOP), FID_CLIENT);
  const HENUM children = WinBeginEnumWindows(task);
  const HWND frame = WinGetNextWindow(children);
  WinEndEnumWindows(children);
  return WinWindowFromID(frame, FID_CLIENT);
}

// Once hello waits for input: the screen is saved, the square's middle must have its colour; then
// the application is ended.
void look_and_close(void*) {
  const HWND client = document_client();
  EXPECT_NE(client, 0u);
  RECTL r{};
  WinQueryWindowRect(client, &r);
  ULONG rgb = 0;
  pm_test_read_pixel(client, r.xRight / 2, r.yTop / 2, &rgb);
  EXPECT_EQ(rgb, kSquare);
  ULONG corner = 0;
  pm_test_read_pixel(client, 2, 2, &corner);
  EXPECT_EQ(corner, 0xFFFFFFu);
  EXPECT_TRUE(pm_test_save_png(HWND_DESKTOP, "hello_memory.png"));
  zemv_app_destroy();  // the end, from inside the wait
}

// The display exists once the first event is delivered: the script goes in then.
BOOLEAN install_script(intptr_t, WINDOW, EVENT*) {
  static const bool installed = pm_test_set_idle(look_and_close, nullptr);
  return installed ? TRUE : TRUE;
}

void run_hello() {
  std::atexit([] {
    if (::testing::Test::HasFailure()) std::_Exit(3);
  });
  zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK, reinterpret_cast<intptr_t>(install_script));
  char name[] = "hello";
  char* argv[] = {name, nullptr};
  hello_main(1, argv);
}

TEST(Hello, OpensItsWindowOnTheMemoryDisplayAndPaintsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_hello(), ::testing::ExitedWithCode(0), "");
}

// A top-level window of the server named name, or 0.
xcb_window_t find_window(const zem_test::XServer& server, const char* name) {
  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(server.connection(), xcb_query_tree(server.connection(), server.root()), nullptr);
  if (!tree) return 0;
  xcb_window_t found = 0;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
    std::string title = server.property(children[i], "WM_NAME");
    if (title.empty()) title = server.property(children[i], "_NET_WM_NAME");
    if (title.find(name) == 0) found = children[i];
    // Under a window manager the program's window sits inside a frame of the manager's.
    xcb_query_tree_reply_t* inner =
        xcb_query_tree_reply(server.connection(), xcb_query_tree(server.connection(), children[i]), nullptr);
    if (!inner) continue;
    const xcb_window_t* kids = xcb_query_tree_children(inner);
    for (int k = 0; k < xcb_query_tree_children_length(inner) && !found; ++k) {
      std::string t = server.property(kids[k], "WM_NAME");
      if (t.find(name) == 0) found = kids[k];
    }
    free(inner);
  }
  free(tree);
  return found;
}

bool screen_shows(const zem_test::XServer& server, uint32_t colour) {
  for (int y = 0; y < 1024; y += 8) {
    for (int x = 0; x < 1280; x += 8) {
      if (server.pixel(x, y) == colour) return true;
    }
  }
  return false;
}

TEST(Hello, OpensARealWindowUnderAWindowManager) {
  zem_test::in_fresh_process([] {
    zem_test::XServer server(true);
    ASSERT_TRUE(server.ok());
    unsetenv("ZEM_DISPLAY");
    const pid_t hello = server.start({ZEM_HELLO_PROGRAM});
    ASSERT_GT(hello, 0);
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      shown = find_window(server, "Hello") != 0 && screen_shows(server, kSquare);
    }
    EXPECT_TRUE(shown) << "hello's window with its square";
    zem_test::XServer::kill(hello);
  });
}

}  // namespace
