// What zem_app_run hands to the window system's start-up, seen from inside the running application,
// and the font conversion it supplies.
#include <gtest/gtest.h>

#include <string>

#include "app/app_run.h"
#include "pm/resources.h"
#include "pm/win.h"
#include "tests/support/app_harness.h"
#include "zem/font.h"
#include "zem/tx.h"
#include "zem/vobj.h"
#include "zem/zem_app.h"

namespace zem {
namespace {

using test::App;
using test::AppOptions;

// The attribute is read from the null object, meaning the application as a whole. The reference is
// to be used only within a run_app callback, while that application exists.
const APP_CONFIG& running_config() {
  return *reinterpret_cast<const APP_CONFIG*>(zemk_vobj_get_attr(nullptr, ATTR_APP_CONFIG));  // NOLINT
}

TEST(AppRun, StartsWithTheConfigurationAndTheStandardResourcesInPlace) {
  AppOptions options;
  options.app_name = "Studio";
  options.task_title = "Studio at work";
  test::run_app(options, [](App& app) {
    const APP_CONFIG& config = running_config();
    EXPECT_STREQ(config.app_name, "Studio");
    EXPECT_STREQ(config.task_title, "Studio at work");
    EXPECT_EQ(config.menu_bar, RID_STANDARD_MENU_BAR)
        << "a configuration that names no bar gets the standard one";
    EXPECT_EQ(config.about_dialog, 9050);
    char text[16] = "";
    // WinLoadString returns the length of the text it loaded, so 0 would mean that the standard
    // string is missing.
    EXPECT_GT(WinLoadString(0, 0, STR_OK, sizeof text, text), 0);
    EXPECT_EQ(std::string(text), "OK");
    EXPECT_TRUE(zemk_win_has_menu(app.task()));
  });
}

// The counterpart to the test above: a number set in the options passes through and is not
// replaced by the standard bar.
TEST(AppRun, AMenuBarThatTheConfigurationNamesIsKept) {
  AppOptions options;
  options.menu_bar = 77;
  test::run_app(options, [](App&) { EXPECT_EQ(running_config().menu_bar, 77); });
}

TEST(AppFontConversion, StoresAMappedCopyAndLeavesTheOriginal) {
  const test::Reports reports;  // outside an application the library's texts are missing
  ZEM_FONT* font = zemv_font_create();
  ASSERT_TRUE(font);
  zemv_font_set_family(font, "times");
  zemv_font_set_size(font, 14);
  zemv_font_set_style(font, FONT_STYLE_BOLD);

  // field starts as a second pointer to the original. The conversion must make it point to a new
  // font, and the checks after it compare the copy with what was set above.
  ZEM_FONT* field = font;
  app_convert_font(font, &field);
  ASSERT_NE(field, font);
  ASSERT_TRUE(zemv_font_is_valid(field));
  EXPECT_STREQ(zemv_font_get_family(field), "times");
  EXPECT_EQ(zemv_font_get_size(field), 14);
  EXPECT_EQ(zemv_font_get_style(field), FONT_STYLE_BOLD);
  // The original is read again after the conversion, to show that mapping the copy did not change
  // it.
  EXPECT_STREQ(zemv_font_get_family(font), "times");

  ZEM_FONT* untouched = font;
  // With no font to convert, the field must keep the pointer it had.
  app_convert_font(nullptr, &untouched);
  EXPECT_EQ(untouched, font);
  zemv_font_destroy(font);
}

}  // namespace
}  // namespace zem
