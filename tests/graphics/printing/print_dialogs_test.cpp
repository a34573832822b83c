// The dialogs of printing in a running application: page setup on a print record, and a print job with
// its progress dialog, cancelled, failing, and running while the GUI thread repaints.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "graphics/printing/print_job.h"
#include "graphics/printing/print_windows.h"
#include "pm/controls.h"
#include "pm/dialogs.h"
#include "pm/testing.h"
#include "tests/platform/print_support.h"
#include "tests/support/app_harness.h"
#include "window/events/delivery.h"
#include "window/records/window_record.h"
#include "zem/dm.h"
#include "zem/dwin.h"
#include "zem/print.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace {

using zem::test::App;
using zem::test::ScopedEnv;
using zem::test::ScratchDir;

constexpr const char* kShots = "/work/wt/shots/printing/";

// The controls of the standard dialogs and of the job-properties dialog.
constexpr ULONG kOk = 1, kCancel = 2, kJobProperties = 3, kDocumentTitle = 4, kStatus = 5;
constexpr ULONG kPaper = 101, kLandscape = 103;

HWND active() { return WinQueryActiveWindow(HWND_DESKTOP); }
// Clicks a control of the active dialog as the user does: the click is input that the dialog takes
// once the answer has returned.
void click(ULONG id) {
  const HWND control = WinWindowFromID(active(), id);
  RECTL rect{};
  WinQueryWindowRect(control, &rect);
  pm_test_click(control, rect.xRight / 2, rect.yTop / 2, 1, 1);
}
std::string text_of(HWND dialog, ULONG id) {
  char text[128];
  WinQueryDlgItemText(dialog, id, sizeof text, text);
  return text;
}
std::string caption_of(HWND window) {
  char text[128];
  WinQueryWindowText(window, sizeof text, text);
  return text;
}

// Waits (up to ten seconds) until flag is set by another thread.
bool wait_for(const std::atomic<bool>& flag) {
  for (int i = 0; i < 1000 && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return flag;
}

// An answer that waits for the print thread: the dialog may have taken all that thread posted before
// it went idle, so a key that nothing uses wakes it to look again.
void settle(const std::atomic<bool>& flag) {
  wait_for(flag);
  pm_test_key(VK_SHIFT, 0);
}

// The built-in queue alone. The application runs in a process of its own, which makes its documents
// in a scratch directory of its own (JobDir).
class PrintDialogs : public testing::Test {
 protected:
  ScopedEnv queues{"ZEM_PRINT_QUEUES", "pdf"};
  ScopedEnv server{"CUPS_SERVER", zem::test::kNoCupsServer};
};

struct JobDir {
  ScratchDir dir;
  ScopedEnv target{"ZEM_PDF_DIR", dir.path().c_str()};
};

WINDOW task() { return reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN)); }  // NOLINT

// ---- Page setup ---------------------------------------------------------------------------------------

std::vector<char> bytes_of(const PRINT_RECORD* record) {
  const auto* at = reinterpret_cast<const char*>(record);
  return {at, at + PRINT_RECORD_SIZE};
}

int32_t g_help_id = 0;

// In the page setup: asks for the job properties and chooses Letter, landscape there.
void change_job_properties() {
  const int32_t id = set_current_help_id(0);
  set_current_help_id(id);
  g_help_id = id;
  click(kJobProperties);
}
void choose_letter_landscape() {
  WinSendDlgItemMsg(active(), kPaper, LM_SELECTITEM, MPFROMLONG(4), MPFROMLONG(TRUE));
  click(kLandscape);
  click(kOk);
}

TEST_F(PrintDialogs, PageSetupChangesThePaperAndCancelChangesNothing) {
  zem::test::run_app({}, [](App& app) {
    int32_t size = 0;
    PRINT_RECORD* record = zemk_print_create(&size);
    ASSERT_NE(record, nullptr);
    const std::vector<char> before = bytes_of(record);

    // OK with nothing changed.
    app.on_idle([] {
      EXPECT_EQ(caption_of(active()), "Page Setup");
      pm_test_save_png(active(), (std::string(kShots) + "page_setup.png").c_str());
      click(kOk);
    });
    EXPECT_FALSE(zemv_dm_post_page_setup(record));
    EXPECT_EQ(bytes_of(record), before);

    // Cancel after the job properties were changed.
    app.on_idle(change_job_properties);
    app.on_idle(choose_letter_landscape);
    app.on_idle([] { click(kCancel); });
    EXPECT_FALSE(zemv_dm_post_page_setup(record));
    EXPECT_EQ(g_help_id, HELP_ID_PAGE_SETUP);
    EXPECT_EQ(bytes_of(record), before);

    // OK after the same.
    app.on_idle(change_job_properties);
    app.on_idle(choose_letter_landscape);
    app.on_idle([] { click(kOk); });
    EXPECT_TRUE(zemv_dm_post_page_setup(record));
    EXPECT_TRUE(zemk_print_is_valid(record));
    int32_t width = 0, height = 0, vertical = 0, horizontal = 0;
    ASSERT_TRUE(pm_print_get_page_metrics(record, &width, &height, &vertical, &horizontal));
    EXPECT_EQ(width, 3300);  // Letter, landscape, at 300 dots an inch
    EXPECT_EQ(height, 2550);
    EXPECT_TRUE(app.reports().empty());
    zemk_print_destroy(record);
  });
}

TEST_F(PrintDialogs, PageSetupRefillsAnInvalidRecordAndFailsWithoutQueues) {
  zem::test::run_app({}, [](App& app) {
    std::vector<char> bytes(PRINT_RECORD_SIZE, 0);
    auto* record = reinterpret_cast<PRINT_RECORD*>(bytes.data());
    // An empty record becomes the default queue's: OK then reports a change.
    app.on_idle([] { click(kOk); });
    EXPECT_TRUE(zemv_dm_post_page_setup(record));
    EXPECT_STREQ(record->data, "PDF");
    EXPECT_TRUE(zemk_print_is_valid(record));
    // Without any queue there is nothing to set up, and the record stays.
    setenv("ZEM_PRINT_QUEUES", "none", 1);
    std::vector<char> empty(PRINT_RECORD_SIZE, 0);
    EXPECT_FALSE(zemv_dm_post_page_setup(reinterpret_cast<PRINT_RECORD*>(empty.data())));
    EXPECT_EQ(empty, std::vector<char>(PRINT_RECORD_SIZE, 0));
    EXPECT_TRUE(app.reports().empty());
  });
}

// ---- Print jobs ---------------------------------------------------------------------------------------

// What the print functions saw, and where they are.
struct Job {
  PRINT_RECORD* record = nullptr;
  const char* title = "Report";
  std::vector<std::string> calls;
  std::atomic<bool> at_first_page{false};
  std::atomic<bool> over{false};  // the print function has returned
};
Job g_job;

void draw_something(WINDOW window, int page) {
  const CBRUSH brush{PAT_SOLID, page == 1 ? 0xFF0000u : 0x0000FFu};
  zemk_dwin_set_cbrush(window, &brush);
  const ZEM_RECT box{300, 300, 900, 900};
  zemk_dwin_draw_rect(window, &box);
  zemk_dwin_draw_oval(window, &box);
  zemk_dwin_draw_text(window, 300, 1200, "Printed on a thread of its own", -1);
}

// Prints pages until the job is over; on the first page it waits until the user has cancelled and the
// dialog has been looked at.
std::atomic<bool> g_dialog_seen{false};

void print_until_cancelled(intptr_t) {
  WINDOW window = zemk_print_create_win(g_job.record, g_job.title);
  g_job.calls.push_back(window ? "window" : "no window");
  for (int page = 1; window && page <= 3; ++page) {
    if (!zemk_print_open_page(0)) {
      g_job.calls.push_back("page refused");
      break;
    }
    while (zemk_print_get_next_band()) draw_something(window, page);
    if (page == 1) {
      g_job.at_first_page = true;
      wait_for(g_dialog_seen);
    }
    g_job.calls.push_back(zemk_print_close_page(0) ? "page " + std::to_string(page) : "close refused");
  }
  if (window) zemk_vobj_destroy(window);
  g_job.over = true;
}

TEST_F(PrintDialogs, TheProgressDialogShowsTheJobAndCancelStopsIt) {
  zem::test::run_app({}, [](App& app) {
    const JobDir job_dir;
    int32_t size = 0;
    g_job.record = zemk_print_create(&size);
    ASSERT_NE(g_job.record, nullptr);
    struct Shown {
      std::string caption, title, status, cancelling;
      bool task_enabled = true;
    };
    static Shown shown;
    app.on_idle([] { settle(g_job.at_first_page); });
    app.on_idle([] {
      const HWND dialog = active();
      shown.caption = caption_of(dialog);
      shown.title = text_of(dialog, kDocumentTitle);
      shown.status = text_of(dialog, kStatus);
      shown.task_enabled = WinIsWindowEnabled(pm_obj_get_frame_hwnd(task())) != FALSE;
      pm_test_save_png(dialog, (std::string(kShots) + "progress.png").c_str());
      click(kCancel);
    });
    app.on_idle([] {
      shown.cancelling = text_of(active(), kStatus);
      g_dialog_seen = true;
    });
    EXPECT_TRUE(zemk_print_start_thread(print_until_cancelled, 0));
    EXPECT_TRUE(g_job.over);
    EXPECT_EQ(g_job.calls, (std::vector<std::string>{"window", "close refused", "page refused"}));
    EXPECT_EQ(shown.caption, "Harness");
    EXPECT_EQ(shown.title, "Report");
    EXPECT_EQ(shown.status, "(Printing Page 1)");
    EXPECT_EQ(shown.cancelling, "Cancelling...");
    EXPECT_FALSE(shown.task_enabled);
    EXPECT_TRUE(WinIsWindowEnabled(pm_obj_get_frame_hwnd(app.task())));
    EXPECT_TRUE(app.reports().empty());
    zemk_print_destroy(g_job.record);
    EXPECT_TRUE(job_dir.dir.names().empty());  // a cancelled job leaves no file
  });
}

// An empty title shows as "(Untitled)"; the document is named for no title.
TEST_F(PrintDialogs, AnUntitledJobShowsUntitled) {
  zem::test::run_app({}, [](App& app) {
    const JobDir job_dir;
    int32_t size = 0;
    g_job.record = zemk_print_create(&size);
    g_job.title = "";
    static std::string title;
    app.on_idle([] { settle(g_job.at_first_page); });
    app.on_idle([] {
      title = text_of(active(), kDocumentTitle);
      g_dialog_seen = true;
    });
    // The job goes on to its end, and its dialog with it.
    app.on_idle([] { wait_for(g_job.over); });
    EXPECT_TRUE(zemk_print_start_thread(print_until_cancelled, 0));
    EXPECT_EQ(title, "(Untitled)");
    EXPECT_EQ(g_job.calls, (std::vector<std::string>{"window", "page 1", "page 2", "page 3"}));
    EXPECT_EQ(job_dir.dir.names(), std::vector<std::string>{"Untitled.pdf"});
    zemk_print_destroy(g_job.record);
  });
}

// A document that cannot be written: the user is told, and the call returns once the print function
// has.
void print_after_a_failure(intptr_t) {
  WINDOW window = zemk_print_create_win(g_job.record, g_job.title);
  g_job.calls.push_back(window ? "window" : "no window");
  if (window) zemk_vobj_destroy(window);
  g_job.at_first_page = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the dialog has gone by now
  g_job.calls.push_back(zemk_print_open_page(0) ? "page" : "page refused");
  g_job.over = true;
}

TEST_F(PrintDialogs, AFailedDocumentIsShownAndTheCallWaitsForThePrintFunction) {
  zem::test::run_app({}, [](App& app) {
    const ScopedEnv nowhere{"ZEM_PDF_DIR", "/nonexistent/zem-printing"};
    int32_t size = 0;
    g_job.record = zemk_print_create(&size);
    ASSERT_NE(g_job.record, nullptr);
    // The box comes up whenever the error arrives: before the first wait or after it.
    static std::string caption;
    const auto answer_box = [] {
      if (caption_of(active()) != "Printing Error") {
        settle(g_job.at_first_page);
        return;
      }
      caption = caption_of(active());
      pm_test_save_png(active(), (std::string(kShots) + "printing_error.png").c_str());
      pm_test_type("\n");
    };
    app.on_idle(answer_box);
    app.on_idle(answer_box);
    EXPECT_TRUE(zemk_print_start_thread(print_after_a_failure, 0));
    EXPECT_TRUE(g_job.over);
    EXPECT_EQ(g_job.calls, (std::vector<std::string>{"no window", "page refused"}));
    EXPECT_EQ(caption, "Printing Error");
    zemk_print_destroy(g_job.record);
  });
}

// With no room left for a thread's stack, the job cannot start: the user is told and the call fails.
// (The sanitizers reserve their shadow memory in the address space, which a limit on it cannot shrink.)
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
void print_nothing(intptr_t) { g_job.over = true; }

TEST_F(PrintDialogs, AJobWhoseThreadCannotStartFails) {
  zem::test::run_app({}, [](App& app) {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    ASSERT_NE(statm, nullptr);
    ASSERT_EQ(std::fscanf(statm, "%ld", &pages), 1);
    std::fclose(statm);
    // Room for the dialog, not for a stack of a megabyte.
    const rlimit tight{static_cast<rlim_t>(pages) * 4096 + 768 * 1024, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const BOOLEAN started = zemk_print_start_thread(print_nothing, 0);
    setrlimit(RLIMIT_AS, &limit);
    EXPECT_FALSE(started);
    EXPECT_FALSE(g_job.over);
    bool told = false;
    for (const zem::test::SeenBox& box : app.boxes())
      told = told || box.text.find("Could not create print thread") != std::string::npos;
    EXPECT_TRUE(told) << "no box said that the print thread could not be made";
  });
}
#endif

// ---- A job beside the GUI thread, for the thread checker -----------------------------------------------

WINDOW g_document = nullptr;
int g_repaints = 0;

int32_t paint_document(WINDOW window, EVENT* event) {
  if (event->type != E_UPDATE) return 0;
  ++g_repaints;
  for (int i = 0; i < 20; ++i) {
    const CBRUSH brush{PAT_SOLID, static_cast<ZEM_COLOR>(0x102030 * i)};
    zemk_dwin_set_cbrush(window, &brush);
    const ZEM_RECT box{static_cast<int16_t>(5 * i), static_cast<int16_t>(7 * i),
                       static_cast<int16_t>(5 * i + 40), static_cast<int16_t>(7 * i + 60)};
    zemk_dwin_draw_oval(window, &box);
    zemk_dwin_draw_text(window, 10, 20 + 5 * i, "Repainted", -1);
  }
  return 0;
}

void print_three_pages(intptr_t) {
  WINDOW window = zemk_print_create_win(g_job.record, g_job.title);
  for (int page = 1; window && page <= 3 && zemk_print_open_page(0); ++page) {
    while (zemk_print_get_next_band()) {
      for (int i = 0; i < 10; ++i) draw_something(window, page);
    }
    zemk_print_close_page(0);
  }
  if (window) zemk_vobj_destroy(window);
  g_job.over = true;
}

void repaint_document() {
  zemk_dwin_invalidate_rect(g_document, nullptr);
  zemk_dwin_update(g_document);
}

TEST_F(PrintDialogs, PrintingOnItsThreadWhileTheGuiThreadRepaintsIsRaceFree) {
  zem::test::run_app({}, [](App& app) {
    const JobDir job_dir;
    int32_t size = 0;
    g_job.record = zemk_print_create(&size);
    ASSERT_NE(g_job.record, nullptr);
    const ZEM_RECT rect{40, 40, 300, 400};
    g_document =
        zemk_win_create(W_DOC, &rect, "Document", 0, app.task(), 0, EVENT_MASK_ALL, paint_document, 0);
    ASSERT_NE(g_document, nullptr);
    for (int i = 0; i < 30; ++i) app.on_idle(repaint_document);
    const int before = g_repaints;
    EXPECT_TRUE(zemk_print_start_thread(print_three_pages, 0));
    EXPECT_GT(g_repaints, before);  // the document was painted while the job ran
    EXPECT_TRUE(g_job.over);
    EXPECT_TRUE(app.reports().empty());
    zemk_print_destroy(g_job.record);
    EXPECT_EQ(job_dir.dir.names(), std::vector<std::string>{"Report.pdf"});
  });
}

}  // namespace
