// Windows in a running application: creation and destruction, what PM messages become, painting and
// the caret.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/testing.h"
#include "pm/win.h"
#include "tests/support/app_harness.h"
#include "window/menus/menus.h"
#include "window/records/window_record.h"
#include "window/translation/translation.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/menu.h"
#include "zem/res.h"
#include "zem/scr.h"
#include "zem/tx.h"
#include "zem/vobj.h"
#include "zem/zem_app.h"

namespace zem {
namespace {

using test::App;
using Types = std::vector<EVENT_TYPE>;

// With top 30 and bottom 130 the height is 100, and with left 40 and right 240 the width is 200.
// The creation tests compare against these numbers, so a change here must be carried into them.
constexpr ZEM_RECT kWhere = {30, 40, 130, 240};  // top, left, bottom, right: 200 by 100

// Events reach the harness's record only on their way to a handler.
int32_t ignore(WINDOW, EVENT*) { return 0; }

// Makes a document directly in the task window with menu id 0, so it has no menu of its own; tests
// that need one call zemk_win_create themselves with RID_STANDARD_MENU_BAR. A null handler is
// replaced by ignore, since without a handler the harness would record no events for the window.
WINDOW make_doc(App& app, uint32_t flags = WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU,
                EVENT_HANDLER handler = ignore, const ZEM_RECT& where = kWhere) {
  return zemk_win_create(W_DOC, &where, "Doc", 0, app.task(), flags, EVENT_MASK_ALL,
                         handler ? handler : ignore, 0);
}

// A window has two PM handles: window->client, where input goes and drawing happens, and this
// frame around it, which carries the style, the title, the visibility and the place among its
// siblings.
HWND frame_of(WINDOW window) { return pm_obj_get_frame_hwnd(window); }

// PM counts y upwards from the bottom edge, while the library's rectangles count v downwards from
// the top. The height is what turns one into the other: a pixel row v is PM row height - 1 - v,
// and an edge v is PM edge height - v.
LONG client_height(WINDOW window) {
  RECTL r{};
  WinQueryWindowRect(window->client, &r);
  return r.yTop - r.yBottom;
}

// --- Creation and destruction ---------------------------------------------------------------------------

TEST(Creation, CreateThenSizeArriveInsideTheCallAndTheClientIsExactlyTheRectangleAsked) {
  test::run_app({}, [](App& app) {
    struct Case {
      WIN_TYPE type;
      uint32_t flags;
    };
    // The cases differ in what surrounds the client: sizing border, scroll bars, menu, double
    // border or none at all. The same 200 by 100 client must come out each time, so whatever the
    // frame needs has to be added outside the rectangle asked for.
    for (const Case c :
         {Case{W_DOC, WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU}, Case{W_DOC, WIN_FLAG_HSCROLL | WIN_FLAG_VSCROLL},
          Case{W_DOC, WIN_FLAG_NO_MENU}, Case{W_PLAIN, 0}, Case{W_DBL, 0}, Case{W_NO_BORDER, 0}}) {
      app.clear_events();
      WINDOW w = zemk_win_create(c.type, &kWhere, "Doc", 0, app.task(), c.flags, EVENT_MASK_ALL, ignore, 0);
      ASSERT_TRUE(zemk_vobj_is_valid(w)) << c.type;
      EXPECT_EQ(app.types(w), (Types{E_CREATE, E_SIZE})) << c.type << " " << c.flags;
      // The comparison of types above does not stop the test when it fails, so at(0) is used: it
      // throws when no size event came, where an index would read past the end.
      const EVENT size = app.of(w, E_SIZE).at(0);
      EXPECT_EQ(size.data.size.width, 200);
      EXPECT_EQ(size.data.size.height, 100);
      ZEM_RECT client{};
      zemk_vobj_get_client_rect(w, &client);
      EXPECT_EQ(client.right - client.left, 200);
      EXPECT_EQ(client.bottom - client.top, 100);
      POINTL top_left{0, 100};  // PM's corner above the client's top row
      WinMapWindowPoints(w->client, app.task()->client, &top_left, 1);
      EXPECT_EQ(top_left.x, kWhere.left) << c.type << " " << c.flags;
      // The mapped point is still in PM's upward y, so it is taken from the task window's client
      // height. If that client were 400 high, the point would have to land on y 370, as 400 - 370
      // is the 30 asked for as top.
      EXPECT_EQ(client_height(app.task()) - top_left.y, kWhere.top) << c.type << " " << c.flags;
      zemk_vobj_destroy(w);
      EXPECT_FALSE(zemk_vobj_is_valid(w));
    }
  });
}

TEST(Creation, AnInvisibleWindowIsHiddenWithoutTheFocusAndStillGetsCreateAndSize) {
  test::run_app({}, [](App& app) {
    // The visible document comes first so that it holds the focus when the hidden one is made.
    // Creating them the other way round would prove nothing about the hidden window leaving the
    // focus alone.
    WINDOW shown = make_doc(app);
    WINDOW hidden = make_doc(app, WIN_FLAG_INVISIBLE);
    EXPECT_EQ(app.types(hidden), (Types{E_CREATE, E_SIZE}));
    EXPECT_FALSE(WinIsWindowVisible(frame_of(hidden)));
    EXPECT_TRUE(WinIsWindowVisible(frame_of(shown)));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), shown->client);
  });
}

TEST(Creation, APlainWindowInADocumentIsAChildWithoutTitleOrSizingBorderWhateverTheFlags) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    const ZEM_RECT inner = {5, 5, 45, 85};
    // The call asks for a title, a sizing border and a system menu on purpose, so that their
    // absence below shows that being a plain window inside a document outweighs the flags.
    WINDOW child = zemk_win_create(W_PLAIN, &inner, "Ignored", 0, doc, WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU,
                                   EVENT_MASK_ALL, nullptr, 0);
    ASSERT_TRUE(zemk_vobj_is_valid(child));
    EXPECT_EQ(child->kind, WK_CHILD);
    // A child has no top of its own: it shares its document's.
    EXPECT_EQ(child->top, doc->top);
    EXPECT_EQ(WinWindowFromID(frame_of(child), FID_TITLEBAR), 0u);
    EXPECT_FALSE(WinQueryWindowULong(frame_of(child), QWL_STYLE) & FS_SIZEBORDER);
    // The buffer starts as "x", so an empty string afterwards proves that the query wrote it and
    // did not merely leave the buffer untouched.
    char title[16] = "x";
    WinQueryWindowText(frame_of(child), sizeof title, title);
    EXPECT_STREQ(title, "");
    EXPECT_FALSE(zemk_win_has_menu(child));
    EXPECT_FALSE(zemk_win_has_menu(doc)) << "given no menu, a document has none";
    EXPECT_FALSE(zemk_win_has_menu(make_doc(app, WIN_FLAG_NO_MENU)));
    const WINDOW with_bar = zemk_win_create(W_DOC, &kWhere, "Doc", RID_STANDARD_MENU_BAR, app.task(),
                                            WIN_FLAG_SIZABLE, EVENT_MASK_ALL, ignore, 0);
    EXPECT_TRUE(zemk_win_has_menu(with_bar));
  });
}

TEST(Creation, TheDocumentSystemMenuHasNextWindowSecond) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app, WIN_FLAG_SYSMENU);
    const HWND sys = WinWindowFromID(frame_of(doc), FID_SYSMENU);
    ASSERT_NE(sys, 0u);
    // The commands are not in the system menu itself but in the submenu of its first item, so that
    // item's id is fetched by position and then the item, which holds the submenu's handle.
    const auto first = SHORT1FROMMP(WinSendMsg(sys, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr));
    MENUITEM item{};
    ASSERT_TRUE(WinSendMsg(sys, MM_QUERYITEM, MPFROM2SHORT(first, FALSE), &item));
    const HWND submenu = item.hwndSubMenu;
    // Positions count from 0, so 1 is the second item. The cast keeps the id unsigned: the SC_
    // values start at 0x8000 and would turn negative in a signed 16-bit number, and the comparison
    // would fail.
    EXPECT_EQ(static_cast<USHORT>(
                  SHORT1FROMMP(WinSendMsg(submenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), nullptr))),
              SC_NEXT);
    // In a PM menu text the tilde marks the letter to underline and the tab divides the name from
    // the key shown at the right.
    char text[64] = "";
    WinSendMsg(submenu, MM_QUERYITEMTEXT, MPFROM2SHORT(SC_NEXT, sizeof text), text);
    EXPECT_STREQ(text, "~Next Window\tCtrl+F6");
  });
}

TEST(Creation, SeveralDocumentWindowsLiveInOneTaskWindowAndTheNewestHasTheFocus) {
  test::run_app({}, [](App& app) {
    std::vector<WINDOW> docs;
    for (int i = 0; i < 3; ++i) docs.push_back(make_doc(app));
    for (WINDOW d : docs) {
      ASSERT_TRUE(zemk_vobj_is_valid(d));
      EXPECT_EQ(d->parent, app.task());
      EXPECT_EQ(d->kind, WK_DOC);
      // The record's parent is the task window, but for PM the document's frame hangs under the
      // task window's client, not under its frame.
      EXPECT_EQ(WinQueryWindow(frame_of(d), QW_PARENT), app.task()->client);
    }
    app.pump();
    EXPECT_EQ(zemk_scr_get_focus_vobj(), docs.back());
  });
}

TEST(Creation, DocumentsKeepTheirPlaceBelowTheTopOfTheTaskWindowWhenItChangesHeight) {
  test::run_app({}, [](App& app) {
    const WINDOW doc = make_doc(app);
    ASSERT_TRUE(zemk_vobj_is_valid(doc));
    ZEM_RECT before{};
    zemk_vobj_get_outer_rect(doc, &before);
    // Taken once, before both changes of height, so that a drift in the first round cannot be
    // hidden by measuring again before the second.
    SWP task{};
    WinQueryWindowPos(frame_of(app.task()), &task);
    // Its bottom border dragged down and then up again, as the user sizes it.
    for (const LONG change : {120, -200}) {
      // Lowering y by as much as the height grows keeps the top edge, y + cy, where it was. From y
      // 100 and cy 300, a change of 120 gives y -20 and cy 420, and the top stays at 400. The
      // second round goes on from there, so the window ends 80 lower in height than it began.
      task.y -= change;
      task.cy += change;
      ASSERT_TRUE(
          WinSetWindowPos(frame_of(app.task()), 0, task.x, task.y, task.cx, task.cy, SWP_MOVE | SWP_SIZE));
      app.pump();
      ZEM_RECT after{};
      zemk_vobj_get_outer_rect(doc, &after);
      EXPECT_EQ(after.top, before.top) << change;
      EXPECT_EQ(after.left, before.left) << change;
      EXPECT_EQ(after.bottom - after.top, before.bottom - before.top) << change;
    }
  });
}

// The windows in the order in which their handlers were told of the end. Handlers are plain
// functions that capture nothing, so the tests share state with them through globals like this
// one.
std::vector<WINDOW> g_destroyed;
WINDOW g_sibling = nullptr;

int32_t note_destroy(WINDOW window, EVENT* event) {
  if (event->type == E_DESTROY) g_destroyed.push_back(window);
  return 0;
}

// The sibling is destroyed before this window is noted, and its own handler runs inside that call,
// so the sibling stands first in g_destroyed.
int32_t destroy_sibling(WINDOW window, EVENT* event) {
  if (event->type == E_DESTROY) zemk_vobj_destroy(g_sibling);
  return note_destroy(window, event);
}

TEST(Destruction, ChildrenGoFirstAndAHandlerMayDestroyASiblingMeanwhile) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app, WIN_FLAG_SYSMENU, note_destroy);
    const ZEM_RECT inner = {5, 5, 25, 45};
    WINDOW first = zemk_win_create(W_PLAIN, &inner, "", 0, doc, 0, EVENT_MASK_ALL, note_destroy, 0);
    WINDOW second = zemk_win_create(W_PLAIN, &inner, "", 0, doc, 0, EVENT_MASK_ALL, destroy_sibling, 0);
    // This must be set before the document is destroyed, because destroy_sibling reads it during
    // that call.
    g_sibling = first;
    zemk_vobj_destroy(doc);
    // The newest child goes first; its handler destroys the other before it notes its own end.
    EXPECT_EQ(g_destroyed, (std::vector<WINDOW>{first, second, doc}));
    // The list above has three entries, so the sibling that was already gone was not told a second
    // time when the document's destruction went on. Asking about windows that have ended must
    // itself be harmless, as these pointers are stale by now.
    for (WINDOW w : {doc, first, second}) EXPECT_FALSE(zemk_vobj_is_valid(w));
    zemk_vobj_destroy(doc);  // twice: nothing
    EXPECT_TRUE(app.reports().empty());
  });
}

// Chooses the event in which destroy_in ends its window, so that one handler serves both stages of
// creation.
EVENT_TYPE g_destroy_in = E_CREATE;

int32_t destroy_in(WINDOW window, EVENT* event) {
  if (event->type == g_destroy_in) zemk_vobj_destroy(window);
  return 0;
}

TEST(Creation, AHandlerThatDestroysItsWindowDuringCreationEndsItCleanly) {
  test::run_app({}, [](App& app) {
    for (const EVENT_TYPE type : {E_CREATE, E_SIZE}) {
      g_destroy_in = type;
      app.clear_events();
      WINDOW gone = make_doc(app, WIN_FLAG_SIZABLE | WIN_FLAG_MAXIMIZED, destroy_in);
      // The window ended inside the call that was making it, so the caller must get null and not
      // the address of a record that is gone.
      EXPECT_EQ(gone, nullptr) << type;
      app.clear_events();  // the next window may get the freed record's address
      WINDOW next = make_doc(app);
      EXPECT_TRUE(zemk_vobj_is_valid(next));
      EXPECT_EQ(app.types(next), (Types{E_CREATE, E_SIZE}));
      app.pump();
    }
    EXPECT_TRUE(app.reports().empty());
  });
}

int g_paints_left = -1;  // the paint in which the handler destroys its window; -1: none
int g_paints_seen = 0;

// The edit handles the event first and the window is destroyed last, so nothing here touches the
// window after its end. With g_paints_left at 2, the first paint lowers it to 1 and the second to
// 0, which destroys the window; at 0 or -1 no paint destroys it. g_paints_seen counts in either
// case.
int32_t edit_then_destroy_on_paint(WINDOW window, EVENT* event) {
  zemv_tx_process_event(window, event);
  if (event->type != E_UPDATE) return 0;
  ++g_paints_seen;
  if (g_paints_left > 0 && --g_paints_left == 0) zemk_vobj_destroy(window);
  return 0;
}

// A document whose edit holds the caret far below its view, scrolled to the top.
WINDOW document_with_edit(App& app, TX_HANDLE* tx) {
  // The paints of the set-up must not use up a count left from before, so destruction is switched
  // off here and the test sets its count only after this function returns.
  g_paints_left = -1;
  WINDOW doc = make_doc(app, WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU, edit_then_destroy_on_paint);
  ZEM_FONT* font = zemv_font_create();
  const ZEM_RECT frame{0, 0, 100, 200};
  *tx = zemv_tx_create(doc, &frame, TX_ATTR_WORD_WRAP | TX_ATTR_FOLLOW_V | TX_ATTR_BORDER, font, 0, 0);
  zemv_font_destroy(font);
  for (uint16_t p = 0; p < 40; ++p) zemv_tx_add_par(*tx, p, "line");
  // Paragraph 39 is the last of the forty and 4 is the length of "line". Start and end are the
  // same place, so this is a caret at the end of the text and not a selected range.
  zemv_tx_set_sel(*tx, 39, 0, 4, 39, 0, 4);
  zemv_tx_scroll_vert(*tx, 100);
  // Paints still due from the set-up are finished here, so that those counted later belong to the
  // key.
  app.pump();
  return doc;
}

// A key that changes the text or moves the caret far below the view paints the window, the scroll to
// the caret among it; in whichever of those paints the handler destroys the window, the key's work ends
// with it.
TEST(Destruction, AHandlerThatDestroysTheWindowInAnyPaintOfAKeyEndsTheKeyCleanly) {
  test::run_app({}, [](App& app) {
    for (const int16_t ch :
         {int16_t{'x'}, int16_t{CH_UP}, int16_t{CH_LEFT}, int16_t{CH_PAGE_UP}, int16_t{8}}) {
      TX_HANDLE tx = -1;
      EVENT key{};
      key.type = E_CHAR;
      key.data.key.ch = ch;
      // The first document of each key is the measuring run: nothing is destroyed, and the number
      // of paints tells how many rounds follow. With 3 paints, three more documents are made,
      // destroyed in paint 1, 2 and 3.
      WINDOW doc = document_with_edit(app, &tx);
      g_paints_seen = 0;
      // The key is dispatched directly and not posted, so every paint counted up to the next line
      // took place inside the handling of the key.
      zemk_win_dispatch_event(doc, &key);
      const int paints = g_paints_seen;
      zemk_vobj_destroy(doc);
      EXPECT_GE(paints, 1) << "key " << ch << " scrolls to the caret";
      for (int k = 1; k <= paints; ++k) {
        SCOPED_TRACE(testing::Message() << "key " << ch << ", destroyed in paint " << k);
        // A new document for each round, since the key changes the text or the caret and the
        // paints are comparable only from the same starting state.
        doc = document_with_edit(app, &tx);
        g_paints_left = k;
        zemk_win_dispatch_event(doc, &key);
        // Switched off before the pump: had paint k not come during the key, a later paint would
        // otherwise destroy the window and the check below would pass for the wrong reason.
        g_paints_left = -1;
        app.pump();
        EXPECT_FALSE(zemk_vobj_is_valid(doc));
        EXPECT_FALSE(zemv_tx_is_valid(tx));
      }
    }
    EXPECT_TRUE(app.reports().empty()) << testing::PrintToString(app.reports().reports());
  });
}

TEST(Creation, AParentThatIsGoneIsAFatalReportAndMakesNothing) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    zemk_vobj_destroy(doc);
    EXPECT_EQ(zemk_win_create(W_PLAIN, &kWhere, "", 0, doc, 0, EVENT_MASK_ALL, nullptr, 0), nullptr);
    ASSERT_EQ(app.reports().count(), 1u);
    // The count alone would accept some other report, so the id and the line are compared as well.
    EXPECT_EQ(app.reports().last().id, 0x3478C9u);
    EXPECT_EQ(app.reports().last().line, 749);
    const ZEM_POINT at = {1, 1};
    EXPECT_FALSE(zemk_win_set_caret_pos(doc, at));
    ASSERT_EQ(app.reports().count(), 2u);
    EXPECT_EQ(app.reports().last().id, 0x347595u);
  });
}

// --- What PM messages become ------------------------------------------------------------------------------

TEST(Translation, MouseButtonsArriveInClientCoordinatesAndGiveTheFocus) {
  test::run_app({}, [](App& app) {
    WINDOW left = make_doc(app);
    // This starts at 300, to the right of the other document's edge at 240, so it does not cover
    // the place clicked. Being made last it has the focus, which the click must then take from it.
    const ZEM_RECT right_place = {30, 300, 130, 500};
    WINDOW right = make_doc(app, 0, ignore, right_place);
    app.pump();
    app.clear_events();
    // In a client 100 high, row 20 from the top is PM row 100 - 1 - 20 = 79. The event must bring
    // it back as v 20.
    pm_test_click(left->client, 50, client_height(left) - 1 - 20, 1, 1);
    app.pump();
    const std::vector<EVENT> downs = app.of(left, E_MOUSE_DOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].data.mouse.where.h, 50);
    EXPECT_EQ(downs[0].data.mouse.where.v, 20);
    EXPECT_EQ(downs[0].data.mouse.button, MOUSE_BUTTON_1);
    EXPECT_EQ(app.of(left, E_MOUSE_UP).size(), 1u);
    EXPECT_EQ(zemk_scr_get_focus_vobj(), left);
    const std::vector<EVENT> focus = app.of(right, E_FOCUS);
    ASSERT_FALSE(focus.empty());
    EXPECT_FALSE(focus.back().data.focus.gained);
    ASSERT_FALSE(app.of(left, E_FOCUS).empty());
    EXPECT_TRUE(app.of(left, E_FOCUS).back().data.focus.gained);
  });
}

// The first parameter of WM_CHAR holds the key flags in its low word and the repeat count in the
// byte above, so 3 repeats add 0x30000. Counts must stay below 256, as the next byte is the scan
// code.
MPARAM char_mp1(ULONG flags, int repeats) {
  return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(flags | (repeats << 16)));
}
// The character goes into the low word and the virtual key into the high word; 0 stands for the
// one that is not used.
MPARAM char_mp2(USHORT ch, USHORT vk) { return MPFROM2SHORT(ch, vk); }

TEST(Translation, KeysBecomeCharactersCursorCodesAndControlLetters) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    app.pump();
    app.clear_events();
    pm_test_type("a");
    pm_test_key(VK_UP, 0);
    pm_test_key(VK_HOME, KC_CTRL);
    app.pump();
    WinPostMsg(doc->client, WM_CHAR, char_mp1(KC_CTRL, 1), char_mp2('q', 0));  // Ctrl+C is Copy's key
    app.pump();
    std::vector<int16_t> codes;
    std::vector<BOOLEAN> controls;
    for (const EVENT& e : app.of(doc, E_CHAR)) {
      codes.push_back(e.data.key.ch);
      controls.push_back(e.data.key.control);
    }
    // Ctrl with a letter arrives as the letter's place in the alphabet: 'q' is 113, and 113 - 96 =
    // 17. Ctrl+Home has a code of its own, and the control flag is set as well in both cases.
    EXPECT_EQ(codes, (std::vector<int16_t>{'a', CH_UP, CH_CTRL_HOME, 17}));
    EXPECT_EQ(controls, (std::vector<BOOLEAN>{FALSE, FALSE, TRUE, TRUE}));
  });
}

// Takes Alt+X as the key 'x'; leaves every other stroke to the library.
BOOLEAN alt_x_hook(ULONG mp1, ULONG mp2, uint16_t* key) {
  // A stroke sends one message going down and one coming up; refusing the one with KC_KEYUP keeps
  // Alt+X from counting twice. The character is in the low word of mp2.
  if (!(mp1 & KC_ALT) || (mp1 & KC_KEYUP) || (mp2 & 0xFFFF) != 'x') return FALSE;
  *key = 'x';
  return TRUE;
}

TEST(Translation, TheCharacterHookSeesAltKeysOfADocumentBeforeTheTaskBarDoes) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    app.pump();
    zemk_vobj_set_attr(nullptr, ATTR_CHAR_HOOK, reinterpret_cast<intptr_t>(alt_x_hook));
    app.clear_events();
    WinPostMsg(doc->client, WM_CHAR, char_mp1(KC_CHAR | KC_ALT, 1), char_mp2('x', 0));
    app.pump();
    // The hook is removed only after the pump, because the posted key is translated there, and
    // before the assertions, because a failing ASSERT returns at once and would leave it
    // installed.
    zemk_vobj_set_attr(nullptr, ATTR_CHAR_HOOK, 0);
    const std::vector<EVENT> keys = app.of(doc, E_CHAR);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].data.key.ch, 'x');
  });
}

int g_keys_seen = 0;

// Only the first key destroys the window, but the counter goes on, so a repeat delivered after the
// end would show as 2 or more.
int32_t close_on_key(WINDOW window, EVENT* event) {
  if (event->type == E_CHAR && ++g_keys_seen == 1) zemk_vobj_destroy(window);
  return 0;
}

TEST(Translation, AKeyRepeatsAsOftenAsItsCountSaysWhileTheWindowLives) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    app.pump();
    // A count of 0 must give no event at all; it is not rounded up to one.
    for (const int repeats : {3, 0}) {
      app.clear_events();
      WinPostMsg(doc->client, WM_CHAR, char_mp1(KC_CHAR, repeats), char_mp2('x', 0));
      app.pump();
      EXPECT_EQ(app.of(doc, E_CHAR).size(), static_cast<size_t>(repeats));
    }
    WINDOW closing = make_doc(app, 0, close_on_key);
    app.pump();
    WinPostMsg(closing->client, WM_CHAR, char_mp1(KC_CHAR, 5), char_mp2('x', 0));
    app.pump();
    // Five repeats were posted in one message, and the first ended the window, so the other four
    // must be dropped.
    EXPECT_EQ(g_keys_seen, 1);
    EXPECT_FALSE(zemk_vobj_is_valid(closing));
  });
}

TEST(Translation, TheWindowTimerGivesTimerEventsAndOtherTimersAreLeftToPM) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    const auto hab = static_cast<HAB>(zemk_vobj_get_attr(nullptr, ATTR_PM_HAB));
    WinStartTimer(hab, doc->client, WINDOW_TIMER_ID, 100);
    // The second timer has the same interval, so both fall due when the clock moves by 100. Only
    // the one with WINDOW_TIMER_ID may become an event.
    WinStartTimer(hab, doc->client, 7, 100);
    app.pump();
    app.clear_events();
    pm_test_advance_clock(100);
    app.pump();
    const std::vector<EVENT> timers = app.of(doc, E_TIMER);
    ASSERT_EQ(timers.size(), 1u);
    // The event names the timer by the window's address and not by the id given to PM.
    EXPECT_EQ(timers[0].data.timer.timer, reinterpret_cast<intptr_t>(doc));
  });
}

TEST(Translation, TheFramesScrollBarsGiveScrollEvents) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app, WIN_FLAG_HSCROLL | WIN_FLAG_VSCROLL);
    app.pump();
    struct Case {
      ULONG message;
      USHORT bar;
      USHORT code;
      SHORT position;
      EVENT_TYPE type;
      SCROLL_TYPE what;
      int16_t pos;
    };
    const Case cases[] = {
        {WM_VSCROLL, FID_VERTSCROLL, SB_LINEDOWN, 0, E_VSCROLL, SC_LINE_DOWN, 0},
        {WM_VSCROLL, FID_VERTSCROLL, SB_SLIDERTRACK, 7, E_VSCROLL, SC_THUMBTRACK, 7},
        {WM_HSCROLL, FID_HORZSCROLL, SB_PAGEUP, 0, E_HSCROLL, SC_PAGE_UP, 0},
        {WM_HSCROLL, FID_HORZSCROLL, SB_ENDSCROLL, 0, E_HSCROLL, SC_NONE, 0},
    };
    for (const Case& c : cases) {
      app.clear_events();
      // A scroll message carries the bar's id in mp1 and, in mp2, the slider position in the low
      // word and the code in the high word.
      WinPostMsg(doc->client, c.message, MPFROMSHORT(c.bar), MPFROM2SHORT(c.position, c.code));
      app.pump();
      const std::vector<EVENT> got = app.of(doc, c.type);
      // SC_NONE marks a code that must produce no event. The loop goes on from here because the
      // checks below read got[0].
      if (c.what == SC_NONE) {
        EXPECT_TRUE(got.empty());
        continue;
      }
      ASSERT_EQ(got.size(), 1u) << c.code;
      EXPECT_EQ(got[0].data.scroll.what, c.what);
      EXPECT_EQ(got[0].data.scroll.pos, c.pos);
    }
  });
}

TEST(Translation, CommandsFromMenusReachTheMenuDispatchAndCloseIsTheApplicationsChoice) {
  test::run_app({}, [](App& app) {
    WINDOW doc = zemk_win_create(W_DOC, &kWhere, "Doc", RID_STANDARD_MENU_BAR, app.task(), WIN_FLAG_SIZABLE,
                                 EVENT_MASK_ALL, ignore, 0);
    // The text is a writable array because a MENU_ITEM takes a pointer to non-const characters.
    // The empty second item ends the list.
    char go[] = "~Go";
    MENU_ITEM tree[2] = {{42, go, 0, MENU_ITEM_ENABLED, nullptr}, {}};
    zemk_menu_set_tree(doc, tree);
    app.pump();
    app.clear_events();
    WinPostMsg(doc->client, WM_COMMAND, MPFROMSHORT(42), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    WinPostMsg(pm_obj_get_frame_hwnd(app.task()), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
               MPFROMSHORT(CMDSRC_OTHER));
    app.pump();
    const std::vector<EVENT> commands = app.of(doc, E_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].data.command.tag, 42);
    EXPECT_EQ(app.of(app.task(), E_CLOSE).size(), 1u);
    EXPECT_TRUE(zemk_vobj_is_valid(app.task())) << "closing is the application's choice";
  });
}

// --- Painting and the caret
// ---------------------------------------------------------------------------------

ZEM_COLOR g_fill = 0;

// Fills just the area the event carries, in the colour g_fill has at that moment. Tests can thus
// tell from a pixel whether, and in which paint, it was drawn.
int32_t fill_update(WINDOW window, EVENT* event) {
  if (event->type != E_UPDATE) return 0;
  const CBRUSH brush = {PAT_SOLID, g_fill};
  zemk_dwin_set_cbrush(window, &brush);
  zemk_dwin_draw_rect(window, &event->data.update);
  return 0;
}

ULONG pixel(WINDOW window, LONG h, LONG v) {
  ULONG rgb = 0;
  pm_test_read_pixel(window->client, h, client_height(window) - 1 - v, &rgb);
  return rgb;
}

// Edges are turned over without the - 1 that pixel needs. In a client 100 high, top 20 and bottom
// 40 become yTop 80 and yBottom 60, still 20 rows.
void invalidate(WINDOW window, const ZEM_RECT& r) {
  const LONG h = client_height(window);
  const RECTL pm = {r.left, h - r.bottom, r.right, h - r.top};
  WinInvalidateRect(window->client, &pm, FALSE);
}

TEST(Painting, AnUpdateCarriesItsAreaInClientCoordinatesAndEverythingIsDrawableAfterwards) {
  test::run_app({}, [](App& app) {
    g_fill = 0x00FFFFFF;
    WINDOW doc = make_doc(app, 0, fill_update);
    app.pump();
    app.clear_events();
    g_fill = 0x00102030;
    invalidate(doc, {20, 10, 40, 60});
    app.pump();
    const std::vector<EVENT> updates = app.of(doc, E_UPDATE);
    ASSERT_EQ(updates.size(), 1u);
    const ZEM_RECT area = updates[0].data.update;
    EXPECT_EQ(area.top, 20);
    EXPECT_EQ(area.left, 10);
    EXPECT_EQ(area.bottom, 40);
    EXPECT_EQ(area.right, 60);
    EXPECT_EQ(pixel(doc, 30, 30), 0x102030u);
    // Row 50 lies below the area's bottom edge at 40, so the white of the first paint must still
    // be there.
    EXPECT_EQ(pixel(doc, 30, 50), 0xFFFFFFu);
    // After the paint the record must be back at rest: no paint under way, no presentation space
    // kept from it, and an update area so wide that later drawing is not cut to the last paint's
    // rectangle.
    EXPECT_FALSE(doc->in_paint);
    EXPECT_EQ(doc->draw_ps, 0u);
    EXPECT_EQ(doc->update_rect.xLeft, -25000);
    EXPECT_EQ(doc->update_rect.xRight, 25000);
  });
}

int g_depth = 0;

// The first update paints another area at once from inside itself, then draws its own.
int32_t nested_update(WINDOW window, EVENT* event) {
  if (event->type != E_UPDATE) return 0;
  // Depth 1 is the outer paint. WinUpdateWindow sends the inner one at once, so this handler runs
  // again at depth 2 and paints red before the call returns. The outer colour is set only after
  // that, since the inner run leaves its own in g_fill.
  if (++g_depth == 1) {
    invalidate(window, {60, 100, 80, 150});
    WinUpdateWindow(window->client);
    g_fill = 0x000000FF;
  } else {
    g_fill = 0x00FF0000;
  }
  fill_update(window, event);
  --g_depth;
  return 0;
}

TEST(Painting, APaintInsideAPaintOfTheSameWindowLeavesTheOuterOneAbleToDrawAndEnd) {
  test::run_app({}, [](App& app) {
    g_fill = 0x00FFFFFF;
    WINDOW doc = make_doc(app, 0, fill_update);
    app.pump();
    zemk_win_set_handler(doc, nested_update);
    invalidate(doc, {10, 10, 30, 50});
    app.pump();
    EXPECT_EQ(app.of(doc, E_UPDATE).size(), 3u);  // the first paint, the outer one, the inner one
    // Column 120, row 70 lies only in the inner area (columns 100 to 150, rows 60 to 80), and
    // column 20, row 20 only in the outer one, so each pixel speaks for one paint.
    EXPECT_EQ(pixel(doc, 120, 70), 0xFF0000u) << "the inner paint drew";
    EXPECT_EQ(pixel(doc, 20, 20), 0x0000FFu) << "the outer paint drew after it";
    EXPECT_FALSE(doc->in_paint);
    EXPECT_EQ(doc->draw_ps, 0u);
    invalidate(doc, {10, 10, 30, 50});
    g_fill = 0x00FFFFFF;
    zemk_win_set_handler(doc, fill_update);
    app.pump();
    EXPECT_EQ(pixel(doc, 20, 20), 0xFFFFFFu) << "and the window paints on as before";
  });
}

int32_t destroy_while_painting(WINDOW window, EVENT* event) {
  if (event->type == E_UPDATE) zemk_vobj_destroy(window);
  return 0;
}

TEST(Painting, AHandlerThatDestroysItsWindowWhilePaintingEndsThePaint) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app, 0, destroy_while_painting);
    app.pump();
    EXPECT_FALSE(zemk_vobj_is_valid(doc));
    g_fill = 0x00123456;
    // A second window shows that the paint cut short left nothing behind that would keep others
    // from painting.
    WINDOW next = make_doc(app, 0, fill_update);
    app.pump();
    EXPECT_EQ(pixel(next, 10, 10), 0x123456u);
    EXPECT_TRUE(app.reports().empty());
  });
}

TEST(Caret, TheCaretHoldsThePMCursorOnlyWhileItsWindowHasTheFocus) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    app.pump();
    ASSERT_EQ(zemk_scr_get_focus_vobj(), doc);
    // This points into the document's own state, so it can be read again after each change of
    // focus, but not once doc is destroyed.
    const CARET* caret = pm_obj_get_caret(doc);
    EXPECT_FALSE(zemk_win_set_caret_size(doc, 2, 0)) << "not visible: nothing to show";
    EXPECT_TRUE(zemk_win_set_caret_visible(doc, TRUE));
    EXPECT_TRUE(caret->created);
    int32_t leading = 0, ascent = 0, descent = 0;
    zemk_font_get_metrics(zemk_dwin_get_font(doc, FALSE), &leading, &ascent, &descent);
    // The caret takes its size from the window's font. With leading 2, ascent 10 and descent 3 it
    // would be 15 high with a baseline offset of 2.
    EXPECT_EQ(caret->line_height, leading + ascent + descent);
    EXPECT_EQ(caret->baseline_offset, descent - 1);
    const ZEM_POINT at = {20, 30};  // v, h
    EXPECT_TRUE(zemk_win_set_caret_pos(doc, at));
    EXPECT_FALSE(zemk_win_set_caret_pos(doc, at)) << "the same place twice leaves the cursor alone";

    WINDOW other = make_doc(app);
    app.pump();
    EXPECT_FALSE(caret->created) << "the focus went, and the cursor with it";
    const ZEM_POINT moved = {40, 50};
    EXPECT_FALSE(zemk_win_set_caret_pos(doc, moved)) << "without the focus only the record changes";
    // FALSE above does not mean that the call was ignored: the new place is kept in the record,
    // ready for when the focus returns.
    EXPECT_EQ(caret->v, 40);
    zemk_vobj_destroy(other);
    zemk_scr_set_focus_vobj(doc);
    app.pump();
    EXPECT_TRUE(caret->created) << "the cursor comes back with the focus";
  });
}

// The texts of a PM menu's items, in order.
std::vector<std::string> bar_texts(HWND bar) {
  std::vector<std::string> texts;
  const auto count = LONGFROMMR(WinSendMsg(bar, MM_QUERYITEMCOUNT, nullptr, nullptr));
  for (LONG i = 0; i < count; ++i) {
    // The text can be asked for only by item id, so the id is first looked up by position.
    const auto id = SHORT1FROMMR(WinSendMsg(bar, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), nullptr));
    char text[64] = {};
    WinSendMsg(bar, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), MPFROMP(text));
    texts.emplace_back(text);
  }
  return texts;
}

TEST(Menus, DocumentsTakeTurnsInTheTaskWindowsBar) {
  test::run_app({}, [](App& app) {
    char one[] = "~One", two[] = "~Two", item[] = "~Item";
    // Both trees hang the same submenu under a different title, so the bar's own texts are enough
    // to tell whose menu is showing.
    MENU_ITEM items[2] = {{101, item, 0, MENU_ITEM_ENABLED, nullptr}, {}};
    MENU_ITEM first_tree[2] = {{100, one, 0, MENU_ITEM_ENABLED, items}, {}};
    MENU_ITEM second_tree[2] = {{200, two, 0, MENU_ITEM_ENABLED, items}, {}};
    WINDOW first = zemk_win_create(W_DOC, &kWhere, "First", RID_STANDARD_MENU_BAR, app.task(),
                                   WIN_FLAG_SIZABLE, EVENT_MASK_ALL, ignore, 0);
    WINDOW second = zemk_win_create(W_DOC, &kWhere, "Second", RID_STANDARD_MENU_BAR, app.task(),
                                    WIN_FLAG_SIZABLE, EVENT_MASK_ALL, ignore, 0);
    zemk_menu_set_tree(first, first_tree);
    zemk_menu_set_tree(second, second_tree);
    // The bar belongs to the task window. Its handle is fetched once and must stay the same while
    // the documents exchange its contents.
    const HWND bar = pm_obj_get_menu_rec(app.task())->bar;
    zemk_scr_set_focus_vobj(first);
    app.pump();
    EXPECT_EQ(bar_texts(bar), std::vector<std::string>{"~One"});
    zemk_scr_set_focus_vobj(second);
    app.pump();
    EXPECT_EQ(bar_texts(bar), std::vector<std::string>{"~Two"});
    // The document whose menu is showing goes first, then the other. With no document left, the
    // bar has to fall back to the task window's menu and must not keep items of a tree whose
    // window is gone.
    zemk_vobj_destroy(second);
    zemk_vobj_destroy(first);
    app.pump();
    EXPECT_EQ(bar_texts(bar), (std::vector<std::string>{"~Edit", "F~ont", "~Help"})) << "the task's own";
  });
}

}  // namespace
}  // namespace zem
