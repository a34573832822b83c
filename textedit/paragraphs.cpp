// Paragraph blocks, the paragraph array, adding and removing paragraphs, and line access.
#include "textedit/paragraphs.h"

#include <algorithm>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "textedit/editing.h"
#include "textedit/positions.h"
#include "textedit/scroll_values.h"
#include "textedit/view.h"

namespace zem {
namespace {

// Keeps each paragraph in one memory block, with text growing from the front and a table of line
// starts growing back from the end. An array of TX_PAR entries pairs each block with its line
// count, and the edit holds the paragraph and line totals, which must change together with the
// array. New text gets its block first, enters the array as one line and is then wrapped, which
// fills the table through txm_set_line_start. Growth can replace a block's handle, so handles
// travel by address and the array entry, the globals' open block and the caller's copy are updated
// together.
constexpr Unit kUnit{"vtxm"};
constexpr Report kSizeTooBigReport = kUnit.error(kSizeTooBig, 0);
constexpr Report kNoBlockMemory = kUnit.error(kNoGlobalMemory, 0);
constexpr Report kBlockTooLarge = kUnit.error(0x640000, 0);
constexpr Report kArrayPointerWithoutArray = kUnit.fatal(0x34FA66, 0);
constexpr Report kArrayNotLocked = kUnit.fatal(0x34FA67, 0);
constexpr Report kOldBlockNotInArray = kUnit.fatal(0x34FA69, 0);
constexpr Report kGrowWithoutArray = kUnit.fatal(0x34FA6A, 0);
constexpr Report kNonZeroFirstStart = kUnit.fatal(0x34FA6D, 0);
constexpr Report kNoRoomAfterGrowth = kUnit.fatal(0x34FA6E, 0);
constexpr Report kFreeNullEdit = kUnit.fatal(0x34FA6F, 0);
constexpr Report kFreeWrongMagic = kUnit.fatal(0x34FA70, 0);
constexpr Report kRoomWithoutArray = kUnit.fatal(0x34FA72, 0);
constexpr Report kInsertNullEdit = kUnit.fatal(0x34FA75, 0);
constexpr Report kLineAccessNullEdit = kUnit.fatal(0x34FA82, 0);
constexpr Report kNoBlockOpen = kUnit.fatal(0x34FA83, 0);
constexpr Report kUnknownMode = kUnit.fatal(0x34FA84, 0);
constexpr Report kOffsetPastText = kUnit.fatal(0x34FA8D, 0);

constexpr uint16_t kNewHeader = TX_PAR_HEADER | TX_PAR_WRAPPED;

// Counts from the real size of the array's memory, so spare entries left by an earlier growth are
// used up before the next one.
int32_t array_capacity(const TX_EDIT* e) {
  return static_cast<int32_t>(zemv_gmem_get_size(e->pars) / static_cast<int32_t>(sizeof(TX_PAR)));
}

// Keeps the application's open paragraph when its block moves.
void block_moved(ZEM_GMEM from, ZEM_GMEM to) {
  TX_GLOBALS* g = tx_globals();
  // The globals hold at most one open block, and only a move of that one matters; its old address
  // is stale, so it is locked again.
  if (g->line_block != from) return;
  g->line_block = to;
  g->line_ptr = static_cast<uint8_t*>(zemv_gmem_lock(to));
}

bool selection_empty(const TX_EDIT* e) { return txm_pos_compare(e->sel_anchor, e->sel_active) == 0; }

}  // namespace

uint16_t ParBlock::read16(int at) const {
  uint16_t v;
  std::memcpy(&v, p + at, sizeof v);
  return v;
}

void ParBlock::write16(int at, uint16_t v) { std::memcpy(p + at, &v, sizeof v); }

uint32_t ParBlock::line_start(uint16_t lines, uint32_t k) const {
  if (k == 0) return 0;
  if (k >= lines) return length();
  uint32_t v;
  std::memcpy(&v, p + kParHeaderBytes + capacity() - size_t{4} * k, sizeof v);
  // Limits a stored start to the text, so a start left from longer text cannot point beyond it.
  return std::min<uint32_t>(v, length());
}

// Checks nothing: k must be at least 1, since 0 would write past the capacity, and the slot must
// not overlap the text. txm_set_line_start sees to both.
void ParBlock::set_line_start(uint32_t k, uint32_t start) {
  std::memcpy(p + kParHeaderBytes + capacity() - size_t{4} * k, &start, sizeof start);
}

ParBlock par_block(ZEM_GMEM block) { return ParBlock{static_cast<uint8_t*>(zemv_gmem_lock(block))}; }

// The ranges may overlap, as when array entries shift by one. A count of 0 or less does nothing,
// which covers a shift with no entries behind it.
void txm_move_bytes(void* dst, const void* src, int32_t n) {
  if (n > 0) std::memmove(dst, src, static_cast<size_t>(n));
}

ZEM_GMEM txm_create_block(const char* text, int32_t n) {
  if (!text) n = 0;
  if (n < 0 || n > kMaxParText) {
    report(kSizeTooBigReport);
    return nullptr;
  }
  // Adds 6 and rounds up to a multiple of 4: 5 characters give 12, and the allocation of 28 leaves
  // 16 spare bytes for early growth or line starts.
  const int32_t used = (n + 9) & ~3;
  ZEM_GMEM block = zemv_gmem_alloc(used + 16);
  if (!block) {
    report(kNoBlockMemory);
    return nullptr;
  }
  ParBlock b = par_block(block);
  // Only the used part is cleared. The table area stays unset, which is harmless while the entry
  // counts one line, because no stored start is read then.
  std::memset(b.p, 0, static_cast<size_t>(used));
  if (n > 0) std::memcpy(b.text(), text, static_cast<size_t>(n));
  b.set_header(kNewHeader);
  b.set_length(static_cast<uint16_t>(n));
  // Taken from the size actually allocated, so any extra the allocator gave is usable.
  b.set_capacity(static_cast<uint16_t>(zemv_gmem_get_size(block) - kParHeaderBytes));
  return block;
}

void txm_free_block(ZEM_GMEM block) {
  TX_GLOBALS* g = tx_globals();
  // Forgets an open block before it is freed, so that a later open or close does not unlock a dead
  // handle. line_open stays set, so reads go on working.
  if (block && g->line_block == block) {
    g->line_block = nullptr;
    g->line_ptr = nullptr;
  }
  zemv_gmem_free(block);
}

BOOLEAN txm_has_pars(const TX_EDIT* e) { return e && e->pars_ptr && e->par_count > 0 ? TRUE : FALSE; }

BOOLEAN txm_lines_fit(const TX_EDIT* e, int32_t n) {
  // The sum is formed in 32 bits before anything is stored, so it cannot wrap as the 16-bit total
  // would.
  return e->total_lines + n <= kMaxTotalLines ? TRUE : fail(kSizeTooBigReport);
}

// Makes room for n entries in total without changing par_count. Growth can move the array, so
// pointers and references to entries taken before the call must not be used after it.
BOOLEAN txm_ensure_pars(TX_EDIT* e, int32_t n) {
  if (n > kMaxPars) return fail(kSizeTooBigReport);
  if (!e->pars) {
    if (e->pars_ptr) return fail(kArrayPointerWithoutArray);
    e->pars = zemv_gmem_alloc(byte_count(static_cast<size_t>(n), sizeof(TX_PAR)));
    if (!e->pars) return fail(kNoBlockMemory);
  } else if (array_capacity(e) < n) {
    // A tenth extra, between 10 and 500, keeps single insertions from reallocating each time: 51
    // entries ask for 61, and 2000 for 2200.
    int32_t step = std::clamp(n / 10, 10, 500);
    if (n + step > kMaxPars) step = kMaxPars - n;
    ZEM_GMEM grown = nullptr;
    for (;;) {
      grown = zemv_gmem_realloc(
          e->pars, byte_count(static_cast<size_t>(n) + static_cast<size_t>(step), sizeof(TX_PAR)));
      if (grown || step == 0) break;
      // Halves the extra until it is 0, so the last attempt asks for exactly n. If that fails too,
      // the edit still has its old array.
      step /= 2;
    }
    if (!grown) return fail(kNoBlockMemory);
    e->pars = grown;
    e->pars_ptr = nullptr;
  }
  if (!e->pars_ptr) {
    e->pars_ptr = static_cast<TX_PAR*>(zemv_gmem_lock(e->pars));
    if (!e->pars_ptr) return fail(kArrayNotLocked);
  }
  return TRUE;
}

ZEM_GMEM txm_par_block(const TX_EDIT* e, uint16_t par) {
  if (!txm_has_pars(e)) return nullptr;
  // A number past the end gives the last paragraph's block.
  return e->pars_ptr[std::min<uint32_t>(par, e->par_count - 1u)].block;
}

// new_length is the whole text length wanted, not the increase. With capacity 30, 3 lines and a
// length of 27, the table takes 8 and 5 bytes are lacking, so the block grows by at least that.
// *block may be a different handle afterwards.
BOOLEAN txm_ensure_room(TX_EDIT* e, uint16_t par, ZEM_GMEM* block, int32_t new_length) {
  if (!txm_has_pars(e) || !*block) return fail(kRoomWithoutArray);
  const ParBlock b = par_block(*block);
  const int32_t lines = e->pars_ptr[std::min<uint32_t>(par, e->par_count - 1u)].lines;
  const int32_t free_room = b.capacity() - 4 * (lines - 1) - new_length;
  if (free_room >= 0) return TRUE;
  return txm_grow_block(e, par, block, -free_room);
}

BOOLEAN txm_grow_block(TX_EDIT* e, uint16_t par, ZEM_GMEM* block, int32_t shortfall) {
  if (!txm_has_pars(e) || !*block) return fail(kGrowWithoutArray);
  const int32_t old_capacity = par_block(*block).capacity();
  // Adds 16 to 19 bytes beyond the shortfall, so that the next few characters need no new growth:
  // a shortfall of 5 adds 24.
  const int32_t size = old_capacity + ((shortfall + 19) & ~3) + kParHeaderBytes;
  if (size >= 0x7FFF) return fail(kBlockTooLarge);
  // The line count is that of the entry which holds the block.
  TX_PAR* entry = nullptr;
  // Searches by handle rather than trusting par, and does so while *block still is the handle in
  // the array.
  for (uint32_t i = 0; i < e->par_count && !entry; ++i) {
    if (e->pars_ptr[i].block == *block) entry = &e->pars_ptr[i];
  }
  (void)par;
  const uint16_t lines = entry ? entry->lines : 1;
  ZEM_GMEM grown = zemv_gmem_realloc(*block, size);
  if (!grown) return fail(kNoBlockMemory);
  if (grown != *block) {
    if (entry) {
      entry->block = grown;
    } else {
      report(kOldBlockNotInArray);
    }
    block_moved(*block, grown);
    *block = grown;
  }
  ParBlock b = par_block(grown);
  const int32_t new_capacity = size - kParHeaderBytes;
  b.set_capacity(static_cast<uint16_t>(new_capacity));
  if (lines > 1) {
    const int32_t table = 4 * (lines - 1);
    // Starts are found from the end of the capacity, so the table must follow that end. Growing
    // from 30 to 54 with 3 lines moves 8 bytes from offset 22 to 46.
    txm_move_bytes(b.p + kParHeaderBytes + new_capacity - table, b.p + kParHeaderBytes + old_capacity - table,
                   table);
  }
  return TRUE;
}

// Starts have to be written in rising line order, with the entry's line count covering those
// already there, because growth carries over only that many. txm_wrap_par does this by raising the
// count after each call.
BOOLEAN txm_set_line_start(TX_EDIT* e, uint16_t par, ZEM_GMEM* block, uint16_t line, uint32_t start) {
  if (line == 0) return start == 0 ? TRUE : fail(kNonZeroFirstStart);
  ParBlock b = par_block(*block);
  const int32_t room = b.capacity() - 4 * static_cast<int32_t>(line) - b.length();
  if (room < 0) {
    if (!txm_grow_block(e, par, block, -room)) return FALSE;
    // Growth may have moved the block, so the old pointer cannot be used.
    b = par_block(*block);
    if (b.capacity() - 4 * static_cast<int32_t>(line) - b.length() < 0) return fail(kNoRoomAfterGrowth);
  }
  b.set_line_start(line, start);
  return TRUE;
}

// A given text wins over src; without one, n bytes are copied from src at src_offset. Selection
// and origin are not adjusted here, which is the job of txm_insert_par. FALSE does not prove that
// nothing was inserted: if wrapping fails other than by overflowing the total, the paragraph
// stays.
BOOLEAN txm_insert_par_entry(TX_EDIT* e, uint16_t index, const char* text, ZEM_GMEM src, int32_t src_offset,
                             int32_t n) {
  if (!e) return fail(kInsertNullEdit);
  if ((e->attrib & TX_ATTR_SINGLE_PAR) && e->par_count >= 1) return FALSE;
  // The counts are 16-bit: a paragraph that they could not count is refused.
  if (e->par_count >= kMaxPars) return fail(kSizeTooBigReport);
  if (!txm_lines_fit(e, 1)) return FALSE;
  if (!text && src) text = reinterpret_cast<const char*>(par_block(src).text() + src_offset);
  // Made before the array is touched, so a failure up to here leaves the edit as it was.
  ZEM_GMEM block = txm_create_block(text, n);
  if (!block) return FALSE;
  if (!txm_ensure_pars(e, e->par_count + 1)) {
    txm_free_block(block);
    return FALSE;
  }
  index = std::min(index, e->par_count);
  if (index < e->par_count) txv_scroll_lines_below(e, index, 0, 1, TRUE);
  txm_move_bytes(&e->pars_ptr[index + 1], &e->pars_ptr[index],
                 static_cast<int32_t>((e->par_count - index) * sizeof(TX_PAR)));
  // Entered as one line, with both counts raised, before wrapping: txm_wrap_par refuses a
  // paragraph outside the count and replaces this one line in the total by the real number.
  e->pars_ptr[index] = TX_PAR{1, block};
  ++e->par_count;
  txm_set_total_lines(e, static_cast<uint16_t>(e->total_lines + 1));
  if (txm_wrap_par(e, index, &e->pars_ptr[index].block, 0)) return TRUE;
  // A paragraph whose lines the 16-bit total cannot count is refused whole.
  if (tx_globals()->wrap_overflow) txm_remove_par_entry(e, index);
  return FALSE;
}

BOOLEAN txm_insert_par(TX_EDIT* e, uint16_t index, const char* text, ZEM_GMEM src, int32_t src_offset,
                       int32_t n) {
  if (!e) return fail(kInsertNullEdit);
  KeptPositions kept(e);
  const uint16_t at = std::min(index, e->par_count);
  const uint16_t count = e->par_count;
  const BOOLEAN ok = txm_insert_par_entry(e, index, text, src, src_offset, n);
  // Compares the counts instead of using ok, since a failed wrap can still leave the new paragraph
  // in place and positions must then shift.
  if (e->par_count != count) kept.paragraph_inserted(at);
  kept.restore();
  return ok;
}

BOOLEAN txm_add_par(TX_EDIT* e, uint16_t index, const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  // Checked before the length is narrowed to 32 bits; a null text adds an empty paragraph.
  if (n > static_cast<size_t>(kMaxParText)) return fail(kSizeTooBigReport);
  return txm_insert_par(e, index, text ? text : "", nullptr, 0, static_cast<int32_t>(n));
}

BOOLEAN txm_append(TX_EDIT* e, uint16_t par, const char* text) {
  // An edit without paragraphs has none to append to.
  if (!txm_has_pars(e) || !text) return FALSE;
  // A paragraph number past the end means the last one. Line and column are set to 65535 in place
  // of the real end of the text.
  TX_POS pos{std::min<uint16_t>(par, static_cast<uint16_t>(e->par_count - 1)), 0xFFFF, 0xFFFF, 0};
  ZEM_GMEM block = txm_par_block(e, pos.par);
  const size_t n = std::strlen(text);
  if (n > static_cast<size_t>(kMaxParText)) return fail(kSizeTooBigReport);
  return txm_insert_text(e, text, static_cast<int32_t>(n), &pos, &block);
}

BOOLEAN txm_set_par(TX_EDIT* e, uint16_t par, const char* text) {
  if (!txm_has_pars(e) || par >= e->par_count || !text) return FALSE;
  if (!selection_empty(e)) txv_update_highlight(e, FALSE);
  size_t n = std::strlen(text);
  // A limit cuts the text silently, so with limit 10 a text of 25 keeps its first 10 characters; 0
  // means no limit. Cutting comes before the size check, so an overlong text can still pass.
  if (e->limit) n = std::min<size_t>(n, e->limit);
  if (n > static_cast<size_t>(kMaxParText)) return fail(kSizeTooBigReport);
  // The new text is made whole before the old one goes, so a failure keeps the old text.
  ZEM_GMEM block = txm_create_block(text, static_cast<int32_t>(n));
  if (!block) return FALSE;
  KeptPositions kept(e);
  TX_PAR& entry = e->pars_ptr[par];
  // Needs the old length, so it has to run before the old block is freed.
  kept.range_removed(par, 0, par, txm_par_length(e, par));
  txm_free_block(entry.block);
  const uint16_t old_lines = entry.lines;
  entry = TX_PAR{1, block};
  txm_set_total_lines(e, static_cast<uint16_t>(e->total_lines - old_lines + 1));
  // The paragraph's lines are all new, and those below follow its new count.
  txv_redraw_below(e, par, 0);
  const BOOLEAN ok = txm_wrap_par(e, par, &e->pars_ptr[par].block, 0);
  kept.restore();
  // Read after wrapping, so the caret lands at the end of the last new line. This replaces
  // whatever selection the kept positions restored.
  const uint16_t last = static_cast<uint16_t>(e->pars_ptr[par].lines - 1);
  e->sel_anchor = TX_POS{par, last, txm_line_char_count(e, par, last), 0};
  txm_pos_set_x(e, &e->sel_anchor);
  e->sel_active = e->sel_anchor;
  return ok;
}

// Requires par to be below par_count and leaves selection and origin alone. Besides
// txm_remove_par, txm_insert_par_entry uses it to take back a paragraph that overflowed.
void txm_remove_par_entry(TX_EDIT* e, uint16_t par) {
  // Saved first, because shifting the array overwrites this entry and the final scroll still needs
  // the count.
  const uint16_t lines = e->pars_ptr[par].lines;
  txm_set_total_lines(e, static_cast<uint16_t>(e->total_lines - lines));
  txm_free_block(e->pars_ptr[par].block);
  txm_move_bytes(&e->pars_ptr[par], &e->pars_ptr[par + 1],
                 static_cast<int32_t>((e->par_count - par - 1) * sizeof(TX_PAR)));
  --e->par_count;
  txv_scroll_lines_below(e, par, 0, -static_cast<int32_t>(lines), TRUE);
}

BOOLEAN txm_remove_par(TX_EDIT* e, uint16_t par) {
  if (!txm_has_pars(e) || par >= e->par_count) return fail(kSizeTooBigReport);
  KeptPositions kept(e);
  txm_remove_par_entry(e, par);
  kept.paragraph_removed(par);
  kept.restore();
  return TRUE;
}

BOOLEAN txm_rem_par(TX_EDIT* e, uint16_t par) {
  if (!selection_empty(e)) txv_update_highlight(e, FALSE);
  return txm_remove_par(e, par);
}

// Without reset only the array and its blocks go, while positions and the line total keep their
// old values.
void txm_free_pars(TX_EDIT* e, BOOLEAN reset) {
  if (!e) {
    report(kFreeNullEdit);
    return;
  }
  if (e->magic != TX_EDIT_MAGIC) {
    report(kFreeWrongMagic);
    return;
  }
  if (e->pars) {
    // Locks the array afresh instead of using pars_ptr, which can be null while the array exists,
    // as after a failed lock in txm_ensure_pars.
    TX_PAR* pars = static_cast<TX_PAR*>(zemv_gmem_lock(e->pars));
    for (uint32_t i = 0; pars && i < e->par_count; ++i) txm_free_block(pars[i].block);
    zemv_gmem_free(e->pars);
  }
  e->pars = nullptr;
  e->pars_ptr = nullptr;
  e->par_count = 0;
  if (!reset) return;
  e->sel_anchor = e->sel_active = e->hl_start = e->hl_end = TX_POS{};
  txm_set_origin(e, 0, 0);
  txm_set_h_origin(e, 0);
  txm_set_total_lines(e, 0);
}

BOOLEAN txm_clear(TX_EDIT* e) {
  // Done while the paragraphs still exist, since the highlight belongs to their text.
  if (!selection_empty(e)) txv_update_highlight(e, FALSE);
  txm_free_pars(e, TRUE);
  return TRUE;
}

// Opening and closing return null on success too, so null alone does not mean failure. The
// paragraph and line are checked in every mode, even for closing. Text that is read has no
// terminator at the line's end; its extent is given by length.
const char* txm_line_access(TX_EDIT* e, uint16_t par, int32_t mode, uint16_t line, uint16_t* length) {
  if (!e) return fail(kLineAccessNullEdit);
  if (!txm_has_pars(e)) return nullptr;
  if (par >= e->par_count) return fail(kSizeTooBigReport);
  if (line >= e->pars_ptr[par].lines) {
    if (length) *length = 0;
    return fail(kSizeTooBigReport);
  }
  TX_GLOBALS* g = tx_globals();
  switch (mode) {
    case TX_LINE_OPEN:
      // One block is open at a time for all edits, so opening releases the one before.
      if (g->line_block) zemv_gmem_unlock(g->line_block);
      g->line_block = e->pars_ptr[par].block;
      g->line_ptr = static_cast<uint8_t*>(zemv_gmem_lock(g->line_block));
      g->line_open = TRUE;
      return nullptr;
    case TX_LINE_CLOSE:
      if (g->line_block) zemv_gmem_unlock(g->line_block);
      g->line_block = nullptr;
      g->line_ptr = nullptr;
      g->line_open = FALSE;
      return nullptr;
    case TX_LINE_READ: {
      if (!g->line_open) return fail(kNoBlockOpen);
      // Read from the paragraph's own block: an open block that the edit has since replaced or freed is
      // never read through.
      const LineText t = txm_line_text(e, par, line);
      if (length) *length = t.length;
      return t.text;
    }
    default:
      return fail(kUnknownMode);
  }
}

// A line past the last gives the last line. The blanks at which a line was wrapped belong to it:
// "hello world" with starts 0 and 6 gives "hello " with length 6.
LineText txm_line_text(const TX_EDIT* e, uint16_t par, uint16_t line) {
  if (!txm_has_pars(e) || par >= e->par_count) return {nullptr, 0};
  const TX_PAR& entry = e->pars_ptr[par];
  const ParBlock b = par_block(entry.block);
  line = std::min<uint16_t>(line, static_cast<uint16_t>(entry.lines - 1));
  const uint32_t s = b.line_start(entry.lines, line);
  // Keeps the length from going negative if the stored starts are out of order.
  const uint32_t end = std::max(s, b.line_start(entry.lines, line + 1u));
  return {reinterpret_cast<const char*>(b.text() + s), static_cast<uint16_t>(end - s)};
}

uint32_t txm_line_start(const TX_EDIT* e, uint16_t par, uint16_t line) {
  if (!txm_has_pars(e) || par >= e->par_count) return 0;
  const TX_PAR& entry = e->pars_ptr[par];
  // Here a line past the last gives the text's length, not the last line's start as txm_line_text
  // would use.
  return par_block(entry.block).line_start(entry.lines, line);
}

uint16_t txm_par_length(const TX_EDIT* e, uint16_t par) {
  if (!txm_has_pars(e) || par >= e->par_count) return 0;
  return par_block(e->pars_ptr[par].block).length();
}

uint16_t txm_par_line_count(const TX_EDIT* e, uint16_t par) {
  if (!txm_has_pars(e)) return 0;
  if (par >= e->par_count) {
    report(kSizeTooBigReport);
    return 0;
  }
  return e->pars_ptr[par].lines;
}

uint16_t txm_line_char_count(const TX_EDIT* e, uint16_t par, uint16_t line) {
  return txm_line_text(e, par, line).length;
}

// The caller passes the line count because a block does not hold it.
void txm_offset_to_pos(TX_EDIT* e, uint16_t lines, ZEM_GMEM block, uint32_t offset, TX_POS* pos) {
  const ParBlock b = par_block(block);
  const uint32_t length = b.length();
  if (offset > length) {
    report(kOffsetPastText);
    offset = length;
  }
  uint16_t i = 0;
  while (i + 1u < lines && b.line_start(lines, i + 1u) <= offset && b.line_start(lines, i + 1u) < length) ++i;
  const uint32_t start = b.line_start(lines, i);
  pos->line = i;
  pos->col = static_cast<uint16_t>(offset - start);
  pos->x = static_cast<int16_t>(
      txm_text_width(e, reinterpret_cast<const char*>(b.text() + start), static_cast<int32_t>(pos->col), 0));
}

}  // namespace zem
