// A storm of random input on an application of documents with text edits, a document of controls,
// dialogs and a pixmap, whose handlers destroy windows at awkward moments: inside a size, a paint, a
// key, a control's notice, a drag and a modal loop. The application must live through it, making no
// report of a broken precondition, and end cleanly.
//
// ZEM_STORM_INPUTS and ZEM_STORM_SEED give a longer or another storm than the one kept in the tests;
// ZEM_STORM_SHOT names a PNG file for the screen as the storm leaves it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pm/testing.h"
#include "pm/win.h"
#include "tests/support/app_harness.h"
#include "tests/support/dialog_definition.h"
#include "tests/support/storm.h"
#include "zem/app.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/list.h"
#include "zem/pmap.h"
#include "zem/res.h"
#include "zem/tx.h"
#include "zem/vobj.h"

namespace zem {
namespace {

// The application's own dice, apart from the storm's, so that its awkward moments come at random too.
uint32_t g_dice = 7;
bool one_in(uint32_t n) {
  g_dice = g_dice * 1664525u + 1013904223u;
  return (g_dice >> 16) % n == 0;
}

struct StormApp {
  WINDOW task = nullptr;
  std::vector<WINDOW>
      documents;  // in the order made; alive, each with a text edit, or the document of controls
  WINDOW controls = nullptr;
  WINDOW pixmap = nullptr;
  int modal_depth = 0;
  long destroyed_awkwardly = 0;
};
StormApp g_app;

bool alive(WINDOW w) { return w && zemk_vobj_is_valid(w); }

// Destroys a window from inside one of its events, as the awkward handlers do.
void destroy_now(WINDOW w) {
  if (!alive(w)) return;
  ++g_app.destroyed_awkwardly;
  zemk_vobj_destroy(w);
}

// Some other document than w, if one lives.
WINDOW another_document(WINDOW w) {
  for (WINDOW d : g_app.documents) {
    if (d != w && alive(d)) return d;
  }
  return nullptr;
}

int32_t dialog_handler(WINDOW dialog, EVENT* event) {
  const bool modal = zemk_vobj_get_data(dialog) != 0;
  switch (event->type) {
    case E_CHAR:
    case E_CONTROL:
    case E_MOUSE_DOWN:
      // Inside the modal loop: the document that opened the dialog goes, or the dialog itself.
      if (modal && one_in(6)) destroy_now(reinterpret_cast<WINDOW>(zemk_vobj_get_data(dialog)));
      if (one_in(4)) destroy_now(dialog);
      return 0;
    case E_CLOSE:
      zemk_vobj_destroy(dialog);
      return 0;
    default:
      return 0;
  }
}

// The small dialog; modal, its data is the document that opened it.
void open_dialog(WINDOW opener, bool modal) {
  std::vector<WIN_DEF> def = test::small_dialog(modal ? WD_MODAL : WD_MODELESS);
  ++g_app.modal_depth;
  zemk_dlg_create_def(def.data(), EVENT_MASK_ALL, dialog_handler,
                      modal ? reinterpret_cast<intptr_t>(opener) : 0);
  --g_app.modal_depth;
}

void draw_document(WINDOW w, const ZEM_RECT& area) {
  const CBRUSH white{PAT_SOLID, ZEM_WHITE};
  zemk_dwin_set_cbrush(w, &white);
  zemk_dwin_draw_rect(w, &area);
  if (alive(g_app.pixmap)) {
    const ZEM_RECT to{4, 4, 36, 36}, from{0, 0, 32, 32};
    zemk_dwin_draw_pmap(w, g_app.pixmap, &to, &from);
  }
}

// What every document does with the events it shares: commands open dialogs and documents, a close
// destroys.
void common_event(WINDOW w, EVENT* event);

int32_t document_handler(WINDOW w, EVENT* event) {
  // The window's background first, then the edit on it.
  if (event->type == E_UPDATE) draw_document(w, event->data.update);
  zemv_tx_process_event(w, event);
  switch (event->type) {
    case E_SIZE:
      if (one_in(25)) destroy_now(w);
      return 0;
    case E_UPDATE:
      if (one_in(60)) destroy_now(w);
      if (one_in(80)) destroy_now(another_document(w));
      return 0;
    case E_CHAR:
      if (one_in(30)) destroy_now(w);
      return 0;
    case E_MOUSE_MOVE:
      // A drag: the window goes while the mouse is held.
      if (one_in(40)) destroy_now(w);
      return 0;
    default:
      common_event(w, event);
      return 0;
  }
}

int32_t controls_handler(WINDOW w, EVENT* event) {
  switch (event->type) {
    case E_CONTROL:
      if (one_in(5)) {
        destroy_now(w);  // the notice's window, with the control that sent it
      } else if (one_in(4)) {
        destroy_now(event->data.control.ctlwin);
      } else if (event->data.control.type == WC_CHECKBOX && alive(event->data.control.ctlwin)) {
        zemk_ctl_set_checked(event->data.control.ctlwin, !zemk_ctl_is_checked(event->data.control.ctlwin));
      }
      return 0;
    case E_UPDATE:
      draw_document(w, event->data.update);
      return 0;
    default:
      common_event(w, event);
      return 0;
  }
}

void common_event(WINDOW w, EVENT* event) {
  switch (event->type) {
    case E_COMMAND:
      if (one_in(3)) {
        open_dialog(w, true);
      } else if (one_in(2)) {
        open_dialog(w, false);
      } else if (one_in(3)) {
        destroy_now(w);
      }
      return;
    case E_CLOSE:
      zemk_vobj_destroy(w);
      return;
    case E_DESTROY:
      std::erase(g_app.documents, w);
      if (w == g_app.controls) g_app.controls = nullptr;
      return;
    default:
      return;
  }
}

char g_list_item[] = "item";

void make_controls_document() {
  const ZEM_RECT r{300, 420, 560, 760};
  WINDOW w = zemk_win_create(W_DOC, &r, "Controls", 0, g_app.task,
                             WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU | WIN_FLAG_ICONIZABLE, EVENT_MASK_ALL,
                             controls_handler, 0);
  if (!alive(w)) return;
  g_app.controls = w;
  g_app.documents.push_back(w);
  const struct {
    WIN_TYPE type;
    ZEM_RECT rect;
    const char* title;
  } items[] = {
      {WC_PUSHBUTTON, {10, 10, 35, 100}, "Push"},
      {WC_CHECKBOX, {10, 120, 30, 230}, "Check"},
      {WC_RADIOBUTTON, {40, 120, 60, 230}, "Radio"},
      {WC_EDIT, {45, 10, 70, 110}, "entry"},
      {WC_LBOX, {80, 10, 200, 150}, ""},
      {WC_VSCROLL, {80, 170, 200, 186}, ""},
      {WC_LISTBUTTON, {80, 200, 110, 320}, ""},
  };
  int32_t id = 1;
  for (const auto& item : items) {
    WINDOW control = zemk_ctl_create(item.type, &item.rect, item.title, w, 0, 0, id++);
    if (control && (item.type == WC_LBOX || item.type == WC_LISTBUTTON)) {
      for (int i = 0; i < 12; ++i) zemk_list_add(control, -1, g_list_item);
    }
  }
}

void make_text_document() {
  const int n = static_cast<int>(g_app.documents.size());
  const ZEM_RECT r{static_cast<int16_t>(40 + 30 * n), static_cast<int16_t>(30 + 40 * n),
                   static_cast<int16_t>(240 + 30 * n), static_cast<int16_t>(380 + 40 * n)};
  WINDOW w = zemk_win_create(W_DOC, &r, "Text", 0, g_app.task,
                             WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU | WIN_FLAG_ICONIZABLE | WIN_FLAG_VSCROLL,
                             EVENT_MASK_ALL, document_handler, 0);
  if (!alive(w)) return;
  g_app.documents.push_back(w);
  ZEM_FONT* font = zemv_font_create();
  zemv_font_set_family(font, "helvetica");
  zemv_font_set_size(font, 10);
  const ZEM_RECT edit{40, 4, 190, 330};
  const TX_HANDLE tx =
      zemv_tx_create(w, &edit, TX_ATTR_WORD_WRAP | TX_ATTR_FOLLOW_V | TX_ATTR_BORDER, font, 0, 0);
  zemv_font_destroy(font);
  if (tx >= 0) {
    for (uint16_t p = 0; p < 6; ++p) zemv_tx_add_par(tx, p, "The quick brown fox jumps over the lazy dog.");
  }
}

// Keeps the application populated: three text documents, the controls and the pixmap.
void populate() {
  int texts = 0;
  for (WINDOW d : g_app.documents) texts += d != g_app.controls;
  while (texts++ < 3) make_text_document();
  if (!alive(g_app.controls)) make_controls_document();
  if (!alive(g_app.pixmap)) {
    g_app.pixmap = zemk_pmap_create(g_app.task, 0, 32, 32, 0);
    const CBRUSH blue{PAT_SOLID, 0x2060C0};
    const ZEM_RECT all{0, 0, 32, 32};
    if (alive(g_app.pixmap)) {
      zemk_dwin_set_cbrush(g_app.pixmap, &blue);
      zemk_dwin_draw_rect(g_app.pixmap, &all);
    }
  }
}

int32_t task_handler(WINDOW task, EVENT* event) {
  // The task window stays whatever the storm does to it: a close or quit is refused.
  if (event->type == E_COMMAND && one_in(20) && alive(g_app.pixmap)) {
    zemk_vobj_destroy(g_app.pixmap);  // a pixmap that the documents draw goes between two paints
    g_app.pixmap = nullptr;
  }
  (void)task;
  return 0;
}

long env_number(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : otherwise;
}

TEST(Storm, TheApplicationLivesThroughRandomInputWhileHandlersDestroyWindowsAtAwkwardMoments) {
  test::AppOptions options;
  options.task_handler = task_handler;
  test::run_app(options, [](test::App& app) {
    g_app.task = app.task();
    populate();
    const long inputs = env_number("ZEM_STORM_INPUTS", 3000);
    test::Storm storm(static_cast<uint32_t>(env_number("ZEM_STORM_SEED", 1)), inputs);
    std::map<std::string, long> broken;  // fatal reports: a broken precondition somewhere
    long reports = 0;
    const auto started = std::chrono::steady_clock::now();
    const auto hab = static_cast<HAB>(zemk_vobj_get_attr(nullptr, ATTR_PM_HAB));
    storm.start(hab);
    while (!storm.finished()) {
      WinWaitMsg(hab, 0, 0);
      app.pump();
      storm.back_in_main_loop();
      populate();
      for (const test::Seen& seen : app.reports().seen) {
        ++reports;
        if (seen.severity >= SEV_FATAL) {
          ++broken[seen.unit + " " + std::to_string(seen.line) + " " + seen.text];
        }
      }
      app.reports().clear();
      app.clear_events();
    }
    storm.stop();
    if (const char* shot = std::getenv("ZEM_STORM_SHOT")) pm_test_save_png(HWND_DESKTOP, shot);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("storm: %ld inputs in %.1f s (%s); %ld windows destroyed awkwardly; %ld reports\n",
                storm.counts().total(), seconds, storm.counts().text().c_str(), g_app.destroyed_awkwardly,
                reports);
    EXPECT_EQ(storm.counts().total(), inputs);
    EXPECT_LT(storm.counts().misses, inputs / 10) << "most inputs found a window";
    for (const auto& [where, count] : broken) ADD_FAILURE() << count << " times: " << where;
    EXPECT_TRUE(alive(g_app.task));
    EXPECT_GT(g_app.destroyed_awkwardly, 0);
  });
}

}  // namespace
}  // namespace zem
