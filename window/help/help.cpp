// Help requests: WM_HELP becomes E_HELP, and PM's menu help requests become WM_HELP of menu origin
// for the active window.
#include "window/help/help.h"

#include "window/records/window_record.h"
#include "zem/scr.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace {

int32_t dispatch_help(WINDOW record, WINDOW object, int16_t command) {
  EVENT event{};
  event.type = E_HELP;
  event.data.help.window = object;
  event.data.help.command = command;
  event.data.help.topic = 0;
  return zemk_win_dispatch_event(record, &event);
}

}  // namespace

MRESULT pm_help_message(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (!hwnd || message != WM_HELP) return nullptr;
  WINDOW record = pm_obj_from_hwnd(hwnd);
  if (!record) record = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));  // NOLINT
  if (SHORT1FROMMP(mp2) == CMDSRC_MENU) {
    pm_help_menu_event(record, static_cast<int16_t>(SHORT1FROMMP(mp1)));
  } else {
    pm_help_focus_event(record, nullptr);
  }
  return nullptr;
}

int32_t pm_help_menu_event(WINDOW record, int16_t command) { return dispatch_help(record, record, command); }

int32_t pm_help_focus_event(WINDOW record, WINDOW object) {
  return dispatch_help(record, object ? object : zemk_scr_get_focus_vobj(), 0);
}

BOOL help_hook(HAB, SHORT mode, SHORT topic, SHORT subtopic, RECTL*) {
  if (mode != HLPM_MENU) return FALSE;
  const SHORT id = subtopic >= 0 ? subtopic : topic;
  WinSendMsg(WinQueryActiveWindow(HWND_DESKTOP), WM_HELP, MPFROMSHORT(id), MPFROMSHORT(CMDSRC_MENU));
  return TRUE;
}
