// The font dialog in a running application, answered by keys: the choice written back into the font
// and announced to the window, a size alone counting as a choice, Cancel leaving the font as it was,
// the starting point of a font bound to no window, help, and the application's own dialog in its place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/fonts/font_kernel.h"
#include "pm/dialogs.h"
#include "pm/testing.h"
#include "pm/win.h"
#include "tests/support/app_harness.h"
#include "window/dialogs/modal.h"
#include "window/events/delivery.h"
#include "window/records/window_record.h"
#include "zem/dm.h"
#include "zem/font.h"
#include "zem/print.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace zem {
namespace {

using test::App;

int32_t ignore(WINDOW, EVENT*) { return 0; }

WINDOW make_doc(App& app) {
  const ZEM_RECT rect = {60, 60, 400, 500};
  WINDOW doc = zemk_win_create(W_DOC, &rect, "Letter", 0, app.task(), 0, EVENT_MASK_ALL, ignore, 0);
  EXPECT_TRUE(zemk_vobj_is_valid(doc));
  return doc;
}

ZEM_FONT* make_font(const char* family, int32_t size, uint32_t style = 0) {
  ZEM_FONT* font = zemv_font_create();
  zemv_font_set_family(font, family);
  zemv_font_set_size(font, size);
  zemv_font_set_style(font, style);
  return font;
}

// The platform's dialog, while it is up.
HWND dialog() { return pm_modal_get(); }

std::string selected_text(USHORT id) {
  char text[64] = {};
  const HWND control = WinWindowFromID(dialog(), id);
  const LONG index = LONGFROMMR(WinSendMsg(control, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr));
  WinSendMsg(control, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof text), MPFROMP(text));
  return text;
}
std::string size_text() {
  char text[16] = {};
  WinQueryDlgItemText(dialog(), DID_SIZE, sizeof text, text);
  return text;
}

// Input reaches the dialog only once it next takes its messages, so each answer gives one key or one
// text: the dialog acts on it before the next answer looks or types.
using Step = std::function<void()>;
Step key(ULONG vk, ULONG modifiers = 0) {
  return [=] { pm_test_key(vk, modifiers); };
}
Step text(const char* typed) {
  return [=] { pm_test_type(typed); };
}
void answer(App& app, const std::vector<Step>& steps) {
  for (const Step& step : steps) app.on_idle(step);
}
// Types a size into the dialog and confirms it.
void choose_size(App& app, const char* size) { answer(app, {key('S', KC_ALT), text(size), key(VK_NEWLINE)}); }

// Everything the font holds, so that "unchanged" means byte for byte.
struct FontBytes {
  explicit FontBytes(const ZEM_FONT* font) : record(*font) {
    if (font->kernel) {
      kernel = *font->kernel;
      if (font->kernel->fattrs)
        fattrs.assign(reinterpret_cast<const char*>(font->kernel->fattrs), sizeof(FATTRS));
    }
    const char* text = zemv_font_get_native_desc(font, FALSE);
    descriptor = text ? text : "(none)";
  }
  bool operator==(const FontBytes& other) const {
    return std::memcmp(&record, &other.record, sizeof record) == 0 &&
           std::memcmp(&kernel, &other.kernel, sizeof kernel) == 0 && fattrs == other.fattrs &&
           descriptor == other.descriptor;
  }
  ZEM_FONT record;
  FONT_KERNEL_DATA kernel{};
  std::string fattrs;
  std::string descriptor;
};

// A size alone is a choice too: an outline font keeps its FATTRS at every size. The size is rounded to
// the nearest point.
TEST(FontDialog, AChosenSizeAloneChangesTheFontAndReachesTheWindow) {
  test::run_app({}, [](App& app) {
    struct Case {
      const char* typed;
      int32_t size;
    };
    for (const Case c : {Case{"10.5", 11}, Case{"10.4", 10}, Case{"13", 13}}) {
      WINDOW doc = make_doc(app);
      ZEM_FONT* font = make_font("helvetica", 12);
      zemv_font_map(font, doc);
      choose_size(app, c.typed);
      app.clear_events();
      EXPECT_TRUE(zemv_dm_post_font_sel(doc, font, nullptr, 0)) << c.typed;
      EXPECT_EQ(zemv_font_get_size(font), c.size) << c.typed;
      EXPECT_STREQ(zemv_font_get_family(font), "Liberation Sans") << c.typed;
      EXPECT_EQ(zemv_font_get_style(font), 0u) << c.typed;
      EXPECT_TRUE(zemv_font_has_valid_native_desc(font)) << zemv_font_get_native_desc(font, FALSE);
      const std::vector<EVENT> fonts = app.of(doc, E_FONT);
      ASSERT_EQ(fonts.size(), 1u) << c.typed;
      EXPECT_EQ(fonts[0].data.font.font, font);
      zemv_font_destroy(font);
      zemk_vobj_destroy(doc);
    }
  });
}

// The bold face has weight 7 and needs no bold selection flag: the font is bold all the same.
TEST(FontDialog, TheChosenFamilyStyleAndEmphasisBecomeTheFonts) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    ZEM_FONT* font = make_font("helvetica", 12);
    zemv_font_map(font, doc);
    answer(app, {[] {
                   EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(dialog(), DID_DISPLAY_FILTER)));
                   EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(dialog(), DID_PRINTER_FILTER)));
                   EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(dialog(), DID_PRINTER_FILTER)));
                   pm_test_key(VK_DOWN, 0);  // Liberation Sans Narrow
                 },
                 key(VK_DOWN),                                  // Liberation Serif
                 key('Y', KC_ALT), key(VK_DOWN), key(VK_DOWN),  // Regular, Italic, Bold
                 key('K', KC_ALT),
                 [] {
                   if (const char* dir = std::getenv("ZEM_SHOTS")) {
                     pm_test_save_png(dialog(), (std::string(dir) + "/font_dialog_in_app.png").c_str());
                   }
                   pm_test_key(VK_NEWLINE, 0);
                 }});
    EXPECT_TRUE(zemv_dm_post_font_sel(doc, font, nullptr, 0));
    EXPECT_STREQ(zemv_font_get_family(font), "Liberation Serif");
    EXPECT_EQ(zemv_font_get_style(font), FONT_STYLE_BOLD | FONT_STYLE_STRIKEOUT);
    EXPECT_EQ(zemv_font_get_size(font), 12);
    const std::string descriptor = zemv_font_get_native_desc(font, FALSE);
    EXPECT_EQ(descriptor,
              "PM_01/Liberation Serif/Liberation Serif Bold/*/*/*/*/7/5/*/*/120/*/*/*/*/16/850/0/*/*");
    EXPECT_EQ(app.of(doc, E_FONT).size(), 1u);
    // The descriptor names the face chosen: mapping the font again finds that face.
    ASSERT_TRUE(zemv_font_map(font, doc));
    EXPECT_STREQ(zemk_font_get_family_mapped(font), "Liberation Serif");
    EXPECT_EQ(zemk_font_get_style_mapped(font) & FONT_STYLE_BOLD, FONT_STYLE_BOLD);
    zemv_font_destroy(font);
  });
}

// Cancel, and OK on the font as it was, leave every byte of the font as it was, descriptor included,
// for a font bound to a window and for one bound to none.
TEST(FontDialog, CancelAndAnUnchangedOkLeaveTheFontAsItWas) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    struct Case {
      const char* name;
      bool bound;
      std::vector<Step> steps;
    };
    const Case cases[] = {
        {"Esc", true, {key(VK_DOWN), key('U', KC_ALT), key('S', KC_ALT), text("30"), key(VK_ESC)}},
        {"Esc, unbound", false, {key(VK_DOWN), key(VK_ESC)}},
        {"Cancel",
         true,
         {key('O', KC_ALT), [] { pm_test_click(WinWindowFromID(dialog(), DID_CANCEL), 5, 5, 1, 1); }}},
        {"OK unchanged", true, {key(VK_NEWLINE)}},
        {"OK unchanged, unbound", false, {key(VK_NEWLINE)}},
    };
    for (const Case& c : cases) {
      ZEM_FONT* font = make_font("times", 14, FONT_STYLE_ITALIC);
      if (c.bound) zemv_font_map(font, doc);
      const FontBytes before(font);
      answer(app, c.steps);
      app.clear_events();
      EXPECT_FALSE(zemv_dm_post_font_sel(doc, font, nullptr, 0)) << c.name;
      EXPECT_TRUE(FontBytes(font) == before)
          << c.name << ": " << FontBytes(font).descriptor << " was " << before.descriptor;
      EXPECT_TRUE(app.of(doc, E_FONT).empty()) << c.name;
      zemv_font_destroy(font);
    }
  });
}

// A font bound to no window starts from the platform's choice for its family, whatever descriptor it
// carries; one bound to a window starts from what it maps to there: the face its descriptor names, with
// the italic of its style.
TEST(FontDialog, AnUnboundFontStartsFromTheAllOpenDescriptor) {
  test::run_app({}, [](App& app) {
    WINDOW doc = make_doc(app);
    struct Case {
      bool bound;
      const char* family;
      const char* style;
    };
    for (const Case c :
         {Case{false, "Liberation Serif", "Italic"}, Case{true, "Liberation Mono", "Bold Italic"}}) {
      ZEM_FONT* font = make_font("times", 16, FONT_STYLE_ITALIC);
      zemv_font_set_native_desc(
          font, "PM_01/Liberation Mono/Liberation Mono Bold/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*/*");
      if (c.bound) zemv_font_map(font, doc);
      static std::string family, style, size;
      app.on_idle([] {
        family = selected_text(DID_NAME);
        style = selected_text(DID_STYLE);
        size = size_text();
        pm_test_key(VK_ESC, 0);
      });
      EXPECT_FALSE(zemv_dm_post_font_sel(nullptr, font, nullptr, 0));
      EXPECT_EQ(family, c.family) << (c.bound ? "bound" : "unbound");
      EXPECT_EQ(style, c.style) << (c.bound ? "bound" : "unbound");
      EXPECT_EQ(size, "16");
      zemv_font_destroy(font);
    }
  });
}

// With a print record the dialog offers that printer's fonts.
TEST(FontDialog, WithAPrintRecordThePrintersFontsAreOffered) {
  test::run_app({}, [](App& app) {
    int32_t size = 0;
    PRINT_RECORD* print = zemk_print_create(&size);
    ASSERT_NE(print, nullptr);
    ZEM_FONT* font = make_font("courier", 10);
    static FONTDLG seen;
    answer(app, {[] {
                   seen = *static_cast<const FONTDLG*>(WinQueryWindowPtr(dialog(), QWL_USER));
                   pm_test_key('S', KC_ALT);
                 },
                 text("9"), key(VK_NEWLINE)});
    EXPECT_TRUE(zemv_dm_post_font_sel(nullptr, font, print, 0));
    EXPECT_EQ(seen.flFlags, FNTF_NOVIEWSCREENFONTS);
    EXPECT_NE(seen.hpsPrinter, 0u);
    EXPECT_EQ(seen.hpsScreen, 0u);
    EXPECT_EQ(zemv_font_get_size(font), 9);
    EXPECT_STREQ(zemv_font_get_family(font), "Liberation Mono");
    zemv_font_destroy(font);
    zemk_print_destroy(print);
  });
}

int32_t g_help_topic = 0;
int32_t task_handler(WINDOW, EVENT* event) {
  if (event->type == E_HELP) g_help_topic = event->data.help.topic;
  return 0;
}

// While the dialog is up, help is the font dialog's topic; afterwards the topic before it is back.
TEST(FontDialog, HelpInTheDialogAsksForTheFontSelectionTopic) {
  test::AppOptions options;
  options.task_handler = task_handler;
  test::run_app(options, [](App& app) {
    ZEM_FONT* font = make_font("helvetica", 12);
    const int32_t before = set_current_help_id(4711);
    answer(app, {key('H', KC_ALT), key(VK_ESC)});
    g_help_topic = 0;
    EXPECT_FALSE(zemv_dm_post_font_sel(nullptr, font, nullptr, 0));
    EXPECT_EQ(g_help_topic, HELP_ID_FONT_SEL);
    EXPECT_EQ(set_current_help_id(before), 4711);
    zemv_font_destroy(font);
  });
}

struct HookCall {
  WINDOW window;
  ZEM_FONT* font;
  PRINT_RECORD* print;
  int32_t reserved;
  int32_t help;
};
std::vector<HookCall> g_hook_calls;
BOOLEAN own_dialog(WINDOW window, ZEM_FONT* font, PRINT_RECORD* print, int32_t reserved) {
  const int32_t help = set_current_help_id(0);
  set_current_help_id(help);
  g_hook_calls.push_back({window, font, print, reserved, help});
  zemv_font_set_size(font, 40);
  return TRUE;
}

TEST(FontDialog, TheApplicationsOwnDialogTakesThePlatformsPlace) {
  test::AppOptions options;
  options.attributes = {{ATTR_FONT_DIALOG, reinterpret_cast<intptr_t>(&own_dialog)}};
  test::run_app(options, [](App& app) {
    WINDOW doc = make_doc(app);
    ZEM_FONT* font = make_font("helvetica", 12);
    static bool shown = false;
    app.on_idle([] {
      shown = true;
      pm_test_key(VK_ESC, 0);
    });
    app.clear_events();
    EXPECT_TRUE(zemv_dm_post_font_sel(doc, font, nullptr, 9));
    EXPECT_FALSE(shown) << "the platform's dialog never came up";
    ASSERT_EQ(g_hook_calls.size(), 1u);
    EXPECT_EQ(g_hook_calls[0].window, doc);
    EXPECT_EQ(g_hook_calls[0].font, font);
    EXPECT_EQ(g_hook_calls[0].print, nullptr);
    EXPECT_EQ(g_hook_calls[0].reserved, 0);
    EXPECT_EQ(g_hook_calls[0].help, HELP_ID_FONT_SEL);
    EXPECT_EQ(zemv_font_get_size(font), 40);
    EXPECT_TRUE(app.of(doc, E_FONT).empty()) << "the application's dialog announces its own choice";
    zemv_font_destroy(font);
  });
}

}  // namespace
}  // namespace zem
