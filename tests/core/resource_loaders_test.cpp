#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/memory.h"
#include "core/resources/loaders.h"
#include "tests/core/resource_file_support.h"
#include "zem/font.h"
#include "zem/iostr.h"
#include "zem/mem.h"
#include "zem/res.h"

namespace zem {
namespace {

using test::Bytes;
using test::Entry;
using test::entry;
using test::file_of;
using test::InstalledFile;
using test::item_v4;
using test::Reports;

// A version-3 definition item before its extension list.
Bytes item_v3(unsigned code, unsigned id, unsigned flags, const std::string& title, unsigned units = 0) {
  return Bytes().u16(code).u16(id).u16(1).u16(2).u16(3).u16(4).u16(0).u16(flags).u16(units).str(title);
}

Bytes te_block_v4(uint32_t attributes, unsigned margin, unsigned limit) {
  return Bytes().u32(attributes).u16(margin).u16(limit);
}

Bytes font_record(unsigned size, uint32_t style, const std::string& family, const std::string& native) {
  return Bytes().u16(size).u32(style).str(family).str(native);
}

// Two items; the second holds a submenu of three.
Bytes two_level_menu() {
  return Bytes()
      .u16(2)
      .add(entry(10, 0x6, "Open", 'O'))
      .no_extensions()
      .add(entry(20, 0x10, "More"))
      .no_extensions()
      .u16(3)
      .add(entry(21, 0x1, "Off"))
      .no_extensions()
      .add(entry(22, 0x8, ""))
      .no_extensions()
      .add(entry(23, 0x0, "Last"))
      .no_extensions();
}

// The window of the definition tests: every kind of item, one text edit naming font 7 and one naming
// the missing font 9.
Bytes full_window() {
  return Bytes()
      .u16(8)
      .add(item_v4(0, 0, 0x401, "Main", 0, 1, 7))
      .no_extensions()
      .add(item_v4(6, 101, 0x1004, "OK"))
      .no_extensions()
      .add(item_v4(14, 102, 0, "Text", 0, 2))
      .no_extensions()
      .add(te_block_v4(0x12, 200, 80))
      .add(item_v4(14, 103, 0, "", 7))
      .no_extensions()
      .add(te_block_v4(0x4001, 0, 0))
      .add(item_v4(14, 104, 0, "", 9))
      .no_extensions()
      .add(te_block_v4(0, 0, 0))
      .add(item_v4(15, 105, 0, "", 0, 0, 33))
      .no_extensions()
      .add(item_v4(19, 106, 0x1, "Odd"))
      .no_extensions()
      .u16(1)
      .u16(2)
      .u16(3)
      .add(item_v4(20, 107, 0, "", 0, 0, 34))
      .no_extensions();
}

TEST(MenuResource, AMenuAndItsSubmenuBecomeTwoArrays) {
  InstalledFile file(file_of({{0, 1, two_level_menu()}}));
  ASSERT_TRUE(file.open());
  MENU_ITEM* menu = zemv_res_get_menu(1);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu[0].tag, 10);
  EXPECT_STREQ(menu[0].text, "Open");
  EXPECT_EQ(menu[0].mnemonic, 'O');
  EXPECT_EQ(menu[0].state, MENU_ITEM_ENABLED | MENU_ITEM_CHECKABLE | MENU_ITEM_CHECKED);
  EXPECT_EQ(menu[0].submenu, nullptr);
  EXPECT_EQ(menu[1].state, MENU_ITEM_ENABLED);
  EXPECT_EQ(menu[2].tag, 0);
  MENU_ITEM* sub = menu[1].submenu;
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub[0].state, 0);
  EXPECT_EQ(sub[1].state, MENU_ITEM_ENABLED | MENU_ITEM_SEPARATOR);
  EXPECT_STREQ(sub[1].text, "");
  EXPECT_STREQ(sub[2].text, "Last");
  EXPECT_EQ(sub[3].tag, 0);
  EXPECT_EQ(sub[3].text, nullptr);
  zemv_res_free_menu_tree(menu);
}

TEST(MenuResource, AMissingMenuIsReported) {
  InstalledFile file(file_of({{0, 1, two_level_menu()}}));
  ASSERT_TRUE(file.open());
  Reports reports;
  EXPECT_EQ(zemv_res_get_menu(2), nullptr);
  EXPECT_EQ(reports.last().id, 0x1530003u);
  EXPECT_EQ(reports.last().line, 1149);
  EXPECT_EQ(reports.last().unit, "vfrlin");
  EXPECT_EQ(zemv_res_get_menu_data(2, 10, 1), nullptr);
  EXPECT_EQ(reports.last().line, 1064);
}

TEST(MenuResource, AMenuCutShortAnywhereGivesNullAndNoReport) {
  const Bytes menu = two_level_menu();
  const Bytes whole = file_of({{0, 1, menu}});
  const size_t start = whole.size() - menu.size();
  for (size_t length = start; length < whole.size(); ++length) {
    InstalledFile file(whole, 16, static_cast<int64_t>(length));
    ASSERT_TRUE(file.open());
    Reports reports;
    EXPECT_EQ(zemv_res_get_menu(1), nullptr) << length;
    EXPECT_EQ(reports.count(), 0) << length;
  }
}

// A chain of menus depth levels deep, each level one item.
Bytes nested_menu(int depth) {
  Bytes menu;
  for (int level = 1; level <= depth; ++level) {
    menu.u16(1).add(entry(level, level < depth ? 0x10 : 0, "level")).no_extensions();
  }
  return menu;
}

TEST(MenuResource, MenusNestAtMostSixteenDeep) {
  for (int depth : {16, 17, 4000}) {
    InstalledFile file(file_of({{0, 1, nested_menu(depth)}}), 512);
    ASSERT_TRUE(file.open());
    MENU_ITEM* menu = zemv_res_get_menu(1);
    EXPECT_EQ(menu != nullptr, depth <= kMaxMenuDepth) << depth;
    int levels = 0;
    for (MENU_ITEM* level = menu; level; level = level->submenu) ++levels;
    EXPECT_EQ(levels, menu ? depth : 0);
    zemv_res_free_menu_tree(menu);
  }
}

TEST(MenuResource, AnItemOfTagZeroEndsTheMenuAndWhatFollowsIsFreed) {
  const Bytes menu = Bytes()
                         .u16(3)
                         .add(entry(5, 0, "a"))
                         .no_extensions()
                         .add(entry(0, 0x10, "zero"))
                         .no_extensions()
                         .u16(1)
                         .add(entry(9, 0, "inside"))
                         .no_extensions()
                         .add(entry(6, 0, "b"))
                         .no_extensions();
  InstalledFile file(file_of({{0, 1, menu}}));
  ASSERT_TRUE(file.open());
  MENU_ITEM* items = zemv_res_get_menu(1);
  ASSERT_NE(items, nullptr);
  EXPECT_STREQ(items[0].text, "a");
  EXPECT_EQ(items[1].tag, 0);
  EXPECT_EQ(items[1].text, nullptr);
  EXPECT_EQ(items[1].submenu, nullptr);
  EXPECT_EQ(items[2].tag, 0);
  EXPECT_EQ(items[2].text, nullptr);
  zemv_res_free_menu_tree(items);
}

TEST(MenuResource, ItemDataIsFoundInSubmenusByTag) {
  const Bytes menu = Bytes()
                         .u16(2)
                         .add(entry(10, 0, "Ten"))
                         .u16(1)
                         .u16(1)
                         .str("ten")
                         .add(entry(20, 0x10, "Sub"))
                         .u16(1)
                         .u16(1)
                         .str("twenty")
                         .u16(1)
                         .add(entry(21, 0, "In"))
                         .u16(2)
                         .u16(2)
                         .str("other")
                         .u16(1)
                         .str("twenty-one");
  InstalledFile file(file_of({{0, 1, menu}}));
  ASSERT_TRUE(file.open());
  struct Case {
    int32_t item, tag;
    const char* text;
  };
  const Case cases[] = {{10, 1, "ten"},   {20, 1, "twenty"}, {21, 1, "twenty-one"},
                        {21, 2, "other"}, {10, 2, nullptr},  {99, 1, nullptr}};
  for (const Case& c : cases) {
    char* text = zemv_res_get_menu_data(1, c.item, c.tag);
    EXPECT_STREQ(text ? text : "(none)", c.text ? c.text : "(none)") << c.item << "/" << c.tag;
    zemv_mem_free(text);
  }
}

class WindowResource : public ::testing::Test {
 protected:
  std::vector<Entry> entries_{{5, 1, full_window()},
                              {6, 7, font_record(14, 0x100003, "helvetica", "PM_01/x")}};
};

TEST_F(WindowResource, EveryKindOfItemIsFilledFromItsRecord) {
  InstalledFile file(file_of(entries_));
  ASSERT_TRUE(file.open());
  Reports reports;
  WIN_DEF* def = zemv_res_get_win_def(1);
  ASSERT_NE(def, nullptr);

  EXPECT_EQ(def[0].wtype, W_DOC);
  EXPECT_EQ(def[0].rect.top, 20);
  EXPECT_EQ(def[0].rect.left, 10);
  EXPECT_EQ(def[0].rect.bottom, 220);
  EXPECT_EQ(def[0].rect.right, 310);
  EXPECT_EQ(def[0].units, U_CHARS);
  EXPECT_STREQ(def[0].title, "Main");
  EXPECT_EQ(def[0].u.win.flags, 0x801u);
  EXPECT_EQ(def[0].u.win.menu_rid, 7);
  EXPECT_EQ(def[0].u.win.menu_p, nullptr);

  EXPECT_EQ(def[1].wtype, WC_PUSHBUTTON);
  EXPECT_EQ(def[1].u.ctl.ctrl_id, 101);
  EXPECT_EQ(def[1].u.ctl.flags, 0x80u | 0x8u);

  EXPECT_EQ(def[2].wtype, WO_TE);
  EXPECT_EQ(def[2].units, U_SEMICHARS);
  EXPECT_EQ(def[2].u.te.attrib, 0x12);
  EXPECT_EQ(def[2].u.te.margin, 200);
  EXPECT_EQ(def[2].u.te.limit, 80);
  EXPECT_EQ(def[2].u.te.id, 102);
  EXPECT_EQ(def[2].u.te.font, nullptr);

  ZEM_FONT* font = def[3].u.te.font;
  ASSERT_TRUE(zemv_font_is_valid(font));
  EXPECT_STREQ(zemv_font_get_family(font), "helvetica");
  EXPECT_EQ(zemv_font_get_size(font), 14);
  EXPECT_EQ(zemv_font_get_style(font), 0x3u);
  EXPECT_STREQ(zemv_font_get_native_desc(font, FALSE), "PM_01/x");
  EXPECT_EQ(def[3].u.te.attrib, 0x1);

  // The missing font 9 leaves the edit with the default font, after its report.
  EXPECT_EQ(def[4].u.te.font, nullptr);
  EXPECT_EQ(reports.last().id, 0x1530003u);
  EXPECT_EQ(reports.last().line, 1758);

  EXPECT_EQ(def[5].wtype, WC_ICON);
  EXPECT_EQ(def[5].u.ctl.icon_id, 33);
  EXPECT_EQ(def[6].wtype, 24);
  EXPECT_EQ(def[6].u.ctl.ctrl_id, 106);
  EXPECT_EQ(def[6].u.ctl.flags, 0x1u);
  EXPECT_EQ(def[7].wtype, 25);
  EXPECT_EQ(def[7].u.ctl.icon_id, 34);
  EXPECT_EQ(def[8].wtype, W_NONE);
  zemv_res_free_win_def(def);
}

TEST_F(WindowResource, ADefinitionCutShortAnywhereGivesNullAndNoReport) {
  const Bytes whole = file_of(entries_);
  const size_t start = 12 + 2 * 12;
  for (size_t length = start; length < start + full_window().size(); ++length) {
    InstalledFile file(whole, 16, static_cast<int64_t>(length));
    ASSERT_TRUE(file.open());
    Reports reports;
    EXPECT_EQ(zemv_res_get_win_def(1), nullptr) << length;
    EXPECT_EQ(reports.count(), 0) << length;
  }
}

TEST_F(WindowResource, AMissingDefinitionIsReported) {
  InstalledFile file(file_of(entries_));
  ASSERT_TRUE(file.open());
  Reports reports;
  EXPECT_EQ(zemv_res_get_dlg_def(1), nullptr);
  EXPECT_EQ(reports.last().id, 0x1530003u);
  EXPECT_EQ(reports.last().line, 1256);
  EXPECT_EQ(zemv_res_get_dlg_data(1, 0, 1), nullptr);
  EXPECT_EQ(reports.last().line, 1170);
}

TEST(DefinitionResource, AnUnknownItemCodeEndsTheDefinition) {
  const Bytes def = Bytes()
                        .u16(3)
                        .add(item_v4(1, 0, 0, "Plain"))
                        .no_extensions()
                        .add(item_v4(21, 5, 0, "gone"))
                        .no_extensions()
                        .add(item_v4(6, 6, 0, "after"))
                        .no_extensions();
  InstalledFile file(file_of({{5, 1, def}}));
  ASSERT_TRUE(file.open());
  WIN_DEF* items = zemv_res_get_win_def(1);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items[0].wtype, W_PLAIN);
  EXPECT_EQ(items[1].wtype, W_NONE);
  EXPECT_EQ(items[1].title, nullptr);
  EXPECT_EQ(items[2].wtype, W_NONE);
  EXPECT_EQ(items[2].title, nullptr);
  zemv_res_free_win_def(items);
}

TEST(DefinitionResource, ValuesOutsideTheFormatAreRefused) {
  const Bytes units = Bytes().u16(1).add(item_v4(0, 0, 0, "w", 0, 3)).no_extensions();
  const Bytes family = Bytes()
                           .u16(2)
                           .add(item_v3(4, 0, 0, "d"))
                           .no_extensions()
                           .add(item_v3(14, 1, 0, "t"))
                           .no_extensions()
                           .u16(4)
                           .u16(0)
                           .u16(10)
                           .u16(0)
                           .u16(0)
                           .u16(0);
  const Bytes count = Bytes().u16(60000).add(item_v4(0, 0, 0, "w")).no_extensions();
  struct Case {
    Bytes data;
    uint16_t version;
  };
  for (const Case& c : {Case{units, 4}, Case{family, 3}, Case{count, 4}}) {
    InstalledFile file(file_of({{5, 1, c.data}}, c.version));
    Reports reports;  // takes the warning that a version-3 file gets
    ASSERT_TRUE(file.open());
    EXPECT_EQ(zemv_res_get_win_def(1), nullptr);
  }
}

TEST(DefinitionResource, AVersion3DialogNamesTheFontOfItsTextEditInline) {
  const Bytes dialog = Bytes()
                           .u16(3)
                           .add(item_v3(4, 0, 0x3, "Ask", 1))
                           .u16(1)
                           .u16(4)
                           .str("dialog")
                           .add(item_v3(14, 2, 0, "Edit"))
                           .u16(1)
                           .u16(4)
                           .str("edit")
                           .u16(2)
                           .u16(0x13)
                           .u16(10)
                           .u16(0x2)
                           .u16(5)
                           .u16(6)
                           .add(item_v3(8, 3, 0x10, "Check"))
                           .u16(1)
                           .u16(4)
                           .str("check");
  InstalledFile file(file_of({{1, 2, dialog}}, 3, 0));
  Reports reports;
  ASSERT_TRUE(file.open());
  EXPECT_EQ(reports.reports(), (std::vector<test::SeenReport>{{0x577919, SEV_WARNING, "vfrlin", 819}}));
  WIN_DEF* def = zemv_res_get_dlg_def(2);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def[0].wtype, WD_MODAL);
  EXPECT_EQ(def[0].u.dlg.flags, 0x3u);
  EXPECT_EQ(def[0].rect.bottom, 2 + 4);
  EXPECT_EQ(def[1].wtype, WO_TE);
  ASSERT_TRUE(zemv_font_is_valid(def[1].u.te.font));
  EXPECT_STREQ(zemv_font_get_family(def[1].u.te.font), "times");
  EXPECT_EQ(zemv_font_get_style(def[1].u.te.font), 0x3u);
  EXPECT_EQ(zemv_font_get_size(def[1].u.te.font), 10);
  EXPECT_EQ(def[1].u.te.attrib, 0x2);
  EXPECT_EQ(def[1].u.te.margin, 5);
  EXPECT_EQ(def[1].u.te.limit, 6);
  EXPECT_EQ(def[2].wtype, WC_CHECKBOX);
  EXPECT_EQ(def[2].u.ctl.flags, 0x20u);
  zemv_res_free_win_def(def);

  // The search of extension texts steps over the text edit's 12 bytes.
  struct Case {
    int32_t ctrl;
    const char* text;
  };
  for (const Case& c : {Case{0, "dialog"}, Case{2, "edit"}, Case{3, "check"}, Case{9, nullptr}}) {
    char* text = zemv_res_get_dlg_data(2, c.ctrl, 4);
    EXPECT_STREQ(text ? text : "(none)", c.text ? c.text : "(none)") << c.ctrl;
    zemv_mem_free(text);
  }
}

TEST(DefinitionResource, ItemDataOfAVersion4WindowStepsOverItemBlocks) {
  const Bytes window = Bytes()
                           .u16(4)
                           .add(item_v4(0, 0, 0, "Main"))
                           .u16(1)
                           .u16(5)
                           .str("window")
                           .add(item_v4(14, 102, 0, ""))
                           .u16(1)
                           .u16(5)
                           .str("edit")
                           .add(te_block_v4(0, 0, 0))
                           .add(item_v4(19, 103, 0, ""))
                           .no_extensions()
                           .u16(0)
                           .u16(0)
                           .u16(0)
                           .add(item_v4(6, 104, 0, "OK"))
                           .u16(2)
                           .u16(4)
                           .str("four")
                           .u16(5)
                           .str("button");
  InstalledFile file(file_of({{5, 1, window}}));
  ASSERT_TRUE(file.open());
  struct Case {
    int32_t ctrl, tag;
    const char* text;
  };
  const Case cases[] = {{0, 5, "window"}, {102, 5, "edit"},  {104, 5, "button"},
                        {104, 4, "four"}, {103, 5, nullptr}, {999, 5, nullptr}};
  for (const Case& c : cases) {
    char* text = zemv_res_get_win_data(1, c.ctrl, c.tag);
    EXPECT_STREQ(text ? text : "(none)", c.text ? c.text : "(none)") << c.ctrl;
    zemv_mem_free(text);
  }
}

TEST(FontResource, AFontTakesItsDescriptorLast) {
  InstalledFile file(file_of({{6, 7, font_record(14, 0x80000 | 0x4000 | 0x2, "courier", "PM_01/y")},
                              {6, 8, font_record(9, 0, "times", "")}}));
  ASSERT_TRUE(file.open());
  ZEM_FONT* font = zemv_res_get_font(7);
  ASSERT_TRUE(zemv_font_is_valid(font));
  EXPECT_STREQ(zemv_font_get_family(font), "courier");
  EXPECT_EQ(zemv_font_get_style(font), 0x80000u | 0x2u);  // 0x4000 is no style bit of a font resource
  EXPECT_EQ(zemv_font_get_size(font), 14);
  EXPECT_STREQ(zemv_font_get_native_desc(font, FALSE), "PM_01/y");
  zemv_font_destroy(font);
  font = zemv_res_get_font(8);
  ASSERT_TRUE(zemv_font_is_valid(font));
  EXPECT_EQ(zemv_font_get_native_desc(font, FALSE), nullptr);
  zemv_font_destroy(font);
  Reports reports;
  EXPECT_EQ(zemv_res_get_font(9), nullptr);
  EXPECT_EQ(reports.last().line, 1758);
}

TEST(FontResource, TheFontListHoldsTheFontsWithADescriptor) {
  InstalledFile file(file_of({{5, 1, Bytes().u16(0)},
                              {6, 7, font_record(14, 0, "courier", "PM_01/a")},
                              {6, 8, font_record(9, 0, "times", "")},
                              {6, 9, font_record(10, 0, "fixed", "PM_01/b")}}));
  ASSERT_TRUE(file.open());
  ZEM_FONT** list = res_get_font_list();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list[0], nullptr);
  ASSERT_NE(list[1], nullptr);
  EXPECT_EQ(list[2], nullptr);
  EXPECT_STREQ(zemv_font_get_native_desc(list[0], FALSE), "PM_01/a");
  EXPECT_STREQ(zemv_font_get_native_desc(list[1], FALSE), "PM_01/b");
  for (ZEM_FONT** f = list; *f; ++f) zemv_font_destroy(*f);
  zemv_mem_free(list);

  InstalledFile plain(file_of({{6, 8, font_record(9, 0, "times", "")}}));
  ASSERT_TRUE(plain.open());
  EXPECT_EQ(res_get_font_list(), nullptr);
}

TEST(ImageResource, TheStoredBytesAreReadAndNoMore) {
  const Bytes image =
      Bytes().u32(0).str("").u16(1).u16(2).str("caption").u32(5).u8(1).u8(2).u8(3).u8(4).u8(5);
  const Bytes after = Bytes().u8(0xEE).u8(0xEE);
  InstalledFile file(file_of({{7, 3, image}, {7, 4, after}}));
  ASSERT_TRUE(file.open());
  uint32_t remaining = 0;
  ASSERT_TRUE(resfile_seek_image_data(3, &remaining));
  EXPECT_EQ(remaining, 5u);
  ZEM_IOSTR* stream = zemv_iostr_create_read(&remaining, res_image_stream_read, nullptr);
  ASSERT_NE(stream, nullptr);
  uint8_t out[16] = {};
  EXPECT_EQ(res_image_stream_read(stream, sizeof out, out), 5);
  EXPECT_EQ(out[4], 5);
  EXPECT_EQ(out[5], 0);
  EXPECT_EQ(res_image_stream_read(stream, sizeof out, out), 0);
  zemv_iostr_destroy(stream);

  char* caption = zemv_res_get_image_data(3, 2);
  EXPECT_STREQ(caption, "caption");
  zemv_mem_free(caption);
  EXPECT_EQ(zemv_res_get_image_data(3, 9), nullptr);
  Reports reports;
  EXPECT_EQ(zemv_res_get_image(5), nullptr);
  EXPECT_EQ(reports.last().id, 0x1530003u);
  EXPECT_EQ(reports.last().line, 1484);
}

TEST(StringResource, AStringIsCopiedIntoTheCallersBuffer) {
  const PM_RESOURCE strings[1] = {{RT_STRING, 30007, "(Untitled)", 0}};
  ASSERT_TRUE(pm_resources_install(strings, 1));
  char buf[32];
  EXPECT_EQ(zemv_res_get_str(30007, buf, sizeof buf), buf);
  EXPECT_STREQ(buf, "(Untitled)");
  EXPECT_EQ(zemv_res_get_str(30007, buf, 5), buf);
  EXPECT_STREQ(buf, "(Un");
  {
    Reports reports;
    EXPECT_EQ(zemv_res_get_str(30008, buf, sizeof buf), nullptr);
  }
  pm_resources_remove(strings);
}

TEST(FreeResources, ATextEditFontThatIsNoFontIsReportedAndTheRestFreed) {
  static uint8_t not_a_font[64];
  Owned<WIN_DEF> def = allocate_zeroed<WIN_DEF>(3);
  def[0].wtype = W_DOC;
  def[0].title = copy_string("window");
  def[1].wtype = WO_TE;
  def[1].title = copy_string("edit");
  def[1].u.te.font = reinterpret_cast<ZEM_FONT*>(not_a_font);
  Reports reports;
  zemv_res_free_win_def(def.release());
  EXPECT_EQ(reports.last().id, 0x1220003u);
  EXPECT_EQ(reports.last().line, 126);
  EXPECT_EQ(reports.last().unit, "vres");
}

TEST(FreeResources, NothingBehindTheTerminatorIsTouched) {
  static char literal[] = "not ours";
  Owned<MENU_ITEM> menu = allocate_zeroed<MENU_ITEM>(3);
  menu[0].tag = 1;
  menu[0].text = copy_string("item");
  menu[0].submenu = allocate_zeroed<MENU_ITEM>(2).release();
  menu[0].submenu[0].tag = 2;
  menu[0].submenu[0].text = copy_string("inner");
  menu[2].tag = 3;
  menu[2].text = literal;
  Owned<WIN_DEF> def = allocate_zeroed<WIN_DEF>(3);
  def[0].wtype = W_DBL;
  def[0].title = copy_string("window");
  def[0].u.win.menu_p = menu.release();
  def[2].wtype = WC_PUSHBUTTON;
  def[2].title = literal;
  zemv_res_free_win_def(def.release());
  zemv_res_free_menu_tree(nullptr);
  zemv_res_free_win_def(nullptr);
  EXPECT_STREQ(literal, "not ours");
}

TEST(FreeResources, TheMenuOfAWindowWithoutBorderStaysItsOwners) {
  static MENU_ITEM own_menu[] = {{1, nullptr, 0, MENU_ITEM_ENABLED, nullptr, 0, 0}, {}};
  Owned<WIN_DEF> def = allocate_zeroed<WIN_DEF>(2);
  def[0].wtype = W_NO_BORDER;
  def[0].u.win.menu_p = own_menu;  // freeing it would abort: it is no allocation
  zemv_res_free_win_def(def.release());
  EXPECT_EQ(own_menu[0].tag, 1);
  EXPECT_EQ(own_menu[0].state, MENU_ITEM_ENABLED);
}

}  // namespace
}  // namespace zem
