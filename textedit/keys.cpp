// Keys: typing, Enter, Tab, Backspace and Delete, and the caret movement keys with Shift extending the
// selection.
#include <algorithm>

#include "core/base/report.h"
#include "textedit/editing.h"
#include "textedit/operations.h"
#include "textedit/paragraphs.h"
#include "textedit/positions.h"
#include "textedit/view.h"

namespace zem {
namespace {

// Turns key codes into caret movement or text changes, with txm_handle_key choosing between
// txm_navigate and edit_key. Both work on the selection held in the edit, where equal sel_anchor
// and sel_active mean a plain caret. Movement steps a copy of sel_active and stores it only if it
// ended up elsewhere. Editing removes the selected text first, works at sel_anchor and finally
// copies that to sel_active. The step functions can leave x stale, so their callers set it before
// the position is used.
constexpr Unit kUnit{"vtxm"};
constexpr Report kSizeTooBigReport = kUnit.error(kSizeTooBig, 0);

constexpr int32_t kBackspace = 8;
constexpr int32_t kEnter = 13;
constexpr int32_t kDelete = 127;

bool selection_empty(const TX_EDIT* e) { return txm_pos_compare(e->sel_anchor, e->sel_active) == 0; }

bool is_movement(int32_t key) {
  return (key >= CH_UP && key <= CH_CTRL_END) || key == CH_CTRL_LEFT || key == CH_CTRL_RIGHT;
}

// Changes only the paragraph and line; x keeps its old value, from which txm_navigate then has
// txm_pos_at_x place the caret on the new line.
bool previous_line(const TX_EDIT* e, TX_POS* p) {
  if (p->line > 0) {
    --p->line;
  } else if (p->par > 0) {
    --p->par;
    p->line = static_cast<uint16_t>(e->pars_ptr[p->par].lines - 1);
  } else {
    return false;
  }
  return true;
}

bool next_line(const TX_EDIT* e, TX_POS* p) {
  if (p->line + 1u < e->pars_ptr[p->par].lines) {
    ++p->line;
  } else if (p->par + 1u < e->par_count) {
    ++p->par;
    p->line = 0;
  } else {
    return false;
  }
  return true;
}

// Deletes one character before or after the caret by selecting it; nothing at the text's start or end.
void delete_one(TX_EDIT* e, bool backward) {
  // At a paragraph's start the backward step lands on the end of the paragraph above, so the
  // selection then spans just the paragraph break.
  TX_POS p = e->sel_active;
  if (!(backward ? txm_step_back(e, &p) : txm_step_forward(e, &p))) return;
  txm_pos_set_x(e, &p);
  e->sel_anchor = e->sel_active;
  e->sel_active = p;
  txm_delete_sel(e);
}

BOOLEAN edit_key(TX_EDIT* e, int32_t key) {
  if (e->attrib & TX_ATTR_READ_ONLY) return FALSE;
  // A highlight hidden by a lost focus or the like is no reason to refuse the key.
  e->state &= static_cast<uint16_t>(~TX_STATE_HIDE_SEL);
  // Read before the deletion, because afterwards the selection no longer tells whether this key
  // has already removed text. Backspace and Delete then do nothing more, and overtyping becomes a
  // plain insert.
  const bool was_empty = selection_empty(e);
  if (!txm_delete_sel(e)) return FALSE;
  if (e->sel_anchor.par > e->par_count) return fail(kSizeTooBigReport);
  // A caret just past the last paragraph, or an edit with no paragraphs, gets an empty paragraph
  // to type into.
  if (e->sel_anchor.par == e->par_count || !txm_has_pars(e)) {
    const uint16_t at = e->par_count;
    if (!txm_insert_par(e, at, "", nullptr, 0, 0)) return FALSE;
    e->sel_anchor = TX_POS{at, 0, 0, 0};
  }
  BOOLEAN result = TRUE;
  // Fetched only after the paragraph is sure to exist. It is passed by address because growing a
  // block can replace its handle.
  ZEM_GMEM block = txm_par_block(e, e->sel_anchor.par);
  switch (key) {
    case kEnter: {
      TX_POS at = e->sel_anchor;
      result = txm_split(e, &at, &block);
      break;
    }
    case kBackspace:
      if (was_empty) delete_one(e, true);
      break;
    case kDelete:
      if (was_empty) delete_one(e, false);
      break;
    default: {
      txv_hide_caret(e);
      const char byte = static_cast<char>(key & 0xFF);
      if ((e->attrib & TX_ATTR_OVERTYPE) && was_empty) {
        txm_overtype(e, byte, &e->sel_anchor, &block);
      } else {
        result = txm_insert_text(e, &byte, 1, &e->sel_anchor, &block);
      }
      // Shows the character just typed rather than the caret behind it. At column 0 there is none
      // on this line, and the decrement would wrap to 65535.
      if (e->sel_anchor.col != 0) {
        TX_POS before = e->sel_anchor;
        --before.col;
        txm_pos_set_x(e, &before);
        txv_show_pos(e, &before);
      }
      break;
    }
  }
  e->sel_active = e->sel_anchor;
  return result;
}

}  // namespace

BOOLEAN txm_is_blank(TX_EDIT* e, const TX_POS* pos) {
  const LineText t = txm_line_text(e, pos->par, pos->line);
  // The length test comes first so that no byte past the line is read; it also makes the end of a
  // line count as blank, which stops or starts words there.
  return pos->col >= t.length || t.text[pos->col] == ' ' || t.text[pos->col] == '\t' ? TRUE : FALSE;
}

BOOLEAN txm_step_back(TX_EDIT* e, TX_POS* pos) {
  if (!txm_has_pars(e)) return FALSE;
  if (pos->col > 0) {
    // The minimum pulls a column beyond the line back to its end: from 65535 on a line of 5
    // characters the step gives 5.
    pos->col =
        std::min<uint16_t>(static_cast<uint16_t>(pos->col - 1), txm_line_char_count(e, pos->par, pos->line));
  } else if (pos->line > 0) {
    --pos->line;
    // The end of a wrapped line is the same text offset as the start of the next, so the step goes
    // before the last character: a line of 6 gives column 5. Across paragraphs the break itself is
    // a step, so there the full count is used.
    pos->col = static_cast<uint16_t>(std::max(txm_line_char_count(e, pos->par, pos->line) - 1, 0));
  } else if (pos->par > 0) {
    --pos->par;
    pos->line = static_cast<uint16_t>(e->pars_ptr[pos->par].lines - 1);
    pos->col = txm_line_char_count(e, pos->par, pos->line);
  } else {
    return FALSE;
  }
  return TRUE;
}

BOOLEAN txm_step_forward(TX_EDIT* e, TX_POS* pos) {
  if (!txm_has_pars(e)) return FALSE;
  // Signed, so that an empty line gives n - 1 = -1 and falls through to the later branches.
  const int32_t n = txm_line_char_count(e, pos->par, pos->line);
  const bool last_line = pos->line + 1u >= e->pars_ptr[pos->par].lines;
  if (pos->col < n - 1) {
    ++pos->col;
  } else if (pos->col == n - 1 && last_line) {
    pos->col = static_cast<uint16_t>(n);
  } else if (!last_line) {
    // With 6 characters on a wrapped line, column 5 leads to column 0 of the next line. Column 6
    // already is that offset, so it leads to column 1.
    pos->col = pos->col >= n ? 1 : 0;
    ++pos->line;
  } else if (pos->par + 1u < e->par_count) {
    *pos = TX_POS{static_cast<uint16_t>(pos->par + 1), 0, 0, 0};
  } else {
    return FALSE;
  }
  return TRUE;
}

void txm_navigate(TX_EDIT* e, int32_t key, BOOLEAN shift) {
  if (!txm_has_pars(e)) return;
  // Without Shift a selection first collapses to its active end, and the key then moves on from
  // there.
  if (!shift && !selection_empty(e)) {
    txv_update_highlight(e, FALSE);
    e->sel_anchor = e->sel_active;
  }
  TX_POS p = e->sel_active;
  // One line less than is visible, so a page keeps a line of context: 10 visible lines move by 9.
  const int32_t page = std::max(txm_visible_lines(e) - 1, 0);
  switch (key) {
    case CH_UP:
      if (previous_line(e, &p)) txm_pos_at_x(e, &p);
      break;
    case CH_DOWN:
      if (next_line(e, &p)) txm_pos_at_x(e, &p);
      break;
    case CH_RIGHT:
    case CH_LEFT:
      if (key == CH_RIGHT ? txm_step_forward(e, &p) : txm_step_back(e, &p)) {
        if (p.col == 0) {
          p.x = 0;
        } else {
          txm_pos_set_x(e, &p);
        }
      }
      break;
    case CH_PAGE_UP:
    case CH_PAGE_DOWN:
      for (int32_t i = 0; i < page; ++i) {
        if (!(key == CH_PAGE_UP ? previous_line(e, &p) : next_line(e, &p))) break;
      }
      txm_pos_at_x(e, &p);
      break;
    case CH_HOME:
      p.col = 0;
      p.x = 0;
      break;
    case CH_CTRL_END:
      p.par = static_cast<uint16_t>(e->par_count - 1);
      p.line = static_cast<uint16_t>(e->pars_ptr[p.par].lines - 1);
      [[fallthrough]];
    case CH_END:
      p.col = txm_line_char_count(e, p.par, p.line);
      txm_pos_set_x(e, &p);
      break;
    case CH_CTRL_HOME:
      p = TX_POS{};
      break;
    case CH_CTRL_LEFT:
      // Each walk stops where a step fails, at the start of the text.
      if (txm_step_back(e, &p)) {
        while (txm_is_blank(e, &p) && txm_step_back(e, &p)) {
        }
        while (!txm_is_blank(e, &p)) {
          TX_POS before = p;
          if (!txm_step_back(e, &before)) break;
          if (txm_is_blank(e, &before)) break;
          p = before;
        }
      }
      txm_pos_set_x(e, &p);
      break;
    case CH_CTRL_RIGHT:
      // Leaves the current word, then the blanks behind it: in "ab cd" column 0 goes to 2 and then
      // to 3.
      while (!txm_is_blank(e, &p) && txm_step_forward(e, &p)) {
      }
      while (txm_is_blank(e, &p) && txm_step_forward(e, &p)) {
      }
      txm_pos_set_x(e, &p);
      break;
    default:
      return;
  }
  // A key that leads nowhere, such as Up on the first line, neither scrolls nor changes the
  // selection, but the caret is still shown below.
  if (txm_pos_compare(p, e->sel_active) != 0) {
    txv_show_pos(e, &p);
    if (shift) {
      txv_hide_caret(e);
      txc_extend_selection(e, &p, FALSE);
    } else {
      e->sel_anchor = e->sel_active = p;
    }
  }
  txv_show_caret(e, FALSE);
}

BOOLEAN txm_handle_key(TX_EDIT* e, int32_t key, BOOLEAN shift) {
  if (key == CH_DELETE) key = kDelete;
  // Tested before the range check and before edit_key, so caret movement also works in a read-only
  // edit.
  if (is_movement(key)) {
    txm_navigate(e, key, shift);
    return TRUE;
  }
  if (key > 256 || key < 0) return FALSE;
  if (key == kEnter && (e->attrib & TX_ATTR_SINGLE_PAR)) return FALSE;
  return edit_key(e, key);
}

}  // namespace zem
