// The document that had the focus last, the enabled windows that focus and clicks may land on, and
// the window timers behind E_TIMER.
#include "core/base/report.h"
#include "window/attributes/attributes.h"
#include "window/keyboard/keyboard.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/timer.h"
#include "zem/vobj.h"

namespace {

using zem::Report;
using zem::Unit;

constexpr Unit kTimerUnit{"ptimer"};
constexpr Report kBadInterval = kTimerUnit.fatal(0x347580, 92);
constexpr Report kBadTimerWindow = kTimerUnit.fatal(0x347581, 94);

constexpr WIN_KIND kMaskTimer = 0x097F;
constexpr WIN_KIND kMaskDocument = 0x0030;
constexpr int32_t kLongestInterval = 65535;

// The document that had the focus last; it forgets a record that goes, whose address a later window
// may get.
WINDOW g_focus_doc = nullptr;

void forget_removed(WINDOW record) { pm_obj_clear_slot(&g_focus_doc, record); }
[[maybe_unused]] const bool g_hooked = (pm_obj_add_removal_hook(forget_removed), true);

HWND desktop() { return WinQueryDesktopWindow(0, 0); }

}  // namespace

uint16_t pm_focus_remember_doc(WINDOW record) {
  WINDOW top = pm_obj_get_top(record);
  if (!top || !zemk_vobj_is_valid(top)) return 0;
  if (top->kind & kMaskDocument) g_focus_doc = record;
  return top->kind;
}

WINDOW pm_focus_forget_doc(WINDOW record) {
  pm_obj_clear_slot(&g_focus_doc, record);
  return record;
}

WINDOW pm_focus_get_doc() { return g_focus_doc; }

HWND pm_enabled_ancestor(HWND hwnd) {
  const HWND top = desktop();
  HWND result = hwnd;
  for (HWND w = hwnd; w && w != top && w != HWND_DESKTOP; w = WinQueryWindow(w, QW_PARENT)) {
    if (!WinIsWindowEnabled(w)) result = WinQueryWindow(w, QW_PARENT);
  }
  return result == top || result == HWND_DESKTOP ? 0 : result;
}

BOOLEAN pm_is_enabled_chain(HWND hwnd) { return hwnd && pm_enabled_ancestor(hwnd) == hwnd ? TRUE : FALSE; }

HWND pm_first_enabled_child(HWND hwnd) {
  if (!pm_is_enabled_chain(hwnd)) return 0;
  HWND found = hwnd;
  const HENUM children = WinBeginEnumWindows(hwnd);
  while (const HWND child = WinGetNextWindow(children)) {
    if (WinIsWindowEnabled(child)) {
      found = child;
      break;
    }
  }
  WinEndEnumWindows(children);
  return found;
}

HWND pm_timer_hwnd(WINDOW record) {
  if (!zemk_vobj_is_valid(record)) return 0;
  if (record->kind == WK_NOTASK) return static_cast<HWND>(zempi_get_utility_hwnd());
  return pm_obj_get_hwnd(record);
}

extern "C" {

ZEM_API intptr_t zemk_timer_create(WINDOW window, int32_t interval) {
  if (interval <= 0) {
    zem::report(kBadInterval, window);
    return -1;
  }
  if (!pm_obj_has_kind(window, kMaskTimer)) {
    zem::report(kBadTimerWindow, window);
    return -1;
  }
  if (pm_obj_get_timer_flag(window)) return -1;
  const ULONG timeout = static_cast<ULONG>(interval > kLongestInterval ? kLongestInterval : interval);
  if (!WinStartTimer(pm_anchor_block(), pm_timer_hwnd(window), WINDOW_TIMER_ID, timeout)) return -1;
  pm_obj_set_timer_flag(window, TRUE);
  return reinterpret_cast<intptr_t>(window);
}

ZEM_API void zemk_timer_destroy(WINDOW window) {
  const HWND hwnd = pm_timer_hwnd(window);
  if (!hwnd) return;
  WinStopTimer(pm_anchor_block(), hwnd, WINDOW_TIMER_ID);
  pm_obj_set_timer_flag(window, FALSE);
}

}  // extern "C"
