// The calls of tests and scripts on the memory display, in window coordinates.
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/display/memory/memory_display.h"
#include "platform/windows/window_system.h"
#include "pm/testing.h"

namespace pm::win {
namespace {

struct VirtualKey {
  ULONG vk;
  uint32_t keysym;
};
// Letters and function keys are missing here because keysym_of works them out from their position.
constexpr VirtualKey kVirtualKeys[] = {
    {VK_BACKSPACE, XKB_KEY_BackSpace},
    {VK_TAB, XKB_KEY_Tab},
    {VK_BACKTAB, XKB_KEY_ISO_Left_Tab},
    {VK_NEWLINE, XKB_KEY_Return},
    {VK_ENTER, XKB_KEY_KP_Enter},
    {VK_ESC, XKB_KEY_Escape},
    {VK_SPACE, XKB_KEY_space},
    {VK_PAGEUP, XKB_KEY_Page_Up},
    {VK_PAGEDOWN, XKB_KEY_Page_Down},
    {VK_END, XKB_KEY_End},
    {VK_HOME, XKB_KEY_Home},
    {VK_LEFT, XKB_KEY_Left},
    {VK_UP, XKB_KEY_Up},
    {VK_RIGHT, XKB_KEY_Right},
    {VK_DOWN, XKB_KEY_Down},
    {VK_INSERT, XKB_KEY_Insert},
    {VK_DELETE, XKB_KEY_Delete},
    {VK_SHIFT, XKB_KEY_Shift_L},
    {VK_CTRL, XKB_KEY_Control_L},
    {VK_ALT, XKB_KEY_Alt_L},
    {VK_CAPSLOCK, XKB_KEY_Caps_Lock},
};

// Gives 0 for a key it does not know, which pm_test_key treats as failure. VK_F1 + 4 becomes
// XKB_KEY_F1 + 4, and 'C' becomes XKB_KEY_a + 2: letters are the unshifted keys, and Shift has to
// come as a modifier.
uint32_t keysym_of(ULONG vk) {
  if (vk >= VK_F1 && vk <= VK_F24) return XKB_KEY_F1 + (vk - VK_F1);
  if (vk >= 'A' && vk <= 'Z') return XKB_KEY_a + (vk - 'A');
  for (const VirtualKey& key : kVirtualKeys) {
    if (key.vk == vk) return key.keysym;
  }
  return 0;
}

// A point of hwnd (y upward) on the memory screen (y downward).
bool screen_point(HWND hwnd, LONG x, LONG y, int& sx, int& sy) {
  Window* window = window_of(hwnd);
  MemoryDisplay* memory = memory_display();
  // Success also proves that the memory display exists, so callers use it afterwards without
  // asking again. On failure sx and sy are not set.
  if (!window || !memory) return false;
  const POINTL at = to_desktop(window, POINTL{x, y});
  sx = at.x;
  // On a screen 768 high, PM's bottom row 0 is the display's row 767.
  sy = memory->screen_size().height - 1 - at.y;
  return true;
}

}  // namespace
}  // namespace pm::win

using namespace pm;
using namespace pm::win;

extern "C" {

PM_API BOOL pm_test_is_memory_display(void) { return pm::memory_display() != nullptr; }

PM_API BOOL pm_test_set_idle(PM_IDLE_CALLBACK callback, void* data) {
  pm::MemoryDisplay* memory = pm::memory_display();
  if (!memory) return FALSE;
  if (!callback) {
    memory->set_idle_callback({});
  } else {
    // Only the pointer is kept, so data must stay valid until the call-back is replaced or
    // cleared.
    memory->set_idle_callback([callback, data] { callback(data); });
  }
  return TRUE;
}

PM_API BOOL pm_test_click(HWND hwnd, LONG x, LONG y, ULONG button, ULONG clicks) {
  int sx, sy;
  if (button < 1 || button > 3 || !screen_point(hwnd, x, y, sx, sy)) return FALSE;
  // The point is worked out once, before the first click, so a window that moves in response does
  // not take the later clicks with it. With clicks at 0 nothing is sent and the call still
  // succeeds.
  for (ULONG i = 0; i < clicks; ++i) pm::memory_display()->click(sx, sy, static_cast<int>(button));
  return TRUE;
}

PM_API BOOL pm_test_drag(HWND hwnd, LONG x1, LONG y1, LONG x2, LONG y2, ULONG button) {
  int sx1, sy1, sx2, sy2;
  // Both ends are converted before anything is sent, so a bad point cannot leave half a drag
  // behind.
  if (button < 1 || button > 3 || !screen_point(hwnd, x1, y1, sx1, sy1) ||
      !screen_point(hwnd, x2, y2, sx2, sy2)) {
    return FALSE;
  }
  pm::memory_display()->drag(sx1, sy1, sx2, sy2, static_cast<int>(button));
  return TRUE;
}

// Plain text goes out in runs, and the four control characters go out as keys between them:
// "ab\ncd" becomes the text "ab", the Return key and the text "cd".
PM_API BOOL pm_test_type(PCSZ text) {
  pm::MemoryDisplay* memory = pm::memory_display();
  if (!memory || !text) return FALSE;
  for (const char* at = text; *at;) {
    const char* run = at;
    while (*run && *run != '\n' && *run != '\t' && *run != '\b' && *run != '\x1b') ++run;
    // The run is empty when the text starts with a control character or has two in a row.
    if (run > at) memory->type(std::string_view(at, static_cast<size_t>(run - at)));
    if (!*run) break;
    memory->key(*run == '\n'   ? XKB_KEY_Return
                : *run == '\t' ? XKB_KEY_Tab
                : *run == '\b' ? XKB_KEY_BackSpace
                               : XKB_KEY_Escape);
    at = run + 1;
  }
  return TRUE;
}

PM_API BOOL pm_test_key(ULONG vk, ULONG modifiers) {
  pm::MemoryDisplay* memory = pm::memory_display();
  const uint32_t keysym = keysym_of(vk);
  // Checked before any modifier goes down, so a refused call leaves none of them held.
  if (!memory || !keysym) return FALSE;
  // A 0 marks a modifier that was not asked for, and both loops skip it. The keys stay down around
  // the main key and are then released.
  const uint32_t held[] = {(modifiers & KC_SHIFT) ? XKB_KEY_Shift_L : 0u,
                           (modifiers & KC_CTRL) ? XKB_KEY_Control_L : 0u,
                           (modifiers & KC_ALT) ? XKB_KEY_Alt_L : 0u};
  for (uint32_t each : held) {
    if (each) memory->press_key(each);
  }
  memory->key(keysym);
  for (uint32_t each : held) {
    if (each) memory->release_key(each);
  }
  return TRUE;
}

PM_API BOOL pm_test_close(HWND frame) {
  Window* window = window_of(frame);
  pm::MemoryDisplay* memory = pm::memory_display();
  // Only a window with a surface of its own can be asked to close, so a child window without one
  // is refused.
  if (!window || !memory || !window->surface) return FALSE;
  memory->request_close(window->surface);
  return TRUE;
}

PM_API BOOL pm_test_advance_clock(ULONG ms) {
  pm::MemoryDisplay* memory = pm::memory_display();
  if (!memory) return FALSE;
  // Moving the clock delivers nothing by itself. Timers that have come due are noticed when their
  // queue is next read.
  memory->advance_clock(ms);
  return TRUE;
}

PM_API BOOL pm_test_read_pixel(HWND hwnd, LONG x, LONG y, ULONG* rgb) {
  int sx, sy;
  if (!rgb || !screen_point(hwnd, x, y, sx, sy)) return FALSE;
  *rgb = pm::memory_display()->screen_pixel(sx, sy) & 0xFFFFFF;
  return TRUE;
}

PM_API BOOL pm_test_save_png(HWND hwnd, PCSZ path) {
  pm::MemoryDisplay* memory = pm::memory_display();
  if (!memory || !path) return FALSE;
  if (hwnd == HWND_DESKTOP) return memory->save_screen(path);
  // The window's area as the screen shows it: the menus and lists dropped over it included.
  RECTL size{};
  int x, y;
  // The window's top row is yTop - 1, because y counts upward from 0. For a window 100 high that
  // is row 99, and it becomes the upper edge of the saved area.
  if (!WinQueryWindowRect(hwnd, &size) || !screen_point(hwnd, 0, size.yTop - 1, x, y)) return FALSE;
  return memory->save_screen_area(Rect{x, y, static_cast<int>(size.xRight), static_cast<int>(size.yTop)},
                                  path);
}

PM_API ULONG pm_test_alarm_count(void) {
  pm::MemoryDisplay* memory = pm::memory_display();
  return memory ? static_cast<ULONG>(memory->beeps()) : 0;
}

}  // extern "C"
