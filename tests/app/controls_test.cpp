// Controls in a running application: making every control type, the events their notices give and
// those that the library's own changes do not, keys routed to the window, combo wrappers, and the
// scroll-bar model of frame bars and scroll-bar controls.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/presentation/presentation_space.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/testing.h"
#include "pm/win.h"
#include "tests/support/app_harness.h"
#include "window/controls/control_procs.h"
#include "window/dialogs/dialog_units.h"
#include "window/records/window_record.h"
#include "zem/ctl.h"
#include "zem/res.h"
#include "zem/sbar.h"
#include "zem/vobj.h"

namespace zem {
namespace {

using test::App;
using Types = std::vector<EVENT_TYPE>;

// Drives controls in a running application, by library calls, by simulated input and by posted PM
// messages, and checks the events that reach the parent document and the reports that wrong calls
// leave. Rectangles are top, left, bottom, right with y growing downwards, while PM counts y up
// from the bottom, so positions are converted before they are compared. Events and messages wait
// until app.pump() runs; a test therefore pumps and clears the record before the action it
// measures, then pumps again before it looks.
constexpr ZEM_RECT kDocRect = {30, 40, 330, 440};  // 400 by 300

int32_t ignore(WINDOW, EVENT*) { return 0; }

// The pump and clear swallow the events of the window's own creation, so a test that counts events
// starts from none. A handler passed in place of ignore is already active during that pump.
WINDOW make_doc(App& app, uint32_t flags = 0, EVENT_HANDLER handler = ignore) {
  WINDOW doc = zemk_win_create(W_DOC, &kDocRect, "Doc", 0, app.task(), flags, EVENT_MASK_ALL, handler, 0);
  app.pump();
  app.clear_events();
  return doc;
}

LONG height_of(HWND hwnd) {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  return r.yTop - r.yBottom;
}

// The control's PM window in toolkit pixels of its parent's client.
ZEM_RECT placed(WINDOW doc, HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  // PM gives the bottom edge measured from the client's bottom, so both edges are subtracted from
  // the client height. In a client 300 high, y 240 and cy 40 become top 20 and bottom 60.
  const LONG h = height_of(doc->client);
  return {static_cast<int16_t>(h - swp.y - swp.cy), static_cast<int16_t>(swp.x),
          static_cast<int16_t>(h - swp.y), static_cast<int16_t>(swp.x + swp.cx)};
}

void click_middle(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  pm_test_click(hwnd, swp.cx / 2, swp.cy / 2, 1, 1);
}

std::vector<EVENT> controls_of(const App& app, WINDOW doc) { return app.of(doc, E_CONTROL); }

// --- Making controls ---

TEST(Controls, EveryTypeIsMadeFromACallAndFromADefinitionItemWithoutAnEvent) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    const ZEM_RECT r = {20, 30, 60, 130};
    // Both ways of making a control get the same rectangle, id and data, so one set of checks
    // serves for the two. The icon id differs, as the plain call has no parameter for it.
    for (WIN_TYPE type : {WC_PUSHBUTTON, WC_RADIOBUTTON, WC_CHECKBOX, WC_HSCROLL, WC_VSCROLL, WC_EDIT,
                          WC_TEXT, WC_LBOX, WC_LISTBUTTON, WC_LISTEDIT, WC_GROUPBOX, WC_ICON}) {
      WIN_DEF item{};
      item.wtype = type;
      item.rect = r;
      item.title = const_cast<char*>("Item");
      item.units = U_PIXELS;
      item.u.ctl.ctrl_id = 41;
      item.u.ctl.icon_id = 9;
      for (const bool from_def : {false, true}) {
        WINDOW ctl =
            from_def ? zemk_ctl_create_def(&item, doc, 7) : zemk_ctl_create(type, &r, "Item", doc, 0, 7, 41);
        app.pump();
        ASSERT_TRUE(zemk_vobj_is_valid(ctl)) << type << " " << from_def;
        EXPECT_EQ(ctl->kind, WK_CONTROL);
        EXPECT_EQ(ctl->type, type);
        EXPECT_EQ(ctl->parent, doc);
        EXPECT_EQ(ctl->data, 7);
        EXPECT_EQ(WinQueryWindowUShort(ctl->client, QWS_ID), 41);
        EXPECT_EQ(pm_obj_from_hwnd(ctl->client), ctl);
        if (type == WC_ICON) {  // the icon resource that PM's static shows; only an item can name one
          char text[8] = {};
          WinQueryWindowText(ctl->client, sizeof text, text);
          EXPECT_STREQ(text, from_def ? "#9" : "#0");
        }
        const ZEM_RECT at = placed(doc, ctl->client);
        // An edit's window lies 3 pixels inside the rectangle asked for, on every side: 20, 30,
        // 60, 130 becomes 23, 33, 57, 127. The two combo types are left out of the position checks
        // here; the list edit's height has a test of its own.
        if (type == WC_EDIT) {
          EXPECT_EQ(at.left, r.left + 3);
          EXPECT_EQ(at.top, r.top + 3);
          EXPECT_EQ(at.right, r.right - 3);
          EXPECT_EQ(at.bottom, r.bottom - 3);
        } else if (type != WC_LISTBUTTON && type != WC_LISTEDIT) {
          EXPECT_EQ(at.left, r.left) << type;
          EXPECT_EQ(at.top, r.top) << type;
          EXPECT_EQ(at.right, r.right) << type;
          if (type != WC_LBOX) {  // a list box shows whole rows
            EXPECT_EQ(at.bottom, r.bottom) << type;
          }
        }
        zemk_vobj_destroy(ctl);
        EXPECT_FALSE(zemk_vobj_is_valid(ctl));
      }
    }
    app.pump();
    for (EVENT_TYPE t : app.types(doc)) {
      if (t != E_UPDATE) ADD_FAILURE() << "event " << t;  // the window repaints where controls were
    }
    EXPECT_TRUE(app.reports().empty());
  });
}

TEST(Controls, BadParentsRectanglesAndTypesAreRefused) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    const ZEM_RECT r = {0, 0, 20, 20};
    EXPECT_EQ(zemk_ctl_create(WC_PUSHBUTTON, &r, "x", nullptr, 0, 0, 1), nullptr);
    EXPECT_EQ(zemk_ctl_create(WC_PUSHBUTTON, nullptr, "x", doc, 0, 0, 1), nullptr);
    EXPECT_EQ(zemk_ctl_create(W_DOC, &r, "x", doc, 0, 0, 1), nullptr);
    EXPECT_EQ(zemk_ctl_create(WD_MODAL, &r, "x", doc, 0, 0, 1), nullptr);
    EXPECT_EQ(zemk_ctl_create_def(nullptr, doc, 0), nullptr);
    // The ids stand in the order of the calls. A document type and a dialog type are refused for
    // the same reason, hence the repeated 0x347660.
    EXPECT_EQ(app.reports().ids(), (std::vector<uint32_t>{0x34765c, 0x34765d, 0x347660, 0x347660, 0x34765f}));
  });
}

TEST(Controls, AZeroHeightEditGetsTheDefaultAndRefusesThe257thCharacter) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    // Top and bottom are both 10, which asks for the default height.
    const ZEM_RECT r = {10, 10, 10, 300};
    WINDOW edit = zemk_ctl_create(WC_EDIT, &r, "", doc, 0, 0, 3);
    ASSERT_NE(edit, nullptr);
    const ZEM_RECT at = placed(doc, edit->client);
    // The attribute counts the whole field; the edit's window is smaller by 3 pixels above and 3
    // below.
    EXPECT_EQ(at.bottom - at.top, zemk_vobj_get_attr(nullptr, ATTR_EDIT_HEIGHT) - 6);
    // The last element becomes the terminator, leaving 299 characters. The buffer read back into
    // holds 400, so the length that returns is limited by the edit and not by the buffer.
    std::vector<char> text(300, 'a');
    text.back() = 0;
    WinSetWindowText(edit->client, text.data());
    char back[400] = {};
    EXPECT_EQ(WinQueryWindowText(edit->client, sizeof back, back), CTL_TEXT_LIMIT);
  });
}

// --- Notices and the library's own changes ---

TEST(Controls, PressingButtonsGivesOneEventEachButSettingTheirStateGivesNone) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    const ZEM_RECT r1 = {10, 10, 40, 110};
    const ZEM_RECT r2 = {50, 10, 80, 110};
    const ZEM_RECT r3 = {90, 10, 120, 110};
    WINDOW push = zemk_ctl_create(WC_PUSHBUTTON, &r1, "Push", doc, 0, 0, 11);
    WINDOW check = zemk_ctl_create(WC_CHECKBOX, &r2, "Check", doc, 0, 0, 12);
    WINDOW radio = zemk_ctl_create(WC_RADIOBUTTON, &r3, "Radio", doc, 0, 0, 13);
    app.pump();
    app.clear_events();
    for (WINDOW ctl : {push, check, radio}) {
      click_middle(ctl->client);
      app.pump();
      const std::vector<EVENT> got = controls_of(app, doc);
      ASSERT_EQ(got.size(), 1u) << ctl->type;
      EXPECT_EQ(got[0].data.control.ctlwin, ctl);
      EXPECT_EQ(got[0].data.control.type, ctl->type);
      EXPECT_EQ(got[0].data.control.id, WinQueryWindowUShort(ctl->client, QWS_ID));
      app.clear_events();
    }
    zemk_ctl_set_checked(check, TRUE);
    EXPECT_TRUE(zemk_ctl_is_checked(check));
    zemk_ctl_set_checked(check, FALSE);
    EXPECT_FALSE(zemk_ctl_is_checked(check));
    // The array is the whole group: the control named first is checked and the others in the array
    // are unchecked. Here radio goes on and check goes off.
    WINDOW group[] = {radio, check};
    zemk_ctl_check_radio_button(radio, group, 2);
    EXPECT_TRUE(zemk_ctl_is_checked(radio));
    EXPECT_FALSE(zemk_ctl_is_checked(check));
    zemk_ctl_check_radio_button(push, group, 2);  // not in the array: every element unchecked
    EXPECT_FALSE(zemk_ctl_is_checked(radio));
    app.pump();
    EXPECT_TRUE(controls_of(app, doc).empty());
    EXPECT_TRUE(app.reports().empty());
    // The document is no control and gives a report, but it does not stop the walk: radio, which
    // comes after it, is still checked.
    WINDOW bad[] = {doc, radio};
    zemk_ctl_check_radio_button(radio, bad, 2);
    EXPECT_TRUE(zemk_ctl_is_checked(radio));
    EXPECT_FALSE(zemk_ctl_is_checked(doc));
    EXPECT_EQ(app.reports().ids(), (std::vector<uint32_t>{0x347728, 0x347724}));
  });
}

TEST(Controls, TypingInAnEditGivesChangeEventsAndSettingItsSelectionGivesNone) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    const ZEM_RECT r = {10, 10, 40, 210};
    WINDOW edit = zemk_ctl_create(WC_EDIT, &r, "hello", doc, 0, 0, 21);
    app.pump();
    app.clear_events();
    // An end beyond the text is cut to its length, so 999 reads back as 5 for "hello". The call
    // also moves the focus to the edit, and neither that nor the selection may show up as a
    // control event.
    zemk_ctl_set_text_sel(edit, 1, 999);
    app.pump();
    int32_t first = -1;
    int32_t last = -1;
    zemk_ctl_get_text_sel(edit, &first, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), edit->client);
    EXPECT_TRUE(controls_of(app, doc).empty());
    pm_test_type("x");
    app.pump();
    bool changed = false;
    // Focus changes arrive as control events too, so an event counts as a text change only when
    // focus_change is not set.
    for (const EVENT& e : controls_of(app, doc)) {
      EXPECT_EQ(e.data.control.ctlwin, edit);
      if (!e.data.control.detail.edit.focus_change) changed = true;
    }
    EXPECT_TRUE(changed);
    // A document has no text selection, so the call ends in a report.
    zemk_ctl_set_text_sel(doc, 0, 1);
    EXPECT_EQ(app.reports().ids(), (std::vector<uint32_t>{0x34772a}));
  });
}

// --- Keys ---

TEST(Controls, NavigationKeysReachTheWindowByTheControlsType) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    struct Case {
      WIN_TYPE type;
      ULONG vk;
      ULONG modifiers;
      bool reaches_window;
    };
    // Whether a key goes to the window depends on what the control needs for itself. Down moves
    // within a list box but means nothing to a one-line edit, so the window gets it from the edit
    // alone; Ctrl turns the Down of a scroll bar into a key for the window. VK_F1 + 2 is F3.
    const Case cases[] = {
        {WC_PUSHBUTTON, VK_TAB, 0, true},     {WC_EDIT, VK_TAB, 0, true},     {WC_EDIT, VK_F1 + 2, 0, true},
        {WC_PUSHBUTTON, VK_HOME, 0, true},    {WC_EDIT, VK_HOME, 0, false},   {WC_LBOX, VK_END, 0, false},
        {WC_EDIT, VK_DOWN, 0, true},          {WC_LBOX, VK_DOWN, 0, false},   {WC_VSCROLL, VK_DOWN, 0, false},
        {WC_VSCROLL, VK_DOWN, KC_CTRL, true}, {WC_EDIT, VK_LEFT, 0, false},   {WC_LBOX, VK_RIGHT, 0, true},
        {WC_CHECKBOX, VK_ESC, 0, true},       {WC_EDIT, VK_NEWLINE, 0, true},
    };
    const ZEM_RECT r = {10, 10, 100, 200};
    for (const Case& c : cases) {
      WINDOW ctl = zemk_ctl_create(c.type, &r, "", doc, 0, 0, 5);
      ASSERT_NE(ctl, nullptr);
      WinSetFocus(HWND_DESKTOP, ctl->client);
      app.pump();
      // Taking the focus may give events of its own; they are dropped so that E_CHAR can come only
      // from the key pressed next.
      app.clear_events();
      pm_test_key(c.vk, c.modifiers);
      app.pump();
      EXPECT_EQ(!app.of(doc, E_CHAR).empty(), c.reaches_window) << c.type << " key " << c.vk;
      zemk_vobj_destroy(ctl);
      app.pump();
    }
  });
}

// A handler that destroys the control whose event it gets.
int32_t destroy_sender(WINDOW, EVENT* event) {
  // The control goes away while the library is still handling its notice, so nothing after the
  // handler returns may use its record.
  if (event->type == E_CONTROL) zemk_vobj_destroy(event->data.control.ctlwin);
  return 0;
}

WINDOW g_doomed = nullptr;
int32_t destroy_doomed_on_key(WINDOW, EVENT* event) {
  // One key press can give more than one E_CHAR. Clearing the global after the first keeps a later
  // one from destroying the same record again.
  if (event->type == E_CHAR && g_doomed) {
    zemk_vobj_destroy(g_doomed);
    g_doomed = nullptr;
  }
  return 0;
}

TEST(Controls, AControlDestroyedByTheHandlerOfItsOwnEventIsLeftAlone) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app, 0, destroy_sender);
    const ZEM_RECT r = {10, 10, 40, 110};
    WINDOW push = zemk_ctl_create(WC_PUSHBUTTON, &r, "Push", doc, 0, 0, 11);
    app.pump();
    click_middle(push->client);
    app.pump();
    EXPECT_FALSE(zemk_vobj_is_valid(push));

    WINDOW keys = make_doc(app, 0, destroy_doomed_on_key);
    WINDOW edit = zemk_ctl_create(WC_EDIT, &r, "", keys, 0, 0, 12);
    // The handler does nothing until this is set. Tab is used because an edit passes it on to the
    // window, so the handler runs while the edit is still in the middle of its own key.
    g_doomed = edit;
    WinSetFocus(HWND_DESKTOP, edit->client);
    app.pump();
    pm_test_key(VK_TAB, 0);
    app.pump();
    EXPECT_FALSE(zemk_vobj_is_valid(edit));
    EXPECT_TRUE(app.reports().empty());
  });
}

TEST(Controls, AGroupBoxGivesUpItsPresentationSpaceWhenItGoes) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    const ZEM_RECT r = {10, 10, 100, 200};
    WINDOW box = zemk_ctl_create(WC_GROUPBOX, &r, "Group", doc, 0, 0, 5);
    app.pump();  // paints: the background takes the box's presentation space
    EXPECT_EQ(pm_ps_current(), box);
    zemk_vobj_destroy(box);
    // The record is gone by now, so its address is compared but never followed. Were it still
    // current, later drawing would go through a destroyed control.
    EXPECT_NE(pm_ps_current(), box);
    EXPECT_TRUE(app.reports().empty());
  });
}

TEST(Controls, AControlThatPmMadeGetsARecordThatGivesEventsAndGoesWithIt) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    // Made straight through PM, so the library has no record of it until it is adopted. The
    // document's client is also the owner, which is where PM sends the button's notices.
    const HWND button = WinCreateWindow(doc->client, WC_BUTTON, "PM", WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80,
                                        30, doc->client, HWND_TOP, 61, nullptr, nullptr);
    ASSERT_NE(button, 0u);
    WINDOW ctl = pm_ctl_adopt_dialog_child(WC_PUSHBUTTON, button, doc);
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(pm_obj_from_hwnd(button), ctl);
    EXPECT_EQ(ctl->parent, doc);
    click_middle(button);
    app.pump();
    ASSERT_EQ(controls_of(app, doc).size(), 1u);
    EXPECT_EQ(controls_of(app, doc)[0].data.control.ctlwin, ctl);
    // Here PM destroys the window rather than the library, and the record must go with it, or ctl
    // would name a window that no longer exists.
    WinDestroyWindow(button);
    EXPECT_FALSE(zemk_vobj_is_valid(ctl));
    EXPECT_TRUE(app.reports().empty());
  });
}

// --- Combo wrappers ---

TEST(Controls, AListEditIsAWrapperAsHighAsItsFieldThatTellsItsFocusAndText) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    const ZEM_RECT r = {20, 20, 220, 220};
    WINDOW combo = zemk_ctl_create(WC_LISTEDIT, &r, "first", doc, 0, 0, 31);
    ASSERT_NE(combo, nullptr);
    app.pump();
    // The record's client is the wrapper; the real combo box is its child and carries the
    // control's id. Both windows belong to one record, so a notice from the inner one still names
    // the control.
    const HWND inner = WinWindowFromID(combo->client, 31);
    ASSERT_NE(inner, 0u);
    EXPECT_EQ(pm_obj_from_hwnd(inner), combo);
    const ZEM_RECT at = placed(doc, combo->client);
    EXPECT_EQ(at.top, r.top);
    int16_t field = 8;
    // The expected height is that of a field of 8 semichars at the current resolution, plus 3
    // pixels of border above and below. The 200 pixels asked for do not enter into it.
    pm_units_convert(nullptr, &field, U_SEMICHARS, U_PIXELS);
    EXPECT_EQ(at.bottom - at.top, field + 6);  // the field, not the list
    char text[32] = {};
    zemk_vobj_get_title(combo, text, sizeof text);
    EXPECT_STREQ(text, "first");
    zemk_vobj_set_title(combo, "second");
    WinQueryWindowText(inner, sizeof text, text);
    EXPECT_STREQ(text, "second");
    app.clear_events();
    // The combo box holds an entry field of its own, and it is this window that takes the focus.
    // The event must still name the wrapper's control.
    const HWND entry = WinWindowFromID(inner, CBID_EDIT);
    ASSERT_NE(entry, 0u);
    WinSetFocus(HWND_DESKTOP, entry);
    app.pump();
    const std::vector<EVENT> got = controls_of(app, doc);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data.control.ctlwin, combo);
    EXPECT_TRUE(got[0].data.control.detail.edit.focus_change);
    EXPECT_TRUE(got[0].data.control.detail.edit.active);
    zemk_vobj_destroy(combo);
    EXPECT_FALSE(zemk_vobj_is_valid(combo));
    EXPECT_TRUE(app.reports().empty());
  });
}

// --- Scroll bars ---

MRESULT pm_range(HWND bar) { return WinSendMsg(bar, SBM_QUERYRANGE, nullptr, nullptr); }

TEST(ScrollBars, AFrameBarMapsTheApplicationsRangeOntoPmsAndBack) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app, WIN_FLAG_VSCROLL);
    // The bar is a child of the frame and not of the client, so it is looked up there by its frame
    // id.
    const HWND bar = WinWindowFromID(pm_obj_get_frame_hwnd(doc), FID_VERTSCROLL);
    int32_t low = -1;
    int32_t high = -1;
    EXPECT_EQ(zemk_sbar_get_range(doc, SBAR_VERTICAL, &low, &high), 0);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(zemk_sbar_get_proportion(doc, SBAR_VERTICAL), 0);
    EXPECT_EQ(zemk_sbar_get_pos(doc, SBAR_VERTICAL), 0);

    EXPECT_TRUE(zemk_sbar_set_range(doc, SBAR_VERTICAL, 100, 200));
    EXPECT_TRUE(zemk_sbar_set_proportion(doc, SBAR_VERTICAL, 10));
    // PM's range starts at 0 and is shortened by the thumb, since the application's position is
    // that of the thumb's start: 200 - 100 - 10 gives 90. Positions are shifted by the low end, so
    // 150 below becomes 50 in PM.
    EXPECT_EQ(pm_range(bar), MRFROM2SHORT(0, 90));
    EXPECT_TRUE(zemk_sbar_set_pos(doc, SBAR_VERTICAL, 150));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr)), 50);
    EXPECT_EQ(zemk_sbar_get_pos(doc, SBAR_VERTICAL), 150);

    app.clear_events();
    // All three messages carry PM position 90. The two slider codes turn it into 90 + 100 = 190,
    // while a line step has no position of its own and reports 0.
    for (const USHORT code : {SB_SLIDERTRACK, SB_SLIDERPOSITION, SB_LINEDOWN}) {
      WinPostMsg(doc->client, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(90, code));
    }
    app.pump();
    const std::vector<EVENT> got = app.of(doc, E_VSCROLL);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].data.scroll.what, SC_THUMBTRACK);
    EXPECT_EQ(got[0].data.scroll.pos, 190);
    EXPECT_EQ(got[1].data.scroll.what, SC_THUMB);
    EXPECT_EQ(got[1].data.scroll.pos, 190);
    EXPECT_EQ(got[2].data.scroll.what, SC_LINE_DOWN);
    EXPECT_EQ(got[2].data.scroll.pos, 0);

    // A real click in the shaft below the thumb pages down, at no position.
    app.clear_events();
    SWP swp{};
    WinQueryWindowPos(bar, &swp);
    // The y of a click counts up from the bar's bottom, so cx + 4 lies just above a down arrow as
    // high as the bar is wide.
    pm_test_click(bar, swp.cx / 2, swp.cx + 4, 1, 1);
    app.pump();
    const std::vector<EVENT> clicked = app.of(doc, E_VSCROLL);
    ASSERT_FALSE(clicked.empty());
    EXPECT_EQ(clicked[0].data.scroll.what, SC_PAGE_DOWN);
    EXPECT_EQ(clicked[0].data.scroll.pos, 0);

    // PM keeps its position number, so a new low moves the application's position.
    EXPECT_TRUE(zemk_sbar_set_range(doc, SBAR_VERTICAL, 120, 220));
    // PM still holds 50, and 120 + 50 gives 170.
    EXPECT_EQ(zemk_sbar_get_pos(doc, SBAR_VERTICAL), 170);
    // A thumb larger than the range leaves PM no room, not a negative one.
    EXPECT_TRUE(zemk_sbar_set_proportion(doc, SBAR_VERTICAL, 500));
    // 220 - 120 - 500 would be -400; the range stops at 0.
    EXPECT_EQ(pm_range(bar), MRFROM2SHORT(0, 0));
    // Values are 16-bit.
    zemk_sbar_set_range(doc, SBAR_VERTICAL, 0x10005, 40000);
    // The high end is also the return value. 40000 wraps to -25536, and 0x10005 keeps its low 16
    // bits, 5.
    EXPECT_EQ(zemk_sbar_get_range(doc, SBAR_VERTICAL, &low, &high), 40000 - 65536);
    EXPECT_EQ(low, 5);
    EXPECT_TRUE(app.reports().empty());
  });
}

TEST(ScrollBars, AMissingBarOrAWrongSelectorIsAFatalReportAndGivesZero) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app, WIN_FLAG_HSCROLL);
    // The document has a horizontal bar only. The three calls fail for different reasons, a bar
    // that is absent, a selector that does not exist and the control selector on a window that is
    // no control, and so give three different ids.
    EXPECT_EQ(zemk_sbar_get_pos(doc, SBAR_VERTICAL), 0);
    EXPECT_FALSE(zemk_sbar_set_pos(doc, 3, 1));
    EXPECT_EQ(zemk_sbar_get_proportion(doc, SBAR_CONTROL), 0);
    EXPECT_EQ(app.reports().ids(), (std::vector<uint32_t>{0x347758, 0x347756, 0x347757}));
  });
}

TEST(ScrollBars, AScrollBarControlGivesControlEventsInTheApplicationsNumbers) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    const ZEM_RECT r = {10, 10, 10, 300};
    WINDOW bar = zemk_ctl_create(WC_HSCROLL, &r, nullptr, doc, 0, 0, 51);
    ASSERT_NE(bar, nullptr);
    // Top and bottom are both 10, so the bar gets its default height, which is what remains after
    // taking the top away.
    EXPECT_EQ(placed(doc, bar->client).bottom - 10, zemk_vobj_get_attr(nullptr, ATTR_HSCROLL_HEIGHT));
    zemk_sbar_set_range(bar, SBAR_CONTROL, 1000, 1100);
    zemk_sbar_set_proportion(bar, SBAR_CONTROL, 20);
    zemk_sbar_set_pos(bar, SBAR_CONTROL, 1040);
    app.pump();
    app.clear_events();
    // PM tells a bar's owner about scrolling and names the bar by its id, here 51. Position 40
    // plus the low end of 1000 gives the 1040 expected.
    WinPostMsg(doc->client, WM_HSCROLL, MPFROMSHORT(51), MPFROM2SHORT(40, SB_SLIDERPOSITION));
    app.pump();
    const std::vector<EVENT> got = controls_of(app, doc);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data.control.ctlwin, bar);
    EXPECT_EQ(got[0].data.control.detail.scroll.what, SC_THUMB);
    EXPECT_EQ(got[0].data.control.detail.scroll.pos, 1040);
    app.clear_events();
    SWP swp{};
    WinQueryWindowPos(bar->client, &swp);
    pm_test_click(bar->client, swp.cx - 30, swp.cy / 2, 1, 1);  // the shaft right of the thumb: a page
    app.pump();
    bool paged = false;
    // The click may also give events other than the page step, so the loop picks out the page
    // codes and checks that they carry no position.
    for (const EVENT& e : controls_of(app, doc)) {
      if (e.data.control.detail.scroll.what == SC_PAGE_UP ||
          e.data.control.detail.scroll.what == SC_PAGE_DOWN) {
        paged = true;
        EXPECT_EQ(e.data.control.detail.scroll.pos, 0);
      }
    }
    EXPECT_TRUE(paged);
    EXPECT_TRUE(app.reports().empty());
  });
}

}  // namespace
}  // namespace zem
