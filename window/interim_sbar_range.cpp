// Stand-in for setting a scroll bar's range, until the scroll bars' own code arrives.
#include "pm/controls.h"
#include "pm/frame.h"
#include "window/records/window_record.h"
#include "zem/sbar.h"
#include "zem/vobj.h"

extern "C" {

// TODO: interim: a control's own bar, or a window's frame bar (which 1 vertical, else horizontal); the
// position is kept as PM clamps it.
ZEM_API BOOLEAN zemk_sbar_set_range(WINDOW object, int32_t which, int32_t low, int32_t high) {
  if (!zemk_vobj_is_valid(object)) return FALSE;
  HWND bar = object->client;
  if (pm_obj_has_kind(object, WK_MASK_WINDOW)) {
    bar = WinWindowFromID(pm_obj_get_frame_hwnd(object), which == 1 ? FID_VERTSCROLL : FID_HORZSCROLL);
  }
  if (!bar) return FALSE;
  const MRESULT pos = WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr);
  return WinSendMsg(bar, SBM_SETSCROLLBAR, pos, MPFROM2SHORT(low, high)) ? TRUE : FALSE;
}

}  // extern "C"
