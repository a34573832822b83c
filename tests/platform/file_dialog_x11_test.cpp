// The file dialog on an X server with a window manager, worked by key events that the server
// delivers: a file chosen through the lists, and a name typed into a save dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/temp_tree.h"
#include "platform/windows_support.h"
#include "platform/x_server.h"
#include "pm/dialogs.h"
#include "pm/frame.h"
#include "pm/win.h"

namespace {

using zem_test::run_for;
using zem_test::XServer;

XServer* g_server = nullptr;
HWND g_dialog = 0;
HWND g_owner = 0;

// The user's part: each step runs on a timer tick once its condition holds; should the keys never
// arrive, the dialog is dismissed with a result that fails the test rather than a wait without end.
struct Step {
  std::function<bool()> ready;
  std::function<void()> act;
};
std::vector<Step> g_steps;
size_t g_next = 0;
int g_ticks = 0;

MRESULT caller_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) g_dialog = hwnd;
  return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

std::string first_item(USHORT id) {
  char text[CCHMAXPATH] = {};
  WinSendDlgItemMsg(g_dialog, id, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof text), text);
  return text;
}

void keys(const std::vector<std::string>& names) {
  std::vector<std::string> argv = {"xdotool", "key", "--delay", "40"};
  argv.insert(argv.end(), names.begin(), names.end());
  g_server->run(argv);
}

// A picture of the screen, for a person to look at, when ZEM_FILE_DIALOG_SHOTS names a directory.
void shoot(const char* name) {
  if (const char* dir = std::getenv("ZEM_FILE_DIALOG_SHOTS")) {
    g_server->run({"import", "-window", "root", std::string(dir) + "/" + name});
  }
}

// Where the server shows the window of that title: its upper left corner on the screen.
POINTL shown_at(const char* title) {
  std::string out;
  g_server->run({"xwininfo", "-name", title}, &out);
  POINTL at = {-1, -1};
  const size_t x = out.find("Absolute upper-left X:");
  const size_t y = out.find("Absolute upper-left Y:");
  if (x != std::string::npos && y != std::string::npos) {
    at.x = std::atol(out.c_str() + x + 22);
    at.y = std::atol(out.c_str() + y + 22);
  }
  return at;
}

// The dialog stands centred over its owner, on the screen as in the window system.
void expect_centred_over(HWND owner, const char* title) {
  SWP dialog, below;
  WinQueryWindowPos(g_dialog, &dialog);
  WinQueryWindowPos(owner, &below);
  const LONG x = below.x + (below.cx - dialog.cx) / 2, y = below.y + (below.cy - dialog.cy) / 2;
  EXPECT_EQ(dialog.x, x);
  EXPECT_EQ(dialog.y, y);
  const POINTL at = shown_at(title);
  EXPECT_EQ(at.x, x);
  EXPECT_EQ(at.y, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - y - dialog.cy);
}

// A hidden window whose timer plays the steps.
MRESULT player_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_TIMER) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  ++g_ticks;
  if (g_next < g_steps.size() && g_dialog && g_steps[g_next].ready()) g_steps[g_next++].act();
  if (g_ticks == 500 && g_dialog && WinIsWindowVisible(g_dialog)) WinDismissDlg(g_dialog, 999);
  return nullptr;
}

FILEDLG run_dialog(HWND owner, const std::string& start, ULONG flags, std::vector<Step> steps) {
  FILEDLG record = {};
  record.cbSize = sizeof record;
  record.fl = flags | FDS_CENTER;
  record.pfnDlgProc = caller_proc;
  std::snprintf(record.szFullFile, sizeof record.szFullFile, "%s", start.c_str());
  g_steps = std::move(steps);
  g_next = 0;
  g_ticks = 0;
  g_dialog = 0;
  WinFileDlg(HWND_DESKTOP, owner, &record);
  EXPECT_EQ(g_next, g_steps.size());
  return record;
}

TEST(FileDialogX11, KeysAloneChooseAFileAndTypeANewOne) {
  zem_test::in_fresh_process([] {
    XServer server(true);
    ASSERT_TRUE(server.ok()) << "Xvfb cannot start";
    g_server = &server;
    unsetenv("ZEM_DISPLAY");
    zem::test::TempTree tree;
    tree.file("work/a.txt");
    tree.file("work/sub/c.txt");
    tree.dir("work/sub/deeper");
    const HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "Player", player_proc, 0, 0);
    WinStartTimer(hab, 0, 0, 20);  // wakes the waits of run_for
    const HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, FS_SIZEBORDER, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, nullptr,
                           "Owner", 0, 0, 0, nullptr);
    ASSERT_NE(frame, 0u);
    g_owner = frame;
    WinSetWindowPos(frame, 0, 100, 200, 900, 700, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    run_for(hab, 1000);
    const HWND player =
        WinCreateWindow(HWND_DESKTOP, "Player", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr, nullptr);
    WinStartTimer(hab, player, 1, 20);
    const auto after = [](int ticks) { return [ticks] { return g_ticks >= ticks; }; };

    // Alt+D to the directories, End to "sub", Enter into it; Alt+F to the files, Home, Enter.
    FILEDLG open = run_dialog(frame, tree.pm("work") + "\\*.txt", FDS_OPEN_DIALOG,
                              {{after(25),
                                [] {
                                  shoot("file_dialog_open_x11.png");
                                  expect_centred_over(g_owner, "Open");
                                  keys({"alt+d", "End", "Return"});
                                }},
                               {[] { return first_item(DID_FILES_LB) == "c.txt"; },
                                [] {
                                  keys({"alt+f", "Home", "Return"});
                                }}});
    EXPECT_EQ(open.lReturn, DID_OK);
    EXPECT_EQ(std::string(open.szFullFile), tree.pm("work\\sub\\c.txt"));

    // A name typed over the one selected, and Enter.
    FILEDLG save = run_dialog(frame, tree.pm("work") + "\\old.txt", FDS_SAVEAS_DIALOG,
                              {{after(25), [] {
                                  shoot("file_dialog_save_x11.png");
                                  expect_centred_over(g_owner, "Save as");
                                  g_server->run({"xdotool", "type", "--delay", "40", "new-report.txt"});
                                  keys({"Return"});
                                }}});
    EXPECT_EQ(save.lReturn, DID_OK);
    EXPECT_EQ(std::string(save.szFullFile), tree.pm("work\\new-report.txt"));
    EXPECT_TRUE(WinIsWindowEnabled(frame));
  });
}

}  // namespace
