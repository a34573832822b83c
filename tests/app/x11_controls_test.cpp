// Controls used by a person on a real X server: the real pointer presses, checks, picks and drags, and
// real keys move the focus through a dialog and press by mnemonic.
#include <gtest/gtest.h>

#include <vector>

#include "pm/controls.h"
#include "pm/frame.h"
#include "tests/app/x11_session.h"
#include "window/records/window_record.h"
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

// The same colour twice: doc_handler and scrolled_handler paint with kDocColour, shown() compares
// a screen pixel with kDocPixel. Change both together, or shown() stays false and the tests stop
// at their first wait.
constexpr ZEM_COLOR kDocColour = 0x00D8E8F0;  // the document's client, to see it on the screen
constexpr uint32_t kDocPixel = 0xD8E8F0;

// The controls of the document, kept at namespace scope because doc_handler is a plain function
// and captures nothing. make_walk_doc fills it anew for its document.
struct Walk {
  WINDOW push, check, radios[2], list, bar;
};
Walk g;

// Does what an application does with plain check boxes, radio buttons and scroll bars: sets them.
int32_t doc_handler(WINDOW window, EVENT* event) {
  if (event->type == E_UPDATE) zemv_dwin_clear(window, kDocColour);
  if (event->type != E_CONTROL) return 0;
  const EVENT_CONTROL& c = event->data.control;
  // The box does not mark itself; the mark comes from this call. The first click turns FALSE into
  // TRUE, the second turns it back.
  if (c.ctlwin == g.check) zemk_ctl_set_checked(g.check, zemk_ctl_is_checked(g.check) ? FALSE : TRUE);
  // Chosen by type, so either button of the pair lands here; the whole array goes along so that
  // checking one can clear the other.
  if (c.type == WC_RADIOBUTTON) zemk_ctl_check_radio_button(c.ctlwin, g.radios, 2);
  // Positions are set while the thumb is still being dragged as well as on release, which is how
  // the bar comes to hold 80 at the end of the drag.
  if (c.ctlwin == g.bar && (c.detail.scroll.what == SC_THUMB || c.detail.scroll.what == SC_THUMBTRACK))
    zemk_sbar_set_pos(g.bar, SBAR_CONTROL, c.detail.scroll.pos);
  return 0;
}

// A window's rectangle is in its own coordinates, from 0,0 at the lower left, so yTop is the
// height. The topmost pixel row is therefore height - 1, and y = 3 is close to the bottom.
LONG height_of(HWND hwnd) {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  return r.yTop;
}
LONG width_of(HWND hwnd) {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  return r.xRight;
}

// Builds a new list from the recorded events at each call, so a wait that polls it sees late
// arrivals. Order is kept: front() is the earliest notice of that control and back() the latest.
std::vector<EVENT_CONTROL> notices_of(const App& app, WINDOW doc, WINDOW control) {
  std::vector<EVENT_CONTROL> out;
  for (const EVENT& e : app.of(doc, E_CONTROL)) {
    if (e.data.control.ctlwin == control) out.push_back(e.data.control);
  }
  return out;
}

// Rectangles run top, left, bottom, right, measured from the top down: the push button {20, 20,
// 50, 120} is 30 high and 100 wide. Clicks, by contrast, use window coordinates with y upward.
WINDOW make_walk_doc(App& app) {
  const ZEM_RECT rect = {20, 20, 300, 460};
  WINDOW doc = zemk_win_create(W_DOC, &rect, "Walk", 0, app.task(), 0, EVENT_MASK_ALL, doc_handler, 0);
  const auto make = [doc](WIN_TYPE type, ZEM_RECT r, const char* title, uint32_t flags, int32_t id) {
    return zemk_ctl_create(type, &r, title, doc, flags, 0, id);
  };
  g.push = make(WC_PUSHBUTTON, {20, 20, 50, 120}, "~Push", 0, 1);
  g.check = make(WC_CHECKBOX, {60, 20, 85, 160}, "~Check", 0, 2);
  g.radios[0] = make(WC_RADIOBUTTON, {95, 20, 120, 160}, "One", CTL_FLAG_GROUP, 3);
  g.radios[1] = make(WC_RADIOBUTTON, {125, 20, 150, 160}, "Two", 0, 4);
  g.list = make(WC_LBOX, {20, 200, 140, 330}, "", 0, 5);
  const LONG bar_width = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  g.bar = make(WC_VSCROLL, {20, 360, 220, static_cast<int16_t>(360 + bar_width)}, "", 0, 6);
  // Ten items: the test counts on End selecting index 9, so a longer or shorter list changes that
  // expectation.
  for (const char* item :
       {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa"})
    zemk_list_add(g.list, LIST_POS_END, item);
  // With a range of 0 to 100 and a proportion of 20, the furthest position is 100 - 20 = 80, the
  // value the drag must end on.
  zemk_sbar_set_range(g.bar, SBAR_CONTROL, 0, 100);
  zemk_sbar_set_proportion(g.bar, SBAR_CONTROL, 20);
  return doc;
}

// The document is on the screen once its client's colour shows beside the controls.
bool shown(WINDOW doc) { return test::screen_pixel(doc->client, 5, height_of(doc->client) - 5) == kDocPixel; }

TEST(X11Controls, TheRealPointerPressesChecksPicksAndDragsTheThumb) {
  test::run_app_on_x11({}, [](App& app) {
    WINDOW doc = make_walk_doc(app);
    ASSERT_TRUE(test::wait_until(app, 10000, [doc] { return shown(doc); })) << "the document never showed";
    // Cleared after the document shows and before the first click, so the counts of notices below
    // cover the pointer's work alone.
    app.clear_events();

    const HWND push = g.push->client;
    test::click(app, push, width_of(push) / 2, height_of(push) / 2);
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return !notices_of(app, doc, g.push).empty(); }));
    // Waiting for a notice does not exclude a second one, so the count is checked too. It is an
    // ASSERT because the next lines index the first element.
    ASSERT_EQ(notices_of(app, doc, g.push).size(), 1u);
    EXPECT_EQ(notices_of(app, doc, g.push)[0].id, 1);
    EXPECT_EQ(notices_of(app, doc, g.push)[0].type, WC_PUSHBUTTON);

    // The box of a check box is at its left; the mark appears there once the application sets it.
    const HWND check = g.check->client;
    // A square as wide as the box is high, from its left edge. With y upward, height_of(check)
    // gives the upper edge on the screen. It has to be read before the click, to compare with
    // afterwards.
    const std::vector<uint32_t> before =
        test::x_server().pixels(test::on_screen(check, 0, 0).x, test::on_screen(check, 0, height_of(check)).y,
                                height_of(check), height_of(check));
    test::click(app, check, 8, height_of(check) / 2);
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return zemk_ctl_is_checked(g.check) != FALSE; }));
    // A second wait, since the checked state can change before the new mark reaches the screen.
    EXPECT_TRUE(test::wait_until(app, 5000, [&] {
      return test::x_server().pixels(test::on_screen(check, 0, 0).x,
                                     test::on_screen(check, 0, height_of(check)).y, height_of(check),
                                     height_of(check)) != before;
    })) << "the check mark never showed";
    test::click(app, check, width_of(check) - 10, height_of(check) / 2);  // on its text
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return zemk_ctl_is_checked(g.check) == FALSE; }));
    // One notice for each click. If setting the mark from the handler raised another, the handler
    // would toggle the box again and the count would exceed two.
    EXPECT_EQ(notices_of(app, doc, g.check).size(), 2u);

    const HWND two = g.radios[1]->client;
    test::click(app, two, 30, height_of(two) / 2);
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return zemk_ctl_is_checked(g.radios[1]) != FALSE; }));
    EXPECT_FALSE(zemk_ctl_is_checked(g.radios[0]));

    // A click on the top row selects it; its highlight shows how high a row is; then the third row.
    const HWND list = g.list->client;
    const LONG top = height_of(list) - 1;
    test::click(app, list, 20, top - 4);
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return zemk_list_get_sel_index(g.list) == 0; }));
    const uint32_t highlight = test::screen_pixel(list, 20, top - 4);
    ASSERT_TRUE(test::wait_until(app, 5000, [&] {
      return test::screen_pixel(list, 20, top - 4) != test::screen_pixel(list, 20, top / 2);
    })) << "no highlight shows";
    // Walks down at x = 4, near the left edge, until the highlight ends; the bound at 0 stops it
    // if the colour never changes. With top = 119 and the first other pixel at 103, a row is 16
    // high.
    LONG row_end = top - 4;
    while (row_end > 0 && test::screen_pixel(list, 4, row_end) == highlight) --row_end;
    const LONG row = top - row_end;
    // Skips two rows and half of the third: with top = 119 and rows of 16, y = 119 - 32 - 8 = 79.
    test::click(app, list, 20, top - 2 * row - row / 2);
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return zemk_list_get_sel_index(g.list) == 2; }))
        << "selected " << zemk_list_get_sel_index(g.list) << " with rows of " << row;
    EXPECT_FALSE(notices_of(app, doc, g.list).empty());
    // The click gave the list the keyboard: the arrows and End move its selection.
    test::press(app, {"Down"});
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return zemk_list_get_sel_index(g.list) == 3; }));
    test::press(app, {"End"});
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return zemk_list_get_sel_index(g.list) == 9; }));

    // The thumb starts just under the top arrow; dragged past the bottom it reaches the end.
    const HWND bar = g.bar->client;
    // The arrow is taken to be as high as the bar is wide. The press 8 pixels below it falls on
    // the thumb at position 0, and the release at y = -100 lies beneath the window, so the
    // position has to stop at its limit.
    const LONG arrow = width_of(bar);
    test::drag(app, bar, arrow / 2, height_of(bar) - arrow - 8, arrow / 2, -100);
    // SC_THUMB closes the drag after the SC_THUMBTRACK notices, so the list is examined only once
    // it is the last.
    EXPECT_TRUE(test::wait_until(app, 5000, [&] {
      const std::vector<EVENT_CONTROL> got = notices_of(app, doc, g.bar);
      return !got.empty() && got.back().detail.scroll.what == SC_THUMB;
    }));
    const std::vector<EVENT_CONTROL> scrolls = notices_of(app, doc, g.bar);
    ASSERT_GE(scrolls.size(), 2u);
    EXPECT_EQ(scrolls.front().detail.scroll.what, SC_THUMBTRACK);
    EXPECT_EQ(scrolls.back().detail.scroll.pos, 80);
    EXPECT_EQ(zemk_sbar_get_pos(g.bar, SBAR_CONTROL), 80);
    EXPECT_TRUE(app.reports().empty());
  });
}

// Paints and nothing more: the drop-down list takes its selection without the application's help,
// unlike the check box above.
int32_t scrolled_handler(WINDOW window, EVENT* event) {
  if (event->type == E_UPDATE) zemv_dwin_clear(window, kDocColour);
  return 0;
}

TEST(X11Controls, TheRealPointerPicksFromADropDownListAndScrollsAFrame) {
  test::run_app_on_x11({}, [](App& app) {
    const ZEM_RECT rect = {20, 20, 300, 460};
    WINDOW doc = zemk_win_create(W_DOC, &rect, "Scrolled", 0, app.task(), WIN_FLAG_VSCROLL, EVENT_MASK_ALL,
                                 scrolled_handler, 0);
    const ZEM_RECT at = {20, 20, 140, 220};
    WINDOW choice = zemk_ctl_create(WC_LISTBUTTON, &at, "", doc, 0, 0, 9);
    for (const char* item : {"red", "green", "blue", "yellow"}) zemk_list_add(choice, LIST_POS_END, item);
    // Starts on the first item, so that finding index 2 later proves a pick.
    zemk_list_set_sel(choice, 0, TRUE);
    zemk_sbar_set_range(doc, SBAR_VERTICAL, 0, 100);
    ASSERT_TRUE(test::wait_until(app, 10000, [doc] { return shown(doc); })) << "the document never showed";
    app.clear_events();

    // The button at the field's right end drops the list; a click on its third row picks it.
    const HWND combo = WinWindowFromID(choice->client, 9);
    test::click(app, combo, width_of(combo) - 5, height_of(combo) / 2);
    // Serves both ways: first to wait for the list to open, then, negated, to see that the pick
    // closed it.
    const auto dropped = [combo] {
      return WinSendMsg(combo, CBM_ISLISTSHOWING, nullptr, nullptr) != nullptr;
    };
    ASSERT_TRUE(test::wait_until(app, 5000, dropped)) << "the list never dropped";
    // The open list is looked up among the desktop's children, not the field's, and only after it
    // has dropped.
    const HWND drop = WinWindowFromID(HWND_DESKTOP, CBID_LIST);
    ASSERT_NE(drop, 0u);
    const LONG row = height_of(combo) - 2;  // rows are about as high as the field
    test::click(app, drop, 20, height_of(drop) - 1 - 2 * row - row / 2);
    EXPECT_TRUE(
        test::wait_until(app, 5000, [&] { return !dropped() && zemk_list_get_sel_index(choice) == 2; }))
        << "picked " << zemk_list_get_sel_index(choice);
    EXPECT_FALSE(notices_of(app, doc, choice).empty());

    // The frame's lower arrow scrolls a line down; the application moves the thumb itself.
    const HWND bar = WinWindowFromID(pm_obj_get_frame_hwnd(doc), FID_VERTSCROLL);
    ASSERT_NE(bar, 0u);
    test::click(app, bar, width_of(bar) / 2, 3);
    // The frame's own bar reports as E_VSCROLL with data.scroll, whereas a scroll bar control
    // sends E_CONTROL with detail.scroll.
    EXPECT_TRUE(test::wait_until(app, 5000, [&] {
      const std::vector<EVENT> got = app.of(doc, E_VSCROLL);
      return !got.empty() && got.back().data.scroll.what == SC_LINE_DOWN;
    }));
    EXPECT_TRUE(app.reports().empty());
  });
}

// A modeless dialog: Tab to the check box after the field, Alt+letter for the button and the box.
char g_dialog_title[] = "Keys";
// The titles have static storage because dialog_def returns entries that point at them.
char g_field_title[] = "";
char g_check_title[] = "~Bold";
char g_button_title[] = "~Apply";

WINDOW g_dialog = nullptr;
int32_t dialog_handler(WINDOW window, EVENT* event) {
  // Taken from the creation event, so the window is known to item() and to the test as soon as the
  // dialog exists.
  if (event->type == E_CREATE) g_dialog = window;
  if (event->type == E_CONTROL && event->data.control.type == WC_CHECKBOX) {
    WINDOW box = event->data.control.ctlwin;
    zemk_ctl_set_checked(box, zemk_ctl_is_checked(box) ? FALSE : TRUE);
  }
  return 0;
}

// The dialog first, then its controls in the order Tab visits them: 11, 12, 13.
std::vector<WIN_DEF> dialog_def() {
  std::vector<WIN_DEF> def(5);
  def[0].wtype = WD_MODELESS;
  def[0].rect = {40, 40, 200, 360};
  def[0].title = g_dialog_title;
  def[1].wtype = WC_EDIT;
  def[1].rect = {20, 20, 45, 200};
  def[1].title = g_field_title;
  def[1].u.ctl.ctrl_id = 11;
  def[2].wtype = WC_CHECKBOX;
  def[2].rect = {60, 20, 85, 200};
  def[2].title = g_check_title;
  def[2].u.ctl.ctrl_id = 12;
  def[3].wtype = WC_PUSHBUTTON;
  def[3].rect = {100, 20, 130, 120};
  def[3].title = g_button_title;
  def[3].u.ctl.ctrl_id = 13;
  // Ends the list. The creating call gets a pointer and no count, so this entry must stay last.
  def[4].wtype = W_NONE;
  for (int i = 0; i < 4; ++i) def[static_cast<size_t>(i)].units = U_PIXELS;
  return def;
}

// The controls are children of the dialog's client. Valid only once E_CREATE has set g_dialog,
// which is null before.
HWND item(int id) { return WinWindowFromID(g_dialog->client, static_cast<ULONG>(id)); }

TEST(X11Controls, TabMovesTheFocusAndAMnemonicPressesThroughADialog) {
  test::run_app_on_x11({}, [](App& app) {
    std::vector<WIN_DEF> def = dialog_def();
    ASSERT_NE(zemk_dlg_create_def(def.data(), EVENT_MASK_ALL, dialog_handler, 0), nullptr);
    ASSERT_TRUE(test::wait_for_keyboard(app, g_dialog->client)) << "the dialog never got the keyboard";
    // Puts the focus on a known control, since the Tab steps below are counted from the field.
    WinSetFocus(HWND_DESKTOP, item(11));
    ASSERT_TRUE(test::wait_until(app, 2000, [] { return WinQueryFocus(HWND_DESKTOP) == item(11); }));
    app.clear_events();

    test::press(app, {"Tab"});
    EXPECT_TRUE(test::wait_until(app, 5000, [] { return WinQueryFocus(HWND_DESKTOP) == item(12); }));
    test::press(app, {"Tab"});
    EXPECT_TRUE(test::wait_until(app, 5000, [] { return WinQueryFocus(HWND_DESKTOP) == item(13); }));
    test::press(app, {"shift+Tab", "shift+Tab"});
    EXPECT_TRUE(test::wait_until(app, 5000, [] { return WinQueryFocus(HWND_DESKTOP) == item(11); }));

    // In the field a plain letter is typed; with Alt it is the button's mnemonic.
    test::press(app, {"b", "alt+a"});
    WINDOW apply = pm_obj_from_hwnd(item(13));
    const auto pressed = [&] {
      for (const EVENT& e : app.of(g_dialog, E_CONTROL)) {
        if (e.data.control.ctlwin == apply) return true;
      }
      return false;
    };
    EXPECT_TRUE(test::wait_until(app, 5000, pressed)) << "Alt+A never pressed Apply";
    // Read after Apply's notice, which follows the earlier "b". Exactly "b" shows that the plain
    // letter did not press ~Bold and that Alt+A left no "a" behind.
    char text[32] = {};
    WinQueryWindowText(item(11), sizeof text, text);
    EXPECT_STREQ(text, "b");
    test::press(app, {"alt+b"});
    WINDOW bold = pm_obj_from_hwnd(item(12));
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return zemk_ctl_is_checked(bold) != FALSE; }));
    // The mnemonic moved the focus to the box as well as checking it; the space that follows
    // depends on that.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), item(12));
    // Space presses the box with the focus.
    test::press(app, {"space"});
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return zemk_ctl_is_checked(bold) == FALSE; }));
    EXPECT_TRUE(app.reports().empty());
  });
}

}  // namespace
}  // namespace zem
