// The view of an edit: measuring and wrapping its lines, drawing them with the highlight, the caret,
// and borrowing its window's drawing state for the length of one operation.
//
// A change of the text never draws while it is under way: the lines it touches are noted in the edit
// and drawn once every position the edit keeps has followed the change (txv_flush_redraw), so nothing
// is ever drawn against a half-changed line table.
#pragma once

#include <cstdint>

#include "textedit/edit_table.h"

namespace zem {

// What a change did to a paragraph's text, so that its re-wrap redraws exactly the lines that show
// other text: the old lines after `reliable_after` hold starts already moved with the text behind the
// change, and no text at or after `changed_through` (an offset into the new text) changed, only moved.
struct TextChange {
  uint32_t reliable_after;
  uint32_t changed_through;
};
constexpr TextChange kWholeChange{0xFFFFFFFFu, 0xFFFFFFFFu};

// Re-wraps paragraph par from line k, writes its line starts, updates the line total, pulls selection
// ends back into their lines and notes what changed for redrawing. FALSE when the line table cannot grow
// or the lines would pass the 16-bit total ("Size too big"); the lines written so far stay counted.
BOOLEAN txm_wrap_par(TX_EDIT* e, uint16_t par, ZEM_GMEM* block, uint16_t k,
                     const TextChange& change = kWholeChange);

// The pixel x reached after the first n characters of text begun at x0 (n below 0: up to a NUL).
uint16_t txm_text_width(TX_EDIT* e, const char* text, int32_t n, uint16_t x0);

// How many of the first n characters fit into *width pixels; *width becomes their width.
uint16_t txm_fit_chars(TX_EDIT* e, const char* text, int32_t n, uint16_t* width);

// The wrap width: the margin, or the view width less 2.
uint16_t txm_wrap_width(const TX_EDIT* e);

// Re-wraps every paragraph and puts origin, selection and highlight at the start; with resume (or when
// the edit was not suspended) the edit is resumed after.
void txm_relayout(TX_EDIT* e, BOOLEAN resume);

// Notes lines of one paragraph for redrawing, or everything from a line to the bottom of the view.
void txv_redraw_lines(TX_EDIT* e, uint16_t par, uint16_t line1, uint16_t line2);
void txv_redraw_below(TX_EDIT* e, uint16_t par, uint16_t line);
// Draws what was noted, unless a change of the text is still under way.
void txv_flush_redraw(TX_EDIT* e);

// The part of the view from the top of (par, line) down moves by n lines: for a change of the text this
// redraws it from there, so the window always shows the text as it now is.
void txv_scroll_lines_below(TX_EDIT* e, uint16_t par, uint16_t line, int32_t n, BOOLEAN flush);

// Shows the selection as the drawn highlight, or removes the highlight; redraws only what changed.
void txv_update_highlight(TX_EDIT* e, BOOLEAN show);
void txv_hide_caret(TX_EDIT* e);
void txv_show_caret(TX_EDIT* e, BOOLEAN autoscroll);

// Saves the window's tools, font and clip and applies the edit's; gives them back.
void txv_apply_tools(TX_EDIT* e);
void txv_restore_tools();

// The whole edit (only_update: the lines that the window's pending update meets).
void txv_draw(TX_EDIT* e, BOOLEAN only_update);
// The lines from (par1, line1) to (par2, line2), clipped to what is visible; 0xFFFF as par2 or line2
// means the end.
void txv_draw_range(TX_EDIT* e, uint16_t par1, uint16_t line1, uint16_t par2, uint16_t line2,
                    BOOLEAN only_update);
// Processes the window's pending update now.
void txv_flush_update(TX_EDIT* e);

// Window geometry: the baseline of a line, the window x of a pixel x within a line.
int32_t txv_baseline(const TX_EDIT* e, uint16_t par, uint16_t line);
int32_t txv_x(const TX_EDIT* e, int32_t x);

}  // namespace zem
