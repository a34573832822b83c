// Stand-ins for the layers above the text model (word wrap, measuring, drawing, the caret) until they
// arrive. Edits lay every paragraph out as one line and draw nothing.
#include "textedit/paragraphs.h"
#include "textedit/scroll_values.h"
#include "textedit/view.h"

namespace zem {

// TODO: interim
BOOLEAN txm_wrap_par(TX_EDIT* e, uint16_t par, ZEM_GMEM*, uint16_t) {
  TX_PAR& entry = e->pars_ptr[par];
  if (entry.lines > 1) txm_set_total_lines(e, static_cast<uint16_t>(e->total_lines - (entry.lines - 1)));
  entry.lines = 1;
  return TRUE;
}

// TODO: interim
uint16_t txm_text_width(TX_EDIT* e, const char* text, int32_t n, uint16_t x0) {
  int32_t x = x0;
  for (int32_t i = 0; text && (n < 0 || i < n) && text[i]; ++i) x += e->avg_width;
  return static_cast<uint16_t>(x);
}

// TODO: interim
void txv_redraw_lines(TX_EDIT*, uint16_t, uint16_t, uint16_t) {}

// TODO: interim
void txv_scroll_lines_below(TX_EDIT*, uint16_t, uint16_t, int32_t, BOOLEAN) {}

// TODO: interim
void txv_update_highlight(TX_EDIT*, BOOLEAN) {}

// TODO: interim
void txv_hide_caret(TX_EDIT*) {}

// TODO: interim
void txv_show_caret(TX_EDIT*, BOOLEAN) {}

// TODO: interim
void txv_restore_tools() {}

}  // namespace zem
