// Cut, copy, paste and clear through the clipboard, and the Edit items of the menu bar that holds the
// active edit.
#include <algorithm>
#include <cstring>

#include "core/base/report.h"
#include "textedit/editing.h"
#include "textedit/operations.h"
#include "textedit/paragraphs.h"
#include "textedit/positions.h"
#include "textedit/view.h"
#include "zem/cb.h"
#include "zem/menu.h"
#include "zem/slist.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vtxc"};
constexpr Report kMenuLock = kUnit.fatal(0x34FA27, 0);
constexpr Report kMenuUnlock = kUnit.fatal(0x34FA28, 0);

// A paste longer than this is laid out with drawing suspended and drawn once at its end.
constexpr uint32_t kSuspendedPaste = 1000;

bool selection_empty(const TX_EDIT* e) { return txm_pos_compare(e->sel_anchor, e->sel_active) == 0; }

uint32_t offset_of(const TX_EDIT* e, const TX_POS& p) {
  return std::min<uint32_t>(txm_line_start(e, p.par, p.line) + p.col, txm_par_length(e, p.par));
}

void set_menu(const TX_EDIT* e, BOOLEAN set_paste) {
  if (e->attrib & TX_ATTR_KEEP_MENU) return;
  const WINDOW menu = txc_menu_window(e->win);
  const bool sel = !selection_empty(e);
  const bool ro = (e->attrib & TX_ATTR_READ_ONLY) != 0;
  if (set_paste) {
    zemk_menu_set_item_enabled(
        menu, kEditPaste,
        !ro && !(e->attrib & TX_ATTR_DENY_PASTE) && zemk_cb_has_format(CLIP_FMT_TEXT, nullptr) ? TRUE
                                                                                               : FALSE);
  }
  zemk_menu_set_item_enabled(menu, kEditCopy, sel && !(e->attrib & TX_ATTR_DENY_COPY) ? TRUE : FALSE);
  zemk_menu_set_item_enabled(menu, kEditCut, !ro && sel && !(e->attrib & TX_ATTR_DENY_CUT) ? TRUE : FALSE);
  zemk_menu_set_item_enabled(menu, kEditClear,
                             !ro && (sel || (e->attrib & TX_ATTR_CLEAR_ANY)) ? TRUE : FALSE);
}

// Inserts one line of the pasted text at the anchor, then, for a line that ended with a line end,
// splits the paragraph there. FALSE when the text would not go in.
bool paste_line(TX_EDIT* e, const char* line, int32_t length, int32_t kind) {
  ZEM_GMEM block = txm_par_block(e, e->sel_anchor.par);
  if (length > 0 && !txm_insert_text(e, line, length, &e->sel_anchor, &block)) return false;
  e->sel_active = e->sel_anchor;
  if (kind == 2 || (e->attrib & TX_ATTR_SINGLE_PAR)) return true;
  TX_POS at = e->sel_anchor;
  if (!txm_split(e, &at, &block)) return false;
  e->sel_active = e->sel_anchor;
  return true;
}

// Splits the paragraph at the caret, leaving the caret at the end of the first part.
bool split_off_tail(TX_EDIT* e) {
  const TX_POS caret = e->sel_anchor;
  ZEM_GMEM block = txm_par_block(e, caret.par);
  TX_POS at = caret;
  if (!txm_split(e, &at, &block)) return false;
  const uint16_t par = static_cast<uint16_t>(e->sel_anchor.par - 1);
  const uint16_t last = static_cast<uint16_t>(e->pars_ptr[par].lines - 1);
  e->sel_anchor = TX_POS{par, last, txm_line_char_count(e, par, last), 0};
  txm_pos_set_x(e, &e->sel_anchor);
  e->sel_active = e->sel_anchor;
  return true;
}

// Joins the paragraph after the caret's, split off before the paste, to the caret's.
void join_tail(TX_EDIT* e) {
  const TX_POS caret = e->sel_anchor;
  if (caret.par + 1u >= e->par_count) return;
  txm_join_delete(e, caret.par, caret.line, caret.col, static_cast<uint16_t>(caret.par + 1), 0, 0);
  e->sel_active = e->sel_anchor;
}

}  // namespace

int32_t txm_sel_text(TX_EDIT* e, char* buffer) {
  if (!txm_has_pars(e) || selection_empty(e)) return 0;
  const bool anchor_first = txm_pos_compare(e->sel_anchor, e->sel_active) <= 0;
  const TX_POS start = anchor_first ? e->sel_anchor : e->sel_active;
  const TX_POS end = anchor_first ? e->sel_active : e->sel_anchor;
  int32_t n = 0;
  for (uint32_t p = start.par; p <= end.par && p < e->par_count; ++p) {
    const auto par = static_cast<uint16_t>(p);
    if (p != start.par) {
      if (buffer) {
        buffer[n] = '\r';
        buffer[n + 1] = '\n';
      }
      n += 2;
    }
    const uint32_t from = p == start.par ? offset_of(e, start) : 0;
    const uint32_t to = p == end.par ? offset_of(e, end) : txm_par_length(e, par);
    if (to <= from) continue;
    if (buffer) std::memcpy(buffer + n, par_block(e->pars_ptr[p].block).text() + from, to - from);
    n += static_cast<int32_t>(to - from);
  }
  return n;
}

void txm_copy(TX_EDIT* e) {
  if ((e->attrib & TX_ATTR_DENY_COPY) || selection_empty(e)) return;
  if (!zemk_cb_open(TRUE)) return;
  const int32_t n = txm_sel_text(e, nullptr);
  auto* data = static_cast<char*>(zemk_cb_alloc_data(n));
  if (!data) {
    zemk_cb_close();
    return;
  }
  txm_sel_text(e, data);
  zemk_cb_put_data(CLIP_FMT_TEXT, nullptr, n, 0);
  zemk_cb_free_data();
  zemk_cb_close();
  txc_update_edit_menu(e->win, nullptr, TRUE);
}

void txm_cut(TX_EDIT* e) {
  if ((e->attrib & (TX_ATTR_DENY_CUT | TX_ATTR_READ_ONLY)) || selection_empty(e)) return;
  txm_copy(e);
  txm_delete_sel(e);
  txv_show_caret(e, TRUE);
}

void txm_paste(TX_EDIT* e) {
  if (e->attrib & (TX_ATTR_DENY_PASTE | TX_ATTR_READ_ONLY)) return;
  if (!zemk_cb_open(FALSE)) return;
  uint32_t size = 0;
  auto* text = static_cast<char*>(zemk_cb_get_data(CLIP_FMT_TEXT, nullptr, &size));
  if (!text) {
    zemk_cb_close();
    return;
  }
  size = static_cast<uint32_t>(strnlen(text, size));
  if (!txm_has_pars(e) && !txm_insert_par(e, 0, "", nullptr, 0, 0)) {
    zemk_cb_close();
    return;
  }
  const bool suspend = size > kSuspendedPaste && !(e->state & TX_STATE_SUSPENDED);
  if (suspend) txm_suspend(e);
  if (txm_delete_sel(e)) {
    // The text after the caret is split off once, so that a paste of many lines does not carry it
    // along line by line; it is joined again behind the last line.
    const bool lines = std::memchr(text, '\r', size) || std::memchr(text, '\n', size);
    const bool apart = lines && !(e->attrib & TX_ATTR_SINGLE_PAR) && split_off_tail(e);
    int32_t length = 0, kind = 2;
    for (char* line = zemk_str_find_eol(text, static_cast<int32_t>(size), &length, &kind); line;
         line = zemk_str_find_eol(nullptr, 0, &length, &kind)) {
      // A line that does not fit ends the paste; what went in stays.
      if (!paste_line(e, line, length, kind)) break;
    }
    if (apart) join_tail(e);
  }
  if (suspend) txm_resume(e);
  zemk_cb_close();
  txv_show_caret(e, TRUE);
}

void txc_update_edit_menu(WINDOW win, TX_EDIT* e, BOOLEAN set_paste) {
  if (e) {
    // An edit destroyed by a handler that its work called (a paint's, say) may have lost its window too.
    if (!(e->state & kStateDoomed)) set_menu(e, set_paste);
    return;
  }
  if (!win) return;
  const TX_HANDLE h = txc_find_active(win);
  if (h < 0) return;
  TX_EDIT* active = txc_lock(h);
  if (!active) {
    report(kMenuLock);
    return;
  }
  set_menu(active, set_paste);
  if (!txc_unlock(h)) report(kMenuUnlock);
}

}  // namespace zem
