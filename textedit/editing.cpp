// Inserting, overtyping, deleting, joining and splitting inside the paragraph blocks.
#include "textedit/editing.h"

#include <algorithm>
#include <cstring>

#include "core/base/report.h"
#include "textedit/operations.h"
#include "textedit/paragraphs.h"
#include "textedit/positions.h"
#include "textedit/scroll_values.h"
#include "textedit/view.h"

namespace zem {
namespace {

// Changes the bytes of paragraph blocks and brings line starts, wrapping and kept positions back
// into step with them. The functions turn line and column into a byte offset first, because
// wrapping can change lines but not offsets, and turn the offset back into a position when they
// need one at the end. KeptPositions is set up before the text changes, told what moved, and
// restored after the wrap. txm_delete_sel orders the selection's ends and hands the range to the
// function for one paragraph or for several.
constexpr Unit kUnit{"vtxm"};
constexpr Report kSizeTooBigReport = kUnit.error(kSizeTooBig, 0);
constexpr Report kDeleteWithoutArray = kUnit.fatal(0x34FA92, 0);
constexpr Report kInsertWithoutArray = kUnit.fatal(0x34FA93, 0);
constexpr Report kInsertPastText = kUnit.fatal(0x34FA94, 0);
constexpr Report kOvertypeWithoutArray = kUnit.fatal(0x34FA95, 0);
constexpr Report kOvertypePastText = kUnit.fatal(0x34FA96, 0);
constexpr Report kJoinWithoutArray = kUnit.fatal(0x34FA8E, 0);
constexpr Report kJoinPastText = kUnit.fatal(0x34FA8F, 0);
constexpr Report kSplitWithoutArray = kUnit.fatal(0x34FA97, 0);

// As a column this stands for the paragraph's end; as the second line of a deletion it stands for
// everything to the end.
constexpr uint16_t kEnd = 0xFFFF;

uint16_t last_par(const TX_EDIT* e) { return static_cast<uint16_t>(e->par_count - 1); }

// The text offset of (line, col) in paragraph par: col 0xFFFF is the paragraph's end.
uint32_t offset_of(const TX_EDIT* e, uint16_t par, uint16_t line, uint16_t col) {
  // The sum is not held to the paragraph's length; callers clamp it or refuse it.
  if (col == kEnd) return txm_par_length(e, par);
  return txm_line_start(e, par, line) + col;
}

void clear_wrapped(ParBlock b) { b.set_header(static_cast<uint16_t>(b.header() & ~TX_PAR_WRAPPED)); }

}  // namespace

// The checks and the request for room come before any byte moves, so a refusal there leaves the
// paragraph as it was. A later refusal by the wrap is undone by hand.
BOOLEAN txm_insert_text(TX_EDIT* e, const char* bytes, int32_t n, TX_POS* pos, ZEM_GMEM* block) {
  if (!txm_has_pars(e)) return fail(kInsertWithoutArray);
  // Measuring stops at 65536, which is enough for the size checks below and keeps their sums far
  // from overflow.
  if (n < 0 || n >= 0xFFFF) n = static_cast<int32_t>(std::min<size_t>(std::strlen(bytes), 0x10000));
  const uint16_t par = std::min(pos->par, last_par(e));
  ParBlock b = par_block(*block);
  const int32_t length = b.length();
  if (e->limit) {
    if (length >= e->limit) return FALSE;
    // The limit shortens the insertion instead of refusing it: with a limit of 10 and 7 bytes
    // present, 5 new bytes become 3. A paragraph already at its limit takes none, without a
    // report.
    n = std::min(n, e->limit - length);
  }
  if (length + n > kMaxParText) return fail(kSizeTooBigReport);
  const uint16_t lines = e->pars_ptr[par].lines;
  const uint16_t line = std::min<uint16_t>(pos->line, static_cast<uint16_t>(lines - 1));
  // A line that starts at 20 and column 3 give offset 23. An offset equal to the length is allowed
  // and appends.
  const uint32_t o = pos->col == kEnd ? static_cast<uint32_t>(length) : b.line_start(lines, line) + pos->col;
  if (o > static_cast<uint32_t>(length)) return fail(kInsertPastText);
  if (!txm_ensure_room(e, par, block, length + n)) return FALSE;
  KeptPositions kept(e);
  // Making room may replace the block, so the text is reached through the handle again.
  b = par_block(*block);
  // The tail has to move before the new bytes are written over its place. With length 10, offset 4
  // and 3 new bytes, bytes 4 to 9 go to 7 to 12 and the gap is 4 to 6.
  txm_move_bytes(b.text() + o + n, b.text() + o, length - static_cast<int32_t>(o));
  std::memcpy(b.text() + o, bytes, static_cast<size_t>(n));
  b.set_length(static_cast<uint16_t>(length + n));
  // Lines below the insertion now start n bytes later; the line itself keeps its start. The wrap
  // is given a table that fits the new text.
  for (uint32_t k = line + 1u; k < lines; ++k) b.set_line_start(k, b.line_start(lines, k) + n);
  kept.text_inserted(par, o, static_cast<uint32_t>(n));
  const BOOLEAN wrapped = txm_wrap_par(e, par, block, line, TextChange{line, o + static_cast<uint32_t>(n)});
  if (!wrapped) {
    // The lines it needs cannot be had: the text goes out again, so the paragraph is as it was.
    b = par_block(*block);
    txm_move_bytes(b.text() + o, b.text() + o + n, length - static_cast<int32_t>(o));
    b.set_length(static_cast<uint16_t>(length));
    kept.range_removed(par, o, par, o + static_cast<uint32_t>(n));
    // The whole paragraph is wrapped again from its first line, since the failed wrap may have
    // changed line starts.
    txm_wrap_par(e, par, block, 0);
    kept.restore();
    return FALSE;
  }
  kept.restore();
  pos->par = par;
  // The caret may now belong to another line, so its position is worked out from the offset behind
  // the new bytes.
  txm_offset_to_pos(e, e->pars_ptr[par].lines, *block, o + n, pos);
  return TRUE;
}

BOOLEAN txm_overtype(TX_EDIT* e, char byte, TX_POS* pos, ZEM_GMEM* block) {
  if (!txm_has_pars(e)) return fail(kOvertypeWithoutArray);
  const uint16_t par = std::min(pos->par, last_par(e));
  ParBlock b = par_block(*block);
  const uint32_t length = b.length();
  const uint16_t lines = e->pars_ptr[par].lines;
  const uint16_t line = std::min<uint16_t>(pos->line, static_cast<uint16_t>(lines - 1));
  const uint32_t o = pos->col == kEnd ? length : b.line_start(lines, line) + pos->col;
  if (o > length) return fail(kOvertypePastText);
  // With a limit of 10, the byte at offset 9 of a full paragraph can be replaced, but nothing can
  // be put at offset 10.
  if (e->limit && o >= e->limit) return FALSE;
  // There is no byte to replace at the end, so this becomes an insertion with its checks for size
  // and room.
  if (o == length) return txm_insert_text(e, &byte, 1, pos, block);
  KeptPositions kept(e);
  b.text()[o] = static_cast<uint8_t>(byte);
  // An insertion of zero bytes: the text changes at o, but no position behind it has to shift.
  kept.text_inserted(par, o, 0);
  // The length is the same, but the new byte can have another width and so move the line breaks.
  txm_wrap_par(e, par, block, line, TextChange{line, o + 1});
  kept.restore();
  pos->par = par;
  txm_offset_to_pos(e, e->pars_ptr[par].lines, *block, o + 1, pos);
  return TRUE;
}

BOOLEAN txm_delete_in_par(TX_EDIT* e, uint16_t par, uint16_t line1, uint16_t col1, uint16_t line2,
                          uint16_t col2) {
  if (!txm_has_pars(e)) return fail(kDeleteWithoutArray);
  if (par >= e->par_count) return FALSE;
  const uint16_t lines = e->pars_ptr[par].lines;
  if (line2 == kEnd) {
    // One past the last line: the clamp below holds the offset to the paragraph's length, and no
    // line is left below whose start would need shifting.
    line2 = lines;
    col2 = 0;
  }
  line1 = std::min<uint16_t>(line1, static_cast<uint16_t>(lines - 1));
  ParBlock b = par_block(e->pars_ptr[par].block);
  const uint32_t length = b.length();
  uint32_t o1 = std::min<uint32_t>(b.line_start(lines, line1) + col1, length);
  uint32_t o2 = std::min<uint32_t>(b.line_start(lines, line2) + col2, length);
  // The range may come in either order and may reach past the text; after this o1 <= o2 <= length.
  if (o2 < o1) std::swap(o1, o2);
  const uint32_t d = o2 - o1;
  KeptPositions kept(e);
  // The line table keeps the old starts of the lines below, shifted, for the redraw to compare.
  if (line2 < lines) {
    for (uint32_t k = line2 + 1u; k < lines; ++k) b.set_line_start(k, b.line_start(lines, k) - d);
    // The old start of line2 lies at or before o2, so shifting it could put it before the cut.
    // With o1 10, o2 25 and a start of 20, it would become 5; it is set to 11 instead.
    if (line1 != line2) b.set_line_start(line2, o1 + 1);
  }
  txm_move_bytes(b.text() + o1, b.text() + o2, static_cast<int32_t>(length - o2));
  b.set_length(static_cast<uint16_t>(length - d));
  clear_wrapped(b);
  kept.range_removed(par, o1, par, o2);
  // Wrapping starts one line above the cut, because a shortened line may let its first word fit on
  // the line before.
  const BOOLEAN wrapped =
      txm_wrap_par(e, par, &e->pars_ptr[par].block, line1 ? line1 - 1 : 0, TextChange{line2, o1});
  kept.restore();
  if (!wrapped) return FALSE;
  e->sel_anchor.par = par;
  txm_offset_to_pos(e, e->pars_ptr[par].lines, e->pars_ptr[par].block, o1, &e->sel_anchor);
  e->sel_active = e->sel_anchor;
  return TRUE;
}

// Appends what follows the range in par2 to what precedes it in par1, then removes the entries
// after par1 up to par2. A range inside one paragraph is refused, as it belongs to
// txm_delete_in_par.
BOOLEAN txm_join_delete(TX_EDIT* e, uint16_t par1, uint16_t line1, uint16_t col1, uint16_t par2,
                        uint16_t line2, uint16_t col2) {
  if (!txm_has_pars(e)) return fail(kJoinWithoutArray);
  if (par1 >= par2 || par2 >= e->par_count) return FALSE;
  const uint32_t length1 = txm_par_length(e, par1);
  const uint32_t length2 = txm_par_length(e, par2);
  const uint32_t o1 = std::min<uint32_t>(offset_of(e, par1, line1, col1), length1);
  // A line past the last one means the end of par2, which leaves no tail to append.
  const uint32_t o2 = line2 >= e->pars_ptr[par2].lines ? length2 : offset_of(e, par2, line2, col2);
  if (o2 > length2) return fail(kJoinPastText);
  const uint32_t tail = length2 - o2;
  // With o1 40 and 10 of 50 bytes cut from par2, the tail is 40 and the joined text 80 bytes.
  const int32_t joined = static_cast<int32_t>(o1 + tail);
  if (joined > kMaxParText) return fail(kSizeTooBigReport);
  // Room first: when it cannot be had, nothing has changed yet.
  if (!txm_ensure_room(e, par1, &e->pars_ptr[par1].block, joined)) return FALSE;
  KeptPositions kept(e);
  ParBlock b1 = par_block(e->pars_ptr[par1].block);
  const ParBlock b2 = par_block(e->pars_ptr[par2].block);
  // The tail must be copied out before the loop below removes the entry of par2.
  txm_move_bytes(b1.text() + o1, b2.text() + o2, static_cast<int32_t>(tail));
  b1.set_length(static_cast<uint16_t>(joined));
  clear_wrapped(b1);
  // From the last down, so that a removal does not shift the entries still to go: for 2 and 5
  // these are 5, 4 and 3.
  for (uint16_t p = par2; p > par1; --p) txm_remove_par_entry(e, p);
  kept.range_removed(par1, o1, par2, o2);
  const uint16_t from = std::min<uint16_t>(line1, static_cast<uint16_t>(e->pars_ptr[par1].lines - 1));
  const BOOLEAN wrapped = txm_wrap_par(e, par1, &e->pars_ptr[par1].block, from);
  kept.restore();
  e->sel_anchor.par = par1;
  txm_offset_to_pos(e, e->pars_ptr[par1].lines, e->pars_ptr[par1].block, o1, &e->sel_anchor);
  // Both ends go to the join, so that no text is left selected unseen.
  e->sel_active = e->sel_anchor;
  return wrapped;
}

BOOLEAN txm_split(TX_EDIT* e, TX_POS* pos, ZEM_GMEM* block) {
  if (!txm_has_pars(e)) return fail(kSplitWithoutArray);
  (void)block;
  const uint16_t par = std::min(pos->par, last_par(e));
  const uint16_t lines = e->pars_ptr[par].lines;
  const uint16_t line = std::min<uint16_t>(pos->line, static_cast<uint16_t>(lines - 1));
  KeptPositions kept(e);
  // Inside the paragraph the tail moves to a new entry after it. At its very start an empty
  // paragraph is put before it instead, and the text stays in its block.
  if (line != 0 || pos->col != 0) {
    const uint32_t length = txm_par_length(e, par);
    const uint32_t o = std::min(offset_of(e, par, line, pos->col), length);
    // The tail is copied into its own paragraph before this one is cut, so a refused split keeps all.
    if (!txm_insert_par_entry(e, static_cast<uint16_t>(par + 1), nullptr, e->pars_ptr[par].block,
                              static_cast<int32_t>(o), static_cast<int32_t>(length - o))) {
      kept.restore();
      return FALSE;
    }
    // Taken after the insertion, which may have moved the paragraph array.
    TX_PAR& entry = e->pars_ptr[par];
    const uint16_t dropped = static_cast<uint16_t>(entry.lines - line - 1);
    if (dropped) {
      entry.lines = static_cast<uint16_t>(entry.lines - dropped);
      txm_set_total_lines(e, static_cast<uint16_t>(e->total_lines - dropped));
      txv_scroll_lines_below(e, par, static_cast<uint16_t>(line + 1), -static_cast<int32_t>(dropped), TRUE);
    }
    par_block(entry.block).set_length(static_cast<uint16_t>(o));
    if (line != 0) txm_wrap_par(e, par, &entry.block, line);
    txv_redraw_lines(e, par, line, line);
    kept.paragraph_split(par, o);
  } else {
    if (!txm_insert_par_entry(e, par, "", nullptr, 0, 0)) {
      kept.restore();
      return FALSE;
    }
    kept.paragraph_split(par, 0);
  }
  kept.restore();
  // In both branches the text behind the cut is now paragraph par + 1.
  e->sel_anchor = TX_POS{static_cast<uint16_t>(par + 1), 0, 0, 0};
  return TRUE;
}

BOOLEAN txm_delete_sel(TX_EDIT* e) {
  if (txm_pos_compare(e->sel_anchor, e->sel_active) == 0) return TRUE;
  // The highlight comes off while the selection still matches the text on the screen.
  txv_update_highlight(e, FALSE);
  const bool anchor_first = txm_pos_compare(e->sel_anchor, e->sel_active) <= 0;
  const TX_POS start = anchor_first ? e->sel_anchor : e->sel_active;
  const TX_POS end = anchor_first ? e->sel_active : e->sel_anchor;
  // Ends more than 5 lines apart suspend the edit for the deletion. An edit that is already
  // suspended is left so, and resuming it stays with whoever suspended it.
  const bool suspend =
      !(e->state & TX_STATE_SUSPENDED) && txm_line_distance(e, start.par, start.line, end.par, end.line) > 5;
  if (suspend) txm_suspend(e);
  // Both ends leave the range before its text goes, so neither points into deleted text meanwhile.
  e->sel_anchor = e->sel_active = start;
  const BOOLEAN ok = start.par == end.par
                         ? txm_delete_in_par(e, start.par, start.line, start.col, end.line, end.col)
                         : txm_join_delete(e, start.par, start.line, start.col, end.par, end.line, end.col);
  // The caret stands where the text was taken out, whatever the step left in the active end.
  e->sel_active = e->sel_anchor;
  if (ok) txv_show_pos(e, &e->sel_anchor);
  // Resumed after a failed deletion too, or the edit would stay held back.
  if (suspend) txm_resume(e);
  return ok;
}

}  // namespace zem
