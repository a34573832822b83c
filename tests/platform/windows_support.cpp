#include "platform/windows_support.h"

#include <algorithm>

#include "platform/display/memory/memory_display.h"

namespace zem_test {

std::function<bool(HWND, ULONG, MPARAM, MPARAM, MRESULT*)> WindowTest::custom;
std::vector<Seen> WindowTest::seen;

namespace {

// Records, then paints the window in the colour kept at QWP_USER (white while it is 0).
MRESULT recorder(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowTest::seen.push_back(Seen{hwnd, msg, mp1, mp2});
  MRESULT result = nullptr;
  if (WindowTest::custom && WindowTest::custom(hwnd, msg, mp1, mp2, &result)) return result;
  if (msg == WM_PAINT) {
    RECTL rect;
    HPS hps = WinBeginPaint(hwnd, 0, &rect);
    const auto colour = reinterpret_cast<intptr_t>(WinQueryWindowPtr(hwnd, QWP_USER));
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, colour ? static_cast<LONG>(colour) : 0xFFFFFF);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void WindowTest::SetUp() {
  hab_ = WinInitialize(0);
  ASSERT_NE(hab_, 0u);
  hmq_ = WinCreateMsgQueue(hab_, 4);
  ASSERT_NE(hmq_, 0u);
  ASSERT_TRUE(WinRegisterClass(hab_, kClass, recorder, 0, 16));
  seen.clear();
  custom = nullptr;
}

void WindowTest::TearDown() {
  custom = nullptr;
  WinSetFocus(HWND_DESKTOP, 0);
  WinTerminate(hab_);
  seen.clear();
}

HWND WindowTest::make(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG style, ULONG id, HWND owner) {
  return WinCreateWindow(parent, kClass, "", style, x, y, cx, cy, owner, HWND_TOP, id, nullptr, nullptr);
}

int WindowTest::pump() {
  QMSG message;
  int count = 0;
  while (WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE)) {
    WinDispatchMsg(hab_, &message);
    ++count;
  }
  return count;
}

std::vector<ULONG> WindowTest::taken(HWND hwnd) {
  std::vector<ULONG> numbers;
  for (const Seen& each : seen) {
    if (!hwnd || each.hwnd == hwnd) numbers.push_back(each.msg);
  }
  seen.clear();
  return numbers;
}

std::vector<Seen> WindowTest::seen_of(ULONG msg) {
  std::vector<Seen> found;
  std::copy_if(seen.begin(), seen.end(), std::back_inserter(found),
               [msg](const Seen& s) { return s.msg == msg; });
  return found;
}

void WindowTest::drag(HWND hwnd, LONG x1, LONG y1, LONG x2, LONG y2) {
  POINTL points[2] = {{x1, y1}, {x2, y2}};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, points, 2);
  pm::MemoryDisplay* memory = pm::memory_display();
  const LONG top = memory->screen_size().height - 1;
  memory->move_pointer(points[0].x, top - points[0].y);
  memory->press_button(1);
  pump();
  memory->move_pointer((points[0].x + points[1].x) / 2, top - (points[0].y + points[1].y) / 2);
  pump();
  memory->move_pointer(points[1].x, top - points[1].y);
  pump();
  memory->release_button(1);
  pump();
}

}  // namespace zem_test
