// The edit table: the process's text edits in slots of one global memory block, their records, and
// the library's per-process globals. Everything here runs on the GUI thread.
#pragma once

#include <cstdint>

#include "core/base/report.h"
#include "zem/dwin.h"
#include "zem/mem.h"
#include "zem/tx.h"

namespace zem {

constexpr uint32_t TX_EDIT_MAGIC = 31987;
// A state bit of the library's own beside the TX_STATE_ bits: the edit was destroyed while an operation
// held it locked, and goes when that operation lets it go.
constexpr uint16_t kStateDoomed = 0x8000;

// A text position. Ordered by par, then line, then col; x takes no part in the order.
struct TX_POS {
  uint16_t par;
  uint16_t line;
  uint16_t col;
  int16_t x;  // pixel x from the line's start, tabs expanded, before horizontal scrolling
};

// One entry of an edit's paragraph array.
struct TX_PAR {
  uint16_t lines;  // wrapped lines, 1 or more
  ZEM_GMEM block;  // the paragraph's block: header, text and line starts
};

struct TX_EDIT {
  uint32_t magic;
  TX_HANDLE handle;
  uint16_t attrib;
  uint16_t state;
  WINDOW win;
  ZEM_RECT view;
  ZEM_RECT frame;
  ZEM_FONT* font;
  uint16_t margin;
  uint16_t limit;
  int32_t cid;
  intptr_t app_data;
  TX_POS sel_anchor;
  TX_POS sel_active;
  TX_POS hl_start;
  TX_POS hl_end;
  uint16_t h_origin;
  uint16_t org_par;
  uint16_t org_line;
  uint16_t total_lines;
  uint16_t line_height;
  int16_t ascent;
  int16_t descent;
  uint16_t avg_width;
  uint16_t par_count;
  ZEM_GMEM pars;
  TX_PAR* pars_ptr;
  TX_SCROLL_CB scroll_cb;
  ZEM_COLOR text_color;
  ZEM_COLOR back_color;
  ZEM_COLOR border_color;
  uint16_t tab_stop;
  // Lines that a change of the text has left to draw, drawn once the change is whole (see view.h).
  TX_POS redraw_from;
  TX_POS redraw_to;
  uint8_t redraw_flags;
  // The scroll values as last reported, so that a value is reported whenever it changes, also where
  // lines above the origin came or went.
  uint16_t reported_first;
  uint16_t reported_total;
  uint16_t reported_h;
};

struct TX_SLOT {
  WINDOW win;  // NULL marks a free slot
  ZEM_RECT frame;
  ZEM_GMEM record;
  TX_EDIT* record_ptr;
  uint8_t slot_flags;  // bit 0: the active edit of its window
  int32_t lock_count;
};

struct TX_GLOBALS {
  TX_HANDLE capture;
  TX_POS track_pos;
  ZEM_GMEM table;
  TX_SLOT* table_ptr;
  int32_t slot_count;
  ZEM_GMEM scratch;
  ZEM_GMEM line_block;  // the paragraph block that the application opened with TX_LINE_OPEN
  uint8_t* line_ptr;
  BOOLEAN line_open;  // TRUE from TX_LINE_OPEN to TX_LINE_CLOSE
  BOOLEAN scroll_update;
  WINDOW saved_win;
  DRAW_CTOOLS saved_tools;
  ZEM_FONT* saved_font;
  ZEM_RECT saved_clip;
  TX_HANDLE tools_edit;
  int32_t kept_depth;     // changes of the text under way; their lines are drawn when the last one ends
  BOOLEAN wrap_overflow;  // the last re-wrap stopped where the 16-bit line total would have been passed
};

// Whether the edit draws, scrolls and reports nothing now: while suspended, and once destroyed while an
// operation still holds it (its window may be gone too).
inline bool txm_held_back(const TX_EDIT* e) { return (e->state & (TX_STATE_SUSPENDED | kStateDoomed)) != 0; }

// The globals, created on first use; their clean-up, run at the core's shut-down, frees every edit.
TX_GLOBALS* tx_globals();

BOOLEAN txc_slot_in_use(TX_HANDLE h);

// Locks an edit for one operation; nested locks count. NULL for a free slot (quietly) or a failure.
TX_EDIT* txc_lock(TX_HANDLE h);
BOOLEAN txc_unlock(TX_HANDLE h);

// The table while locked; every operation that used it unlocks it before it ends.
TX_SLOT* txc_table_lock();
void txc_table_unlock();

// Takes a free slot (or grows the table by one) for win and record; -1 when memory cannot be had.
TX_HANDLE txc_add_slot(WINDOW win, ZEM_GMEM record);

// The table part of creating an edit: a zero-filled record with its defaults, entered in a slot. It
// has no font and no view yet and holds no paragraph. -1 when memory cannot be had (reported on win).
TX_HANDLE txc_create_record(WINDOW win, uint16_t attrib, int32_t margin, uint16_t limit, int32_t cid,
                            intptr_t app_data);

// Frees an edit, its paragraphs and its font without drawing.
BOOLEAN txc_free_edit(TX_HANDLE h);
void txc_destroy_window_edits(WINDOW win);
void txc_destroy_all();

TX_HANDLE txc_find_at_point(WINDOW win, ZEM_POINT p);
TX_HANDLE txc_find_active(WINDOW win);
BOOLEAN txc_is_active(const TX_EDIT* e);

// Holds an edit locked for the length of a scope; the report `unlock_failed` is made when the unlock
// fails.
class EditLock {
 public:
  EditLock(TX_HANDLE h, const Report& lock_failed, const Report* unlock_failed);
  EditLock(const EditLock&) = delete;
  EditLock& operator=(const EditLock&) = delete;
  ~EditLock();
  TX_EDIT* get() const { return edit_; }
  TX_EDIT* operator->() const { return edit_; }
  explicit operator bool() const { return edit_ != nullptr; }

 private:
  TX_HANDLE handle_;
  TX_EDIT* edit_;
  const Report* unlock_failed_;
};

}  // namespace zem
