// The kept positions of an edit and how they follow its text.
#include "textedit/positions.h"

#include <algorithm>

#include "textedit/paragraphs.h"
#include "textedit/scroll_values.h"
#include "textedit/view.h"

namespace zem {
namespace {

// Turns an edit's kept positions into paragraph and offset pairs, shifts those as the text
// changes, and turns them back into lines and columns. The constructor takes the places before the
// change, the caller then names each change in the order it was made, and restore() writes the
// result once the new lines are laid out. Indexes 0 to 3 are the positions that position() finds;
// index 4, the origin, has no TX_POS there and must not be passed to it.
constexpr int kOrigin = 4;

TX_POS* position(TX_EDIT* e, int i) {
  TX_POS* positions[] = {&e->sel_anchor, &e->sel_active, &e->hl_start, &e->hl_end};
  return positions[i];
}

}  // namespace

int txm_pos_compare(const TX_POS& a, const TX_POS& b) {
  if (a.par != b.par) return a.par < b.par ? -1 : 1;
  if (a.line != b.line) return a.line < b.line ? -1 : 1;
  if (a.col != b.col) return a.col < b.col ? -1 : 1;
  return 0;
}

void txm_pos_set_x(TX_EDIT* e, TX_POS* pos) {
  if (!txm_has_pars(e)) {
    pos->x = 0;
    return;
  }
  const LineText t = txm_line_text(e, pos->par, pos->line);
  pos->x = static_cast<int16_t>(txm_text_width(e, t.text, std::min(pos->col, t.length), 0));
}

KeptPositions::KeptPositions(TX_EDIT* e) : e_(e) {
  ++tx_globals()->kept_depth;
  org_par_ = e->org_par;
  org_line_ = e->org_line;
  had_pars_ = txm_has_pars(e) && e->par_count > 0;
  for (int i = 0; i < kCount; ++i) {
    const uint16_t par = i == kOrigin ? e->org_par : position(e, i)->par;
    const uint16_t line = i == kOrigin ? e->org_line : position(e, i)->line;
    const uint16_t col = i == kOrigin ? 0 : position(e, i)->col;
    // A line that starts at 20 with column 5 gives offset 25, which holds however the paragraph is
    // wrapped later.
    const int64_t offset =
        std::min<int64_t>(int64_t{txm_line_start(e, par, line)} + col, txm_par_length(e, par));
    places_[i] = Place{par, offset, false};
  }
}

void KeptPositions::paragraph_inserted(uint16_t index) {
  if (!had_pars_) return;
  for (int i = 0; i < kCount; ++i) {
    Place& p = places_[i];
    const bool at_par_top = p.par == index && p.offset == 0;
    // With an insert before paragraph 2, a caret at the top of paragraph 2 moves to 3 with its
    // text, while an origin there stays at 2.
    if (p.par > index || (p.par == index && !(i == kOrigin && at_par_top))) ++p.par;
  }
}

void KeptPositions::paragraph_removed(uint16_t par) {
  for (Place& p : places_) {
    if (p.par > par) {
      --p.par;
    } else if (p.par == par) {
      // The place falls to the start of the paragraph that takes over the index. When the last
      // paragraph went, write_back() finds the index past the end and uses the end of the text.
      p = Place{par, 0, true};
    }
  }
}

void KeptPositions::range_removed(uint16_t par1, uint32_t offset1, uint16_t par2, uint32_t offset2) {
  for (Place& p : places_) {
    const bool after_start = p.par > par1 || (p.par == par1 && p.offset > offset1);
    const bool before_end = p.par < par2 || (p.par == par2 && p.offset < offset2);
    if (p.par > par2) {
      p.par -= par2 - par1;
    } else if (!after_start) {
      p.moved |= p.par == par1;
    } else if (before_end) {
      p = Place{par1, offset1, true};
    } else {
      // Removing (1, 5) to (3, 2) takes a place at (3, 6) to (1, 9): the 5 bytes before the cut
      // plus 4 after it.
      p = Place{par1, offset1 + (p.offset - offset2), true};
    }
  }
}

void KeptPositions::text_inserted(uint16_t par, uint32_t offset, uint32_t n) {
  for (Place& p : places_) {
    if (p.par != par) continue;
    // A place exactly at the insertion point stays before the new text: 3 bytes put in at 4 leave
    // 4 alone and take 5 to 8.
    if (p.offset > offset) p.offset += n;
    p.moved = true;
  }
}

void KeptPositions::paragraph_split(uint16_t par, uint32_t offset) {
  for (Place& p : places_) {
    if (p.par > par) {
      ++p.par;
    } else if (p.par == par) {
      if (p.offset >= offset) p = Place{par + 1, p.offset - offset, true};
      p.moved = true;
    }
  }
}

KeptPositions::~KeptPositions() {
  if (e_) --tx_globals()->kept_depth;
}

void KeptPositions::restore() {
  if (!e_) return;
  --tx_globals()->kept_depth;
  TX_EDIT* e = e_;
  write_back();
  // Clearing e_ tells the destructor that kept_depth has already been lowered.
  e_ = nullptr;
  // A first visible line that now shows other text moves every visible line.
  if (e->org_par != org_par_ || e->org_line != org_line_) txv_redraw_below(e, e->org_par, e->org_line);
  txv_flush_redraw(e);
}

void KeptPositions::write_back() {
  for (int i = 0; i < kCount; ++i) {
    const Place& p = places_[i];
    TX_POS* kept = i == kOrigin ? nullptr : position(e_, i);
    TX_POS r{};
    if (txm_has_pars(e_)) {
      const bool past_end = p.par >= e_->par_count;
      const uint16_t par = past_end ? static_cast<uint16_t>(e_->par_count - 1) : static_cast<uint16_t>(p.par);
      const TX_PAR& entry = e_->pars_ptr[par];
      const uint16_t length = txm_par_length(e_, par);
      r.par = par;
      if (!p.moved && !past_end && kept) {
        // The paragraph's text is as it was: keep line and column, bounded to the paragraph's lines.
        r = *kept;
        r.par = par;
        if (r.line >= entry.lines) {
          r.line = static_cast<uint16_t>(entry.lines - 1);
          r.col = 0xFFFF;
        }
        const uint16_t chars = txm_line_char_count(e_, par, r.line);
        if (r.col > chars) {
          r.col = chars;
          txm_pos_set_x(e_, &r);
        }
      } else if (!p.moved && !past_end) {
        r.line = std::min<uint16_t>(e_->org_line, static_cast<uint16_t>(entry.lines - 1));
      } else {
        const int64_t offset = past_end ? length : std::min<int64_t>(p.offset, length);
        txm_offset_to_pos(e_, entry.lines, entry.block, static_cast<uint32_t>(offset), &r);
      }
    }
    if (kept) {
      *kept = r;
    } else {
      // The origin comes last in the loop, so a scroll callback that this sets off finds the other
      // four positions already written.
      txm_set_origin(e_, r.par, r.line);
    }
  }
}

}  // namespace zem
