// An application on a real X server opens and closes documents with controls and a text edit,
// dialogs (modeless and modal), and pixmaps, over and over. What it holds must be the same after the
// last of 5,000 cycles as after the first 1,000: the blocks and bytes of the library's memory
// functions, the process's heap, and the X server's resources of every client. ZEM_STEADY_CYCLES
// gives another count.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/x_server.h"
#include "tests/support/dialog_definition.h"
#include "zem/app.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/list.h"
#include "zem/mem.h"
#include "zem/pmap.h"
#include "zem/res.h"
#include "zem/timer.h"
#include "zem/tx.h"
#include "zem/vobj.h"
#include "zem/zem_app.h"

namespace {

// The library's memory functions, counting the blocks and bytes held. Each block carries its size
// in front of it.
struct Held {
  long blocks = 0;
  long bytes = 0;
};
Held g_held;
constexpr size_t kFront = 16;

void* keep(void* raw, int32_t size) {
  if (!raw) return nullptr;
  std::memcpy(raw, &size, sizeof size);
  ++g_held.blocks;
  g_held.bytes += size;
  return static_cast<char*>(raw) + kFront;
}
void* counted_alloc(int32_t size) { return keep(std::malloc(kFront + (size > 0 ? size : 0)), size); }
void* counted_zalloc(int32_t size) { return keep(std::calloc(1, kFront + (size > 0 ? size : 0)), size); }
void counted_free(void* p) {
  if (!p) return;
  char* raw = static_cast<char*>(p) - kFront;
  int32_t size = 0;
  std::memcpy(&size, raw, sizeof size);
  --g_held.blocks;
  g_held.bytes -= size;
  std::free(raw);
}
void* counted_realloc(void* p, int32_t size) {
  if (!p) return counted_alloc(size);
  char* raw = static_cast<char*>(p) - kFront;
  int32_t old = 0;
  std::memcpy(&old, raw, sizeof old);
  void* moved = std::realloc(raw, kFront + (size > 0 ? size : 0));
  if (!moved) return nullptr;
  g_held.bytes += size - old;
  std::memcpy(moved, &size, sizeof size);
  return static_cast<char*>(moved) + kFront;
}

// The X-Resource extension, spoken directly: the resources that the server holds for every client.
xcb_extension_t g_resource_extension = {"X-Resource", 0};

void* resource_request(xcb_connection_t* c, uint8_t minor, const void* body, size_t length) {
  struct iovec parts[4];
  std::vector<uint8_t> request(4 + length);
  if (length) std::memcpy(request.data() + 4, body, length);
  parts[2].iov_base = request.data();
  parts[2].iov_len = request.size();
  parts[3].iov_base = nullptr;
  parts[3].iov_len = -request.size() & 3;
  xcb_protocol_request_t how = {2, &g_resource_extension, minor, 0};
  const unsigned int sequence = xcb_send_request(c, XCB_REQUEST_CHECKED, parts + 2, &how);
  xcb_generic_error_t* error = nullptr;
  void* reply = xcb_wait_for_reply(c, sequence, &error);
  free(error);
  return reply;
}

// The number of resources of every client but the asking one; -1 when the server cannot tell.
long server_resources(xcb_connection_t* c) {
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &g_resource_extension);
  if (!ext || !ext->present) return -1;
  auto* clients = static_cast<uint8_t*>(resource_request(c, 1, nullptr, 0));
  if (!clients) return -1;
  uint32_t count = 0;
  std::memcpy(&count, clients + 8, 4);
  const uint32_t own = xcb_get_setup(c)->resource_id_base;
  long total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t base = 0;
    std::memcpy(&base, clients + 32 + 8 * i, 4);
    if (base == own) continue;
    auto* types = static_cast<uint8_t*>(resource_request(c, 2, &base, 4));
    if (!types) continue;
    uint32_t kinds = 0;
    std::memcpy(&kinds, types + 8, 4);
    for (uint32_t k = 0; k < kinds; ++k) {
      uint32_t n = 0;
      std::memcpy(&n, types + 32 + 8 * k + 4, 4);
      total += n;
    }
    free(types);
  }
  free(clients);
  return total;
}

struct Snapshot {
  long blocks, bytes, heap, x_resources;
};

zem_test::XServer* g_server = nullptr;
xcb_connection_t* g_own = nullptr;

Snapshot snapshot() {
  const struct mallinfo2 heap = mallinfo2();
  return {g_held.blocks, g_held.bytes, static_cast<long>(heap.uordblks), server_resources(g_own)};
}

int32_t dialog_handler(WINDOW dialog, EVENT* event) {
  // The modal one ends as soon as it exists, from inside its modal loop's start.
  if (event->type == E_SIZE && zemk_vobj_get_data(dialog)) zemk_vobj_destroy(dialog);
  return 0;
}

WINDOW dialog(bool modal) {
  std::vector<WIN_DEF> def = zem::test::small_dialog(modal ? WD_MODAL : WD_MODELESS);
  return zemk_dlg_create_def(def.data(), EVENT_MASK_ALL, dialog_handler, modal);
}

int32_t document_handler(WINDOW w, EVENT* event) {
  zemv_tx_process_event(w, event);
  if (event->type == E_UPDATE) {
    const CBRUSH white{PAT_SOLID, ZEM_WHITE};
    zemk_dwin_set_cbrush(w, &white);
    zemk_dwin_draw_rect(w, &event->data.update);
  }
  return 0;
}

char g_item[] = "item";

// One cycle: every kind of object made, shown, painted and destroyed again.
void cycle(WINDOW task) {
  const ZEM_RECT where{30, 30, 230, 430};
  WINDOW doc = zemk_win_create(W_DOC, &where, "Cycle", 0, task, WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU,
                               EVENT_MASK_ALL, document_handler, 0);
  ASSERT_NE(doc, nullptr);
  const ZEM_RECT button{10, 10, 35, 100}, list{40, 10, 150, 150};
  zemk_ctl_create(WC_PUSHBUTTON, &button, "Push", doc, 0, 0, 1);
  WINDOW box = zemk_ctl_create(WC_LBOX, &list, "", doc, 0, 0, 2);
  for (int i = 0; i < 5; ++i) zemk_list_add(box, -1, g_item);
  ZEM_FONT* font = zemv_font_create();
  zemv_font_set_family(font, "helvetica");
  zemv_font_set_size(font, 10);
  const ZEM_RECT edit{10, 170, 190, 390};
  const TX_HANDLE tx = zemv_tx_create(doc, &edit, TX_ATTR_WORD_WRAP | TX_ATTR_BORDER, font, 0, 0);
  zemv_font_destroy(font);
  zemv_tx_add_par(tx, 0, "Text that wraps at the edge of the edit, paragraph after paragraph.");
  zemv_tx_add_par(tx, 1, "A second paragraph.");
  WINDOW pixmap = zemk_pmap_create(task, 0, 40, 30, 0);
  const ZEM_RECT all{0, 0, 30, 40};
  zemk_dwin_draw_rect(pixmap, &all);
  zemk_dwin_draw_pmap(doc, pixmap, &all, &all);
  WINDOW modeless = dialog(false);
  dialog(true);
  zemk_app_process_pending_events();  // paints
  zemk_vobj_destroy(modeless);
  zemk_vobj_destroy(pixmap);
  zemv_tx_destroy(tx);
  zemk_vobj_destroy(doc);
  zemk_app_process_pending_events();
}

long cycles() {
  const char* given = std::getenv("ZEM_STEADY_CYCLES");
  return given && *given ? std::strtol(given, nullptr, 10) : 5000;
}

int32_t task_handler(WINDOW task, EVENT* event) {
  if (event->type == E_CREATE) zemk_timer_create(task, 1);
  if (event->type != E_TIMER) return 0;
  zemk_timer_destroy(task);
  const long total = cycles(), early = total / 5;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) cycle(task);  // caches filled once: glyphs, fonts, classes
  Snapshot at_early{};
  for (long i = 1; i <= total && !::testing::Test::HasFatalFailure(); ++i) {
    cycle(task);
    if (i == early) at_early = snapshot();
  }
  const Snapshot at_end = snapshot();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("after %ld cycles: %ld blocks, %ld bytes, heap %ld, X resources %ld\n", early, at_early.blocks,
              at_early.bytes, at_early.heap, at_early.x_resources);
  std::printf("after %ld cycles: %ld blocks, %ld bytes, heap %ld, X resources %ld (%.1f s)\n", total,
              at_end.blocks, at_end.bytes, at_end.heap, at_end.x_resources, seconds);
  std::fflush(stdout);
  EXPECT_EQ(at_end.blocks, at_early.blocks);
  EXPECT_EQ(at_end.bytes, at_early.bytes);
  EXPECT_GE(at_early.x_resources, 0) << "the server tells the resources of its clients";
  EXPECT_EQ(at_end.x_resources, at_early.x_resources);
  // The heap's own bookkeeping may round; what grows with the cycles is a leak.
  EXPECT_LT(at_end.heap - at_early.heap, 64 * 1024);
  zemv_app_destroy();
  return 0;
}

TEST(SteadyCycles, WindowsDialogsPixmapsAndEditsCostNothingOnceTheyAreGone) {
  zem_test::in_fresh_process([] {
    static zem_test::XServer server(false);
    ASSERT_TRUE(server.ok());
    g_server = &server;
    unsetenv("ZEM_DISPLAY");
    g_own = xcb_connect(server.name().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(g_own), 0);
    MEM_FUNCTIONS functions{counted_alloc, counted_free, counted_realloc, counted_zalloc};
    zemv_mem_set_functions(&functions);
    // The application ends the process: its failures decide the exit code, and the server goes.
    std::atexit([] {
      const bool failed = ::testing::Test::HasFailure();
      std::fflush(stdout);
      if (g_server) g_server->stop();
      if (failed) std::_Exit(3);
    });
    static APP_CONFIG config = {0, 0, 0, "Cycles", "Cycles"};
    char name[] = "cycles";
    char* argv[] = {name, nullptr};
    zem_app_run(1, argv, task_handler, &config, nullptr);
  });
}

}  // namespace
