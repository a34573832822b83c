// Stand-in for the records of the controls that PM makes inside a resource dialog, until the control
// procedures arrive: each child gets a plain record that lives as long as its window.
#include "window/controls/control_procs.h"
#include "window/records/window_record.h"
#include "zem/mem.h"
#include "zem/vobj.h"

namespace {

// TODO: interim: frees the child's record with its window, then hands every message on.
MRESULT interim_child_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  auto* record = static_cast<ControlRecord*>(WinQueryWindowPtr(hwnd, QWP_USER));
  if (!record || !zemk_vobj_is_valid(record) || record->client != hwnd) {
    return WinDefWindowProc(hwnd, message, mp1, mp2);
  }
  const PFNWP previous = record->old_proc;
  if (message == WM_DESTROY) {
    WinSubclassWindow(hwnd, previous);
    WinSetWindowPtr(hwnd, QWP_USER, nullptr);
    pm_obj_unregister(record);
    zemv_mem_free(record);
  }
  return previous(hwnd, message, mp1, mp2);
}

}  // namespace

// TODO: interim: a record with the type, window and dialog, and no procedure of its own kind.
WINDOW pm_ctl_adopt_dialog_child(WIN_TYPE type, HWND control, WINDOW dialog) {
  auto* record = static_cast<ControlRecord*>(zemv_mem_zalloc(static_cast<int32_t>(sizeof(ControlRecord))));
  if (!record) return nullptr;
  record->kind = WK_CONTROL;
  record->type = type;
  record->client = control;
  record->parent = dialog;
  record->top = dialog->top;
  record->origin = 1;
  record->state = WIN_STATE_ALIVE;
  pm_obj_register(record);
  WinSetWindowPtr(control, QWP_USER, record);
  record->old_proc = WinSubclassWindow(control, interim_child_proc);
  return record;
}
