// The procedures that stand between PM's controls and the application: navigation keys go to the
// parent window, focus changes become E_FOCUS, group boxes and icons get their background painted, the
// entry fields of combo boxes tell their focus, and a control's record goes with its window. Combo
// controls that the library makes live inside a wrapper window of the library's "control" class.
//
// A handler may destroy the control from inside any event that a procedure here causes; once that has
// happened, the procedure neither reads the record nor passes the message on.
#include "window/controls/control_procs.h"

#include "core/base/report.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/controls.h"
#include "pm/gpi.h"
#include "window/controls/control_classes.h"
#include "window/controls/controls.h"
#include "window/controls/scroll_bars.h"
#include "window/dialogs/dialog_units.h"
#include "window/keyboard/keyboard.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "window/translation/translation.h"
#include "zem/debug.h"
#include "zem/mem.h"
#include "zem/vobj.h"

using namespace zem;

namespace {

constexpr Unit kUnit{"pctlproc"};
constexpr Report kNoComboBox = kUnit.fatal(0x347558, 0);

constexpr ULONG kListItemsId = CBID_LISTITEMS;
// The marker character of cursor and editing keys, which are no characters at all.
constexpr USHORT kExtendedKeyChar = 0xE0;

// The class procedures of combo entry fields, one for each kind of combo box.
PFNWP g_listedit_entry_proc = nullptr;
PFNWP g_listbutton_entry_proc = nullptr;

USHORT low(MPARAM m) { return static_cast<USHORT>(reinterpret_cast<uintptr_t>(m) & 0xFFFF); }
USHORT high(MPARAM m) { return static_cast<USHORT>((reinterpret_cast<uintptr_t>(m) >> 16) & 0xFFFF); }

ControlRecord* control_of(HWND hwnd) { return static_cast<ControlRecord*>(pm_obj_from_hwnd(hwnd)); }

// --- Keys ---------------------------------------------------------------------------------------------

enum KeyClass { kKeyOther, kKeyLeave, kKeyEnds, kKeyVertical, kKeyHorizontal };

KeyClass virtual_key_class(USHORT vk) {
  if (vk == VK_TAB || vk == VK_BACKTAB || vk == VK_NEWLINE || vk == VK_ESC) return kKeyLeave;
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return kKeyLeave;
  if (vk == VK_END || vk == VK_HOME) return kKeyEnds;
  if (vk == VK_PAGEUP || vk == VK_PAGEDOWN || vk == VK_UP || vk == VK_DOWN) return kKeyVertical;
  if (vk == VK_LEFT || vk == VK_RIGHT) return kKeyHorizontal;
  return kKeyOther;
}

// A character is judged by itself, a virtual key only without a character; cursor keys carry the
// extended-key marker as their character and are judged as the virtual keys they are.
KeyClass pm_ctl_key_class(MPARAM mp1, MPARAM mp2) {
  const USHORT flags = low(mp1);
  const USHORT ch = low(mp2);
  const bool extended = (flags & KC_VIRTUALKEY) && ch == kExtendedKeyChar;
  if ((flags & KC_CHAR) && !extended) return ch == 9 || ch == 13 || ch == 27 ? kKeyLeave : kKeyOther;
  if (flags & KC_VIRTUALKEY) return virtual_key_class(high(mp2));
  return kKeyOther;
}

bool is_scroll_bar(WIN_TYPE type) { return type == WC_HSCROLL || type == WC_VSCROLL; }

bool routes_to_parent(WIN_TYPE type, KeyClass key, bool ctrl) {
  switch (key) {
    case kKeyLeave:
      return true;
    case kKeyEnds:
      return type != WC_EDIT && type != WC_LBOX && type != WC_LISTEDIT;
    case kKeyVertical:
      if (is_scroll_bar(type)) return ctrl;
      return type != WC_LBOX && type != WC_LISTBUTTON && type != WC_LISTEDIT;
    case kKeyHorizontal:
      if (is_scroll_bar(type)) return ctrl;
      return type != WC_EDIT && type != WC_LISTEDIT;
    default:
      return false;
  }
}

// --- Library-made controls -----------------------------------------------------------------------------

void focus_change(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  if (pm_focus_change(low(mp2) != 0, hwnd, HWNDFROMMP(mp1))) WinPostMsg(hwnd, WM_QSETFOCUS, mp1, mp2);
}

BOOLEAN pm_ctl_proc_owned(ControlRecord* record, HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_DESTROY:
      pm_focus_forget_doc(record);
      return FALSE;
    case WM_SETFOCUS:
      pm_focus_remember_doc(record);
      focus_change(hwnd, mp1, mp2);
      return FALSE;
    case WM_QSETFOCUS:
      pm_focus_event(low(mp2) != 0, hwnd, HWNDFROMMP(mp1));
      return FALSE;
    case WM_CHAR:
      if (!routes_to_parent(record->type, pm_ctl_key_class(mp1, mp2), (low(mp1) & KC_CTRL) != 0))
        return FALSE;
      WinSendMsg(WinQueryWindow(hwnd, QW_PARENT), WM_CHAR, mp1, mp2);
      return TRUE;
    default:
      return FALSE;
  }
}

// The record goes with its window; its presentation space goes first.
void forget_record(ControlRecord* record) {
  pm_ps_release(record, TRUE);
  pm_obj_unregister(record);
  zemv_mem_free(record);
}

// The procedure that a subclassed control had: read before the common step, which may free the record.
PFNWP previous_proc(HWND hwnd) {
  ControlRecord* record = control_of(hwnd);
  return record ? record->old_proc : nullptr;
}

MRESULT pass_on(PFNWP previous, HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return previous ? previous(hwnd, message, mp1, mp2) : WinDefWindowProc(hwnd, message, mp1, mp2);
}

MRESULT common_then_previous(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  const PFNWP previous = previous_proc(hwnd);
  if (pm_ctl_proc_common(hwnd, message, mp1, mp2)) return nullptr;
  return pass_on(previous, hwnd, message, mp1, mp2);
}

ULONG background_color(HWND hwnd) {
  ULONG color = 0;
  ULONG found = 0;
  if (!WinQueryPresParam(hwnd, PP_BACKGROUNDCOLOR, 0, &found, sizeof color, &color, 0))
    color = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0));
  return color;
}

// Group boxes and icons draw only their frame, text or picture: the background under them comes first.
void paint_background(HWND hwnd) {
  ControlRecord* record = control_of(hwnd);
  if (!record) return;
  HPS ps = 0;
  HDC dc = 0;
  if (!pm_ps_acquire(record, nullptr, &ps, &dc) || !ps) return;
  GpiSetColor(ps, static_cast<LONG>(background_color(hwnd)));
  const HRGN region = GpiCreateRegion(ps, 0, nullptr);
  WinQueryUpdateRegion(hwnd, region);
  GpiPaintRegion(ps, region);
  GpiDestroyRegion(ps, region);
  pm_ps_release(record, FALSE);
}

MRESULT groupbox_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_PAINT) paint_background(hwnd);
  return common_then_previous(hwnd, message, mp1, mp2);
}

MRESULT icon_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_PAINT) paint_background(hwnd);
  return common_then_previous(hwnd, message, mp1, mp2);
}

MRESULT dlg_combo_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return common_then_previous(hwnd, message, mp1, mp2);
}

MRESULT dlg_groupbox_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return common_then_previous(hwnd, message, mp1, mp2);
}

MRESULT ctl_common_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return common_then_previous(hwnd, message, mp1, mp2);
}

// --- Combo boxes ------------------------------------------------------------------------------------------

MRESULT combo_child_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  ControlRecord* record = control_of(WinQueryWindow(hwnd, QW_PARENT));
  return pass_on(record ? record->old_proc : nullptr, hwnd, message, mp1, mp2);
}

MRESULT entry_proc(PFNWP previous, bool tell_focus, HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_SETFOCUS) {
    if (tell_focus) {
      const HWND combo = WinQueryWindow(hwnd, QW_PARENT);
      const USHORT code = low(mp2) ? NOTIFY_FOCUS_GAIN : NOTIFY_FOCUS_LOSS;
      WinSendMsg(WinQueryWindow(combo, QW_PARENT), WM_CONTROL,
                 MPFROM2SHORT(WinQueryWindowUShort(combo, QWS_ID), code), mp2);
    }
    focus_change(hwnd, mp1, mp2);
  } else if (message == WM_QSETFOCUS) {
    pm_focus_event(low(mp2) != 0, hwnd, HWNDFROMMP(mp1));
  }
  return pass_on(previous, hwnd, message, mp1, mp2);
}

MRESULT listedit_entry_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return entry_proc(g_listedit_entry_proc, true, hwnd, message, mp1, mp2);
}

MRESULT listbutton_entry_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return entry_proc(g_listbutton_entry_proc, false, hwnd, message, mp1, mp2);
}

// Makes the combo box inside a new wrapper from what its creator handed over; FALSE when none is made.
bool wrapper_create(HWND wrapper) {
  const ComboCreation& c = pm_combo_creation();
  auto* record = static_cast<ControlRecord*>(c.record);
  if (!record) return false;
  record->client = wrapper;
  WinSetWindowPtr(wrapper, QWL_USER, record);
  const auto edit_height = static_cast<LONG>(zemk_vobj_get_attr(nullptr, ATTR_EDIT_HEIGHT));
  const HWND combo =
      WinCreateWindow(wrapper, c.pm_class, c.title, c.style | WS_VISIBLE, 0, edit_height - c.cy, c.cx, c.cy,
                      wrapper, HWND_TOP, WinQueryWindowUShort(wrapper, QWS_ID), nullptr, nullptr);
  if (!combo) return false;
  record->tail.inner = combo;
  record->old_proc = WinSubclassWindow(combo, combo_child_proc);
  pm_combo_subclass_entry(record);
  WinSetWindowPtr(combo, QWL_USER, record);
  if (const HWND entry = WinWindowFromID(combo, CBID_EDIT)) WinSetWindowPtr(entry, QWL_USER, record);
  return true;
}

void wrapper_destroy(HWND wrapper) {
  auto* record = static_cast<ControlRecord*>(WinQueryWindowPtr(wrapper, QWL_USER));
  if (!record || !record->tail.inner) return;  // the creator frees a record whose combo box never came
  WinSubclassWindow(record->tail.inner, record->old_proc);
  pm_focus_forget_doc(record);
  forget_record(record);
  WinSetWindowPtr(wrapper, QWL_USER, nullptr);
}

// The wrapper is as high as the field; the combo box inside keeps the whole rectangle, its list included.
BOOLEAN wrapper_adjust(HWND wrapper, SWP* swp) {
  auto* record = static_cast<ControlRecord*>(WinQueryWindowPtr(wrapper, QWL_USER));
  if (!record || !record->tail.inner) {
    report(kNoComboBox);
    return FALSE;
  }
  int16_t v = 8;
  pm_units_convert(nullptr, &v, U_SEMICHARS, U_PIXELS);
  const LONG h = v + 6;
  zemv_debug_printf_va("HEIGHT = %d", static_cast<int>(h));
  if (!(swp->fl & (SWP_SIZE | SWP_MOVE))) return FALSE;
  WinSetWindowPos(record->tail.inner, 0, 0, h - swp->cy, swp->cx, swp->cy, SWP_MOVE | SWP_SIZE);
  swp->y = swp->y + swp->cy - h;
  swp->cy = h;
  return TRUE;
}

HWND owned_child_of_desktop(HWND owner) {
  const HWND list = WinWindowFromID(HWND_DESKTOP, CBID_LIST);
  if (list && WinQueryWindow(list, QW_OWNER) == owner) return list;
  const HENUM walk = WinBeginEnumWindows(HWND_DESKTOP);
  HWND found = 0;
  for (HWND w = WinGetNextWindow(walk); w && !found; w = WinGetNextWindow(walk)) {
    if (WinQueryWindow(w, QW_OWNER) == owner) found = w;
  }
  WinEndEnumWindows(walk);
  return found;
}

// The dropped list belongs to the control too, so that the object lookup finds it from there.
void mark_drop_list(HWND wrapper) {
  auto* record = static_cast<ControlRecord*>(WinQueryWindowPtr(wrapper, QWL_USER));
  if (!record || !record->tail.inner) return;
  const HWND list = owned_child_of_desktop(record->tail.inner);
  if (!list) return;
  WinSetWindowPtr(list, QWL_USER, record);
  if (const HWND items = WinWindowFromID(list, kListItemsId)) WinSetWindowPtr(items, QWL_USER, record);
}

bool goes_to_combo(ULONG message) {
  return message == WM_SETWINDOWPARAMS || message == WM_QUERYWINDOWPARAMS ||
         (message >= 0x140 && message <= 0x14C) || (message >= 0x160 && message <= 0x16E) ||
         (message >= 0x170 && message <= 0x172);
}

HWND inner_combo(HWND wrapper) {
  auto* record = static_cast<ControlRecord*>(WinQueryWindowPtr(wrapper, QWL_USER));
  return record ? record->tail.inner : 0;
}

void wrapper_paint(HWND wrapper) {
  RECTL rect{};
  const HPS ps = WinBeginPaint(wrapper, 0, &rect);
  ULONG color = 0;
  ULONG found = 0;
  if (!WinQueryPresParam(wrapper, PP_BACKGROUNDCOLOR, 0, &found, sizeof color, &color, 0)) color = 0;
  WinFillRect(ps, &rect, static_cast<LONG>(color));
  WinEndPaint(ps);
}

PFNWP proc_for(const ControlRecord* record) {
  const WIN_TYPE type = record->type;
  if (is_scroll_bar(type)) return scrollbar_proc;
  const bool combo = type == WC_LISTBUTTON || type == WC_LISTEDIT;
  if (record->origin == kOriginDialog) {
    if (combo) return dlg_combo_proc;
    return type == WC_GROUPBOX ? dlg_groupbox_proc : ctl_common_proc;
  }
  if (combo) return nullptr;  // the wrapper's class procedure does it
  if (type == WC_GROUPBOX) return groupbox_proc;
  if (type == WC_ICON) return icon_proc;
  return ctl_common_proc;
}

}  // namespace

void pm_ctl_subclass(HWND control, WINDOW record) {
  auto* ctl = static_cast<ControlRecord*>(record);
  const PFNWP proc = proc_for(ctl);
  if (!proc) return;
  ctl->old_proc = WinSubclassWindow(control, proc);
  if (ctl->type == WC_ICON && ctl->origin == kOriginLibrary) WinInvalidateRect(control, nullptr, FALSE);
}

WINDOW pm_ctl_adopt_dialog_child(WIN_TYPE type, HWND control, WINDOW dialog) {
  ControlRecord* record = pm_ctl_new_record(WK_CONTROL, type, control, dialog, dialog->top, kOriginDialog, 0);
  if (!record) return nullptr;
  WinSetWindowPtr(control, QWL_USER, record);
  pm_ctl_subclass(control, record);
  if (type == WC_LISTBUTTON || type == WC_LISTEDIT) {
    record->tail.inner = control;
    pm_combo_subclass_entry(record);
    if (const HWND entry = WinWindowFromID(control, CBID_EDIT)) WinSetWindowPtr(entry, QWL_USER, record);
    if (const HWND list = WinWindowFromID(control, CBID_LIST)) WinSetWindowPtr(list, QWL_USER, record);
  }
  return record;
}

void pm_combo_subclass_entry(WINDOW record) {
  auto* ctl = static_cast<ControlRecord*>(record);
  const HWND entry = WinWindowFromID(ctl->tail.inner, CBID_EDIT);
  if (!entry) return;
  if (ctl->type == WC_LISTEDIT) {
    g_listedit_entry_proc = WinSubclassWindow(entry, listedit_entry_proc);
  } else if (ctl->type == WC_LISTBUTTON) {
    g_listbutton_entry_proc = WinSubclassWindow(entry, listbutton_entry_proc);
  }
}

BOOLEAN pm_ctl_proc_common(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  ControlRecord* record = control_of(hwnd);
  if (!record) return FALSE;
  const ObjRef ref = pm_obj_ref(record);
  const BOOLEAN taken =
      record->origin == kOriginLibrary ? pm_ctl_proc_owned(record, hwnd, message, mp1, mp2) : FALSE;
  if (message == WM_DESTROY) {
    WinSubclassWindow(hwnd, record->old_proc);
    WinSetWindowPtr(hwnd, QWL_USER, nullptr);
    forget_record(record);
    return taken;
  }
  // A control that a handler destroyed meanwhile is not passed the message any more.
  return pm_obj_ref_is_live(ref) ? taken : TRUE;
}

MRESULT control_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_CREATE:
      if (!wrapper_create(hwnd)) return reinterpret_cast<MRESULT>(TRUE);
      break;
    case WM_DESTROY:
      wrapper_destroy(hwnd);
      break;
    case WM_ENABLE:
      if (const HWND combo = inner_combo(hwnd)) WinEnableWindow(combo, mp1 ? TRUE : FALSE);
      break;
    case WM_ADJUSTWINDOWPOS:
      if (wrapper_adjust(hwnd, static_cast<SWP*>(mp1))) return reinterpret_cast<MRESULT>(TRUE);
      break;
    case WM_CALCVALIDRECTS:
      return reinterpret_cast<MRESULT>(static_cast<uintptr_t>(CVR_REDRAW));
    case WM_SETFOCUS:
      WinPostMsg(hwnd, WM_QSETFOCUS, mp1, mp2);
      break;
    case WM_QSETFOCUS:
      if (WinQueryFocus(HWND_DESKTOP) == hwnd) {
        WinSetFocus(HWND_DESKTOP, inner_combo(hwnd));
        return nullptr;
      }
      break;
    case WM_CONTROL:
      if (high(mp1) == CBN_ENTER) mark_drop_list(hwnd);
      return WinSendMsg(WinQueryWindow(hwnd, QW_PARENT), message, mp1, mp2);
    case WM_CHAR:
      return WinSendMsg(WinQueryWindow(hwnd, QW_PARENT), message, mp1, mp2);
    case WM_PAINT:
      wrapper_paint(hwnd);
      break;
    default:
      if (goes_to_combo(message)) return WinSendMsg(inner_combo(hwnd), message, mp1, mp2);
      break;
  }
  return WinDefWindowProc(hwnd, message, mp1, mp2);
}
