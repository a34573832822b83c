// Each main path runs once with every allocation granted, then again and again with the first, the
// second, ... allocation failing, until a run needs no more than it was given. Every run must end in
// the path's own result or in its documented failure, with nothing left allocated.
//
// The allocator is installed before anything else of the libraries runs (the set can be installed only
// once in a process), so this is a program of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>

#include "core/base/scope.h"
#include "graphics/printing/print_job.h"
#include "graphics/printing/print_records.h"
#include "pm/sync.h"
#include "tests/platform/print_support.h"
#include "tests/support/app_harness.h"
#include "tests/support/dialog_definition.h"
#include "tests/support/streams.h"
#include "zem/cb.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/image.h"
#include "zem/list.h"
#include "zem/mem.h"
#include "zem/pict.h"
#include "zem/pmap.h"
#include "zem/print.h"
#include "zem/res.h"
#include "zem/slist.h"
#include "zem/tx.h"
#include "zem/vobj.h"

namespace {

// Grants allocations until the budget is spent; counts what is still held.
struct Budget {
  // With left at 2, two requests are granted and bring it to 0, and the third is refused. A
  // negative value is never counted down, so an unlimited budget stays unlimited.
  long left = -1;  // -1: no limit
  // Set by a refusal, not by reaching 0: a run that needs exactly what it was given ends with this
  // still false, and that is what stops the loop below.
  bool spent = false;
  // Borrowed from the round in progress. While it is null, blocks are handed out and freed without
  // being recorded.
  std::unordered_set<void*>* live = nullptr;
};
// The hooks and the loop share this without a lock. In printing() the test thread waits in
// DosWaitThread while the print thread works.
Budget g_budget;

// A refusal lasts: once left is 0, every later request in the same run fails too, until the budget
// is replaced. Code that handles the first failure therefore has to clean up without a further
// allocation.
bool grant() {
  if (g_budget.left < 0) return true;
  if (g_budget.left == 0) {
    g_budget.spent = true;
    return false;
  }
  --g_budget.left;
  return true;
}

void* note(void* p) {
  if (p && g_budget.live) g_budget.live->insert(p);
  return p;
}

// Erasing an address that is not in the set does nothing, so a run may free a block that was
// allocated before it began.
void forget(void* p) {
  if (p && g_budget.live) g_budget.live->erase(p);
}

// A size of 0 or less becomes one byte, because malloc(0) may return null and the caller would
// take that for a failure.
void* counting_alloc(int32_t size) { return grant() ? note(std::malloc(size > 0 ? size : 1)) : nullptr; }
void* counting_zalloc(int32_t size) { return grant() ? note(std::calloc(1, size > 0 ? size : 1)) : nullptr; }
void counting_free(void* p) {
  // The entry goes before the block does. After free another thread could receive the same
  // address, and a late erase would remove the new block's entry.
  forget(p);
  std::free(p);
}
// A resize costs one grant, even when the block shrinks. A refusal returns before p is touched, so
// p stays valid and stays counted.
void* counting_realloc(void* p, int32_t size) {
  if (!grant()) return nullptr;
  // Asked before forget() removes the entry. A block from before the run that is resized during it
  // must not be counted as the run's own: held is false and p is not null, so the moved block is
  // not recorded.
  const bool held = p && g_budget.live && g_budget.live->count(p);
  forget(p);
  void* moved = std::realloc(p, size > 0 ? size : 1);
  if (moved && (held || !p)) note(moved);
  if (!moved && held) note(p);  // p stays as it was
  return moved;
}

// The call is made while the program's static objects are initialized, before any test body runs;
// the bool exists only to trigger it. g_budget has constant initial values, so the hooks can
// already use it and grant without limit.
[[maybe_unused]] const bool g_installed = [] {
  MEM_FUNCTIONS functions{counting_alloc, counting_free, counting_realloc, counting_zalloc};
  zemv_mem_set_functions(&functions);
  return true;
}();

// A path gives its result as text, or nullopt for its documented failure.
using Path = std::function<std::optional<std::string>()>;

// The call stands before "&& whole", so all five words are tried even after one was refused. A
// list with gaps must still be walked and destroyed correctly, though its text is then dropped in
// favour of nullopt.
std::optional<std::string> string_list() {
  SLIST* list = zemv_slist_create();
  if (!list) return std::nullopt;
  std::string out;
  bool whole = true;
  for (const char* word : {"pear", "apple", "fig", "apple", "quince"})
    whole = zemv_slist_add_sorted(list, word, 0, TRUE, FALSE) && whole;
  for (SLIST_ELT* e = zemv_slist_get_first(list); e; e = zemv_slist_get_next(list, e))
    out += std::string(zemv_slist_get(list, e, nullptr)) + " ";
  zemv_slist_destroy(list);
  return whole ? std::optional(out) : std::nullopt;
}

std::optional<std::string> image_round_trip() {
  ZEM_IMAGE* image = zemv_image_create(IMAGE_FMT_RGB32, 40, 30, 0);
  if (!image) return std::nullopt;
  const ZEM_RECT box{5, 5, 20, 25};
  // The pixel at 10, 10 lies inside the box and the one at 0, 0 outside it, so the result holds
  // one filled and one unfilled pixel.
  zemv_image_fill_rect(image, 0x336699, &box);
  ZEM_IMAGE* indexed = zemv_image_create(IMAGE_FMT_INDEXED8, 40, 30, 0);
  std::optional<std::string> result;
  if (indexed) {
    // The rectangle gives the bottom before the right edge: 30, then 40, for an image 40 wide and
    // 30 high.
    const ZEM_RECT all{0, 0, 30, 40};
    zemv_image_transfer(indexed, image, &all, &all);
    test::BytesOut out;
    if (zemv_image_write_winbmp(indexed, out.get())) {
      test::BytesIn in(out.bytes());
      if (ZEM_IMAGE* back = zemv_image_read_bmp(in.get())) {
        result = std::to_string(zemv_image_get_pixel(back, 10, 10)) + "/" +
                 std::to_string(zemv_image_get_pixel(back, 0, 0));
        zemv_image_destroy(back);
      }
    }
  }
  zemv_image_destroy(indexed);
  zemv_image_destroy(image);
  return result;
}

// The XPM header says 3 wide, 2 high, 2 colours and 1 character per pixel. Pixel 1, 0 is the "b"
// in the first row "aba", which the colour table makes blue.
std::optional<std::string> xpm_image() {
  test::BytesIn in(
      std::string("/* XPM */\nstatic char *x[] = {\n\"3 2 2 1\",\n\"a c #FF0000\",\n\"b c "
                  "blue\",\n\"aba\",\n\"bab\"\n};\n"));
  ZEM_IMAGE* image = zemv_image_read_xpm(in.get());
  if (!image) return std::nullopt;
  const std::string out = std::to_string(zemv_image_get_pixel(image, 1, 0));
  zemv_image_destroy(image);
  return out;
}

std::optional<std::string> font_text() {
  ZEM_FONT* font = zemv_font_create();
  if (!font) return std::nullopt;
  zemv_font_set_family(font, "helvetica");
  zemv_font_set_size(font, 14);
  zemv_font_set_style(font, FONT_STYLE_BOLD);
  char text[200];
  std::optional<std::string> result;
  if (zemv_font_serialize(font, text, sizeof text) > 0) {
    ZEM_FONT* back = zemv_font_create();
    // The family is tested for null first, since a std::string cannot be built from a null
    // pointer. The font read back must repeat the family and the size, "helvetica 14".
    if (back && zemv_font_deserialize(back, text) && zemv_font_get_family(back)) {
      result = std::string(zemv_font_get_family(back)) + " " + std::to_string(zemv_font_get_size(back));
    }
    zemv_font_destroy(back);
  }
  zemv_font_destroy(font);
  return result;
}

std::optional<std::string> print_record() {
  int32_t size = 0;
  PRINT_RECORD* record = zemk_print_create(&size);
  if (!record) return std::nullopt;
  const bool valid = zemk_print_is_valid(record);
  zemk_print_destroy(record);
  return valid ? std::optional<std::string>("valid") : std::nullopt;
}

// A page printed to the built-in queue on a print thread of its own, as the progress dialog starts one.
void print_one_page(intptr_t argument) {
  // This is the string on the stack of printing(), which waits for the thread and so keeps it
  // alive. Each step appends a word; an early return leaves the log short, and printing() takes
  // that as failure.
  auto* calls = reinterpret_cast<std::string*>(argument);
  zem::ErrorFrame frame;
  frame.push(zem::swallow_report);
  int32_t size = 0;
  PRINT_RECORD* record = zemk_print_create(&size);
  if (!record) return;
  if (WINDOW window = zemk_print_create_win(record, "Allocations")) {
    *calls += "window";
    if (zemk_print_open_page(0)) {
      while (const ZEM_RECT* band = zemk_print_get_next_band()) {
        const ZEM_RECT box{100, 100, 300, 400};
        *calls += zemk_dwin_draw_rect(window, &box) && band ? " band" : " undrawn band";
      }
      *calls += zemk_print_close_page(0) ? " page" : " unclosed page";
    }
    zemk_vobj_destroy(window);
  }
  zemk_print_destroy(record);
}

void print_thread(void* argument) { print_thread_main(print_one_page, reinterpret_cast<intptr_t>(argument)); }

std::optional<std::string> printing() {
  std::string calls;
  // print_job() is shared by successive runs, so a cancel left over from one of them is cleared
  // before the next starts.
  print_job().cancel = false;
  TID tid = 0;
  if (DosCreateThread(&tid, print_thread, &calls, 0, 0x8000) != NO_ERROR) return std::nullopt;
  // The wait keeps calls alive for the thread, and makes sure that the thread's frees are recorded
  // before the caller looks for leaks.
  DosWaitThread(&tid, DCWW_WAIT);
  // Exactly one band is expected. A second one would give "window band band page" and count as
  // failure, as would any step that did not succeed.
  return calls == "window band page" ? std::optional(calls) : std::nullopt;
}

struct Row {
  const char* name;
  Path path;
};

const Row kPaths[] = {
    {"string list", string_list}, {"image round trip", image_round_trip}, {"XPM image", xpm_image},
    {"font text", font_text},     {"print record", print_record},         {"printing", printing},
};

// Runs each row with one allocation more granted each time, from none to as many as it needs.
void fail_each_allocation_in_turn(const Row* rows, size_t count) {
  for (const Row& row : std::span(rows, count)) {
    SCOPED_TRACE(row.name);
    // The first run has no limit and records nothing. It supplies the expected text, and whatever
    // the libraries allocate once and keep is allocated here, where it does not count as a leak.
    g_budget = {};
    const std::optional<std::string> expected = row.path();
    ASSERT_TRUE(expected.has_value());
    long failures = 0;
    // A path that needs 3 allocations is refused one with 0, 1 and 2 allowed; with 3 allowed spent
    // stays false and the loop ends with failures at 3.
    for (long allowed = 0;; ++allowed) {
      std::unordered_set<void*> live;
      g_budget = {allowed, false, &live};
      const std::optional<std::string> result = row.path();
      // Must be read before the next line, which clears it.
      const bool spent = g_budget.spent;
      // Removes the pointer to live before the set goes out of scope, and lifts the limit for
      // anything that the checks below allocate.
      g_budget = {};
      // A run may succeed in spite of a refusal, but then its text must be the same as the
      // unlimited run's; a partly built result is an error.
      if (result) {
        EXPECT_EQ(*result, *expected) << "with " << allowed << " allocations";
      }
      EXPECT_TRUE(live.empty()) << live.size() << " blocks left with " << allowed << " allocations";
      if (!spent) break;  // the path needed no more than it was given
      ++failures;
      ASSERT_LT(allowed, 100000) << "the path never ends";
    }
    // Zero failures would mean that the path never reached the hooks, and its row would have
    // tested nothing.
    EXPECT_GT(failures, 0) << "the path allocates nothing";
    std::printf("%s: %ld failed allocations\n", row.name, failures);
  }
}

TEST(AllocationFailure, EveryPathEndsInItsResultOrItsFailureWithoutALeak) {
  // Declared first, so the directory outlives the variable that names it.
  zem::test::ScratchDir dir;
  const zem::test::ScopedEnv target{"ZEM_PDF_DIR", dir.path().c_str()};
  const zem::test::ScopedEnv queues{"ZEM_PRINT_QUEUES", "pdf"};
  const zem::test::ScopedEnv server{"CUPS_SERVER", zem::test::kNoCupsServer};
  zem::ErrorFrame frame;
  frame.push(zem::swallow_report);
  fail_each_allocation_in_turn(kPaths, std::size(kPaths));
}

// The paths of a running application: windows, dialogs, controls, pixmaps, text edits, the clipboard.

char g_item[] = "pear";

int32_t no_handling(WINDOW, EVENT*) { return 0; }

// The parent is the task window, so this works only inside a running application. The caller
// checks for null and destroys the window.
WINDOW document() {
  const ZEM_RECT where{40, 40, 240, 400};
  return zemk_win_create(W_DOC, &where, "Allocations", 0,
                         reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN)),
                         WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU, EVENT_MASK_ALL, no_handling, 0);
}

// A return of 0 gives an empty string. A window that was created but lost its title thus differs
// from the expected text and fails the comparison.
std::string title_of(WINDOW w) {
  char text[64] = {};
  return zemk_vobj_get_title(w, text, sizeof text) ? text : "";
}

std::optional<std::string> window() {
  WINDOW w = document();
  if (!w) return std::nullopt;
  zemk_app_process_pending_events();
  const std::string title = title_of(w);
  zemk_vobj_destroy(w);
  // Events that the destruction left in the queue are handled within this run, so what they
  // allocate or free is not charged to the next one.
  zemk_app_process_pending_events();
  return title;
}

std::optional<std::string> dialog() {
  std::vector<WIN_DEF> def = zem::test::small_dialog(WD_MODELESS);
  WINDOW d = zemk_dlg_create_def(def.data(), EVENT_MASK_ALL, no_handling, 0);
  if (!d) return std::nullopt;
  WINDOW button = zemk_win_get_ctl(d, 1);
  // Both titles are read while the dialog still exists; a dialog without its button counts as
  // failure.
  const std::optional<std::string> result =
      button ? std::optional(title_of(d) + " " + title_of(button)) : std::nullopt;
  zemk_vobj_destroy(d);
  zemk_app_process_pending_events();
  return result;
}

std::optional<std::string> controls() {
  WINDOW w = document();
  if (!w) return std::nullopt;
  const ZEM_RECT button{10, 10, 35, 100}, list{40, 10, 150, 150};
  WINDOW push = zemk_ctl_create(WC_PUSHBUTTON, &button, "Push", w, 0, 0, 1);
  WINDOW box = zemk_ctl_create(WC_LBOX, &list, "", w, 0, 0, 2);
  bool added = box != nullptr;
  // Stops at the first item refused. The full run gives "Push 3".
  for (int i = 0; i < 3 && added; ++i) added = zemk_list_add(box, -1, g_item);
  std::optional<std::string> result;
  if (push && added) result = title_of(push) + " " + std::to_string(zemk_list_count_all(box));
  // Only the parent is destroyed, so the leak check also covers the controls that have to go with
  // it.
  zemk_vobj_destroy(w);
  zemk_app_process_pending_events();
  return result;
}

std::optional<std::string> pixmap() {
  WINDOW p =
      zemk_pmap_create(reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN)), 0, 30, 20, 0);
  if (!p) return std::nullopt;
  const CBRUSH blue{PAT_SOLID, 0x0000FF};
  const ZEM_RECT all{0, 0, 20, 30};
  zemk_dwin_set_cbrush(p, &blue);
  // Kept in a variable so that the pixmap is destroyed before either return. The full result is
  // "30x20".
  const bool drawn = zemk_dwin_draw_rect(p, &all);
  ZEM_RECT client{};
  zemk_vobj_get_client_rect(p, &client);
  zemk_vobj_destroy(p);
  if (!drawn) return std::nullopt;
  return std::to_string(client.right) + "x" + std::to_string(client.bottom);
}

std::optional<std::string> text_edit() {
  WINDOW w = document();
  if (!w) return std::nullopt;
  ZEM_FONT* font = zemv_font_create();
  std::optional<std::string> result;
  if (font) {
    zemv_font_set_family(font, "helvetica");
    zemv_font_set_size(font, 10);
    const ZEM_RECT frame{10, 10, 150, 300};
    const TX_HANDLE tx = zemv_tx_create(w, &frame, TX_ATTR_WORD_WRAP, font, 0, 0);
    // The paragraphs are added after the caller's font is gone, so the text edit has to manage
    // without it.
    zemv_font_destroy(font);
    // Handle 0 is valid; only a negative one means that creation failed.
    if (tx >= 0) {
      const bool whole = zemv_tx_add_par(tx, 0, "first paragraph") && zemv_tx_add_par(tx, 1, "second");
      if (whole) result = std::to_string(zemv_tx_get_num_pars(tx)) + " paragraphs";
      zemv_tx_destroy(tx);
    }
  }
  zemk_vobj_destroy(w);
  zemk_app_process_pending_events();
  return result;
}

// Text and a picture put on the clipboard and read back: the text as it went, the picture as a block.
std::optional<std::string> clipboard() {
  const char text[] = "clipped text";
  // Room for the header and 3 rows of 4 pixels at 24 bits, matching the 4, 3 and 24 set below. The
  // vector fills it with zeros.
  std::vector<uint8_t> bytes(PICT_BLOCK_TABLE_OFFSET + 3 * PICT_BLOCK_ROW_SIZE(4, 24));
  auto* made = reinterpret_cast<PICT_BLOCK*>(bytes.data());
  *made = PICT_BLOCK{16, 4, 3, 1, 24, {}};
  const PICTURE picture = zemk_pict_create(made, static_cast<uint32_t>(bytes.size()), nullptr);
  if (!picture) return std::nullopt;
  zemk_cb_open(TRUE);
  char* block = static_cast<char*>(zemk_cb_alloc_data(sizeof text - 1));
  bool put = false;
  if (block) {
    std::memcpy(block, text, sizeof text);
    put = zemk_cb_put_data(CLIP_FMT_TEXT, nullptr, 0, 0);
  }
  // Once put, the picture is the clipboard's.
  if (!zemk_cb_put_data(CLIP_FMT_PICTURE, nullptr, 0, picture)) {
    zemk_pict_destroy(picture);
    put = false;
  }
  zemk_cb_close();
  // Tested only after the close, so that a failed put does not leave the clipboard open for the
  // next run.
  if (!put) return std::nullopt;
  std::optional<std::string> result;
  zemk_cb_open(FALSE);
  uint32_t size = 0, picture_size = 0;
  const char* back = static_cast<const char*>(zemk_cb_get_data(CLIP_FMT_TEXT, nullptr, &size));
  // The text is copied by its reported size, and before the clipboard is closed, since back points
  // to data that was obtained while it was open.
  if (back && zemk_cb_get_data(CLIP_FMT_PICTURE, nullptr, &picture_size))
    result = std::string(back, size) + " " + std::to_string(picture_size);
  zemk_cb_close();
  return result;
}

const Row kApplicationPaths[] = {
    {"window", window}, {"dialog", dialog},       {"controls", controls},
    {"pixmap", pixmap}, {"text edit", text_edit}, {"clipboard", clipboard},
};

TEST(AllocationFailure, EveryPathOfARunningApplicationEndsInItsResultOrItsFailureWithoutALeak) {
  // The rows run inside the application's callback, because they need its task window and event
  // queue.
  zem::test::run_app({}, [](zem::test::App&) {
    zem::ErrorFrame frame;
    frame.push(zem::swallow_report);
    fail_each_allocation_in_turn(kApplicationPaths, std::size(kApplicationPaths));
  });
}

}  // namespace
