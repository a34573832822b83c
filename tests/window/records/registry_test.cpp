// The registry of records: validity, walks that survive removals, removal hooks, the lookup from PM
// windows, and the print thread registering while the GUI thread walks.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "pm/win.h"
#include "support/reports.h"
#include "window/window_support.h"
#include "zem/scr.h"
#include "zem/slist.h"

namespace zem {
namespace {

using test::Records;

// Steps one cursor from the first record until the iterator answers null, so the result keeps the
// order of the walk. With no filter it takes in whatever is registered at that moment, records of
// other owners included.
std::vector<WINDOW> walk(ObjFilter filter = nullptr, intptr_t data = 0) {
  std::vector<WINDOW> out;
  ObjCursor cursor;
  pm_obj_iter_first(&cursor);
  while (WINDOW record = pm_obj_iter_next(&cursor, filter, data)) out.push_back(record);
  return out;
}

// The records of this test among everything registered, in the order of the walk.
std::vector<WINDOW> mine(const std::vector<WINDOW>& walked, std::initializer_list<WINDOW> ours) {
  std::vector<WINDOW> out;
  for (WINDOW record : walked) {
    if (std::find(ours.begin(), ours.end(), record) != ours.end()) out.push_back(record);
  }
  return out;
}

// Uses make_record and not Records, because the record is unregistered by hand here and the
// destructor of Records would unregister it a second time.
TEST(Registry, AHandleIsValidFromRegistrationToRemovalOnly) {
  EXPECT_FALSE(zemk_vobj_is_valid(nullptr));
  WINDOW record = test::make_record(WK_DOC, W_DOC);
  EXPECT_TRUE(zemk_vobj_is_valid(record));
  // Unregistering leaves the memory allocated, so the next check shows that validity depends on
  // the registry entry and not on the state of the memory.
  pm_obj_unregister(record);
  EXPECT_FALSE(zemk_vobj_is_valid(record));
  zemv_mem_free(record);
}

TEST(Registry, ARecordAtTheAddressOfAFreedOneIsNotTakenForIt) {
  // Both records lie in one place, as when the allocator hands a freed block out again.
  alignas(WindowRecord) static unsigned char place[sizeof(WindowRecord)];
  const auto record_at_place = [] {
    // Each record is built from zeros, so nothing that the first registration may have written
    // into it is left for the second.
    std::memset(place, 0, sizeof place);
    auto* record = reinterpret_cast<WINDOW>(place);
    record->kind = WK_DOC;
    record->type = W_DOC;
    record->top = record;
    pm_obj_register(record);
    return record;
  };
  WINDOW first = record_at_place();
  // Taken while the first record is registered; it has to stay tied to that registration, not just
  // to the address.
  const ObjRef ref = pm_obj_ref(first);
  EXPECT_TRUE(pm_obj_ref_is_live(ref));
  pm_obj_unregister(first);
  WINDOW second = record_at_place();
  // Without equal addresses the checks below would prove nothing about reuse.
  ASSERT_EQ(second, first);
  EXPECT_TRUE(zemk_vobj_is_valid(second));
  // The bare handle counts as valid again because the address is registered, while the reference
  // made for the first registration stays dead. Code that keeps a record across calls can tell the
  // two apart only through an ObjRef.
  EXPECT_FALSE(pm_obj_ref_is_live(ref));
  EXPECT_TRUE(pm_obj_ref_is_live(pm_obj_ref(second)));
  pm_obj_unregister(second);
  EXPECT_FALSE(pm_obj_ref_is_live(pm_obj_ref(nullptr)));
}

TEST(Registry, RegisteringTwiceKeepsOneEntry) {
  Records records;
  WINDOW a = records.make(WK_DOC, W_DOC);
  WINDOW b = records.make(WK_DOC, W_DOC);
  // The record is already registered by make. A second entry would give {b, a, a} or {a, b, a},
  // and moving the entry to the front would give {a, b}; the expected {b, a} rules out all of
  // these.
  pm_obj_register(a);
  EXPECT_EQ(mine(walk(), {a, b}), (std::vector<WINDOW>{b, a}));
}

TEST(Registry, RemovingARecordThatIsNotThereIsFatalAndChangesNothing) {
  Records records;
  WINDOW kept = records.make(WK_DOC, W_DOC);
  // Lives on the stack and is never registered, so the registry has no entry to remove.
  zem_window stranger{};
  zem::test::Reports log;
  pm_obj_unregister(&stranger);
  // An assertion and not an expectation, since the checks on last() need a report to look at.
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.last().id, 0x347594u);
  EXPECT_EQ(log.last().severity, SEV_FATAL);
  EXPECT_EQ(log.last().unit, "panywin");
  EXPECT_EQ(log.last().line, 126);
  EXPECT_TRUE(zemk_vobj_is_valid(kept));
  EXPECT_EQ(mine(walk(), {kept}), std::vector<WINDOW>{kept});
}

TEST(Registry, WalksGoFromTheNewestAndFilterByKind) {
  Records records;
  WINDOW a = records.make(WK_DOC, W_DOC);
  WINDOW b = records.make(WK_CONTROL, WC_PUSHBUTTON, a);
  WINDOW c = records.make(WK_DIALOG, WD_MODAL);
  EXPECT_EQ(mine(walk(), {a, b, c}), (std::vector<WINDOW>{c, b, a}));
  // The data of this filter is a mask of kinds: with the bits of documents and dialogs set, c and
  // a pass and the control b drops out.
  EXPECT_EQ(mine(walk(pm_obj_filter_kind, WK_DOC | WK_DIALOG), {a, b, c}), (std::vector<WINDOW>{c, a}));
  // Needs no mine() around it: only the record with this very address can pass, whatever else is
  // registered.
  EXPECT_EQ(walk(pm_obj_filter_identity, reinterpret_cast<intptr_t>(b)), std::vector<WINDOW>{b});
  WINDOW child = records.make(WK_CHILD, W_PLAIN, a);
  WINDOW pixmap = records.make(WK_PIXMAP, W_PIXMAP, a);
  // All of b, child and pixmap have a as their parent, so this filter and the next must look at
  // the kind as well as the parent.
  EXPECT_EQ(walk(pm_obj_filter_child_window, reinterpret_cast<intptr_t>(a)), std::vector<WINDOW>{child});
  EXPECT_EQ(walk(pm_obj_filter_pixmap_child, reinterpret_cast<intptr_t>(a)), std::vector<WINDOW>{pixmap});
}

TEST(Registry, AWalkSurvivesTheRemovalOfAnyRecord) {
  Records records;
  WINDOW a = records.make(WK_DOC, W_DOC);
  WINDOW b = records.make(WK_DOC, W_DOC);
  WINDOW c = records.make(WK_DOC, W_DOC);
  WINDOW d = records.make(WK_DOC, W_DOC);
  std::vector<WINDOW> seen;
  ObjCursor cursor;
  pm_obj_iter_first(&cursor);
  while (WINDOW record = pm_obj_iter_next(&cursor, nullptr, 0)) {
    seen.push_back(record);
    // The order is d, c, b, a. When d is returned the cursor already points at c, so freeing both
    // makes the registry move the cursor on to b; a cursor left alone would step into freed
    // memory. c is therefore never seen.
    if (record == d) {
      records.free(d);  // the record just returned
      records.free(c);  // the one the cursor stands on
    }
  }
  EXPECT_EQ(mine(seen, {a, b, c, d}), (std::vector<WINDOW>{d, b, a}));
}

WINDOW g_slot = nullptr;
// The hook is a plain function and carries no data of its own, so the slot it clears has to live
// at namespace scope. That also keeps the slot alive for removals after this test, which does not
// take the hook off again.
void clear_slot(WINDOW record) { pm_obj_clear_slot(&g_slot, record); }

TEST(Registry, RemovalHooksClearTheSlotsThatHoldTheRecord) {
  pm_obj_add_removal_hook(clear_slot);
  pm_obj_add_removal_hook(clear_slot);  // once is enough
  WINDOW held = test::make_record(WK_DOC, W_DOC);
  WINDOW other = test::make_record(WK_DOC, W_DOC);
  g_slot = held;
  // The hook also runs for this removal, but the slot holds another record and must keep it.
  test::free_record(other);
  EXPECT_EQ(g_slot, held);
  test::free_record(held);
  EXPECT_EQ(g_slot, nullptr);
}

// Windows of the platform on the memory display.
class FromHwnd : public testing::Test {
 protected:
  void SetUp() override {
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, 0u);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    // The static makes the registration happen once, for the first test of the fixture; later
    // tests reuse the result. The extra window bytes hold the one record pointer that is stored at
    // QWP_USER.
    static const bool registered = WinRegisterClass(hab_, "RegistryTest", WinDefWindowProc, 0, sizeof(void*));
    ASSERT_TRUE(registered);
  }
  // Runs after the Records of the test body are gone, and free_record may already have destroyed
  // some of these windows, so the results of the calls are ignored. The queue goes last, after the
  // windows that belong to it.
  void TearDown() override {
    for (HWND hwnd : made_) WinDestroyWindow(hwnd);
    // Still zero when SetUp stopped before making the queue; TearDown runs in that case too.
    if (hmq_) WinDestroyMsgQueue(hmq_);
  }
  // Places each new window on top of its siblings, so the one made last is topmost. The handle is
  // zero when creation fails.
  HWND window() {
    made_.push_back(
        WinCreateWindow(HWND_DESKTOP, "RegistryTest", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 0, nullptr, nullptr));
    return made_.back();
  }
  HAB hab_ = 0;
  HMQ hmq_ = 0;
  std::vector<HWND> made_;
};

TEST_F(FromHwnd, FindsTheRecordInTheWindowWordOrByItsClientWindow) {
  Records records;
  const HWND bound = window();
  const HWND named = window();
  const HWND unknown = window();
  ASSERT_TRUE(bound && named && unknown);
  WINDOW by_word = records.make(WK_DOC, W_DOC);
  WinSetWindowPtr(bound, QWP_USER, by_word);
  WINDOW by_client = records.make(WK_CONTROL, WC_PUSHBUTTON);
  by_client->client = named;  // its window word holds no record, as with PM's own frame controls
  EXPECT_EQ(pm_obj_from_hwnd(bound), by_word);
  EXPECT_EQ(pm_obj_from_hwnd(named), by_client);
  // Neither route leads to a record: nothing was stored in the window word and no record names the
  // window as its client.
  EXPECT_EQ(pm_obj_from_hwnd(unknown), nullptr);
}

TEST_F(FromHwnd, GivesNullForAFreedRecordAndADestroyedWindowWithoutReports) {
  zem::test::Reports log;
  const HWND hwnd = window();
  WINDOW record = test::make_record(WK_DOC, W_DOC);
  record->client = hwnd;
  WinSetWindowPtr(hwnd, QWP_USER, record);
  test::free_record(record);
  EXPECT_EQ(pm_obj_from_hwnd(hwnd), nullptr);  // the word still names the freed record
  WINDOW again = test::make_record(WK_DOC, W_DOC);
  again->client = hwnd;
  WinDestroyWindow(hwnd);
  // The window is gone already, so TearDown must not destroy it again.
  made_.clear();
  // The record again is still registered with this handle as its client, yet a destroyed window
  // must not lead to it.
  EXPECT_EQ(pm_obj_from_hwnd(hwnd), nullptr);
  // Records without a PM window have a client of zero, so a lookup of zero must not match on that
  // field.
  EXPECT_EQ(pm_obj_from_hwnd(0), nullptr);
  test::free_record(again);
  EXPECT_TRUE(log.empty());
}

TEST_F(FromHwnd, RaisingBringsTheFrameOfAWindowAndTheOwnWindowOfOthersToTheTop) {
  Records records;
  const HWND frame = window();
  const HWND own = window();
  const HWND last = window();
  WINDOW doc = records.make(WK_DOC, W_DOC);
  // The frame member exists only in WindowRecord, which make_record allocates for the window
  // kinds. The dialog below has no such member and is raised by its client.
  static_cast<WindowRecord*>(doc)->frame = frame;
  WINDOW dialog = records.make(WK_DIALOG, WD_MODELESS);
  dialog->client = own;
  auto topmost = [] { return WinQueryWindow(HWND_DESKTOP, QW_TOP); };
  // Confirms the starting order, so that each raise below has to change it to pass.
  ASSERT_EQ(topmost(), last);
  EXPECT_TRUE(zemk_vobj_raise(doc));
  EXPECT_EQ(topmost(), frame);
  EXPECT_TRUE(zemk_vobj_raise(dialog));
  EXPECT_EQ(topmost(), own);
}

TEST_F(FromHwnd, TheWindowListIsSortedByTitleWithoutRegardToCase) {
  Records records;
  std::vector<WINDOW> docs;
  for (const char* title : {"beta", "Alpha", "gamma", "alpha"}) {
    const HWND frame = window();
    WinSetWindowText(frame, title);
    docs.push_back(records.make(WK_DETDOC, W_DOC));
    static_cast<WindowRecord*>(docs.back())->frame = frame;
  }
  // The list belongs to the caller and is destroyed below; the titles are copied into strings
  // before that.
  SLIST* list = zemk_scr_list_wins();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> titles;
  for (SLIST_ELT* e = zemv_slist_get_first(list); e; e = zemv_slist_get_next(list, e)) {
    intptr_t value = 0;
    const char* title = zemv_slist_get(list, e, &value);
    // The list may also name windows that other code registered. The value of an element is its
    // record, which picks out the four of this test.
    if (std::find(docs.begin(), docs.end(), reinterpret_cast<WINDOW>(value)) != docs.end())
      titles.push_back(title);
  }
  zemv_slist_destroy(list);
  ASSERT_EQ(titles.size(), 4u);
  // "Alpha" and "alpha" compare equal without case, so either may come first; the test fixes only
  // that both precede "beta".
  EXPECT_EQ(zemv_str_compare_ignoring_case(titles[0].c_str(), "alpha"), 0);
  EXPECT_EQ(zemv_str_compare_ignoring_case(titles[1].c_str(), "alpha"), 0);
  EXPECT_EQ(titles[2], "beta");
  EXPECT_EQ(titles[3], "gamma");
}

TEST(RegistryThreadTest, APrintThreadRegistersWhileTheGuiThreadWalksAndAsks) {
  // Touched by this thread alone: Records has no lock, so the print thread calls make_record and
  // free_record directly.
  Records records;
  WINDOW gui = records.make(WK_DOC, W_DOC);
  std::atomic<bool> done = false;
  std::thread print([&] {
    for (int i = 0; i < 2000; ++i) {
      WINDOW window = test::make_record(WK_PRINT, W_PRINT);
      EXPECT_TRUE(zemk_vobj_is_valid(window));
      test::free_record(window);
    }
    done = true;
  });
  int walks = 0;
  // The second condition forces at least one walk even when the print thread finishes before the
  // loop starts.
  while (!done || walks == 0) {
    bool found = false;
    // The walked handles are compared but never dereferenced, because the print thread may have
    // freed its record since the walk returned it.
    for (WINDOW record : walk()) found = found || record == gui;
    EXPECT_TRUE(found);
    EXPECT_TRUE(zemk_vobj_is_valid(gui));
    ++walks;
  }
  // The thread has to be joined before its std::thread object is destroyed, or the program would
  // terminate.
  print.join();
}

}  // namespace
}  // namespace zem
