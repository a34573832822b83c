// The library's dialogs, modal and modeless, from definitions or from the application's dialog
// resources, run by one procedure that turns PM's dialog messages into events; the current modal
// window, and the disabling of the other top-level windows while a modal dialog is up.
#include <algorithm>

#include "core/base/report.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/dialogs.h"
#include "window/controls/control_classes.h"
#include "window/controls/control_procs.h"
#include "window/dialogs/dialog_units.h"
#include "window/dialogs/fatal_exit.h"
#include "window/dialogs/modal.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "window/startup/startup.h"
#include "window/translation/translation.h"
#include "zem/app.h"
#include "zem/mem.h"
#include "zem/vobj.h"

namespace {

using zem::Report;
using zem::Unit;

constexpr Unit kUnit{"pdlg"};
constexpr Report kNoFocusBlockProc = kUnit.fatal(0x3475e4, 0);
constexpr Report kNullDefinition = kUnit.fatal(0x3475e5, 0);
constexpr Report kNoResourceId = kUnit.fatal(0x3475e6, 0);

// The text limit of the entry fields of resource dialogs.
constexpr int16_t kDialogTextLimit = 256;

HWND g_modal = 0;
// The procedure that dialog windows had before the first one was blocked; all dialogs share it.
PFNWP g_focus_block_proc = nullptr;

DialogRecord* as_dialog(WINDOW record) { return static_cast<DialogRecord*>(record); }

// FALSE once a handler has ended the dialog: a modal one lives on, dismissed, until its creating call
// destroys it, and is not to be touched meanwhile.
bool running(ObjRef ref) { return pm_obj_ref_is_live(ref) && ref.record->state != WIN_STATE_DYING; }

HWND utility_hwnd() { return static_cast<HWND>(zempi_get_utility_hwnd()); }

bool is_modeless_dialog(WINDOW record) { return record->kind == WK_DIALOG && record->type == WD_MODELESS; }

int32_t enabled_top_filter(WINDOW record, intptr_t except) {
  if (!(record->kind & WK_MASK_TOPLEVEL) && !is_modeless_dialog(record)) return 0;
  // The frame is what disabling a window disables; its client keeps its own flag.
  const HWND frame = pm_obj_get_frame_hwnd(record);
  if (!WinIsWindowEnabled(frame)) return 0;
  if (except && pm_hwnd_is_ancestor(frame, static_cast<HWND>(except))) return 0;
  return 1;
}

int32_t other_modeless_shown_filter(WINDOW record, intptr_t self) {
  if (record == reinterpret_cast<WINDOW>(self) || !is_modeless_dialog(record)) return 0;
  return WinIsWindowEnabled(record->client) && WinIsWindowVisible(record->client) ? 1 : 0;
}

// TRUE when no modeless dialog but this one is enabled and visible.
bool pm_dlg_only_modeless(WINDOW dialog) {
  ObjCursor cursor;
  pm_obj_iter_first(&cursor);
  return pm_obj_iter_next(&cursor, other_modeless_shown_filter, reinterpret_cast<intptr_t>(dialog)) ==
         nullptr;
}

DialogRecord* new_dialog_record(WIN_TYPE type, int32_t resource_id, uint32_t mask, EVENT_HANDLER handler,
                                intptr_t data) {
  auto* record = static_cast<DialogRecord*>(zemv_mem_zalloc(static_cast<int32_t>(sizeof(DialogRecord))));
  if (!record) return nullptr;
  record->kind = WK_DIALOG;
  record->type = type;
  record->parent = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIN));  // NOLINT
  record->top = record;
  record->handler = handler;
  record->event_mask = mask;
  record->data = data;
  record->state = type == WD_MODELESS ? WIN_STATE_CREATING : WIN_STATE_ALIVE;
  record->resource_id = resource_id;
  pm_obj_register(record);
  if (type == WD_MODAL) record->disabled = pm_list_enabled_tops(0);
  return record;
}

// The record gives up its presentation space before it leaves the registry and its memory is freed.
void pm_dlg_free_record(DialogRecord* record) {
  pm_ps_release(record, TRUE);
  zemv_slist_destroy(record->disabled);
  record->disabled = nullptr;
  pm_obj_unregister(record);
  zemv_mem_free(record);
}

int32_t deliver(WINDOW record, EVENT_TYPE type) {
  EVENT event{};
  event.type = type;
  return zemk_win_dispatch_event(record, &event);
}

void deliver_size(WINDOW record) {
  ZEM_RECT rect{};
  zemk_vobj_get_client_rect(record, &rect);
  EVENT event{};
  event.type = E_SIZE;
  event.data.size.height = static_cast<int16_t>(rect.bottom - rect.top);
  event.data.size.width = static_cast<int16_t>(rect.right - rect.left);
  zemk_win_dispatch_event(record, &event);
}

void adopt_children(HWND dialog, WINDOW record) {
  const HENUM children = WinBeginEnumWindows(dialog);
  while (const HWND child = WinGetNextWindow(children)) {
    const auto type = static_cast<WIN_TYPE>(pm_ctl_type_from_class(child));
    if (!type) continue;
    if (type == WC_EDIT || type == WC_LISTEDIT) {
      WinSendMsg(child, EM_SETTEXTLIMIT, MPFROMSHORT(kDialogTextLimit), MPVOID);
    }
    pm_ctl_adopt_dialog_child(type, child, record);
  }
  WinEndEnumWindows(children);
}

// The y that the dialog's template gives is read as a distance from the top of the screen.
void flip_start_position(HWND dialog) {
  SWP swp{};
  if (!WinQueryWindowPos(dialog, &swp)) return;
  const auto screen_height = static_cast<LONG>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_HEIGHT));
  const auto title_height = static_cast<LONG>(zemk_vobj_get_attr(nullptr, ATTR_TITLE_HEIGHT));
  WinSetWindowPos(dialog, 0, swp.x, screen_height - swp.y - swp.cy + title_height, 0, 0, SWP_MOVE);
}

// E_CREATE and the first E_SIZE; the handler may end the dialog in either. TRUE when the handlers
// placed the focus, so that PM leaves it where it is.
MRESULT init_dialog(HWND hwnd, DialogRecord* record) {
  if (record->type == WD_MODAL) {
    pm_modal_set(hwnd);
    pm_enable_list(record->disabled, FALSE);
  }
  adopt_children(hwnd, record);
  flip_start_position(hwnd);
  const ObjRef ref = pm_obj_ref(record);
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  deliver(record, E_CREATE);
  if (!running(ref)) return reinterpret_cast<MRESULT>(TRUE);
  deliver_size(record);
  if (!running(ref)) return reinterpret_cast<MRESULT>(TRUE);
  WinSetActiveWindow(HWND_DESKTOP, hwnd);
  return reinterpret_cast<MRESULT>(WinQueryFocus(HWND_DESKTOP) != focus ? TRUE : FALSE);
}

bool is_escape(MPARAM mp1, MPARAM mp2) {
  const ULONG flags = SHORT1FROMMP(mp1);
  if (flags & KC_KEYUP) return false;
  if ((flags & KC_CHAR) && SHORT1FROMMP(mp2) == 27) return true;
  return (flags & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_ESC;
}

// Esc acts as the Cancel button where there is one, else it asks to close the dialog.
MRESULT dialog_key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  if (!WinIsWindowEnabled(hwnd)) return reinterpret_cast<MRESULT>(TRUE);
  if (!is_escape(mp1, mp2) || WinWindowFromID(hwnd, DID_CANCEL))
    return WinDefDlgProc(hwnd, WM_CHAR, mp1, mp2);
  WinSendMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
  return reinterpret_cast<MRESULT>(TRUE);
}

// What stays valid on a resize is the top-left aligned inside of the frame.
MRESULT calc_valid_rects(MPARAM mp1) {
  auto* rects = static_cast<RECTL*>(mp1);
  const LONG bx = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
  const LONG by = WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME);
  RECTL& first = rects[0];
  RECTL& second = rects[1];
  const LONG height = std::min(first.yTop - first.yBottom, second.yTop - second.yBottom);
  second = {second.xLeft + bx, second.yTop + by - height, second.xRight - bx, second.yTop - by};
  const LONG kept = second.yTop - second.yBottom;
  first = {first.xLeft + bx, 0, first.xRight - bx, first.yTop - by};
  first.yBottom = first.yTop - kept;
  return reinterpret_cast<MRESULT>(CVR_ALIGNLEFT | CVR_ALIGNTOP);
}

MRESULT translated(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  MRESULT result = nullptr;
  if (pm_translate_message(hwnd, message, mp1, mp2, &result)) return result;
  return WinDefDlgProc(hwnd, message, mp1, mp2);
}

MRESULT dialog_message(HWND hwnd, WINDOW record, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG:
      return init_dialog(hwnd, as_dialog(record));
    case WM_DESTROY:
      deliver(record, E_DESTROY);
      pm_dlg_free_record(as_dialog(record));
      break;
    case WM_ACTIVATE:
      WinPostMsg(hwnd, WM_QACTIVATE, mp1, mp2);
      break;
    case WM_QACTIVATE: {
      EVENT event{};
      event.type = E_FOCUS;
      event.data.focus.gained = mp1 ? TRUE : FALSE;
      zemk_win_dispatch_event(record, &event);
      break;
    }
    case WM_SYSCOMMAND:
      if (USHORT1FROMMP(mp1) == SC_NEXTFRAME && record->type == WD_MODELESS && pm_dlg_only_modeless(record)) {
        WinPostMsg(utility_hwnd(), WM_SYSCOMMAND, mp1, mp2);
      }
      break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      MRESULT result = nullptr;
      if (pm_msg_scroll(hwnd, message, mp1, mp2, &result)) return result;
      break;
    }
    case WM_WINDOWPOSCHANGED: {
      const ObjRef ref = pm_obj_ref(record);
      if (mp1 && (static_cast<const SWP*>(mp1)->fl & SWP_SIZE)) deliver_size(record);
      if (!pm_obj_ref_is_live(ref)) return nullptr;
      return translated(hwnd, message, mp1, mp2);
    }
    case WM_SIZE:
    case WM_COMMAND:
    case WM_HELP:
    case WM_TIMER:
    case WM_CLOSE:
    case WM_QUIT:
    case WM_CONTROL:
    case WM_QCOMMAND:
    case WM_QCONTROL:
      return translated(hwnd, message, mp1, mp2);
    case WM_CHAR:
      return dialog_key(hwnd, mp1, mp2);
    case WM_CALCVALIDRECTS:
      return calc_valid_rects(mp1);
    default:
      break;
  }
  return WinDefDlgProc(hwnd, message, mp1, mp2);
}

void bind_window(HWND hwnd, MPARAM mp2) {
  auto* record = static_cast<DialogRecord*>(mp2);
  if (!record) return;
  record->client = hwnd;
  WinSetWindowPtr(hwnd, QWP_USER, record);
}

HWND start_dialog(DialogRecord* record, HWND owner, const DLGTEMPLATE* dlg_template) {
  if (dlg_template) return WinCreateDlg(HWND_DESKTOP, owner, dialog_window_proc, dlg_template, record);
  return WinLoadDlg(HWND_DESKTOP, owner, dialog_window_proc, 0, static_cast<ULONG>(record->resource_id),
                    record);
}

// Dispatches the creation messages that waited for the dialog, after which it is alive.
WINDOW finish_modeless(DialogRecord* record, HWND hwnd) {
  const ObjRef ref = pm_obj_ref(record);
  pm_process_messages(WM_QCREATE, WM_QSIZE, hwnd);
  if (running(ref)) record->state = WIN_STATE_ALIVE;
  return record;
}

// Runs the dialog until it is dismissed, then destroys it (its record goes with E_DESTROY). A resource
// dialog of any type but the two runs here too, without the bookkeeping of a modal one: it disables
// nothing and is not the current modal window. However the dialog was dismissed, the windows that it
// disabled are enabled again.
WINDOW run_modal(DialogRecord* record, HWND hwnd, HWND previous_modal) {
  const ObjRef ref = pm_obj_ref(record);
  WinProcessDlg(hwnd);
  if (pm_obj_ref_is_live(ref)) pm_enable_list(record->disabled, TRUE);
  WinDestroyWindow(hwnd);
  pm_modal_set(previous_modal);
  return record;
}

WINDOW pm_dlg_create(WIN_TYPE type, int32_t resource_id, const DLGTEMPLATE* dlg_template, uint32_t mask,
                     EVENT_HANDLER handler, intptr_t data) {
  HWND owner = 0;
  pm_dlg_find_owner(type, nullptr, &owner);
  DialogRecord* record = new_dialog_record(type, resource_id, mask, handler, data);
  if (!record) return nullptr;
  const ObjRef ref = pm_obj_ref(record);
  const HWND previous_modal = pm_modal_get();
  const HWND hwnd = start_dialog(record, owner, dlg_template);
  if (!hwnd) {
    if (type == WD_MODAL) pm_modal_set(previous_modal);
    if (pm_obj_ref_is_live(ref)) pm_dlg_free_record(record);
    return nullptr;
  }
  if (type == WD_MODELESS) return running(ref) ? finish_modeless(record, hwnd) : record;
  return run_modal(record, hwnd, previous_modal);
}

}  // namespace

BOOLEAN pm_modal_active() { return g_modal ? TRUE : FALSE; }
HWND pm_modal_get() { return g_modal; }
void pm_modal_set(HWND modal) { g_modal = modal; }

void pm_dlg_find_owner(WIN_TYPE type, HWND* focus_out, HWND* owner_out) {
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  if (focus_out) *focus_out = focus;
  if (!owner_out) return;
  if (type == WD_MODAL && pm_modal_active()) {
    *owner_out = pm_modal_get();
    return;
  }
  const HWND utility = utility_hwnd();
  HWND window = pm_obj_from_hwnd(focus) ? focus : utility;
  for (HWND next = WinQueryWindow(window, QW_OWNER); next && next != HWND_DESKTOP && next != utility;
       next = WinQueryWindow(window, QW_OWNER)) {
    window = next;
  }
  WINDOW reached = pm_obj_from_hwnd(window);
  if (reached && is_modeless_dialog(reached)) window = WinQueryWindow(window, QW_OWNER);
  *owner_out = window;
}

SLIST* pm_list_enabled_tops(HWND except) {
  return pm_obj_list_titles(enabled_top_filter, static_cast<intptr_t>(except), FALSE);
}

void pm_enable_list(SLIST* list, BOOLEAN enabled) {
  for (SLIST_ELT* element = zemv_slist_get_first(list); element;
       element = zemv_slist_get_next(list, element)) {
    intptr_t value = 0;
    zemv_slist_get(list, element, &value);
    const auto record = reinterpret_cast<WINDOW>(value);  // NOLINT
    if (zemk_vobj_is_valid(record)) zemk_vobj_set_enabled(record, enabled);
  }
}

void pm_dlg_end(WINDOW dialog) {
  auto* record = as_dialog(dialog);
  pm_enable_list(record->disabled, TRUE);
  if (record->type == WD_MODAL) {
    WinDismissDlg(record->client, TRUE);
  } else {
    WinDestroyWindow(record->client);
  }
}

void pm_win_set_focus_block(WINDOW dialog, BOOLEAN enabled) {
  const HWND hwnd = dialog->client;
  if (enabled) {
    if (g_focus_block_proc) WinSubclassWindow(hwnd, g_focus_block_proc);
    return;
  }
  const PFNWP previous = WinSubclassWindow(hwnd, disabled_win_proc);
  if (!g_focus_block_proc && previous != disabled_win_proc) g_focus_block_proc = previous;
}

MRESULT disabled_win_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_FOCUSCHANGE && SHORT1FROMMP(mp2) == 1) return nullptr;
  if (message == WM_QUERYFOCUSCHAIN && (SHORT1FROMMP(mp1) & QFC_SELECTACTIVATE) && pm_modal_active()) {
    return reinterpret_cast<MRESULT>(pm_modal_get());
  }
  if (!g_focus_block_proc) {
    zem::report(kNoFocusBlockProc);
    return WinDefWindowProc(hwnd, message, mp1, mp2);
  }
  return g_focus_block_proc(hwnd, message, mp1, mp2);
}

MRESULT dialog_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_INITDLG) bind_window(hwnd, mp2);
  if (pm_fatal_exit_in_progress()) return nullptr;
  WINDOW record = pm_obj_from_hwnd(hwnd);
  if (!record || record->kind != WK_DIALOG ||
      !pm_native_msg_hook(hwnd, message, mp1, mp2, as_dialog(record)->resource_id)) {
    return WinDefDlgProc(hwnd, message, mp1, mp2);
  }
  return dialog_message(hwnd, record, message, mp1, mp2);
}

extern "C" {

ZEM_API WINDOW zemk_dlg_create_def(WIN_DEF* def, uint32_t event_mask, EVENT_HANDLER handler, intptr_t data) {
  if (!def) return zem::fail(kNullDefinition);
  DLGTEMPLATE* dlg_template = pm_dlg_template_build(def);
  if (!dlg_template) return nullptr;
  WINDOW dialog =
      pm_dlg_create(static_cast<WIN_TYPE>(def[0].wtype), 0, dlg_template, event_mask, handler, data);
  zemv_mem_free(dlg_template);
  return dialog;
}

ZEM_API WINDOW zemk_dlg_create_res(WIN_TYPE type, int32_t res_id, uint32_t event_mask, EVENT_HANDLER handler,
                                   intptr_t data) {
  if (res_id == 0) return zem::fail(kNoResourceId);
  return pm_dlg_create(type, res_id, nullptr, event_mask, handler, data);
}

}  // extern "C"
