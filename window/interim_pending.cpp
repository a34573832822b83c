// Stand-ins for the parts of the window system that are still being written: window procedures,
// the caret, start-up, dialog units and destruction. The test controls at the end
// let tests drive them.
#include "graphics/printing/print_windows.h"
#include "pm/sync.h"
#include "pm/win.h"
#include "window/painting/caret.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "window/startup/app_callbacks.h"
#include "zem/scr.h"
#include "zem/vobj.h"

namespace {

APP_CALLBACKS g_callbacks = {};  // TODO: interim
int g_resyncs = 0;               // TODO: interim

}  // namespace

// TODO: interim
BOOLEAN pm_hwnd_is_own(HWND hwnd) {
  static const PID own = [] {
    PIB* process = nullptr;
    return DosGetInfoBlocks(nullptr, &process) == NO_ERROR && process ? process->pid : 0;
  }();
  PID pid = 0;
  TID tid = 0;
  return WinIsWindow(0, hwnd) && WinQueryWindowProcess(hwnd, &pid, &tid) && pid == own ? TRUE : FALSE;
}

// TODO: interim: counts, until the caret exists.
void pm_caret_resync() { ++g_resyncs; }

// TODO: interim
TX_HANDLE app_callback_create_tx_def(WIN_DEF* item, WINDOW window, intptr_t data) {
  return g_callbacks.create_tx_def ? g_callbacks.create_tx_def(item, window, data) : TX_NONE;
}

// TODO: interim
TX_HANDLE app_callback_get_tx(WINDOW window, int32_t cid) {
  return g_callbacks.get_tx ? g_callbacks.get_tx(window, cid) : TX_NONE;
}

// TODO: interim
void app_callback_convert_font(ZEM_FONT* font, ZEM_FONT** field) {
  if (g_callbacks.convert_font) g_callbacks.convert_font(font, field);
}

extern "C" {

// TODO: interim: only what needs no PM window: the second call does nothing, the pseudo task object
// gets E_DESTROY (the end of the application that follows is not there yet).
ZEM_API void zemk_vobj_destroy(WINDOW object) {
  if (!zemk_vobj_is_valid(object) || object->state == WIN_STATE_DYING) return;
  if (object->kind == WK_PRINT) return pm_print_win_destroy(object);
  object->state = WIN_STATE_DYING;
  if (object->kind != WK_NOTASK) return;
  EVENT event{};
  event.type = E_DESTROY;
  zemk_win_dispatch_event(object, &event);
}

// TODO: interim: there is no utility window yet.
ZEM_API uintptr_t zempi_get_utility_hwnd(void) { return 0; }

// TODO: interim: the caret's place and state in the window's record; nothing is shown.
ZEM_API BOOLEAN zemk_win_set_caret_visible(WINDOW window, BOOLEAN visible) {
  if (!zemk_vobj_is_valid(window) || !(window->kind & WK_MASK_WINDOW)) return FALSE;
  static_cast<WindowRecord*>(window)->caret.visible = visible ? 1 : 0;
  return TRUE;
}

// TODO: interim
ZEM_API BOOLEAN zemk_win_set_caret_pos(WINDOW window, ZEM_POINT where) {
  if (!zemk_vobj_is_valid(window) || !(window->kind & WK_MASK_WINDOW)) return FALSE;
  CARET& caret = static_cast<WindowRecord*>(window)->caret;
  caret.h = where.h;
  caret.v = where.v;
  return TRUE;
}

}  // extern "C"

// Test controls.
// TODO: interim
void interim_set_app_callbacks(const APP_CALLBACKS* callbacks) {
  g_callbacks = callbacks ? *callbacks : APP_CALLBACKS{};
}
// TODO: interim
int interim_caret_resyncs() { return g_resyncs; }
