// Measuring text with tabs, fitting it into the wrap width, breaking paragraphs into lines, and the
// re-layout of a whole edit.
#include <algorithm>

#include "core/base/report.h"
#include "textedit/operations.h"
#include "textedit/paragraphs.h"
#include "textedit/positions.h"
#include "textedit/scroll_values.h"
#include "textedit/view.h"
#include "zem/dwin.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vtxm"};
constexpr Report kSizeTooBigReport = kUnit.error(kSizeTooBig, 0);
constexpr Report kNoScratchMemory = kUnit.error(kNoGlobalMemory, 0);
constexpr Report kWrapWithoutArray = kUnit.fatal(0x34FA7C, 0);
constexpr Report kWrapStartLine = kUnit.fatal(0x34FA7E, 0);
constexpr Report kFitNullEdit = kUnit.fatal(0x34FA7F, 0);
constexpr Report kScratchNotLocked = kUnit.fatal(0x34FA79, 0);

bool is_blank(uint8_t c) { return c == ' ' || c == '\t'; }

// A tab stop of 0 counts as 1, so that a tab always advances.
uint32_t tab_width(const TX_EDIT* e) {
  const uint32_t t = uint32_t{std::max<uint16_t>(e->tab_stop, 1)} * std::max<uint16_t>(e->avg_width, 1);
  return std::max<uint32_t>(t & 0xFFFF, 1);
}

// The line starts of a paragraph before its re-wrap, kept in the globals' scratch block.
uint32_t* save_line_starts(const TX_PAR& entry) {
  TX_GLOBALS* g = tx_globals();
  const int32_t size = std::max<int32_t>(4 * entry.lines, 4);
  if (!g->scratch) {
    g->scratch = zemv_gmem_alloc(size);
  } else if (zemv_gmem_get_size(g->scratch) < size) {
    ZEM_GMEM grown = zemv_gmem_realloc(g->scratch, size);
    if (!grown) return fail(kNoScratchMemory);
    g->scratch = grown;
  }
  if (!g->scratch) return fail(kNoScratchMemory);
  auto* starts = static_cast<uint32_t*>(zemv_gmem_lock(g->scratch));
  if (!starts) return fail(kScratchNotLocked);
  const ParBlock b = par_block(entry.block);
  for (uint32_t k = 0; k < entry.lines; ++k) starts[k] = b.line_start(entry.lines, k);
  return starts;
}

// The line of a paragraph that holds offset o (an offset at a line's start belongs to that line).
uint16_t line_of(const ParBlock& b, uint16_t lines, uint32_t o) {
  uint16_t lo = 0, hi = static_cast<uint16_t>(lines - 1);
  while (lo < hi) {
    const uint16_t mid = static_cast<uint16_t>((lo + hi + 1) / 2);
    if (b.line_start(lines, mid) <= o) {
      lo = mid;
    } else {
      hi = static_cast<uint16_t>(mid - 1);
    }
  }
  return lo;
}

// Pulls a selection end of the re-wrapped paragraph back into its line.
void clamp_pos(TX_EDIT* e, uint16_t par, TX_POS* pos) {
  if (pos->par != par) return;
  const uint16_t lines = e->pars_ptr[par].lines;
  if (pos->line >= lines) {
    pos->line = static_cast<uint16_t>(lines - 1);
    pos->col = 0xFFFF;
  }
  const uint16_t chars = txm_line_char_count(e, par, pos->line);
  if (pos->col > chars) {
    pos->col = chars;
    txm_pos_set_x(e, pos);
  }
}

// Notes the lines whose text differs from before the re-wrap: from the first line whose start moved (or
// the start line s) down to the last line that shows changed text. A changed line count moves every
// line below, so everything from the first changed line down is redrawn.
void note_changed_lines(TX_EDIT* e, uint16_t par, const uint32_t* old, uint16_t o, uint16_t s,
                        const TextChange& change) {
  const TX_PAR& entry = e->pars_ptr[par];
  const uint16_t m = entry.lines;
  const ParBlock b = par_block(entry.block);
  const uint16_t n = std::min(m, o);
  uint16_t i = 1;
  while (i < n && b.line_start(m, i) == old[i]) ++i;
  const uint16_t first = std::min<uint16_t>(static_cast<uint16_t>(i - 1), s);
  if (m != o) {
    txv_redraw_below(e, par, first);
    return;
  }
  const uint32_t through = std::min<uint32_t>(change.changed_through, b.length());
  uint16_t last = std::max(s, line_of(b, m, through));
  for (uint32_t j = m - 1u; j > last; --j) {
    if (j <= change.reliable_after || b.line_start(m, j) != old[j]) {
      last = static_cast<uint16_t>(j);
      break;
    }
  }
  txv_redraw_lines(e, par, first, last);
}

}  // namespace

uint16_t txm_wrap_width(const TX_EDIT* e) {
  if (e->margin) return e->margin;
  return static_cast<uint16_t>(std::max(e->view.right - e->view.left - 2, 0));
}

uint16_t txm_text_width(TX_EDIT* e, const char* text, int32_t n, uint16_t x0) {
  // A destroyed edit that an operation still holds may have lost its window: it measures nothing.
  if (n == 0 || !text || (e->state & kStateDoomed)) return x0;
  txv_apply_tools(e);
  const uint32_t tab = tab_width(e);
  uint32_t x = x0;
  int32_t i = 0;
  while ((n < 0 || i < n) && text[i] && x < 0xFFFF) {
    if (text[i] == '\t') {
      x += tab - x % tab;
      ++i;
      continue;
    }
    int32_t j = i;
    while ((n < 0 || j < n) && text[j] && text[j] != '\t') ++j;
    x += static_cast<uint32_t>(std::max(zemk_dwin_get_text_width(e->win, text + i, j - i), 0));
    i = j;
  }
  return static_cast<uint16_t>(std::min<uint32_t>(x, 0xFFFF));
}

uint16_t txm_fit_chars(TX_EDIT* e, const char* text, int32_t n, uint16_t* width) {
  if (!e) {
    report(kFitNullEdit);
    return 0;
  }
  const uint16_t budget = *width;
  uint16_t g = static_cast<uint16_t>(budget / std::max<uint16_t>(e->avg_width, 1) - 1);
  g = static_cast<uint16_t>(std::min<int32_t>(g, n));
  uint16_t b = txm_text_width(e, text, g, 0);
  while (g != 0 && b > budget) {
    g = static_cast<uint16_t>(g / 2);
    b = txm_text_width(e, text, g, 0);
  }
  if (b < budget) {
    while (g < n) {
      const uint16_t next = txm_text_width(e, text + g, 1, b);
      if (next > budget) break;
      ++g;
      b = next;
    }
  }
  *width = b;
  return g;
}

BOOLEAN txm_wrap_par(TX_EDIT* e, uint16_t par, ZEM_GMEM* block, uint16_t k, const TextChange& change) {
  if (!txm_has_pars(e) || par >= e->par_count) return fail(kWrapWithoutArray);
  TX_PAR& entry = e->pars_ptr[par];
  const uint16_t old_lines = entry.lines;
  if (k >= old_lines) return fail(kWrapStartLine);
  if (!(e->attrib & TX_ATTR_WORD_WRAP)) {
    entry.lines = 1;
    txm_set_total_lines(e, static_cast<uint16_t>(e->total_lines - (old_lines - 1)));
    if (old_lines != 1) {
      txv_redraw_below(e, par, 0);
    } else {
      txv_redraw_lines(e, par, 0, 0);
    }
    return TRUE;
  }
  const uint32_t* old = save_line_starts(entry);
  if (!old) return FALSE;
  const uint16_t width = txm_wrap_width(e);
  uint16_t lines = k <= 1 ? 1 : k;
  uint32_t c = k <= 1 ? 0 : par_block(*block).line_start(old_lines, k - 1u);
  entry.lines = lines;
  // Lines that the 16-bit total can still count.
  const int32_t room = kMaxTotalLines - (e->total_lines - old_lines);
  BOOLEAN ok = TRUE;
  tx_globals()->wrap_overflow = FALSE;
  for (;;) {
    const ParBlock b = par_block(*block);
    const uint32_t length = b.length();
    if (c >= length) break;
    const char* text = reinterpret_cast<const char*>(b.text());
    uint16_t fitted = width;
    const uint32_t f = txm_fit_chars(e, text + c, static_cast<int32_t>(length - c), &fitted);
    const uint32_t brk = std::max(c + f, c + 1);
    if (brk >= length) break;
    uint32_t blank = brk;
    while (blank > c && !is_blank(static_cast<uint8_t>(text[blank]))) --blank;
    uint32_t next = brk;
    if (blank != c) {
      while (blank < length && is_blank(static_cast<uint8_t>(text[blank]))) ++blank;
      next = blank;
    }
    if (next >= length) break;
    if (lines + 1 > room) {
      report(kSizeTooBigReport);
      tx_globals()->wrap_overflow = TRUE;
      ok = FALSE;
      break;
    }
    if (!txm_set_line_start(e, par, block, lines, next)) {
      ok = FALSE;
      break;
    }
    ++lines;
    e->pars_ptr[par].lines = lines;
    c = next;
  }
  TX_PAR& done = e->pars_ptr[par];
  done.lines = lines;
  txm_set_total_lines(e, static_cast<uint16_t>(e->total_lines - old_lines + lines));
  ParBlock b = par_block(done.block);
  b.set_header(static_cast<uint16_t>(b.header() | TX_PAR_WRAPPED));
  clamp_pos(e, par, &e->sel_anchor);
  clamp_pos(e, par, &e->sel_active);
  note_changed_lines(e, par, old, old_lines, std::min<uint16_t>(k, static_cast<uint16_t>(lines - 1)), change);
  zemv_gmem_unlock(tx_globals()->scratch);
  return ok;
}

void txm_relayout(TX_EDIT* e, BOOLEAN resume) {
  if (!(e->state & TX_STATE_SUSPENDED)) {
    txm_suspend(e);
    resume = TRUE;
  }
  e->sel_anchor = e->sel_active = TX_POS{};
  for (uint32_t p = 0; txm_has_pars(e) && p < e->par_count; ++p) {
    txm_wrap_par(e, static_cast<uint16_t>(p), &e->pars_ptr[p].block, 0);
  }
  txm_set_origin(e, 0, 0);
  txm_set_h_origin(e, 0);
  txv_update_highlight(e, FALSE);
  e->hl_start = e->hl_end = TX_POS{};
  txc_update_edit_menu(e->win, nullptr, TRUE);
  if (resume) txm_resume(e);
}

}  // namespace zem
