// What menu commands do (about box, font menu, Edit commands of a focused edit field, E_COMMAND), the
// check marks of the font menu, and a screenshot of a bar with an open submenu.
#include <cstdio>
#include <string>

#include "pm/testing.h"
#include "window/menus/menu_support.h"
#include "window/menus/menus.h"
#include "zem/font.h"

namespace zem {
namespace {

using test::Item;
using test::pm_attr;
using test::Records;

// Commands and font changes share one list, so their order is kept too. A command leaves the font
// fields empty, and a font change has tag 0.
struct SeenEvent {
  EVENT_TYPE type;
  int16_t tag;
  std::string family;
  int32_t size;
  uint32_t style;
};

std::vector<SeenEvent>& seen() {
  static std::vector<SeenEvent> events;
  return events;
}

// Works once: the handler clears it before it destroys the window named here.
WINDOW g_destroy_on_command = nullptr;

int32_t record_events(WINDOW, EVENT* event) {
  if (event->type == E_COMMAND) {
    // Noted before the window is destroyed, so the command that ends its window is still counted.
    seen().push_back({E_COMMAND, event->data.command.tag, "", 0, 0});
    if (WINDOW gone = g_destroy_on_command) {
      // As destruction would, inside the handler: the menu, the PM windows and the record go.
      g_destroy_on_command = nullptr;
      menu_state_destroy(pm_obj_get_menu_rec(gone));
      static_cast<WindowRecord*>(gone)->menu = nullptr;
      test::free_record(gone);
    }
  } else if (event->type == E_FONT) {
    const ZEM_FONT* font = event->data.font.font;
    // The family is copied into a string, so the entry does not depend on the font once the
    // handler has returned.
    const char* family = zemv_font_get_family(font);
    seen().push_back({E_FONT, 0, family ? family : "", zemv_font_get_size(font), zemv_font_get_style(font)});
  }
  return 0;
}

// The runs of the application's font dialog; it changes nothing.
struct FontDialogRun {
  WINDOW window;
  std::string family;
  uint32_t style;
};
std::vector<FontDialogRun>& font_dialogs() {
  static std::vector<FontDialogRun> runs;
  return runs;
}
// FALSE tells the caller that no font was chosen, so a run shows up in font_dialogs() and sends no
// E_FONT.
BOOLEAN record_font_dialog(WINDOW window, ZEM_FONT* font, PRINT_RECORD*, int32_t) {
  const char* family = zemv_font_get_family(font);
  font_dialogs().push_back({window, family ? family : "", zemv_font_get_style(font)});
  return FALSE;
}

// The font menu: style, family and size items, all checkable.
std::vector<Item> font_menu() {
  std::vector<Item> items = {
      {FONT_CMD_DIALOG, "Font..."},      {FONT_CMD_PLAIN, "Plain"},         {FONT_CMD_BOLD, "Bold"},
      {FONT_CMD_ITALIC, "Italic"},       {FONT_CMD_UNDERLINE, "Underline"}, {FONT_CMD_FIXED, "Fixed"},
      {FONT_CMD_HELVETICA, "Helvetica"}, {FONT_CMD_TIMES, "Times"},         {FONT_CMD_SYSTEM, "System"}};
  // Both ends belong to the range, and a size tag is the first one plus an index into
  // kFontMenuSizes. Index 5 is size 12, 6 is 14 and 15 is 48, which the tests below rely on.
  for (int tag = FONT_CMD_SIZE_FIRST; tag <= FONT_CMD_SIZE_LAST; ++tag) {
    items.push_back({static_cast<int16_t>(tag), std::to_string(kFontMenuSizes[tag - FONT_CMD_SIZE_FIRST])});
  }
  return items;
}

class Commands : public ::testing::Test {
 protected:
  Commands() {
    doc = records.make(WK_DETDOC, W_DOC, nullptr, record_events);
    test::make_frame(doc, FCF_TITLEBAR | FCF_SIZEBORDER, 100, 100, 400, 300);
    menus.attach(doc,
                 {{1, "~Font", MENU_ITEM_ENABLED, font_menu()},
                  {2,
                   "Edit",
                   MENU_ITEM_ENABLED,
                   {{EDIT_CMD_CUT, "Cut"}, {EDIT_CMD_PASTE, "Paste"}, {ABOUT_CMD, "About"}, {50, "Own"}}}});
    // The submenus must be on PM before checked() can compare them with the tree.
    pm_menu_focus_swap(doc, TRUE);
    seen().clear();
    font_dialogs().clear();
  }
  HWND bar() const { return pm_obj_get_menu_rec(doc)->bar; }
  void command(int32_t tag) {
    WinSendMsg(doc->client, WM_COMMAND, MPFROMSHORT(tag), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  }
  // The checked tags among the font items, in the tree and on PM.
  std::vector<int16_t> checked() {
    std::vector<int16_t> tree_marks;
    std::vector<int16_t> pm_marks;
    MENU_ITEM* tree = zemk_menu_get_tree(doc);
    // tree[0] is the Font item, and a tag of 0 ends its submenu. The marks come out in menu order,
    // so expected lists must follow font_menu(): styles, then families, then sizes.
    for (const MENU_ITEM* item = tree[0].submenu; item->tag; ++item) {
      if (item->state & MENU_ITEM_CHECKED) tree_marks.push_back(item->tag);
      if (pm_attr(bar(), item->tag, MIA_CHECKED)) pm_marks.push_back(item->tag);
    }
    zemv_res_free_menu_tree(tree);
    EXPECT_EQ(tree_marks, pm_marks) << "the tree and PM agree";
    return tree_marks;
  }
  // The fixture owns the font and destroys it at the end; a test must not do so itself.
  ZEM_FONT* font(const char* family, int32_t size, uint32_t style) {
    ZEM_FONT* f = zemv_font_create();
    zemv_font_set_family(f, family);
    zemv_font_set_size(f, size);
    zemv_font_set_style(f, style);
    fonts_.push_back(f);
    return f;
  }
  // The body runs before the members are destroyed, so the focus has left the edit field or button
  // by the time their windows go.
  ~Commands() override {
    WinSetFocus(HWND_DESKTOP, 0);
    for (ZEM_FONT* f : fonts_) zemv_font_destroy(f);
  }
  Records records;
  test::Menus menus;
  WINDOW doc;
  std::vector<ZEM_FONT*> fonts_;
};

// The font menu moves its own check marks in the old font mode alone.
class OldFontMode {
 public:
  // The mode belongs to no window, so a changed one would carry over into later tests. The
  // destructor puts it back even when a failed ASSERT leaves the test early.
  OldFontMode() : before_(zemv_font_get_mode()) { zemv_font_set_mode(0); }
  OldFontMode(const OldFontMode&) = delete;
  OldFontMode& operator=(const OldFontMode&) = delete;
  ~OldFontMode() { zemv_font_set_mode(before_); }

 private:
  int32_t before_;
};

TEST_F(Commands, InTheNormalFontModeTheSelectionMovesNoCheckMarks) {
  zemk_menu_set_font_sel(doc, font("helvetica", 12, FONT_STYLE_BOLD));
  EXPECT_EQ(checked(), std::vector<int16_t>{});
  EXPECT_STREQ(zemv_font_get_family(zemk_menu_get_font_sel(doc, FALSE)), "helvetica");
}

TEST_F(Commands, TheFontSelectionMovesItsCheckMarks) {
  const OldFontMode old_mode;
  zemk_menu_set_font_sel(doc, font("helvetica", 12, 0));
  // Family and size each have a mark; plain style has none, not even on the Plain item.
  EXPECT_EQ(checked(), (std::vector<int16_t>{FONT_CMD_HELVETICA, FONT_CMD_SIZE_FIRST + 5}));
  zemk_menu_set_font_sel(doc, font("times", 14, FONT_STYLE_BOLD));
  EXPECT_EQ(checked(), (std::vector<int16_t>{FONT_CMD_BOLD, FONT_CMD_TIMES, FONT_CMD_SIZE_FIRST + 6}));
  zemk_menu_set_font_sel(doc, font("system", 14, FONT_STYLE_BOLD | FONT_STYLE_UNDERLINE));
  EXPECT_EQ(checked(), (std::vector<int16_t>{FONT_CMD_BOLD, FONT_CMD_UNDERLINE, FONT_CMD_SYSTEM}))
      << "system has no sizes";
  zemk_menu_set_font_sel(doc, font("courier", 72, 0));
  EXPECT_EQ(checked(), (std::vector<int16_t>{FONT_CMD_FIXED, FONT_CMD_SIZE_LAST}));
  // FALSE hands out the font the menu record holds, which the caller must not destroy; TRUE makes
  // a copy that the caller has to destroy.
  ZEM_FONT* own = zemk_menu_get_font_sel(doc, FALSE);
  ASSERT_NE(own, nullptr);
  EXPECT_STREQ(zemv_font_get_family(own), "courier");
  ZEM_FONT* copy = zemk_menu_get_font_sel(doc, TRUE);
  EXPECT_NE(copy, own);
  EXPECT_EQ(zemv_font_get_size(copy), 72);
  zemv_font_destroy(copy);
  zemk_menu_set_font_sel(doc, nullptr);
  EXPECT_EQ(checked(), std::vector<int16_t>{});
  EXPECT_EQ(zemk_menu_get_font_sel(doc, FALSE), nullptr);
}

// Each command starts from the stored selection, not from the result of the one before. With
// italic selected, Bold sends bold and italic, and the Italic command then sends style 0 because
// it switches italic off.
TEST_F(Commands, FontCommandsSendTheChangedFontAndLeaveTheSelectionAlone) {
  command(FONT_CMD_TIMES);
  zemk_menu_set_font_sel(doc, font("helvetica", 10, FONT_STYLE_ITALIC));
  command(FONT_CMD_BOLD);
  command(FONT_CMD_ITALIC);
  command(FONT_CMD_SIZE_FIRST + 15);
  command(FONT_CMD_PLAIN);
  // In place from here to the end of the test, so that the dialog command calls the recorder.
  const test::ScopedAttr hook(ATTR_FONT_DIALOG, &record_font_dialog);
  command(FONT_CMD_DIALOG);
  ASSERT_EQ(font_dialogs().size(), 1u) << "the command runs the font dialog, here the application's own";
  EXPECT_EQ(font_dialogs()[0].window, doc);
  EXPECT_EQ(font_dialogs()[0].family, "helvetica") << "for the window's font selection";
  EXPECT_EQ(font_dialogs()[0].style, FONT_STYLE_ITALIC);
  ASSERT_EQ(seen().size(), 5u);
  EXPECT_EQ(seen()[0].family, "times") << "without a selection: the default font";
  EXPECT_EQ(seen()[0].size, 12);
  EXPECT_EQ(seen()[1].style, FONT_STYLE_ITALIC | FONT_STYLE_BOLD);
  EXPECT_EQ(seen()[2].style, 0u);
  EXPECT_EQ(seen()[3].size, 48);
  EXPECT_EQ(seen()[3].family, "helvetica");
  EXPECT_EQ(seen()[4].style, 0u);
  EXPECT_EQ(zemv_font_get_style(zemk_menu_get_font_sel(doc, FALSE)), FONT_STYLE_ITALIC);
}

TEST_F(Commands, EditCommandsGoToAFocusedEditFieldAndEverythingElseToTheWindow) {
  WINDOW field = records.make(WK_CONTROL, WC_EDIT, doc);
  test::make_pm_window(field, 80, 20, doc->client, true);
  WINDOW button = records.make(WK_CONTROL, WC_PUSHBUTTON, doc);
  test::make_pm_window(button, 80, 20, doc->client, true);
  WinSetFocus(HWND_DESKTOP, field->client);
  // Drops the messages of the set-up, so that the counts below cover the two commands alone.
  test::pm_messages().clear();
  command(EDIT_CMD_PASTE);
  command(EDIT_CMD_CUT);
  const std::vector<test::PmMessage> pasted = test::pm_messages_of(EM_PASTE);
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(pasted[0].hwnd, field->client);
  EXPECT_EQ(test::pm_messages_of(EM_CUT).size(), 1u);
  EXPECT_TRUE(seen().empty());
  // The same Paste command now reaches the window's handler, because a focused button is no edit
  // field.
  WinSetFocus(HWND_DESKTOP, button->client);
  command(EDIT_CMD_PASTE);
  // The counter runs on across tests, so the difference is what counts. The About command sends no
  // event to the window, as the two entries in seen() show.
  const int abouts = interim_about_boxes();
  command(ABOUT_CMD);
  EXPECT_EQ(interim_about_boxes(), abouts + 1);
  command(50);
  ASSERT_EQ(seen().size(), 2u);
  EXPECT_EQ(seen()[0].tag, EDIT_CMD_PASTE);
  EXPECT_EQ(seen()[1].tag, 50);
  // The alias tag stands for the dialog item: disabling it greys FONT_CMD_DIALOG on PM, and that
  // command is then dropped without a further event.
  zemk_menu_set_item_enabled(doc, FONT_CMD_DIALOG_ALIAS, FALSE);
  EXPECT_EQ(pm_attr(bar(), FONT_CMD_DIALOG, MIA_DISABLED), MIA_DISABLED);
  command(FONT_CMD_DIALOG);
  EXPECT_EQ(seen().size(), 2u);
}

TEST_F(Commands, AHandlerMayEndItsWindowInsideACommand) {
  // Kept aside, because doc must not be read any more once the command has run.
  const HWND client = doc->client;
  g_destroy_on_command = doc;
  command(50);
  // The handler has already freed the record and the menu. The fixture must let go of both, or its
  // destructors would free them a second time.
  records.forget(doc);
  menus.forget(doc);
  EXPECT_FALSE(zemk_vobj_is_valid(doc));
  ASSERT_EQ(seen().size(), 1u);
  WinSendMsg(client, WM_COMMAND, MPFROMSHORT(50), MPFROM2SHORT(CMDSRC_MENU, FALSE));  // gone: dropped
  EXPECT_EQ(seen().size(), 1u);
}

TEST_F(Commands, AnOpenSubmenuOfTheBarShowsOnTheScreen) {
  const HWND frame = static_cast<WindowRecord*>(doc)->frame;
  // With SWP_MOVE alone the position 100, 600 applies and the size arguments are ignored.
  WinSetWindowPos(frame, 0, 100, 600, 400, 300, SWP_MOVE);
  zemk_vobj_set_title(doc, "Menus");
  {
    // The inner block ends the old mode right after the marks for Helvetica, bold and 12 are set,
    // so they are there for the screenshot.
    const OldFontMode old_mode;
    zemk_menu_set_font_sel(doc, font("helvetica", 12, FONT_STYLE_BOLD));
  }
  test::pump();
  RECTL client{};
  WinQueryWindowRect(doc->client, &client);
  ULONG before = 0;
  // PM counts y upwards from the bottom edge, so this point lies 40 pixels below the top of the
  // client, where the submenu will drop down. In a client 240 high it is y = 200.
  pm_test_read_pixel(doc->client, 20, client.yTop - 40, &before);
  SWP bar_pos{};
  WinQueryWindowPos(bar(), &bar_pos);
  // A click 10 pixels from the left edge at half the bar's height lands on the first item, Font.
  ASSERT_TRUE(pm_test_click(bar(), 10, bar_pos.cy / 2, 1, 1));
  test::pump();
  ULONG after = 0;
  pm_test_read_pixel(doc->client, 20, client.yTop - 40, &after);
  EXPECT_NE(before, after) << "the Font submenu lies over the client area";
  const std::string path = ::testing::TempDir() + "zem_menu_bar.png";
  EXPECT_TRUE(pm_test_save_png(HWND_DESKTOP, path.c_str()));
  std::printf("screenshot: %s\n", path.c_str());
  // Leaves menu mode before the fixture destroys the menu and its windows.
  WinSendMsg(bar(), MM_ENDMENUMODE, nullptr, nullptr);
}

}  // namespace
}  // namespace zem
