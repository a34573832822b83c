// Edits for the text-edit tests, each in a drawable document window on the memory display: the window's
// record is made by hand as its creator would make it, with its drawing tools, its font and a real PM
// window, so that the edits measure and draw through the core as in an application.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/drawing/bitmap_drawing.h"
#include "graphics/fonts/fonts.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/testing.h"
#include "pm/win.h"
#include "support/edit_text.h"
#include "support/reports.h"
#include "tests/window/window_support.h"
#include "textedit/edit_table.h"
#include "textedit/operations.h"
#include "textedit/paragraphs.h"
#include "textedit/view.h"
#include "window/menus/menus.h"
#include "zem/app.h"
#include "zem/cb.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/menu.h"
#include "zem/tx.h"

namespace zem::test {

// A token that the table keys on and never calls, for tests of the table alone.
inline WINDOW window_token(int i) {
  static char tokens[8];
  return reinterpret_cast<WINDOW>(&tokens[i]);
}

// The font of the tests' windows and edits: a face that every machine of the project has.
inline ZEM_FONT* text_font() {
  ZEM_FONT* font = zemv_font_create();
  zemv_font_set_family(font, "helvetica");
  zemv_font_set_size(font, 10);
  return font;
}

// The font cache and font-map table that the start-up of an application sets up, once per process.
inline void prepare_fonts() {
  static const bool ready = [] {
    zemk_vobj_set_attr(nullptr, ATTR_FONT_CACHE_SIZE, 10);
    font_cache_init();
    font_map_table_install(nullptr);
    // The first mapping reads the family aliases, which a test program's resources do not hold.
    const Reports first_mapping;
    ZEM_FONT* font = text_font();
    font_ensure_mapped(font);
    zemv_font_destroy(font);
    return true;
  }();
  (void)ready;
}

// A drawable document window of cx by cy pixels with default tools and its own font.
class TestWindow {
 public:
  explicit TestWindow(int cx = 240, int cy = 120) : cx_(cx), cy_(cy) {
    prepare_fonts();
    w = make_record(WK_DOC, W_DOC);
    auto* record = static_cast<WindowRecord*>(w);
    zemv_app_get_default_ctools(&record->ctools);
    record->clip = ZEM_RECT{-25000, -25000, 25000, 25000};
    record->client_height = cy;
    record->font = text_font();
    zemv_font_set_win(record->font, w);
    make_window(cx, cy);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow() {
    pm_ps_release(w, TRUE);
    auto* record = static_cast<WindowRecord*>(w);
    const HWND hwnd = w->client;
    ZEM_FONT* font = record->font;
    free_record(w);
    zemv_font_destroy(font);
    if (hwnd) WinDestroyWindow(hwnd);
  }

  // The 0xRRGGBB pixels of rect, row by row, as the screen shows them.
  std::vector<uint32_t> pixels(const ZEM_RECT& r) const {
    pm_ps_release(w, TRUE);
    // The screen shows what was drawn once the queue is empty.
    thread_local const HAB hab = WinInitialize(0);
    QMSG message;
    while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &message);
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>((r.bottom - r.top) * (r.right - r.left)));
    for (int v = r.top; v < r.bottom; ++v) {
      for (int h = r.left; h < r.right; ++h) {
        ULONG rgb = 0;
        pm_test_read_pixel(w->client, h, cy_ - 1 - v, &rgb);
        out.push_back(static_cast<uint32_t>(rgb));
      }
    }
    return out;
  }

  // Paints what the platform holds invalid as an application would: the edits draw at E_UPDATE.
  void paint_pending() {
    RECTL invalid{};
    const HPS ps = WinBeginPaint(w->client, 0, &invalid);
    WinEndPaint(ps);
    if (invalid.xRight <= invalid.xLeft || invalid.yTop <= invalid.yBottom) return;
    EVENT update{};
    update.type = E_UPDATE;
    zemv_tx_process_event(w, &update);
  }

  WINDOW w = nullptr;
  // Runs in the window's handler after its edits have drawn an update, as an application's code may.
  static inline void (*after_update)(WINDOW) = nullptr;

 private:
  // The client procedure of an application whose handler hands E_UPDATE to its edits.
  static MRESULT client_procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    RECTL invalid{};
    const HPS ps = WinBeginPaint(hwnd, 0, &invalid);
    WinEndPaint(ps);
    if (auto* record = static_cast<WINDOW>(WinQueryWindowPtr(hwnd, 0))) {
      EVENT update{};
      update.type = E_UPDATE;
      zemv_tx_process_event(record, &update);
      if (after_update) after_update(record);
    }
    return nullptr;
  }

  void make_window(int cx, int cy) {
    thread_local const HAB hab = WinInitialize(0);
    thread_local const HMQ queue = WinCreateMsgQueue(hab, 0);
    thread_local const bool registered =
        WinRegisterClass(hab, "ZemTestEditClient", client_procedure, 0, sizeof(void*));
    (void)queue;
    (void)registered;
    const HWND hwnd = WinCreateWindow(HWND_DESKTOP, "ZemTestEditClient", "", WS_VISIBLE, 0, 0, cx, cy, 0,
                                      HWND_TOP, 0, nullptr, nullptr);
    WinSetWindowPtr(hwnd, 0, w);
    w->client = hwnd;
    // As its creator leaves a window: outside painting, every area needs drawing.
    w->update_rect =
        RECTL{kNoClipRect.left, cy - kNoClipRect.bottom, kNoClipRect.right, cy - kNoClipRect.top};
  }

  int cx_;
  int cy_;
};

// Edits in windows, freed at the end; every report made meanwhile is collected.
class EditTest : public ::testing::Test {
 public:
  void SetUp() override { handle = make_edit(); }
  void TearDown() override {
    for (TX_HANDLE h : made_) {
      if (zemv_tx_is_valid(h)) zem::txc_free_edit(h);
    }
    txv_restore_tools();
  }

  WINDOW window(int i = 0) {
    while (windows_.size() <= static_cast<size_t>(i)) windows_.emplace_back(new TestWindow());
    return windows_[static_cast<size_t>(i)]->w;
  }
  TestWindow& test_window(int i = 0) {
    window(i);
    return *windows_[static_cast<size_t>(i)];
  }

  TX_HANDLE make_edit(uint16_t attrib = 0, uint16_t limit = 0, int win = 0, int32_t cid = 0,
                      ZEM_RECT frame = ZEM_RECT{0, 0, 100, 200}, int32_t margin = 0) {
    ZEM_FONT* font = text_font();
    const TX_HANDLE h = zemv_tx_create(window(win), &frame, attrib, font, margin, limit);
    zemv_font_destroy(font);
    made_.push_back(h);
    if (h >= 0 && cid) Locked(h)->cid = cid;
    return h;
  }

  // The edit locked for the length of one internal step.
  struct Locked {
    TX_HANDLE h;
    zem::TX_EDIT* e;
    explicit Locked(TX_HANDLE handle) : h(handle), e(zem::txc_lock(handle)) {}
    Locked(const Locked&) = delete;
    ~Locked() {
      zem::txc_unlock(h);
      zem::txv_restore_tools();
    }
    zem::TX_EDIT* operator->() const { return e; }
  };

  // The text of paragraph par, read line by line through the application's line access.
  std::string par_text(uint16_t par, TX_HANDLE h = -1) const {
    return paragraph_text(h < 0 ? handle : h, par);
  }

  // The lines of paragraph par, each as its own string.
  std::vector<std::string> par_lines(uint16_t par, TX_HANDLE h = -1) const {
    if (h < 0) h = handle;
    std::vector<std::string> lines;
    zemv_tx_get_line(h, par, TX_LINE_OPEN, 0, nullptr);
    for (uint16_t line = 0; line < zemv_tx_get_num_par_lines(h, par); ++line) {
      uint16_t length = 0;
      const char* p = zemv_tx_get_line(h, par, TX_LINE_READ, line, &length);
      lines.emplace_back(p ? std::string(p, length) : std::string());
    }
    zemv_tx_get_line(h, par, TX_LINE_CLOSE, 0, nullptr);
    return lines;
  }

  // Every paragraph, separated by a newline.
  std::string all_text(TX_HANDLE h = -1) const {
    if (h < 0) h = handle;
    std::string text;
    for (uint16_t par = 0; par < zemv_tx_get_num_pars(h); ++par) {
      if (par) text += '\n';
      text += par_text(par, h);
    }
    return text;
  }

  void add(const std::vector<std::string>& pars, TX_HANDLE h = -1) {
    if (h < 0) h = handle;
    for (const std::string& p : pars) ASSERT_TRUE(zemv_tx_add_par(h, 0xFFFF, p.c_str()));
  }

  // Hands a key to the window's active edit as the window's handler would.
  BOOLEAN key(int16_t ch, bool shift = false, int win = 0) {
    EVENT ev{};
    ev.type = E_CHAR;
    ev.data.key.ch = ch;
    ev.data.key.shift = shift ? TRUE : FALSE;
    return zemv_tx_process_event(window(win), &ev);
  }
  void type(const std::string& text, int win = 0) {
    for (char c : text) key(static_cast<int16_t>(static_cast<uint8_t>(c)), false, win);
  }
  BOOLEAN mouse(EVENT_TYPE type, int16_t h, int16_t v, bool shift = false, int win = 0) {
    EVENT ev{};
    ev.type = type;
    ev.data.mouse.where = ZEM_POINT{v, h};
    ev.data.mouse.shift = shift ? TRUE : FALSE;
    return zemv_tx_process_event(window(win), &ev);
  }
  BOOLEAN command(int16_t tag, int win = 0) {
    EVENT ev{};
    ev.type = E_COMMAND;
    ev.data.command.tag = tag;
    return zemv_tx_process_event(window(win), &ev);
  }

  // The selection: anchor and active end as the edit keeps them.
  TX_POS anchor() { return Locked(handle)->sel_anchor; }
  TX_POS active() { return Locked(handle)->sel_active; }

  Reports log;
  TX_HANDLE handle = -1;

 private:
  std::vector<TX_HANDLE> made_;
  std::vector<std::unique_ptr<TestWindow>> windows_;
};

// The text on the clipboard, read as an application reads it; "" when there is none.
inline std::string clipboard_text() {
  zemk_cb_open(FALSE);
  const auto* text = static_cast<const char*>(zemk_cb_get_data(CLIP_FMT_TEXT, nullptr, nullptr));
  std::string out = text ? text : "";
  zemk_cb_close();
  return out;
}

// Puts text on the clipboard as an application does.
inline void set_clipboard_text(const char* text) {
  zemk_cb_open(TRUE);
  const auto length = static_cast<int32_t>(std::strlen(text));
  if (auto* block = static_cast<char*>(zemk_cb_alloc_data(length))) {
    std::memcpy(block, text, static_cast<size_t>(length));
    zemk_cb_put_data(CLIP_FMT_TEXT, nullptr, length, 0);
  }
  zemk_cb_close();
}

// The window that holds the pointer trap, NULL when none does.
inline WINDOW trapped_window() { return pm_obj_from_hwnd(WinQueryCapture(HWND_DESKTOP)); }

// Gives a window an Edit menu of its own, as a document window with a menu bar has; the guard takes it
// away again.
class EditMenu {
 public:
  explicit EditMenu(WINDOW window) : window_(static_cast<WindowRecord*>(window)) {
    char cut[] = "Cu~t", copy[] = "~Copy", paste[] = "~Paste", clear[] = "C~lear", edit[] = "~Edit";
    MENU_ITEM items[5] = {};
    const int16_t tags[] = {kEditCut, kEditCopy, kEditPaste, kEditClear};
    char* texts[] = {cut, copy, paste, clear};
    for (int i = 0; i < 4; ++i) items[i] = MENU_ITEM{tags[i], texts[i], 0, MENU_ITEM_ENABLED, nullptr};
    MENU_ITEM bar[2] = {{1, edit, 0, MENU_ITEM_ENABLED, items}, {}};
    window_->menu = menu_state_create(window_, bar, 0);
  }
  ~EditMenu() {
    menu_state_destroy(window_->menu);
    window_->menu = nullptr;
  }
  EditMenu(const EditMenu&) = delete;
  EditMenu& operator=(const EditMenu&) = delete;

  // Whether the item of tag is enabled: 1 or 0, -1 when the menu has no such item.
  int enabled(int16_t tag) const {
    MENU_ITEM* tree = zemk_menu_get_tree(window_);
    const MENU_ITEM* item = pm_menu_find_item(tree, tag);
    const int answer = item ? ((item->state & MENU_ITEM_ENABLED) ? 1 : 0) : -1;
    zemv_res_free_menu_tree(tree);
    return answer;
  }

 private:
  WindowRecord* window_;
};

}  // namespace zem::test
