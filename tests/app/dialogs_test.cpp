// Dialogs in a running application: what they deliver as they start and end, modal loops and the
// windows that they disable, keys, and resource dialogs with their controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pm/controls.h"
#include "pm/dialogs.h"
#include "pm/testing.h"
#include "pm/win.h"
#include "tests/support/app_harness.h"
#include "window/dialogs/modal.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/list.h"
#include "zem/res.h"
#include "zem/vobj.h"

namespace zem {
namespace {

using test::App;
using Types = std::vector<EVENT_TYPE>;

char g_title[] = "Find";
char g_list_title[] = "";

// A dialog of type with a list box (id 4), in semichars; the array ends with W_NONE.
std::vector<WIN_DEF> dialog_def(WIN_TYPE type) {
  std::vector<WIN_DEF> def(3);
  def[0].wtype = type;
  def[0].rect = {20, 20, 100, 200};
  def[0].title = g_title;
  def[0].units = U_SEMICHARS;
  def[1].wtype = WC_LBOX;
  def[1].rect = {10, 10, 70, 170};
  def[1].title = g_list_title;
  def[1].units = U_SEMICHARS;
  def[1].u.ctl.ctrl_id = 4;
  def[2].wtype = W_NONE;
  return def;
}

WINDOW g_dialog = nullptr;
int32_t remember(WINDOW window, EVENT* event) {
  if (event->type == E_CREATE) g_dialog = window;
  return 0;
}
int32_t destroy_at_create(WINDOW window, EVENT* event) {
  if (event->type != E_CREATE) return 0;
  g_dialog = window;
  zemk_vobj_destroy(window);
  return 0;
}

bool enabled(WINDOW record) { return WinIsWindowEnabled(pm_obj_get_frame_hwnd(record)) != FALSE; }

WINDOW make_modeless(App&, EVENT_HANDLER handler = remember) {
  std::vector<WIN_DEF> def = dialog_def(WD_MODELESS);
  return zemk_dlg_create_def(def.data(), EVENT_MASK_ALL, handler, 7);
}

WINDOW run_modal(EVENT_HANDLER handler = remember) {
  std::vector<WIN_DEF> def = dialog_def(WD_MODAL);
  return zemk_dlg_create_def(def.data(), EVENT_MASK_ALL, handler, 0);
}

WINDOW list_of(WINDOW dialog) { return pm_obj_from_hwnd(WinWindowFromID(dialog->client, 4)); }

TEST(Dialogs, AModelessDialogFromADefinitionStartsInsideTheCallAndEndsWithDestroy) {
  test::run_app({}, [](App& app) {
    WINDOW dialog = make_modeless(app);
    ASSERT_TRUE(zemk_vobj_is_valid(dialog));
    EXPECT_EQ(app.types(dialog), (Types{E_CREATE, E_SIZE}));
    const EVENT size = app.of(dialog, E_SIZE).at(0);
    ZEM_RECT client{};
    zemk_vobj_get_client_rect(dialog, &client);
    EXPECT_EQ(size.data.size.width, client.right - client.left);
    EXPECT_EQ(size.data.size.height, client.bottom - client.top);
    EXPECT_GT(size.data.size.width, 0);
    EXPECT_EQ(dialog->data, 7);
    // Its list box is a control of the library's own.
    WINDOW list = list_of(dialog);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(zemk_list_add(list, LIST_POS_END, "one"));
    EXPECT_EQ(zemk_list_count_all(list), 1);
    app.clear_events();
    zemk_vobj_destroy(dialog);
    EXPECT_FALSE(zemk_vobj_is_valid(dialog));
    EXPECT_FALSE(zemk_vobj_is_valid(list));
    ASSERT_FALSE(app.events().empty());
    EXPECT_EQ(app.events().back().window, dialog);
    EXPECT_EQ(app.events().back().event.type, E_DESTROY);
    EXPECT_TRUE(app.reports().empty());
  });
}

TEST(Dialogs, AModalDialogRunsInsideTheCallWithTheOtherWindowsDisabled) {
  test::run_app({}, [](App& app) {
    WINDOW modeless = make_modeless(app);
    app.on_idle([&app, modeless] {
      ASSERT_TRUE(zemk_vobj_is_valid(g_dialog));
      EXPECT_EQ(pm_modal_get(), g_dialog->client);
      EXPECT_FALSE(enabled(app.task()));
      EXPECT_FALSE(enabled(modeless));
      EXPECT_TRUE(enabled(g_dialog));
      zemk_vobj_destroy(g_dialog);
    });
    app.clear_events();
    WINDOW result = run_modal();
    EXPECT_NE(result, nullptr);
    EXPECT_FALSE(zemk_vobj_is_valid(result));
    EXPECT_EQ(app.types(result), (Types{E_CREATE, E_SIZE, E_FOCUS, E_DESTROY}));
    EXPECT_EQ(pm_modal_get(), 0u);
    EXPECT_FALSE(pm_modal_active());
    EXPECT_TRUE(enabled(app.task()));
    EXPECT_TRUE(enabled(modeless));
    EXPECT_TRUE(app.reports().empty());
  });
}

// Dismissed through PM rather than the library, the dialog still gives the other windows back.
TEST(Dialogs, AModalDialogDismissedThroughPmEnablesTheWindowsItDisabled) {
  test::run_app({}, [](App& app) {
    WINDOW modeless = make_modeless(app);
    app.on_idle([] {
      ASSERT_TRUE(zemk_vobj_is_valid(g_dialog));
      WinDismissDlg(g_dialog->client, DID_OK);
      pm_test_key(VK_SHIFT, 0);  // the loop wakes, and sees the dialog dismissed
    });
    run_modal();
    EXPECT_TRUE(enabled(app.task()));
    EXPECT_TRUE(enabled(modeless));
  });
}

WINDOW g_outer = nullptr;
App* g_app = nullptr;

// Inside the inner dialog: the outer one and the task window are disabled, the inner one is current.
void check_inner_and_end_it() {
  ASSERT_TRUE(zemk_vobj_is_valid(g_dialog));
  EXPECT_EQ(pm_modal_get(), g_dialog->client);
  EXPECT_FALSE(WinIsWindowEnabled(g_outer->client));
  EXPECT_FALSE(enabled(g_app->task()));
  EXPECT_EQ(WinQueryWindow(g_dialog->client, QW_OWNER), g_outer->client);
  zemk_vobj_destroy(g_dialog);
}

// The outer dialog runs the inner one as it starts, and ends itself once the inner one is over.
int32_t outer_handler(WINDOW window, EVENT* event) {
  if (event->type != E_CREATE) return 0;
  g_outer = window;
  const HWND outer = window->client;
  g_app->on_idle(check_inner_and_end_it);
  EXPECT_NE(run_modal(), nullptr);
  EXPECT_EQ(pm_modal_get(), outer);
  EXPECT_TRUE(WinIsWindowEnabled(outer));
  EXPECT_FALSE(enabled(g_app->task()));
  zemk_vobj_destroy(window);
  return 0;
}

TEST(Dialogs, NestedModalDialogsDisableAndRestoreTheRightWindows) {
  test::run_app({}, [](App& app) {
    g_app = &app;
    g_dialog = nullptr;
    EXPECT_NE(run_modal(outer_handler), nullptr);
    EXPECT_NE(g_dialog, nullptr);  // the inner dialog ran
    EXPECT_EQ(pm_modal_get(), 0u);
    EXPECT_TRUE(enabled(app.task()));
    EXPECT_TRUE(app.reports().empty());
  });
}

// The types of the events that the last dialog to be created got, in order.
Types dialog_types(const App& app) { return app.types(g_dialog); }

TEST(Dialogs, ADialogDestroyedByItsCreateHandlerGetsNoSizeAndIsNotTouchedAgain) {
  test::run_app({}, [](App& app) {
    // A modal one: dismissed, destroyed by the creating call, the other windows enabled again.
    EXPECT_NE(run_modal(destroy_at_create), nullptr);
    Types seen = dialog_types(app);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), E_CREATE);
    EXPECT_EQ(seen.back(), E_DESTROY);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), E_SIZE), 0);
    EXPECT_TRUE(enabled(app.task()));
    EXPECT_EQ(pm_modal_get(), 0u);
    // A modeless one: gone before the creating call returns.
    app.clear_events();
    WINDOW modeless = make_modeless(app, destroy_at_create);
    EXPECT_FALSE(zemk_vobj_is_valid(modeless));
    EXPECT_EQ(dialog_types(app), (Types{E_CREATE, E_DESTROY}));
    EXPECT_TRUE(app.reports().empty());
  });
}

TEST(Dialogs, EscWithoutACancelButtonAsksToClose) {
  test::run_app({}, [](App& app) {
    WINDOW dialog = make_modeless(app);
    ASSERT_TRUE(zemk_vobj_is_valid(dialog));
    WinSetFocus(HWND_DESKTOP, dialog->client);
    app.pump();
    app.clear_events();
    pm_test_key(VK_ESC, 0);
    app.pump();
    EXPECT_EQ(app.of(dialog, E_CLOSE).size(), 1u);
    EXPECT_TRUE(zemk_vobj_is_valid(dialog));
  });
}

TEST(Dialogs, AResourceDialogStartsWithItsControlsAdopted) {
  test::run_app({}, [](App& app) {
    app.on_idle([] {
      ASSERT_TRUE(zemk_vobj_is_valid(g_dialog));
      WINDOW list = list_of(g_dialog);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->type, WC_LBOX);
      EXPECT_EQ(list->parent, g_dialog);
      zemk_vobj_destroy(g_dialog);
    });
    WINDOW result = zemk_dlg_create_res(WD_MODAL, RID_PAGE_SETUP_DLG, EVENT_MASK_ALL, remember, 0);
    EXPECT_NE(result, nullptr);
    const Types seen = app.types(result);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], E_CREATE);
    EXPECT_EQ(seen[1], E_SIZE);
    EXPECT_EQ(seen.back(), E_DESTROY);
    EXPECT_TRUE(app.reports().empty());
  });
}

TEST(Dialogs, AMissingDefinitionOrResourceIdIsAFatalReportAndMakesNothing) {
  test::run_app({}, [](App& app) {
    EXPECT_EQ(zemk_dlg_create_def(nullptr, EVENT_MASK_ALL, remember, 0), nullptr);
    EXPECT_EQ(zemk_dlg_create_res(WD_MODAL, 0, EVENT_MASK_ALL, remember, 0), nullptr);
    ASSERT_EQ(app.reports().count(), 2u);
    EXPECT_EQ(app.reports().seen[0].id, 0x3475e5u);
    EXPECT_EQ(app.reports().seen[1].id, 0x3475e6u);
    EXPECT_EQ(app.reports().seen[1].severity, SEV_FATAL);
  });
}

}  // namespace
}  // namespace zem
