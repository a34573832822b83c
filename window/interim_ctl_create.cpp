// Stand-in for making a control from a definition item, until the controls' own code arrives: the PM
// control of the item's class with a record that lives as long as the control.
#include "core/base/report.h"
#include "pm/win.h"
#include "window/controls/control_classes.h"
#include "window/records/window_record.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/mem.h"
#include "zem/res.h"
#include "zem/vobj.h"

namespace {

// TODO: interim: frees the record when PM destroys the control.
MRESULT interim_control_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  auto* record = static_cast<ControlRecord*>(WinQueryWindowPtr(hwnd, QWP_USER));
  const PFNWP old_proc = record ? record->old_proc : WinDefWindowProc;
  if (message == WM_DESTROY && record) {
    WinSetWindowPtr(hwnd, QWP_USER, nullptr);
    pm_obj_unregister(record);
    zemv_mem_free(record);
  }
  return old_proc(hwnd, message, mp1, mp2);
}

}  // namespace

extern "C" {

// TODO: interim: no quiet mark, no subclass procedure of the control's kind, no icon.
ZEM_API WINDOW zemk_ctl_create_def(WIN_DEF* item, WINDOW parent, intptr_t data) {
  if (!item || !zemk_vobj_is_valid(parent)) return nullptr;
  PCSZ pm_class = nullptr;
  ULONG style = 0;
  BOOLEAN has_title = FALSE;
  if (!pm_ctl_style(item->wtype, item->u.ctl.flags, &pm_class, &style, &has_title)) return nullptr;
  ZEM_RECT rect = item->rect;
  pm_ctl_default_rect(&rect, item->wtype, item->units);
  zemk_rect_to_pixels(&rect, static_cast<UNIT_TYPE>(item->units));
  RECTL client{};
  WinQueryWindowRect(parent->client, &client);
  const LONG height = client.yTop - client.yBottom;
  auto* record = static_cast<ControlRecord*>(zemv_mem_zalloc(static_cast<int32_t>(sizeof(ControlRecord))));
  if (!record) return nullptr;
  const HWND hwnd =
      WinCreateWindow(parent->client, pm_class, has_title ? item->title : nullptr, style, rect.left,
                      height - rect.bottom, rect.right - rect.left, rect.bottom - rect.top, parent->client,
                      HWND_TOP, static_cast<ULONG>(item->u.ctl.ctrl_id), nullptr, nullptr);
  if (!hwnd) {
    zemv_mem_free(record);
    return nullptr;
  }
  record->kind = WK_CONTROL;
  record->type = static_cast<WIN_TYPE>(item->wtype);
  record->client = hwnd;
  record->parent = parent;
  record->top = parent->top;
  record->data = data;
  record->origin = 2;
  pm_obj_register(record);
  WinSetWindowPtr(hwnd, QWP_USER, record);
  record->old_proc = WinSubclassWindow(hwnd, interim_control_proc);
  return record;
}

}  // extern "C"
