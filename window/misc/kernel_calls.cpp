// Small kernel calls: the hook after failed platform calls, the warning beep and the escape call.
#include <cstdarg>

#include "core/base/report.h"
#include "graphics/printing/print_windows.h"
#include "window/misc/error_hook.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/scr.h"
#include "zem/vobj.h"

namespace {

using zem::Report;
using zem::Unit;

constexpr Unit kUnit{"pmisc"};
constexpr Report kInvalidEscape = kUnit.error(zem::kInvalidEscape, 141);

// args is the caller's started list.
BOOLEAN page_metrics(va_list args) {
  auto* record = va_arg(args, PRINT_RECORD*);  // NOLINT(clang-analyzer-valist.Uninitialized)
  int32_t scratch[4] = {};
  int32_t* out[4] = {};
  for (int i = 0; i < 4; ++i) {
    out[i] = va_arg(args, int32_t*);  // NOLINT(clang-analyzer-valist.Uninitialized)
    if (!out[i]) out[i] = &scratch[i];
  }
  return pm_print_get_page_metrics(record, out[0], out[1], out[2], out[3]);
}

}  // namespace

// Nothing to do on this platform: PM keeps its own error information.
void pm_error_hook() {}

WINDOW pm_focus_top_object() {
  WINDOW at = zemk_scr_get_focus_vobj();
  if (!at) return nullptr;
  const auto screen = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIN));  // NOLINT
  const auto task = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));      // NOLINT
  const bool task_draws = (zemk_vobj_get_attr(nullptr, ATTR_PM_TASK_DRAWABLE) & 0xFFFF) != 0;
  while (at->parent && at->parent != screen && (task_draws || at->parent != task)) at = at->parent;
  return at;
}

extern "C" {

ZEM_API BOOLEAN zemk_scr_beep(void) { return WinAlarm(HWND_DESKTOP, WA_WARNING) ? TRUE : FALSE; }

ZEM_API BOOLEAN zemk_app_escape(int32_t code, ...) {
  if (code != ESCAPE_PAGE_METRICS) return zem::fail(kInvalidEscape);
  va_list args;
  va_start(args, code);
  const BOOLEAN answer = page_metrics(args);
  va_end(args);
  return answer;
}

}  // extern "C"
