// Print functions on a print thread of their own, as the progress dialog starts them: the document they
// draw, how a cancel ends it, and what the printing calls do on the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/printing/print_job.h"
#include "pm/sync.h"
#include "tests/platform/print_support.h"
#include "tests/support/reports.h"
#include "zem/dwin.h"
#include "zem/image.h"
#include "zem/pict.h"
#include "zem/pmap.h"
#include "zem/print.h"
#include "zem/vobj.h"

namespace {

using zem::test::ScopedEnv;
using zem::test::ScratchDir;

// What a print function is asked to do, and what it saw.
struct Order {
  PRINT_RECORD* record = nullptr;
  const char* title = "Two pages";
  int pages = 2;
  int cancel_before_page = 0;  // 0: never
  std::vector<std::string> calls;
  std::vector<zem::test::SeenReport> reports;
};

void fill_box(WINDOW window, const ZEM_RECT& box, ZEM_COLOR colour) {
  const CBRUSH brush{PAT_SOLID, colour};
  zemk_dwin_set_cbrush(window, &brush);
  zemk_dwin_draw_rect(window, &box);
}

// Page 1: a word, a red box and a blue oval. Page 2: another word, a green image and a yellow picture.
// Places in dots of the 300-dpi page; the test looks at them at a tenth of that.
void draw_page(WINDOW window, int page) {
  zemv_dwin_set_font_size(window, 24);
  zemk_dwin_set_fore_color(window, ZEM_BLACK);
  zemk_dwin_draw_text(window, 300, 1200, page == 1 ? "Quarterly" : "Summary", -1);
  if (page == 1) {
    fill_box(window, {300, 300, 600, 600}, 0xFF0000);
    const CBRUSH blue{PAT_SOLID, 0x0000FF};
    zemk_dwin_set_cbrush(window, &blue);
    const ZEM_RECT oval{1500, 1200, 2100, 1800};
    zemk_dwin_draw_oval(window, &oval);
    return;
  }
  ZEM_IMAGE* image = zemv_image_create(IMAGE_FMT_RGB32, 4, 4, 0);
  const ZEM_RECT all{0, 0, 4, 4};
  zemv_image_fill_rect(image, 0x00A000, &all);
  const ZEM_RECT on_page{300, 300, 900, 900};
  zemk_dwin_draw_image(window, image, &on_page, &all);
  zemv_image_destroy(image);
  const ZEM_RECT recorded{0, 0, 600, 600};
  ASSERT_TRUE(zemk_dwin_open_pict(window, &recorded));
  fill_box(window, {0, 0, 600, 600}, 0xFFFF00);
  const PICTURE picture = zemk_dwin_close_pict(window);
  ASSERT_NE(picture, PICTURE{});
  const ZEM_RECT placed{1500, 1200, 2100, 1800};
  zemk_dwin_draw_pict(window, picture, &placed);
  zemk_pict_destroy(picture);
}

void print_order(Order* order) {
  WINDOW window = zemk_print_create_win(order->record, order->title);
  order->calls.push_back(window ? "window" : "no window");
  if (!window) return;
  for (int page = 1; page <= order->pages; ++page) {
    if (page == order->cancel_before_page) print_job().cancel = true;
    if (!zemk_print_open_page(0)) {
      order->calls.push_back("page refused");
      break;
    }
    int bands = 0;
    while (zemk_print_get_next_band()) {
      ++bands;
      draw_page(window, page);
    }
    order->calls.push_back("page " + std::to_string(page) + ": " + std::to_string(bands) + " band");
    zemk_print_close_page(0);
  }
  zemk_vobj_destroy(window);
}

void print_pages(intptr_t argument) {
  auto* order = reinterpret_cast<Order*>(argument);
  const zem::test::Reports reports;  // as an application's handler would take them
  print_order(order);
  order->reports = reports.reports();
}

void print_thread(void* argument) { print_thread_main(print_pages, reinterpret_cast<intptr_t>(argument)); }

class PrintThread : public testing::Test {
 protected:
  ScratchDir dir;
  ScopedEnv target{"ZEM_PDF_DIR", dir.path().c_str()};
  ScopedEnv queues{"ZEM_PRINT_QUEUES", "pdf"};
  ScopedEnv server{"CUPS_SERVER", zem::test::kNoCupsServer};

  void SetUp() override {
    int32_t size = 0;
    order.record = zemk_print_create(&size);
    ASSERT_NE(order.record, nullptr);
    print_job().cancel = false;
  }
  void TearDown() override { zemk_print_destroy(order.record); }

  void print() {
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, print_thread, &order, 0, 0x8000), NO_ERROR);
    ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_EQ(print_job().state, PRINT_JOB_IDLE);
  }

  Order order;
};

TEST_F(PrintThread, TwoPagesOfTextShapesImagesAndPicturesBecomeADocument) {
  print();
  EXPECT_EQ(order.calls, (std::vector<std::string>{"window", "page 1: 1 band", "page 2: 1 band"}));
  ASSERT_EQ(dir.names(), std::vector<std::string>{"Two pages.pdf"});
  const std::string pdf = dir.file("Two pages.pdf");
  // Each page has its own words.
  const std::string first_words = zem::test::run("pdftotext -f 1 -l 1 '" + pdf + "' -");
  const std::string second_words = zem::test::run("pdftotext -f 2 -l 2 '" + pdf + "' -");
  EXPECT_NE(first_words.find("Quarterly"), std::string::npos) << first_words;
  EXPECT_EQ(first_words.find("Summary"), std::string::npos) << first_words;
  EXPECT_NE(second_words.find("Summary"), std::string::npos) << second_words;
  // And its marks where they were drawn: a tenth of the dots, from the top-left corner.
  const zem::test::PageImage first = zem::test::render(pdf, 1), second = zem::test::render(pdf, 2);
  ASSERT_EQ(first.width, 248);
  ASSERT_EQ(second.width, 248);
  const struct {
    const zem::test::PageImage& page;
    int x, y;
    uint32_t colour;
  } kSamples[] = {
      {first, 45, 45, 0xFF0000},   {first, 150, 180, 0x0000FF},  {first, 75, 45, 0xFFFFFF},
      {first, 125, 155, 0xFFFFFF},  // the oval's corner is paper
      {second, 60, 60, 0x00A000},  {second, 150, 180, 0xFFFF00}, {second, 45, 100, 0xFFFFFF},
  };
  // Within a step of each channel: the recorded picture comes back from its bitmap a shade off.
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
      const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (d < -2 || d > 2) return false;
    }
    return true;
  };
  for (const auto& sample : kSamples) {
    EXPECT_PRED2(near, sample.page.at(sample.x, sample.y), sample.colour) << sample.x << ", " << sample.y;
  }
  // The text stands at its baseline: ink just above row 120 on both pages, none a descender below it.
  auto ink_in_row = [](const zem::test::PageImage& page, int y) {
    for (int x = 30; x < 200; ++x) {
      if (page.at(x, y) != 0xFFFFFFu) return true;
    }
    return false;
  };
  EXPECT_TRUE(ink_in_row(first, 117));
  EXPECT_TRUE(ink_in_row(second, 117));
  EXPECT_FALSE(ink_in_row(first, 127));
}

// A pixmap made for a print window, drawn onto its page, goes with the window.
struct PixmapJob {
  PRINT_RECORD* record;
  bool pixmap_made = false, pixmap_live_after = true, document_ended = false;
};

void print_with_pixmap(intptr_t argument) {
  auto* job = reinterpret_cast<PixmapJob*>(argument);
  WINDOW window = zemk_print_create_win(job->record, "Pixmap");
  if (!window || !zemk_print_open_page(0)) return;
  WINDOW pixmap = zemk_pmap_create(window, 0, 30, 30, 0);
  job->pixmap_made = zemk_pmap_is_valid(pixmap);
  while (zemk_print_get_next_band()) {
    const ZEM_RECT from{0, 0, 30, 30}, to{300, 300, 600, 600};
    zemk_dwin_draw_pmap(window, pixmap, &to, &from);
  }
  zemk_print_close_page(0);
  zemk_vobj_destroy(window);
  job->pixmap_live_after = zemk_vobj_is_valid(pixmap);
}

void pixmap_thread(void* argument) {
  print_thread_main(print_with_pixmap, reinterpret_cast<intptr_t>(argument));
}

TEST_F(PrintThread, PixmapsOfAPrintWindowGoWithIt) {
  PixmapJob job{order.record};
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, pixmap_thread, &job, 0, 0x8000), NO_ERROR);
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  EXPECT_TRUE(job.pixmap_made);
  EXPECT_FALSE(job.pixmap_live_after);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"Pixmap.pdf"});  // its document was ended all the same
}

TEST_F(PrintThread, CancelEndsTheJobAtTheNextCallAndLeavesNoDocument) {
  order.cancel_before_page = 2;
  print();
  EXPECT_EQ(order.calls, (std::vector<std::string>{"window", "page 1: 1 band", "page refused"}));
  EXPECT_TRUE(dir.names().empty());
}

TEST_F(PrintThread, PrinterThatCannotBeOpenedGivesNoWindow) {
  order.record->name_length = 0;  // no queue to open
  print();
  EXPECT_EQ(order.calls, std::vector<std::string>{"no window"});
  const zem::test::SeenReport invalid{0x347821, SEV_FATAL, "pprint", 1068};
  EXPECT_NE(std::find(order.reports.begin(), order.reports.end(), invalid), order.reports.end());
  EXPECT_TRUE(dir.names().empty());
}

TEST_F(PrintThread, PrintingCallsOnTheMainThreadAreFatal) {
  const zem::test::Reports reports;
  zemk_print_get_next_band();
  zemk_print_close_page(0);
  std::vector<zem::test::SeenReport> misuse;
  for (const zem::test::SeenReport& r : reports.reports()) {
    if (r.unit == "ppthread") misuse.push_back(r);  // a missing status text is reported too
  }
  EXPECT_EQ(misuse, (std::vector<zem::test::SeenReport>{{0x347834, SEV_FATAL, "ppthread", 321},
                                                        {0x347835, SEV_FATAL, "ppthread", 358}}));
}

}  // namespace
