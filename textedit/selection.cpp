// Hit testing, the nearest character boundary, selection by clicks, words and drags, and the mouse
// capture from a press to its release.
#include <algorithm>

#include "core/base/report.h"
#include "textedit/operations.h"
#include "textedit/paragraphs.h"
#include "textedit/positions.h"
#include "textedit/view.h"
#include "zem/win.h"

namespace zem {
namespace {

// Turns mouse points into text positions and keeps the selection going between a press and its
// release. A press stores the edit's handle as the capture in the globals and sets or extends the
// selection; each move scrolls if needed and extends it again; the release shows the caret and
// ends the capture. Moves and releases return FALSE at once when no capture is held.
// TX_STATE_WORD_DRAG, set by a double click and cleared by txc_end_capture(), decides whether a
// drag extends by words or by characters.
constexpr Unit kUnit{"vtxc"};
constexpr Report kPressLock = kUnit.fatal(0x34FA1C, 0);
constexpr Report kPressUnlock = kUnit.fatal(0x34FA1D, 0);
constexpr Report kReleaseUnlock = kUnit.fatal(0x34FA1E, 0);
constexpr Report kMoveLock = kUnit.fatal(0x34FA1F, 0);
constexpr Report kMoveUnlock = kUnit.fatal(0x34FA20, 0);

// Only space and tab part words, so punctuation belongs to the word it touches.
bool blank_byte(char c) { return c == ' ' || c == '\t'; }

// The end of a wrapped line and the start of the next are one place in the text.
bool same_place(const TX_EDIT* e, const TX_POS& a, const TX_POS& b) {
  return a.par == b.par &&
         txm_line_start(e, a.par, a.line) + a.col == txm_line_start(e, b.par, b.line) + b.col;
}

}  // namespace

TX_POS* txv_pos_from_point(TX_EDIT* e, ZEM_POINT point, TX_POS* pos) {
  *pos = TX_POS{};
  if (!txm_has_pars(e) || e->line_height == 0) return pos;
  int32_t row = (point.v - e->view.top) / e->line_height;
  // A row past the last line is below the text, scrolled or not.
  row = std::clamp<int32_t>(row, 0, e->total_lines);
  const int32_t h = std::clamp<int32_t>(point.h, e->view.left, e->view.right);
  int32_t target = h - e->view.left + e->h_origin;
  uint16_t par = std::min<uint16_t>(e->org_par, static_cast<uint16_t>(e->par_count - 1));
  uint16_t line = std::min<uint16_t>(e->org_line, static_cast<uint16_t>(e->pars_ptr[par].lines - 1));
  // Three rows down from (0, 1), with 3 lines in paragraph 0 and more in paragraph 1, goes through
  // (0, 2) and (1, 0) to (1, 1).
  for (int32_t i = 0; i < row; ++i) {
    if (line + 1u < e->pars_ptr[par].lines) {
      ++line;
    } else if (par + 1u < e->par_count) {
      ++par;
      line = 0;
    } else {
      // Below the last line: the end of the text.
      target = 0xFFFF;
      break;
    }
  }
  pos->par = par;
  pos->line = line;
  pos->x = static_cast<int16_t>(std::min<int32_t>(target, 0x7FFF));
  if (target == 0xFFFF) pos->x = 0x7FFF;
  return txm_pos_at_x(e, pos);
}

TX_POS* txm_pos_at_x(TX_EDIT* e, TX_POS* pos) {
  if (!txm_has_pars(e)) {
    *pos = TX_POS{};
    return pos;
  }
  pos->par = std::min<uint16_t>(pos->par, static_cast<uint16_t>(e->par_count - 1));
  pos->line = std::min<uint16_t>(pos->line, static_cast<uint16_t>(e->pars_ptr[pos->par].lines - 1));
  const LineText t = txm_line_text(e, pos->par, pos->line);
  const int32_t target = std::max<int32_t>(pos->x, 0);
  uint16_t left_x = static_cast<uint16_t>(std::min(target, 0xFFFF));
  const uint16_t c = txm_fit_chars(e, t.text, t.length, &left_x);
  const uint16_t right_x = c < t.length ? txm_text_width(e, t.text + c, 1, left_x) : 0;
  // For a character from 30 to 40, a target of 33 takes the left edge and 35 the right, since a
  // tie fails the test. Past the last character only the left edge exists.
  if (c >= t.length || target - left_x < right_x - target) {
    pos->col = c;
    pos->x = static_cast<int16_t>(left_x);
  } else {
    pos->col = static_cast<uint16_t>(c + 1);
    pos->x = static_cast<int16_t>(right_x);
  }
  return pos;
}

void txc_extend_selection(TX_EDIT* e, const TX_POS* p, BOOLEAN shift) {
  if (!txm_has_pars(e)) return;
  e->state &= static_cast<uint16_t>(~TX_STATE_HIDE_SEL);
  if (shift) {
    const bool anchor_first = txm_pos_compare(e->sel_anchor, e->sel_active) <= 0;
    const TX_POS start = anchor_first ? e->sel_anchor : e->sel_active;
    const TX_POS end = anchor_first ? e->sel_active : e->sel_anchor;
    // With 5 to 10 selected, a shift press at 3 anchors at 10 and one at 7 anchors at 5: a press
    // before the selection keeps its end, any other keeps its start.
    e->sel_anchor = txm_pos_compare(*p, start) < 0 ? end : start;
  }
  // A drag back to where it started leaves a caret, though the two ends may name that place each
  // on its own line.
  e->sel_active = same_place(e, *p, e->sel_anchor) ? e->sel_anchor : *p;
  txv_update_highlight(e, TRUE);
}

void txm_select_word(TX_EDIT* e, const TX_POS* p) {
  if (!txm_has_pars(e)) return;
  // Collapsing first drops the old selection, so the call below spans just the word around p.
  e->sel_anchor = e->sel_active = *p;
  txm_extend_word_selection(e, p, TRUE);
}

void txm_extend_word_selection(TX_EDIT* e, const TX_POS* p, BOOLEAN extend) {
  if (!txm_has_pars(e) || p->par >= e->par_count) return;
  e->state &= static_cast<uint16_t>(~TX_STATE_HIDE_SEL);
  // The text is that of one wrapped line, so a word never reaches over a line break.
  const LineText t = txm_line_text(e, p->par, p->line);
  TX_POS w1 = *p, w2 = *p;
  w1.col = w2.col = std::min(p->col, t.length);
  while (w1.col > 0 && !blank_byte(t.text[w1.col - 1])) --w1.col;
  while (w2.col < t.length && !blank_byte(t.text[w2.col])) ++w2.col;
  txm_pos_set_x(e, &w1);
  txm_pos_set_x(e, &w2);
  const bool anchor_first = txm_pos_compare(e->sel_anchor, e->sel_active) <= 0;
  const TX_POS start = anchor_first ? e->sel_anchor : e->sel_active;
  const TX_POS end = anchor_first ? e->sel_active : e->sel_anchor;
  if (txm_pos_compare(w1, start) < 0) {
    // With 10 to 14 selected, dragging to a word at 2 to 5 anchors at 14 and makes 2 the active
    // end, so the first word stays selected. A word that covers the whole selection becomes the
    // new selection.
    e->sel_anchor = txm_pos_compare(w2, end) < 0 ? end : w1;
  } else if (extend) {
    e->sel_anchor = start;
  } else if (txm_pos_compare(w1, end) >= 0) {
    e->sel_anchor = start;
  }
  e->sel_active = txm_pos_compare(w1, e->sel_anchor) < 0 ? w1 : w2;
  txv_update_highlight(e, TRUE);
}

void txc_end_capture() {
  TX_GLOBALS* g = tx_globals();
  const TX_HANDLE h = g->capture;
  g->capture = -1;
  if (h < 0) return;
  zemk_win_release_pointer();
  // The edit may have gone during the drag, so its slot is tested before the lock.
  if (TX_EDIT* e = txc_slot_in_use(h) ? txc_lock(h) : nullptr) {
    e->state &= static_cast<uint16_t>(~TX_STATE_WORD_DRAG);
    txc_unlock(h);
  }
}

BOOLEAN txc_mouse_press(WINDOW win, EVENT* ev) {
  const TX_HANDLE h = txc_find_at_point(win, ev->data.mouse.where);
  if (h < 0) {
    // A press outside every edit ends a capture left over.
    txc_end_capture();
    return FALSE;
  }
  txc_set_active_in_window(win, h, TRUE);
  const EditLock e(h, kPressLock, &kPressUnlock);
  if (!e) return TRUE;
  // A press on an edit that allows neither changes nor copying makes it active but starts no
  // selection and no capture.
  if ((e->attrib & TX_ATTR_READ_ONLY) && (e->attrib & TX_ATTR_DENY_COPY)) return TRUE;
  TX_GLOBALS* g = tx_globals();
  if (g->capture >= 0 && g->capture != h) txc_end_capture();
  g->capture = h;
  txv_pos_from_point(e.get(), ev->data.mouse.where, &g->track_pos);
  const TX_POS pos = g->track_pos;
  const bool dbl = ev->type == E_MOUSE_DBL;
  e->state &= static_cast<uint16_t>(~(TX_STATE_HIDE_SEL | TX_STATE_WORD_DRAG));
  if (dbl) e->state |= TX_STATE_WORD_DRAG;
  if (ev->data.mouse.shift) {
    if (dbl) {
      txm_extend_word_selection(e.get(), &pos, TRUE);
    } else {
      txc_extend_selection(e.get(), &pos, TRUE);
    }
  } else if (dbl) {
    txm_select_word(e.get(), &pos);
  } else {
    e->sel_anchor = e->sel_active = pos;
    txv_update_highlight(e.get(), TRUE);
  }
  zemk_win_trap_pointer(e->win);
  zemk_win_set_caret_visible(e->win, FALSE);
  return TRUE;
}

BOOLEAN txc_mouse_move(EVENT* ev) {
  const TX_HANDLE h = tx_globals()->capture;
  if (h < 0) return FALSE;
  const EditLock e(h, kMoveLock, &kMoveUnlock);
  if (!e) return TRUE;
  int32_t x = ev->data.mouse.where.h, y = ev->data.mouse.where.v;
  // Scrolling comes first because it changes the origin that the hit test reads. It also moves x
  // and y with the text: with TX_ATTR_FOLLOW_V, a point 20 below the view at line height 15
  // scrolls 30 and lands 10 inside.
  txv_auto_scroll(e.get(), &x, &y, 0, 0);
  ev->data.mouse.where.h = static_cast<int16_t>(std::clamp(x, -32000, 32000));
  ev->data.mouse.where.v = static_cast<int16_t>(std::clamp(y, -32000, 32000));
  TX_POS pos;
  txv_pos_from_point(e.get(), ev->data.mouse.where, &pos);
  if (e->state & TX_STATE_WORD_DRAG) {
    txm_extend_word_selection(e.get(), &pos, FALSE);
  } else {
    txc_extend_selection(e.get(), &pos, FALSE);
  }
  return TRUE;
}

BOOLEAN txc_mouse_release() {
  const TX_HANDLE h = tx_globals()->capture;
  if (h < 0) return FALSE;
  if (TX_EDIT* e = txc_lock(h)) {
    txv_show_caret(e, TRUE);
    if (!txc_unlock(h)) report(kReleaseUnlock);
  }
  // This runs even when the lock failed, so that the capture does not outlive the release.
  txc_end_capture();
  return TRUE;
}

}  // namespace zem
