// The window system on an X server of the test's own: painted windows on the screen, typed keys with
// accents, and clipboard text with another program, both ways.
#include <cairo.h>
#include <gtest/gtest.h>
#include <time.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/display/display.h"
#include "platform/windows_support.h"
#include "platform/x_server.h"
#include "pm/clipboard.h"
#include "pm/shmem.h"
#include "pm/win.h"

namespace {

using zem_test::now_ms;
using zem_test::run_for;

using zem_test::XServer;

// Key messages in order of arrival, filled by painter. It is a global because a window procedure
// has no captures, and the test clears it once the keyboard layout has settled.
std::vector<std::pair<ULONG, QMSG>> g_seen;

// Fills a window with the colour kept as an integer in its QWP_USER pointer, so one class serves
// windows of different colours. Key messages are noted and still go on to the default procedure.
MRESULT painter(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR) g_seen.push_back({msg, QMSG{hwnd, msg, mp1, mp2, 0, {}}});
  if (msg == WM_PAINT) {
    RECTL rect;
    HPS hps = WinBeginPaint(hwnd, 0, &rect);
    // WinBeginPaint put only the update area in rect. Asking for the whole window replaces it, so
    // the fill does not depend on which part was invalid.
    WinQueryWindowRect(hwnd, &rect);
    WinFillRect(hps, &rect, static_cast<LONG>(reinterpret_cast<intptr_t>(WinQueryWindowPtr(hwnd, QWP_USER))));
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Runs the queue for a while, or until done says so.
// What the screen shows of a rectangle, as a PNG file.
bool save_screen(XServer& server, int x, int y, int width, int height, const std::string& path) {
  xcb_get_image_reply_t* reply =
      xcb_get_image_reply(server.connection(),
                          xcb_get_image(server.connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, server.root(),
                                        static_cast<int16_t>(x), static_cast<int16_t>(y),
                                        static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
                          nullptr);
  if (!reply) return false;
  // Cairo borrows the reply's pixels rather than copying them, so the surface has to be destroyed
  // before the reply is freed. The stride of width * 4 relies on the 24-bit screen using four
  // bytes a pixel, whose top byte RGB24 ignores.
  cairo_surface_t* image = cairo_image_surface_create_for_data(xcb_get_image_data(reply), CAIRO_FORMAT_RGB24,
                                                               width, height, width * 4);
  const bool written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  free(reply);
  return written;
}

TEST(WindowsX11, PaintedWindowsTypedAccentsAndClipboardTextWithAnotherProgram) {
  // A display of its own: the process may already have started the memory display.
  zem_test::in_fresh_process([] {
    XServer server(false);
    ASSERT_TRUE(server.ok()) << "Xvfb cannot start";
    // This and the DISPLAY that the XServer constructor sets must both be in place before
    // WinInitialize.
    unsetenv("ZEM_DISPLAY");
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    ASSERT_TRUE(WinRegisterClass(hab, "Painter", painter, 0, 0));
    WinStartTimer(hab, 0, 0, 20);  // so that the waits below end now and then

    const HWND top =
        WinCreateWindow(HWND_DESKTOP, "Painter", "", 0, 100, 600, 300, 200, 0, HWND_TOP, 0, nullptr, nullptr);
    const HWND child =
        WinCreateWindow(top, "Painter", "", WS_VISIBLE, 20, 30, 100, 60, 0, HWND_TOP, 0, nullptr, nullptr);
    // Top was created without WS_VISIBLE so that both colours are stored before the first WM_PAINT
    // reads them.
    WinSetWindowPtr(top, QWP_USER, reinterpret_cast<PVOID>(intptr_t{0xFF0000}));
    WinSetWindowPtr(child, QWP_USER, reinterpret_cast<PVOID>(intptr_t{0x0000FF}));
    WinShowWindow(top, TRUE);
    WinSetFocus(HWND_DESKTOP, top);
    // The window's bottom left corner is at y 600 from the screen's bottom: 1024 - 600 - 200 from its top.
    const int top_y = 1024 - 600 - 200;
    // The wait ends early once the colour shows. Its outcome is not checked here: the expectation
    // after it reads the pixel again and reports a timeout.
    run_for(hab, 5000, [&] { return server.pixel(100 + 5, top_y + 5) == 0xFF0000; });
    EXPECT_EQ(server.pixel(105, top_y + 5), 0xFF0000u);
    // The child covers x 20 to 120 and 30 to 90 up from the parent's bottom, so the point (25, 35)
    // lies 5 inside its lower left corner, at screen row 224 + 200 - 35 = 389. The next check, at
    // x 125, is just past its right edge and must show the parent.
    EXPECT_EQ(server.pixel(100 + 25, top_y + 200 - 35), 0x0000FFu) << "the child, 30 up from the bottom";
    EXPECT_EQ(server.pixel(100 + 125, top_y + 200 - 35), 0xFF0000u);
    EXPECT_TRUE(save_screen(server, 80, top_y - 20, 340, 240, testing::TempDir() + "windows_x11.png"));

    // Keys: an accent composed from a dead key, and Ctrl+letter.
    ASSERT_EQ(server.run({"setxkbmap", "us", "-variant", "intl"}), 0);
    // Lets the new keyboard layout take effect before keys are typed; whatever arrived until then
    // is dropped.
    run_for(hab, 300);
    g_seen.clear();
    // No pump is passed, so the key messages are dispatched only by the run_for below.
    EXPECT_EQ(server.run({"xdotool", "key", "--delay", "20", "dead_acute", "e", "ctrl+c"}), 0);
    std::vector<QMSG> presses;
    // Each check rebuilds presses from all of g_seen, hence the clear; otherwise earlier presses
    // would be counted again.
    run_for(hab, 3000, [&] {
      presses.clear();
      for (auto& [msg, each] : g_seen) {
        const USHORT vk = USHORT2FROMMP(each.mp2);
        // Leaves out key releases, the Ctrl key itself and messages without a character code, so
        // that only the accented letter and the c remain.
        if (!(USHORT1FROMMP(each.mp1) & KC_KEYUP) && vk != VK_CTRL && USHORT1FROMMP(each.mp2))
          presses.push_back(each);
      }
      return presses.size() >= 2;
    });
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(USHORT1FROMMP(presses[0].mp2), 0x82) << "e acute in code page 850";
    EXPECT_TRUE(USHORT1FROMMP(presses[0].mp1) & KC_CHAR);
    EXPECT_EQ(USHORT1FROMMP(presses[1].mp2), 'c');
    // Masking with both flags demands that KC_CTRL is set and KC_CHAR is not: Ctrl+C carries the
    // code of c but is no typed character.
    EXPECT_EQ(USHORT1FROMMP(presses[1].mp1) & (KC_CHAR | KC_CTRL), KC_CTRL);
    EXPECT_TRUE(USHORT1FROMMP(presses[1].mp1) & KC_SCANCODE);

    // The clipboard: ours to xclip, then xclip's to us.
    PVOID block = nullptr;
    // The clipboard takes text by pointer only from shared memory. The text needs 10 bytes and its
    // terminator, 11 of the 16.
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 16, PAG_READ | PAG_WRITE | PAG_COMMIT), NO_ERROR);
    std::strcpy(static_cast<char*>(block), "one\r\ntwo \x82");
    ASSERT_TRUE(WinOpenClipbrd(hab));
    WinEmptyClipbrd(hab);
    // From here the block belongs to the clipboard, so the test does not free it.
    WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(hab);
    std::string pasted;
    QMSG message;
    // An X selection is served by its owner, here this process. The pump must dispatch messages
    // while xclip waits for its answer, or both would wait until run gives up.
    EXPECT_EQ(server.run({"xclip", "-o", "-selection", "clipboard"}, &pasted, nullptr,
                         [&] {
                           while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE))
                             WinDispatchMsg(hab, &message);
                         }),
              0);
    // On the way out CR LF becomes LF, and byte 0x82 of code page 850 becomes the two UTF-8 bytes
    // of e acute.
    EXPECT_EQ(pasted, "one\ntwo \xC3\xA9");

    const std::string theirs = "three\nfour";
    // With -quiet xclip stays in the foreground, so the pid returned is the process that serves
    // the selection and can be killed below.
    const pid_t xclip = server.start({"xclip", "-quiet", "-i", "-selection", "clipboard"}, &theirs);
    std::string copied;
    // Until xclip has taken over the selection a query may still give the earlier text or none, so
    // the loop compares the whole text. It is copied to a string before the clipboard closes, as
    // the pointer is good only while it is open.
    run_for(hab, 5000, [&] {
      WinOpenClipbrd(hab);
      const auto* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
      copied = text ? text : "";
      WinCloseClipbrd(hab);
      return copied == "three\r\nfour";
    });
    EXPECT_EQ(copied, "three\r\nfour");
    XServer::kill(xclip);
    WinDestroyWindow(top);
    WinTerminate(hab);
  });
}

// Counts WM_SIZE messages; set to zero once the popup has reached its final place, so that only
// late changes count.
int g_sizes = 0;

MRESULT counting_painter(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_SIZE) ++g_sizes;
  return painter(hwnd, msg, mp1, mp2);
}

TEST(WindowsX11, APopupMovedTwiceInARowKeepsItsLastPlace) {
  // The server's echoes of the first move arrive after the second: they must not undo it.
  zem_test::in_fresh_process([] {
    XServer server(true);
    ASSERT_TRUE(server.ok()) << "Xvfb cannot start";
    unsetenv("ZEM_DISPLAY");
    const HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    ASSERT_TRUE(WinRegisterClass(hab, "Counted", counting_painter, 0, 0));
    WinStartTimer(hab, 0, 0, 20);
    const HWND popup = WinCreateWindow(HWND_DESKTOP, "Counted", "", WS_SAVEBITS, 0, 0, 1, 1, 0, HWND_TOP, 0,
                                       nullptr, nullptr);
    WinSetWindowPtr(popup, QWP_USER, reinterpret_cast<PVOID>(intptr_t{0x00FF00}));
    WinShowWindow(popup, TRUE);
    // Lets the messages from showing the popup pass first, so that the two moves below start from
    // a settled window.
    run_for(hab, 300);
    // Positions count from the bottom: y is 1024 - 100 - 60 = 864, which puts the top of the 60
    // high popup at row 100. No message is dispatched between the two calls, so the server's
    // answers to both are still to come.
    WinSetWindowPos(popup, HWND_TOP, 50, 1024 - 100 - 60, 1, 1, SWP_MOVE | SWP_SIZE);
    WinSetWindowPos(popup, HWND_TOP, 100, 1024 - 100 - 60, 200, 60, SWP_MOVE | SWP_SIZE);
    // The point (200, 130) is the middle of the final rectangle and outside the first 1x1 one, so
    // its colour proves that the second move reached the screen.
    run_for(hab, 5000, [&] { return server.pixel(100 + 100, 100 + 30) == 0x00FF00; });
    g_sizes = 0;
    // Time for late echoes to arrive. One taken for a new size would raise WM_SIZE and change what
    // the checks below read.
    run_for(hab, 500);
    SWP swp = {};
    WinQueryWindowPos(popup, &swp);
    EXPECT_EQ(swp.x, 100);
    EXPECT_EQ(swp.cx, 200);
    EXPECT_EQ(swp.cy, 60);
    EXPECT_EQ(server.pixel(100 + 100, 100 + 30), 0x00FF00u);
    EXPECT_EQ(g_sizes, 0) << "sized back and forth";
    WinDestroyWindow(popup);
    WinTerminate(hab);
  });
}

}  // namespace
