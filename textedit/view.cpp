// Drawing an edit into its window: the borrowed drawing state, the frame, lines with tabs and the
// inverted highlight, the lines a change left to draw, and the caret.
#include <algorithm>

#include "core/base/report.h"
#include "textedit/operations.h"
#include "textedit/paragraphs.h"
#include "textedit/positions.h"
#include "textedit/scroll_values.h"
#include "textedit/view.h"
#include "zem/app.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/rect.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace zem {
namespace {

// Lines that need drawing are noted as one span by txv_redraw_lines or txv_redraw_below;
// txv_flush_redraw hands the span to txv_draw_range, which goes through the paragraphs and draws
// line by line. All of it works with tools borrowed from the window: txv_apply_tools saves the
// window's state in the shared globals and txv_restore_tools gives it back, so the state of just
// one window is held at a time. The highlight is no separate layer but is painted with its lines,
// from hl_start and hl_end, by swapping the text and background colours.
constexpr uint8_t kRedrawPending = 1;
constexpr uint8_t kRedrawToBottom = 2;
constexpr uint16_t kEnd = 0xFFFF;

bool suspended(const TX_EDIT* e) { return txm_held_back(e); }
int16_t leading(const TX_EDIT* e) { return static_cast<int16_t>(e->line_height - e->ascent - e->descent); }
TX_POS at(uint16_t par, uint16_t line, uint16_t col) { return TX_POS{par, line, col, 0}; }
// Positions are worked out in 32 bits, but rectangles and points take 16: 40000 becomes 32000 here
// instead of wrapping to a negative coordinate.
int16_t clamp16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32000, 32000)); }

// Paints with the brush and pen now set in the window, so set_colors and hide_pen have to come
// first.
void fill(const TX_EDIT* e, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (left >= right || top >= bottom) return;
  const ZEM_RECT r{clamp16(top), clamp16(left), clamp16(bottom), clamp16(right)};
  zemk_dwin_draw_rect(e->win, &r);
}

void set_colors(const TX_EDIT* e, bool inside) {
  const ZEM_COLOR fore = inside ? e->back_color : e->text_color;
  const ZEM_COLOR back = inside ? e->text_color : e->back_color;
  const CBRUSH brush{PAT_SOLID, back};
  zemk_dwin_set_cbrush(e->win, &brush);
  zemk_dwin_set_fore_color(e->win, fore);
  zemk_dwin_set_back_color(e->win, back);
}

void hide_pen(const TX_EDIT* e) {
  const CPEN pen{1, PAT_INVISIBLE, LINE_SOLID, e->border_color};
  zemk_dwin_set_cpen(e->win, &pen);
}

// One line, its highlight from column `begin` to column `end` (past the text: to the view's right edge).
void draw_line(TX_EDIT* e, uint16_t par, uint16_t line, int32_t y) {
  const LineText t = txm_line_text(e, par, line);
  const uint16_t n = t.length;
  int32_t begin = n + 2, end = n + 2;
  const TX_POS line_start = at(par, line, 0), line_end = at(par, line, n);
  if (txm_pos_compare(e->hl_start, e->hl_end) != 0 && txm_pos_compare(e->hl_start, line_end) < 0 &&
      txm_pos_compare(e->hl_end, line_start) > 0) {
    begin = txm_pos_compare(e->hl_start, line_start) > 0 ? e->hl_start.col : 0;
    // The value n + 1 takes in the empty column n behind the text, so a highlight that goes on to
    // a later line also inverts the rest of the row. One that ends exactly at the line's end
    // leaves it plain.
    end = txm_pos_compare(e->hl_end, line_end) > 0 ? n + 1 : e->hl_end.col;
  }
  const int32_t top = y + e->descent - e->line_height, bottom = y + e->descent;
  const int32_t x0 = e->view.left - e->h_origin;
  bool inside = begin == 0;
  set_colors(e, inside);
  int32_t i = 0, x = x0;
  uint16_t px = 0;
  while (i < n && x < e->view.right) {
    // A run ends at the next highlight edge or where text and tabs meet. For ab, a tab and cd with
    // columns 1 to 4 highlighted, the runs are a, b, the tab, c and d. The boundary lies past i in
    // each case, so every pass takes at least one character.
    const int32_t boundary = i < begin ? begin : end > i ? end : n;
    const bool tab = t.text[i] == '\t';
    int32_t j = i;
    while (j < n && j < boundary && (t.text[j] == '\t') == tab) ++j;
    const uint16_t next = txm_text_width(e, t.text + i, j - i, px);
    const int32_t nx = x0 + next;
    // Runs wholly left of the view are measured but not drawn, since later runs start from their
    // end.
    if (nx > e->view.left) {
      if (tab) {
        fill(e, x, top, nx, bottom);
      } else {
        if (leading(e) != 0) fill(e, x, top, nx, top + leading(e));
        zemk_dwin_draw_text(e->win, x, y, t.text + i, j - i);
      }
    }
    px = next;
    x = nx;
    i = j;
    const bool now_inside = i >= begin && i < end;
    if (now_inside != inside) {
      inside = now_inside;
      set_colors(e, inside);
    }
  }
  if (i >= n) {
    const bool tail_inside = n >= begin && n < end;
    if (tail_inside != inside) set_colors(e, tail_inside);
    fill(e, x, top, e->view.right, bottom);
  }
}

// A line drawn inside its own cell. Opaque text fills a box one row taller than the cell, and glyphs
// may ink above the ascent or below the descent: clipped to the cell, a line never touches its
// neighbours, so redrawing one line alone leaves what a full repaint would show.
void draw_line_in_cell(TX_EDIT* e, uint16_t par, uint16_t line, int32_t y, const ZEM_RECT& cell) {
  ZEM_RECT clip;
  if (!zemv_rect_intersect(&clip, &cell, &e->view)) return;
  zemk_dwin_set_clip(e->win, &clip);
  draw_line(e, par, line, y);
  // The view's clip must come back here: tools_edit still names this edit, so txv_apply_tools
  // would not set it again.
  zemk_dwin_set_clip(e->win, &e->view);
}

// Lines line1 .. line2 of a paragraph; FALSE when the walk reached the bottom of the view.
BOOLEAN draw_par_lines(TX_EDIT* e, uint16_t par, uint16_t line1, uint16_t line2, BOOLEAN only_update) {
  if (e->state & kStateDoomed) return FALSE;
  txv_apply_tools(e);
  hide_pen(e);
  line2 = std::min<uint16_t>(line2, static_cast<uint16_t>(e->pars_ptr[par].lines - 1));
  int32_t y = txv_baseline(e, par, line1);
  const bool drawable = y >= -9999 && y <= 9999;
  for (uint32_t line = line1; line <= line2; ++line, y += e->line_height) {
    if (y < e->view.top) continue;
    // FALSE makes txv_draw_range stop as well, since later paragraphs lie lower still.
    if (y > e->view.bottom) return FALSE;
    if (!drawable) continue;
    const ZEM_RECT cell{clamp16(y + e->descent - e->line_height), e->view.left, clamp16(y + e->descent),
                        e->view.right};
    if (!only_update || zemk_dwin_is_update_needed(e->win, &cell)) {
      draw_line_in_cell(e, par, static_cast<uint16_t>(line), y, cell);
    }
  }
  return TRUE;
}

// The view below the last line of the text, which shows only the background.
void clear_below_text(TX_EDIT* e) {
  if (e->state & kStateDoomed) return;
  txv_apply_tools(e);
  hide_pen(e);
  set_colors(e, false);
  int32_t top = e->view.top;
  if (txm_has_pars(e)) {
    const uint16_t last = static_cast<uint16_t>(e->par_count - 1);
    top = txv_baseline(e, last, static_cast<uint16_t>(e->pars_ptr[last].lines - 1)) + e->descent;
  }
  // When the text ends above the view, the fill starts at the view's top; when it runs past the
  // bottom, top reaches the lower limit and fill draws nothing.
  fill(e, e->view.left, std::max<int32_t>(top, e->view.top), e->view.right, e->view.bottom + e->descent);
}

// Widens the lines noted for redrawing to take in from .. to (and with kRedrawToBottom all below).
void note_redraw(TX_EDIT* e, const TX_POS& from, const TX_POS& to, uint8_t flags) {
  // The first note sets the span and later ones only widen it. Lines (2,1) to (2,3) followed by
  // line (1,0) give (1,0) to (2,3), with everything in between included.
  if (!(e->redraw_flags & kRedrawPending)) {
    e->redraw_from = from;
    e->redraw_to = to;
    e->redraw_flags = kRedrawPending;
  } else {
    if (txm_pos_compare(from, e->redraw_from) < 0) e->redraw_from = from;
    if (txm_pos_compare(to, e->redraw_to) > 0) e->redraw_to = to;
  }
  e->redraw_flags |= flags;
}

}  // namespace

// The origin line, org_par and org_line, sits at the top of the view and the others are counted
// from it. With view.top 10, ascent 12 and line_height 16, the line two below it gets 10 + 12 + 32
// = 54.
int32_t txv_baseline(const TX_EDIT* e, uint16_t par, uint16_t line) {
  return e->view.top + e->ascent + e->line_height * txm_line_distance(e, e->org_par, e->org_line, par, line);
}

int32_t txv_x(const TX_EDIT* e, int32_t x) {
  return x == 0x7FFFFFFF ? e->view.right : e->view.left + x - e->h_origin;
}

void txv_apply_tools(TX_EDIT* e) {
  if (e->state & kStateDoomed) return;
  TX_GLOBALS* g = tx_globals();
  if (g->saved_win && g->saved_win != e->win) txv_restore_tools();
  if (!g->saved_win) {
    g->saved_win = e->win;
    zemk_dwin_get_draw_ctools(e->win, &g->saved_tools);
    g->saved_font = zemk_dwin_get_font(e->win, TRUE);
    zemk_dwin_get_clip(e->win, &g->saved_clip);
    g->tools_edit = -1;
  }
  // Another edit in the same window gets past this test: the saved state stays and only the tools
  // change. Code that alters the clip must put it back or set tools_edit to -1, or this return
  // leaves the wrong clip in force.
  if (g->tools_edit == e->handle) return;
  DRAW_CTOOLS tools;
  zemv_app_get_default_ctools(&tools);
  tools.pen.color = e->border_color;
  tools.brush.color = e->back_color;
  tools.fore_color = e->text_color;
  tools.back_color = e->back_color;
  tools.opaque_text = TRUE;
  zemk_dwin_set_draw_ctools(e->win, &tools);
  zemv_dwin_set_font(e->win, e->font);
  zemk_dwin_set_clip(e->win, &e->view);
  g->tools_edit = e->handle;
}

void txv_restore_tools() {
  TX_GLOBALS* g = tx_globals();
  WINDOW win = g->saved_win;
  if (!win) return;
  g->saved_win = nullptr;
  g->tools_edit = -1;
  // A handler may have destroyed the window meanwhile.
  if (zemk_vobj_is_valid(win)) {
    zemk_dwin_set_draw_ctools(win, &g->saved_tools);
    if (g->saved_font) zemv_dwin_set_font(win, g->saved_font);
    zemk_dwin_set_clip(win, &g->saved_clip);
  }
  // The saved font is released even when its window is gone, but not before the window has been
  // given it.
  if (g->saved_font) zemv_font_destroy(g->saved_font);
  g->saved_font = nullptr;
}

void txv_draw(TX_EDIT* e, BOOLEAN only_update) {
  if (suspended(e)) return;
  txv_apply_tools(e);
  DRAW_CTOOLS tools;
  zemk_dwin_get_draw_ctools(e->win, &tools);
  ZEM_RECT clip = e->frame;
  if (e->attrib & TX_ATTR_BORDER) {
    clip = txc_rect_inflate(e->frame, 1);
    tools.pen = CPEN{1, PAT_SOLID, LINE_SOLID, e->border_color};
  } else {
    tools.pen.pattern = PAT_INVISIBLE;
  }
  tools.brush = CBRUSH{PAT_SOLID, e->back_color};
  zemk_dwin_set_draw_ctools(e->win, &tools);
  zemk_dwin_set_clip(e->win, &clip);
  // This rectangle paints border and background together, so it has to come before the lines. The
  // clip then narrows to the view, which keeps text off the border.
  zemk_dwin_draw_rect(e->win, &e->frame);
  zemk_dwin_set_clip(e->win, &e->view);
  txv_draw_range(e, 0, 0, kEnd, kEnd, only_update);
}

// Cuts the request down to existing text from the origin line on, then draws the first, middle and
// last paragraphs in turn. With the origin at (3,2), a request from (1,0) starts at (3,2), and one
// that ends in paragraph 2 draws nothing. The callers here test for a held-back edit beforehand;
// this method does not.
void txv_draw_range(TX_EDIT* e, uint16_t par1, uint16_t line1, uint16_t par2, uint16_t line2,
                    BOOLEAN only_update) {
  if (!txm_has_pars(e)) return;
  const uint16_t last = static_cast<uint16_t>(e->par_count - 1);
  const uint16_t org = std::min(e->org_par, last);
  if (par1 < org) {
    par1 = org;
    line1 = e->org_line;
  } else if (par1 == org) {
    line1 = std::max(line1, e->org_line);
  }
  par1 = std::min(par1, last);
  par2 = std::min(par2, last);
  if (par2 < par1) return;
  line2 = std::min<uint16_t>(line2, static_cast<uint16_t>(e->pars_ptr[par2].lines - 1));
  if (par1 == par2) {
    if (line1 <= line2) draw_par_lines(e, par1, line1, line2, only_update);
    return;
  }
  if (!draw_par_lines(e, par1, line1, kEnd, only_update)) return;
  for (uint32_t p = par1 + 1u; p < par2; ++p) {
    if (!draw_par_lines(e, static_cast<uint16_t>(p), 0, kEnd, only_update)) return;
  }
  draw_par_lines(e, par2, 0, line2, only_update);
}

void txv_redraw_lines(TX_EDIT* e, uint16_t par, uint16_t line1, uint16_t line2) {
  if (suspended(e)) return;
  note_redraw(e, at(par, line1, 0), at(par, line2, 0), 0);
  txv_flush_redraw(e);
}

void txv_redraw_below(TX_EDIT* e, uint16_t par, uint16_t line) {
  if (suspended(e)) return;
  note_redraw(e, at(par, line, 0), at(par, line, 0), kRedrawToBottom);
  txv_flush_redraw(e);
}

void txv_flush_redraw(TX_EDIT* e) {
  if (!(e->redraw_flags & kRedrawPending) || tx_globals()->kept_depth > 0) return;
  const TX_POS from = e->redraw_from, to = e->redraw_to;
  const bool to_bottom = (e->redraw_flags & kRedrawToBottom) != 0;
  // Cleared before drawing, so that lines noted meanwhile start a span of their own.
  e->redraw_flags = 0;
  if (suspended(e) || !txm_has_pars(e)) {
    if (!suspended(e)) clear_below_text(e);
    return;
  }
  // The noted places name the text as it was when they were noted; what has gone since counts as the
  // end of the text.
  if (to_bottom) {
    txv_draw_range(e, from.par, from.line, kEnd, kEnd, FALSE);
    clear_below_text(e);
  } else {
    txv_draw_range(e, from.par, from.line, to.par, to.line, FALSE);
  }
}

void txv_scroll_lines_below(TX_EDIT* e, uint16_t par, uint16_t line, int32_t n, BOOLEAN) {
  if (n == 0 || suspended(e)) return;
  txv_redraw_below(e, par, line);
}

void txv_update_highlight(TX_EDIT* e, BOOLEAN show) {
  if (!txm_has_pars(e)) return;
  TX_POS start = e->sel_anchor, end = e->sel_active;
  if (!show) {
    start = end = TX_POS{};
  } else if (txm_pos_compare(start, end) > 0) {
    std::swap(start, end);
  }
  const TX_POS old_start = e->hl_start, old_end = e->hl_end;
  // draw_line reads these two fields, so the new highlight must be in place before the first
  // redraw.
  e->hl_start = start;
  e->hl_end = end;
  if (!suspended(e)) {
    auto redraw = [e](const TX_POS& a, const TX_POS& b) {
      const bool forward = txm_pos_compare(a, b) <= 0;
      const TX_POS& lo = forward ? a : b;
      const TX_POS& hi = forward ? b : a;
      txv_draw_range(e, lo.par, lo.line, hi.par, hi.line, FALSE);
    };
    const bool old_empty = txm_pos_compare(old_start, old_end) == 0;
    const bool new_empty = txm_pos_compare(start, end) == 0;
    if (txm_pos_compare(old_start, end) > 0 || txm_pos_compare(start, old_end) > 0) {
      if (!new_empty) redraw(start, end);
      if (!old_empty) redraw(old_start, old_end);
    } else {
      if (txm_pos_compare(old_start, start) != 0) redraw(old_start, start);
      if (txm_pos_compare(old_end, end) != 0) redraw(old_end, end);
    }
  }
  txc_update_edit_menu(e->win, e, FALSE);
}

void txv_show_caret(TX_EDIT* e, BOOLEAN autoscroll) {
  const TX_POS& a = e->sel_anchor;
  const TX_POS& b = e->sel_active;
  if (a.par != b.par || a.line != b.line || a.x != b.x) return;
  if ((e->attrib & TX_ATTR_READ_ONLY) || suspended(e)) return;
  int32_t h = txv_x(e, a.x) - 1;
  int32_t v = txv_baseline(e, a.par, a.line) - e->ascent;
  if (autoscroll) txv_auto_scroll(e, &h, &v, 1, e->ascent + e->descent);
  // The scroll paints: a handler may have destroyed the edit's window meanwhile.
  if (suspended(e) || !txc_is_active(e)) return;
  // The caret stands one pixel left of its character, which at the start of an unscrolled line is
  // outside the view: with view.left 10, h is 9 and becomes 10.
  if (h < e->view.left && a.x == 0 && e->h_origin == 0) h = e->view.left;
  const ZEM_POINT baseline{clamp16(v + e->ascent), clamp16(h)};
  if (zemv_rect_has_point(&e->view, baseline)) {
    txv_apply_tools(e);
    // The caret is placed with the clip off. saved_win stays set, so the next txv_apply_tools
    // applies the edit's tools without saving this window's state a second time.
    zemk_dwin_set_clip(e->win, nullptr);
    // The clip is the edit's again at its next drawing.
    tx_globals()->tools_edit = -1;
    zemk_win_set_caret_pos(e->win, baseline);
    zemk_win_set_caret_visible(e->win, TRUE);
  } else {
    zemk_win_set_caret_visible(e->win, FALSE);
  }
  txc_update_edit_menu(e->win, e, FALSE);
}

void txv_hide_caret(TX_EDIT* e) {
  if (!(e->state & kStateDoomed) && txc_is_active(e)) zemk_win_set_caret_visible(e->win, FALSE);
}

void txv_flush_update(TX_EDIT* e) {
  if (suspended(e)) return;
  // The window gets its own tools back first, because the update can run drawing code that expects
  // them.
  txv_restore_tools();
  zemk_dwin_update(e->win);
  txv_apply_tools(e);
}

}  // namespace zem
