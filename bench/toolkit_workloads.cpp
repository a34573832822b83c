// The toolkit's side of the benchmark: an ordinary application that does one workload through the
// exported interface, several times, and prints the seconds of each run of each of its rows on stdout
// as "name<TAB>seconds". The clock runs from just before the first call of the work until the display has
// answered a round trip after the last present; every input is made before it starts.
//
//   zem_bench_app WORKLOAD RUNS [quick] [paced] [BITMAP FILE]
//
// `start` is the exception: the process itself is what is measured (by zem_bench), so it opens a
// window with the standard menu bar and ten buttons, waits for them to be painted and shown, and ends.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/inputs.h"
#include "pm/testing.h"
#include "pm/win.h"
#include "zem/image.h"
#include "zem/zem.h"
#include "zem/zem_app.h"

namespace {

using bench::Sizes;
using Clock = std::chrono::steady_clock;

struct Plan {
  std::string workload;
  int runs = 5;
  Sizes sizes;
  std::string bitmap_file;
  bool paced = false;  // each run waits for a line on stdin
};

Plan g_plan;
WINDOW g_window = nullptr;            // the mapped 800 × 600 document window
std::function<void(WINDOW)> g_paint;  // what the next E_UPDATE of g_window draws
TX_HANDLE g_edit = TX_NONE;           // the edit in g_window that keys go to

ZEM_RECT rect_of(int x, int y, int width, int height) {
  return ZEM_RECT{static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y + height),
                  static_cast<int16_t>(x + width)};
}

ZEM_POINT point_of(int x, int y) { return ZEM_POINT{static_cast<int16_t>(y), static_cast<int16_t>(x)}; }

// Takes every waiting message, which paints and presents, and waits until the server has shown it.
void show_all() {
  zemk_app_process_pending_events();
  pm_display_sync();
}

double seconds_of(const std::function<void()>& work) {
  const Clock::time_point start = Clock::now();
  work();
  show_all();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The plan's runs of one row, each printed as it ends; prepare runs before each, outside the clock.
// Paced, each run first waits for a line on stdin, so that zem_bench can measure its reference in
// between, with the machine in the same state.
void measure(
    const char* name, const std::function<void()>& work, const std::function<void()>& prepare = [] {}) {
  for (int i = 0; i < g_plan.runs; ++i) {
    char line[16];
    if (g_plan.paced && !std::fgets(line, sizeof line, stdin)) return;
    prepare();
    show_all();
    std::printf("%s\t%.6f\n", name, seconds_of(work));
    std::fflush(stdout);
  }
}

// Something that the work should have left and did not: its times would mean nothing, so the program
// ends with 1 once the workload is over.
bool g_failed = false;
void complain(const char* what) {
  std::fprintf(stderr, "zem_bench_app: %s\n", what);
  g_failed = true;
}

// The whole window repainted in one paint, by draw.
void one_paint(const char* name, const std::function<void(WINDOW)>& draw) {
  measure(name, [&] {
    g_paint = draw;
    zemk_dwin_invalidate_rect(g_window, nullptr);
    show_all();
    g_paint = nullptr;
  });
}

void fill() {
  const std::vector<bench::Box> boxes = bench::fill_boxes(g_plan.sizes);
  one_paint("fill", [&](WINDOW w) {
    zemv_dwin_set_std_cpen(w, 2);  // hollow: the brush alone
    for (const bench::Box& b : boxes) {
      const CBRUSH brush{PAT_SOLID, b.colour};
      zemk_dwin_set_cbrush(w, &brush);
      const ZEM_RECT r = rect_of(b.x, b.y, 100, 100);
      zemk_dwin_draw_rect(w, &r);
    }
  });
}

void line() {
  const std::vector<bench::Segment> segments = bench::line_segments(g_plan.sizes);
  one_paint("line", [&](WINDOW w) {
    zemv_dwin_set_std_cpen(w, 1);
    for (const bench::Segment& s : segments) {
      zemk_dwin_draw_set_pos(w, point_of(s.x1, s.y1));
      zemk_dwin_draw_line(w, point_of(s.x2, s.y2));
    }
  });
}

void oval() {
  const std::vector<bench::Corner> corners = bench::oval_corners(g_plan.sizes);
  one_paint("oval", [&](WINDOW w) {
    zemv_dwin_set_std_cpen(w, 1);    // a black outline
    zemv_dwin_set_std_cbrush(w, 1);  // filled white
    for (const bench::Corner& c : corners) {
      const ZEM_RECT r = rect_of(c.x, c.y, 100, 60);
      zemk_dwin_draw_oval(w, &r);
    }
  });
}

void text() {
  const std::vector<bench::PlacedText> texts = bench::placed_texts(g_plan.sizes);
  zemv_dwin_set_font_family(g_window, "helvetica");
  zemv_dwin_set_font_size(g_window, 10);
  one_paint("text", [&](WINDOW w) {
    for (const bench::PlacedText& t : texts) zemk_dwin_draw_text(w, t.x, t.y, t.text.c_str(), 60);
  });
}

void image() {
  ZEM_IMAGE* picture = zemv_image_create(IMAGE_FMT_RGB32, bench::kWidth, bench::kHeight, 0);
  if (!picture) return complain("no image");
  for (int y = 0; y < bench::kHeight; ++y)
    for (int x = 0; x < bench::kWidth; ++x)
      zemv_image_set_pixel(
          picture, static_cast<int16_t>(x), static_cast<int16_t>(y),
          static_cast<ZEM_COLOR>((x * 255 / bench::kWidth) << 16 | (y * 255 / bench::kHeight) << 8));
  const ZEM_RECT all = rect_of(0, 0, bench::kWidth, bench::kHeight);
  measure("image", [&] {
    for (int i = 0; i < g_plan.sizes.frames; ++i) {
      zemv_image_set_pixel(picture, static_cast<int16_t>(i % bench::kWidth),
                           static_cast<int16_t>(i % bench::kHeight), static_cast<ZEM_COLOR>(i));
      zemk_dwin_draw_image(g_window, picture, &all, &all);
      zemk_app_process_pending_events();
    }
  });
  zemv_image_destroy(picture);
}

int32_t plain_handler(WINDOW window, EVENT* event) {
  if (event->type == E_UPDATE) {
    const CBRUSH brush{PAT_SOLID, ZEM_LIGHT_GRAY};
    zemk_dwin_set_cbrush(window, &brush);
    zemv_dwin_set_std_cpen(window, 2);
    zemk_dwin_draw_rect(window, &event->data.update);
  }
  return 0;
}

// A window of buttons 40 × 24 in rows of 20, made, painted, shown and destroyed.
void buttons_round(int count, const std::vector<std::string>& titles) {
  const int rows = (count + 19) / 20;
  const ZEM_RECT where = rect_of(0, 0, 20 * 40, rows * 24);
  WINDOW w = zemk_win_create(W_DOC, &where, "Buttons", 0, zemk_vobj_get_parent(g_window), 0, EVENT_MASK_ALL,
                             plain_handler, 0);
  if (!w) return complain("no window for the buttons");
  for (int i = 0; i < count; ++i) {
    const ZEM_RECT r = rect_of(i % 20 * 40, i / 20 * 24, 40, 24);
    zemk_ctl_create(WC_PUSHBUTTON, &r, titles[static_cast<size_t>(i)].c_str(), w, 0, 0, i + 1);
  }
  zemk_app_process_pending_events();
  zemk_vobj_destroy(w);
  zemk_app_process_pending_events();
}

void controls() {
  for (const int factor : {1, 2}) {
    const int count = g_plan.sizes.buttons * factor;
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i) titles.push_back("B" + std::to_string(i + 1));
    measure(factor == 1 ? "controls" : "controls-x2", [&] {
      for (int round = 0; round < g_plan.sizes.control_rounds; ++round) buttons_round(count, titles);
    });
  }
}

void list() {
  for (const int factor : {1, 2}) {
    const int count = g_plan.sizes.list_items * factor;
    const std::vector<std::string> items = bench::texts(count, 60);
    const ZEM_RECT where = rect_of(0, 0, bench::kWidth, bench::kHeight);
    WINDOW box = nullptr;
    measure(
        factor == 1 ? "list" : "list-x2",
        [&] {
          for (const std::string& item : items) zemk_list_add(box, LIST_POS_END, item.c_str());
        },
        [&] {
          if (box) zemk_vobj_destroy(box);
          box = zemk_ctl_create(WC_LBOX, &where, "", g_window, 0, 0, 1);
        });
    if (zemk_list_count_all(box) != count) complain("the list lost items");
    zemk_vobj_destroy(box);
  }
}

// A wrapping edit 400 wide in g_window, in helvetica 10.
TX_HANDLE make_edit() {
  ZEM_FONT* font = zemv_font_create();
  zemv_font_set_family(font, "helvetica");
  zemv_font_set_size(font, 10);
  const ZEM_RECT frame = rect_of(0, 0, 400, bench::kHeight);
  const TX_HANDLE edit = zemv_tx_create(g_window, &frame, TX_ATTR_WORD_WRAP | TX_ATTR_FOLLOW_V, font, 0, 0);
  zemv_font_destroy(font);
  return edit;
}

void drop_edit() {
  if (g_edit == TX_NONE) return;
  zemv_tx_destroy(g_edit);
  g_edit = TX_NONE;
  zemk_dwin_invalidate_rect(g_window, nullptr);
}

void load_into(TX_HANDLE edit, const std::vector<std::string>& paragraphs) {
  zemv_tx_suspend(edit);
  for (const std::string& p : paragraphs) zemv_tx_add_par(edit, 0xFFFF, p.c_str());
  zemv_tx_resume(edit);
}

void load() {
  for (const int factor : {1, 2}) {
    const int count = g_plan.sizes.paragraphs * factor;
    const std::vector<std::string> paragraphs = bench::texts(count, 100);
    measure(
        factor == 1 ? "load" : "load-x2", [&] { load_into(g_edit, paragraphs); },
        [&] {
          drop_edit();
          g_edit = make_edit();
        });
    if (zemv_tx_get_num_pars(g_edit) != count) complain("the edit lost paragraphs");
    drop_edit();
  }
}

void type() {
  const std::vector<std::string> paragraphs = bench::texts(g_plan.sizes.paragraphs, 100);
  const std::string keys = bench::Random{}.text(g_plan.sizes.keys);
  const auto at = static_cast<uint16_t>(g_plan.sizes.typed_paragraph);
  measure(
      "type",
      [&] {
        for (const char key : keys) {
          EVENT event{};
          event.type = E_CHAR;
          event.data.key.ch = static_cast<unsigned char>(key);
          zemk_win_dispatch_event(g_window, &event);
          zemk_app_process_pending_events();
        }
      },
      [&] {
        drop_edit();
        g_edit = make_edit();
        load_into(g_edit, paragraphs);
        zemv_tx_set_sel(g_edit, at, 0, 0, at, 0, 0);
      });
  uint16_t length = 0;
  for (uint16_t l = 0; l < zemv_tx_get_num_par_lines(g_edit, at); ++l)
    length += zemv_tx_get_num_chars(g_edit, at, l);
  if (length != 100 + keys.size()) complain("keys were lost");
  drop_edit();
}

void bmp() {
  measure("bmp", [&] {
    for (int i = 0; i < g_plan.sizes.decodes; ++i) {
      ZEM_IMAGE* decoded = zemv_image_read_bmp_from_fn(g_plan.bitmap_file.c_str());
      if (!decoded) return complain("the bitmap file was not decoded");
      zemv_image_destroy(decoded);
    }
  });
}

struct Workload {
  const char* name;
  void (*run)();
};

constexpr Workload kWorkloads[] = {
    {"fill", fill},         {"line", line}, {"oval", oval}, {"text", text}, {"image", image},
    {"controls", controls}, {"list", list}, {"load", load}, {"type", type}, {"bmp", bmp},
};

int32_t document_handler(WINDOW window, EVENT* event) {
  if (g_edit != TX_NONE && zemv_tx_process_event(window, event)) return 0;
  switch (event->type) {
    case E_UPDATE:
      if (g_paint) {
        g_paint(window);
      } else if (g_edit == TX_NONE) {
        plain_handler(window, event);
      }
      return 0;
    case E_TIMER:
      // The main loop runs: now the workload.
      zemk_timer_destroy(window);
      for (const Workload& w : kWorkloads)
        if (g_plan.workload == w.name) w.run();
      if (const char* shot = std::getenv("ZEM_BENCH_SHOT")) {
        pm_test_save_png(HWND_DESKTOP, shot);  // only on the memory display
      }
      std::fflush(stdout);
      if (g_failed) std::exit(1);
      zemv_app_destroy();
      return 0;
    default:
      return 0;
  }
}

int32_t task_handler(WINDOW task, EVENT* event) {
  if (event->type != E_CREATE) return 0;
  const ZEM_RECT where = rect_of(0, 0, bench::kWidth, bench::kHeight);
  g_window = zemk_win_create(W_DOC, &where, "Benchmark", 0, task, 0, EVENT_MASK_ALL, document_handler, 0);
  if (!g_window) {
    complain("no window");
    zemv_app_destroy();
    return 0;
  }
  zemk_timer_create(g_window, 1);
  return 0;
}

// start: the standard menu bar and ten buttons; once they are shown, the end.
int32_t start_handler(WINDOW task, EVENT* event) {
  if (event->type == E_CREATE) {
    for (int i = 0; i < 10; ++i) {
      const ZEM_RECT r = rect_of(20 + i % 5 * 110, 20 + i / 5 * 40, 100, 28);
      const std::string title = "Button " + std::to_string(i + 1);
      zemk_ctl_create(WC_PUSHBUTTON, &r, title.c_str(), task, 0, 0, i + 1);
    }
    zemk_timer_create(task, 1);
  } else if (event->type == E_TIMER) {
    show_all();
    zemv_app_destroy();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: zem_bench_app WORKLOAD RUNS [quick] [paced] [BITMAP FILE]\n", stderr);
    return 2;
  }
  g_plan.workload = argv[1];
  g_plan.runs = std::max(1, std::atoi(argv[2]));
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "quick") == 0)
      g_plan.sizes = Sizes::of(true);
    else if (std::strcmp(argv[i], "paced") == 0)
      g_plan.paced = true;
    else
      g_plan.bitmap_file = argv[i];
  }
  static APP_CONFIG config = {0, 0, 0, "Bench", "Benchmark"};
  if (g_plan.workload == "start") {
    static const ZEM_RECT task_rect = rect_of(0, 0, bench::kWidth, bench::kHeight);
    zemk_vobj_set_attr(nullptr, ATTR_PM_TASK_RECT, reinterpret_cast<intptr_t>(&task_rect));
    zem_app_run(1, argv, start_handler, &config, nullptr);
  }
  zemk_vobj_set_attr(nullptr, ATTR_PM_NO_TASK_WIN, 1);
  zem_app_run(1, argv, task_handler, &config, nullptr);
}
