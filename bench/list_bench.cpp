// How fast a shown list box takes strings one by one and then paints, on the memory display, against
// pixman_fill of the benchmark's rectangles (F). Prints: workload, seconds, fill reference, ratio.
#include <pixman.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/win.h"

namespace {

using bench::measure;
using bench::Random;

// The rectangles are made before the clock starts, so the time covers the fills alone. The pixman
// stride counts 32-bit words, hence 800 and not 3200.
double fill_reference() {
  std::vector<uint32_t> pixels(800 * 600);
  struct Rectangle {
    int x, y;
    uint32_t colour;
  };
  std::vector<Rectangle> rects;
  Random r;
  for (int i = 0; i < 20000; ++i) {
    const int x = r(700), y = r(500);
    rects.push_back({x, y, r.colour()});
  }
  return measure([&] {
    for (const Rectangle& q : rects) pixman_fill(pixels.data(), 800, 32, q.x, q.y, 100, 100, q.colour);
  });
}

std::vector<std::string> strings(int count) {
  std::vector<std::string> out;
  Random r;
  for (int i = 0; i < count; ++i) {
    std::string text(60, ' ');
    for (char& c : text) {
      const int n = r(32);
      c = n < 26 ? static_cast<char>('a' + n) : ' ';
    }
    out.push_back(std::move(text));
  }
  return out;
}

// Runs until the queue is empty, including messages that the dispatching itself causes. Painting
// arrives this way, so a caller that skips it leaves the paint out of its time.
void pump(HAB hab) {
  QMSG message;
  while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &message);
}

double list_workload(HAB hab, HWND window, int count) {
  const std::vector<std::string> texts = strings(count);
  HWND list = 0;
  const double seconds = measure([&] {
    // A run begins by destroying the list of the run before, inside the clock. The last list
    // survives the measuring, so that its items can be counted below.
    if (list) WinDestroyWindow(list);
    list = WinCreateWindow(window, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 800, 600, window, HWND_TOP, 1, nullptr,
                           nullptr);
    // Shows and paints the empty list first, so the insertions go to a list that is already on
    // display.
    pump(hab);
    for (const std::string& text : texts) {
      WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), const_cast<char*>(text.c_str()));
    }
    pump(hab);
  });
  if (LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)) != count)
    std::fprintf(stderr, "list: items lost\n");
  return seconds;
}

// Asks of every item whether it is selected, as a caller that counts the selection does: each question
// is a search for the next selected item after the one before.
double count_selected(HAB hab, HWND window, int count) {
  const std::vector<std::string> texts = strings(count);
  const HWND list = WinCreateWindow(window, WC_LISTBOX, "", WS_VISIBLE | LS_MULTIPLESEL, 0, 0, 800, 600,
                                    window, HWND_TOP, 2, nullptr, nullptr);
  for (const std::string& text : texts) {
    WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), const_cast<char*>(text.c_str()));
  }
  // Selects items 0, 1000, 2000 and so on, which leaves long gaps for each search to cross.
  // Without LS_MULTIPLESEL each selection would replace the one before.
  for (int i = 0; i < count; i += 1000) WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(i), MPFROMSHORT(TRUE));
  pump(hab);
  LONG selected = 0;
  const double seconds = measure([&] {
    // The work is run repeatedly, so the count starts again each time; otherwise the check below
    // would see the sum of the runs.
    selected = 0;
    for (LONG i = 0; i < count; ++i) {
      // The search starts after the item given, so item i is asked for through i - 1, and the
      // first through LIT_FIRST. For i = 5 the answer is 1000, which is no match; for i = 1000 it
      // is 1000, which counts.
      const MRESULT next =
          WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(i == 0 ? LIT_FIRST : i - 1), nullptr);
      if (LONGFROMMR(next) == i) ++selected;
    }
  });
  // The division rounds up because item 0 is selected too: 30000 items give 30, and 1001 would
  // give 2.
  if (selected != (count + 999) / 1000)
    std::fprintf(stderr, "count-sel: %d selected\n", static_cast<int>(selected));
  WinDestroyWindow(list);
  return seconds;
}

}  // namespace

int main() {
  // The last argument 0 keeps a ZEM_DISPLAY that the caller has already set.
  setenv("ZEM_DISPLAY", "memory", 0);
  const HAB hab = WinInitialize(0);
  WinCreateMsgQueue(hab, 0);
  // A bare frame of 800 by 600 holds the list.
  const HWND window = WinCreateStdWindow(HWND_DESKTOP, 0, 0, nullptr, "", 0, 0, 0, nullptr);
  WinSetWindowPos(window, HWND_TOP, 0, 0, 800, 600, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  pump(hab);
  const double reference = fill_reference();
  std::printf("workload\tseconds\treference\tratio\n");
  const double once = list_workload(hab, window, 30000);
  std::printf("list\t%.4f\t%.4f\t%.2f\n", once, reference, once / reference);
  // Twice the items show how the cost grows: a factor near 2 means linear work, one near 4 means
  // that each insertion costs more as the list fills.
  const double twice = list_workload(hab, window, 60000);
  std::printf("list x2\t%.4f\t%.4f\t%.2f (%.2f times list)\n", twice, reference, twice / reference,
              twice / once);
  const double counted = count_selected(hab, window, 30000);
  const double counted_twice = count_selected(hab, window, 60000);
  std::printf("count-sel\t%.4f\t%.4f\t%.2f (twice the items: %.2f times)\n", counted, reference,
              counted / reference, counted_twice / counted);
  return 0;
}
