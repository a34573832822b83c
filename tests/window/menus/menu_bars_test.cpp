// Menu bars on real frames of the memory display: what a tree builds, trees read back from PM, the
// bars of a task window whose documents take turns in it, and menu resources.
#include <optional>
#include <string>
#include <utility>

#include "pm/resources.h"
#include "support/reports.h"
#include "window/menus/menu_support.h"
#include "window/menus/menus.h"

namespace zem {
namespace {

using test::Item;
using test::pm_attr;
using test::Records;
using test::ScopedAttr;

// Comparing a masked style with this value demands both bits: an item with a mere MIS_BREAK does
// not pass.
constexpr USHORT kBreak = MIS_BREAK | MIS_BREAKSEPARATOR;

// The list outlives a test, so each fixture clears it at the end of its constructor.
std::vector<int16_t>& commands() {
  static std::vector<int16_t> seen;
  return seen;
}

int32_t record_commands(WINDOW, EVENT* event) {
  if (event->type == E_COMMAND) commands().push_back(event->data.command.tag);
  return 0;
}

// A detached document window with a frame of its own, and the task object.
class MenuBar : public ::testing::Test {
 protected:
  // The constructor attaches no menu. A test attaches its own once the frame stands, and bar() has
  // something to read from then on.
  MenuBar() {
    doc = records.make(WK_DETDOC, W_DOC, nullptr, record_commands);
    test::make_frame(doc, FCF_TITLEBAR | FCF_SIZEBORDER, 100, 100, 400, 300);
    commands().clear();
  }
  HWND bar() const { return pm_menu_bar_of(pm_obj_get_menu_rec(doc)); }
  // WinSendMsg returns after the window has handled the message, so commands() can be checked
  // right after the call.
  void command(int32_t tag) {
    WinSendMsg(doc->client, WM_COMMAND, MPFROMSHORT(tag), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  }
  Records records;
  // Declared after records on purpose: members go in reverse order, and ~Menus still writes to the
  // window records when it detaches what it holds.
  test::Menus menus;
  WINDOW doc;
};

const std::vector<Item> kFileExtraHelp = {
    {100, "File", MENU_ITEM_ENABLED, {{101, "Open"}, test::separator(), {102, "Quit"}}},
    {110, "|Extra"},
    {HELP_CMD, "Help", MENU_ITEM_CHECKED},  // disabled and checked, yet a plain button on PM
};

TEST_F(MenuBar, ATreeBuildsItsBarWithColumnBreaksAndAHelpButton) {
  MENU_STATE* state = menus.attach(doc, kFileExtraHelp);
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(bar(), WinWindowFromID(static_cast<WindowRecord*>(doc)->frame, FID_MENU))
      << "laid out by the frame";
  // Round 0 sees the bar as attach() left it, where File has no submenu yet. The focus swap at the
  // end of that round rebuilds the bar, and round 1 checks that the submenu came in while all else
  // stayed the same.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first build, top level only" : "after a rebuild with submenus");
    const std::vector<test::PmItem> items = test::pm_items(bar());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "File");
    EXPECT_EQ((items[0].style & MIS_SUBMENU) != 0, round == 1);
    EXPECT_EQ(items[1].text, "Extra");
    EXPECT_EQ(items[1].style & kBreak, kBreak);
    // The whole style is compared here, not a masked part, so a stray submenu or break bit fails
    // too. The attribute of 0 shows that neither the check mark nor the disabled state of the tree
    // item reaches PM.
    EXPECT_EQ(items[2].style, MIS_TEXT | MIS_BUTTONSEPARATOR);
    EXPECT_EQ(items[2].attr, 0);
    pm_menu_focus_swap(doc, TRUE);
  }
  // The tree handed out belongs to the caller, who frees it. Its text still has the leading bar
  // character that the PM item lost when it became a column break.
  MENU_ITEM* tree = zemk_menu_get_tree(doc);
  EXPECT_STREQ(tree[1].text, "|Extra");
  zemv_res_free_menu_tree(tree);

  // Of the four commands, 101 alone names an enabled item of the tree. It sits in the File
  // submenu, so the lookup has to go below the top level.
  command(HELP_CMD);
  command(65001);
  command(999);
  command(101);
  EXPECT_EQ(commands(), std::vector<int16_t>{101}) << "disabled, PM's own and unknown commands are dropped";
}

// The mark goes before the first matching letter, whatever its case: 'a' turns "Save" into
// "S~ave", 'x' matches nothing and leaves the text bare, and 'z' finds the capital Z behind 150
// other characters.
TEST_F(MenuBar, MnemonicsAreMarkedInTextsOfAnyLength) {
  const std::string long_text = std::string(150, 'w') + "Z";
  menus.attach(doc, {{1, "Save", MENU_ITEM_ENABLED, {}, 'a'},
                     {2, "Save", MENU_ITEM_ENABLED, {}, 'x'},
                     {3, long_text, MENU_ITEM_ENABLED, {}, 'z'}});
  EXPECT_EQ(test::pm_texts(bar()), (std::vector<std::string>{"S~ave", "Save", std::string(150, 'w') + "~Z"}));
}

// The items cover what could get lost on the way through PM: a state of 0, a check mark, a nested
// submenu, a 140 character text, extra style and attribute bits. The mnemonics are written in the
// case the text has, because the comparison is exact.
TEST_F(MenuBar, ATreeReadBackFromPmEqualsWhatWasFilled) {
  const std::string long_text(140, 'q');
  const std::vector<Item> filled = {
      {10,
       "Edit",
       MENU_ITEM_ENABLED | MENU_ITEM_CHECKABLE,
       {{11, "Cut", MENU_ITEM_ENABLED | MENU_ITEM_CHECKABLE, {}, 't'},
        test::separator(),
        {12, "Marked", MENU_ITEM_ENABLED | MENU_ITEM_CHECKABLE | MENU_ITEM_CHECKED},
        {13, "Off", 0},
        {14, "Deeper", MENU_ITEM_ENABLED | MENU_ITEM_CHECKABLE, {{15, long_text}}}},
       'E'},
      {20, "Framed", MENU_ITEM_ENABLED | MENU_ITEM_CHECKABLE, {}, 0, MIS_BREAK, MIA_FRAMED},
  };
  // A parent of HWND_OBJECT keeps the menu off the screen, and it has no owner: filling and
  // reading need no window record.
  const HWND menu =
      WinCreateWindow(HWND_OBJECT, WC_MENU, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
  MENU_ITEM* tree = test::make_tree(filled);
  ASSERT_TRUE(pm_menu_fill(menu, tree, TRUE));
  // The source tree goes before the menu is read, so the comparison rests on what PM itself holds.
  zemv_res_free_menu_tree(tree);
  MENU_ITEM* read = menu_tree_from_pm(menu);
  EXPECT_EQ(test::items_of(read), filled);
  zemv_res_free_menu_tree(read);
  EXPECT_TRUE(pm_menu_clear(menu));
  EXPECT_EQ(menu_tree_from_pm(menu), nullptr) << "an empty menu gives no tree";
  WinDestroyWindow(menu);
}

// Template bytes of a menu resource, as the resource compiler of an application writes them.
class Template {
 public:
  // The style is taken as given, so separators come through here as well; bytes() then leaves
  // their text out.
  Template& text(USHORT style, USHORT attr, USHORT id, const std::string& s) {
    items_.push_back({style, attr, id, s, {}});
    return *this;
  }
  // The inner template is turned into bytes at once, with a header and size of its own. Items
  // added to it later would not show up here.
  Template& submenu(USHORT id, const std::string& s, const Template& inner) {
    items_.push_back({MIS_TEXT | MIS_SUBMENU, 0, id, s, inner.bytes()});
    return *this;
  }
  // Writes a header of six 16-bit fields, then the items. The first two fields are a placeholder
  // for the total size, which is known at the end, and the last one is the item count.
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out;
    auto u16 = [&](USHORT v) {
      // Low byte first, whatever the byte order of the machine that runs the test.
      out.push_back(static_cast<uint8_t>(v)), out.push_back(static_cast<uint8_t>(v >> 8));
    };
    u16(0), u16(0), u16(0), u16(0), u16(1), u16(static_cast<USHORT>(items_.size()));
    for (const Entry& e : items_) {
      u16(e.style), u16(e.attr), u16(e.id);
      // A separator is its three numbers alone, 6 bytes, without even the terminating zero of an
      // empty text.
      if (!(e.style & MIS_SEPARATOR)) {
        out.insert(out.end(), e.text.begin(), e.text.end());
        out.push_back(0);
        // Keeps what follows at an even offset. "Gone" as a first item takes 12 + 6 + 5 = 23 bytes
        // and gets one more, making 24; "~Open" ends at 24 and gets none. Nested templates thus
        // have even lengths as well.
        if (out.size() % 2) out.push_back(0);
      }
      out.insert(out.end(), e.inner.begin(), e.inner.end());
    }
    const auto size = static_cast<ULONG>(out.size());
    // The size counts the header and all nested templates. It goes over the placeholder low byte
    // first: 80 becomes 80, 0, 0, 0.
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    return out;
  }

 private:
  struct Entry {
    USHORT style;
    USHORT attr;
    USHORT id;
    std::string text;
    std::vector<uint8_t> inner;
  };
  std::vector<Entry> items_;
};

TEST_F(MenuBar, AMenuResourceReadsBackWithoutMarksAndWithSeparatorsTagged) {
  const std::vector<uint8_t> bytes = Template()
                                         .submenu(1, "~File",
                                                  Template()
                                                      .text(MIS_TEXT, 0, 4, "~Open")
                                                      .text(MIS_SEPARATOR, 0, 0, "")
                                                      .text(MIS_TEXT, MIA_DISABLED, 5, "Gone"))
                                         .text(MIS_TEXT, MIA_CHECKED, 6, "Ru~ler")
                                         .bytes();
  // The table points into bytes, which therefore has to stay alive and unchanged while the table
  // is installed.
  const PM_RESOURCE table[] = {{RT_MENU, 300, bytes.data(), static_cast<ULONG>(bytes.size())}};
  ASSERT_TRUE(pm_resources_install(table, 1));
  MENU_STATE* state = menu_state_create(doc, nullptr, 300);
  pm_resources_remove(table);
  ASSERT_NE(state, nullptr);
  // The record was made from a resource and not by menus.attach(), so the test has to hook it into
  // the window itself, and later destroy it and clear the pointer.
  static_cast<WindowRecord*>(doc)->menu = state;
  constexpr uint16_t kOn = MENU_ITEM_ENABLED | MENU_ITEM_CHECKABLE;
  MENU_ITEM* tree = zemk_menu_get_tree(doc);
  // The separator has id 0 in the resource but tag -1 in the tree, since a tag of 0 ends a list of
  // items. The mnemonic is the letter after the mark, in its own case: "Ru~ler" gives "Ruler" and
  // 'l'.
  const std::vector<Item> expected = {
      {1, "File", kOn, {{4, "Open", kOn, {}, 'O'}, {-1, "", MENU_ITEM_SEPARATOR}, {5, "Gone", 0}}, 'F'},
      {6, "Ruler", kOn | MENU_ITEM_CHECKED, {}, 'l'},
  };
  EXPECT_EQ(test::items_of(tree), expected);
  zemv_res_free_menu_tree(tree);
  zemk_menu_set_item_checked(doc, 5, TRUE);
  EXPECT_EQ(pm_attr(bar(), 5, MIA_CHECKED), 0) << "not checkable";
  zemk_menu_set_item_checked(doc, 6, FALSE);
  EXPECT_EQ(pm_attr(bar(), 6, MIA_CHECKED), 0);
  menu_state_destroy(state);
  static_cast<WindowRecord*>(doc)->menu = nullptr;

  test::Reports log;
  EXPECT_EQ(menu_state_create(doc, nullptr, 301), nullptr) << "no such resource: no report";
  EXPECT_TRUE(log.empty());
  // A menu record needs exactly one source. Both a tree and a resource id, then neither of them,
  // give no record and one fatal report each.
  MENU_ITEM* some = test::make_tree({{1, "A"}});
  EXPECT_EQ(menu_state_create(doc, some, 300), nullptr);
  EXPECT_EQ(menu_state_create(doc, nullptr, 0), nullptr);
  zemv_res_free_menu_tree(some);
  const std::vector<test::SeenReport> fatal = {{0x3478C5, SEV_FATAL, "kmenu", 727},
                                               {0x3478C5, SEV_FATAL, "kmenu", 727}};
  EXPECT_EQ(log.reports(), fatal);
}

TEST_F(MenuBar, ItemChangesReachTheTreeAndTheBar) {
  menus.attach(doc, {{100, "File", MENU_ITEM_ENABLED, {{101, "Open"}, test::separator(), {102, "Quit"}}}});
  // Brings the submenu into the bar. Without it items 101 and 102 would exist in the tree but not
  // on PM, and the attribute checks would have nothing to look at.
  pm_menu_focus_swap(doc, TRUE);
  zemk_menu_set_item_checked(doc, 101, TRUE);
  EXPECT_EQ(pm_attr(bar(), 101, MIA_CHECKED), MIA_CHECKED);
  zemk_menu_set_item_enabled(doc, 102, FALSE);
  EXPECT_EQ(pm_attr(bar(), 102, MIA_DISABLED), MIA_DISABLED);
  command(102);
  EXPECT_TRUE(commands().empty());
  const std::string long_title(200, 'T');
  zemk_menu_set_item_title(doc, 101, long_title.c_str());
  const std::vector<test::PmItem> file = test::pm_items(test::pm_items(bar())[0].submenu);
  EXPECT_EQ(file[0].text, long_title);
  zemk_menu_set_item_enabled(doc, -1, FALSE);  // the separator: left alone
  MENU_ITEM* tree = zemk_menu_get_tree(doc);
  EXPECT_EQ(tree[0].submenu[0].text, long_title);
  // The new title left the check mark set earlier in place.
  EXPECT_EQ(tree[0].submenu[0].state, MENU_ITEM_ENABLED | MENU_ITEM_CHECKABLE | MENU_ITEM_CHECKED);
  EXPECT_EQ(tree[0].submenu[1].state, MENU_ITEM_SEPARATOR);
  EXPECT_EQ(tree[0].submenu[2].state, MENU_ITEM_CHECKABLE);
  zemv_res_free_menu_tree(tree);

  MENU_ITEM* other = test::make_tree({{200, "View"}});
  zemk_menu_set_tree(doc, other);
  zemk_menu_set_tree(doc, nullptr);  // keeps the tree
  zemv_res_free_menu_tree(other);
  EXPECT_EQ(test::pm_texts(bar()), std::vector<std::string>{"View"});
  WINDOW button = records.make(WK_CONTROL, WC_PUSHBUTTON, doc);
  zemk_menu_set_tree(button, other);  // no menu: nothing
  EXPECT_EQ(zemk_menu_get_tree(button), nullptr);
}

// A task window with two documents that show their menus in its bar, and a detached document.
class TaskBar : public ::testing::Test {
 protected:
  // The task window comes first, because both documents are made inside its client. The tags
  // differ from window to window, so a tag or text seen later tells whose tree it came from.
  TaskBar() {
    task = records.make(WK_TASK, W_TASK, nullptr, record_commands);
    test::make_frame(task, FCF_TITLEBAR | FCF_SIZEBORDER, 0, 0, 600, 400);
    task_attr.emplace(ATTR_TASK_WIN, reinterpret_cast<intptr_t>(task));
    first = records.make(WK_DOC, W_DOC, task, record_commands);
    test::make_pm_window(first, 200, 100, task->client, true);
    second = records.make(WK_DOC, W_DOC, task, record_commands);
    test::make_pm_window(second, 200, 100, task->client, true);
    detached = records.make(WK_DETDOC, W_DOC, nullptr, record_commands);
    test::make_frame(detached, FCF_TITLEBAR, 650, 0, 300, 200);
    menus.attach(task, {{1, "Task", MENU_ITEM_ENABLED, {{2, "New"}}}});
    menus.attach(first, {{10, "First", MENU_ITEM_ENABLED, {{11, "One"}}}, {12, "Mark"}});
    menus.attach(second, {{20, "Second", MENU_ITEM_ENABLED, {{21, "Two"}}}});
    menus.attach(detached, {{30, "Apart", MENU_ITEM_ENABLED, {{31, "Three"}}}});
    commands().clear();
  }
  HWND task_bar() const { return pm_obj_get_menu_rec(task)->bar; }
  // Looks at the first item, so the bar must not be empty. Each tree attached in the constructor
  // has a submenu there, which makes this a test for a full bar against one with the top level
  // alone.
  bool first_item_has_submenu(HWND bar) const { return (test::pm_items(bar)[0].style & MIS_SUBMENU) != 0; }
  Records records;
  // Optional because the attribute needs the task pointer, which exists only once the constructor
  // body runs. Its place between records and menus keeps it set until the menus are detached, and
  // ends it before the records go.
  std::optional<ScopedAttr> task_attr;
  test::Menus menus;
  WINDOW task;
  WINDOW first;
  WINDOW second;
  WINDOW detached;
};

// One window at a time has its submenus in a bar. A document inside the task replaces the contents
// of the task's bar; the detached one fills its own, and the task's bar keeps the last document's
// top level without submenus.
TEST_F(TaskBar, DocumentsTakeTurnsInTheTaskWindowsBar) {
  pm_menu_focus_swap(first, FALSE);
  EXPECT_EQ(test::pm_texts(task_bar()), (std::vector<std::string>{"First", "Mark"}));
  EXPECT_TRUE(first_item_has_submenu(task_bar()));
  pm_menu_focus_swap(second, FALSE);
  EXPECT_EQ(test::pm_texts(task_bar()), std::vector<std::string>{"Second"});
  EXPECT_TRUE(first_item_has_submenu(task_bar()));
  pm_menu_focus_swap(detached, FALSE);
  EXPECT_EQ(test::pm_texts(task_bar()), std::vector<std::string>{"Second"}) << "top level only now";
  EXPECT_FALSE(first_item_has_submenu(task_bar()));
  EXPECT_TRUE(first_item_has_submenu(pm_obj_get_menu_rec(detached)->bar));
  pm_menu_focus_swap(task, FALSE);
  EXPECT_EQ(test::pm_texts(task_bar()), std::vector<std::string>{"Task"});
  EXPECT_TRUE(first_item_has_submenu(task_bar()));
  EXPECT_FALSE(first_item_has_submenu(pm_obj_get_menu_rec(detached)->bar));
}

TEST_F(TaskBar, CommandsOfTheTaskBarGoToTheDocumentItShows) {
  pm_menu_focus_swap(first, FALSE);
  WinSendMsg(task->client, WM_COMMAND, MPFROMSHORT(11), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  WinSendMsg(first->client, WM_COMMAND, MPFROMSHORT(12), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  WinSendMsg(task->client, WM_COMMAND, MPFROMSHORT(2), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  EXPECT_EQ(commands(), (std::vector<int16_t>{11, 12})) << "the task's own items are not shown";
  zemk_menu_set_item_checked(first, 12, TRUE);
  EXPECT_EQ(pm_attr(task_bar(), 12, MIA_CHECKED), MIA_CHECKED);
  zemk_menu_set_item_checked(second, 21, TRUE);  // not shown: the tree alone
  EXPECT_EQ(pm_attr(task_bar(), 21), 0);
  // The mark set while second was hidden was kept in its tree, and it appears when the bar is
  // built from that tree.
  pm_menu_focus_swap(second, FALSE);
  EXPECT_EQ(pm_attr(task_bar(), 21, MIA_CHECKED), MIA_CHECKED);
}

TEST_F(TaskBar, ADocumentThatGoesLeavesNeitherTheBarNorTheFocusSlotsBehind) {
  pm_menu_focus_swap(first, FALSE);
  menus.detach(first);
  EXPECT_EQ(test::pm_texts(task_bar()), std::vector<std::string>{"Task"}) << "the task's own tree again";
  records.free(first);
  // A new document, very likely at the address of the one that went.
  WINDOW next = records.make(WK_DOC, W_DOC, task, record_commands);
  menus.attach(next, {{40, "Next", MENU_ITEM_ENABLED, {{41, "Four"}}}});
  // Were the old address still in a focus slot, this swap could pass for no change at all and
  // leave the task's items in the bar.
  pm_menu_focus_swap(next, FALSE);
  EXPECT_EQ(test::pm_texts(task_bar()), std::vector<std::string>{"Next"});
  EXPECT_TRUE(first_item_has_submenu(task_bar()));
}

// What a handler destroys when a rebuilt bar moves its window's client.
struct Doomed {
  HWND at;
  // Also the trigger's switch: null means nothing is armed, or that the handler has already run,
  // which is what the tests check.
  WINDOW record;
  test::Menus* menus;
  Records* records;
};
Doomed g_doomed{};

void destroy_on_move(HWND hwnd, ULONG msg) {
  if (msg != WM_WINDOWPOSCHANGED || hwnd != g_doomed.at || !g_doomed.record) return;
  // Taken out before anything is destroyed, so that a further move message caused by the
  // destruction finds nothing left to do.
  WINDOW gone = std::exchange(g_doomed.record, nullptr);
  // The menu goes first, since detaching reads and writes the record that the next line frees.
  g_doomed.menus->detach(gone);
  g_doomed.records->free(gone);
}

TEST_F(TaskBar, AHandlerMayDestroyAWindowWhileABarIsRebuilt) {
  pm_menu_focus_swap(first, FALSE);
  test::message_watch() = destroy_on_move;
  g_doomed = {detached->client, first, &menus, &records};
  pm_menu_focus_swap(detached, FALSE);  // the one shown before goes meanwhile
  EXPECT_EQ(g_doomed.record, nullptr) << "the handler ran";
  // Takes the submenus out of the detached window's bar again, so that the next swap to it has to
  // rebuild the bar and move its client once more.
  pm_menu_focus_swap(task, TRUE);
  g_doomed = {detached->client, detached, &menus, &records};
  pm_menu_focus_swap(detached, TRUE);  // and now the window being shown goes
  EXPECT_EQ(g_doomed.record, nullptr) << "the handler ran";
  test::message_watch() = nullptr;
  // Both windows destroyed above were in use by a swap at the time; a normal swap afterwards shows
  // that none of that state lingers.
  pm_menu_focus_swap(second, FALSE);
  EXPECT_EQ(test::pm_texts(task_bar()), std::vector<std::string>{"Second"});
  EXPECT_TRUE(first_item_has_submenu(task_bar()));
}

TEST_F(TaskBar, AWindowWithoutAMenuInsideTheTaskShowsTheTasksTree) {
  pm_menu_focus_swap(first, FALSE);
  WINDOW bare = records.make(WK_DOC, W_DOC, task, record_commands);
  pm_menu_focus_swap(bare, FALSE);
  EXPECT_EQ(test::pm_texts(task_bar()), std::vector<std::string>{"Task"});
}

}  // namespace
}  // namespace zem
