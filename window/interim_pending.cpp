// Stand-ins for the parts of the window system that are still being written: dialog units, the focus
// object and window titles. The test control at the end lets tests drive them.
#include "pm/win.h"
#include "window/dialogs/dialog_units.h"
#include "window/records/window_record.h"
#include "zem/scr.h"
#include "zem/vobj.h"

namespace {

WINDOW g_focus = nullptr;  // TODO: interim

// TODO: interim
void forget_focus(WINDOW record) { pm_obj_clear_slot(&g_focus, record); }
[[maybe_unused]] const bool g_hooked = (pm_obj_add_removal_hook(forget_focus), true);  // TODO: interim

}  // namespace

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

// TODO: interim: the object a test named, else the record of PM's focus window.
ZEM_API WINDOW zemk_scr_get_focus_vobj(void) {
  return g_focus ? g_focus : pm_obj_from_hwnd(WinQueryFocus(HWND_DESKTOP));
}

// TODO: interim: the PM window's text.
ZEM_API char* zemk_vobj_get_title(WINDOW object, char* buffer, int32_t length) {
  if (!buffer || length < 1) return nullptr;
  buffer[0] = '\0';
  if (zemk_vobj_is_valid(object)) WinQueryWindowText(pm_obj_get_frame_hwnd(object), length, buffer);
  return buffer;
}

}  // extern "C"

// Test control.
// TODO: interim
void interim_set_focus_vobj(WINDOW object) { g_focus = object; }

// TODO: interim: does nothing on this platform, as the real one will.
void pm_error_hook() {}
