// The exported functions over the edit table and the text model. Each resolves its handle to a locked
// edit, runs its operation and unlocks; those that may draw give the window its drawing state back.
#include <algorithm>
#include <cstring>

#include "core/base/report.h"
#include "textedit/edit_table.h"
#include "textedit/operations.h"
#include "textedit/paragraphs.h"
#include "textedit/positions.h"
#include "textedit/scroll_values.h"
#include "textedit/view.h"
#include "zem/dlg.h"
#include "zem/font.h"
#include "zem/res.h"
#include "zem/scr.h"
#include "zem/tx.h"

using namespace zem;

namespace {

constexpr Unit kUnit{"vtx"};
// Lock and unlock failures, one pair for each export.
constexpr Report kAddParLock = kUnit.fatal(0x34FAFE, 0);
constexpr Report kAddParUnlock = kUnit.fatal(0x34FAFF, 0);
constexpr Report kAppendLock = kUnit.fatal(0x34FB01, 0);
constexpr Report kAppendUnlock = kUnit.fatal(0x34FB02, 0);
constexpr Report kSetParLock = kUnit.fatal(0x34FB04, 0);
constexpr Report kSetParUnlock = kUnit.fatal(0x34FB05, 0);
constexpr Report kRemParLock = kUnit.fatal(0x34FB07, 0);
constexpr Report kRemParUnlock = kUnit.fatal(0x34FB08, 0);
constexpr Report kClearLock = kUnit.fatal(0x34FB0A, 0);
constexpr Report kClearUnlock = kUnit.fatal(0x34FB0B, 0);
constexpr Report kGetLineLock = kUnit.fatal(0x34FB0D, 0);
constexpr Report kGetLineUnlock = kUnit.fatal(0x34FB0E, 0);
constexpr Report kNumParsLock = kUnit.fatal(0x34FB13, 0);
constexpr Report kNumParsUnlock = kUnit.fatal(0x34FB14, 0);
constexpr Report kNumLinesLock = kUnit.fatal(0x34FB16, 0);
constexpr Report kNumLinesUnlock = kUnit.fatal(0x34FB17, 0);
constexpr Report kNumParLinesLock = kUnit.fatal(0x34FB19, 0);
constexpr Report kNumParLinesUnlock = kUnit.fatal(0x34FB1A, 0);
constexpr Report kNumCharsLock = kUnit.fatal(0x34FB1C, 0);
constexpr Report kNumCharsUnlock = kUnit.fatal(0x34FB1D, 0);
constexpr Report kGetAttrLock = kUnit.fatal(0x34FB1F, 0);
constexpr Report kGetAttrUnlock = kUnit.fatal(0x34FB20, 0);
constexpr Report kGetMarginLock = kUnit.fatal(0x34FB22, 0);
constexpr Report kGetMarginUnlock = kUnit.fatal(0x34FB23, 0);
constexpr Report kGetLimitLock = kUnit.fatal(0x34FB25, 0);
constexpr Report kGetLimitUnlock = kUnit.fatal(0x34FB26, 0);
constexpr Report kGetViewLock = kUnit.fatal(0x34FB28, 0);
constexpr Report kGetViewUnlock = kUnit.fatal(0x34FB29, 0);
constexpr Report kGetDataLock = kUnit.fatal(0x34FA2A, 0);
constexpr Report kSetDataLock = kUnit.fatal(0x34FA2B, 0);
constexpr Report kGetWinLock = kUnit.fatal(0x34FB2E, 0);
constexpr Report kGetWinUnlock = kUnit.fatal(0x34FB2F, 0);
constexpr Report kSetCallbackLock = kUnit.fatal(0x34FB3D, 0);
constexpr Report kSetCallbackUnlock = kUnit.fatal(0x34FB3E, 0);
constexpr Report kSetLimitLock = kUnit.fatal(0x34FB49, 0);
constexpr Report kSetLimitUnlock = kUnit.fatal(0x34FB4A, 0);
constexpr Report kGetRectLock = kUnit.fatal(0x34FB52, 0);
constexpr Report kGetRectUnlock = kUnit.fatal(0x34FB53, 0);
constexpr Report kGetOriginLock = kUnit.fatal(0x34FB56, 0);
constexpr Report kGetOriginUnlock = kUnit.fatal(0x34FB57, 0);
constexpr Report kGetSelLock = kUnit.fatal(0x34FB59, 0);
constexpr Report kGetSelUnlock = kUnit.fatal(0x34FB5A, 0);
constexpr Report kGetTabstopLock = kUnit.fatal(0x34FB74, 0);
constexpr Report kGetTabstopUnlock = kUnit.fatal(0x34FB75, 0);
constexpr Report kDestroyLock = kUnit.fatal(0x34FAFB, 0);
constexpr Report kDestroyUnlock = kUnit.fatal(0x34FAFC, 0);
constexpr Report kGetFontLock = kUnit.fatal(0x34FB2B, 0);
constexpr Report kGetFontUnlock = kUnit.fatal(0x34FB2C, 0);
constexpr Report kSuspendLock = kUnit.fatal(0x34FB31, 0);
constexpr Report kSuspendUnlock = kUnit.fatal(0x34FB32, 0);
constexpr Report kResumeLock = kUnit.fatal(0x34FB34, 0);
constexpr Report kResumeUnlock = kUnit.fatal(0x34FB35, 0);
constexpr Report kScrollVertLock = kUnit.fatal(0x34FB37, 0);
constexpr Report kScrollVertUnlock = kUnit.fatal(0x34FB38, 0);
constexpr Report kScrollHorLock = kUnit.fatal(0x34FB3A, 0);
constexpr Report kScrollHorUnlock = kUnit.fatal(0x34FB3B, 0);
constexpr Report kSetAttrLock = kUnit.fatal(0x34FB40, 0);
constexpr Report kSetAttrUnlock = kUnit.fatal(0x34FB41, 0);
constexpr Report kMoveLock = kUnit.fatal(0x34FB43, 0);
constexpr Report kMoveUnlock = kUnit.fatal(0x34FB44, 0);
constexpr Report kSetMarginLock = kUnit.fatal(0x34FB46, 0);
constexpr Report kSetMarginUnlock = kUnit.fatal(0x34FB47, 0);
constexpr Report kSetFontLock = kUnit.fatal(0x34FB4C, 0);
constexpr Report kSetFontUnlock = kUnit.fatal(0x34FB4D, 0);
constexpr Report kResetLock = kUnit.fatal(0x34FB4F, 0);
constexpr Report kResetUnlock = kUnit.fatal(0x34FB50, 0);
constexpr Report kSetSelLock = kUnit.fatal(0x34FB10, 0);
constexpr Report kSetSelUnlock = kUnit.fatal(0x34FB11, 0);
constexpr Report kSetColorsLock = kUnit.fatal(0x34FB5C, 0);
constexpr Report kSetColorsUnlock = kUnit.fatal(0x34FB5D, 0);
constexpr Report kSetTabstopLock = kUnit.fatal(0x34FB77, 0);
constexpr Report kSetTabstopUnlock = kUnit.fatal(0x34FB78, 0);
constexpr Report kGetTxNullWindow = {"vtxc", 0x34FA13, SEV_FATAL, 0};

// The attributes whose change lays the edit out anew, and those that only the Edit menu reads.
constexpr uint16_t kLayoutAttributes = 0x0093;
// This mask shares no bit with kLayoutAttributes, so set_attr can tell a change that moves text
// from one that matters only to the menu.
constexpr uint16_t kMenuAttributes = 0x1F00;

// The frame of an export that may measure or draw: the operation runs on the locked edit, and the window
// gets its drawing state back afterwards. `failure` when the handle names no edit.
template <class R, class Operation>
R with_edit(TX_HANDLE h, const Report& lock_failed, const Report& unlock_failed, R failure,
            Operation operation) {
  // R is deduced from `failure` and from nothing else. That is why callers spell its type out, as
  // in uint16_t{0}, BOOLEAN{FALSE} or a cast nullptr: a bare 0 would make R an int.
  R result = failure;
  {
    // The inner block ends the lock's life before txv_restore_tools runs, so the edit is already
    // unlocked when the window gets its drawing state back.
    const EditLock edit(h, lock_failed, &unlock_failed);
    // A failed lock leaves before the operation and before txv_restore_tools. Nothing has been
    // measured or drawn by then, and output arguments that the operation would have filled keep
    // their old values.
    if (!edit) return failure;
    result = operation(edit.get());
    // Needs the record, so it must stay inside the lock. It follows the operation so that
    // redrawing the operation left pending is carried out in the same call.
    txv_flush_redraw(edit.get());
  }
  txv_restore_tools();
  return result;
}

// The frame of an export that changes the text: the caret is hidden while the text changes and placed
// again after.
template <class Operation>
BOOLEAN change_text(TX_HANDLE h, const Report& lock_failed, const Report& unlock_failed,
                    Operation operation) {
  // The caret is shown again inside the operation, so with_edit flushes the redraw only after the
  // caret has its new place. FALSE can mean a bad handle as well as a refused change; the result
  // alone does not tell them apart.
  return with_edit(h, lock_failed, unlock_failed, BOOLEAN{FALSE}, [&](TX_EDIT* e) {
    txv_hide_caret(e);
    const BOOLEAN result = operation(e);
    txv_show_caret(e, FALSE);
    return result;
  });
}

// A plain field of the record, read without measuring or drawing; 0 when the handle names no edit.
template <class T>
T field_of(TX_HANDLE h, const Report& lock_failed, const Report* unlock_failed, T TX_EDIT::*field) {
  // unlock_failed may be NULL, as it is for zemv_tx_get_data, which has no unlock report of its
  // own. The field is copied into the return value before the lock's destructor runs.
  const EditLock e(h, lock_failed, unlock_failed);
  return e ? e.get()->*field : T{};
}

// Copies one of the edit's rectangles into rect; NULL when the handle names no edit or rect is NULL.
ZEM_RECT* copy_rect(TX_HANDLE h, const Report& lock_failed, const Report& unlock_failed,
                    ZEM_RECT TX_EDIT::*field, ZEM_RECT* rect) {
  const EditLock e(h, lock_failed, &unlock_failed);
  // The lock is tried first, so a bad handle is reported even when rect is NULL too. In both cases
  // rect is left as it was.
  if (!e || !rect) return nullptr;
  *rect = e.get()->*field;
  return rect;
}

// The first slot after `after` in table order that holds an edit of window (of any window for NULL) and
// passes `matches`.
template <class Match>
TX_HANDLE find_slot(TX_HANDLE after, WINDOW window, Match matches) {
  const int32_t count = tx_globals()->slot_count;
  // A negative `after` starts at slot 0, any other at the slot behind it. With edits in slots 0, 2
  // and 5, passing -1 gives 0, then 0 gives 2, 2 gives 5 and 5 gives -1.
  for (int32_t i = after < 0 ? 0 : after + 1; i < count; ++i) {
    TX_SLOT* table = txc_table_lock();
    // The slot is copied and the table unlocked before `matches` runs, because the match may lock
    // an edit itself, as the one in zemv_tx_get_tx does. No pointer into the table is held across
    // that call.
    const TX_SLOT slot = table[i];
    txc_table_unlock();
    if (slot.record && (!window || slot.win == window) && matches(static_cast<TX_HANDLE>(i))) {
      return static_cast<TX_HANDLE>(i);
    }
  }
  return -1;
}

// The same for an operation without result.
template <class Operation>
void run_on_edit(TX_HANDLE h, const Report& lock_failed, const Report& unlock_failed, Operation operation) {
  // with_edit needs a value to return, so a dummy 0 stands for both success and failure. Callers
  // of run_on_edit therefore learn of a bad handle through the lock report, not through a result.
  with_edit(h, lock_failed, unlock_failed, 0, [&](TX_EDIT* e) {
    operation(e);
    return 0;
  });
}

// A selection end bounded to the text: a paragraph past the last gives the end of the text, a line past
// the paragraph's last its end, a column past the line its end.
TX_POS bounded_pos(const TX_EDIT* e, uint16_t par, uint16_t line, uint16_t col) {
  // Needs at least one paragraph, and at least one line in it: with a count of 0 the subtraction
  // below would wrap to 0xFFFF and index far outside pars_ptr. zemv_tx_set_sel checks txm_has_pars
  // for this reason.
  if (par >= e->par_count) {
    par = static_cast<uint16_t>(e->par_count - 1);
    line = 0xFFFF;
  }
  const uint16_t lines = e->pars_ptr[par].lines;
  if (line >= lines) {
    line = static_cast<uint16_t>(lines - 1);
    col = 0xFFFF;
  }
  return TX_POS{par, line, std::min(col, txm_line_char_count(e, par, line)), 0};
}

// Sets both ends of the selection, redraws the highlight and scrolls if an end lies outside the
// view. The ends keep the order given: the first is the anchor, the second the active end, even
// when the active end comes earlier in the text. The edit must have paragraphs.
void set_sel(TX_EDIT* e, uint16_t par1, uint16_t line1, uint16_t col1, uint16_t par2, uint16_t line2,
             uint16_t col2) {
  txv_hide_caret(e);
  e->sel_anchor = bounded_pos(e, par1, line1, col1);
  e->sel_active = bounded_pos(e, par2, line2, col2);
  // bounded_pos leaves x at 0, so the horizontal position of each end has to be worked out here,
  // before the highlight and the caret are drawn from it.
  txm_pos_set_x(e, &e->sel_anchor);
  txm_pos_set_x(e, &e->sel_active);
  // Clears the flag that hides the selection before the highlight is updated, so that the update
  // sees a selection meant to be visible.
  e->state &= static_cast<uint16_t>(~TX_STATE_HIDE_SEL);
  txv_update_highlight(e, TRUE);
  const TX_POS& active = e->sel_active;
  // The distance counts lines from the first visible line to the given one, so a negative value
  // means that the active end lies above the view.
  if (txm_line_distance(e, e->org_par, e->org_line, active.par, active.line) < 0) {
    // The line above the active end, so that the active end comes to the second visible line; the
    // first line of the text has none above it and is shown itself.
    TX_POS above = active;
    if (above.line > 0) {
      --above.line;
    } else if (above.par > 0) {
      --above.par;
      above.line = static_cast<uint16_t>(e->pars_ptr[above.par].lines - 1);
    }
    // Column and x go back to the line's start, since those copied from the active end belong to
    // another line.
    above.col = 0;
    above.x = 0;
    txv_show_pos(e, &above);
  } else if (txm_line_distance(e, e->org_par, e->org_line, e->sel_anchor.par, e->sel_anchor.line) >=
             txm_visible_lines(e)) {
    // Reached only when the active end is not above the view. With 10 visible lines, distances 0
    // to 9 are in view, so an anchor at distance 10 or more is scrolled to.
    txv_show_pos(e, &e->sel_anchor);
  }
  txv_show_caret(e, TRUE);
}

// Stores the new attributes first, so the functions called afterwards find them in the record,
// then does only the work that the changed bits call for. Passing the value already set changes
// nothing and causes no layout.
void set_attr(TX_EDIT* e, uint16_t attrib) {
  // XOR leaves just the bits that differ: going from 0x0003 to 0x0001 gives 0x0002, which lies in
  // kLayoutAttributes and so leads to a new layout.
  const uint16_t changed = static_cast<uint16_t>(e->attrib ^ attrib);
  e->attrib = attrib;
  // A NULL rectangle gives the edit no new frame; zemv_tx_set_font makes the same call after
  // changing the font. It comes before txm_relayout, so that the layout works with the result.
  if (changed & TX_ATTR_BORDER) txc_move(e, nullptr);
  if (changed & kLayoutAttributes) {
    txm_relayout(e, TRUE);
  } else if (changed & kMenuAttributes) {
    txc_update_edit_menu(e->win, nullptr, TRUE);
  }
}

}  // namespace

extern "C" {

ZEM_API BOOLEAN zemv_tx_is_valid(TX_HANDLE edit) { return edit == -1 ? FALSE : txc_slot_in_use(edit); }

// Returns the first edit in table order with this cid, or -1. Ids are not checked for uniqueness
// here, so if two edits of the window share one, the edit in the lower slot is found.
ZEM_API TX_HANDLE zemv_tx_get_tx(WINDOW window, int32_t cid) {
  if (!window) {
    report(kGetTxNullWindow);
    return -1;
  }
  return find_slot(-1, window, [cid](TX_HANDLE h) {
    // Locks directly instead of through EditLock with a report: a slot that cannot be locked
    // counts as no match and the search goes on.
    TX_EDIT* e = txc_lock(h);
    const bool match = e && e->cid == cid;
    if (e) txc_unlock(h);
    return match;
  });
}

// To walk all edits of a window, start with -1 and pass each result back in until -1 returns. A
// NULL window walks the edits of every window.
ZEM_API TX_HANDLE zemv_tx_get_next_tx(TX_HANDLE edit, WINDOW window) {
  return find_slot(edit, window, [](TX_HANDLE) { return true; });
}

ZEM_API BOOLEAN zemv_tx_is_scroll_update(void) { return tx_globals()->scroll_update; }

ZEM_API BOOLEAN zemv_tx_add_par(TX_HANDLE edit, uint16_t par, const char* text) {
  return change_text(edit, kAddParLock, kAddParUnlock, [&](TX_EDIT* e) { return txm_add_par(e, par, text); });
}

ZEM_API BOOLEAN zemv_tx_append(TX_HANDLE edit, uint16_t par, const char* text) {
  return change_text(edit, kAppendLock, kAppendUnlock, [&](TX_EDIT* e) { return txm_append(e, par, text); });
}

ZEM_API BOOLEAN zemv_tx_set_par(TX_HANDLE edit, uint16_t par, const char* text) {
  return change_text(edit, kSetParLock, kSetParUnlock, [&](TX_EDIT* e) { return txm_set_par(e, par, text); });
}

ZEM_API BOOLEAN zemv_tx_rem_par(TX_HANDLE edit, uint16_t par) {
  return change_text(edit, kRemParLock, kRemParUnlock, [&](TX_EDIT* e) { return txm_rem_par(e, par); });
}

ZEM_API BOOLEAN zemv_tx_clear(TX_HANDLE edit) {
  return change_text(edit, kClearLock, kClearUnlock, [](TX_EDIT* e) { return txm_clear(e); });
}

ZEM_API const char* zemv_tx_get_line(TX_HANDLE edit, uint16_t par, int32_t mode, uint16_t line,
                                     uint16_t* length) {
  // On a bad handle the result is NULL and *length is not written.
  return with_edit(edit, kGetLineLock, kGetLineUnlock, static_cast<const char*>(nullptr),
                   [&](TX_EDIT* e) { return txm_line_access(e, par, mode, line, length); });
}

ZEM_API uint16_t zemv_tx_get_num_pars(TX_HANDLE edit) {
  return field_of(edit, kNumParsLock, &kNumParsUnlock, &TX_EDIT::par_count);
}

ZEM_API uint16_t zemv_tx_get_num_lines(TX_HANDLE edit) {
  return field_of(edit, kNumLinesLock, &kNumLinesUnlock, &TX_EDIT::total_lines);
}

ZEM_API uint16_t zemv_tx_get_num_par_lines(TX_HANDLE edit, uint16_t par) {
  // Goes through with_edit, not field_of, because the count comes from a function of the text
  // model and not from a stored field.
  return with_edit(edit, kNumParLinesLock, kNumParLinesUnlock, uint16_t{0},
                   [&](TX_EDIT* e) { return txm_par_line_count(e, par); });
}

ZEM_API uint16_t zemv_tx_get_num_chars(TX_HANDLE edit, uint16_t par, uint16_t line) {
  return with_edit(edit, kNumCharsLock, kNumCharsUnlock, uint16_t{0},
                   [&](TX_EDIT* e) { return txm_line_char_count(e, par, line); });
}

ZEM_API void zemv_tx_get_sel(TX_HANDLE edit, uint16_t* par1, uint16_t* line1, uint16_t* col1, uint16_t* par2,
                             uint16_t* line2, uint16_t* col2) {
  {
    const EditLock e(edit, kGetSelLock, &kGetSelUnlock);
    if (!e) return;
    const bool anchor_first = txm_pos_compare(e->sel_anchor, e->sel_active) <= 0;
    const TX_POS& start = anchor_first ? e->sel_anchor : e->sel_active;
    const TX_POS& end = anchor_first ? e->sel_active : e->sel_anchor;
    // Every pointer is required; one that is missing is skipped rather than written through.
    const uint16_t values[] = {start.par, start.line, start.col, end.par, end.line, end.col};
    uint16_t* out[] = {par1, line1, col1, par2, line2, col2};
    for (int i = 0; i < 6; ++i) {
      if (out[i]) *out[i] = values[i];
    }
  }
  txv_restore_tools();
}

ZEM_API void zemv_tx_get_origin(TX_HANDLE edit, uint16_t* par, uint16_t* line, uint16_t* first_line,
                                uint16_t* h_origin) {
  {
    const EditLock e(edit, kGetOriginLock, &kGetOriginUnlock);
    if (!e) return;
    if (par) *par = e->org_par;
    if (line) *line = e->org_line;
    if (first_line)
      *first_line = static_cast<uint16_t>(txm_line_distance(e.get(), 0, 0, e->org_par, e->org_line));
    if (h_origin) *h_origin = e->h_origin;
  }
  txv_restore_tools();
}

ZEM_API ZEM_RECT* zemv_tx_get_rect(TX_HANDLE edit, ZEM_RECT* rect) {
  return copy_rect(edit, kGetRectLock, kGetRectUnlock, &TX_EDIT::frame, rect);
}

ZEM_API ZEM_RECT* zemv_tx_get_view(TX_HANDLE edit, ZEM_RECT* rect) {
  return copy_rect(edit, kGetViewLock, kGetViewUnlock, &TX_EDIT::view, rect);
}

ZEM_API void zemv_tx_set_scroll_callback(TX_HANDLE edit, TX_SCROLL_CB callback) {
  const EditLock e(edit, kSetCallbackLock, &kSetCallbackUnlock);
  if (e) e->scroll_cb = callback;
}

ZEM_API uint16_t zemv_tx_get_attr(TX_HANDLE edit) {
  return field_of(edit, kGetAttrLock, &kGetAttrUnlock, &TX_EDIT::attrib);
}

ZEM_API uint16_t zemv_tx_get_margin(TX_HANDLE edit) {
  return field_of(edit, kGetMarginLock, &kGetMarginUnlock, &TX_EDIT::margin);
}

ZEM_API uint16_t zemv_tx_get_limit(TX_HANDLE edit) {
  return field_of(edit, kGetLimitLock, &kGetLimitUnlock, &TX_EDIT::limit);
}

ZEM_API void zemv_tx_set_limit(TX_HANDLE edit, uint16_t limit) {
  const EditLock e(edit, kSetLimitLock, &kSetLimitUnlock);
  // Only the number is stored; text already in the edit is not shortened here.
  if (e) e->limit = limit;
}

ZEM_API uint16_t zemv_tx_get_tabstop(TX_HANDLE edit) {
  return field_of(edit, kGetTabstopLock, &kGetTabstopUnlock, &TX_EDIT::tab_stop);
}

ZEM_API intptr_t zemv_tx_get_data(TX_HANDLE edit) {
  return field_of(edit, kGetDataLock, nullptr, &TX_EDIT::app_data);
}

ZEM_API void zemv_tx_set_data(TX_HANDLE edit, intptr_t data) {
  const EditLock e(edit, kSetDataLock, nullptr);
  if (e) e->app_data = data;
}

ZEM_API int32_t zemv_tx_get_cid(TX_HANDLE edit) {
  if (!txc_slot_in_use(edit)) return 0;
  TX_EDIT* e = txc_lock(edit);
  // 0 stands for a bad handle, but it is also the id that zemv_tx_create gives its edits, so it
  // does not prove that the handle is invalid.
  const int32_t cid = e ? e->cid : 0;
  if (e) txc_unlock(edit);
  return cid;
}

ZEM_API WINDOW zemv_tx_get_win(TX_HANDLE edit) {
  return field_of(edit, kGetWinLock, &kGetWinUnlock, &TX_EDIT::win);
}

ZEM_API TX_HANDLE zemv_tx_create(WINDOW window, const ZEM_RECT* rect, uint16_t attrib, ZEM_FONT* font,
                                 int32_t margin, uint16_t limit) {
  // This changes the caller's own font object, tying it to the window before the edit is created
  // with it.
  if (font && zemv_font_is_valid(font)) zemv_font_set_win(font, window);
  ZEM_RECT frame{};
  if (rect) frame = *rect;
  // Works on a copy, so the caller's rectangle stays unchanged, while a missing one is still
  // passed on as NULL. The two zeros take the places where zemv_tx_create_def passes the item's id
  // and the application data.
  const TX_HANDLE h = txc_create(window, rect ? &frame : nullptr, attrib, font, margin, limit, 0, 0);
  txv_restore_tools();
  return h;
}

ZEM_API TX_HANDLE zemv_tx_create_def(WIN_DEF* item, WINDOW window, intptr_t app_data) {
  if (!item) return -1;
  ZEM_RECT rect = item->rect;
  // Converts the local copy from the item's units to pixels. The definition keeps its own values
  // and can be used for another window.
  zemk_rect_to_pixels(&rect, static_cast<UNIT_TYPE>(item->units));
  ZEM_FONT* font = item->u.te.font;
  ZEM_FONT* made = nullptr;
  if (!font) font = made = zemv_font_create();
  const TX_HANDLE h = txc_create(window, &rect, item->u.te.attrib, font, item->u.te.margin,
                                 static_cast<uint16_t>(item->u.te.limit), item->u.te.id, app_data);
  // `made` is set only if the item brought no font, so a font owned by the definition is never
  // destroyed here.
  if (made) zemv_font_destroy(made);
  txv_restore_tools();
  // Must follow creation, since it needs a valid handle. zemv_tx_add_par locks the edit and
  // restores the drawing state by itself, which is why it can come after txv_restore_tools. A
  // missing or empty title adds no paragraph.
  if (h >= 0 && item->title && item->title[0]) zemv_tx_add_par(h, 0xFFFF, item->title);
  return h;
}

ZEM_API BOOLEAN zemv_tx_destroy(TX_HANDLE edit) {
  {
    const EditLock e(edit, kDestroyLock, &kDestroyUnlock);
    if (!e) return FALSE;
    // Removes the application's callback before the edit is torn down, so that it is not called
    // for an edit on its way out. The block then releases the lock before txc_destroy takes the
    // handle.
    e->scroll_cb = nullptr;
  }
  const BOOLEAN result = txc_destroy(edit);
  txv_restore_tools();
  return result;
}

ZEM_API TX_HANDLE zemv_tx_get_active(void) {
  WINDOW focus = zemk_scr_get_focus_vobj();
  // Tests the table first, so that no search starts before a table exists.
  if (!focus || !tx_globals()->table) return -1;
  return txc_find_active(focus);
}

ZEM_API void zemv_tx_set_active(TX_HANDLE edit) {
  txc_activate(edit);
  txv_restore_tools();
}

ZEM_API ZEM_FONT* zemv_tx_get_font(TX_HANDLE edit) {
  return with_edit(edit, kGetFontLock, kGetFontUnlock, static_cast<ZEM_FONT*>(nullptr), [](TX_EDIT* e) {
    // Gives the caller a new font and not the edit's own, so changing it does not touch the edit.
    // The caller must destroy it. NULL means a bad handle or that no font could be created.
    ZEM_FONT* font = zemv_font_create();
    if (font) {
      zemv_font_copy(font, e->font,
                     FONT_COPY_FAMILY | FONT_COPY_SIZE | FONT_COPY_STYLE | FONT_COPY_NATIVE | FONT_COPY_DATA |
                         FONT_COPY_WIN);
    }
    return font;
  });
}

ZEM_API BOOLEAN zemv_tx_process_event(WINDOW window, EVENT* event) {
  const BOOLEAN result = txc_process_event(window, event);
  txv_restore_tools();
  return result;
}

ZEM_API void zemv_tx_move(TX_HANDLE edit, const ZEM_RECT* rect) {
  run_on_edit(edit, kMoveLock, kMoveUnlock, [&](TX_EDIT* e) { txc_move(e, rect); });
}

ZEM_API void zemv_tx_reset(TX_HANDLE edit) {
  run_on_edit(edit, kResetLock, kResetUnlock, [](TX_EDIT* e) { txm_relayout(e, TRUE); });
}

ZEM_API void zemv_tx_suspend(TX_HANDLE edit) {
  run_on_edit(edit, kSuspendLock, kSuspendUnlock, [](TX_EDIT* e) { txm_suspend(e); });
}

ZEM_API void zemv_tx_resume(TX_HANDLE edit) {
  run_on_edit(edit, kResumeLock, kResumeUnlock, [](TX_EDIT* e) { txm_resume(e); });
}

ZEM_API void zemv_tx_scroll_hor(TX_HANDLE edit, int32_t dx) {
  run_on_edit(edit, kScrollHorLock, kScrollHorUnlock, [&](TX_EDIT* e) { txv_scroll(e, dx, 0); });
}

ZEM_API void zemv_tx_scroll_vert(TX_HANDLE edit, int32_t n) {
  run_on_edit(edit, kScrollVertLock, kScrollVertUnlock, [&](TX_EDIT* e) {
    // Turns lines into pixels. Bounding n first keeps the product within 32 bits for line heights
    // up to 32768: n of 100000 becomes 65535, which at 20 pixels a line is 1310700.
    txv_scroll(e, 0, std::clamp<int32_t>(n, -0xFFFF, 0xFFFF) * e->line_height);
  });
}

ZEM_API void zemv_tx_set_attr(TX_HANDLE edit, uint16_t attrib) {
  run_on_edit(edit, kSetAttrLock, kSetAttrUnlock, [&](TX_EDIT* e) { set_attr(e, attrib); });
}

ZEM_API void zemv_tx_set_colors(TX_HANDLE edit, ZEM_COLOR text, ZEM_COLOR border, ZEM_COLOR back) {
  run_on_edit(edit, kSetColorsLock, kSetColorsUnlock, [&](TX_EDIT* e) {
    e->text_color = text;
    e->border_color = border;
    e->back_color = back;
    // -1 names no edit, so the drawing tools no longer count as set up for this one, whose colors
    // have just changed.
    tx_globals()->tools_edit = -1;
    // Goes one beyond the frame, so that the repaint also takes in its outer edge, where a changed
    // border color has to show.
    const ZEM_RECT grown = txc_rect_inflate(e->frame, 1);
    zemk_dwin_invalidate_rect(e->win, &grown);
    txv_show_caret(e, FALSE);
  });
}

ZEM_API void zemv_tx_set_font(TX_HANDLE edit, const ZEM_FONT* font) {
  run_on_edit(edit, kSetFontLock, kSetFontUnlock, [&](TX_EDIT* e) {
    // The order matters: the font is set first, the frame is then worked through again, and the
    // layout comes last because line breaks and heights depend on both.
    txc_set_font(e, font);
    txc_move(e, nullptr);
    txm_relayout(e, TRUE);
  });
}

ZEM_API void zemv_tx_set_margin(TX_HANDLE edit, int32_t margin) {
  run_on_edit(edit, kSetMarginLock, kSetMarginUnlock, [&](TX_EDIT* e) {
    // The field has 16 bits while the argument is signed and wider. Clamping turns -5 into 0 and
    // 70000 into 65535; the cast alone would make 4464 of 70000.
    e->margin = static_cast<uint16_t>(std::clamp(margin, 0, 0xFFFF));
    txm_relayout(e, TRUE);
  });
}

ZEM_API void zemv_tx_set_tabstop(TX_HANDLE edit, uint16_t tab_stop) {
  run_on_edit(edit, kSetTabstopLock, kSetTabstopUnlock, [&](TX_EDIT* e) {
    e->tab_stop = tab_stop;
    txm_relayout(e, TRUE);
  });
}

ZEM_API void zemv_tx_set_sel(TX_HANDLE edit, uint16_t par1, uint16_t line1, uint16_t col1, uint16_t par2,
                             uint16_t line2, uint16_t col2) {
  // Leaves an empty edit alone without the redraw steps of run_on_edit. txc_slot_in_use comes
  // first so that a bad handle skips this test and is reported below as a failure of this export,
  // not of zemv_tx_get_num_pars.
  if (txc_slot_in_use(edit) && zemv_tx_get_num_pars(edit) == 0) return;
  run_on_edit(edit, kSetSelLock, kSetSelUnlock, [&](TX_EDIT* e) {
    // Asked again under the lock, because bounded_pos relies on there being a last paragraph.
    if (txm_has_pars(e)) set_sel(e, par1, line1, col1, par2, line2, col2);
  });
}

}  // extern "C"
