// The file dialog on the memory display, played by a script that runs whenever the dialog waits: where
// it starts, what its lists show, typed paths, the keyboard alone, double clicks, and a directory that
// cannot be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/temp_tree.h"
#include "platform/windows_support.h"
#include "platform/x_server.h"
#include "pm/dialogs.h"
#include "pm/resources.h"
#include "pm/testing.h"

namespace {

using Lines = std::vector<std::string>;

// Set by caller_proc at WM_INITDLG and used by the steps to find the controls. It keeps the old
// handle after the dialog ends, which lets a test check that the window is gone.
HWND g_dialog = 0;
const FILEDLG* g_user_word = nullptr;  // what the dialog's QWL_USER held as it started

// A dialog procedure of the caller's, which passes everything on as it must.
MRESULT caller_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The default procedure runs first, so the user word is read only after it has handled
  // WM_INITDLG.
  const MRESULT result = WinDefFileDlgProc(hwnd, msg, mp1, mp2);
  if (msg == WM_INITDLG) {
    g_dialog = hwnd;
    g_user_word = static_cast<const FILEDLG*>(WinQueryWindowPtr(hwnd, QWL_USER));
  }
  return result;
}

// The script: each step runs once, the next time the program waits, and gives it input (without any
// the program would sleep); once they are all done, Esc is pressed until the dialog ends, and the test
// sees that through its result.
std::vector<std::function<void()>> g_steps;
// Index of the next step to run; it equals the size of g_steps once the whole script has run.
size_t g_next = 0;
void run_step(void*) {
  if (g_next < g_steps.size()) {
    // The index moves on before the step's body runs, so if the step itself makes the program
    // wait, the following step comes next and not the same one again.
    g_steps[g_next++]();
  } else {
    pm_test_key(VK_ESC, 0);
  }
}

// Reads a list box of the current dialog row by row, in the order shown. An empty list, or a count
// below zero, gives no lines.
Lines items(USHORT id) {
  Lines out;
  const HWND list = WinWindowFromID(g_dialog, id);
  const LONG count = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
  for (LONG i = 0; i < count; ++i) {
    char text[CCHMAXPATH] = {};
    // The row and the buffer size travel as two 16-bit halves of one parameter, so both must fit
    // in a short.
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), text);
    out.push_back(text);
  }
  return out;
}

// The buffer starts zeroed, so a control that gives no text reads as an empty string.
std::string text(USHORT id) {
  char buffer[CCHMAXPATH] = {};
  WinQueryDlgItemText(g_dialog, id, sizeof buffer, buffer);
  return buffer;
}

// Focus is compared by control id, which the tests know beforehand, unlike the window handle.
USHORT focus_id() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }

// The dialog and the message boxes it opens can have the same title, so tests that must tell them
// apart compare the active window's handle as well.
std::string active_title() {
  char title[64] = {};
  WinQueryWindowText(WinQueryActiveWindow(HWND_DESKTOP), sizeof title, title);
  return title;
}

// Runs the dialog owned by owner on a record starting from start, with steps; gives the record
// afterwards and, in returned, what WinFileDlg gave.
FILEDLG run_file_dialog(HWND owner, const std::string& start, ULONG flags,
                        std::vector<std::function<void()>> steps, HWND* returned = nullptr) {
  // Zeroed, so lReturn and lSRC are 0 until the dialog writes them.
  FILEDLG record = {};
  record.cbSize = sizeof record;
  record.fl = flags;
  record.pfnDlgProc = caller_proc;
  // Cuts a start path that is too long for the field and still terminates it.
  std::snprintf(record.szFullFile, sizeof record.szFullFile, "%s", start.c_str());
  g_steps = std::move(steps);
  g_next = 0;
  // The hook must be in place before WinFileDlg, because a modal dialog returns only when it has
  // ended and the script has to run inside that call.
  pm_test_set_idle(run_step, nullptr);
  const HWND dialog = WinFileDlg(HWND_DESKTOP, owner, &record);
  if (returned) *returned = dialog;
  // The steps hold references to the caller's locals, so the hook must not outlast this call.
  pm_test_set_idle(nullptr, nullptr);
  // Checks inside steps that never ran would go unnoticed, so the number of steps run is checked
  // too.
  EXPECT_EQ(g_next, g_steps.size()) << "the dialog ended before its script";
  return record;
}

// Gives each test a fresh tree of files and an owner window. The tree mixes upper and lower case,
// nested directories and a hidden one, so one set of files serves the checks on matching, moving
// about and leaving out.
class FileDialogTest : public zem_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    tree_.file("work/a.txt");
    tree_.file("work/B.TXT");
    tree_.file("work/notes.doc");
    tree_.file("work/sub/c.txt");
    tree_.file("work/sub/deeper/d.txt");
    tree_.file("work/.hidden/h.txt");
    owner_ = make(HWND_DESKTOP, 50, 50, 800, 600);
    pump();
  }
  void TearDown() override {
    // Some tests install the hook themselves and leave it set, so it is taken away here before the
    // steps are cleared and the base class tears down its part.
    pm_test_set_idle(nullptr, nullptr);
    g_steps.clear();
    g_dialog = 0;
    WindowTest::TearDown();
  }

  // Keeps the handle that WinFileDlg gave in returned_, so a test can check it apart from the
  // record.
  FILEDLG run(const std::string& start, ULONG flags, std::vector<std::function<void()>> steps) {
    return run_file_dialog(owner_, start, flags, std::move(steps), &returned_);
  }

  zem::test::TempTree tree_;
  HWND owner_ = 0;
  HWND returned_ = 0;
};

// Pictures go to the directory named by ZEM_FILE_DIALOG_SHOTS if it is set, otherwise to the test
// framework's temporary directory. The slash is added only to the former.
std::string shot_path(const char* name) {
  const char* dir = std::getenv("ZEM_FILE_DIALOG_SHOTS");
  return (dir ? std::string(dir) + "/" : ::testing::TempDir()) + name;
}

TEST_F(FileDialogTest, StartsFromTheDirectoryAndPatternOfItsPath) {
  // Set at the end of the step, to show that the checks inside it were reached.
  bool checked = false;
  FILEDLG record = run(tree_.pm("work") + "\\*.txt", FDS_OPEN_DIALOG | FDS_CENTER, {[&] {
                         EXPECT_EQ(g_user_word->cbSize, sizeof(FILEDLG));
                         EXPECT_EQ(active_title(), "Open");
                         // The tilde marks the letter that works with Alt; it is part of the
                         // control's text.
                         EXPECT_EQ(text(DID_OK), "~Open");
                         // ".." first, hidden directories left out; the files that match, any case.
                         EXPECT_EQ(items(DID_DIRECTORY_LB), (Lines{"..", "sub"}));
                         EXPECT_EQ(items(DID_FILES_LB), (Lines{"a.txt", "B.TXT"}));
                         EXPECT_EQ(text(DID_FILENAME_ED), "*.txt");
                         EXPECT_EQ(text(DID_DRIVE_CB), "C:");
                         EXPECT_EQ(focus_id(), DID_FILENAME_ED);
                         // Centred over its owner, inside the screen.
                         SWP dialog, owner;
                         WinQueryWindowPos(g_dialog, &dialog);
                         WinQueryWindowPos(owner_, &owner);
                         // For example, a dialog 400 wide over an owner at x 50 that is 800 wide
                         // starts at 50 + (800 - 400) / 2 = 250.
                         EXPECT_EQ(dialog.x, owner.x + (owner.cx - dialog.cx) / 2);
                         EXPECT_EQ(dialog.y, owner.y + (owner.cy - dialog.cy) / 2);
                         EXPECT_TRUE(pm_test_save_png(g_dialog, shot_path("file_dialog_open.png").c_str()));
                         checked = true;
                         pm_test_key(VK_ESC, 0);
                       }});
  EXPECT_TRUE(checked);
  // The call gives a window even after Cancel: its result tells that the dialog ran, and lReturn
  // which button ended it.
  EXPECT_NE(returned_, 0u);
  EXPECT_EQ(record.lReturn, DID_CANCEL);
  EXPECT_EQ(record.lSRC, FDS_SUCCESSFUL);
  EXPECT_EQ(std::string(record.szFullFile), tree_.pm("work") + "\\*.txt");  // Cancel leaves it
  EXPECT_FALSE(WinIsWindow(0, g_dialog));
  // A modal dialog disables its owner while it runs, so the owner must be usable again afterwards.
  EXPECT_TRUE(WinIsWindowEnabled(owner_));
}

TEST_F(FileDialogTest, ASaveDialogStartsFromItsNameAndTakesANewFile) {
  FILEDLG record = run(tree_.pm("work") + "\\report.doc", FDS_SAVEAS_DIALOG, {[&] {
                         EXPECT_EQ(active_title(), "Save as");
                         EXPECT_EQ(text(DID_FILENAME_ED), "report.doc");
                         // The start path ends in a plain name and not a pattern, so the list is
                         // not narrowed and shows every file.
                         EXPECT_EQ(items(DID_FILES_LB), (Lines{"a.txt", "B.TXT", "notes.doc"}));
                         // Without FDS_ENABLEFILELB the files are only shown.
                         EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(g_dialog, DID_FILES_LB)));
                         EXPECT_TRUE(pm_test_save_png(g_dialog, shot_path("file_dialog_save.png").c_str()));
                         // The newline is Enter, which accepts the name. The file does not exist,
                         // and a save dialog takes it all the same.
                         pm_test_type("\n");
                       }});
  EXPECT_EQ(record.lReturn, DID_OK);
  EXPECT_EQ(std::string(record.szFullFile), tree_.pm("work") + "\\report.doc");
}

TEST_F(FileDialogTest, TypedDirectoriesAndPatternsChangeWhatItShowsAndATypedNameEndsIt) {
  const std::string work = tree_.pm("work");
  FILEDLG record = run(work + "\\*.txt", FDS_OPEN_DIALOG,
                       {[] { pm_test_type("*.doc\n"); },
                        [] {
                          EXPECT_EQ(items(DID_FILES_LB), (Lines{"notes.doc"}));
                          EXPECT_EQ(text(DID_FILENAME_ED), "*.doc");
                          // One entry can change both the directory and the pattern.
                          pm_test_type("sub\\*.txt\n");
                        },
                        [&] {
                          EXPECT_EQ(items(DID_DIRECTORY_LB), (Lines{"..", "deeper"}));
                          EXPECT_EQ(items(DID_FILES_LB), (Lines{"c.txt"}));
                          // Turns the host path into one from the root of the current drive:
                          // "/tmp/t/work" becomes "\\tmp/t/work/.hidden", so mixed separators are
                          // tried too. It has no pattern, so "*.txt" stays in force.
                          pm_test_type(("\\" + tree_.host("work").substr(1) + "/.hidden\n").c_str());
                        },
                        [] {
                          // A directory that the lists leave out is reached by its name.
                          EXPECT_EQ(items(DID_FILES_LB), (Lines{"h.txt"}));
                          EXPECT_EQ(text(DID_FILENAME_ED), "*.txt");
                          // ".." counts from the directory now shown, .hidden, so this names a
                          // missing file in work.
                          pm_test_type("..\\missing.txt\n");
                        },
                        [] {
                          // An open dialog takes only a file that exists: a box says so, the dialog stays.
                          EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP), g_dialog);
                          // The box has the dialog's own title, so only the handle compared above
                          // shows that it is another window.
                          EXPECT_EQ(active_title(), "Open");
                          pm_test_type("\n");
                        },
                        [] {
                          EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), g_dialog);
                          EXPECT_EQ(items(DID_FILES_LB), (Lines{"h.txt"}));
                          // Replaces the whole field, whatever the refused name left in it. The
                          // upper-case name must still find a.txt.
                          WinSetDlgItemText(g_dialog, DID_FILENAME_ED, "..\\A.TXT");
                          pm_test_type("\n");
                        }});
  EXPECT_EQ(record.lReturn, DID_OK);
  // The name as the directory holds it.
  EXPECT_EQ(std::string(record.szFullFile), work + "\\a.txt");
}

TEST_F(FileDialogTest, TheKeyboardAloneReachesEveryControlAndChoosesAFile) {
  // Each step looks at where the key before it went, then presses the next key.
  std::vector<USHORT> order;
  // The steps refer to the locals of this test, which live until run returns.
  std::vector<std::function<void()>> steps;
  steps.reserve(16);
  for (int i = 0; i < 6; ++i) {
    steps.push_back([&order, i] {
      // The first step has no key before it, so it only presses Tab. Steps 1 to 5 record where
      // Tabs 1 to 5 went, and the first Alt step below records the sixth.
      if (i > 0) order.push_back(focus_id());
      pm_test_key(VK_TAB, 0);
    });
  }
  // Alt with a label's marked letter reaches the control that it labels.
  const std::pair<char, USHORT> marked[] = {
      {'D', DID_DIRECTORY_LB}, {'F', DID_FILES_LB}, {'R', DID_DRIVE_CB}, {'N', DID_FILENAME_ED}};
  // Zero means that no Alt key has been pressed yet.
  USHORT expected = 0;
  char pressed = 0;
  for (const auto& mark : marked) {
    // letter and id are copied into each step, while expected and pressed are shared, so each step
    // can check the key that the one before it pressed. The step for F, for instance, checks that
    // Alt+D reached the directory list.
    steps.push_back([&order, &expected, &pressed, letter = mark.first, id = mark.second] {
      if (expected) {
        EXPECT_EQ(focus_id(), expected) << "Alt+" << pressed;
      } else {
        order.push_back(focus_id());
      }
      expected = id;
      pressed = letter;
      pm_test_key(static_cast<ULONG>(letter), KC_ALT);
    });
  }
  // Into "sub" by the list and Enter, typed ahead of the focus that Alt+D moves, then its first file by
  // the list and Enter.
  steps.push_back([&] {
    // Checks the last of the marked letters, N, which has no Alt step after it.
    EXPECT_EQ(focus_id(), expected) << "Alt+" << pressed;
    pm_test_key('D', KC_ALT);
    // End selects the last row, and the rows are ".." and "sub".
    pm_test_key(VK_END, 0);
    pm_test_key(VK_ENTER, 0);
  });
  steps.push_back([] {
    EXPECT_EQ(items(DID_DIRECTORY_LB), (Lines{"..", "deeper"}));
    EXPECT_EQ(focus_id(), DID_DIRECTORY_LB);
    pm_test_key('F', KC_ALT);
  });
  // Home selects the first file, in a step of its own so that the next one can see the name field
  // follow.
  steps.push_back([] { pm_test_key(VK_HOME, 0); });
  steps.push_back([] {
    EXPECT_EQ(text(DID_FILENAME_ED), "c.txt");  // a file chosen in the list shows in the name field
    pm_test_key(VK_ENTER, 0);
  });
  FILEDLG record = run(tree_.pm("work") + "\\*.txt", FDS_OPEN_DIALOG, steps);
  // Six Tabs go once round the dialog and end in the name field, where the focus began.
  EXPECT_EQ(order, (std::vector<USHORT>{DID_DIRECTORY_LB, DID_FILES_LB, DID_DRIVE_CB, DID_OK, DID_CANCEL,
                                        DID_FILENAME_ED}));
  EXPECT_EQ(record.lReturn, DID_OK);
  EXPECT_EQ(std::string(record.szFullFile), tree_.pm("work\\sub\\c.txt"));
}

// The middle of row index of a list whose rows are made 20 pixels high, in the list's coordinates.
LONG row_y(HWND list, LONG index) {
  // Fixing the height first makes the result independent of the font.
  WinSendMsg(list, LM_SETITEMHEIGHT, MPFROMLONG(20), nullptr);
  RECTL rect;
  WinQueryWindowRect(list, &rect);
  return rect.yTop - 2 - 20 * index - 10;
}

TEST_F(FileDialogTest, ADoubleClickOpensADirectoryOrChoosesAFile) {
  FILEDLG record = run(tree_.pm("work") + "\\*.txt", FDS_OPEN_DIALOG,
                       {[] {
                          const HWND dirs = WinWindowFromID(g_dialog, DID_DIRECTORY_LB);
                          // Row 0 is "..", so row 1 is "sub".
                          pm_test_click(dirs, 20, row_y(dirs, 1), 1, 2);
                        },
                        [] {
                          EXPECT_EQ(items(DID_FILES_LB), (Lines{"c.txt"}));
                          const HWND files = WinWindowFromID(g_dialog, DID_FILES_LB);
                          // The list was filled again for "sub", whose only matching file is in
                          // row 0.
                          pm_test_click(files, 20, row_y(files, 0), 1, 2);
                        }});
  EXPECT_EQ(record.lReturn, DID_OK);
  EXPECT_EQ(std::string(record.szFullFile), tree_.pm("work\\sub\\c.txt"));
}

TEST_F(FileDialogTest, ADirectoryThatCannotBeReadIsToldAndTheDialogStaysWhereItWas) {
  // Left empty, because std::filesystem::remove below deletes only an empty directory.
  tree_.dir("work/gone");
  FILEDLG record =
      run(tree_.pm("work") + "\\*.txt", FDS_OPEN_DIALOG,
          {[&] {
             EXPECT_EQ(items(DID_DIRECTORY_LB), (Lines{"..", "gone", "sub"}));
             // It goes away after the list was made (a permission would not stop root).
             std::filesystem::remove(tree_.host("work/gone"));
             // Moves to the directory list. Two Downs then reach "gone" in row 1, and Enter tries
             // to open it.
             pm_test_key('D', KC_ALT);
           },
           [] { pm_test_key(VK_DOWN, 0); }, [] { pm_test_key(VK_DOWN, 0); }, [] { pm_test_key(VK_ENTER, 0); },
           [] {
             EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP), g_dialog);
             EXPECT_EQ(active_title(), "Open");
             pm_test_key(VK_ENTER, 0);
           },
           [] {
             EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), g_dialog);
             // A failed move leaves both lists as they were, even the entry of the directory that
             // is gone.
             EXPECT_EQ(items(DID_DIRECTORY_LB), (Lines{"..", "gone", "sub"}));
             EXPECT_EQ(items(DID_FILES_LB), (Lines{"a.txt", "B.TXT"}));
             // A typed one is told the same way.
             pm_test_type("gone\n");
           },
           [] {
             EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP), g_dialog);
             // Enter closes the box; the next step finds the file list unchanged.
             pm_test_key(VK_ENTER, 0);
           },
           [] {
             EXPECT_EQ(items(DID_FILES_LB), (Lines{"a.txt", "B.TXT"}));
             pm_test_key(VK_ESC, 0);
           }});
  EXPECT_EQ(record.lReturn, DID_CANCEL);
}

TEST_F(FileDialogTest, AStartThatCannotBeReadFallsBackAndABadRecordIsRefused) {
  ULONG drive = 0, map = 0;
  DosQueryCurrentDisk(&drive, &map);
  // Must come before the dialog starts: when the start directory cannot be read, it shows the
  // current one. The pattern is kept, so c.txt is listed.
  DosSetCurrentDir(tree_.pm("work\\sub").c_str());
  FILEDLG record = run(tree_.pm("nowhere") + "\\*.txt", FDS_OPEN_DIALOG, {[] {
                         EXPECT_EQ(items(DID_FILES_LB), (Lines{"c.txt"}));
                         pm_test_key(VK_ESC, 0);
                       }});
  EXPECT_EQ(record.lReturn, DID_CANCEL);
  FILEDLG bad = {};
  // One byte short of the real size is enough for a refusal. The reason goes into lSRC; with a
  // null record there is only the zero result.
  bad.cbSize = sizeof bad - 1;
  EXPECT_EQ(WinFileDlg(HWND_DESKTOP, owner_, &bad), 0u);
  EXPECT_EQ(bad.lSRC, FDS_ERR_BAD_RECORD);
  EXPECT_EQ(WinFileDlg(HWND_DESKTOP, owner_, nullptr), 0u);
}

TEST_F(FileDialogTest, AModelessDialogReturnsAtOnceAndFillsTheRecordWhenAFileIsChosen) {
  // The dialog writes here after WinFileDlg has returned, so the record must live as long as the
  // dialog does.
  FILEDLG record = {};
  record.cbSize = sizeof record;
  record.fl = FDS_OPEN_DIALOG | FDS_MODELESS;
  std::snprintf(record.szFullFile, sizeof record.szFullFile, "%s\\*.txt", tree_.pm("work").c_str());
  const HWND dialog = WinFileDlg(HWND_DESKTOP, owner_, &record);
  ASSERT_NE(dialog, 0u);
  pump();
  EXPECT_TRUE(WinIsWindowVisible(dialog));
  // Still zero, which tells the caller that nothing has been chosen yet.
  EXPECT_EQ(record.lReturn, 0);
  EXPECT_TRUE(WinIsWindowEnabled(owner_));
  // No script is needed, since the call has returned and the test can type and pump by itself.
  pm_test_type("b.txt\n");
  pump();
  EXPECT_EQ(record.lReturn, DID_OK);
  EXPECT_EQ(std::string(record.szFullFile), tree_.pm("work\\B.TXT"));
  // Choosing a file only hides a modeless dialog; the window remains, and the caller destroys it.
  EXPECT_FALSE(WinIsWindowVisible(dialog));
  EXPECT_TRUE(WinDestroyWindow(dialog));
}

TEST_F(FileDialogTest, ACustomDialogComesFromItsResourceAndWorksTheSame) {
  using pm::dialogs::TemplateControl;
  constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;
  // The controls keep the standard ids, by which the dialog procedure finds them, while texts and
  // places are free. The combo box's height includes its list, so y -30 with height 60 puts its
  // top at 30.
  const std::vector<uint8_t> bytes = pm::dialogs::make_template(
      "Pick a page", FS_DLGBORDER, FCF_TITLEBAR | FCF_DLGBORDER, 200, 150,
      {{WC_ENTRYFIELD, kTab | ES_MARGIN, 8, 120, 180, 12, DID_FILENAME_ED, ""},
       {WC_LISTBOX, kTab, 8, 40, 88, 70, DID_DIRECTORY_LB, ""},
       {WC_LISTBOX, kTab, 104, 40, 88, 70, DID_FILES_LB, ""},
       {WC_COMBOBOX, kTab | CBS_DROPDOWNLIST, 8, -30, 60, 60, DID_DRIVE_CB, ""},
       {WC_BUTTON, kTab | BS_PUSHBUTTON | BS_DEFAULT, 90, 8, 46, 14, DID_OK, "Take"},
       {WC_BUTTON, kTab | BS_PUSHBUTTON, 142, 8, 46, 14, DID_CANCEL, "Cancel"}});
  // The table points into bytes, so both must stay in place until the table is removed at the end.
  const PM_RESOURCE table[] = {{RT_DIALOG, 700, bytes.data(), static_cast<ULONG>(bytes.size())}};
  ASSERT_TRUE(pm_resources_install(table, 1));
  FILEDLG record = {};
  record.cbSize = sizeof record;
  record.fl = FDS_OPEN_DIALOG | FDS_CUSTOM;
  record.pfnDlgProc = caller_proc;
  record.usDlgId = 700;
  std::snprintf(record.szFullFile, sizeof record.szFullFile, "%s\\*.doc", tree_.pm("work").c_str());
  // The script is set up by hand because run has no way to pass a resource id.
  g_steps = {[] {
    EXPECT_EQ(active_title(), "Pick a page");
    EXPECT_EQ(items(DID_FILES_LB), (Lines{"notes.doc"}));
    pm_test_type("notes.doc\n");
  }};
  g_next = 0;
  pm_test_set_idle(run_step, nullptr);
  EXPECT_NE(WinFileDlg(HWND_DESKTOP, owner_, &record), 0u);
  EXPECT_EQ(record.lReturn, DID_OK);
  EXPECT_EQ(std::string(record.szFullFile), tree_.pm("work\\notes.doc"));
  // The same record is used again with only the id changed. No dialog starts, and lSRC gives the
  // reason.
  record.usDlgId = 701;  // no such resource
  EXPECT_EQ(WinFileDlg(HWND_DESKTOP, owner_, &record), 0u);
  EXPECT_EQ(record.lSRC, FDS_ERR_NO_DIALOG);
  EXPECT_TRUE(pm_resources_remove(table));
}

// Drive D: of a process of its own, whose drives are read after this sets them.
TEST(FileDialogDrives, TheDriveBoxChangesDriveAndADriveThatCannotBeReadLeavesTheDialogWhereItWas) {
  // Drives are read once in a process, so an extra one can only be set up in a process that has
  // not read them yet.
  zem_test::in_fresh_process([] {
    char pattern[] = "/tmp/zem-drive-d-XXXXXX";
    const std::string root = ::mkdtemp(pattern);
    std::filesystem::create_directories(root + "/DATA");
    std::ofstream(root + "/on-d.txt") << "";
    ::setenv("ZEM_DRIVES", ("D=" + root).c_str(), 1);
    zem::test::TempTree tree;
    tree.file("work/on-c.txt");
    // There is no fixture here, so the test makes the message queue that windows need.
    const HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    FILEDLG record =
        run_file_dialog(0, tree.pm("work") + "\\*.txt", FDS_OPEN_DIALOG,
                        {[] {
                           EXPECT_EQ(items(DID_DRIVE_CB), (Lines{"C:", "D:"}));
                           pm_test_key('R', KC_ALT);
                           // Moving in the drive box changes the drive at once, without Enter.
                           pm_test_key(VK_DOWN, 0);
                         },
                         [] {
                           EXPECT_EQ(text(DID_DRIVE_CB), "D:");
                           EXPECT_EQ(items(DID_DIRECTORY_LB), (Lines{"DATA"}));  // a root has no ".."
                           EXPECT_EQ(items(DID_FILES_LB), (Lines{"on-d.txt"}));
                           pm_test_key(VK_UP, 0);
                         },
                         [root] {
                           // Back on C: in the directory it showed before.
                           EXPECT_EQ(items(DID_FILES_LB), (Lines{"on-c.txt"}));
                           // Takes D:'s directory away while C: is shown, so the next Down chooses
                           // a drive that can no longer be read.
                           std::filesystem::remove_all(root);
                           pm_test_key(VK_DOWN, 0);
                         },
                         [] {
                           EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP), g_dialog);  // the box that tells it
                           pm_test_key(VK_ENTER, 0);
                         },
                         [] {
                           // The drive box goes back together with the lists, so it never names a
                           // drive whose files are not shown.
                           EXPECT_EQ(text(DID_DRIVE_CB), "C:");
                           EXPECT_EQ(items(DID_FILES_LB), (Lines{"on-c.txt"}));
                           pm_test_key(VK_ESC, 0);
                         }});
    EXPECT_EQ(record.lReturn, DID_CANCEL);
  });
}

}  // namespace
