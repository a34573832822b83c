// The debug output window in a running application: its spool file of fixed records and the readable
// forms of events, definitions and PM messages that its writers put there.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pm/win.h"
#include "tests/support/app_harness.h"
#include "window/debug/debug_output.h"
#include "window/records/window_record.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace zem {
namespace {

using test::App;

// Each application runs in a directory of its own, where its spool file lands.
test::AppOptions in_own_directory() {
  test::AppOptions options;
  options.prepare = [] {
    // The array is static because mkdtemp writes the name into it and the exit handler, which can
    // capture nothing, reads it when the process ends.
    static char dir[] = "/tmp/zem-dbgout-XXXXXX";
    // Without a directory of its own the process stops here, before a spool file can land in a
    // shared one.
    if (!mkdtemp(dir) || chdir(dir) != 0) std::exit(6);
    // The application's process ends through exit: the directory goes with it.
    std::atexit([] { std::filesystem::remove_all(dir); });
  };
  return options;
}

std::vector<uint8_t> spool_bytes() {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen("spool.tmp", "rb");
  // A missing file reads as an empty one, so a test then fails on its size or its lines.
  if (!f) return bytes;
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

std::vector<std::string> spool_lines() {
  const std::vector<uint8_t> bytes = spool_bytes();
  std::vector<std::string> lines;
  // Steps by whole records and drops an incomplete one at the end. Each string stops at the
  // record's first NUL, which removes the padding but relies on there being one.
  for (size_t at = 0; at + kDbgoutRecord <= bytes.size(); at += kDbgoutRecord) {
    lines.emplace_back(reinterpret_cast<const char*>(&bytes[at]));
  }
  return lines;
}

TEST(DebugOutput, TheFirstLineOpensTheWindowAndEachLineIsOneNulPaddedRecord) {
  test::run_app(in_own_directory(), [](App& app) {
    EXPECT_EQ(dbgout_window(), nullptr);
    dbgout_printf("line %d of %s", 0, "many");
    WINDOW window = dbgout_window();
    ASSERT_NE(window, nullptr);
    char title[32] = {};
    zemk_vobj_get_title(window, title, sizeof title);
    EXPECT_STREQ(title, "Debug Output");
    // A line longer than a record goes on in the records after it, whole.
    dbgout_printf("%s!", std::string(1000, 'x').c_str());
    for (int i = 2; i <= 100; ++i) dbgout_printf("line %d", i);
    app.pump();
    const std::vector<uint8_t> bytes = spool_bytes();
    ASSERT_EQ(bytes.size(), 111u * kDbgoutRecord);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[0])), "line 0 of many");
    EXPECT_EQ(bytes[kDbgoutRecord - 1], 0);
    std::string long_line;
    for (int record = 1; record <= 11; ++record)
      long_line += reinterpret_cast<const char*>(&bytes[record * kDbgoutRecord]);
    EXPECT_EQ(long_line, std::string(1000, 'x') + "!");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[110 * kDbgoutRecord])), "line 100");
    // With the output window open, this attribute reads 1.
    EXPECT_EQ(zemk_vobj_get_attr(nullptr, ATTR_ERRMSG_NO_DEFER), 1);

    zemk_vobj_destroy(window);
    EXPECT_EQ(dbgout_window(), nullptr);
    dbgout_printf("again");  // a new window starts the spool afresh
    EXPECT_NE(dbgout_window(), nullptr);
    EXPECT_EQ(spool_lines(), std::vector<std::string>{"again"});
    EXPECT_EQ(app.reports().reports(), std::vector<test::SeenReport>{});
  });
}

TEST(DebugOutput, EventsDefinitionsAndMessagesAreWrittenReadably) {
  test::run_app(in_own_directory(), [](App& app) {
    WINDOW win = app.task();
    EVENT size{};
    size.type = E_SIZE;
    size.data.size = {20, 30};  // height, width
    EVENT move{};
    move.type = E_MOUSE_MOVE;
    EVENT close{};
    close.type = E_CLOSE;
    EVENT control{};
    control.type = E_CONTROL;
    control.data.control.id = 4;
    control.data.control.type = WC_LBOX;
    control.data.control.detail.list.dbl_click = TRUE;
    // The first argument sets how much is written. At 0 nothing is, and at 1 a mouse move is left
    // out, so neither "off" nor "moves" appears in the expected lines. The result does not tell
    // whether a line was written: the skipped move and the written close both return their type.
    EXPECT_EQ(dbgout_dump_event(0, "off", win, &size), 0);
    EXPECT_EQ(dbgout_dump_event(1, "moves", win, &move), E_MOUSE_MOVE);
    EXPECT_EQ(dbgout_dump_event(1, "ev", win, &size), 0);
    EXPECT_EQ(dbgout_dump_event(3, "ev", win, &close), E_CLOSE);
    EXPECT_EQ(dbgout_dump_event(1, "ev", win, &control), 0);

    WIN_DEF def[3] = {};
    def[0].wtype = W_DOC;
    // The members are top, left, bottom, right, while the line written starts with left, so 1, 2,
    // 3, 4 comes out as left 2, top 1, right 4, bottom 3.
    def[0].rect = {1, 2, 3, 4};
    def[0].title = const_cast<char*>("Doc");
    def[0].u.win.flags = 0x81B;
    def[1].wtype = W_SCREEN;
    dbgout_dump_win_def(def);
    // Messages follow the same levels: a hit test at 1 gives no line, and neither does the paint
    // below that is addressed to the output window itself. Writing that one would make the window
    // paint again and so feed its own output.
    dbgout_dump_message(1, "msg", 0x1234, WM_HITTEST, nullptr, nullptr);
    dbgout_dump_message(3, "msg", 0x1234, WM_PAINT, nullptr, reinterpret_cast<MPARAM>(0x10));
    dbgout_dump_message(1, "msg", 0x1234, 0x7777, nullptr, nullptr);
    dbgout_dump_message(1, "msg", dbgout_window()->client, WM_PAINT, nullptr, nullptr);

    char hex[24];
    // The window's address changes from run to run, so it is formatted here the way the dump
    // writes it.
    std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(win)));
    const std::string w = hex;
    const std::vector<std::string> expected = {
        "ev: win=" + w + ", E_SIZE",
        "   width=30, height=20",
        "ev: win=" + w + ", E_CLOSE",
        "ev: win=" + w + ", E_CONTROL",
        "   id=4, ctlwin=0x0, type=WC_LBOX",
        "   dbl_click=Yes",
        "wtype=W_DOC, left=2, top=1, right=4, bottom=3, units=U_PIXELS, title=\"Doc\"",
        "   menu_rid=0, menu_p=0x0, flags=0x81b",
        "wtype=W_SCREEN, left=0, top=0, right=0, bottom=0, units=U_PIXELS, title=\"(null)\"",
        "Unknown WIN_TYPE encountered",
        "msg: 0x1234, WM_PAINT, 0x0, 0x10",
        "msg: 0x1234, (unknown 0x7777), 0x0, 0x0",
    };
    // Comparing the whole list also proves that the skipped calls wrote nothing in between.
    EXPECT_EQ(spool_lines(), expected);
    EXPECT_EQ(app.reports().reports(), std::vector<test::SeenReport>{});
  });
}

}  // namespace
}  // namespace zem
