// The paragraph text model: each paragraph is one global memory block that holds a 6-byte header, the
// text, free room and, growing down from the block's end, the 32-bit starts of its wrapped lines 1 ..
// lines - 1. The edit keeps an array of TX_PAR entries, par_count of them in use; an edit whose array
// holds no entry in use has no paragraphs, exactly like one without an array.
#pragma once

#include <cstdint>

#include "textedit/edit_table.h"

namespace zem {

constexpr uint16_t TX_PAR_HEADER = 0x0F21;
constexpr uint16_t TX_PAR_WRAPPED = 0x1000;
constexpr int32_t kParHeaderBytes = 6;
// The most text a block can hold: its 16-bit capacity bounds the layout.
constexpr int32_t kMaxParText = 65518;
// The most paragraphs, and the most lines over all paragraphs, that the 16-bit counts hold.
constexpr int32_t kMaxPars = 0xFFFE;
constexpr int32_t kMaxTotalLines = 0xFFFE;

// Reading and writing the fields of a locked paragraph block.
struct ParBlock {
  uint8_t* p;
  uint16_t header() const { return read16(0); }
  uint16_t length() const { return read16(2); }
  uint16_t capacity() const { return read16(4); }
  void set_header(uint16_t v) { write16(0, v); }
  void set_length(uint16_t v) { write16(2, v); }
  void set_capacity(uint16_t v) { write16(4, v); }
  uint8_t* text() const { return p + kParHeaderBytes; }
  // The start of line k of a paragraph of `lines` lines: 0 for line 0, the length from the last line on.
  uint32_t line_start(uint16_t lines, uint32_t k) const;
  void set_line_start(uint32_t k, uint32_t start);

 private:
  uint16_t read16(int at) const;
  void write16(int at, uint16_t v);
};

ParBlock par_block(ZEM_GMEM block);

// Copies n bytes so that overlapping ranges come out right.
void txm_move_bytes(void* dst, const void* src, int32_t n);

// A new paragraph block holding the n bytes of text (none for NULL); 0 when n is too big ("Size too
// big") or memory cannot be had (reported).
ZEM_GMEM txm_create_block(const char* text, int32_t n);
// Frees a paragraph block; a block that the application has open for reading is closed first.
void txm_free_block(ZEM_GMEM block);

// Whether n more lines keep the line total countable; a wrap or an insert that would pass it is refused
// with "Size too big" (reported here when not).
BOOLEAN txm_lines_fit(const TX_EDIT* e, int32_t n);

BOOLEAN txm_ensure_pars(TX_EDIT* e, int32_t count);
// The block of paragraph par (past the last: the last); 0 when the edit has no paragraphs.
ZEM_GMEM txm_par_block(const TX_EDIT* e, uint16_t par);
BOOLEAN txm_has_pars(const TX_EDIT* e);
BOOLEAN txm_ensure_room(TX_EDIT* e, uint16_t par, ZEM_GMEM* block, int32_t new_length);
BOOLEAN txm_grow_block(TX_EDIT* e, uint16_t par, ZEM_GMEM* block, int32_t shortfall);
BOOLEAN txm_set_line_start(TX_EDIT* e, uint16_t par, ZEM_GMEM* block, uint16_t line, uint32_t start);

// Inserts a paragraph before index (at or past the count: at the end) holding the bytes of text, or,
// with text NULL, n bytes of src from src_offset on. Positions that follow are renumbered.
BOOLEAN txm_insert_par(TX_EDIT* e, uint16_t index, const char* text, ZEM_GMEM src, int32_t src_offset,
                       int32_t n);
BOOLEAN txm_add_par(TX_EDIT* e, uint16_t index, const char* text);
BOOLEAN txm_append(TX_EDIT* e, uint16_t par, const char* text);
BOOLEAN txm_set_par(TX_EDIT* e, uint16_t par, const char* text);
BOOLEAN txm_rem_par(TX_EDIT* e, uint16_t par);
BOOLEAN txm_remove_par(TX_EDIT* e, uint16_t par);
BOOLEAN txm_clear(TX_EDIT* e);
void txm_free_pars(TX_EDIT* e, BOOLEAN reset);

// The entry steps under the operations above: they change the array and the counts but renumber no
// position; the operation that calls them keeps the positions.
BOOLEAN txm_insert_par_entry(TX_EDIT* e, uint16_t index, const char* text, ZEM_GMEM src, int32_t src_offset,
                             int32_t n);
void txm_remove_par_entry(TX_EDIT* e, uint16_t par);

// The application's line access (TX_LINE_OPEN, TX_LINE_READ, TX_LINE_CLOSE) through the globals.
const char* txm_line_access(TX_EDIT* e, uint16_t par, int32_t mode, uint16_t line, uint16_t* length);

// The library's own line access: it touches no global, so a paragraph that the application has open
// stays open.
struct LineText {
  const char* text;
  uint16_t length;
};
LineText txm_line_text(const TX_EDIT* e, uint16_t par, uint16_t line);
uint32_t txm_line_start(const TX_EDIT* e, uint16_t par, uint16_t line);
uint16_t txm_par_length(const TX_EDIT* e, uint16_t par);

uint16_t txm_par_line_count(const TX_EDIT* e, uint16_t par);
uint16_t txm_line_char_count(const TX_EDIT* e, uint16_t par, uint16_t line);

// Fills line, col and x of pos from an offset into the text of a paragraph of `lines` lines.
void txm_offset_to_pos(TX_EDIT* e, uint16_t lines, ZEM_GMEM block, uint32_t offset, TX_POS* pos);

}  // namespace zem
