// Window operations on real PM windows of the memory display: titles, the document title, the focus,
// enabling, moving, the client and outer rectangles and the translation of points.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pm/resources.h"
#include "support/reports.h"
#include "window/operations/operations.h"
#include "window/translation/translation.h"
#include "window/window_support.h"
#include "zem/app.h"
#include "zem/scr.h"
#include "zem/vobj.h"

// Drives the window calls against real PM windows and compares what they answer with what PM
// itself says. The Operations fixture supplies a framed document under a screen record for titles,
// moves, rectangles and point translation. The Focus fixture supplies a small parent and child
// tree for focus, enabling, visibility and control lookup. Library rectangles count down from the
// top while PM counts up from the bottom, so many expected values are a height minus a coordinate.
// Failing calls are checked through the reports they leave, in the order of the calls.
inline bool operator==(const ZEM_RECT& a, const ZEM_RECT& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
// Googletest finds this printer by argument-dependent lookup, so it and the comparison must stay
// in the global namespace with ZEM_RECT. The order top, left, bottom, right matches the brace
// initialisers used below.
inline void PrintTo(const ZEM_RECT& r, std::ostream* out) {
  *out << "{" << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right << "}";
}

namespace zem {
namespace {

using test::Records;
using test::ScopedAttr;

// Turns a library row into a PM one: a bottom edge of 300 lies at y = 1024 - 300 = 724.
constexpr LONG kScreenHeight = 1024;

LONG sys(LONG id) { return WinQuerySysValue(HWND_DESKTOP, id); }

// The rectangle starts with ones, so an expected top or left of 0 proves that the call wrote it.
ZEM_RECT client_rect(WINDOW object) {
  ZEM_RECT rect{1, 1, 1, 1};
  zemk_vobj_get_client_rect(object, &rect);
  return rect;
}

ZEM_RECT outer_rect(WINDOW object) {
  ZEM_RECT rect{};
  zemk_vobj_get_outer_rect(object, &rect);
  return rect;
}

// The point {0, 0} is the lower left corner of the window in PM, so the result gives the left and
// bottom edges, with y counted up from the bottom of the screen.
POINTL on_screen(HWND hwnd) {
  POINTL origin{0, 0};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &origin, 1);
  return origin;
}

// The string is built from the returned pointer while the local buffer still exists. Its 512 bytes
// must hold the longest title of these tests, 305 characters and the NUL.
std::string title_of(WINDOW object) {
  char buffer[512];
  return zemk_vobj_get_title(object, buffer, sizeof buffer);
}

// A document window on the screen with a sizing border and a title bar.
class Operations : public ::testing::Test {
 protected:
  Operations() {
    screen = records.make(WK_SCREEN, W_SCREEN);
    doc = records.make(WK_DETDOC, W_DOC, screen);
    test::make_frame(doc, FCF_TITLEBAR | FCF_SIZEBORDER, 100, 100, 400, 300);
  }
  Records records;
  WINDOW screen;
  WINDOW doc;
};

// The application name goes in front unless the title is that name already, and a null title
// leaves just the prefix. A title that begins like the installed untitled text gets parentheses
// around it.
TEST_F(Operations, DocumentTitlesNameTheApplicationAndParenthesiseUntitledOnes) {
  APP_CONFIG config{};
  config.app_name = "Ed";
  const ScopedAttr app(ATTR_APP_CONFIG, &config);
  const PM_RESOURCE untitled[] = {{RT_STRING, STR_UNTITLED, "(Untitled)", 0}};
  pm_resources_install(untitled, 1);
  // With the 5 characters of "Ed - " the shown title has 305, which proves that a title longer
  // than 255 is not cut.
  const std::string long_title(300, 'x');
  struct Case {
    const char* title;
    std::string shown;
  } const cases[] = {
      {"Report", "Ed - Report"},
      {"(Untitled) 2", "Ed - ((Untitled) 2)"},
      {"(Untitl", "Ed - (Untitl"},  // shorter than 8: its NUL takes part
      {"Ed", "Ed"},
      {nullptr, "Ed - "},
      {long_title.c_str(), "Ed - " + long_title},
  };
  // The message guards against null because streaming a null character pointer is undefined.
  for (const Case& c : cases) {
    zemk_win_set_doc_title(doc, c.title);
    EXPECT_EQ(title_of(doc), c.shown) << (c.title ? c.title : "NULL");
  }
  // The table is a local array, so it has to leave the installed resources before the test
  // returns.
  pm_resources_remove(untitled);
}

TEST_F(Operations, TitlesReadBackCutToTheBufferAndAListButtonKeepsItsText) {
  zemk_vobj_set_title(doc, "Letters");
  char buffer[4] = "zz";
  // The length counts the NUL: 4 bytes give three letters and the end mark, and 1 byte gives the
  // end mark alone.
  EXPECT_STREQ(zemk_vobj_get_title(doc, buffer, 4), "Let");
  EXPECT_STREQ(zemk_vobj_get_title(doc, buffer, 1), "");
  WINDOW list = records.make(WK_CONTROL, WC_LISTBUTTON, doc);
  test::make_pm_window(list, 80, 20, doc->client);
  // The text is set through PM directly, behind the library's back, so reading "kept" later shows
  // that zemk_vobj_set_title did not touch the control.
  WinSetWindowText(list->client, "kept");
  zemk_vobj_set_title(list, "changed");
  EXPECT_EQ(title_of(list), "kept");
}

TEST_F(Operations, BadTitleArgumentsAreFatalAndLeaveTheirMark) {
  WINDOW gone = records.make(WK_DOC, W_DOC, screen);
  // Freeing the record leaves gone as a dead handle, which the title call must recognise instead
  // of reading a window from it.
  records.free(gone);
  test::Reports log;
  char buffer[8] = "keep";
  EXPECT_EQ(zemk_vobj_get_title(doc, nullptr, 8), nullptr);
  EXPECT_EQ(zemk_vobj_get_title(doc, buffer, 0), buffer);
  EXPECT_STREQ(buffer, "keep") << "a length of 0 leaves the buffer alone";
  EXPECT_EQ(zemk_vobj_get_title(gone, buffer, 8), buffer);
  EXPECT_STREQ(buffer, "") << "a dead object empties it";
  EXPECT_EQ(zemk_vobj_get_title(screen, buffer, 8), buffer) << "the screen has no title";
  // One report for each call, in order: the null buffer, the length of 0, the dead object and the
  // screen. The last two share an id because both fail as objects without a title.
  const std::vector<test::SeenReport> expected = {{0x347919, SEV_FATAL, "pwinops", 0},
                                                  {0x34791A, SEV_FATAL, "pwinops", 0},
                                                  {0x347918, SEV_FATAL, "pwinops", 0},
                                                  {0x347918, SEV_FATAL, "pwinops", 0}};
  EXPECT_EQ(log.reports(), expected);
}

TEST_F(Operations, MovingAWindowPlacesItsClientAreaAndNullFillsTheParent) {
  // Top 100, left 50, bottom 300 and right 450 make a client area 200 high and 400 wide. Its own
  // client rectangle starts at 0, so it reads {0, 0, 200, 400}.
  const ZEM_RECT wanted{100, 50, 300, 450};
  EXPECT_TRUE(zemk_vobj_move(doc, &wanted));
  EXPECT_EQ(client_rect(doc), (ZEM_RECT{0, 0, 200, 400}));
  const POINTL origin = on_screen(doc->client);
  EXPECT_EQ(origin.x, 50);
  EXPECT_EQ(origin.y, kScreenHeight - 300);
  const LONG border = sys(SV_CXSIZEBORDER);
  // The frame lies around the wanted rectangle: a border on each side, and the title bar added at
  // the top alone. The casts are needed because brace initialisation refuses to narrow a LONG to
  // the rectangle's fields.
  EXPECT_EQ(outer_rect(doc), (ZEM_RECT{static_cast<int16_t>(100 - border - sys(SV_CYTITLEBAR)),
                                       static_cast<int16_t>(50 - border), static_cast<int16_t>(300 + border),
                                       static_cast<int16_t>(450 + border)}));

  // With a null rectangle it is the frame, not the client area, that takes the size of the parent,
  // here the whole 1280 by 1024 display.
  EXPECT_TRUE(zemk_vobj_move(doc, nullptr));
  SWP frame{};
  WinQueryWindowPos(static_cast<WindowRecord*>(doc)->frame, &frame);
  EXPECT_EQ(frame.x, 0);
  EXPECT_EQ(frame.y, 0);
  EXPECT_EQ(frame.cx, 1280);
  EXPECT_EQ(frame.cy, kScreenHeight);
}

TEST_F(Operations, ControlsMoveInTheirParentWithTheEditDefaultsAndNeedARectangle) {
  const ScopedAttr edit_height(ATTR_EDIT_HEIGHT, 24);
  WINDOW button = records.make(WK_CONTROL, WC_PUSHBUTTON, doc);
  test::make_pm_window(button, 10, 10, doc->client);
  WINDOW edit = records.make(WK_CONTROL, WC_EDIT, doc);
  test::make_pm_window(edit, 10, 10, doc->client);
  // The height of the parent's client area is needed to turn a library bottom edge into PM's y.
  const LONG height = client_rect(doc).bottom;

  const ZEM_RECT place{40, 30, 60, 90};
  EXPECT_TRUE(zemk_vobj_move(button, &place));
  EXPECT_EQ(outer_rect(button), place);
  const ZEM_RECT field{10, 10, 10, 110};  // no height: the default one, 3 pixels inside
  EXPECT_TRUE(zemk_vobj_move(edit, &field));
  // The default height of 24 turns rows 10 to 10 into 10 to 34. Taking 3 pixels off each side
  // gives 13 to 31, and columns 10 to 110 become 13 to 107.
  EXPECT_EQ(outer_rect(edit), (ZEM_RECT{13, 13, 31, 107}));
  SWP swp{};
  WinQueryWindowPos(edit->client, &swp);
  // PM places a child by its lower edge, counted from the bottom of the parent, so the library's
  // bottom of 31 becomes height - 31.
  EXPECT_EQ(swp.y, height - 31);

  test::Reports log;
  // Null means "fill the parent" for a document window, but a control has no such default, so the
  // call fails with a report.
  EXPECT_FALSE(zemk_vobj_move(button, nullptr));
  EXPECT_EQ(log.reports(), (std::vector<test::SeenReport>{{0x347921, SEV_FATAL, "pwinops", 0}}));
  EXPECT_EQ(outer_rect(button), place) << "nothing moved";
}

TEST_F(Operations, ALibraryMadeComboIsMeasuredByTheComboBoxInItsWrapper) {
  WINDOW combo = records.make(WK_CONTROL, WC_LISTBUTTON, doc);
  // The origin value marks this record as the kind whose client is a wrapper around the real combo
  // box. Measuring then has to go to the inner window.
  static_cast<ControlRecord*>(combo)->origin = 2;
  test::make_pm_window(combo, 120, 90, doc->client);
  // Without SWP_SIZE PM ignores the 120 and 90, so the wrapper is moved and keeps its size.
  WinSetWindowPos(combo->client, 0, 10, 20, 120, 90, SWP_MOVE);
  const HWND box = WinCreateWindow(combo->client, WC_COMBOBOX, "", WS_VISIBLE, 0, 60, 100, 30, combo->client,
                                   HWND_TOP, 1, nullptr, nullptr);
  ASSERT_NE(box, 0u);
  // The platform's combo box keeps to the height of its field, and keeps its top edge.
  SWP made{};
  WinQueryWindowPos(box, &made);
  const auto box_height = static_cast<int16_t>(made.cy);
  EXPECT_EQ(client_rect(combo), (ZEM_RECT{0, 0, box_height, 100}));
  const int16_t height = client_rect(doc).bottom;
  // The box's top edge is 60 + 30 = 90 above the wrapper's bottom, and the wrapper lies 20 above
  // the document's, so the top is height - 110. The columns run from 10 + 0 to 10 + 100. The
  // bottom follows from the height PM really gave the box.
  EXPECT_EQ(outer_rect(combo), (ZEM_RECT{static_cast<int16_t>(height - 110), 10,
                                         static_cast<int16_t>(height - 110 + box_height), 110}));
}

TEST_F(Operations, PointsTranslateBetweenAControlItsWindowAndTheScreen) {
  const ZEM_RECT wanted{100, 50, 300, 450};
  zemk_vobj_move(doc, &wanted);
  WINDOW button = records.make(WK_CONTROL, WC_PUSHBUTTON, doc);
  test::make_pm_window(button, 10, 10, doc->client);
  const ZEM_RECT place{40, 30, 60, 90};
  zemk_vobj_move(button, &place);

  ZEM_POINT points[2] = {{0, 0}, {5, 7}};  // v, h
  // Translating from a window to itself must leave the points as they are, so the next call still
  // starts from {0, 0} and {5, 7}.
  zemk_vobj_translate_points(doc, doc, points, 2);
  EXPECT_EQ(points[1].v, 5);
  EXPECT_EQ(points[1].h, 7);
  // The button's top left corner is at row 40 and column 30, so {5, 7} becomes {45, 37}. The array
  // is changed in place.
  zemk_vobj_translate_points(button, doc, points, 2);
  EXPECT_EQ(points[0].v, 40);
  EXPECT_EQ(points[0].h, 30);
  EXPECT_EQ(points[1].v, 45);
  EXPECT_EQ(points[1].h, 37);
  ZEM_POINT corner{0, 0};
  // The document's client area was moved to row 100 and column 50 of the screen, and its corner
  // lands there.
  zemk_vobj_translate_points(doc, screen, &corner, 1);
  EXPECT_EQ(corner.v, 100);
  EXPECT_EQ(corner.h, 50);

  WINDOW gone = records.make(WK_DOC, W_DOC, screen);
  records.free(gone);
  test::Reports log;
  zemk_vobj_translate_points(gone, doc, &corner, 1);
  EXPECT_EQ(corner.v, 100) << "unchanged";
  EXPECT_EQ(log.reports(), (std::vector<test::SeenReport>{{0x347922, SEV_FATAL, "pwinops", 0}}));
}

TEST_F(Operations, ADialogsClientAreaLeavesOutItsBorderAndTitleItsOuterRectangleIsTheFrame) {
  WINDOW dialog = records.make(WK_DIALOG, WD_MODELESS, screen);
  HWND client = 0;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR, nullptr, "D",
                                        0, 0, 0, &client);
  WinSetWindowPos(frame, 0, 100, 100, 300, 200, SWP_MOVE | SWP_SIZE);
  // A dialog's record keeps the frame window itself as its client, so the library has to work out
  // the inner area by subtraction.
  dialog->client = frame;
  // The height of 200 loses two borders and the title bar, the width of 300 just the two borders.
  EXPECT_EQ(client_rect(dialog),
            (ZEM_RECT{0, 0, static_cast<int16_t>(200 - 2 * sys(SV_CYDLGFRAME) - sys(SV_CYTITLEBAR)),
                      static_cast<int16_t>(300 - 2 * sys(SV_CXDLGFRAME))}));
  // PM's lower left corner is at y = 100 and the frame is 200 high, so the edges are 1024 - 300 =
  // 724 and 1024 - 100 = 924.
  EXPECT_EQ(outer_rect(dialog), (ZEM_RECT{kScreenHeight - 300, 100, kScreenHeight - 100, 400}));
  int32_t width = 0;
  int32_t height = 0;
  pm_dlg_border_size(dialog, &width, &height);
  EXPECT_EQ(width, sys(SV_CXDLGFRAME));
  // The width still holds the dialog's border from the call before, so the 0 shows that it was
  // overwritten.
  pm_dlg_border_size(doc, &width, &height);
  EXPECT_EQ(width, 0) << "only dialogs have one";
  EXPECT_EQ(client_rect(screen), (ZEM_RECT{0, 0, kScreenHeight, 1280}));
}

// A window (P) with a child (C) and a button in a second child (S).
class Focus : public ::testing::Test {
 protected:
  Focus() {
    parent = records.make(WK_DOC, W_DOC);
    test::make_pm_window(parent, 300, 200);
    child = records.make(WK_CHILD, W_PLAIN, parent);
    test::make_pm_window(child, 100, 100, parent->client);
    sibling = records.make(WK_CHILD, W_PLAIN, parent);
    test::make_pm_window(sibling, 100, 100, parent->client);
    button = records.make(WK_CONTROL, WC_PUSHBUTTON, sibling);
    test::make_pm_window(button, 40, 20, sibling->client);
  }
  // The body of a destructor runs before the members are destroyed, so the focus is taken away
  // while the windows still exist.
  ~Focus() override { WinSetFocus(HWND_DESKTOP, 0); }
  Records records;
  WINDOW parent;
  WINDOW child;
  WINDOW sibling;
  WINDOW button;
};

TEST_F(Focus, DisablingTheFocusWindowMovesTheFocusToItsNearestEnabledAncestor) {
  zemk_scr_set_focus_vobj(child);
  EXPECT_EQ(zemk_scr_get_focus_vobj(), child);
  zemk_vobj_set_enabled(sibling, FALSE);
  EXPECT_EQ(zemk_scr_get_focus_vobj(), child) << "a window without the focus leaves it alone";
  // The child holds the focus and PM would leave it there, so the library hands it to the parent,
  // which is still enabled.
  zemk_vobj_set_enabled(child, FALSE);
  EXPECT_EQ(zemk_scr_get_focus_vobj(), parent);
  EXPECT_FALSE(WinIsWindowEnabled(child->client));
  zemk_vobj_set_enabled(child, TRUE);
  EXPECT_TRUE(WinIsWindowEnabled(child->client));
}

TEST_F(Focus, NeitherAControlOfADisabledWindowNorAGroupBoxTakesTheFocus) {
  zemk_scr_set_focus_vobj(child);
  // The button stays enabled itself. Its parent is disabled through PM, so the refusal must come
  // from looking at the parent.
  WinEnableWindow(sibling->client, FALSE);
  zemk_scr_set_focus_vobj(button);
  EXPECT_EQ(zemk_scr_get_focus_vobj(), child);
  WINDOW group = records.make(WK_CONTROL, WC_GROUPBOX, parent);
  test::make_pm_window(group, 40, 20, parent->client);
  zemk_scr_set_focus_vobj(group);
  EXPECT_EQ(zemk_scr_get_focus_vobj(), child);
  // Enabling the sibling again lets the same button take the focus, which shows that its parent
  // was the sole obstacle.
  WinEnableWindow(sibling->client, TRUE);
  zemk_scr_set_focus_vobj(button);
  EXPECT_EQ(zemk_scr_get_focus_vobj(), button);
  WinSetFocus(HWND_DESKTOP, 0);
  EXPECT_EQ(zemk_scr_get_focus_vobj(), nullptr);
}

// The quiet mark as it stood when each control's text or focus changed.
std::vector<std::pair<HWND, WINDOW>>& quiet_seen() {
  static std::vector<std::pair<HWND, WINDOW>> seen;
  return seen;
}
// WinSetWindowText reaches a window as WM_SETWINDOWPARAMS, so these two messages cover a text
// change and a focus change. The mark is read while the message is handled, since it is gone once
// the library call returns.
void watch_quiet(HWND hwnd, ULONG msg) {
  if (msg == WM_SETWINDOWPARAMS || msg == WM_SETFOCUS) quiet_seen().push_back({hwnd, pm_quiet_ctl()});
}

TEST_F(Focus, TheLibrarysOwnChangesOfAControlAreQuietExceptAnEditFieldsFocus) {
  WINDOW field = records.make(WK_CONTROL, WC_EDIT, parent);
  test::make_pm_window(field, 40, 20, parent->client, true);
  WINDOW check = records.make(WK_CONTROL, WC_CHECKBOX, parent);
  test::make_pm_window(check, 40, 20, parent->client, true);
  test::message_watch() = watch_quiet;
  quiet_seen().clear();
  zemk_vobj_set_title(check, "On");
  zemk_scr_set_focus_vobj(check);
  // Two entries: one for the title and one for the focus, each with the check box as the quiet
  // control.
  const std::vector<std::pair<HWND, WINDOW>> expected(2, {check->client, check});
  EXPECT_EQ(quiet_seen(), expected);
  EXPECT_EQ(pm_quiet_ctl(), nullptr) << "the mark ends with the call";
  quiet_seen().clear();
  zemk_scr_set_focus_vobj(field);
  // The watch is a shared hook, so it comes off before the ASSERT below, which could leave the
  // test early.
  test::message_watch() = nullptr;
  ASSERT_FALSE(quiet_seen().empty());
  // Just the last entry counts, as earlier ones may belong to the check box losing the focus.
  EXPECT_EQ(quiet_seen().back(), (std::pair<HWND, WINDOW>{field->client, nullptr}))
      << "its focus notices are to give E_CONTROL";
}

TEST_F(Focus, HidingAndShowingGiveWhatPmAnswers) {
  EXPECT_TRUE(zemk_vobj_set_visible(child, FALSE));
  EXPECT_FALSE(WinIsWindowVisible(child->client));
  EXPECT_TRUE(zemk_vobj_set_visible(child, TRUE));
  EXPECT_TRUE(WinIsWindowVisible(child->client));
}

TEST_F(Focus, AControlIsFoundByItsIdAmongTheWindowsChildren) {
  // The id is written straight into the PM window, which shows that the lookup goes by PM's id and
  // not by a field of the record.
  WinSetWindowUShort(button->client, QWS_ID, 17);
  EXPECT_EQ(zemk_win_get_ctl(sibling, 17), button);
  EXPECT_EQ(zemk_win_get_ctl(sibling, 18), nullptr);
  const HWND foreign =
      WinCreateWindow(sibling->client, "ZemTestClient", "", 0, 0, 0, 5, 5, 0, HWND_TOP, 19, nullptr, nullptr);
  EXPECT_EQ(zemk_win_get_ctl(sibling, 19), nullptr) << "a PM window of no record";
  // No record owns this window, so the test destroys it itself.
  WinDestroyWindow(foreign);
}

}  // namespace
}  // namespace zem
