// Windows made from definitions and window resources in a running application: their controls and
// text edits, and the events held back while they are made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/resource_writer/resource_writer.h"
#include "app/standard_resources/standard_resources.h"
#include "pm/testing.h"
#include "pm/win.h"
#include "tests/support/app_harness.h"
#include "window/records/window_record.h"
#include "zem/ctl.h"
#include "zem/res.h"
#include "zem/tx.h"
#include "zem/vobj.h"
#include "zem/zem_app.h"

namespace zem {
namespace {

using test::App;
using Types = std::vector<EVENT_TYPE>;

// Makes windows from arrays of WIN_DEF items, and from a window resource, inside an application
// that test::run_app starts, then compares what the window's handler got with what creation
// promises. Events raised while a window is being made are held back and replayed to the real
// handler once the items are done. That handler, usually note_event, records into the global
// g_seen, which has to be cleared before each creation. Tests that need code to run in the middle
// of creation put their own edit constructor into APP_CALLBACKS, since the library calls it when
// it reaches the edit item.
constexpr intptr_t kData = 4711;
constexpr int16_t kButtonId = 31;
constexpr int16_t kCheckId = 32;
constexpr int16_t kEditId = 7;
constexpr uint16_t kWindowRes = 12;
constexpr uint16_t kMissingRes = 13;

// The rectangle gives a width of 340 - 40 = 300 and a height of 240 - 40 = 200, the numbers that
// the size and paint tests expect. Tests also pass dialog types here to get a first item that is
// refused.
WIN_DEF window_item(int32_t type = W_DOC, const char* title = "From a definition") {
  WIN_DEF item{};
  item.wtype = type;
  item.rect = {40, 40, 240, 340};  // top, left, bottom, right
  item.title = const_cast<char*>(title);
  item.units = U_PIXELS;
  item.u.win.flags = WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU;
  return item;
}

WIN_DEF control_item(int32_t type, int16_t id, ZEM_RECT rect, const char* title) {
  WIN_DEF item{};
  item.wtype = type;
  item.rect = rect;
  item.title = const_cast<char*>(title);
  item.units = U_PIXELS;
  item.u.ctl.ctrl_id = id;
  return item;
}

// An edit keeps its id in u.te, not in u.ctl as controls do, so it is looked up with
// zemv_tx_get_tx and not with control_of.
WIN_DEF edit_item(const char* first_paragraph = "Hello") {
  WIN_DEF item{};
  item.wtype = WO_TE;
  item.rect = {10, 10, 110, 200};
  item.title = const_cast<char*>(first_paragraph);
  item.units = U_PIXELS;
  item.u.te.attrib = TX_ATTR_WORD_WRAP;
  item.u.te.id = kEditId;
  return item;
}

// A window with a button before its edit and a check box after it.
std::vector<WIN_DEF> sample_definition() {
  // The order matters: tests change the edit as def[2] and rely on the button being made before it
  // and the check box after it. The zeroed item at the end closes the array.
  return {window_item(), control_item(WC_PUSHBUTTON, kButtonId, {150, 10, 175, 90}, "Push"), edit_item(),
          control_item(WC_CHECKBOX, kCheckId, {150, 100, 175, 200}, "Check"), WIN_DEF{}};
}

// Controls are children of the client window, so the search starts there. It gives null while no
// control has the id, which lets an edit constructor ask what has been made so far.
WINDOW control_of(WINDOW window, int16_t id) {
  const HWND hwnd = WinWindowFromID(window->client, static_cast<ULONG>(id));
  return hwnd ? pm_obj_from_hwnd(hwnd) : nullptr;
}

// What the real handler saw: each event, and the window's data when it arrived. (The harness's own
// record also holds the events that creation held back, as they passed the event hook.)
struct Seen {
  EVENT_TYPE type;
  // Read on arrival, because a look at the window after creation could not tell whether the data
  // was already set when the first event came.
  intptr_t data;
  EVENT event;
};
// Global because an event handler is a plain function with no place for a test's own state.
std::vector<Seen> g_seen;

// Records a copy first and then hands the event to the text code, without which the window's edits
// would get no clicks or keys.
int32_t note_event(WINDOW window, EVENT* event) {
  g_seen.push_back({event->type, zemk_vobj_get_data(window), *event});
  zemv_tx_process_event(window, event);
  return 0;
}

Types seen_types() {
  Types out;
  for (const Seen& s : g_seen) out.push_back(s.type);
  return out;
}

// Options with the application callbacks given.
test::AppOptions edits_made_by(const APP_CALLBACKS* callbacks) {
  // Only the pointer is stored, so the callbacks must outlive the run; the tests keep theirs
  // static.
  test::AppOptions options;
  options.callbacks = callbacks;
  return options;
}

// A window with one edit item, for the real handler note_event.
WINDOW make_window_with_edit(App& app) {
  g_seen.clear();
  WIN_DEF def[] = {window_item(), edit_item(), WIN_DEF{}};
  return zemk_win_create_def(def, app.task(), EVENT_MASK_ALL, note_event, 0);
}

// The sample window for the real handler note_event, with the caller's data kData.
WINDOW make_sample_window(App& app) {
  // Cleared before creation, as the replay reaches note_event before zemk_win_create_def returns.
  g_seen.clear();
  std::vector<WIN_DEF> def = sample_definition();
  return zemk_win_create_def(def.data(), app.task(), EVENT_MASK_ALL, note_event, kData);
}

// Both events are raised before the caller can have the window, yet each must find kData already
// in it when it is replayed.
TEST(WindowFromDefinition, HeldBackCreateAndSizeReachTheRealHandlerWithTheCallersData) {
  test::run_app({}, [](App& app) {
    g_seen.clear();
    WIN_DEF bare[] = {window_item(W_PLAIN), WIN_DEF{}};
    WINDOW window = zemk_win_create_def(bare, app.task(), EVENT_MASK_ALL, note_event, kData);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(seen_types(), (Types{E_CREATE, E_SIZE}));
    for (const Seen& s : g_seen) EXPECT_EQ(s.data, kData);
    EXPECT_EQ(zemk_vobj_get_data(window), kData);
    // The size comes from the item's rectangle: right 340 less left 40 is 300, and bottom 240 less
    // top 40 is 200.
    EXPECT_EQ(g_seen[1].event.data.size.width, 300);
    EXPECT_EQ(g_seen[1].event.data.size.height, 200);
    EXPECT_TRUE(app.reports().empty());
  });
}

TEST(WindowFromDefinition, MakesItsControlsAndEditsInArrayOrder) {
  // The edit callback looks at which controls exist when the edit is made.
  static bool button_before_edit = false;
  // Both flags start as the opposite of what is expected, so the test also fails if the callback
  // is never called.
  static bool check_before_edit = true;
  // The lambda captures nothing, which lets it convert to a plain function pointer; that is why
  // the flags are static. It passes the item on to zemv_tx_create_def, so the edit is a real one.
  static const APP_CALLBACKS callbacks = {[](WIN_DEF* item, WINDOW window, intptr_t data) {
                                            button_before_edit = control_of(window, kButtonId) != nullptr;
                                            check_before_edit = control_of(window, kCheckId) != nullptr;
                                            return zemv_tx_create_def(item, window, data);
                                          },
                                          zemv_tx_get_tx, nullptr};
  test::run_app(edits_made_by(&callbacks), [](App& app) {
    WINDOW window = make_sample_window(app);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(button_before_edit);
    EXPECT_FALSE(check_before_edit);
    const WINDOW button = control_of(window, kButtonId);
    const WINDOW check = control_of(window, kCheckId);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(button->type, WC_PUSHBUTTON);
    EXPECT_EQ(check->type, WC_CHECKBOX);
    const TX_HANDLE edit = zemv_tx_get_tx(window, kEditId);
    ASSERT_TRUE(zemv_tx_is_valid(edit));
    EXPECT_EQ(zemv_tx_get_win(edit), window);
    // Making the controls and the edit adds nothing to what the handler sees.
    EXPECT_EQ(seen_types(), (Types{E_CREATE, E_SIZE}));
    EXPECT_EQ(app.reports().reports(), std::vector<test::SeenReport>{});
  });
}

// Raises twelve events of its own while its edit is made.
TX_HANDLE noisy_edit(WIN_DEF*, WINDOW window, intptr_t) {
  // Numbered from 1 so that the replay shows which events were kept and in what order.
  for (int32_t id = 1; id <= 12; ++id) {
    EVENT event{};
    event.type = E_USER;
    event.data.user.id = id;
    zemk_win_dispatch_event(window, &event);
  }
  // No edit results, but the window itself is still made.
  return TX_NONE;
}

// Ten events are held at most. E_CREATE and E_SIZE take the first two places, so user events 1 to
// 8 fit and 9 to 12 are dropped. The harness counts 12 + 8 = 20 user events, because it sees those
// eight both when raised and when replayed.
TEST(WindowFromDefinition, ReplaysOnlyTheFirstTenEventsRaisedDuringCreation) {
  static const APP_CALLBACKS callbacks = {noisy_edit, zemv_tx_get_tx, nullptr};
  test::run_app(edits_made_by(&callbacks), [](App& app) {
    WINDOW window = make_window_with_edit(app);
    ASSERT_NE(window, nullptr);
    std::vector<int32_t> ids;
    for (const Seen& s : g_seen) {
      if (s.type == E_USER) ids.push_back(s.event.data.user.id);
    }
    ASSERT_EQ(g_seen.size(), 10u);
    EXPECT_EQ(g_seen[0].type, E_CREATE);
    EXPECT_EQ(g_seen[1].type, E_SIZE);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(app.of(window, E_USER).size(), 12u + 8u);  // raised, then replayed
  });
}

// Paints the window while its edit is being made, so that an E_UPDATE is held back.
TX_HANDLE painting_edit(WIN_DEF*, WINDOW window, intptr_t) {
  // WinUpdateWindow paints at once instead of waiting for the message loop, so the E_UPDATE falls
  // within creation.
  WinUpdateWindow(window->client);
  return TX_NONE;
}

// A held-back paint is not replayed like other events, since its drawing would come outside a real
// paint. The handler has seen no E_UPDATE when the call returns; the area is painted anew when
// messages are next pumped.
TEST(WindowFromDefinition, AHeldBackPaintBecomesAFreshPaintAfterTheCall) {
  static const APP_CALLBACKS callbacks = {painting_edit, zemv_tx_get_tx, nullptr};
  test::run_app(edits_made_by(&callbacks), [](App& app) {
    WINDOW window = make_window_with_edit(app);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(app.of(window, E_UPDATE).size(), 1u);  // raised during creation
    EXPECT_EQ(seen_types(), (Types{E_CREATE, E_SIZE}));
    app.pump();
    std::vector<EVENT> paints;
    for (const Seen& s : g_seen) {
      if (s.type == E_UPDATE) paints.push_back(s.event);
    }
    ASSERT_EQ(paints.size(), 1u);
    // The new paint covers the whole client area, 300 by 200, so nothing of the lost one is
    // missing.
    const ZEM_RECT& area = paints[0].data.update;
    EXPECT_EQ(area.right - area.left, 300);
    EXPECT_EQ(area.bottom - area.top, 200);
  });
}

// Records before it destroys, because zemk_vobj_destroy calls this handler again with E_DESTROY;
// the other way round the two would be stored in reverse. Data is stored as 0, as this test does
// not look at it.
int32_t destroy_on_create(WINDOW window, EVENT* event) {
  g_seen.push_back({event->type, 0, *event});
  if (event->type == E_CREATE) zemk_vobj_destroy(window);
  return 0;
}

// The E_SIZE still waiting behind E_CREATE is dropped once the window is gone. The call returns
// the old handle and not null, so a caller has to ask zemk_vobj_is_valid before using it.
TEST(WindowFromDefinition, AWindowDestroyedOnItsReplayedCreateGetsNoMoreEvents) {
  test::run_app({}, [](App& app) {
    g_seen.clear();
    std::vector<WIN_DEF> def = sample_definition();
    WINDOW window = zemk_win_create_def(def.data(), app.task(), EVENT_MASK_ALL, destroy_on_create, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(zemk_vobj_is_valid(window));
    EXPECT_EQ(seen_types(), (Types{E_CREATE, E_DESTROY}));
  });
}

// Here the window ends before any replay, so the handler does not even see E_CREATE. Creation has
// to check the window after each edit constructor, or it would go on to put the check box into a
// window that no longer exists.
TEST(WindowFromDefinition, AnEditConstructorThatEndsTheWindowStopsTheItemsAfterIt) {
  static const APP_CALLBACKS callbacks = {[](WIN_DEF*, WINDOW window, intptr_t) -> TX_HANDLE {
                                            zemk_vobj_destroy(window);
                                            return TX_HANDLE{0};
                                          },
                                          zemv_tx_get_tx, nullptr};
  test::run_app(edits_made_by(&callbacks), [](App& app) {
    WINDOW window = make_sample_window(app);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(zemk_vobj_is_valid(window));
    EXPECT_TRUE(g_seen.empty()) << "the held-back events of a window that is gone reach nobody";
    EXPECT_TRUE(app.reports().empty()) << "the check box after the edit is not made in a gone window";
  });
}

TEST(WindowFromDefinition, BrokenDefinitionsAreFatalReports) {
  test::run_app({}, [](App& app) {
    WIN_DEF control_first[] = {control_item(WC_PUSHBUTTON, 1, {0, 0, 20, 20}, "No"), WIN_DEF{}};
    WIN_DEF dialog_first[] = {window_item(WD_MODAL), WIN_DEF{}};
    EXPECT_EQ(zemk_win_create_def(nullptr, app.task(), EVENT_MASK_ALL, nullptr, 0), nullptr);
    EXPECT_EQ(zemk_win_create_def(control_first, app.task(), EVENT_MASK_ALL, nullptr, 0), nullptr);
    EXPECT_EQ(zemk_win_create_def(dialog_first, app.task(), EVENT_MASK_ALL, nullptr, 0), nullptr);
    EXPECT_EQ(zemk_win_create_res(kMissingRes, app.task(), EVENT_MASK_ALL, nullptr, 0), nullptr);
    const std::vector<uint32_t> ids = app.reports().ids();
    // The failed resource load adds a report from the loader before the one from window creation,
    // so the test fixes the first three ids and the last, not the exact count.
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 3),
              (std::vector<uint32_t>{0x347691, 0x347692, 0x347692}));
    EXPECT_EQ(ids.back(), 0x347694u);  // after the loader's own "Failed to find resource"
    // Emptied so that the next check sees only what the unknown item causes.
    app.reports().clear();

    // An item of an unknown type is reported and skipped; the items after it are made.
    std::vector<WIN_DEF> def = sample_definition();
    // Replaces the edit, which stands between the two controls, so the check box shows that
    // creation went on past the bad item.
    def[2].wtype = W_PRINT;
    WINDOW window = zemk_win_create_def(def.data(), app.task(), EVENT_MASK_ALL, nullptr, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(app.reports().ids(), (std::vector<uint32_t>{0x347693}));
    EXPECT_NE(control_of(window, kCheckId), nullptr);
    EXPECT_FALSE(zemv_tx_is_valid(zemv_tx_get_tx(window, kEditId)));
  });
}

// --- From a window resource -------------------------------------------------------------------------------

ResourceBlocks g_blocks;
// Its entries take over the data pointers from g_blocks, and g_own points into this vector. All
// three are therefore global, and the vector must not grow once g_own is filled.
std::vector<ZEM_RESOURCE> g_table;
ZEM_RESOURCES g_own{};

// Run by the harness through options.prepare. If writing the resource fails, g_own stays empty and
// the test stops when its window cannot be made.
void install_window_resource() {
  std::vector<WIN_DEF> def = sample_definition();
  def[2].title = const_cast<char*>("");
  ResourceWriter writer;
  if (!writer.add_window(kWindowRes, def.data()) || !writer.build_blocks(kStandardFirstBlock, 512, &g_blocks))
    return;
  for (const PM_RESOURCE& b : g_blocks.table) g_table.push_back({b.type, b.id, b.data, b.size});
  g_own = {g_table.data(), static_cast<uint32_t>(g_table.size()), nullptr};
}

// Reads paragraph 0 only, between an open and a close call that belong together. Lines are
// appended by their length, with nothing between them, so a paragraph wrapped over several lines
// comes back as one string.
std::string text_of(TX_HANDLE edit) {
  std::string text;
  uint16_t length = 0;
  zemv_tx_get_line(edit, 0, TX_LINE_OPEN, 0, nullptr);
  for (uint16_t line = 0; line < zemv_tx_get_num_par_lines(edit, 0); ++line) {
    const char* chars = zemv_tx_get_line(edit, 0, TX_LINE_READ, line, &length);
    if (chars) text.append(chars, length);
  }
  zemv_tx_get_line(edit, 0, TX_LINE_CLOSE, 0, nullptr);
  return text;
}

TEST(WindowFromResource, ItsEditTakesTypedTextAndItsControlsExist) {
  test::AppOptions options;
  options.prepare = install_window_resource;
  // The address can be given before the table exists, since install_window_resource fills g_own in
  // place.
  options.resources = &g_own;
  test::run_app(options, [](App& app) {
    g_seen.clear();
    WINDOW window = zemk_win_create_res(kWindowRes, app.task(), EVENT_MASK_ALL, note_event, kData);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(seen_types(), (Types{E_CREATE, E_SIZE}));
    ASSERT_NE(control_of(window, kButtonId), nullptr);
    ASSERT_NE(control_of(window, kCheckId), nullptr);
    const TX_HANDLE edit = zemv_tx_get_tx(window, kEditId);
    ASSERT_TRUE(zemv_tx_is_valid(edit));
    app.pump();
    RECTL client{};
    WinQueryWindowRect(window->client, &client);
    // PM counts y upwards from the bottom, so the top row is yTop - 1 and this point lies 30
    // pixels below it. With a client 200 high that is y = 169; x = 50 and 30 down fall inside the
    // edit's 10 to 200 across and 10 to 110 down. The click puts the edit in place to receive the
    // typing.
    pm_test_click(window->client, 50, client.yTop - 1 - 30, 1, 1);  // inside the edit
    app.pump();
    pm_test_type("typed");
    app.pump();
    EXPECT_EQ(text_of(edit), "typed");
    EXPECT_EQ(app.reports().reports(), std::vector<test::SeenReport>{});
  });
}

}  // namespace
}  // namespace zem
