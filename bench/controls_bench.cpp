// How fast a window full of push buttons is made, painted and destroyed, against pixman_fill of the
// benchmark's 20,000 rectangles (F): what the controls and the window system cost per control. Runs on
// the memory display unless ZEM_DISPLAY says otherwise; ZEM_BENCH_PNG names a file for a picture of the
// first window. Prints: workload, seconds, fill reference, ratio.
#include <pixman.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_support.h"
#include "pm/controls.h"
#include "pm/gpi.h"
#include "pm/testing.h"
#include "pm/win.h"

// Counts what the program allocates with new: ZEM_BENCH_NEWS prints what one repaint of every button
// allocates.
static size_t g_news = 0;
void* operator new(size_t size) {
  ++g_news;
  if (void* block = std::malloc(size ? size : 1)) return block;
  std::abort();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace {

using bench::measure;

constexpr LONG kButtonWidth = 40, kButtonHeight = 24, kColumns = 25;

MRESULT plain(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  RECTL rect;
  const HPS hps = WinBeginPaint(hwnd, 0, &rect);
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  WinFillRect(hps, &rect, 0xF2F3F5);
  WinEndPaint(hps);
  return nullptr;
}

void pump(HAB hab) {
  QMSG message;
  while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &message);
}

// Once: a shown window of count buttons in rows of kColumns, painted and presented, then destroyed.
void buttons(HAB hab, int count) {
  const LONG rows = (count + kColumns - 1) / kColumns;
  const HWND window = WinCreateWindow(HWND_DESKTOP, "Bench", "", WS_VISIBLE, 10, 10, kColumns * kButtonWidth,
                                      rows * kButtonHeight, 0, HWND_TOP, 0, nullptr, nullptr);
  char text[16];
  for (int i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, "B%d", i);
    WinCreateWindow(window, WC_BUTTON, text, WS_VISIBLE | BS_PUSHBUTTON, (i % kColumns) * kButtonWidth,
                    (i / kColumns) * kButtonHeight, kButtonWidth, kButtonHeight, window, HWND_TOP,
                    static_cast<ULONG>(i + 1), nullptr, nullptr);
  }
  pump(hab);
  if (getenv("ZEM_BENCH_NEWS")) {
    WinInvalidateRect(window, nullptr, TRUE);
    const size_t before = g_news;
    pump(hab);
    std::fprintf(stderr, "%d buttons: %zu allocations in a repaint\n", count, g_news - before);
  }
  // The first window is kept as a picture, to show that the buttons were painted.
  static bool saved = false;
  if (!saved && getenv("ZEM_BENCH_PNG")) saved = pm_test_save_png(window, getenv("ZEM_BENCH_PNG"));
  WinDestroyWindow(window);
  pump(hab);
}

}  // namespace

int main() {
  setenv("ZEM_DISPLAY", "memory", 0);
  const HAB hab = WinInitialize(0);
  if (!WinCreateMsgQueue(hab, 0) || !WinRegisterClass(hab, "Bench", plain, 0, 0)) return 1;

  std::vector<uint32_t> pixels(800 * 600);
  const std::vector<bench::Rectangle> rects = bench::fill_rectangles();
  const double reference = measure([&] {
    for (const bench::Rectangle& q : rects) pixman_fill(pixels.data(), 800, 32, q.x, q.y, 100, 100, q.colour);
  });
  std::printf("workload\tseconds\treference\tratio\n");
  for (const int count : {500, 1000}) {
    const double seconds = measure([&] {
      for (int run = 0; run < 10; ++run) buttons(hab, count);
    });
    std::printf("controls-%d\t%.4f\t%.4f\t%.2f\n", count, seconds, reference, seconds / reference);
  }
  return 0;
}
