// The mouse pointer: each window's pointer by cursor id, hiding, the busy pointer and the pointer
// trap (mouse capture whose last mouse event repeats every 50 ms).
#include "window/pointer/pointer.h"
#include "window/attributes/attributes.h"

#include "core/base/report.h"
#include "window/creation/creation.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/mem.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace {

using zem::Report;
using zem::Unit;

constexpr Unit kUnit{"pcursor"};
constexpr Report kNoPointer = kUnit.fatal(0x3475D1, 120);
constexpr Report kTrapNotLive = kUnit.fatal(0x3475D2, 156);

// How often a trap repeats the last mouse event, in milliseconds.
constexpr ULONG kTrapInterval = 50;

struct CursorRow {
  int16_t cursor;
  int16_t system_pointer;  // 0: the pointer resource of the cursor id
};

constexpr CursorRow kCursorTable[] = {
    {CURSOR_ARROW, SPTR_ARROW}, {CURSOR_TEXT, SPTR_TEXT}, {CURSOR_WAIT, SPTR_WAIT}, {3, 0}, {-1, 0}};

struct CachedPointer {
  int32_t cursor;
  HPOINTER pointer;
};

// Pointer resources, each loaded once and kept until the process ends.
CachedPointer* g_cache = nullptr;
int32_t g_cached = 0;

BOOLEAN g_hidden = FALSE;
HPOINTER g_busy_saved = 0;

// The trap: its record and window, and whether its timer runs. A record that goes ends the trap.
WINDOW g_trap = nullptr;
HWND g_trap_hwnd = 0;
BOOLEAN g_trap_timer = FALSE;

void stop_trap_timer() {
  if (g_trap_timer) WinStopTimer(pm_anchor_block(), g_trap_hwnd, TRAP_TIMER_ID);
  g_trap_timer = FALSE;
}

void end_trap_of(WINDOW record) {
  if (!record || record != g_trap) return;
  stop_trap_timer();
  WinSetCapture(HWND_DESKTOP, 0);
  g_trap = nullptr;
  g_trap_hwnd = 0;
}
[[maybe_unused]] const bool g_hooked = (pm_obj_add_removal_hook(end_trap_of), true);

void pm_pointer_show() {
  if (!g_hidden) return;
  WinShowPointer(HWND_DESKTOP, TRUE);
  g_hidden = FALSE;
}

const CursorRow& cursor_row(int16_t cursor) {
  const CursorRow* row = kCursorTable;
  while (row->cursor != -1 && row->cursor != cursor) ++row;
  return *row;
}

}  // namespace

HPOINTER pm_pointer_load(int16_t cursor) {
  for (int32_t i = 0; i < g_cached; ++i) {
    if (g_cache[i].cursor == cursor) return g_cache[i].pointer;
  }
  if (!g_cache) g_cache = static_cast<CachedPointer*>(zemv_mem_alloc(1));
  if (!g_cache) return 0;
  const HPOINTER pointer = WinLoadPointer(HWND_DESKTOP, 0, static_cast<ULONG>(cursor));
  if (!pointer) return 0;
  auto* grown = static_cast<CachedPointer*>(
      zemv_mem_realloc(g_cache, static_cast<int32_t>(sizeof(CachedPointer)) * (g_cached + 1)));
  if (!grown) return 0;
  g_cache = grown;
  g_cache[g_cached++] = {cursor, pointer};
  return pointer;
}

void pm_pointer_apply(WINDOW record, BOOLEAN check) {
  if (check && !zemk_vobj_is_valid(record)) {
    zem::report(kTrapNotLive, record);
    return;
  }
  if (record && zemk_vobj_is_valid(record)) {
    const HPOINTER pointer = pm_obj_get_pointer(record);
    WinSetPointer(HWND_DESKTOP, pointer ? pointer : WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
  }
  pm_pointer_show();
}

void pm_pointer_restore_busy() {
  if (!g_busy_saved) return;
  WinSetPointer(HWND_DESKTOP, g_busy_saved);
  g_busy_saved = 0;
}

extern "C" {

ZEM_API int16_t zemk_win_set_cursor(WINDOW window, int16_t cursor) {
  if (!pm_obj_has_kind(window, WK_MASK_WINDOW)) return cursor;
  const CursorRow& row = cursor_row(cursor);
  const HPOINTER pointer = row.system_pointer ? WinQuerySysPointer(HWND_DESKTOP, row.system_pointer, FALSE)
                                              : pm_pointer_load(cursor);
  const ObjRef ref = pm_obj_ref(window);
  if (!pointer) zem::report(kNoPointer, window);
  if (!pm_obj_ref_is_live(ref)) return cursor;  // the error handler may have closed it
  pm_obj_set_pointer(window, pointer);
  pm_obj_set_cursor_id(window, cursor);
  return cursor;
}

ZEM_API BOOLEAN zemk_scr_hide_cursor(void) {
  if (g_hidden) return TRUE;
  const BOOL hidden = WinShowPointer(HWND_DESKTOP, FALSE);
  g_hidden = TRUE;
  return hidden ? TRUE : FALSE;
}

ZEM_API void zemk_scr_set_busy_cursor(void) {
  if (g_busy_saved) return;
  g_busy_saved = WinQueryPointer(HWND_DESKTOP);
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
  WinPostMsg(static_cast<HWND>(zempi_get_utility_hwnd()), WM_BUSY_END, nullptr, nullptr);
}

ZEM_API void zemk_win_trap_pointer(WINDOW window) {
  if (!zemk_vobj_is_valid(window)) {
    zem::report(kTrapNotLive, window);
    return;
  }
  // One trap at a time: a new one ends the timer of the one before.
  stop_trap_timer();
  g_trap = window;
  g_trap_hwnd = pm_obj_get_hwnd(window);
  g_trap_timer = WinStartTimer(pm_anchor_block(), g_trap_hwnd, TRAP_TIMER_ID, kTrapInterval) ? TRUE : FALSE;
  const ObjRef ref = pm_obj_ref(window);
  WinSetCapture(HWND_DESKTOP, g_trap_hwnd);
  if (pm_obj_ref_is_live(ref)) pm_pointer_apply(window, TRUE);
}

ZEM_API void zemk_win_release_pointer(void) {
  WinSetCapture(HWND_DESKTOP, 0);
  stop_trap_timer();
  g_trap = nullptr;
  g_trap_hwnd = 0;
}

}  // extern "C"
