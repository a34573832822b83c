// What zem_app_run hands to the window system's start-up, and the font conversion it supplies. The
// start-up is a stand-in that keeps its arguments and comes back here instead of running a loop.
#include <gtest/gtest.h>

#include <csetjmp>
#include <string>

#include "app/app_run.h"
#include "pm/resources.h"
#include "window/interim_startup.h"
#include "zem/font.h"
#include "zem/tx.h"
#include "zem/zem_app.h"

namespace zem {
namespace {

std::jmp_buf g_back;

[[noreturn]] void come_back() { std::longjmp(g_back, 1); }

int32_t task_handler(WINDOW, EVENT*) { return 0; }

// Runs zem_app_run up to the start-up and gives what the start-up received.
interim::AppStart run(APP_CONFIG* config, int argc, char** argv) {
  interim::g_app_start = {};
  interim::g_app_leave = come_back;
  if (setjmp(g_back) == 0) zem_app_run(argc, argv, task_handler, config, nullptr);
  interim::g_app_leave = nullptr;
  return interim::g_app_start;
}

class AppRun : public testing::Test {
 protected:
  void TearDown() override { app_remove_resources(); }
};

TEST_F(AppRun, StartsWithVersionCallbacksArgumentsAndTheResourcesInPlace) {
  char name[] = "studio";
  char* argv[] = {name, nullptr};
  APP_CONFIG config = {0, 0, 0, "Studio", "Studio at work"};
  const interim::AppStart start = run(&config, 1, argv);

  ASSERT_TRUE(start.called);
  EXPECT_EQ(start.argc, 1);
  EXPECT_EQ(start.argv, argv);
  EXPECT_EQ(start.task_handler, task_handler);
  EXPECT_EQ(start.reserved, 0);
  const API_VERSION_NUMBER v430 = {4, 3, 0};
  for (const API_VERSION_NUMBER& n : {start.version.current, start.version.minimum}) {
    EXPECT_EQ(n.major, v430.major);
    EXPECT_EQ(n.minor, v430.minor);
    EXPECT_EQ(n.patch, v430.patch);
  }
  EXPECT_EQ(start.callbacks.create_tx_def, zemv_tx_create_def);
  EXPECT_EQ(start.callbacks.get_tx, zemv_tx_get_tx);
  EXPECT_EQ(start.callbacks.convert_font, app_convert_font);

  char text[16] = "";
  EXPECT_GT(WinLoadString(0, 0, STR_OK, sizeof text, text), 0);
  EXPECT_EQ(std::string(text), "OK");
}

TEST_F(AppRun, ConfigurationIsCopiedWithTheStandardMenuBarWhenItNamesNone) {
  struct Case {
    int16_t menu_bar;
    int16_t passed;
  };
  for (const Case c : {Case{0, RID_STANDARD_MENU_BAR}, Case{77, 77}}) {
    APP_CONFIG config = {c.menu_bar, 9060, 0x5A5A, "Hello", "Hello, world"};
    const interim::AppStart start = run(&config, 0, nullptr);
    EXPECT_EQ(start.config.menu_bar, c.passed);
    EXPECT_EQ(start.config.about_dialog, 9060);
    EXPECT_EQ(start.config.unread, 0x5A5Au);
    EXPECT_EQ(start.config.app_name, config.app_name);
    EXPECT_EQ(start.config.task_title, config.task_title);
    EXPECT_EQ(config.menu_bar, c.menu_bar) << "the caller's record stays as it was";
  }
}

TEST(AppFontConversion, StoresAMappedCopyAndLeavesTheOriginal) {
  ZEM_FONT* font = zemv_font_create();
  ASSERT_TRUE(font);
  zemv_font_set_family(font, "times");
  zemv_font_set_size(font, 14);
  zemv_font_set_style(font, FONT_STYLE_BOLD);

  ZEM_FONT* field = font;
  app_convert_font(font, &field);
  ASSERT_NE(field, font);
  ASSERT_TRUE(zemv_font_is_valid(field));
  EXPECT_STREQ(zemv_font_get_family(field), "times");
  EXPECT_EQ(zemv_font_get_size(field), 14);
  EXPECT_EQ(zemv_font_get_style(field), FONT_STYLE_BOLD);
  EXPECT_STREQ(zemv_font_get_family(font), "times");

  ZEM_FONT* untouched = font;
  app_convert_font(nullptr, &untouched);
  EXPECT_EQ(untouched, font);
  zemv_font_destroy(font);
}

}  // namespace
}  // namespace zem
