// The text of a text edit as the application reads it, through the exported line access.
#pragma once

#include <cstdint>
#include <string>

#include "zem/tx.h"

namespace zem::test {

// The text of paragraph par of edit, its lines joined.
inline std::string paragraph_text(TX_HANDLE edit, uint16_t par) {
  std::string text;
  zemv_tx_get_line(edit, par, TX_LINE_OPEN, 0, nullptr);
  for (uint16_t line = 0; line < zemv_tx_get_num_par_lines(edit, par); ++line) {
    uint16_t length = 0;
    const char* piece = zemv_tx_get_line(edit, par, TX_LINE_READ, line, &length);
    if (piece) text.append(piece, length);
  }
  zemv_tx_get_line(edit, par, TX_LINE_CLOSE, 0, nullptr);
  return text;
}

}  // namespace zem::test
