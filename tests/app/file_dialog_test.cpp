// The file dialogs of the toolkit in a running application: the dialog that a FILE_SPEC starts, what
// the choice writes back into it, Cancel and errors, and the modal state and help id meanwhile.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/temp_tree.h"
#include "pm/dialogs.h"
#include "pm/testing.h"
#include "tests/support/app_harness.h"
#include "window/dialogs/modal.h"
#include "window/events/delivery.h"
#include "window/records/window_record.h"
#include "zem/dm.h"
#include "zem/fsys.h"
#include "zem/vobj.h"

namespace zem {
namespace {

using test::App;

// Runs the open and save dialogs on a FILE_SPEC and checks what they show and what they write
// back. The zemv_dm_post_file calls return only when the dialog has ended, so each test first
// registers an on_idle callback, which runs inside the dialog's loop, looks at its controls and
// ends it with a key. The helpers that read controls go through pm_modal_get and so work only
// while a dialog is up. Files come from a temporary tree whose pm function gives the path in the
// form the dialogs use.
std::string item_text(USHORT id) {
  char text[CCHMAXPATH] = {};
  WinQueryDlgItemText(pm_modal_get(), id, sizeof text, text);
  return text;
}

// Asks the list box for item 0. The buffer starts zeroed, so an empty list gives an empty string.
std::string first_item(USHORT id) {
  char text[CCHMAXPATH] = {};
  WinSendDlgItemMsg(pm_modal_get(), id, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof text), text);
  return text;
}

// The id can only be read by setting another one, which returns the old value; the second call
// puts it back.
int32_t help_id_now() {
  const int32_t id = set_current_help_id(0);
  set_current_help_id(id);
  return id;
}

// Each snprintf is bounded by its field, so text that is too long is cut and still terminated.
FILE_SPEC spec_in(const std::string& dir, const char* type = "", const char* name = "") {
  FILE_SPEC spec = {};
  std::snprintf(spec.dir, sizeof spec.dir, "%s", dir.c_str());
  std::snprintf(spec.type, sizeof spec.type, "%s", type);
  std::snprintf(spec.name, sizeof spec.name, "%s", name);
  std::snprintf(spec.creator, sizeof spec.creator, "ZEM");
  return spec;
}

// Type TXT turns into the pattern *.TXT, which lists letter.TXT and leaves out notes.doc. Cancel
// keeps directory, type and creator, but the name old.txt is already cleared when the dialog
// starts.
TEST(FileDialogs, OpenStartsWithTheSpecsDirectoryAndTypeAndCancelLeavesTheSpec) {
  test::run_app({}, [](App& app) {
    test::TempTree tree;
    tree.file("WORK/letter.TXT");
    tree.file("WORK/notes.doc");
    FILE_SPEC spec = spec_in(tree.pm("WORK"), "TXT", "old.txt");
    const int32_t help_before = help_id_now();
    app.on_idle([&app] {
      // The dialog is the modal window over the disabled task window, with its help id.
      ASSERT_NE(pm_modal_get(), 0u);
      EXPECT_FALSE(WinIsWindowEnabled(pm_obj_get_frame_hwnd(app.task())));
      EXPECT_EQ(help_id_now(), HELP_ID_FILE_OPEN);
      EXPECT_EQ(item_text(DID_FILENAME_ED), "*.TXT");
      EXPECT_EQ(item_text(DID_DRIVE_CB), "C:");
      EXPECT_EQ(item_text(DID_OK), "~Open");
      EXPECT_EQ(first_item(DID_FILES_LB), "letter.TXT");
      // Esc cancels the dialog; without a key that ends it, the call below would not return.
      pm_test_key(VK_ESC, 0);
    });
    EXPECT_EQ(zemv_dm_post_file_open(&spec, "Open a letter"), DM_FILE_CANCELLED);
    EXPECT_EQ(std::string(spec.dir), tree.pm("WORK"));
    EXPECT_STREQ(spec.type, "TXT");
    EXPECT_STREQ(spec.name, "");  // the open dialog starts without a name
    EXPECT_STREQ(spec.creator, "ZEM");
    EXPECT_EQ(help_id_now(), help_before);
    EXPECT_EQ(pm_modal_get(), 0u);
    EXPECT_TRUE(WinIsWindowEnabled(pm_obj_get_frame_hwnd(app.task())));
    EXPECT_TRUE(app.reports().empty());
  });
}

// Unlike open, save puts the spec's name into the entry field. The type written back follows the
// chosen name, so TXT becomes doc.
TEST(FileDialogs, SaveStartsFromTheSpecsNameAndWritesTheChoiceBack) {
  test::run_app({}, [](App& app) {
    test::TempTree tree;
    tree.dir("WORK");
    FILE_SPEC spec = spec_in(tree.pm("WORK"), "TXT", "report.doc");
    app.on_idle([] {
      EXPECT_EQ(help_id_now(), HELP_ID_FILE_SAVE);
      EXPECT_EQ(item_text(DID_FILENAME_ED), "report.doc");
      EXPECT_EQ(item_text(DID_OK), "~Save");
      pm_test_type("\n");
    });
    EXPECT_EQ(zemv_dm_post_file_save(&spec, "Save the report"), DM_FILE_OK);
    EXPECT_EQ(std::string(spec.dir), tree.pm("WORK"));
    EXPECT_STREQ(spec.name, "report.doc");
    EXPECT_STREQ(spec.type, "doc");
    EXPECT_TRUE(app.reports().empty());
  });
}

// Drive D: of the application's process is a directory of its own.
void make_drive_d() {
  // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
  // characters.
  char pattern[] = "/tmp/zem-drive-d-XXXXXX";
  const std::string root = ::mkdtemp(pattern);
  std::filesystem::create_directories(root + "/DATA");
  FILE* file = std::fopen((root + "/DATA/archive.tar.gz").c_str(), "w");
  if (file) std::fclose(file);
  ::setenv("ZEM_DRIVES", ("D=" + root).c_str(), 1);
}

TEST(FileDialogs, AChoiceOnAnotherDriveGivesItsDirectoryNameAndAShortType) {
  test::AppOptions options;
  options.prepare = make_drive_d;
  test::run_app(options, [](App& app) {
    const char* drives = std::getenv("ZEM_DRIVES");
    ASSERT_NE(drives, nullptr);
    // Skips the two characters of "D=" to get the host directory behind the drive.
    const std::string root = drives + 2;
    test::TempTree tree;
    tree.dir("WORK");
    FILE_SPEC spec = spec_in(tree.pm("WORK"), "TXT");
    app.on_idle([] { pm_test_type("D:\\DATA\\archive.tar.gz\n"); });
    EXPECT_EQ(zemv_dm_post_file_open(&spec, "Open"), DM_FILE_OK);
    EXPECT_STREQ(spec.dir, "D:\\DATA");
    EXPECT_STREQ(spec.name, "archive.tar.gz");
    // The type starts after the first dot of the name, not the last, and is cut to five
    // characters: archive.tar.gz has tar.gz, which leaves tar.g.
    EXPECT_STREQ(spec.type, "tar.g");
    // The drive's directory lies outside the TempTree, so it is removed here.
    std::filesystem::remove_all(root);
  });
}

// The three directories hold one differently named file each, so the first list entry tells where
// the dialog started; outer.txt would mean that it fell back to WORK.
TEST(FileDialogs, AStartingDirectoryWhoseNameBeginsWithAMarkIsKept) {
  test::run_app({}, [](App& app) {
    test::TempTree tree;
    tree.file("WORK/outer.txt");
    tree.file("WORK/.config/inner.txt");
    tree.file("WORK/_build/built.txt");
    for (const char* dir : {".config", "_build"}) {
      FILE_SPEC spec = spec_in(tree.pm("WORK\\") + dir, "txt");
      // Captured by reference, which holds because the callback runs before the post call below
      // returns.
      std::string shown;
      app.on_idle([&shown] {
        shown = first_item(DID_FILES_LB);
        pm_test_key(VK_ESC, 0);
      });
      EXPECT_EQ(zemv_dm_post_file_open(&spec, "Open"), DM_FILE_CANCELLED);
      EXPECT_EQ(shown, std::string(dir) == ".config" ? "inner.txt" : "built.txt") << dir;
    }
  });
}

TEST(FileDialogs, AChosenDirectoryThatCannotBeConvertedGivesAnErrorAndLeavesTheSpec) {
  test::run_app({}, [](App& app) {
    test::TempTree tree;
    tree.dir("WORK");
    // A directory whose full path is longer than a DIRECTORY takes, with room in the dialog's path.
    std::string deep = "WORK";
    // Each pass adds a separator and at most 40 letters, which keeps single names short. The path
    // ends at 256 or 257 characters: from 215 it adds 41 and stops at 256, from 250 it adds 1 + 6
    // and stops at 257.
    while (tree.pm(deep).size() < 256)
      deep += "/" + std::string(std::min<size_t>(40, 256 - tree.pm(deep).size()), 'd');
    tree.dir(deep);
    // Two more characters make 258 or 259, which must still be under CCHMAXPATH so that the dialog
    // accepts the text and only the conversion to a DIRECTORY fails.
    const std::string chosen = tree.pm(deep) + "\\x";
    ASSERT_LT(chosen.size(), static_cast<size_t>(CCHMAXPATH));
    FILE_SPEC spec = spec_in(tree.pm("WORK"), "txt", "kept.txt");
    app.on_idle([chosen] {
      WinSetDlgItemText(pm_modal_get(), DID_FILENAME_ED, chosen.c_str());
      pm_test_type("\n");
    });
    EXPECT_EQ(zemv_dm_post_file_save(&spec, "Save"), DM_FILE_ERROR);
    EXPECT_EQ(std::string(spec.dir), tree.pm("WORK"));
    EXPECT_STREQ(spec.name, "kept.txt");
    EXPECT_STREQ(spec.type, "txt");
  });
}

// No on_idle callback is set, since the call has to return by itself: the missing directory is
// reported before a dialog is shown, and the spec keeps its name.
TEST(FileDialogs, ASpecWithoutADirectoryIsReportedAndShowsNoDialog) {
  test::run_app({}, [](App& app) {
    FILE_SPEC spec = spec_in("", "txt", "name.txt");
    EXPECT_EQ(zemv_dm_post_file_save(&spec, "Save"), DM_FILE_ERROR);
    EXPECT_EQ(app.reports().reports(), (std::vector<test::SeenReport>{{0x220000, SEV_ERROR, "pfdlg", 108}}));
    EXPECT_STREQ(spec.name, "name.txt");
  });
}

}  // namespace
}  // namespace zem
