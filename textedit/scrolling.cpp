// Scrolling an edit: the origin in whole lines and the horizontal offset in pixels, within the text and
// the margin; moving the pixels on the screen; following the caret; suspension.
#include <algorithm>

#include "core/base/report.h"
#include "textedit/operations.h"
#include "textedit/paragraphs.h"
#include "textedit/scroll_values.h"
#include "textedit/view.h"
#include "zem/dwin.h"

namespace zem {
namespace {

// Scrolls an edit by changing its origin first and then moving the pixels to match. Distances are
// signed as the text moves: positive is down or right, toward the start, negative is toward the
// end, and the scroll steps return the distance that was really possible. txv_scroll() and
// txv_auto_scroll() pass these results to scroll_rect(), which reads the new origin to draw the
// uncovered lines, so the origin must be set before it runs. A suspended edit still moves its
// origin but no pixels; txm_resume() then bounds the origin and invalidates the frame.
constexpr Unit kUnit{"vtxm"};
constexpr Report kLastOriginWithoutArray = kUnit.fatal(0x34FA9D, 0);
constexpr Report kScrollNullEdit = kUnit.fatal(0x34FA9E, 0);

bool suspended(const TX_EDIT* e) { return txm_held_back(e); }

int32_t h_limit(const TX_EDIT* e) {
  if (!(e->attrib & TX_ATTR_WORD_WRAP)) return 0x7FFF;
  const int32_t width = e->view.right - e->view.left;
  // A margin of 500 in a view 300 wide allows an offset of up to 200.
  return e->margin > width ? e->margin - width : 0;
}

// Moves the pixels of rect and draws what they uncover. The window's own update handler may draw the
// strip too; drawing it here keeps the view whole whatever the handler does.
void scroll_rect(TX_EDIT* e, const ZEM_RECT& rect, int32_t dx, int32_t dy) {
  if ((dx == 0 && dy == 0) || suspended(e)) return;
  txv_apply_tools(e);
  TX_GLOBALS* g = tx_globals();
  g->scroll_update = TRUE;
  const int32_t bounded = std::clamp(dy, -10000, 10000);
  // The handle is kept apart from e, since the update handler may run inside the scroll and the
  // slot has to be tested before e is read again.
  const TX_HANDLE h = e->handle;
  zemk_dwin_scroll_rect(e->win, &rect, dx, bounded);
  g->scroll_update = FALSE;
  if (!txc_slot_in_use(h) || (e->state & kStateDoomed)) return;
  if (dx != 0) {
    txv_draw_range(e, 0, 0, 0xFFFF, 0xFFFF, FALSE);
  } else {
    // The uncovered lines: at the top for text moved down, at the bottom for text moved up.
    const int32_t lines = (std::abs(bounded) + e->line_height - 1) / e->line_height;
    const int32_t visible = txm_visible_lines(e);
    // Text moved up by 30 at a line height of 12 uncovers 3 lines; with 20 visible, drawing starts
    // 17 lines below the origin.
    int32_t first = bounded > 0 ? 0 : std::max(visible - lines, 0);
    uint16_t par = e->org_par, line = e->org_line;
    for (int32_t i = 0; i < first && par < e->par_count; ++i) {
      if (line + 1u < e->pars_ptr[par].lines) {
        ++line;
      } else {
        ++par;
        line = 0;
      }
    }
    if (par < e->par_count) txv_draw_range(e, par, line, 0xFFFF, 0xFFFF, FALSE);
  }
  txv_redraw_below(e, 0xFFFF, 0xFFFF);
}

}  // namespace

int32_t txm_visible_lines(const TX_EDIT* e) {
  if (e->line_height == 0) return 1;
  const int32_t lead = e->line_height - e->ascent - e->descent;
  // The last line needs no leading below it: at height 15, ascent 10 and descent 3, a view of 88
  // holds 6 lines, not 5.
  return std::max<int32_t>(1, (e->view.bottom - e->view.top + lead) / e->line_height);
}

void txm_last_origin(const TX_EDIT* e, uint16_t* par, uint16_t* line) {
  *par = 0;
  *line = 0;
  if (!txm_has_pars(e)) {
    if (e->pars_ptr == nullptr && e->pars) report(kLastOriginWithoutArray);
    return;
  }
  int32_t v = txm_visible_lines(e);
  for (int32_t p = e->par_count - 1; p >= 0; --p) {
    const int32_t lines = e->pars_ptr[p].lines;
    if (lines >= v) {
      *par = static_cast<uint16_t>(p);
      *line = static_cast<uint16_t>(lines - v);
      return;
    }
    v -= lines;
  }
}

int32_t txm_scroll_lines(TX_EDIT* e, int32_t n) {
  if (!e) {
    report(kScrollNullEdit);
    return 0;
  }
  if (!txm_has_pars(e) || n == 0) return 0;
  uint16_t par = e->org_par, line = e->org_line;
  int32_t moved = 0;
  if (n < 0) {
    uint16_t last_par, last_line;
    txm_last_origin(e, &last_par, &last_line);
    // An origin already past the last one is left there, not pulled back; txm_clamp_origin() does
    // that.
    if (par > last_par || (par == last_par && line >= last_line)) return 0;
    while (moved < -n) {
      if (par == last_par && line >= last_line) break;
      if (line + 1u < e->pars_ptr[par].lines) {
        ++line;
      } else {
        ++par;
        line = 0;
      }
      ++moved;
    }
    txm_set_origin(e, par, line);
    return -moved;
  }
  while (moved < n && (par != 0 || line != 0)) {
    if (line > 0) {
      --line;
    } else {
      --par;
      line = static_cast<uint16_t>(e->pars_ptr[par].lines - 1);
    }
    ++moved;
  }
  txm_set_origin(e, par, line);
  return moved;
}

void txm_clamp_origin(TX_EDIT* e) {
  if (!txm_has_pars(e)) {
    txm_set_origin(e, 0, 0);
    return;
  }
  uint16_t par = std::min<uint16_t>(e->org_par, static_cast<uint16_t>(e->par_count - 1));
  uint16_t line = std::min<uint16_t>(e->org_line, static_cast<uint16_t>(e->pars_ptr[par].lines - 1));
  uint16_t last_par, last_line;
  txm_last_origin(e, &last_par, &last_line);
  if (par > last_par || (par == last_par && line > last_line)) {
    par = last_par;
    line = last_line;
  }
  txm_set_origin(e, par, line);
}

int32_t txm_scroll_h_clamp(TX_EDIT* e, int32_t dx) {
  if (dx > 0) {
    dx = std::min<int32_t>(dx, e->h_origin);
  } else if (dx < 0) {
    dx = std::max<int32_t>(dx, e->h_origin - h_limit(e));
    // An offset already beyond the limit turns the bound positive, as 250 - 200 = 50, which would
    // move the text the opposite way; zero holds it still.
    dx = std::min(dx, 0);
  }
  txm_set_h_origin(e, static_cast<uint16_t>(e->h_origin - dx));
  return dx;
}

int32_t txv_scroll_pixels_v(TX_EDIT* e, int32_t dy) {
  if (dy == 0 || e->line_height == 0) return 0;
  // Rounds up to whole lines: -20 at height 15 asks for 2 lines and, if the text allows, returns
  // -30.
  const int32_t lines = (std::abs(dy) + e->line_height - 1) / e->line_height;
  return txm_scroll_lines(e, dy > 0 ? lines : -lines) * e->line_height;
}

void txv_scroll(TX_EDIT* e, int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  txv_flush_update(e);
  const int32_t moved_y = txv_scroll_pixels_v(e, dy);
  const int32_t moved_x = txm_scroll_h_clamp(e, dx);
  scroll_rect(e, e->view, moved_x, moved_y);
  txv_show_caret(e, FALSE);
}

void txv_auto_scroll(TX_EDIT* e, int32_t* x, int32_t* y, int32_t w, int32_t h) {
  const int32_t right = *x + w, bottom = *y + h;
  int32_t dx = 0, dy = 0;
  if (e->attrib & TX_ATTR_FOLLOW_H) {
    if (right > e->view.right) {
      dx = e->view.right - right;
    } else if (*x < e->view.left && e->h_origin > 0) {
      dx = e->view.left - *x;
    }
  }
  if (e->attrib & TX_ATTR_FOLLOW_V) {
    if (bottom > e->view.bottom) {
      dy = e->view.bottom - bottom;
    } else if (*y < e->view.top && (e->org_par != 0 || e->org_line != 0)) {
      dy = e->view.top - *y;
    }
  }
  if (dx == 0 && dy == 0) return;
  txv_flush_update(e);
  if (dy != 0) dy = txv_scroll_pixels_v(e, dy);
  if (dx != 0) dx = txm_scroll_h_clamp(e, dx);
  if (dx == 0 && dy == 0) return;
  // The caller's point then moves by the same distance, so it still names the same place in the
  // text.
  scroll_rect(e, e->view, dx, dy);
  *x += dx;
  *y += dy;
}

void txv_show_pos(TX_EDIT* e, const TX_POS* pos) {
  if (!txm_has_pars(e)) return;
  int32_t x = txv_x(e, pos->x);
  int32_t y = txv_baseline(e, pos->par, pos->line) - e->ascent;
  txv_auto_scroll(e, &x, &y, e->avg_width, e->ascent + e->descent);
}

void txm_suspend(TX_EDIT* e) {
  e->state |= TX_STATE_SUSPENDED;
  txv_hide_caret(e);
}

void txm_resume(TX_EDIT* e) {
  if (!suspended(e)) return;
  e->state &= static_cast<uint16_t>(~TX_STATE_SUSPENDED);
  e->redraw_flags = 0;
  txm_clamp_origin(e);
  const ZEM_RECT frame = txc_rect_inflate(e->frame, 1);
  zemk_dwin_invalidate_rect(e->win, &frame);
  // All three values are sent even if unchanged, and after the clamp, so that the origin reported
  // lies within the text.
  txm_report_scroll(e, TRUE, TRUE, TRUE);
  txv_show_caret(e, TRUE);
}

}  // namespace zem
