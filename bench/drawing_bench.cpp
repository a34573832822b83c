// How fast the library fills, draws lines, ovals and text through its exported drawing calls, into a
// mapped 800 × 600 window of the memory display, each workload presented once, against pixman_fill of
// the fill workload's rectangles into an 800 × 600 buffer that is then copied once (the memory
// display's present). Prints: workload, seconds, fill reference, ratio, target.
#include <pixman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/base/scope.h"
#include "graphics/fonts/fonts.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/win.h"
#include "window/records/window_record.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/mem.h"
#include "zem/vobj.h"

namespace {

using bench::measure;
using bench::Random;

constexpr int kWidth = 800, kHeight = 600;

// A document window's record with its PM window, registered as the library's creator would.
WindowRecord* make_window(HAB hab) {
  // The extra window bytes have room for one pointer, the record that WinSetWindowPtr stores at
  // offset 0 below.
  WinRegisterClass(hab, "ZemBench", WinDefWindowProc, 0, sizeof(void*));
  // The memory comes zeroed, so fields not set here start as 0 or null.
  auto* w = static_cast<WindowRecord*>(zemv_mem_zalloc(sizeof(WindowRecord)));
  w->kind = WK_DOC;
  w->type = W_DOC;
  w->top = w;
  w->event_mask = EVENT_MASK_ALL;
  w->ctools = DRAW_CTOOLS{{1, PAT_SOLID, LINE_SOLID, ZEM_BLACK},
                          {PAT_SOLID, ZEM_WHITE},
                          MODE_OVERPAINT,
                          ZEM_BLACK,
                          ZEM_WHITE,
                          FALSE};
  // ZEM_RECT lists top, left, bottom, right, hence the height before the width.
  w->clip = ZEM_RECT{0, 0, kHeight, kWidth};
  w->client_height = kHeight;
  pm_obj_register(w);
  w->font = zemv_font_create();
  zemv_font_set_win(w->font, w);
  w->client = WinCreateWindow(HWND_DESKTOP, "ZemBench", "", WS_VISIBLE, 0, 0, kWidth, kHeight, 0, HWND_TOP, 0,
                              nullptr, nullptr);
  // The pointer can be stored only once the window exists. Messages sent during creation go to
  // WinDefWindowProc, which does not depend on this record.
  WinSetWindowPtr(w->client, 0, w);
  return w;
}

// Takes every waiting message; the memory display presents the damage when none is left.
void present(HAB hab) {
  QMSG message{};
  while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &message);
}

// Coordinates are 16 bits wide here, as the drawing calls take them, unlike those of
// bench::Rectangle.
struct Rectangle {
  int16_t x, y;
  ZEM_COLOR colour;
};

// Reports (the default face names are string resources that this program lacks) are taken quietly.
BOOLEAN quiet(ZEM_ERRMSG*, intptr_t) { return TRUE; }

}  // namespace

int main() {
  // The last argument 1 replaces a value already in the environment, so the run uses the memory
  // display whatever the caller has set.
  setenv("ZEM_DISPLAY", "memory", 1);
  const HAB hab = WinInitialize(0);
  WinCreateMsgQueue(hab, 0);
  zem::ErrorFrame frame;
  // Pushed ahead of the font set-up so that reports from there are covered; the frame lives until
  // main ends.
  frame.push(quiet);
  // The cache size is set before the cache is initialised, and both come before make_window, which
  // creates a font.
  zemk_vobj_set_attr(nullptr, ATTR_FONT_CACHE_SIZE, 10);
  zem::font_cache_init();
  zem::font_map_table_install(nullptr);
  WindowRecord* w = make_window(hab);
  // Handles the messages of window creation now, so that the first workload is not charged for
  // them.
  present(hab);

  std::vector<Rectangle> rects;
  {
    Random r;
    for (int i = 0; i < 20000; ++i) {
      // x, y and colour are drawn in this order to give the same sequence as
      // bench::fill_rectangles. The largest corner is 699, 499, so a square of 100 ends at 799,
      // 599 and stays inside the buffer, which pixman_fill does not check.
      const auto x = static_cast<int16_t>(r(700)), y = static_cast<int16_t>(r(500));
      rects.push_back({x, y, r.colour()});
    }
  }
  std::vector<uint32_t> pixels(kWidth * kHeight), shown(kWidth * kHeight);
  const double reference = measure([&] {
    for (const Rectangle& q : rects) pixman_fill(pixels.data(), kWidth, 32, q.x, q.y, 100, 100, q.colour);
    std::memcpy(shown.data(), pixels.data(), pixels.size() * 4);
  });

  std::printf("workload\tseconds\treference\tratio\ttarget\n");
  // Each workload is divided by the same fill reference, lines and text included: 0.025 s against
  // 0.010 s prints 2.50. The target is only printed beside the ratio and does not affect the exit
  // code.
  auto row = [&](const char* name, double seconds, double target) {
    std::printf("%s\t%.4f\t%.4f\t%.2f\t%.1f\n", name, seconds, reference, seconds / reference, target);
  };

  row("fill", measure([&] {
        zemv_dwin_set_std_cpen(w, 2);
        for (const Rectangle& q : rects) {
          const CBRUSH brush{PAT_SOLID, q.colour};
          zemk_dwin_set_cbrush(w, &brush);
          // Adding 100 promotes to int, and braces refuse to narrow it back without the casts. The
          // sums stay below 800, so they fit.
          const ZEM_RECT box{q.y, q.x, static_cast<int16_t>(q.y + 100), static_cast<int16_t>(q.x + 100)};
          zemk_dwin_draw_rect(w, &box);
        }
        // Presenting belongs inside the timed function: it counts towards the result, and no
        // damage is left over for the next run.
        present(hab);
      }),
      1.2);

  // Points lie in pairs, the start at an even index and the end right after it, so the loop steps
  // by 2 and i + 1 stays in range. ZEM_POINT takes the vertical coordinate first, although the
  // horizontal one is drawn first.
  std::vector<ZEM_POINT> ends;
  {
    Random r;
    for (int i = 0; i < 100000; ++i) {
      const auto h1 = static_cast<int16_t>(r(800)), v1 = static_cast<int16_t>(r(600));
      const auto h2 = static_cast<int16_t>(r(800)), v2 = static_cast<int16_t>(r(600));
      ends.push_back({v1, h1});
      ends.push_back({v2, h2});
    }
  }
  row("line", measure([&] {
        zemv_dwin_set_std_cpen(w, 1);
        for (size_t i = 0; i < ends.size(); i += 2) {
          zemk_dwin_draw_set_pos(w, ends[i]);
          zemk_dwin_draw_line(w, ends[i + 1]);
        }
        present(hab);
      }),
      2.5);

  std::vector<ZEM_RECT> ovals;
  {
    Random r;
    for (int i = 0; i < 10000; ++i) {
      // The limits keep each oval of 100 by 60 within the window: 699 + 100 = 799 and 539 + 60 =
      // 599.
      const auto h = static_cast<int16_t>(r(700)), v = static_cast<int16_t>(r(540));
      ovals.push_back({v, h, static_cast<int16_t>(v + 60), static_cast<int16_t>(h + 100)});
    }
  }
  row("oval", measure([&] {
        zemv_dwin_set_std_cpen(w, 1);
        // The fill workload leaves its last random colour in the window's brush, so the ovals need
        // a brush of their own.
        zemv_dwin_set_std_cbrush(w, 1);
        for (const ZEM_RECT& o : ovals) zemk_dwin_draw_oval(w, &o);
        present(hab);
      }),
      1.2);

  struct Text {
    int32_t x, y;
    std::string text;
  };
  std::vector<Text> texts;
  {
    Random r;
    for (int i = 0; i < 20000; ++i) {
      std::string s(60, ' ');
      for (char& c : s) {
        const int k = r(32);
        // Values 0 to 25 give letters and 26 to 31 a space: 3 becomes 'd', 30 a space. About one
        // character in five is thus a space.
        c = k < 26 ? static_cast<char>('a' + k) : ' ';
      }
      const int32_t x = r(350);
      const int32_t y = 15 + r(580);
      texts.push_back({x, y, s});
    }
  }
  // Family and size are set once outside the timed function, so the runs measure the drawing of
  // text and not the choice of font.
  zemv_dwin_set_font_family(w, "helvetica");
  zemv_dwin_set_font_size(w, 10);
  row("text", measure([&] {
        for (const Text& t : texts) zemk_dwin_draw_text(w, t.x, t.y, t.text.c_str(), 60);
        present(hab);
      }),
      9);
  return 0;
}
