// Changing the text at a position or over a range: inserting, overtyping, deleting inside a paragraph,
// deleting across paragraphs (which joins the first and the last) and splitting a paragraph. Each
// either changes the text whole or, when it fails, leaves every byte that was there.
#pragma once

#include <cstdint>

#include "textedit/edit_table.h"

namespace zem {

// Inserts n bytes (n of 65535 or more: up to the NUL) at pos in pos's paragraph, whose block is given,
// within the edit's limit; pos moves behind them. FALSE when the paragraph is full or the text does not
// fit.
BOOLEAN txm_insert_text(TX_EDIT* e, const char* bytes, int32_t n, TX_POS* pos, ZEM_GMEM* block);

// Replaces the byte at pos (at the paragraph's end: appends it); pos moves behind it.
BOOLEAN txm_overtype(TX_EDIT* e, char byte, TX_POS* pos, ZEM_GMEM* block);

// Deletes from (line1, col1) to (line2, col2) of paragraph par; line2 0xFFFF means to its end. Both
// selection ends go to the start of the deleted range.
BOOLEAN txm_delete_in_par(TX_EDIT* e, uint16_t par, uint16_t line1, uint16_t col1, uint16_t line2,
                          uint16_t col2);

// Deletes from a position of par1 to a position of a later par2 and joins what is left of par2 to par1.
// The anchor goes to the join.
BOOLEAN txm_join_delete(TX_EDIT* e, uint16_t par1, uint16_t line1, uint16_t col1, uint16_t par2,
                        uint16_t line2, uint16_t col2);

// Deletes the selected text; both selection ends go to where it began.
BOOLEAN txm_delete_sel(TX_EDIT* e);

// Ends the paragraph at pos and makes the rest a new paragraph after it; the anchor goes to its start.
BOOLEAN txm_split(TX_EDIT* e, TX_POS* pos, ZEM_GMEM* block);

}  // namespace zem
