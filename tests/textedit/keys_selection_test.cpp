// Keys, the mouse and the clipboard as the window's handler hands them to its edits: what each does to
// the text and the selection, and the corners where a step fails or an edit goes away mid-drag.
#include <string>
#include <vector>

#include "textedit/positions.h"
#include "view_fixture.h"
#include "zem/dlg.h"
#include "zem/res.h"
#include "zem/scr.h"

namespace zem {
namespace {

// Sends characters, key codes, mouse events and menu commands to a window and then reads back the
// text, the selection and the window's caret, capture and menu. The helpers `key`, `type` and
// `mouse` go to the fixture's default window unless their last argument picks another; many tests
// make their edit in window 1 to keep it apart from the fixture's own `handle`. Positions are
// written as (par, line, col), with col counted inside the wrapped line. The last groups cover
// events left to the window's handler, edits destroyed from inside a callback, creation from a
// definition, and where the caret stands.
constexpr uint32_t kSizeTooBigId = 0x1260002;

// Adds two shorthands for an empty selection. `put_caret` passes the same position for both ends;
// `caret` checks that the ends still agree before it returns one of them. A selection that is not
// empty fails the test but does not stop it, and the active end is returned.
class Keys : public test::ViewTest {
 protected:
  // The caret (an empty selection) as (par, line, col).
  std::vector<int> caret() {
    const TX_POS a = anchor(), b = active();
    EXPECT_EQ(txm_pos_compare(a, b), 0) << "the selection is not empty";
    return {b.par, b.line, b.col};
  }
  void put_caret(uint16_t par, uint16_t line, uint16_t col) {
    zemv_tx_set_sel(handle, par, line, col, par, line, col);
  }
};

TEST_F(Keys, TypingIntoAnEditWithoutParagraphsMakesTheFirst) {
  // The tab and the control character go in as ordinary characters of one column each, which makes
  // the caret column 5.
  type("ab\tc\x01");
  EXPECT_EQ(all_text(), "ab\tc\x01");
  EXPECT_EQ(caret(), (std::vector<int>{0, 0, 5}));
  EXPECT_TRUE(log.empty());
}

TEST_F(Keys, EnterSplitsBackspaceAndDeleteJoin) {
  add({"hello world"});
  put_caret(0, 0, 5);
  // The split takes " world" with its leading blank into the new paragraph. The Backspace that
  // follows joins at the seam, so the caret returns to column 5, where the Enter was pressed.
  key(13);
  EXPECT_EQ(all_text(), "hello\n world");
  EXPECT_EQ(caret(), (std::vector<int>{1, 0, 0}));
  key(8);
  EXPECT_EQ(all_text(), "hello world");
  EXPECT_EQ(caret(), (std::vector<int>{0, 0, 5}));
  put_caret(0, 0, 0);
  key(13);
  EXPECT_EQ(all_text(), "\nhello world");
  EXPECT_EQ(caret(), (std::vector<int>{1, 0, 0}));
  put_caret(0, 0, 0);
  // The caret stands in the empty first paragraph, so Delete removes the paragraph break and not a
  // character. 127 and CH_DELETE both delete forward.
  key(127);
  EXPECT_EQ(all_text(), "hello world");
  // At the start and the end of the text nothing changes.
  put_caret(0, 0, 0);
  key(8);
  put_caret(0, 0, 11);
  key(CH_DELETE);
  EXPECT_EQ(all_text(), "hello world");
  EXPECT_TRUE(log.empty());
}

TEST_F(Keys, EnterWithALongTailAndAJoinAfterNarrowingSimplyWork) {
  const TX_HANDLE h = make_edit(TX_ATTR_WORD_WRAP, 0, 1);
  zemv_tx_set_margin(h, width_of("aaaaaaaa", h));
  const std::string tail(12000, 'a');
  ASSERT_TRUE(zemv_tx_add_par(h, 0xFFFF, ("ab" + tail).c_str()));
  // The caret goes behind "ab", so Enter has to carry all 12000 characters of the tail into a new
  // paragraph.
  zemv_tx_set_sel(h, 0, 0, 2, 0, 0, 2);
  key(13, false, 1);
  EXPECT_EQ(par_text(0, h), "ab");
  EXPECT_EQ(par_text(1, h), tail);
  // Narrower lines make more of them; the join that follows counts them anew.
  zemv_tx_set_margin(h, width_of("aaaa", h));
  zemv_tx_set_sel(h, 1, 0, 0, 1, 0, 0);
  key(8, false, 1);
  EXPECT_EQ(all_text(h), "ab" + tail);
  // 12002 characters at four to a line make 3000 full lines and one with the last two. A count
  // kept from the eight-character margin would be about half of that.
  EXPECT_EQ(zemv_tx_get_num_lines(h), 3001);
  EXPECT_TRUE(log.empty());
}

TEST_F(Keys, KeysThatAreNotTakenChangeNothing) {
  const TX_HANDLE single = make_edit(TX_ATTR_SINGLE_PAR, 0, 1);
  add({"one"}, single);
  zemv_tx_set_sel(single, 0, 0, 1, 0, 0, 1);
  // txm_handle_key works on the record and not on a handle, so the record stays locked while the
  // keys are tried. FALSE means that the key was not consumed.
  Locked e(single);
  EXPECT_FALSE(txm_handle_key(e.e, 13, FALSE));
  EXPECT_FALSE(txm_handle_key(e.e, CH_INSERT, FALSE));
  EXPECT_FALSE(txm_handle_key(e.e, CH_BACKTAB, FALSE));
  EXPECT_EQ(all_text(single), "one");
}

TEST_F(Keys, ReadOnlyEditsMoveTheCaretButKeepTheirText) {
  const TX_HANDLE ro = make_edit(TX_ATTR_READ_ONLY, 0, 1);
  add({"fixed text"}, ro);
  zemv_tx_set_sel(ro, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(key('x', false, 1));  // consumed, though nothing changed
  EXPECT_TRUE(key(CH_END, false, 1));
  EXPECT_EQ(all_text(ro), "fixed text");
  uint16_t p1, l1, c1, p2, l2, c2;
  zemv_tx_get_sel(ro, &p1, &l1, &c1, &p2, &l2, &c2);
  // "fixed text" has 10 characters, so the End key did move the active end although the edit is
  // read-only.
  EXPECT_EQ(c2, 10);
}

TEST_F(Keys, ShiftExtendsAndAPlainMoveCollapsesToTheActiveEnd) {
  add({"abcdef"});
  put_caret(0, 0, 2);
  key(CH_RIGHT, true);
  EXPECT_EQ(anchor().col, 2);
  EXPECT_EQ(active().col, 3);
  // The selection now runs from 2 to 3. A plain Right starts from the active end, 3, and moves on
  // to 4; it does not merely drop the selection.
  key(CH_RIGHT);
  EXPECT_EQ(caret(), (std::vector<int>{0, 0, 4}));
}

TEST_F(Keys, WordMovesStopAtTheEndsOfTheText) {
  add({"  lead", "alpha beta", "gamma"});
  // Each row gives the caret's paragraph and column, the key, and the caret expected as (par,
  // line, col). In "alpha beta" the blank is column 5, so a move left from 8 and a move right from
  // 2 both end at column 6.
  struct Case {
    uint16_t par, col;
    int16_t key;
    std::vector<int> to;
  } const cases[] = {
      {1, 3, CH_CTRL_LEFT, {1, 0, 0}},   // inside a paragraph's first word: its start
      {0, 0, CH_CTRL_LEFT, {0, 0, 0}},   // at the start of the text: stays
      {0, 2, CH_CTRL_LEFT, {0, 0, 0}},   // behind blanks that open the text: the text's start
      {1, 8, CH_CTRL_LEFT, {1, 0, 6}},   // inside a word: its start
      {1, 2, CH_CTRL_RIGHT, {1, 0, 6}},  // past the blanks after the word
      {2, 2, CH_CTRL_RIGHT, {2, 0, 5}},  // in the last word: the end of the text
      {2, 5, CH_CTRL_RIGHT, {2, 0, 5}},
  };
  for (const Case& c : cases) {
    // The caret is set anew for each row, so no row depends on where the one before it ended.
    put_caret(c.par, 0, c.col);
    key(c.key);
    EXPECT_EQ(caret(), c.to) << c.par << "." << c.col << " key " << c.key;
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(Keys, VerticalMovesKeepTheColumnAndPagesMoveAViewLessOne) {
  std::vector<std::string> pars;
  for (int i = 0; i < 30; ++i) pars.push_back("line " + std::to_string(i));
  add(pars);
  // Each paragraph fits on one line here, so a number of lines can be compared with a paragraph
  // index below.
  const int visible = txm_visible_lines(Locked(handle).e);
  put_caret(0, 0, 3);
  key(CH_UP);
  EXPECT_EQ(caret(), (std::vector<int>{0, 0, 3}));
  // A page is one line less than the view. If 10 lines are visible, Page Down goes from paragraph
  // 0 to 9, and Down then goes to 10.
  key(CH_PAGE_DOWN);
  EXPECT_EQ(caret(), (std::vector<int>{visible - 1, 0, 3}));
  key(CH_DOWN);
  EXPECT_EQ(caret(), (std::vector<int>{visible, 0, 3}));
  key(CH_CTRL_END);
  EXPECT_EQ(caret(), (std::vector<int>{29, 0, 7}));
  key(CH_CTRL_HOME);
  EXPECT_EQ(caret(), (std::vector<int>{0, 0, 0}));
}

TEST_F(Keys, AHiddenSelectionIsNoReasonToRefuseBackspaceOrDelete) {
  add({"abc"});
  put_caret(0, 0, 2);
  Locked(handle)->state |= TX_STATE_HIDE_SEL;
  key(8);
  // The state bit is set again so that Delete meets a hidden selection too, whatever Backspace did
  // to the bit. Backspace turns "abc" into "ac" with the caret at 1, and Delete then takes the
  // "c".
  Locked(handle)->state |= TX_STATE_HIDE_SEL;
  key(127);
  EXPECT_EQ(all_text(), "a");
  EXPECT_TRUE(log.empty());
}

TEST_F(Keys, OvertypeReplacesAtTheCaretAndAppendsAtTheEnd) {
  const TX_HANDLE h = make_edit(TX_ATTR_OVERTYPE, 0, 1);
  add({"abc"}, h);
  zemv_tx_set_sel(h, 0, 0, 1, 0, 0, 1);
  // From column 1, X replaces b and Y replaces c; Z finds nothing to replace and is appended.
  type("XYZ", 1);
  EXPECT_EQ(all_text(h), "aXYZ");
  // A selection is replaced, not overtyped.
  zemv_tx_set_sel(h, 0, 0, 0, 0, 0, 2);
  // The selected "aX" gives way to the single "q". Y stays, which it would not if the typed
  // character also overwrote the one behind the selection.
  type("q", 1);
  EXPECT_EQ(all_text(h), "qYZ");
}

using Mouse = test::ViewTest;

TEST_F(Mouse, ClicksPlaceTheCaretAndBelowTheTextGoToItsEnd) {
  add({"first line", "second"});
  // Two lines of text end at 2 * lh, so a click at 4 * lh is below them but still meant for the
  // edit.
  const int lh = Locked(handle)->line_height;
  // Below the text of an edit that is not scrolled: the end of the last line.
  EXPECT_TRUE(mouse(E_MOUSE_DOWN, 5, static_cast<int16_t>(4 * lh)));
  mouse(E_MOUSE_UP, 5, static_cast<int16_t>(4 * lh));
  EXPECT_EQ(active().par, 1);
  EXPECT_EQ(active().col, 6);
  // At the left edge: the start of the line.
  mouse(E_MOUSE_DOWN, 0, 2);
  mouse(E_MOUSE_UP, 0, 2);
  EXPECT_EQ(active().par, 0);
  EXPECT_EQ(active().col, 0);
  // A double click selects the word.
  const int16_t in_line = static_cast<int16_t>(width_of("fir"));
  mouse(E_MOUSE_DBL, in_line, 2);
  mouse(E_MOUSE_UP, in_line, 2);
  EXPECT_EQ(anchor().col, 0);
  EXPECT_EQ(active().col, 5);
  EXPECT_TRUE(log.empty());
}

TEST_F(Mouse, DragSelectsAndReleaseEndsTheCapture) {
  add({"drag over this text"});
  mouse(E_MOUSE_DOWN, 1, 2);
  // The press traps the mouse for the window and the release lets it go. A move after that belongs
  // to no drag and is not taken.
  EXPECT_EQ(test::trapped_window(), window());
  mouse(E_MOUSE_MOVE, static_cast<int16_t>(width_of("drag")), 2);
  EXPECT_EQ(anchor().col, 0);
  EXPECT_EQ(active().col, 4);
  EXPECT_TRUE(mouse(E_MOUSE_UP, 30, 2));
  EXPECT_EQ(test::trapped_window(), nullptr);
  EXPECT_FALSE(mouse(E_MOUSE_MOVE, 50, 2));
}

TEST_F(Mouse, ADragFromALineStartToTheEndOfTheLineAboveLeavesACaret) {
  const TX_HANDLE h = four_a_edit(0, 1);
  add({"aaaa aaaa"}, h);
  ASSERT_EQ(par_lines(0, h), (std::vector<std::string>{"aaaa ", "aaaa"}));
  const int16_t lh = static_cast<int16_t>(Locked(h)->line_height);
  mouse(E_MOUSE_DOWN, 0, static_cast<int16_t>(lh + 2), false, 1);
  // x 190 lies far right of the text on the upper line, so the drag ends at that line's end, which
  // is the place where it began.
  mouse(E_MOUSE_MOVE, 190, 2, false, 1);
  mouse(E_MOUSE_UP, 190, 2, false, 1);
  uint16_t p1, l1, c1, p2, l2, c2;
  zemv_tx_get_sel(h, &p1, &l1, &c1, &p2, &l2, &c2);
  // Both ends must agree in line and column too, not only in the place they mean; otherwise an
  // empty stretch would pass for a selection. Delete then takes one character of the second word,
  // as it does at a caret.
  EXPECT_TRUE(p1 == p2 && l1 == l2 && c1 == c2) << l1 << "." << c1 << " to " << l2 << "." << c2;
  key(127, false, 1);
  EXPECT_EQ(all_text(h), "aaaa aaa");
  EXPECT_TRUE(log.empty());
}

TEST_F(Mouse, DestroyingTheEditOrPressingOutsideEndsTheDrag) {
  // The small frame leaves part of the window uncovered for the press outside further down.
  const TX_HANDLE h = make_edit(0, 0, 1, 0, ZEM_RECT{0, 0, 50, 100});
  add({"word word"}, h);
  mouse(E_MOUSE_DBL, 2, 2, false, 1);
  EXPECT_EQ(test::trapped_window(), window(1));
  // The edit goes while its word drag is still running, so destroying it has to release the mouse.
  // The move that follows finds no drag.
  zemv_tx_destroy(h);
  EXPECT_EQ(test::trapped_window(), nullptr);
  EXPECT_FALSE(mouse(E_MOUSE_MOVE, 5, 5, false, 1));

  const TX_HANDLE again = make_edit(0, 0, 1, 0, ZEM_RECT{0, 0, 50, 100});
  add({"word word"}, again);
  mouse(E_MOUSE_DBL, 2, 2, false, 1);
  EXPECT_FALSE(mouse(E_MOUSE_DOWN, 150, 80, false, 1));  // outside every edit
  EXPECT_EQ(test::trapped_window(), nullptr);
  EXPECT_FALSE(mouse(E_MOUSE_UP, 150, 80, false, 1));
  // Here the edit lives on, so its own drag state has to be cleared along with the window's
  // capture.
  EXPECT_EQ(Locked(again)->state & TX_STATE_WORD_DRAG, 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(Mouse, SettingTheSelectionOnTheFirstLineOfAScrolledEditShowsIt) {
  std::vector<std::string> pars;
  for (int i = 0; i < 40; ++i) pars.push_back("p" + std::to_string(i));
  const TX_HANDLE h = make_edit(TX_ATTR_FOLLOW_V, 0, 1);
  add(pars, h);
  zemv_tx_scroll_vert(h, -20);
  uint16_t first = 0;
  zemv_tx_get_origin(h, nullptr, nullptr, &first, nullptr);
  ASSERT_EQ(first, 20);
  zemv_tx_set_sel(h, 0, 0, 0, 0, 0, 0);
  zemv_tx_get_origin(h, nullptr, nullptr, &first, nullptr);
  EXPECT_EQ(first, 0);
  EXPECT_TRUE(log.empty());
  // Past the text: the end of the last paragraph.
  zemv_tx_set_sel(h, 99, 0, 0, 99, 0, 0);
  // Paragraph 99 is brought down to the last one, 39, and the column goes to the end of "p39",
  // which is 3.
  EXPECT_EQ(Locked(h)->sel_active.par, 39);
  EXPECT_EQ(Locked(h)->sel_active.col, 3);
}

// Menu commands reach an edit only through the window that holds the focus, so every test here
// starts with the default window focused. SetUp sets the focus once the base has done its part,
// and TearDown takes it away before the base cleans up.
class Clipboard : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    zemk_scr_set_focus_vobj(window());
  }
  void TearDown() override {
    zemk_scr_set_focus_vobj(nullptr);
    ViewTest::TearDown();
  }
};

TEST_F(Clipboard, CopyJoinsParagraphsWithCrLfAndPasteSplitsThem) {
  add({"zero one", "two", "three four"});
  // The selection starts at "one" and ends behind "three", so it covers two paragraph breaks and
  // the whole middle paragraph.
  zemv_tx_set_sel(handle, 0, 0, 5, 2, 0, 5);
  EXPECT_TRUE(command(kEditCopy));
  EXPECT_EQ(test::clipboard_text(), "one\r\ntwo\r\nthree");
  EXPECT_TRUE(command(kEditCut));
  // "zero " and " four" each keep their blank, which gives the two blanks in a row.
  EXPECT_EQ(all_text(), "zero  four");
  test::set_clipboard_text("a\r\nb");
  EXPECT_TRUE(command(kEditPaste));
  // The paste goes in at column 5: "a" ends the first paragraph, "b" begins the second before "
  // four", and the caret stands behind the "b".
  EXPECT_EQ(all_text(), "zero a\nb four");
  EXPECT_EQ(active().par, 1);
  EXPECT_EQ(active().col, 1);
  EXPECT_TRUE(log.empty());
}

TEST_F(Clipboard, ASingleParagraphEditJoinsPastedLines) {
  const TX_HANDLE h = make_edit(TX_ATTR_SINGLE_PAR, 0, 0, 0, ZEM_RECT{0, 0, 100, 200});
  // The fixture's `handle` is in the same window; commands go to the window's active edit, so the
  // new one is named explicitly.
  zemv_tx_set_active(h);
  // Both line ends vanish, the closing one too, since a break would need a second paragraph.
  test::set_clipboard_text("a\r\nb\r\n");
  command(kEditPaste);
  EXPECT_EQ(all_text(h), "ab");
}

TEST_F(Clipboard, DenyCopyCutsWithoutCopyingAndTheMenuFollows) {
  const TX_HANDLE h = make_edit(TX_ATTR_DENY_COPY, 0, 0, 0, ZEM_RECT{0, 0, 100, 200});
  zemv_tx_set_active(h);
  add({"secret"}, h);
  const test::EditMenu menu(window());
  zemv_tx_set_sel(h, 0, 0, 0, 0, 0, 3);
  EXPECT_EQ(menu.enabled(kEditCopy), 0);
  EXPECT_EQ(menu.enabled(kEditCut), 1);
  // A known text is put in the clipboard first, so that a cut which copied "sec" would show.
  test::set_clipboard_text("kept");
  command(kEditCut);
  EXPECT_EQ(test::clipboard_text(), "kept");
  EXPECT_EQ(all_text(h), "ret");
}

TEST_F(Clipboard, DestroyingAnEditLeavesTheMenuToTheWindowsActiveEdit) {
  const TX_HANDLE active_edit = make_edit();  // the window's latest edit is its active one
  add({"words"}, active_edit);
  const test::EditMenu menu(window());
  // Paste depends on the clipboard having text as well as on an edit, so it is filled before the
  // menu is looked at.
  test::set_clipboard_text("clip");
  zemv_tx_set_sel(active_edit, 0, 0, 0, 0, 0, 3);
  ASSERT_EQ(menu.enabled(kEditCopy), 1);
  // `handle` shares the window but is not its active edit, so removing it must leave the three
  // items as they are.
  ASSERT_TRUE(zemv_tx_destroy(handle));
  EXPECT_EQ(menu.enabled(kEditCopy), 1);
  EXPECT_EQ(menu.enabled(kEditCut), 1);
  EXPECT_EQ(menu.enabled(kEditPaste), 1);
  // The active edit itself leaves every item that needs an edit disabled when it goes.
  ASSERT_TRUE(zemv_tx_destroy(active_edit));
  EXPECT_EQ(menu.enabled(kEditCopy), 0);
  // Nothing has emptied the clipboard; Paste is disabled because the window has no active edit any
  // more.
  EXPECT_EQ(menu.enabled(kEditPaste), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(Clipboard, TheCaretComesBackAfterACommandThatDidNothing) {
  add({"text"});
  zemv_tx_set_sel(handle, 0, 0, 2, 0, 0, 2);
  auto* record = static_cast<WindowRecord*>(window());
  // The caret is hidden by hand, so finding it visible afterwards proves that the command showed
  // it. The command returns true even with an empty selection.
  record->caret.visible = 0;
  EXPECT_TRUE(command(kEditCopy));  // nothing to copy
  EXPECT_EQ(record->caret.visible, 1);
  // A command for a window that holds no focus goes to no edit.
  zemk_scr_set_focus_vobj(window(1));
  EXPECT_FALSE(command(kEditCopy));
}

using Dispatch = test::ViewTest;

TEST_F(Dispatch, UpdateFocusAndDestroyAreLeftToTheHandlerToo) {
  EVENT ev{};
  for (EVENT_TYPE type : {E_UPDATE, E_FOCUS}) {
    ev.type = type;
    // A false result leaves the event to the window's own handler as well.
    EXPECT_FALSE(zemv_tx_process_event(window(), &ev)) << type;
  }
  const TX_HANDLE h = make_edit(0, 0, 1);
  ev.type = E_DESTROY;
  // The edit is destroyed while the event is handled, yet the result is still false, so the
  // handler also learns that its window is going.
  EXPECT_FALSE(zemv_tx_process_event(window(1), &ev));
  EXPECT_FALSE(zemv_tx_is_valid(h));
  EXPECT_TRUE(log.empty());
}

TEST_F(Dispatch, AnEditDestroyedByItsScrollCallbackGoesWhenTheCallEnds) {
  static TX_HANDLE doomed = -1;
  doomed = make_edit(TX_ATTR_WORD_WRAP | TX_ATTR_FOLLOW_V, 0, 1, 0, ZEM_RECT{0, 0, 40, 100});
  // The callback destroys the edit from inside the call that is changing it. The record must stay
  // usable until zemv_tx_add_par is done, which still returns true; only then does the handle
  // become invalid.
  zemv_tx_set_scroll_callback(doomed, [](TX_HANDLE h, int16_t, int16_t, int16_t) { zemv_tx_destroy(h); });
  EXPECT_TRUE(zemv_tx_add_par(doomed, 0xFFFF, "a paragraph long enough to wrap more than once"));
  EXPECT_FALSE(zemv_tx_is_valid(doomed));
  EXPECT_TRUE(log.empty());
}

TEST_F(Dispatch, AnEditDestroyedByTheUpdateHandlerGoesWhenTheCallEnds) {
  std::vector<std::string> pars;
  for (int i = 0; i < 30; ++i) pars.push_back("line " + std::to_string(i));
  // The lambda below has no capture, so it can name this handle only because it is static.
  static TX_HANDLE doomed = -1;
  doomed = make_edit(0, 0, 1);
  add(pars, doomed);
  // A pending update makes the scroll paint first. Painting runs the hook, which destroys the edit
  // before the scroll has finished.
  zemk_dwin_invalidate_rect(window(1), nullptr);
  test::TestWindow::after_update = [](WINDOW) { zemv_tx_destroy(doomed); };
  zemv_tx_scroll_vert(doomed, -3);  // paints what is pending first
  // The hook is a static member shared by all windows, so it is cleared before another test can
  // run into it.
  test::TestWindow::after_update = nullptr;
  EXPECT_FALSE(zemv_tx_is_valid(doomed));
  EXPECT_TRUE(log.empty());
}

TEST_F(Dispatch, EveryCallGivesTheWindowItsOwnDrawingStateBack) {
  auto* record = static_cast<WindowRecord*>(window());
  // Unusual values for colour, mode and clip make it visible if a call leaves its own settings
  // behind. The snapshot is taken after they are set and before the first call on the edit.
  record->ctools.fore_color = 0x00123456;
  record->ctools.mode = MODE_XOR;
  const ZEM_RECT clip{5, 6, 70, 80};
  zemk_dwin_set_clip(window(), &clip);
  const test::WindowTools before = test::WindowTools::of(window());
  add({"some text", "more"});
  zemv_tx_set_sel(handle, 0, 0, 1, 1, 0, 2);
  key('x');
  zemv_tx_scroll_vert(handle, -1);
  zemv_tx_set_colors(handle, 0x00FF0000, 0x0000FF00, 0x000000FF);
  EXPECT_TRUE(test::WindowTools::of(window()) == before);
}

}  // namespace
}  // namespace zem

namespace zem {
namespace {

using Definitions = test::EditTest;

TEST_F(Definitions, AnItemOfADefinitionMakesAnEditWithItsTitleAsTheFirstParagraph) {
  ZEM_FONT* font = test::text_font();
  char title[] = "from the definition";
  WIN_DEF item{};
  item.wtype = WO_TE;
  item.rect = ZEM_RECT{0, 0, 60, 150};
  item.title = title;
  item.units = U_PIXELS;
  item.u.te.attrib = TX_ATTR_WORD_WRAP;
  item.u.te.font = font;
  item.u.te.id = 77;
  // The last argument becomes the edit's data value, while the id comes from the definition.
  const TX_HANDLE h = zemv_tx_create_def(&item, window(1), 5);
  ASSERT_GE(h, 0);
  EXPECT_EQ(zemv_tx_get_cid(h), 77);
  EXPECT_EQ(zemv_tx_get_data(h), 5);
  EXPECT_EQ(zemv_tx_get_tx(window(1), 77), h);
  EXPECT_EQ(all_text(h), "from the definition");
  // Without a title the edit starts with no paragraph at all, not with an empty one.
  item.title = nullptr;
  const TX_HANDLE empty = zemv_tx_create_def(&item, window(1), 0);
  EXPECT_EQ(zemv_tx_get_num_pars(empty), 0);
  zemv_tx_destroy(h);
  zemv_tx_destroy(empty);
  zemv_font_destroy(font);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace zem

namespace zem {
namespace {

using Caret = test::ViewTest;

TEST_F(Caret, StandsOnTheLineAtTheCaretAndNeverInAReadOnlyEdit) {
  const TX_HANDLE h = make_edit(TX_ATTR_BORDER, 0, 1, 0, ZEM_RECT{10, 20, 90, 180});
  add({"caret"}, h);
  zemv_tx_set_sel(h, 0, 0, 0, 0, 0, 0);
  auto* record = static_cast<WindowRecord*>(window(1));
  ZEM_RECT view{};
  zemv_tx_get_view(h, &view);
  EXPECT_EQ(record->caret.visible, 1);
  EXPECT_EQ(record->caret.h, view.left);  // at x 0 inside the view, not one pixel left of it
  EXPECT_EQ(record->caret.v, view.top + Locked(h)->ascent);
  zemv_tx_set_sel(h, 0, 0, 2, 0, 0, 2);
  // Past column 0 the caret stands one pixel left of the next character: if "ca" is 12 wide, at
  // view.left + 11. At column 0 the same step would leave the view, so it stays at view.left.
  EXPECT_EQ(record->caret.h, view.left + width_of("ca", h) - 1);
  // A selection shows no caret.
  zemv_tx_set_sel(h, 0, 0, 1, 0, 0, 3);
  zemv_tx_set_attr(h, TX_ATTR_BORDER | TX_ATTR_READ_ONLY);
  // Cleared by hand, so a caret set in the read-only edit would show up as 1. Before the attribute
  // was added, the same zemv_tx_set_sel call placed a visible caret.
  record->caret.visible = 0;
  zemv_tx_set_sel(h, 0, 0, 2, 0, 0, 2);
  EXPECT_EQ(record->caret.visible, 0);
}

}  // namespace
}  // namespace zem
