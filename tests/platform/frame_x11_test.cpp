// Frames and menus on an X server with a window manager: painted by us, a submenu as a popup surface,
// a command from the mouse, and the title bar moving the frame through the window manager.
#include <gtest/gtest.h>
#include <time.h>

#include <functional>
#include <string>

#include "platform/display/display.h"
#include "platform/windows_support.h"
#include "platform/x_server.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/win.h"

namespace {

using zem_test::now_ms;
using zem_test::run_for;

using zem_test::XServer;

std::vector<USHORT> g_commands;

MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) g_commands.push_back(SHORT1FROMMP(mp1));
  return zem_test::white_window_proc(hwnd, msg, mp1, mp2);
}

// Starts the window system on the server and shows a frame with the usual controls 100 pixels from
// the screen's top left corner, 400 by 300, once its active title bar is on the screen.
HWND shown_frame(XServer& server, HAB& hab, const char* title, const std::vector<uint8_t>* menu) {
  unsetenv("ZEM_DISPLAY");
  hab = WinInitialize(0);
  WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "Client", client_proc, 0, 0);
  WinStartTimer(hab, 0, 0, 20);
  HWND client = 0;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, FS_SIZEBORDER,
                                        FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX, "Client",
                                        title, 0, 0, 0, &client);
  if (frame && menu) WinCreateMenu(frame, menu->data());
  WinSetWindowPos(frame, 0, 100, 1024 - 100 - 300, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  // The title bar, 4 pixels in, 10 down from the frame's top on the screen.
  run_for(hab, 5000, [&] { return server.pixel(200, 100 + 10) == 0x2F5D9B; });
  return frame;
}

TEST(FrameX11, MenuOpensAsAPopupAndTheTitleBarMovesTheFrame) {
  // A display of its own: the process may already have started the memory display.
  zem_test::in_fresh_process([] {
    XServer server(true);
    ASSERT_TRUE(server.ok()) << "Xvfb cannot start";
    HAB hab = 0;
    const std::vector<uint8_t> bytes = zem_test::small_menu();
    const HWND frame = shown_frame(server, hab, "On X11", &bytes);
    ASSERT_NE(frame, 0u);
    const HWND menu = WinWindowFromID(frame, FID_MENU);
    ASSERT_NE(menu, 0u);
    EXPECT_EQ(server.pixel(200, 100 + 10), 0x2F5D9Bu) << "the active title bar";

    // File sits at the bar's left, under the title bar.
    const int bar_y = 100 + 4 + 22 + 10;
    ASSERT_EQ(server.run({"xdotool", "mousemove", "120", std::to_string(bar_y), "click", "1"}, nullptr,
                         nullptr, [&] { run_for(hab, 10); }),
              0);
    MENUITEM item = {};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(10, FALSE), &item);
    run_for(hab, 3000,
            [&] { return WinIsWindowVisible(item.hwndSubMenu) && server.pixel(150, bar_y + 30) != 0; });
    ASSERT_TRUE(WinIsWindowVisible(item.hwndSubMenu));
    run_for(hab, 300);
    EXPECT_EQ(server.run({"import", "-window", "root", testing::TempDir() + "frame_x11.png"}), 0);
    SWP popup;
    WinQueryWindowPos(item.hwndSubMenu, &popup);
    const int open_y = 1024 - (popup.y + popup.cy) + 4 + 10;  // the first item, on the screen
    ASSERT_EQ(server.run({"xdotool", "mousemove", std::to_string(popup.x + 30), std::to_string(open_y),
                          "click", "1"},
                         nullptr, nullptr, [&] { run_for(hab, 10); }),
              0);
    run_for(hab, 3000, [&] { return !g_commands.empty(); });
    EXPECT_EQ(g_commands, std::vector<USHORT>{101});
    EXPECT_FALSE(WinIsWindowVisible(item.hwndSubMenu));

    // Dragging the title bar moves the frame (the window manager does it, and says where to).
    ASSERT_EQ(server.run({"xdotool", "mousemove", "250",   "110", "mousedown", "1",   "sleep",
                          "0.2",     "mousemove", "300",   "150", "sleep",     "0.2", "mousemove",
                          "350",     "190",       "sleep", "0.2", "mouseup",   "1"},
                         nullptr, nullptr, [&] { run_for(hab, 10); }),
              0);
    SWP moved = {};
    run_for(hab, 3000, [&] {
      WinQueryWindowPos(frame, &moved);
      return moved.x != 100;
    });
    EXPECT_EQ(moved.x, 200);
    EXPECT_EQ(1024 - (moved.y + moved.cy), 180);
    WinDestroyWindow(frame);
    WinTerminate(hab);
  });
}

TEST(FrameX11, WithoutAWindowManagerTheFrameMovesAndSizesItself) {
  // A display of its own: the process may already have started the memory display.
  zem_test::in_fresh_process([] {
    XServer server(false);
    ASSERT_TRUE(server.ok()) << "Xvfb cannot start";
    HAB hab = 0;
    const HWND frame = shown_frame(server, hab, "No manager", nullptr);
    ASSERT_NE(frame, 0u);
    const auto drag = [&](int x1, int y1, int x2, int y2) {
      const std::string mid_x = std::to_string((x1 + x2) / 2), mid_y = std::to_string((y1 + y2) / 2);
      ASSERT_EQ(server.run({"xdotool",
                            "mousemove",
                            std::to_string(x1),
                            std::to_string(y1),
                            "mousedown",
                            "1",
                            "sleep",
                            "0.2",
                            "mousemove",
                            mid_x,
                            mid_y,
                            "sleep",
                            "0.2",
                            "mousemove",
                            std::to_string(x2),
                            std::to_string(y2),
                            "sleep",
                            "0.2",
                            "mouseup",
                            "1"},
                           nullptr, nullptr, [&] { run_for(hab, 10); }),
                0);
      run_for(hab, 300);
    };
    // The right border, 2 pixels in from the frame's right edge.
    drag(100 + 400 - 2, 250, 100 + 400 - 2 + 60, 250);
    SWP swp = {};
    WinQueryWindowPos(frame, &swp);
    EXPECT_EQ(swp.cx, 460);
    EXPECT_EQ(swp.x, 100);
    drag(250, 110, 300, 160);
    WinQueryWindowPos(frame, &swp);
    EXPECT_EQ(swp.x, 150);
    EXPECT_EQ(1024 - (swp.y + swp.cy), 150);
    EXPECT_EQ(swp.cx, 460);
    WinDestroyWindow(frame);
    WinTerminate(hab);
  });
}

TEST(FrameX11, AFrameMovedTwiceInARowUnderAWindowManagerKeepsItsLastPlace) {
  // The echoes of the first move come after the second is asked for: they must not undo it.
  zem_test::in_fresh_process([] {
    XServer server(true);
    ASSERT_TRUE(server.ok()) << "Xvfb cannot start";
    HAB hab = 0;
    const HWND frame = shown_frame(server, hab, "Twice", nullptr);
    ASSERT_NE(frame, 0u);
    WinSetWindowPos(frame, 0, 150, 1024 - 150 - 350, 500, 350, SWP_MOVE | SWP_SIZE);
    WinSetWindowPos(frame, 0, 0, 0, 1280, 1024, SWP_MOVE | SWP_SIZE);
    SWP swp = {};
    long settled_at = now_ms();
    SWP last = {};
    // Settled once the frame has kept one place for a second.
    run_for(hab, 10000, [&] {
      WinQueryWindowPos(frame, &swp);
      if (swp.x != last.x || swp.y != last.y || swp.cx != last.cx || swp.cy != last.cy) {
        last = swp;
        settled_at = now_ms();
      }
      return now_ms() - settled_at > 1000;
    });
    EXPECT_LT(now_ms() - settled_at, 2000) << "it never came to rest";
    EXPECT_EQ(swp.x, 0);
    EXPECT_EQ(swp.y, 0);
    EXPECT_EQ(swp.cx, 1280);
    EXPECT_EQ(swp.cy, 1024);
    WinDestroyWindow(frame);
    WinTerminate(hab);
  });
}

}  // namespace
