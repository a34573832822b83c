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

void fill_box(WINDOW window, int16_t top, int16_t left, ZEM_COLOR colour) {
  const CBRUSH brush{PAT_SOLID, colour};
  zemk_dwin_set_cbrush(window, &brush);
  const ZEM_RECT box{top, left, static_cast<int16_t>(top + 300), static_cast<int16_t>(left + 300)};
  zemk_dwin_draw_rect(window, &box);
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
      fill_box(window, 300, static_cast<int16_t>(300 * page), page == 1 ? 0xFF0000 : 0x0000FF);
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

TEST_F(PrintThread, TwoPagesBecomeADocumentWithOneBandEach) {
  print();
  EXPECT_EQ(order.calls, (std::vector<std::string>{"window", "page 1: 1 band", "page 2: 1 band"}));
  ASSERT_EQ(dir.names(), std::vector<std::string>{"Two pages.pdf"});
  const std::string pdf = dir.file("Two pages.pdf");
  // Each page has its own box, at 300 dots from the top-left corner and 300 or 600 from the left.
  const zem::test::PageImage first = zem::test::render(pdf, 1), second = zem::test::render(pdf, 2);
  ASSERT_EQ(first.width, 248);
  ASSERT_EQ(second.width, 248);
  EXPECT_EQ(first.at(45, 45), 0xFF0000u);
  EXPECT_EQ(first.at(75, 45), 0xFFFFFFu);
  EXPECT_EQ(second.at(75, 45), 0x0000FFu);
  EXPECT_EQ(second.at(45, 45), 0xFFFFFFu);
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
