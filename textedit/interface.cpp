// The exported functions over the edit table and the text model. Each resolves its handle to a locked
// edit, runs its operation and unlocks; those that may draw give the window its drawing state back.
#include <cstring>

#include "core/base/report.h"
#include "textedit/edit_table.h"
#include "textedit/paragraphs.h"
#include "textedit/positions.h"
#include "textedit/scroll_values.h"
#include "textedit/view.h"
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
constexpr Report kGetTxNullWindow = {"vtxc", 0x34FA13, SEV_FATAL, 0};

// The frame of an export that may measure or draw: the operation runs on the locked edit, and the window
// gets its drawing state back afterwards. `failure` when the handle names no edit.
template <class R, class Operation>
R with_edit(TX_HANDLE h, const Report& lock_failed, const Report& unlock_failed, R failure,
            Operation operation) {
  R result = failure;
  {
    const EditLock edit(h, lock_failed, &unlock_failed);
    if (!edit) return failure;
    result = operation(edit.get());
  }
  txv_restore_tools();
  return result;
}

// The frame of an export that changes the text: the caret is hidden while the text changes and placed
// again after.
template <class Operation>
BOOLEAN change_text(TX_HANDLE h, const Report& lock_failed, const Report& unlock_failed,
                    Operation operation) {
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
  const EditLock e(h, lock_failed, unlock_failed);
  return e ? e.get()->*field : T{};
}

// Copies one of the edit's rectangles into rect; NULL when the handle names no edit or rect is NULL.
ZEM_RECT* copy_rect(TX_HANDLE h, const Report& lock_failed, const Report& unlock_failed,
                    ZEM_RECT TX_EDIT::*field, ZEM_RECT* rect) {
  const EditLock e(h, lock_failed, &unlock_failed);
  if (!e || !rect) return nullptr;
  *rect = e.get()->*field;
  return rect;
}

// The first slot after `after` in table order that holds an edit of window (of any window for NULL) and
// passes `matches`.
template <class Match>
TX_HANDLE find_slot(TX_HANDLE after, WINDOW window, Match matches) {
  const int32_t count = tx_globals()->slot_count;
  for (int32_t i = after < 0 ? 0 : after + 1; i < count; ++i) {
    TX_SLOT* table = txc_table_lock();
    const TX_SLOT slot = table[i];
    txc_table_unlock();
    if (slot.record && (!window || slot.win == window) && matches(static_cast<TX_HANDLE>(i))) {
      return static_cast<TX_HANDLE>(i);
    }
  }
  return -1;
}

}  // namespace

extern "C" {

ZEM_API BOOLEAN zemv_tx_is_valid(TX_HANDLE edit) { return edit == -1 ? FALSE : txc_slot_in_use(edit); }

ZEM_API TX_HANDLE zemv_tx_get_tx(WINDOW window, int32_t cid) {
  if (!window) {
    report(kGetTxNullWindow);
    return -1;
  }
  return find_slot(-1, window, [cid](TX_HANDLE h) {
    TX_EDIT* e = txc_lock(h);
    const bool match = e && e->cid == cid;
    if (e) txc_unlock(h);
    return match;
  });
}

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
  const int32_t cid = e ? e->cid : 0;
  if (e) txc_unlock(edit);
  return cid;
}

ZEM_API WINDOW zemv_tx_get_win(TX_HANDLE edit) {
  return field_of(edit, kGetWinLock, &kGetWinUnlock, &TX_EDIT::win);
}

}  // extern "C"
