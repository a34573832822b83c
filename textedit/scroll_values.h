// The three values that an edit reports to its application's scroll callback: the first visible line,
// the total number of lines and the horizontal origin.
#pragma once

#include <cstdint>

#include "textedit/edit_table.h"

namespace zem {

// The global line index of (par2, line2) less that of (par1, line1).
int32_t txm_line_distance(const TX_EDIT* e, uint16_t par1, uint16_t line1, uint16_t par2, uint16_t line2);

// Each stores its value when it differs and, unless the edit is suspended, reports it.
void txm_set_total_lines(TX_EDIT* e, uint16_t n);
void txm_set_origin(TX_EDIT* e, uint16_t par, uint16_t line);
void txm_set_h_origin(TX_EDIT* e, uint16_t h);

// Calls the scroll callback with the flagged values (-1 for the others), inside an error frame of the
// edit's window and with the window's own drawing state.
void txm_report_scroll(TX_EDIT* e, BOOLEAN first, BOOLEAN total, BOOLEAN h);

}  // namespace zem
