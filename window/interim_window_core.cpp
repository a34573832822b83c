// Stand-ins for what window creation and translation will provide: the pointer and cursor id of a
// window record, the switch-list title, and the quiet mark of the library's own control changes.
#include "window/creation/creation.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "window/translation/translation.h"
#include "zem/win.h"

namespace {

WINDOW g_quiet = nullptr;  // TODO: interim

}  // namespace

// TODO: interim
HPOINTER pm_obj_get_pointer(WINDOW record) {
  return pm_obj_has_kind(record, WK_MASK_WINDOW) ? static_cast<WindowRecord*>(record)->pointer : 0;
}

// TODO: interim
void pm_obj_set_pointer(WINDOW record, HPOINTER pointer) {
  if (!pm_obj_has_kind(record, WK_MASK_WINDOW)) return;
  static_cast<WindowRecord*>(record)->pointer = pointer;
  WinSetPointer(HWND_DESKTOP, pointer);
}

// TODO: interim
void pm_obj_set_cursor_id(WINDOW record, int16_t cursor) {
  if (pm_obj_has_kind(record, WK_MASK_WINDOW)) static_cast<WindowRecord*>(record)->cursor_id = cursor;
}

// TODO: interim: the title, cut to 63 characters, in the record's switch entry.
void pm_win_set_switch_title(WINDOW record, const char* title) {
  if (!pm_obj_has_kind(record, WK_MASK_WINDOW)) return;
  auto* window = static_cast<WindowRecord*>(record);
  int i = 0;
  for (; title[i] && i < 63; ++i) window->switch_control.szSwtitle[i] = title[i];
  window->switch_control.szSwtitle[i] = '\0';
  if (window->switch_entry) WinChangeSwitchEntry(window->switch_entry, &window->switch_control);
}

// TODO: interim
void pm_set_quiet_ctl(WINDOW record) { g_quiet = record; }

// TODO: interim: lets tests see the quiet mark.
WINDOW interim_quiet_ctl() { return g_quiet; }

extern "C" {

// TODO: interim
ZEM_API int16_t zemk_win_get_cursor(WINDOW window) {
  return pm_obj_has_kind(window, WK_MASK_WINDOW) ? static_cast<WindowRecord*>(window)->cursor_id : 0;
}

}  // extern "C"

// TODO: interim: the walk by owner, else parent, from b up to the desktop.
BOOLEAN pm_hwnd_is_ancestor(HWND a, HWND b) {
  const HWND desktop = WinQueryDesktopWindow(0, 0);
  for (HWND w = b; w && w != desktop && w != HWND_DESKTOP;) {
    if (w == a) return TRUE;
    const HWND owner = WinQueryWindow(w, QW_OWNER);
    w = owner ? owner : WinQueryWindow(w, QW_PARENT);
  }
  return FALSE;
}
