// Stand-ins for the parts of the window system that are still being written: window procedures,
// the caret, start-up, dialog units, window operations and destruction. The test controls at the end
// let tests drive them.
#include "pm/sync.h"
#include "pm/win.h"
#include "window/dialogs/dialog_units.h"
#include "window/painting/caret.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "window/startup/app_callbacks.h"
#include "zem/cb.h"
#include "zem/dlg.h"
#include "zem/mem.h"
#include "zem/menu.h"
#include "zem/scr.h"
#include "zem/vobj.h"
#include "zem/win.h"

#include <cstring>

namespace {

APP_CALLBACKS g_callbacks = {};  // TODO: interim
WINDOW g_focus = nullptr;        // TODO: interim
int g_resyncs = 0;               // TODO: interim
WINDOW g_trapped = nullptr;      // TODO: interim
struct MenuItemState {
  int16_t tag;
  BOOLEAN enabled;
};
MenuItemState g_menu_items[64];     // TODO: interim: the enabled state of items, by tag
char* g_clipboard = nullptr;        // TODO: interim: the text on the clipboard, NUL-terminated
char* g_clipboard_block = nullptr;  // TODO: interim
int32_t g_clipboard_length = 0;     // TODO: interim

// TODO: interim
void forget_focus(WINDOW record) {
  pm_obj_clear_slot(&g_focus, record);
  pm_obj_clear_slot(&g_trapped, record);
}
[[maybe_unused]] const bool g_hooked = (pm_obj_add_removal_hook(forget_focus), true);  // TODO: interim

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

// TODO: interim: a character row of 16 pixels, 8 pixels a character column.
void pm_units_convert(int16_t* horizontal, int16_t* vertical, UNIT_TYPE from, UNIT_TYPE to) {
  auto pixels = [](int16_t value, UNIT_TYPE unit, int per_char) {
    return unit == U_CHARS ? value * per_char : unit == U_SEMICHARS ? value * per_char / 8 : value;
  };
  auto back = [](int value, UNIT_TYPE unit, int per_char) {
    return static_cast<int16_t>(unit == U_CHARS       ? value / per_char
                                : unit == U_SEMICHARS ? value * 8 / per_char
                                                      : value);
  };
  if (horizontal) *horizontal = back(pixels(*horizontal, from, 8), to, 8);
  if (vertical) *vertical = back(pixels(*vertical, from, 16), to, 16);
}

extern "C" {

// TODO: interim: only what needs no PM window: the second call does nothing, the pseudo task object
// gets E_DESTROY (the end of the application that follows is not there yet).
ZEM_API void zemk_vobj_destroy(WINDOW object) {
  if (!zemk_vobj_is_valid(object) || object->state == WIN_STATE_DYING) return;
  object->state = WIN_STATE_DYING;
  if (object->kind != WK_NOTASK) return;
  EVENT event{};
  event.type = E_DESTROY;
  zemk_win_dispatch_event(object, &event);
}

// TODO: interim
ZEM_API WINDOW zemk_scr_get_focus_vobj(void) { return g_focus; }

// TODO: interim
ZEM_API void zemk_scr_set_focus_vobj(WINDOW object) { g_focus = object; }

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

// TODO: interim: remembers the window; no capture, no repeat.
ZEM_API void zemk_win_trap_pointer(WINDOW window) { g_trapped = window; }

// TODO: interim
ZEM_API void zemk_win_release_pointer(void) { g_trapped = nullptr; }

// TODO: interim: remembers the state by tag.
ZEM_API void zemk_menu_set_item_enabled(WINDOW, int16_t tag, BOOLEAN enabled) {
  for (MenuItemState& item : g_menu_items) {
    if (item.tag == tag || item.tag == 0) {
      item = MenuItemState{tag, enabled};
      return;
    }
  }
}

// TODO: interim: a clipboard of text inside the process.
ZEM_API BOOLEAN zemk_cb_open(BOOLEAN empty) {
  if (empty) {
    zemv_mem_free(g_clipboard);
    g_clipboard = nullptr;
  }
  return TRUE;
}

// TODO: interim
ZEM_API BOOLEAN zemk_cb_close(void) {
  zemk_cb_free_data();
  return TRUE;
}

// TODO: interim
ZEM_API void* zemk_cb_alloc_data(int32_t length) {
  zemk_cb_free_data();
  if (length < 0) return nullptr;
  g_clipboard_block = static_cast<char*>(zemv_mem_zalloc(length + 1));
  g_clipboard_length = length;
  return g_clipboard_block;
}

// TODO: interim
ZEM_API void zemk_cb_free_data(void) {
  zemv_mem_free(g_clipboard_block);
  g_clipboard_block = nullptr;
}

// TODO: interim: text only.
ZEM_API BOOLEAN zemk_cb_put_data(int32_t format, const char*, int32_t, PICTURE) {
  if (format != CLIP_FMT_TEXT || !g_clipboard_block) return TRUE;
  zemv_mem_free(g_clipboard);
  g_clipboard = g_clipboard_block;
  g_clipboard_block = nullptr;
  return TRUE;
}

// TODO: interim
ZEM_API BOOLEAN zemk_cb_has_format(int32_t format, const char*) {
  return format == CLIP_FMT_TEXT && g_clipboard ? TRUE : FALSE;
}

// TODO: interim
ZEM_API void* zemk_cb_get_data(int32_t format, const char*, uint32_t* size) {
  if (format != CLIP_FMT_TEXT || !g_clipboard) return nullptr;
  if (size) *size = static_cast<uint32_t>(std::strlen(g_clipboard));
  return g_clipboard;
}

// TODO: interim: through the stand-in's units.
ZEM_API void zemk_rect_to_pixels(ZEM_RECT* rect, UNIT_TYPE units) {
  if (!rect || units == U_PIXELS) return;
  pm_units_convert(&rect->left, &rect->top, units, U_PIXELS);
  pm_units_convert(&rect->right, &rect->bottom, units, U_PIXELS);
}

// TODO: interim: the PM window's text.
ZEM_API char* zemk_vobj_get_title(WINDOW object, char* buffer, int32_t length) {
  if (!buffer || length < 1) return nullptr;
  buffer[0] = '\0';
  if (zemk_vobj_is_valid(object)) WinQueryWindowText(pm_obj_get_frame_hwnd(object), length, buffer);
  return buffer;
}

// TODO: interim: there is no utility window yet.
ZEM_API uintptr_t zempi_get_utility_hwnd(void) { return 0; }

}  // extern "C"

// Test controls.
// TODO: interim
void interim_set_app_callbacks(const APP_CALLBACKS* callbacks) {
  g_callbacks = callbacks ? *callbacks : APP_CALLBACKS{};
}
// TODO: interim
void interim_set_focus_vobj(WINDOW object) { g_focus = object; }
// TODO: interim
int interim_caret_resyncs() { return g_resyncs; }
// TODO: interim
WINDOW interim_trapped_window() { return g_trapped; }
// TODO: interim: -1 for an item never set.
int interim_menu_item_enabled(int16_t tag) {
  for (const MenuItemState& item : g_menu_items) {
    if (item.tag == tag) return item.enabled;
  }
  return -1;
}
// TODO: interim
void interim_set_clipboard_text(const char* text) {
  zemv_mem_free(g_clipboard);
  g_clipboard = nullptr;
  if (!text) return;
  const auto n = static_cast<int32_t>(std::strlen(text));
  g_clipboard = static_cast<char*>(zemv_mem_zalloc(n + 1));
  std::memcpy(g_clipboard, text, static_cast<size_t>(n));
}
// TODO: interim
const char* interim_clipboard_text() { return g_clipboard; }

// TODO: interim: does nothing on this platform, as the real one will.
void pm_error_hook() {}
