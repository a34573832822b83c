// A frame with a menu on a real desktop (Xvfb and openbox), driven from outside the way a user and the
// window manager drive it, and the same frame drawn on the memory display. The program under test uses
// the platform's interface (pm/) and nothing else.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows_support.h"
#include "platform/x_server.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/gpi.h"
#include "pm/testing.h"
#include "pm/win.h"
#include "tests/support/temp_files.h"

namespace {

using zem_test::run_for;
using zem_test::XServer;

constexpr int kScreenHeight = 1024;
constexpr LONG kLeft = 100, kTop = 100, kWidth = 400, kHeight = 300;

ULONG g_tick = 0;  // the timer that ends each wait of run_for
std::string g_typed;
int g_closes = 0;

MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      RECTL rect;
      const HPS hps = WinBeginPaint(hwnd, 0, &rect);
      WinQueryWindowRect(hwnd, &rect);
      WinFillRect(hps, &rect, 0xF0E8D0);
      RECTL band = {20, 20, 180, 60};
      WinFillRect(hps, &band, 0x2060A0);
      POINTL at = {20, 100};
      GpiCharStringAt(hps, &at, 13, "Hello, frame.");
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_CHAR:
      if ((SHORT1FROMMP(mp1) & KC_CHAR) && !(SHORT1FROMMP(mp1) & KC_KEYUP)) {
        g_typed += static_cast<char>(SHORT1FROMMP(mp2));
      }
      return reinterpret_cast<MRESULT>(TRUE);
    case WM_CLOSE:
      ++g_closes;
      break;  // the default posts WM_QUIT
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The frame on the display that ZEM_DISPLAY names, shown at kLeft, kTop of the screen (from its top), active,
// with its menu bar.
HWND open_frame(HAB& hab, const char* title) {
  hab = WinInitialize(0);
  WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "ProofClient", client_proc, CS_SIZEREDRAW, 0);
  g_tick = WinStartTimer(hab, 0, 0, 20);  // run_for waits for messages: a tick ends each wait
  HWND client = 0;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, FS_SIZEBORDER,
                                        FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX,
                                        "ProofClient", title, 0, 0, 0, &client);
  static const std::vector<uint8_t> menu = zem_test::small_menu();
  if (frame) WinCreateMenu(frame, menu.data());
  WinSetWindowPos(frame, 0, kLeft, kScreenHeight - kTop - kHeight, kWidth, kHeight,
                  SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  run_for(hab, 1500);  // mapped, placed and painted
  return frame;
}

// Where the frame is, as the screen has it: left, top (from the screen's top), width, height.
std::vector<LONG> placed(HWND frame) {
  SWP swp = {};
  WinQueryWindowPos(frame, &swp);
  return {swp.x, kScreenHeight - (swp.y + swp.cy), swp.cx, swp.cy};
}

std::string x_window_of(XServer& server, HAB hab, const char* title) {
  std::string found;
  server.run({"xdotool", "search", "--name", title}, &found, nullptr, [&] { run_for(hab, 5); });
  return found.substr(0, found.find('\n'));
}

// Runs xdotool, the frame's queue answering meanwhile, then lets the frame settle.
void xdotool(XServer& server, HAB hab, std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  EXPECT_EQ(server.run(args, nullptr, nullptr, [&] { run_for(hab, 5); }), 0) << args[1];
  run_for(hab, 400);
}

bool quit_arrives(HAB hab, long ms) {
  const long deadline = zem_test::now_ms() + ms;
  QMSG message;
  while (zem_test::now_ms() < deadline) {
    while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) {
      if (message.msg == WM_QUIT) return true;
      WinDispatchMsg(hab, &message);
    }
    WinWaitMsg(hab, 0, 0);
  }
  return false;
}

TEST(FrameOnDesktop, WindowManagerAndUserMoveSizeTypeIntoAndCloseTheFrame) {
  zem_test::in_fresh_process([] {
    XServer server(true);
    ASSERT_TRUE(server.ok()) << "Xvfb or openbox cannot start";
    unsetenv("ZEM_DISPLAY");
    HAB hab = 0;
    const HWND frame = open_frame(hab, "Proof");
    ASSERT_NE(frame, 0u);
    const std::string id = x_window_of(server, hab, "^Proof$");
    ASSERT_FALSE(id.empty()) << "the frame has no X window named for its title";
    EXPECT_EQ(placed(frame), (std::vector<LONG>{kLeft, kTop, kWidth, kHeight}));

    // The window manager moves and sizes it.
    xdotool(server, hab, {"windowmove", id, "300", "200"});
    EXPECT_EQ(placed(frame), (std::vector<LONG>{300, 200, kWidth, kHeight}));
    xdotool(server, hab, {"windowsize", id, "500", "350"});
    EXPECT_EQ(placed(frame), (std::vector<LONG>{300, 200, 500, 350}));

    // The user drags the title bar, then the right border, then the bottom right corner.
    xdotool(server, hab,
            {"mousemove", "450", "210", "mousedown", "1", "sleep", "0.2", "mousemove", "400", "180", "sleep",
             "0.2", "mousemove", "350", "150", "sleep", "0.2", "mouseup", "1"});
    EXPECT_EQ(placed(frame), (std::vector<LONG>{200, 140, 500, 350}));
    xdotool(server, hab,
            {"mousemove", "698", "300", "mousedown", "1", "sleep", "0.2", "mousemove", "728", "300", "sleep",
             "0.2", "mousemove", "758", "300", "sleep", "0.2", "mouseup", "1"});
    EXPECT_EQ(placed(frame), (std::vector<LONG>{200, 140, 560, 350}));
    xdotool(server, hab,
            {"mousemove", "758", "488", "mousedown", "1", "sleep", "0.2", "mousemove", "738", "468", "sleep",
             "0.2", "mousemove", "718", "448", "sleep", "0.2", "mouseup", "1"});
    EXPECT_EQ(placed(frame), (std::vector<LONG>{200, 140, 520, 310}));
    EXPECT_EQ(server.run({"import", "-window", "root", testing::TempDir() + "frame_desktop.png"}), 0);

    // Keys typed on the desktop reach the client as characters.
    xdotool(server, hab, {"mousemove", "400", "350", "click", "1"});
    xdotool(server, hab, {"type", "--delay", "60", "Ab c1"});
    EXPECT_EQ(g_typed, "Ab c1");

    // The window manager's close request reaches the client as WM_CLOSE, whose default quits.
    server.ask_manager_to_close(static_cast<xcb_window_t>(std::stoul(id)));
    EXPECT_TRUE(quit_arrives(hab, 3000));
    EXPECT_EQ(g_closes, 1);
    WinDestroyWindow(frame);
    WinTerminate(hab);
  });
}

// Context switches of the calling thread so far: each sleep that ends is one.
long switches_of_this_thread() {
  rusage usage = {};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw + usage.ru_nivcsw;
}

TEST(FrameOnDesktop, AnIdleProgramSleepsUntilAMessageComes) {
  zem_test::in_fresh_process([] {
    XServer server(true);
    ASSERT_TRUE(server.ok()) << "Xvfb or openbox cannot start";
    unsetenv("ZEM_DISPLAY");
    HAB hab = 0;
    const HWND frame = open_frame(hab, "Idle");
    ASSERT_NE(frame, 0u);
    WinStopTimer(hab, 0, g_tick);
    QMSG message;
    while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &message);
    std::thread poster([frame] {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      WinPostMsg(frame, WM_USER, nullptr, nullptr);
    });
    const long start = zem_test::now_ms(), before = switches_of_this_thread();
    EXPECT_TRUE(WinWaitMsg(hab, 0, 0));
    const long woken = switches_of_this_thread() - before, slept = zem_test::now_ms() - start;
    poster.join();
    EXPECT_GE(slept, 900) << "it waited for the message";
    EXPECT_LE(woken, 4) << "wake-ups in a second of idleness";
    WinDestroyWindow(frame);
    WinTerminate(hab);
  });
}

TEST(FrameOnDesktop, AnIdleProgramWithACaretWakesOnlyToBlinkIt) {
  zem_test::in_fresh_process([] {
    XServer server(true);
    ASSERT_TRUE(server.ok()) << "Xvfb or openbox cannot start";
    unsetenv("ZEM_DISPLAY");
    HAB hab = 0;
    const HWND frame = open_frame(hab, "Caret");
    ASSERT_NE(frame, 0u);
    WinStopTimer(hab, 0, g_tick);
    const HWND client = WinWindowFromID(frame, FID_CLIENT);
    ASSERT_TRUE(WinCreateCursor(client, 20, 20, 2, 16, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(client, TRUE));
    QMSG message;
    while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &message);
    std::thread poster([frame] {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      WinPostMsg(frame, WM_USER, nullptr, nullptr);
    });
    const long start = zem_test::now_ms(), before = switches_of_this_thread();
    EXPECT_TRUE(WinWaitMsg(hab, 0, 0));
    const long woken = switches_of_this_thread() - before, slept = zem_test::now_ms() - start;
    poster.join();
    EXPECT_GE(slept, 1900) << "it waited for the message";
    // Two seconds of a caret that blinks every half second: four wake-ups, and a few to spare.
    EXPECT_GE(woken, 3) << "the caret blinks";
    EXPECT_LE(woken, 8) << "wake-ups in two seconds with a caret";
    WinDestroyCursor(client);
    WinDestroyWindow(frame);
    WinTerminate(hab);
  });
}

std::string frame_pixels_file() { return zem::test::shared_temp_file("frame_pixels_x11.bin"); }

// The frame on X11 without a window manager, its pixels as the X server holds them, kept in a file.
void draw_on_x11_and_keep_pixels() {
  XServer server(false);
  ASSERT_TRUE(server.ok()) << "Xvfb cannot start";
  unsetenv("ZEM_DISPLAY");
  HAB hab = 0;
  const HWND frame = open_frame(hab, "Both displays");
  ASSERT_NE(frame, 0u);
  const std::vector<uint32_t> pixels = server.pixels(kLeft, kTop, kWidth, kHeight);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
  std::ofstream(frame_pixels_file(), std::ios::binary)
      .write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size() * 4));
  WinDestroyWindow(frame);
  WinTerminate(hab);
}

void compare_with_memory_display() {
  setenv("ZEM_DISPLAY", "memory", 1);
  std::vector<uint32_t> x11(static_cast<size_t>(kWidth * kHeight));
  std::ifstream(frame_pixels_file(), std::ios::binary)
      .read(reinterpret_cast<char*>(x11.data()), static_cast<std::streamsize>(x11.size() * 4));
  HAB hab = 0;
  const HWND frame = open_frame(hab, "Both displays");
  ASSERT_NE(frame, 0u);
  pm_test_save_png(HWND_DESKTOP, (testing::TempDir() + "frame_memory.png").c_str());
  int differ = 0, first_x = -1, first_y = -1;
  for (LONG y = 0; y < kHeight; ++y) {
    for (LONG x = 0; x < kWidth; ++x) {
      ULONG rgb = 0;
      ASSERT_TRUE(pm_test_read_pixel(HWND_DESKTOP, kLeft + x, kScreenHeight - 1 - (kTop + y), &rgb));
      if (rgb != x11[static_cast<size_t>(y * kWidth + x)] && differ++ == 0) first_x = x, first_y = y;
    }
  }
  EXPECT_EQ(differ, 0) << "first at " << first_x << ", " << first_y;
  WinDestroyWindow(frame);
  WinTerminate(hab);
}

TEST(FrameOnDesktop, TheSameFrameGivesTheSamePixelsOnX11AndInMemory) {
  const std::string pixels = frame_pixels_file();  // named here, for both children
  zem_test::in_fresh_process(draw_on_x11_and_keep_pixels);
  zem_test::in_fresh_process(compare_with_memory_display);
  std::remove(pixels.c_str());
}

}  // namespace
