// The storm of input; see storm.h.
#include "tests/support/storm.h"

#include <cstring>
#include <vector>

#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/testing.h"
#include "pm/win.h"

namespace zem::test {
namespace {

// The windows on the screen at the moment of one input.
struct Scene {
  std::vector<HWND> windows;  // every visible window of some size, frames and controls alike
  std::vector<HWND> frames;   // the visible frames among them, top-level and child
};

bool is_frame(HWND hwnd) {
  char name[16] = {};
  return WinQueryClassName(hwnd, sizeof name, name) > 0 && std::strcmp(name, "#1") == 0;
}

bool has_size(HWND hwnd) {
  RECTL r{};
  return WinQueryWindowRect(hwnd, &r) && r.xRight - r.xLeft > 1 && r.yTop - r.yBottom > 1;
}

void collect(HWND parent, int depth, Scene& scene) {
  const HENUM children = WinBeginEnumWindows(parent);
  while (const HWND child = WinGetNextWindow(children)) {
    if (!WinIsWindowVisible(child) || !has_size(child)) continue;
    scene.windows.push_back(child);
    if (is_frame(child)) scene.frames.push_back(child);
    if (depth < 6) collect(child, depth + 1, scene);
  }
  WinEndEnumWindows(children);
}

Scene look() {
  Scene scene;
  collect(HWND_DESKTOP, 0, scene);
  return scene;
}

// With nothing on the screen to aim at, a user brings a window back: the first top-level frame that
// is minimised, hidden or sized down to nothing is restored and given a size again. FALSE when there
// is none.
bool restore_one() {
  const HENUM children = WinBeginEnumWindows(HWND_DESKTOP);
  HWND found = 0;
  SWP swp{};
  while (const HWND child = WinGetNextWindow(children)) {
    if (!is_frame(child) || !WinQueryWindowPos(child, &swp)) continue;
    if ((swp.fl & SWP_MINIMIZE) || !WinIsWindowVisible(child) || swp.cx < 8 || swp.cy < 8) {
      found = child;
      break;
    }
  }
  WinEndEnumWindows(children);
  if (!found) return false;
  if (swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE) || !WinIsWindowVisible(found))
    WinPostMsg(found, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  if (swp.cx < 8 || swp.cy < 8) WinSetWindowPos(found, 0, 0, 0, 500, 400, SWP_SIZE);
  return true;
}

bool is_top_level(HWND hwnd) { return WinQueryWindow(hwnd, QW_PARENT) == WinQueryDesktopWindow(0, 0); }

constexpr ULONG kKeys[] = {VK_LEFT,     VK_RIGHT,  VK_UP,        VK_DOWN, VK_HOME,    VK_END,     VK_PAGEUP,
                           VK_PAGEDOWN, VK_DELETE, VK_BACKSPACE, VK_TAB,  VK_BACKTAB, VK_NEWLINE, VK_ESC,
                           VK_SPACE,    VK_INSERT, VK_F1,        VK_F3,   VK_F10,     'A',        'C',
                           'V',         'X',       'Z',          'S',     'O'};
constexpr const char* kTexts[] = {"a", "Hello", " ", "\n", "\t", "\b", "x\ny", "zz", "\x1b", "é", "12"};

}  // namespace

long StormCounts::total() const {
  return clicks + double_clicks + drags + texts + keys + moves + sizes + maximises + minimises + restores +
         closes + menu_commands + clock_steps + misses;
}

std::string StormCounts::text() const {
  const std::pair<const char*, long> parts[] = {{"clicks", clicks},
                                                {"double clicks", double_clicks},
                                                {"drags", drags},
                                                {"texts", texts},
                                                {"keys", keys},
                                                {"moves", moves},
                                                {"sizes", sizes},
                                                {"maximises", maximises},
                                                {"minimises", minimises},
                                                {"restores", restores},
                                                {"closes", closes},
                                                {"menu commands", menu_commands},
                                                {"clock steps", clock_steps},
                                                {"misses", misses}};
  std::string out;
  for (const auto& [name, count] : parts)
    out += (out.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(count);
  return out;
}

Storm::Storm(uint32_t seed, long inputs) : x_(seed), inputs_(inputs) {}

Storm::~Storm() { stop(); }

namespace {

constexpr ULONG kStep = WM_USER + 0x5701;
Storm* g_storm = nullptr;

}  // namespace

void Storm::start(HAB hab) {
  WinRegisterClass(hab, "ZemStorm", window_proc, 0, 0);
  window_ = WinCreateWindow(HWND_OBJECT, "ZemStorm", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
  g_storm = this;
  installed_ = window_ && pm_test_set_idle(idle, this) != FALSE;
}

void Storm::stop() {
  if (installed_) pm_test_set_idle(nullptr, nullptr);
  if (window_) WinDestroyWindow(window_);
  if (g_storm == this) g_storm = nullptr;
  installed_ = false;
  window_ = 0;
}

// The wait asks for input: the storm's window gives it once the wait is over.
void Storm::idle(void* self) { WinPostMsg(static_cast<Storm*>(self)->window_, kStep, nullptr, nullptr); }

MRESULT Storm::window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message != kStep || !g_storm) return WinDefWindowProc(hwnd, message, mp1, mp2);
  g_storm->step();
  return nullptr;
}

uint32_t Storm::next(uint32_t n) {
  x_ = x_ * 1664525u + 1013904223u;
  return n ? (x_ >> 16) % n : 0;
}

bool Storm::step() {
  if (spent()) {
    drain();
    return false;
  }
  ++given_;
  if (look().frames.empty() && restore_one()) {
    ++counts_.restores;
    return true;
  }
  const uint32_t roll = next(100);
  if (roll < 34) {
    click();
  } else if (roll < 46) {
    drag();
  } else if (roll < 58) {
    type_text();
  } else if (roll < 74) {
    key();
  } else if (roll < 88) {
    frame_operation();
  } else if (roll < 98) {
    menu_command();
  } else {
    pm_test_advance_clock(10 + next(1000));
    ++counts_.clock_steps;
  }
  return true;
}

// What is still open at the end is asked to go: Esc first, and now and then a close of the active
// window, until the caller's own loop runs again.
void Storm::drain() {
  if (++draining_ % 4 != 0) {
    pm_test_key(VK_ESC, 0);
    return;
  }
  const HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  if (active) pm_test_close(active);
}

// An input that found nothing to go to.
void Storm::miss() { ++counts_.misses; }

void Storm::click() {
  const Scene scene = look();
  if (scene.windows.empty()) return miss();
  // Half of the clicks go to a frame anywhere, the rest to one window of the tree: its controls too.
  const bool on_frame = !scene.frames.empty() && next(2) == 0;
  const HWND target = on_frame ? scene.frames[next(static_cast<uint32_t>(scene.frames.size()))]
                               : scene.windows[next(static_cast<uint32_t>(scene.windows.size()))];
  RECTL r{};
  WinQueryWindowRect(target, &r);
  const LONG x = static_cast<LONG>(next(static_cast<uint32_t>(r.xRight))),
             y = static_cast<LONG>(next(static_cast<uint32_t>(r.yTop)));
  const uint32_t button_roll = next(20);
  const ULONG button = button_roll < 17 ? 1 : button_roll < 19 ? 2 : 3;
  const ULONG clicks = next(6) == 0 ? 2 : 1;
  (clicks == 2 ? counts_.double_clicks : counts_.clicks)++;
  pm_test_click(target, x, y, button, clicks);
}

void Storm::drag() {
  const Scene scene = look();
  if (scene.windows.empty()) return miss();
  const std::vector<HWND>& from = scene.frames.empty() || next(3) == 0 ? scene.windows : scene.frames;
  const HWND target = from[next(static_cast<uint32_t>(from.size()))];
  RECTL r{};
  WinQueryWindowRect(target, &r);
  // From anywhere inside (title bars and borders move and size) to anywhere near, the outside too.
  const LONG x1 = static_cast<LONG>(next(static_cast<uint32_t>(r.xRight)));
  const LONG y1 = static_cast<LONG>(next(static_cast<uint32_t>(r.yTop)));
  const LONG x2 = x1 + static_cast<LONG>(next(401)) - 200, y2 = y1 + static_cast<LONG>(next(401)) - 200;
  ++counts_.drags;
  pm_test_drag(target, x1, y1, x2, y2, next(8) == 0 ? 2 : 1);
}

void Storm::type_text() {
  ++counts_.texts;
  pm_test_type(kTexts[next(sizeof kTexts / sizeof kTexts[0])]);
}

void Storm::key() {
  const ULONG vk = kKeys[next(sizeof kKeys / sizeof kKeys[0])];
  const uint32_t m = next(20);
  ULONG modifiers = m < 12 ? 0 : m < 15 ? KC_SHIFT : m < 19 ? KC_CTRL : KC_ALT;
  if (vk >= 'A' && vk <= 'Z' && modifiers == 0) modifiers = KC_CTRL;  // letters come as shortcuts
  ++counts_.keys;
  pm_test_key(vk, modifiers);
}

void Storm::frame_operation() {
  const Scene scene = look();
  if (scene.frames.empty()) return miss();
  const HWND frame = scene.frames[next(static_cast<uint32_t>(scene.frames.size()))];
  const uint32_t what = next(12);
  if (what < 3) {
    ++counts_.moves;
    WinSetWindowPos(frame, 0, static_cast<LONG>(next(900)) - 50, static_cast<LONG>(next(800)) - 50, 0, 0,
                    SWP_MOVE);
  } else if (what < 6) {
    ++counts_.sizes;
    WinSetWindowPos(frame, 0, 0, 0, static_cast<LONG>(next(900)), static_cast<LONG>(next(700)), SWP_SIZE);
  } else if (what < 11) {
    const USHORT commands[] = {SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE, SC_CLOSE, SC_RESTORE};
    const USHORT command = commands[what - 6];
    if (command == SC_MAXIMIZE) ++counts_.maximises;
    if (command == SC_MINIMIZE) ++counts_.minimises;
    if (command == SC_RESTORE) ++counts_.restores;
    if (command == SC_CLOSE) ++counts_.closes;
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  } else {
    ++counts_.closes;
    // The desktop's close button exists for top-level frames only.
    if (!is_top_level(frame) || !pm_test_close(frame))
      WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  }
}

// An enabled item of a frame's menu bar or system menu, chosen as a user would: a bar item, then an
// item of its submenu, and so on; the command is sent to the menu's owner as a choice sends it.
void Storm::menu_command() {
  const Scene scene = look();
  std::vector<HWND> menus;
  for (const HWND frame : scene.frames) {
    for (const ULONG id : {FID_MENU, FID_SYSMENU}) {
      if (const HWND menu = WinWindowFromID(frame, id)) menus.push_back(menu);
    }
  }
  if (menus.empty()) return miss();
  HWND menu = menus[next(static_cast<uint32_t>(menus.size()))];
  const HWND owner = WinQueryWindow(menu, QW_OWNER);
  for (int depth = 0; depth < 4 && menu; ++depth) {
    const LONG count = LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr));
    if (count <= 0) return miss();
    const SHORT id = SHORT1FROMMR(
        WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(static_cast<SHORT>(next(count))), nullptr));
    MENUITEM item{};
    if (id == MIT_ERROR || !WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&item)))
      return miss();
    // A separator or a disabled item takes no choice: the user's click is lost.
    if ((item.afStyle & MIS_SEPARATOR) || (item.afAttribute & MIA_DISABLED)) return miss();
    if (item.afStyle & MIS_SUBMENU) {
      menu = item.hwndSubMenu;
      continue;
    }
    const ULONG message = item.afStyle & MIS_SYSCOMMAND ? WM_SYSCOMMAND
                          : item.afStyle & MIS_HELP     ? WM_HELP
                                                        : WM_COMMAND;
    ++counts_.menu_commands;
    WinPostMsg(owner ? owner : WinQueryWindow(menu, QW_PARENT), message, MPFROMSHORT(id),
               MPFROM2SHORT(CMDSRC_MENU, FALSE));
    break;
  }
}

}  // namespace zem::test
