// A sheet of every control, laid out in dialog units, shot as PNG files on the memory display and on a
// real X server at 96 and at 192 dots per inch: with its drop-down lists closed, then each one open.
// The files go to the directory in ZEM_SHOTS_DIR, else to the test's temporary directory, named
// <display>-<dpi>-<state>.png, for a person to look at after a change to the controls or their theme.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/testing.h"
#include "tests/app/x11_session.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/dwin.h"
#include "zem/list.h"
#include "zem/res.h"
#include "zem/sbar.h"
#include "zem/vobj.h"

namespace zem {
namespace {

using test::App;

struct Item {
  WIN_TYPE type;
  ZEM_RECT rect;  // semichars
  const char* title;
  uint32_t flags;
};

constexpr int16_t kListButtonId = 40, kListEditId = 41;

// Two columns of 110 semichars; ids are the items' places.
constexpr Item kSheet[] = {
    {WC_PUSHBUTTON, {8, 8, 22, 60}, "~Default", CTL_FLAG_DEFAULT},
    {WC_PUSHBUTTON, {8, 66, 22, 118}, "~Mnemonic", 0},
    {WC_CHECKBOX, {28, 8, 38, 118}, "~Checked box", 0},
    {WC_CHECKBOX, {40, 8, 50, 118}, "Unchecked box", 0},
    {WC_RADIOBUTTON, {54, 8, 64, 118}, "Radio ~one", CTL_FLAG_GROUP},
    {WC_RADIOBUTTON, {66, 8, 76, 118}, "Radio two", 0},
    {WC_GROUPBOX, {80, 8, 130, 118}, "Group box", 0},
    {WC_TEXT, {92, 14, 102, 112}, "Left aligned", 0},
    {WC_TEXT, {104, 14, 114, 112}, "Centred", CTL_FLAG_CENTER},
    {WC_TEXT, {116, 14, 126, 112}, "Right aligned", CTL_FLAG_RIGHT},
    {WC_TEXT, {134, 8, 164, 118}, "Static text long enough to break over several lines by words.", 0},
    {WC_ICON, {168, 8, 188, 28}, "", 0},
    {WC_EDIT, {8, 128, 20, 238}, "Entry with a selection", 0},
    {WC_LBOX, {26, 128, 90, 238}, "", 0},
    {WC_LISTBUTTON, {96, 128, 108, 238}, "Choice three", 0},
    {WC_LISTEDIT, {114, 128, 126, 238}, "Editable", 0},
    {WC_HSCROLL, {134, 128, 142, 238}, "", 0},
    {WC_VSCROLL, {26, 244, 126, 252}, "", 0},
};

WINDOW g_doc = nullptr;
HWND g_mle = 0;

int32_t doc_handler(WINDOW window, EVENT* event) {
  if (event->type == E_UPDATE) zemv_dwin_clear(window, ZEM_WHITE);
  return 0;
}

ZEM_RECT pixels(ZEM_RECT r) {
  zemk_rect_to_pixels(&r, U_SEMICHARS);
  return r;
}

void fill(WINDOW list, int count, const char* stem) {
  for (int i = 1; i <= count; ++i)
    zemk_list_add(list, LIST_POS_END, (std::string(stem) + std::to_string(i)).c_str());
}

void make_sheet(App& app) {
  // The whole screen for the task window, so that the sheet fits at any resolution.
  const LONG screen_width = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screen_height = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  WinSetWindowPos(pm_obj_get_frame_hwnd(app.task()), 0, 0, 0, screen_width, screen_height,
                  SWP_MOVE | SWP_SIZE);
  const ZEM_RECT client = pixels({16, 4, 222, 264});
  g_doc = zemk_win_create(W_DOC, &client, "Controls", 0, app.task(), 0, EVENT_MASK_ALL, doc_handler, 0);
  ASSERT_NE(g_doc, nullptr);
  int16_t id = 1;
  WINDOW made[std::size(kSheet)] = {};
  for (const Item& item : kSheet) {
    // A definition item, which names the icon to show: the frames' own.
    WIN_DEF def{};
    def.wtype = item.type;
    def.rect = item.rect;
    def.title = const_cast<char*>(item.title);
    def.units = U_SEMICHARS;
    def.u.ctl.flags = item.flags;
    def.u.ctl.ctrl_id = item.type == WC_LISTBUTTON ? kListButtonId
                        : item.type == WC_LISTEDIT ? kListEditId
                                                   : id;
    def.u.ctl.icon_id = RID_APP_FRAME;
    made[id - 1] = zemk_ctl_create_def(&def, g_doc, 0);
    ASSERT_NE(made[id - 1], nullptr) << item.title;
    ++id;
  }
  zemk_ctl_set_checked(made[2], TRUE);
  zemk_ctl_set_checked(made[4], TRUE);
  fill(made[13], 20, "List item ");
  zemk_list_set_sel(made[13], 2, TRUE);
  fill(made[14], 6, "Choice ");
  fill(made[15], 6, "Edit choice ");
  for (WINDOW bar : {made[16], made[17]}) {
    zemk_sbar_set_range(bar, SBAR_CONTROL, 0, 100);
    zemk_sbar_set_proportion(bar, SBAR_CONTROL, 25);
    zemk_sbar_set_pos(bar, SBAR_CONTROL, 30);
  }
  // A multi-line edit of the platform's, which the library has no control type for.
  const ZEM_RECT m = pixels({148, 128, 206, 252});
  RECTL area{};
  WinQueryWindowRect(g_doc->client, &area);
  g_mle = WinCreateWindow(g_doc->client, WC_MLE,
                          "A multi-line edit:\nits text wraps at the border by words, and scrolls.",
                          WS_VISIBLE | MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP, m.left, area.yTop - m.bottom,
                          m.right - m.left, m.bottom - m.top, g_doc->client, HWND_TOP, 50, nullptr, nullptr);
  EXPECT_NE(g_mle, 0u);
  // The selection shows in the field with the focus.
  zemk_ctl_set_text_sel(made[12], 6, 12);
  app.pump();
}

std::string shots_dir() {
  const char* dir = std::getenv("ZEM_SHOTS_DIR");
  std::string out = dir && *dir ? dir : testing::TempDir();
  if (out.back() != '/') out += '/';
  return out;
}

int g_dpi = 96;

// The sheet's frame as the screen shows it.
void shoot(App& app, const std::string& state) {
  const HWND frame = pm_obj_get_frame_hwnd(g_doc);
  const bool memory = pm_test_is_memory_display() != FALSE;
  const std::string path =
      shots_dir() + (memory ? "memory" : "x11") + "-" + std::to_string(g_dpi) + "-" + state + ".png";
  std::remove(path.c_str());
  if (memory) {
    EXPECT_TRUE(pm_test_save_png(frame, path.c_str()));
  } else {
    RECTL r{};
    WinQueryWindowRect(frame, &r);
    const test::ScreenPoint corner = test::on_screen(frame, 0, r.yTop - 1);
    const std::string crop = std::to_string(r.xRight) + "x" + std::to_string(r.yTop) + "+" +
                             std::to_string(corner.x) + "+" + std::to_string(corner.y);
    EXPECT_EQ(test::run_tool(app, {"import", "-window", "root", "-crop", crop, path}), 0);
  }
  struct stat written {};
  EXPECT_EQ(stat(path.c_str(), &written), 0) << path;
  EXPECT_GT(written.st_size, 0) << path;
}

// Lets everything be painted and presented: on a real server, until the sheet's white shows.
void settle(App& app) {
  app.pump();
  if (pm_test_is_memory_display()) return;
  test::wait_until(app, 10000, [] {
    RECTL r{};
    WinQueryWindowRect(g_doc->client, &r);
    return test::screen_pixel(g_doc->client, r.xRight - 3, 3) == 0xFFFFFF;
  });
  test::wait_until(app, 300, [] { return false; });  // the last present after the white
}

void drop(App& app, int16_t id, bool open) {
  const HWND combo = WinWindowFromID(zemk_win_get_ctl(g_doc, id)->client, static_cast<ULONG>(id));
  ASSERT_NE(combo, 0u);
  WinSendMsg(combo, CBM_SHOWLIST, MPFROMSHORT(open ? TRUE : FALSE), nullptr);
  settle(app);
  EXPECT_EQ(WinSendMsg(combo, CBM_ISLISTSHOWING, nullptr, nullptr) != nullptr, open);
}

void shoot_sheet(App& app) {
  make_sheet(app);
  settle(app);
  shoot(app, "closed");
  drop(app, kListButtonId, true);
  shoot(app, "list-open");
  drop(app, kListButtonId, false);
  drop(app, kListEditId, true);
  shoot(app, "combo-open");
  drop(app, kListEditId, false);
  // The focus on a push button, the list and a radio button.
  WinSetFocus(HWND_DESKTOP, zemk_win_get_ctl(g_doc, 2)->client);
  settle(app);
  shoot(app, "button-focus");
  WinSetFocus(HWND_DESKTOP, zemk_win_get_ctl(g_doc, 14)->client);
  settle(app);
  shoot(app, "list-focus");
  EXPECT_TRUE(app.reports().empty());
}

TEST(ControlSheet, ShotOnTheMemoryDisplay) {
  g_dpi = 96;
  test::run_app({}, shoot_sheet);
}

TEST(ControlSheet, ShotOnARealServerAt96And192Dpi) {
  for (const int dpi : {96, 192}) {
    g_dpi = dpi;
    test::run_app_on_x11({}, shoot_sheet, dpi);
  }
}

}  // namespace
}  // namespace zem
