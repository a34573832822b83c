// Scroll bars in the application's numbers: the bar's record keeps thumb size T, low L and high H;
// PM's bar runs from 0 to H - L - T with the position p - L and shows T out of H - L. Arithmetic is
// 16-bit, as the bar's values are.
#include "window/controls/scroll_bars.h"

#include "core/base/report.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "window/controls/control_notices.h"
#include "window/controls/control_procs.h"
#include "window/controls/controls.h"
#include "window/records/window_record.h"
#include "zem/mem.h"
#include "zem/sbar.h"
#include "zem/vobj.h"

using namespace zem;

namespace {

// Translates between the application's scroll range and the zero-based bar of PM. The exported
// calls find the bar from an object and a selector and send it a private message, which
// scrollbar_proc answers from the bar's record, passing on to PM what concerns the visible bar.
// Other messages go through the common control step and then to the previous procedure. A frame's
// bar must first be adopted, which gives it the record and the procedure; without them the private
// messages find no model.
constexpr Unit kUnit{"pscroll"};
constexpr Report kBadSelector = kUnit.fatal(0x347756, 0);
constexpr Report kNotScrollBar = kUnit.fatal(0x347757, 0);
constexpr Report kNoFrameBar = kUnit.fatal(0x347758, 0);

// These two take the low and high 16 bits of a message parameter as unsigned values. Callers that
// need a sign cast the result to int16_t.
USHORT low(MPARAM m) { return static_cast<USHORT>(reinterpret_cast<uintptr_t>(m) & 0xFFFF); }
USHORT high(MPARAM m) { return static_cast<USHORT>((reinterpret_cast<uintptr_t>(m) >> 16) & 0xFFFF); }

struct Selector {
  int32_t selector;
  ULONG frame_id;  // 0: the object is the bar
};
constexpr Selector kSelectors[] = {
    {SBAR_HORIZONTAL, FID_HORZSCROLL},
    {SBAR_VERTICAL, FID_VERTSCROLL},
    {SBAR_CONTROL, 0},
};

// Returns null for an unknown selector, which pm_sbar_find reports as its own error.
const Selector* selector_of(int32_t selector) {
  for (const Selector& row : kSelectors) {
    if (row.selector == selector) return &row;
  }
  return nullptr;
}

bool is_scroll_bar_control(WINDOW object) {
  return (object->kind == WK_CONTROL || object->kind == WK_FRAMESBAR) &&
         (object->type == WC_HSCROLL || object->type == WC_VSCROLL);
}

struct Model {
  USHORT thumb;
  USHORT low;
  USHORT high;
};

Model model_of(const ControlRecord* record) {
  return {static_cast<USHORT>(record->tail.scroll.thumb_size),
          static_cast<USHORT>(record->tail.scroll.range_low),
          static_cast<USHORT>(record->tail.scroll.range_high)};
}

// PM's last position: the range less the thumb, and never below 0 when the thumb is the larger.
USHORT pm_limit(const Model& m) {
  // The cast to USHORT makes the range right for negative lows too: low -50 and high 50 are held
  // as 65486 and 50, and their difference wraps to 100. With low 10, high 100 and thumb 20 the
  // limit is 90 - 20 = 70. The thumb is subtracted in 32 bits so that a negative result can be
  // seen and raised to 0.
  const int32_t limit = static_cast<USHORT>(m.high - m.low) - static_cast<int32_t>(m.thumb);
  return static_cast<USHORT>(limit < 0 ? 0 : limit);
}

// PM keeps its position number, so a new low moves the application's position with it.
MRESULT reapply_range(HWND hwnd, const Model& m) {
  // SBM_SETSCROLLBAR sets position and range together, so the present position is read first and
  // handed back. With PM at 25, changing the low from 10 to 30 moves the application's position
  // from 35 to 55, provided the new limit still admits 25.
  const MRESULT pos = WinSendMsg(hwnd, SBM_QUERYPOS, nullptr, nullptr);
  return WinSendMsg(hwnd, SBM_SETSCROLLBAR, MPFROMSHORT(low(pos)), MPFROM2SHORT(0, pm_limit(m)));
}

// Answers the model's messages; FALSE for every other message.
bool model_message(ControlRecord* record, HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* answer) {
  auto& s = record->tail.scroll;
  // A snapshot from before the message. The setters change the record and then build a fresh model
  // for reapply_range, since this one still holds the old values.
  const Model m = model_of(record);
  switch (message) {
    case WM_SB_SETPROPORTION:
      s.thumb_size = static_cast<int16_t>(low(mp1));
      // PM gets the visible part and the total: thumb 20 in a range from 10 to 100 is sent as 20
      // out of 90. The limit depends on the thumb, so the range is applied again afterwards.
      WinSendMsg(hwnd, SBM_SETTHUMBSIZE, MPFROM2SHORT(low(mp1), m.high - m.low), nullptr);
      *answer = reapply_range(hwnd, model_of(record));
      return true;
    case WM_SB_QUERYPROPORTION:
      *answer = MRFROMSHORT(m.thumb);
      return true;
    case WM_SB_SETRANGE:
      s.range_low = static_cast<int16_t>(low(mp1));
      s.range_high = static_cast<int16_t>(high(mp1));
      *answer = reapply_range(hwnd, model_of(record));
      return true;
    case WM_SB_QUERYRANGE:
      *answer = MRFROM2SHORT(m.low, m.high);
      return true;
    // With low 10, application position 35 goes to PM as 25, and the query below adds the 10 back.
    case WM_SB_SETPOS:
      *answer = WinSendMsg(hwnd, SBM_SETPOS, MPFROMSHORT(low(mp1) - m.low), mp2);
      return true;
    case WM_SB_QUERYPOS:
      *answer = MRFROMSHORT(low(WinSendMsg(hwnd, SBM_QUERYPOS, mp1, mp2)) + m.low);
      return true;
    default:
      return false;
  }
}

MRESULT send_to_bar(WINDOW object, int32_t selector, ULONG message, MPARAM mp1) {
  // Without a bar the answer is null, after the report from pm_sbar_find. The setters then return
  // FALSE and the getters give 0.
  const HWND bar = pm_sbar_find(object, selector);
  return bar ? WinSendMsg(bar, message, mp1, nullptr) : nullptr;
}

int32_t signed16(MRESULT m) { return static_cast<int16_t>(low(m)); }

}  // namespace

HWND pm_sbar_find(WINDOW object, int32_t selector) {
  const Selector* row = selector_of(selector);
  if (!row) return fail(kBadSelector);
  // SBAR_CONTROL needs the object itself to be a scroll bar; the other two selectors look for a
  // bar by its id in the object's frame.
  if (!zemk_vobj_is_valid(object) || (!row->frame_id && !is_scroll_bar_control(object)))
    return fail(kNotScrollBar);
  if (!row->frame_id) return object->client;
  const HWND bar = WinWindowFromID(pm_obj_get_frame_hwnd(object), row->frame_id);
  if (!bar) return fail(kNoFrameBar);
  return bar;
}

MRESULT scrollbar_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  auto* record = static_cast<ControlRecord*>(pm_obj_from_hwnd(hwnd));
  if (!record) return WinDefWindowProc(hwnd, message, mp1, mp2);
  MRESULT answer = nullptr;
  if (model_message(record, hwnd, message, mp1, mp2, &answer)) return answer;
  // Read before the common step, so that the record is not touched again after that call.
  const PFNWP previous = record->old_proc;
  if (pm_ctl_proc_common(hwnd, message, mp1, mp2)) return nullptr;
  return previous ? previous(hwnd, message, mp1, mp2) : WinDefWindowProc(hwnd, message, mp1, mp2);
}

void pm_scroll_code_convert(WINDOW record, int32_t selector, uint16_t command, int16_t position,
                            SCROLL_TYPE* what, int16_t* pos) {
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
    case SB_SLIDERTRACK:
      *what = SC_THUMBTRACK;
      break;
    case SB_SLIDERPOSITION:
      *what = SC_THUMB;
      break;
    default:
      *what = SC_NONE;
      break;
  }
  *pos = 0;
  // The two slider commands carry a position; for the rest it stays 0. PM's 25 with a low of 10 is
  // handed to the application as 35.
  if (command == SB_SLIDERTRACK || command == SB_SLIDERPOSITION) {
    int32_t low = 0;
    int32_t high = 0;
    zemk_sbar_get_range(record, selector, &low, &high);
    *pos = static_cast<int16_t>(position + low);
  }
}

WINDOW pm_ctl_adopt_frame_scrollbar(WINDOW window, HWND bar, WIN_TYPE type) {
  const auto screen = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIN));  // NOLINT
  ControlRecord* record = pm_ctl_new_record(WK_FRAMESBAR, type, bar, screen, window->top, kOriginFrame, 0);
  if (!record) return nullptr;
  // The window is linked to its record before scrollbar_proc is installed, because that procedure
  // looks the record up for each message. The record's parent is the screen window, while its top
  // comes from the window that owns the frame.
  WinSetWindowPtr(bar, QWL_USER, record);
  record->old_proc = WinSubclassWindow(bar, scrollbar_proc);
  return record;
}

extern "C" {

ZEM_API BOOLEAN zemk_sbar_set_pos(WINDOW object, int32_t which, int32_t position) {
  return send_to_bar(object, which, WM_SB_SETPOS, MPFROMSHORT(position)) ? TRUE : FALSE;
}

ZEM_API int32_t zemk_sbar_get_pos(WINDOW object, int32_t which) {
  return signed16(send_to_bar(object, which, WM_SB_QUERYPOS, nullptr));
}

ZEM_API BOOLEAN zemk_sbar_set_range(WINDOW object, int32_t which, int32_t low, int32_t high) {
  return send_to_bar(object, which, WM_SB_SETRANGE, MPFROM2SHORT(low, high)) ? TRUE : FALSE;
}

ZEM_API int32_t zemk_sbar_get_range(WINDOW object, int32_t which, int32_t* low, int32_t* high) {
  const auto range = reinterpret_cast<uintptr_t>(send_to_bar(object, which, WM_SB_QUERYRANGE, nullptr));
  // Each half is sign-extended, so a low of -50, carried as 65486, comes back as -50. The high
  // value is also the return value, and either output pointer may be null.
  const int32_t l = static_cast<int16_t>(range & 0xFFFF);
  const int32_t h = static_cast<int16_t>((range >> 16) & 0xFFFF);
  if (low) *low = l;
  if (high) *high = h;
  return h;
}

ZEM_API BOOLEAN zemk_sbar_set_proportion(WINDOW object, int32_t which, int32_t size) {
  return send_to_bar(object, which, WM_SB_SETPROPORTION, MPFROMSHORT(size)) ? TRUE : FALSE;
}

ZEM_API int32_t zemk_sbar_get_proportion(WINDOW object, int32_t which) {
  // Unlike position and range, the thumb size is returned unsigned, from 0 to 65535.
  return low(send_to_bar(object, which, WM_SB_QUERYPROPORTION, nullptr));
}

}  // extern "C"
