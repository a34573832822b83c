// Dialog units: a quarter of the average character width of the controls' font across, an eighth of
// its height down, measured once.
#include <mutex>

#include "platform/controls/drawing.h"
#include "platform/dialogs/dialogs.h"
#include "platform/windows/window_system.h"

namespace pm::dialogs {

CharCell char_cell() {
  static CharCell cell;
  static std::once_flag once;
  std::call_once(once, [] {
    constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const LONG width = controls::measure_text(kAlphabet);
    const controls::TextMetrics metrics = controls::measure_metrics();
    cell.width = std::max<LONG>(4, (width + 26) / 52);
    cell.height = std::max<LONG>(8, metrics.ascender + metrics.descender);
  });
  return cell;
}

}  // namespace pm::dialogs

using namespace pm::dialogs;

extern "C" {

PM_API BOOL WinMapDlgPoints(HWND hwnd, POINTL* points, ULONG count, BOOL toWindow) {
  if (!points || !pm::win::window_of(hwnd)) return FALSE;
  const CharCell cell = char_cell();
  for (ULONG i = 0; i < count; ++i) {
    POINTL& p = points[i];
    if (toWindow) {
      p.x = p.x * cell.width / 4;
      p.y = p.y * cell.height / 8;
    } else {
      p.x = p.x * 4 / cell.width;
      p.y = p.y * 8 / cell.height;
    }
  }
  return TRUE;
}

}  // extern "C"
