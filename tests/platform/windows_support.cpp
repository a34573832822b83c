/*
 * Starts and ends a window session around a test and logs the messages that reach windows of its
 * class. The registered procedure logs first, then lets the test's custom function answer, and
 * otherwise paints or calls the default procedure. pump feeds it from the queue, drag moves the
 * memory display's pointer and pumps between steps, and taken and seen_of read the log. The log
 * and custom are static because a plain window procedure has no fixture object to reach.
 */
#include "platform/windows_support.h"

#include <algorithm>

#include "platform/display/memory/memory_display.h"
#include "pm/controls.h"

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
  // Must come before the calls below: custom may hold references to locals of the test body, which
  // are gone by now, and recorder would call it for any message sent meanwhile.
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
  // A paint stays due until WinBeginPaint is called, so a custom that answers WM_PAINT without it
  // keeps this loop running.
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
  // Forgets the other windows' messages too, so call seen_of first when both are wanted.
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
  // Window y counts up from the bottom, the pointer's y down from the top: on a screen 1024 high,
  // y 40 becomes 1023 - 40 = 983.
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

namespace {

void put16(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

std::vector<uint8_t> menu_template(const std::vector<TemplateItem>& items) {
  std::vector<uint8_t> out(4, 0);
  put16(out, PM_MENU_TEMPLATE_VERSION);
  put16(out, 0);
  put16(out, PM_MENU_TEMPLATE_FORM);
  put16(out, static_cast<unsigned>(items.size()));
  for (const TemplateItem& item : items) {
    put16(out, item.style);
    put16(out, item.attr);
    put16(out, item.id);
    if (!(item.style & (MIS_SEPARATOR | MIS_BITMAP))) {
      out.insert(out.end(), item.text.begin(), item.text.end());
      out.push_back(0);
      // The closing zero and this padding keep lengths even: "~Close" takes 6 + 1 + 1 = 8 bytes.
      if (out.size() % 2) out.push_back(0);
    }
    if (item.style & MIS_SUBMENU) {
      const std::vector<uint8_t> nested = menu_template(item.sub);
      out.insert(out.end(), nested.begin(), nested.end());
    }
  }
  const size_t size = out.size();
  // The total size, low byte first, can be filled in only now that nested templates are counted.
  // small_menu gives 78: 12 of header, 12 for File, 42 for its submenu, 12 for Help.
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
  return out;
}

std::vector<uint8_t> small_menu() {
  return menu_template({{MIS_TEXT | MIS_SUBMENU,
                         0,
                         10,
                         "~File",
                         {{MIS_TEXT, 0, 101, "~Open...", {}}, {MIS_TEXT, 0, 102, "~Close", {}}}},
                        {MIS_TEXT, 0, 301, "~Help", {}}});
}

MRESULT white_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  RECTL rect;
  const HPS hps = WinBeginPaint(hwnd, 0, &rect);
  WinQueryWindowRect(hwnd, &rect);
  WinFillRect(hps, &rect, 0xFFFFFF);
  WinEndPaint(hps);
  return nullptr;
}

}  // namespace zem_test
