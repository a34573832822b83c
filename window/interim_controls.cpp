// Stand-ins for what the scroll bars, controls and dialogs give the heart of the window system, until
// their own code arrives. Each does the least that keeps its callers honest.
#include "pm/controls.h"
#include "window/controls/control_notices.h"
#include "window/controls/scroll_bars.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "zem/sbar.h"
#include "zem/vobj.h"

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

// TODO: interim: frame scroll bars get no control record yet.
WINDOW pm_ctl_adopt_frame_scrollbar(WINDOW, HWND, WIN_TYPE) { return nullptr; }

// TODO: interim
MRESULT control_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, message, mp1, mp2);
}

extern "C" {

// TODO: interim: the position of a control's bar; the frames' own bars have no record yet.
ZEM_API BOOLEAN zemk_sbar_set_pos(WINDOW object, int32_t, int32_t position) {
  if (!zemk_vobj_is_valid(object)) return FALSE;
  return WinSendMsg(object->client, SBM_SETPOS, MPFROMSHORT(position), nullptr) ? TRUE : FALSE;
}

}  // extern "C"
