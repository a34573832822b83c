// What the text model calls in the layers above it: wrapping, measuring, drawing and the caret.
#pragma once

#include <cstdint>

#include "textedit/edit_table.h"

namespace zem {

// Re-wraps paragraph par from line k, writes its line starts, updates the line total, pulls selection
// ends back into their lines and redraws what changed. FALSE when the line table cannot grow.
BOOLEAN txm_wrap_par(TX_EDIT* e, uint16_t par, ZEM_GMEM* block, uint16_t k);

// The pixel x reached after the first n characters of text begun at x0.
uint16_t txm_text_width(TX_EDIT* e, const char* text, int32_t n, uint16_t x0);

void txv_redraw_lines(TX_EDIT* e, uint16_t par, uint16_t line1, uint16_t line2);
// Moves the part of the view from the top of (par, line) down by n lines (up for negative n).
void txv_scroll_lines_below(TX_EDIT* e, uint16_t par, uint16_t line, int32_t n, BOOLEAN flush);
// Shows the selection as the drawn highlight, or removes the highlight.
void txv_update_highlight(TX_EDIT* e, BOOLEAN show);
void txv_hide_caret(TX_EDIT* e);
void txv_show_caret(TX_EDIT* e, BOOLEAN autoscroll);
// Gives the window whose drawing state an edit borrowed its own tools, font and clip back.
void txv_restore_tools();

}  // namespace zem
