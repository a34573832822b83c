// A fixture for the window system on the memory display: an anchor block and queue, a class whose
// procedure records every message, and pumping until the queue is empty.
#pragma once

#include "support/pointer_resource.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pm/win.h"

namespace zem_test {

struct Seen {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
};

class WindowTest : public testing::Test {
 protected:
  static constexpr const char* kClass = "Recorder";

  void SetUp() override;
  void TearDown() override;

  // A window of the recording class; a top-level one (parent HWND_DESKTOP) at x, y of the screen.
  HWND make(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG style = WS_VISIBLE, ULONG id = 0,
            HWND owner = 0);
  // Takes and dispatches messages until none is left; gives how many there were.
  int pump();
  // The messages seen (numbers only, of hwnd or of every window when 0), and forgets them.
  std::vector<ULONG> taken(HWND hwnd = 0);
  std::vector<Seen> seen_of(ULONG msg);
  // A drag with button 1 at a person's pace, in hwnd's coordinates: each step is taken before the
  // next, so that a window that takes the mouse on the press sees the rest.
  void drag(HWND hwnd, LONG x1, LONG y1, LONG x2, LONG y2);

  HAB hab_ = 0;
  HMQ hmq_ = 0;

 public:
  // Called first for every message; true when it answered, with the answer in *result.
  static std::function<bool(HWND, ULONG, MPARAM, MPARAM, MRESULT*)> custom;
  // The colour that WM_PAINT fills a window with (by QWP_USER, else white).
  static std::vector<Seen> seen;
};

// A menu template of items, with their submenus.
struct TemplateItem {
  USHORT style;
  USHORT attr;
  USHORT id;
  std::string text;
  std::vector<TemplateItem> sub;
};
std::vector<uint8_t> menu_template(const std::vector<TemplateItem>& items);
// A menu bar template: File (Open... 101, Close 102) and Help 301, File's id 10.
std::vector<uint8_t> small_menu();

// A window procedure that paints the whole window white and leaves the rest to the default one.
MRESULT white_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Milliseconds of the host's monotonic clock, for tests on a real X server.
inline long now_ms() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Dispatches the messages of hab for up to ms of the host's clock, or until done holds.
inline void run_for(HAB hab, long ms, const std::function<bool()>& done = {}) {
  const long deadline = now_ms() + ms;
  QMSG message;
  while (now_ms() < deadline) {
    while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &message);
    if (done && done()) return;
    WinWaitMsg(hab, 0, 0);
  }
}

}  // namespace zem_test
