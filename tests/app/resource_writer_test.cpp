/*
 * Builds resource files in memory and checks them in two ways: against the exact bytes expected,
 * and by reading them back through the library's own loaders. For reading back, the file is cut
 * into blocks, installed as the application's resources and opened, and the loaders work only
 * while that installation lives. The comparison helpers then walk the loaded windows and menus
 * beside the definitions they were written from. Versions 3 and 4 of the format are both covered,
 * and the last test holds what the writer must refuse.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/resource_writer/resource_writer.h"
#include "core/resources/loaders.h"
#include "core/resources/resource_file.h"
#include "tests/support/reports.h"
#include "zem/font.h"
#include "zem/iostr.h"
#include "zem/mem.h"
#include "zem/res.h"

namespace zem {
namespace {

// The blocks of a writer, installed as the application's and opened as the resource file.
class Installed {
 public:
  // The three steps depend on each other, and && stops at the first that fails. A constructor
  // cannot return the outcome, so a test has to check ok() before it loads anything. The block
  // size decides how many pieces the file is cut into.
  Installed(const ResourceWriter& writer, uint16_t block_size = 64) {
    ok_ = writer.build_blocks(10001, block_size, &blocks_) &&
          pm_resources_install(blocks_.table.data(), static_cast<ULONG>(blocks_.table.size())) &&
          resfile_open();
  }
  // Undoes the constructor in reverse: the file is closed while its blocks are still installed.
  // The blocks_ member is freed only after this body has run.
  ~Installed() {
    resfile_close();
    pm_resources_remove(blocks_.table.data());
  }
  bool ok() const { return ok_; }

 private:
  // Installing and removing both pass the address of this table, so it must not be changed or
  // moved in between.
  ResourceBlocks blocks_;
  bool ok_ = false;
};

std::vector<uint8_t> bytes_of(const ResourceWriter& writer) {
  std::vector<uint8_t> file;
  EXPECT_TRUE(writer.build(&file));
  return file;
}

// An item with tag 0 ends a menu, and expect_same_menu relies on that to stop. The separator has a
// null text, which reads back as "".
MENU_ITEM kFileMenu[] = {
    {101, const_cast<char*>("Open"), 'O', MENU_ITEM_ENABLED, nullptr, 0, 0},
    {102, nullptr, 0, MENU_ITEM_SEPARATOR, nullptr, 0, 0},
    {103, const_cast<char*>("Auto"), 'A', MENU_ITEM_ENABLED | MENU_ITEM_CHECKABLE | MENU_ITEM_CHECKED,
     nullptr, 0, 0},
    {0, nullptr, 0, 0, nullptr, 0, 0},
};
MENU_ITEM kMenuBar[] = {
    {100, const_cast<char*>("File"), 'F', MENU_ITEM_ENABLED, kFileMenu, 0, 0},
    {200, const_cast<char*>("Off"), 0, 0, nullptr, 0, 0},
    {0, nullptr, 0, 0, nullptr, 0, 0},
};

// The braces zero the whole record, so fields a test leaves alone, such as flags or the icon id,
// are written as 0 and compare equal to 0 later.
WIN_DEF window_item(int32_t wtype, ZEM_RECT rect, const char* title, int32_t units = U_PIXELS) {
  WIN_DEF item{};
  item.wtype = wtype;
  item.rect = rect;
  item.title = const_cast<char*>(title);
  item.units = units;
  return item;
}

// A window with an item of each kind, and its font ids.
std::vector<WIN_DEF> sample_window() {
  // The order of the items matters to the tests: font ids and extension data refer to them by
  // index. The edit is item 2 and gets the font; items 0, 2 and 4 carry data in the version 4
  // test.
  std::vector<WIN_DEF> def;
  def.push_back(window_item(W_DBL, {20, 10, 220, 310}, "Main", U_CHARS));
  def.back().u.win.menu_rid = 7;
  def.back().u.win.flags = 0x1 | 0x800 | 0x1000;
  def.push_back(window_item(WC_PUSHBUTTON, {5, 6, 25, 56}, "OK"));
  def.back().u.ctl.ctrl_id = 101;
  def.back().u.ctl.flags = 0x8 | 0x80 | 0x4000;
  def.push_back(window_item(WO_TE, {30, 0, 130, 200}, "Text", U_SEMICHARS));
  def.back().u.te.attrib = 0x12;
  def.back().u.te.margin = 150;
  def.back().u.te.limit = 80;
  def.back().u.te.id = 102;
  def.push_back(window_item(WC_ICON, {0, 0, 32, 32}, nullptr));
  def.back().u.ctl.ctrl_id = 103;
  def.back().u.ctl.icon_id = 33;
  def.push_back(window_item(24, {0, 0, 1, 1}, "odd"));
  def.back().u.ctl.ctrl_id = 104;
  def.push_back(window_item(W_NONE, {}, nullptr));
  return def;
}

// Walks both arrays up to the W_NONE of the written one. If the loaded array ends sooner, its
// W_NONE differs from the written type and the assertion leaves before anything past the end is
// read. Fonts are not compared here; the tests look at them on their own.
void expect_same_items(const WIN_DEF* read, const std::vector<WIN_DEF>& written) {
  for (size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(i);
    const WIN_DEF& a = read[i];
    const WIN_DEF& b = written[i];
    ASSERT_EQ(a.wtype, b.wtype);
    if (b.wtype == W_NONE) return;
    EXPECT_EQ(std::memcmp(&a.rect, &b.rect, sizeof a.rect), 0);
    // A null title and an empty one count as the same, since the icon is written without a title.
    EXPECT_STREQ(a.title ? a.title : "", b.title ? b.title : "");
    EXPECT_EQ(a.units, b.units);
    // The type decides which member of u holds the values, so the types must have been found equal
    // before this point.
    if (b.wtype == W_DBL) {
      EXPECT_EQ(a.u.win.menu_rid, b.u.win.menu_rid);
      EXPECT_EQ(a.u.win.flags, b.u.win.flags);
    } else if (b.wtype == WD_MODAL || b.wtype == WD_MODELESS) {
      EXPECT_EQ(a.u.dlg.flags, b.u.dlg.flags);
    } else if (b.wtype == WO_TE) {
      EXPECT_EQ(a.u.te.attrib, b.u.te.attrib);
      EXPECT_EQ(a.u.te.margin, b.u.te.margin);
      EXPECT_EQ(a.u.te.limit, b.u.te.limit);
      EXPECT_EQ(a.u.te.id, b.u.te.id);
    } else {
      EXPECT_EQ(a.u.ctl.ctrl_id, b.u.ctl.ctrl_id);
      EXPECT_EQ(a.u.ctl.flags, b.u.ctl.flags);
      if (b.wtype == WC_ICON) {
        EXPECT_EQ(a.u.ctl.icon_id, b.u.ctl.icon_id);
      }
    }
  }
}

// Compares one level and calls itself for each submenu. A null text in the written item must come
// back as an empty string, not as null.
void expect_same_menu(const MENU_ITEM* read, const MENU_ITEM* written) {
  for (size_t i = 0;; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(read[i].tag, written[i].tag);
    if (written[i].tag == 0) return;
    EXPECT_STREQ(read[i].text, written[i].text ? written[i].text : "");
    EXPECT_EQ(read[i].mnemonic, written[i].mnemonic);
    EXPECT_EQ(read[i].state, written[i].state);
    // Stops here if only one side has a submenu, so the recursion below never gets a null.
    ASSERT_EQ(read[i].submenu != nullptr, written[i].submenu != nullptr);
    if (written[i].submenu) expect_same_menu(read[i].submenu, written[i].submenu);
  }
}

// Takes over the text and frees it once it is copied. Missing data becomes "(none)", which keeps
// it apart from data that is there but empty.
std::string data_text(char* text) {
  std::string s = text ? text : "(none)";
  zemv_mem_free(text);
  return s;
}

// The header is 12 bytes, high byte first: four bytes of mark, which are zero in version 3, then
// two for the version, two for the number of entries and four for where the index starts. With no
// records the index starts right behind the header, at 12.
TEST(ResourceWriter, AnEmptyFileIsItsHeader) {
  EXPECT_EQ(bytes_of(ResourceWriter(4)),
            (std::vector<uint8_t>{0xDE, 0xAD, 0xC0, 0xDE, 0, 4, 0, 0, 0, 0, 0, 12}));
  EXPECT_EQ(bytes_of(ResourceWriter(3)), (std::vector<uint8_t>{0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 12}));
}

TEST(ResourceWriter, RecordsAreWrittenInTheFilesForm) {
  MENU_ITEM menu[] = {{0x0102, const_cast<char*>("Ab"), 'A', MENU_ITEM_CHECKABLE, nullptr, 0, 0},
                      {0, nullptr, 0, 0, nullptr, 0, 0}};
  // The data is tied to the item by its tag, 0x0102. Only the type 9, the length 1 and the text
  // reach the extension bytes. The record takes 2 + 6 + 4 + 7 = 19 bytes, so the index starts at
  // 12 + 19 = 31.
  const ResData data[] = {{0x0102, 9, "x"}};
  ResourceWriter writer;
  ASSERT_TRUE(writer.add_menu(3, menu, data));
  const std::vector<uint8_t> expected = {
      0xDE, 0xAD, 0xC0, 0xDE, 0, 4,   0,   1,  0, 0, 0, 31,  // header: one entry, the index at 31
      0,    1,                                               // one item
      1,    2,    0,    'A',  0, 0x3,                        // tag, mnemonic, flags: disabled and checkable
      0,    2,    'A',  'b',                                 // text
      0,    1,    0,    9,    0, 1,   'x',                   // one extension
      0,    3,    0,    0,    0, 0,   0,   19, 0, 0, 0, 12,  // index: id 3, type 0, 19 bytes at 12
  };
  EXPECT_EQ(bytes_of(writer), expected);

  // The rectangle holds edges but the file holds a position and a size: {2, 1, 12, 41} becomes x
  // 1, y 2, width 41 - 1 = 40 and height 12 - 2 = 10.
  WIN_DEF def[] = {window_item(WC_TEXT, {2, 1, 12, 41}, "T"), window_item(W_NONE, {}, nullptr)};
  def[0].u.ctl.ctrl_id = 5;
  def[0].u.ctl.flags = 0x4000 | 0x80;  // centred, and the bit that the file keeps as 0x1000
  ResourceWriter v3(3);
  ASSERT_TRUE(v3.add_dialog(8, def));
  const std::vector<uint8_t> file = bytes_of(v3);
  const std::vector<uint8_t> item = {
      0, 1,                                         // one item
      0, 12, 0,    5,    0, 1, 0, 2, 0, 40, 0, 10,  // code 12, id 5, x 1, y 2, width 40, height 10
      0, 0,  0x11, 0x00, 0, 0,                      // no icon, flags 0x100 | 0x1000 in 16 bits, pixels
      0, 1,  'T',  0,    0,                         // title, no extensions
  };
  // The length is checked first because the slice below would otherwise run past the end of the
  // file. Only the record behind the 12 header bytes is compared, not the index after it.
  ASSERT_GE(file.size(), 12 + item.size());
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 12, file.begin() + 12 + item.size()), item);
}

TEST(ResourceWriter, AVersion4FileReadsBackAsWritten) {
  const std::vector<WIN_DEF> window = sample_window();
  // One font id per item by index, 0 for none: the edit at index 2 gets font 5. The array may be
  // shorter than the window, and the items beyond it have no font.
  const uint16_t font_ids[] = {0, 0, 5};
  // The first number is the item's index in the window, while reading back asks by control id:
  // index 2 is found under 102, index 4 under 104, and the window itself under 0. For menus the
  // first number is the item's tag.
  const ResData window_data[] = {{0, 1, "window"}, {2, 1, "edit"}, {4, 1, "odd"}};
  const ResData menu_data[] = {{103, 2, "auto"}};
  const uint8_t bmp[] = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8};
  const ResData image_data[] = {{0, 3, "picture"}};
  ResourceWriter writer;
  ASSERT_TRUE(writer.add_font(5, 14, 0x3, "helvetica", "PM_01/h"));
  ASSERT_TRUE(writer.add_window(1, window.data(), font_ids, window_data));
  ASSERT_TRUE(writer.add_menu(1, kMenuBar, menu_data));
  ASSERT_TRUE(writer.add_image_bmp(2, bmp, image_data));
  ASSERT_TRUE(writer.add_image_file(3, "C:\\pics\\a.bmp"));
  // Blocks of 16 bytes are shorter than the records, so the loaders have to join pieces from
  // several blocks.
  Installed file(writer, 16);
  ASSERT_TRUE(file.ok());

  WIN_DEF* def = zemv_res_get_win_def(1);
  ASSERT_NE(def, nullptr);
  expect_same_items(def, window);
  ASSERT_TRUE(zemv_font_is_valid(def[2].u.te.font));
  EXPECT_STREQ(zemv_font_get_family(def[2].u.te.font), "helvetica");
  EXPECT_STREQ(zemv_font_get_native_desc(def[2].u.te.font, FALSE), "PM_01/h");
  zemv_res_free_win_def(def);
  EXPECT_EQ(data_text(zemv_res_get_win_data(1, 0, 1)), "window");
  EXPECT_EQ(data_text(zemv_res_get_win_data(1, 102, 1)), "edit");
  EXPECT_EQ(data_text(zemv_res_get_win_data(1, 104, 1)), "odd");

  MENU_ITEM* menu = zemv_res_get_menu(1);
  ASSERT_NE(menu, nullptr);
  expect_same_menu(menu, kMenuBar);
  zemv_res_free_menu_tree(menu);
  EXPECT_EQ(data_text(zemv_res_get_menu_data(1, 103, 2)), "auto");

  uint32_t remaining = 0;
  // Leaves the file at the image's first byte and sets remaining to its length, 10. The stream is
  // given the address of remaining, so that variable has to live as long as the stream.
  ASSERT_TRUE(resfile_seek_image_data(2, &remaining));
  ASSERT_EQ(remaining, sizeof bmp);
  ZEM_IOSTR* stream = zemv_iostr_create_read(&remaining, res_image_stream_read, nullptr);
  uint8_t out[32] = {};
  // Asks for 32 bytes and must get 10: reading stops at the end of the image and does not run on
  // into what follows it.
  EXPECT_EQ(res_image_stream_read(stream, sizeof out, out), static_cast<int16_t>(sizeof bmp));
  EXPECT_EQ(std::memcmp(out, bmp, sizeof bmp), 0);
  zemv_iostr_destroy(stream);
  EXPECT_EQ(data_text(zemv_res_get_image_data(2, 3)), "picture");
  // Image 3 was added without data, so the query finds nothing.
  EXPECT_EQ(data_text(zemv_res_get_image_data(3, 3)), "(none)");
}

TEST(ResourceWriter, AVersion3FileReadsBackAsWritten) {
  std::vector<WIN_DEF> dialog = sample_window();
  // Turns the sample window into a dialog. Its flags go into u.dlg, which is the member compared
  // for this type.
  dialog[0].wtype = WD_MODELESS;
  dialog[0].u.dlg.flags = 0x1 | 0x2;
  const uint16_t font_ids[] = {0, 0, 5};
  const ResData dialog_data[] = {{1, 6, "button"}};
  ResourceWriter writer(3);
  // The style written is 0x12, and the edit comes back with 0x2 since the bit 0x10 is lost. The
  // font is added before the dialog that names it, because a version 3 writer refuses a font id it
  // does not know.
  ASSERT_TRUE(writer.add_font(5, 10, 0x2 | 0x10, "times", ""));
  ASSERT_TRUE(writer.add_dialog(4, dialog.data(), font_ids, dialog_data));
  ASSERT_TRUE(writer.add_menu(9, kMenuBar));
  // Has to exist before the file is installed, as the warning is raised while the constructor
  // opens it.
  zem::test::Reports reports;  // a version-3 file opens with a warning
  Installed file(writer);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(resfile_get_version(), 3);
  EXPECT_EQ(reports.last().id, 0x577919u);

  WIN_DEF* def = zemv_res_get_dlg_def(4);
  ASSERT_NE(def, nullptr);
  expect_same_items(def, dialog);
  ZEM_FONT* font = def[2].u.te.font;
  ASSERT_TRUE(zemv_font_is_valid(font));
  EXPECT_STREQ(zemv_font_get_family(font), "times");
  EXPECT_EQ(zemv_font_get_size(font), 10);
  EXPECT_EQ(zemv_font_get_style(font), 0x2u);  // a version-3 edit keeps the style bits up to 0x8
  zemv_res_free_win_def(def);
  EXPECT_EQ(data_text(zemv_res_get_dlg_data(4, 101, 6)), "button");

  MENU_ITEM* menu = zemv_res_get_menu(9);
  ASSERT_NE(menu, nullptr);
  expect_same_menu(menu, kMenuBar);
  zemv_res_free_menu_tree(menu);
}

// Each refusal changes one thing in an otherwise good definition and puts it back, so that no
// earlier fault explains the next refusal. The four refused windows all use id 1, and the good one
// is then accepted under it: a refused record must not take up its key.
TEST(ResourceWriter, WhatTheFileCannotHoldIsRefused) {
  ResourceWriter writer(3);
  ASSERT_TRUE(writer.add_font(5, 10, 0, "courier", nullptr));
  std::vector<WIN_DEF> def = sample_window();
  const uint16_t courier[] = {0, 0, 5};
  const uint16_t missing[] = {0, 0, 6};
  EXPECT_FALSE(writer.add_window(1, def.data(), courier));  // no family index for "courier"
  EXPECT_FALSE(writer.add_window(1, def.data(), missing));
  def[1].wtype = W_PRINT;
  EXPECT_FALSE(writer.add_window(1, def.data()));
  def[1].wtype = WC_PUSHBUTTON;
  def[1].units = 3;
  EXPECT_FALSE(writer.add_window(1, def.data()));
  def[1].units = U_PIXELS;
  EXPECT_TRUE(writer.add_window(1, def.data()));
  EXPECT_FALSE(writer.add_window(1, def.data()));  // the same key twice

  // Builds a chain of menus with one item each, where the zeroed second item ends the level. The
  // loop fills kMaxMenuDepth + 1 levels, so from deep[0] the menu is one level too deep, and from
  // deep[1] it has exactly the depth allowed.
  MENU_ITEM deep[kMaxMenuDepth + 2][2] = {};
  for (int level = 0; level <= kMaxMenuDepth; ++level) {
    deep[level][0].tag = static_cast<int16_t>(level + 1);
    deep[level][0].submenu = level < kMaxMenuDepth ? deep[level + 1] : nullptr;
  }
  EXPECT_FALSE(writer.add_menu(1, deep[0]));
  EXPECT_TRUE(writer.add_menu(1, deep[1]));

  ResourceBlocks blocks;
  EXPECT_FALSE(writer.build_blocks(10001, 0, &blocks));
  EXPECT_FALSE(writer.build_blocks(9999, 16, &blocks));  // its blocks would take id 10000
  // The file needs more than one block of 16 bytes, so the ids would run on to 65536, which does
  // not fit in 16 bits.
  EXPECT_FALSE(writer.build_blocks(65535, 16, &blocks));
  ASSERT_TRUE(writer.build_blocks(10001, 16, &blocks));
  // The info text gives the file's length, the first block's id and the block size: 100 bytes
  // would read "100 10001 16".
  EXPECT_STREQ(blocks.info.data(), (std::to_string(blocks.bytes.size()) + " 10001 16").c_str());
  // The table has one entry more than there are blocks, and a last block that is only partly
  // filled counts as a whole one: 100 bytes need (100 + 15) / 16 = 7 blocks and so 8 entries.
  EXPECT_EQ(blocks.table.size(), 1 + (blocks.bytes.size() + 15) / 16);
}

}  // namespace
}  // namespace zem
