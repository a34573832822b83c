// Stand-ins for the window and device services until the platform's own arrive. No window exists
// here but the desktop: every call about another fails as it does for a stale handle.
#include "pm/dev.h"
#include "pm/win.h"

namespace {

constexpr HDC kDisplayDc = 0x10;  // TODO: interim

// TODO: interim: the metrics of a 96-dpi screen of 1024 x 768.
LONG sys_value(LONG index) {
  switch (index) {
    case SV_CXSCREEN:
      return 1024;
    case SV_CYSCREEN:
      return 768;
    case SV_CXSIZEBORDER:
    case SV_CYSIZEBORDER:
      return 4;
    case SV_CXBORDER:
    case SV_CYBORDER:
      return 1;
    case SV_CXDLGFRAME:
    case SV_CYDLGFRAME:
      return 3;
    case SV_CYTITLEBAR:
    case SV_CYMENU:
      return 22;
    case SV_CXVSCROLL:
    case SV_CYHSCROLL:
      return 16;
    case SV_CXICON:
    case SV_CYICON:
      return 32;
    case SV_CTIMERS:
      return 64;
    case SV_MOUSEPRESENT:
      return TRUE;
    default:
      return 0;
  }
}

}  // namespace

extern "C" {

// TODO: interim
PM_API LONG WinQuerySysValue(HWND, LONG index) { return sys_value(index); }
// TODO: interim
PM_API LONG WinQuerySysColor(HWND, LONG color, LONG) { return color == SYSCLR_WINDOW ? 0xFFFFFF : 0; }
// TODO: interim
PM_API BOOL WinIsWindow(HAB, HWND) { return FALSE; }
// TODO: interim
PM_API BOOL WinQueryWindowProcess(HWND, PID*, TID*) { return FALSE; }
// TODO: interim
PM_API PVOID WinQueryWindowPtr(HWND, LONG) { return nullptr; }
// TODO: interim
PM_API BOOL WinSetWindowPos(HWND, HWND, LONG, LONG, LONG, LONG, ULONG) { return FALSE; }
// TODO: interim
PM_API LONG WinQueryWindowText(HWND, LONG, PSZ buffer) {
  if (buffer) buffer[0] = '\0';
  return 0;
}
// TODO: interim: the desktop's device context is the display's; no other window exists.
PM_API HDC WinQueryWindowDC(HWND hwnd) { return hwnd == HWND_DESKTOP ? kDisplayDc : 0; }
// TODO: interim: the display's colours and resolution.
PM_API BOOL DevQueryCaps(HDC hdc, LONG start, LONG count, LONG* values) {
  if (hdc != kDisplayDc || start < 0 || count < 0 || start + count > CAPS_COUNT) return FALSE;
  for (LONG i = 0; i < count; ++i) {
    const LONG index = start + i;
    values[i] = index == CAPS_COLORS ? 16777216 : index == CAPS_HORIZONTAL_FONT_RES || index == CAPS_VERTICAL_FONT_RES ? 96 : 0;
  }
  return TRUE;
}

}  // extern "C"
