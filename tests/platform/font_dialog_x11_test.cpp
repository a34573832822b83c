// The font dialog on an X server with a window manager, answered by keys that the server delivers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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

// Plays the user from a timer while the dialog runs: two families down, the size typed, a look at the
// screen, Enter; should the keys never arrive, a dismissal that fails the test rather than a wait
// without end.
MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_TIMER) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  ++g_ticks;
  if (g_ticks == 25) g_server->run({"xdotool", "key", "Down", "Down"});
  if (g_ticks == 35) g_server->run({"xdotool", "key", "alt+s"});
  if (g_ticks == 45) g_server->run({"xdotool", "type", "18"});
  if (g_ticks == 55) {
    const char* dir = std::getenv("ZEM_SHOTS");
    const std::string path = std::string(dir ? dir : testing::TempDir().c_str()) + "/font_dialog_x11.png";
    EXPECT_EQ(g_server->run({"import", "-window", "root", "-crop", "560x410+360+300", path}), 0);
  }
  if (g_ticks == 60) g_server->run({"xdotool", "key", "Return"});
  if (g_ticks == 400) WinDismissDlg(WinQueryActiveWindow(HWND_DESKTOP), 999);
  return nullptr;
}

TEST(FontDialogX11, TheKeyboardChoosesAFamilyAndASize) {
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
    WinSetWindowPos(frame, 0, 100, 300, 600, 500, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    run_for(hab, 1000);
    WinStartTimer(hab, client, 1, 20);
    char family[32] = "";
    FONTDLG dlg{};
    dlg.cbSize = sizeof dlg;
    dlg.hpsScreen = WinGetScreenPS(HWND_DESKTOP);
    dlg.flFlags = FNTF_NOVIEWPRINTERFONTS;
    dlg.fl = FNTS_CENTER | FNTS_HELPBUTTON | FNTS_RESETBUTTON | FNTS_INITFROMFATTRS;
    dlg.pszFamilyname = family;
    dlg.usFamilyBufLen = sizeof family;
    dlg.fxPointSize = MAKEFIXED(12, 0);
    dlg.clrFore = CLR_BLACK;
    dlg.clrBack = CLR_WHITE;
    dlg.fAttrs.usRecordLength = sizeof(FATTRS);
    std::strcpy(dlg.fAttrs.szFacename, "Liberation Sans");
    EXPECT_NE(WinFontDlg(HWND_DESKTOP, frame, &dlg), 0u);
    EXPECT_EQ(dlg.lReturn, DID_OK);
    EXPECT_STREQ(family, "Liberation Serif");
    EXPECT_EQ(dlg.fxPointSize, MAKEFIXED(18, 0));
    EXPECT_LT(g_ticks, 400) << "the keys never reached the dialog";
    EXPECT_TRUE(WinIsWindowEnabled(frame));
    WinReleasePS(dlg.hpsScreen);
  });
}

}  // namespace
