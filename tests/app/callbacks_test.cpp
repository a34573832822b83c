// The application's callbacks, kept at start-up, as the window system reaches them.
#include <gtest/gtest.h>

#include "tests/support/app_harness.h"
#include "zem/font.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace zem {
namespace {

using test::App;
using test::AppOptions;

// Runs small applications with callback tables of their own and checks what the library asks of
// them. One callback answers a window's text-edit query; the other swaps the font of an E_FONT
// event before the handler sees it. The handler leaves what it saw in globals, which the test
// reads after dispatch returns.
constexpr ZEM_RECT kWhere = {10, 10, 60, 110};

// Answers with the id plus one, so that 4 gives 5 and a result that merely echoed the id would
// fail.
TX_HANDLE get_tx(WINDOW window, int32_t cid) { return window ? static_cast<TX_HANDLE>(cid + 1) : 0; }

TEST(AppCallbacks, TheTextEditOfAWindowComesFromTheApplication) {
  static const APP_CALLBACKS callbacks = {nullptr, get_tx, nullptr};
  AppOptions options;
  options.callbacks = &callbacks;
  test::run_app(options, [](App& app) {
    WINDOW doc = zemk_win_create(W_DOC, &kWhere, "Doc", 0, app.task(), 0, EVENT_MASK_ALL, nullptr, 0);
    EXPECT_EQ(zemv_win_get_tx(doc, 4), 5);
  });
}

ZEM_FONT* g_converted = nullptr;
ZEM_FONT* g_seen_font = nullptr;
ZEM_FONT* g_seen_current = nullptr;
uint32_t g_seen_converted = 0;

void convert(ZEM_FONT*, ZEM_FONT** field) { *field = g_converted; }

int32_t font_handler(WINDOW, EVENT* event) {
  if (event->type != E_FONT) return 0;
  g_seen_font = event->data.font.font;
  g_seen_converted = event->data.font.converted;
  g_seen_current = zemv_win_get_curr_fntid();
  return 3;
}

TEST(AppCallbacks, InTheOldFontModeEFontHandlersSeeTheApplicationsConvertedFontWithoutTheHook) {
  static const APP_CALLBACKS callbacks = {nullptr, nullptr, convert};
  AppOptions options;
  options.callbacks = &callbacks;
  options.prepare = [] { zemv_font_set_mode(0); };  // as it stands at the first event
  test::run_app(options, [](App& app) {
    WINDOW doc = zemk_win_create(W_DOC, &kWhere, "Doc", 0, app.task(), 0, EVENT_MASK_ALL, font_handler, 0);
    // The hook declines whatever it gets, so the 3 below can come only from font_handler.
    zemk_vobj_set_attr(
        nullptr, ATTR_EVENT_HOOK,
        reinterpret_cast<intptr_t>(+[](intptr_t, WINDOW, EVENT*) -> BOOLEAN { return FALSE; }));
    ZEM_FONT* font = zemv_font_create();
    g_converted = zemv_font_create();
    EVENT event{};
    event.type = E_FONT;
    event.data.font.font = font;
    EXPECT_EQ(zemk_win_dispatch_event(doc, &event), 3);
    EXPECT_EQ(g_seen_font, g_converted);
    EXPECT_EQ(g_seen_converted, 1u);
    // While the handler runs, the window's current font is the one dispatched, although the event
    // carries the converted one.
    EXPECT_EQ(g_seen_current, font);
    // Dispatch puts the caller's font back but leaves converted at 1, so the flag is cleared
    // before the event is sent again.
    EXPECT_EQ(event.data.font.font, font);
    EXPECT_EQ(event.data.font.converted, 1u);
    zemv_font_set_mode(1);  // decided at the first event, for good
    event.data.font.converted = 0;
    zemk_win_dispatch_event(doc, &event);
    EXPECT_EQ(g_seen_font, g_converted);
    event.type = E_CLOSE;
    EXPECT_EQ(zemk_win_dispatch_event(doc, &event), -1);  // other events ask the hook
    zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK, 0);
  });
}

}  // namespace
}  // namespace zem
