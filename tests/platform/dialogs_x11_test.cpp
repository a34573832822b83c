// The message box on an X server with a window manager: shown above its owner, given the keyboard, and
// answered by a key that the server delivers.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows_support.h"
#include "platform/x_server.h"
#include "pm/dialogs.h"
#include "pm/frame.h"
#include "pm/win.h"

namespace {

using zem_test::run_for;
using zem_test::XServer;

XServer* g_server = nullptr;
int g_ticks = 0;

// Plays the user from a timer, as the box's loop runs: Enter after a moment, and, should the key never
// arrive, a dismissal with a result that fails the test rather than a wait without end.
MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_TIMER) {
    ++g_ticks;
    if (g_ticks == 25) g_server->run({"xdotool", "key", "Return"});
    if (g_ticks == 250) WinDismissDlg(WinQueryActiveWindow(HWND_DESKTOP), 999);
    return nullptr;
  }
  return zem_test::white_window_proc(hwnd, msg, mp1, mp2);
}

TEST(DialogsX11, AMessageBoxTakesTheKeyboardAndAnswersEnter) {
  zem_test::in_fresh_process([] {
    XServer server(true);
    ASSERT_TRUE(server.ok()) << "Xvfb cannot start";
    g_server = &server;
    unsetenv("ZEM_DISPLAY");
    const HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "Client", client_proc, 0, 0);
    WinStartTimer(hab, 0, 0, 20);  // wakes the waits of run_for
    HWND client = 0;
    const HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, FS_SIZEBORDER, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, "Client",
                           "Owner", 0, 0, 0, &client);
    ASSERT_NE(frame, 0u);
    WinSetWindowPos(frame, 0, 100, 400, 500, 400, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    run_for(hab, 1000);
    WinStartTimer(hab, client, 1, 20);
    const ULONG answer =
        WinMessageBox(HWND_DESKTOP, frame, "Keep the changes?", "On X11", 0, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, static_cast<ULONG>(MBID_YES));
    EXPECT_TRUE(WinIsWindowEnabled(frame));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  });
}

}  // namespace
