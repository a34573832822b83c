// Stand-ins for what the window operations, keyboard, help, pointer, menus, scroll bars, controls and
// dialogs give the heart of the window system, until their own code arrives. Each does the least that
// keeps its callers honest.
#include "core/base/memory.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "window/controls/control_notices.h"
#include "window/controls/scroll_bars.h"
#include "window/dialogs/modal.h"
#include "window/help/help.h"
#include "window/keyboard/keyboard.h"
#include "window/menus/menus.h"
#include "window/operations/operations.h"
#include "window/pointer/pointer.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "zem/scr.h"
#include "zem/vobj.h"

// TODO: interim: a menu record is the bar loaded from the resource onto a top-level frame.
struct zem_menu_state {
  WINDOW owner;
  HWND bar;
};

namespace {

// TODO: interim
WINDOW g_remembered_doc = nullptr;

// TODO: interim
void forget_doc(WINDOW record) { pm_obj_clear_slot(&g_remembered_doc, record); }
[[maybe_unused]] const bool g_hooked = (pm_obj_add_removal_hook(forget_doc), true);  // TODO: interim

struct KeyRow {
  uint16_t vk;
  uint16_t code;
};

// TODO: interim: the plain keys and the Ctrl forms the translator's tests use.
constexpr KeyRow kKeys[] = {
    {VK_UP, CH_UP},
    {VK_DOWN, CH_DOWN},
    {VK_RIGHT, CH_RIGHT},
    {VK_LEFT, CH_LEFT},
    {VK_PAGEUP, CH_PAGE_UP},
    {VK_PAGEDOWN, CH_PAGE_DOWN},
    {VK_HOME, CH_HOME},
    {VK_END, CH_END},
    {VK_INSERT, CH_INSERT},
    {VK_DELETE, CH_DELETE},
    {VK_BACKTAB, CH_BACKTAB},
    {VK_HOME + 2000, CH_CTRL_HOME},
    {VK_END + 2000, CH_CTRL_END},
    {VK_LEFT + 2000, CH_CTRL_LEFT},
    {VK_RIGHT + 2000, CH_CTRL_RIGHT},
};

// TODO: interim
bool find_key(uint32_t sought, uint16_t* key) {
  if (sought >= VK_F1 && sought <= VK_F24) {
    *key = static_cast<uint16_t>(CH_F1 + (sought - VK_F1));
    return true;
  }
  for (const KeyRow& row : kKeys) {
    if (row.vk == sought) {
      *key = row.code;
      return true;
    }
  }
  return false;
}

}  // namespace

// TODO: interim
BOOLEAN pm_key_translate(ULONG mp1, ULONG mp2, uint16_t* key) {
  const ULONG flags = mp1 & 0xFFFF;
  const ULONG ch = mp2 & 0xFFFF;
  const ULONG vk = mp2 >> 16;
  if (flags & (KC_ALT | KC_KEYUP)) return FALSE;
  if (flags & KC_VIRTUALKEY) {
    const uint32_t sought = vk + ((flags & KC_SHIFT) ? 1000 : 0) + ((flags & KC_CTRL) ? 2000 : 0);
    if (!(ch <= 127 && (flags & KC_CHAR)) && ((sought != vk && find_key(sought, key)) || find_key(vk, key)))
      return TRUE;
  }
  if (flags & KC_CHAR) {
    *key = static_cast<uint16_t>(ch);
    return TRUE;
  }
  if (!(flags & KC_VIRTUALKEY) && (flags & KC_CTRL) && ch) {
    *key = static_cast<uint16_t>(ch & 0x1F);
    return TRUE;
  }
  return FALSE;
}

// TODO: interim
uint16_t pm_focus_remember_doc(WINDOW record) {
  g_remembered_doc = record;
  return 1;
}
// TODO: interim
WINDOW pm_focus_forget_doc(WINDOW record) {
  pm_obj_clear_slot(&g_remembered_doc, record);
  return g_remembered_doc;
}

// TODO: interim: the first visible, enabled child frame, else the window itself when it is enabled.
HWND pm_first_enabled_child(HWND hwnd) {
  const HENUM children = WinBeginEnumWindows(hwnd);
  HWND found = 0;
  for (HWND w = WinGetNextWindow(children); w && !found; w = WinGetNextWindow(children)) {
    if (WinWindowFromID(w, FID_CLIENT) && WinIsWindowVisible(w) && WinIsWindowEnabled(w)) found = w;
  }
  WinEndEnumWindows(children);
  return found ? found : WinIsWindowEnabled(hwnd) ? hwnd : 0;
}

// TODO: interim: help requests are taken and go nowhere.
MRESULT pm_help_message(HWND, ULONG, MPARAM, MPARAM) { return nullptr; }
// TODO: interim
BOOLEAN help_hook(HAB, ULONG, ULONG, ULONG, RECTL*) { return FALSE; }

// TODO: interim: windows keep the pointer that PM gives them.
void pm_pointer_apply(WINDOW, BOOLEAN) {}
// TODO: interim
void pm_pointer_restore_busy() {}

// TODO: interim
MENU_STATE* menu_state_create(WINDOW record, MENU_ITEM*, int16_t menu_id) {
  auto* state = static_cast<MENU_STATE*>(zemv_mem_zalloc(sizeof(MENU_STATE)));
  if (!state) return nullptr;
  state->owner = record;
  if (menu_id && (record->kind & WK_MASK_TOPLEVEL))
    state->bar = WinLoadMenu(pm_obj_get_frame_hwnd(record), 0, static_cast<ULONG>(menu_id));
  return state;
}
// TODO: interim
void menu_state_destroy(MENU_STATE* state) { zemv_mem_free(state); }
// TODO: interim: the bar stays with its frame.
void pm_menu_focus_swap(WINDOW, BOOLEAN) {}

// TODO: interim: every menu command becomes E_COMMAND of the window, with the key states.
void pm_menu_dispatch_command(HWND hwnd, int32_t tag, BOOLEAN shift, BOOLEAN control) {
  WINDOW record = pm_obj_from_hwnd(hwnd);
  if (!record) return;
  EVENT event{};
  event.type = E_COMMAND;
  event.data.command.tag = static_cast<int16_t>(tag);
  event.data.command.shift = shift;
  event.data.command.control = control;
  zemk_win_dispatch_event(record, &event);
}

// TODO: interim: the PM scroll commands map one to one; only the thumb carries its position.
void pm_scroll_code_convert(WINDOW, int32_t, uint16_t command, int16_t position, SCROLL_TYPE* what,
                            int16_t* pos) {
  switch (command) {
    case SB_LINEUP:
      *what = SC_LINE_UP;
      break;
    case SB_LINEDOWN:
      *what = SC_LINE_DOWN;
      break;
    case SB_PAGEUP:
      *what = SC_PAGE_UP;
      break;
    case SB_PAGEDOWN:
      *what = SC_PAGE_DOWN;
      break;
    case SB_SLIDERPOSITION:
      *what = SC_THUMB;
      break;
    case SB_SLIDERTRACK:
      *what = SC_THUMBTRACK;
      break;
    default:
      *what = SC_NONE;
      break;
  }
  *pos = (*what == SC_THUMB || *what == SC_THUMBTRACK) ? position : 0;
}

// TODO: interim: a push button's WM_COMMAND yields an event; nothing else does.
BOOLEAN pm_ctl_notice_filter(HWND, ULONG message, MPARAM, MPARAM mp2, EVENT*) {
  return message == WM_COMMAND && SHORT1FROMMP(mp2) == CMDSRC_PUSHBUTTON ? TRUE : FALSE;
}
// TODO: interim: frame scroll bars get no control record yet.
WINDOW pm_ctl_adopt_frame_scrollbar(WINDOW, HWND, WIN_TYPE) { return nullptr; }

// TODO: interim: no dialog can be up.
HWND pm_modal_active() { return 0; }
// TODO: interim
void pm_dlg_end(WINDOW dialog) { WinDestroyWindow(dialog->client); }
// TODO: interim
MRESULT dialog_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, message, mp1, mp2);
}
// TODO: interim
MRESULT control_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, message, mp1, mp2);
}

// TODO: interim
void pm_win_maximize(WINDOW record) {
  WinSendMsg(pm_obj_get_frame_hwnd(record), WM_SYSCOMMAND, MPFROMSHORT(SC_MAXIMIZE),
             MPFROMSHORT(CMDSRC_OTHER));
}
// TODO: interim
void pm_win_minimize(WINDOW record) {
  WinSendMsg(pm_obj_get_frame_hwnd(record), WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE),
             MPFROMSHORT(CMDSRC_OTHER));
}

extern "C" {

// TODO: interim
ZEM_API void zemk_scr_set_focus_vobj(WINDOW object) {
  if (zemk_vobj_is_valid(object)) WinSetFocus(HWND_DESKTOP, object->client);
}

// TODO: interim: places the frame so that the client gets exactly the rectangle (the parent's client
// coordinates, y downward); NULL gives the frame the parent's whole client area.
ZEM_API BOOLEAN zemk_vobj_move(WINDOW object, const ZEM_RECT* rect) {
  if (!pm_obj_has_kind(object, WK_MASK_WINDOW)) return FALSE;
  const HWND frame = pm_obj_get_frame_hwnd(object);
  RECTL area{};
  WinQueryWindowRect(WinQueryWindow(frame, QW_PARENT), &area);
  RECTL r = area;
  if (rect) {
    const LONG h = area.yTop - area.yBottom;
    r = {rect->left, h - rect->bottom, rect->right, h - rect->top};
    pm_frame_rect_for_client(frame, &r);
  }
  return WinSetWindowPos(frame, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom,
                         SWP_MOVE | SWP_SIZE);
}

// TODO: interim: the frame's rectangle in its parent, y downward.
ZEM_API ZEM_RECT* zemk_vobj_get_outer_rect(WINDOW object, ZEM_RECT* rect) {
  *rect = ZEM_RECT{};
  if (!zemk_vobj_is_valid(object)) return rect;
  const HWND frame = pm_obj_get_frame_hwnd(object);
  SWP swp{};
  RECTL area{};
  WinQueryWindowPos(frame, &swp);
  WinQueryWindowRect(WinQueryWindow(frame, QW_PARENT), &area);
  const LONG h = area.yTop - area.yBottom;
  *rect = {static_cast<int16_t>(h - (swp.y + swp.cy)), static_cast<int16_t>(swp.x),
           static_cast<int16_t>(h - swp.y), static_cast<int16_t>(swp.x + swp.cx)};
  return rect;
}

// TODO: interim: through PM's own mapping of the two client windows.
ZEM_API void zemk_vobj_translate_points(WINDOW from, WINDOW to, ZEM_POINT* points, int32_t count) {
  if (!zemk_vobj_is_valid(from) || !zemk_vobj_is_valid(to)) return;
  RECTL a{}, b{};
  WinQueryWindowRect(from->client, &a);
  WinQueryWindowRect(to->client, &b);
  for (int32_t i = 0; i < count; ++i) {
    POINTL p{points[i].h, a.yTop - points[i].v - 1};
    WinMapWindowPoints(from->client, to->client, &p, 1);
    points[i].h = static_cast<int16_t>(p.x);
    points[i].v = static_cast<int16_t>(b.yTop - p.y - 1);
  }
}

// TODO: interim: the position of a control's bar; the frames' own bars have no record yet.
ZEM_API BOOLEAN zemk_sbar_set_pos(WINDOW object, int32_t, int32_t position) {
  if (!zemk_vobj_is_valid(object)) return FALSE;
  return WinSendMsg(object->client, SBM_SETPOS, MPFROMSHORT(position), nullptr) ? TRUE : FALSE;
}

}  // extern "C"
