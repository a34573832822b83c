// The standard resources as the platform and the libraries read them: every fixed id is found, the
// application's own lie over them, and each kind's bytes are well formed by walking them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/app_run.h"
#include "app/resource_writer/resource_writer.h"
#include "app/standard_resources/standard_resources.h"
#include "core/resources/resource_file.h"
#include "pm/controls.h"
#include "pm/dialogs.h"
#include "pm/frame.h"
#include "pm/gpi.h"
#include "pm/resources.h"
#include "pm/win.h"
#include "window/strings/resource_strings.h"
#include "zem/menu.h"
#include "zem/zem_app.h"

namespace zem {
namespace {

using Bytes = std::span<const uint8_t>;

// Each test starts with the standard resources alone, because no tables of its own are passed.
// Tests that need their own call app_install_resources again on top. TearDown also runs after
// tests that have already removed the resources, so removing twice has to be harmless.
class StandardResources : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app_install_resources(nullptr)); }
  void TearDown() override { app_remove_resources(); }
};

// The bytes of an installed resource, copied; empty when it is missing.
std::vector<uint8_t> resource(ULONG type, ULONG id) {
  // Module 0 stands for the program itself. The size is asked for first, because DosGetResource
  // returns only an address.
  ULONG size = 0;
  PVOID data = nullptr;
  if (DosQueryResourceSize(0, type, id, &size) != 0 || DosGetResource(0, type, id, &data) != 0) return {};
  const auto* p = static_cast<const uint8_t*>(data);
  // Copied before the resource is freed, so callers may keep the bytes as long as they like.
  std::vector<uint8_t> bytes(p, p + size);
  DosFreeResource(data);
  return bytes;
}

std::string string_resource(ULONG id) {
  // Starts empty, so an id with no string comes back as "". A longer string would be cut to 255
  // characters and the NUL.
  char buffer[256] = "";
  WinLoadString(0, 0, id, sizeof buffer, buffer);
  return buffer;
}

// Little-endian reads that refuse to pass the end.
struct Reader {
  Bytes bytes;
  // Once false it stays false: a read past the end gives 0 and leaves its mark, so a walk can read
  // on and check once at the end.
  bool ok = true;
  uint32_t at(size_t offset, size_t n) {
    if (offset + n > bytes.size()) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    // Goes from the highest byte down to the lowest. The bytes 34 12 give 0x12 first and then
    // 0x1234.
    for (size_t i = n; i-- > 0;) v = (v << 8) | bytes[offset + i];
    return v;
  }
  uint16_t u16(size_t offset) { return static_cast<uint16_t>(at(offset, 2)); }
  uint32_t u32(size_t offset) { return at(offset, 4); }
};

struct FixedId {
  ULONG type;
  ULONG id;
};

// Type and id together name a resource: RID_APP_FRAME appears here both as a pointer and as an
// accelerator table.
constexpr FixedId kFixedIds[] = {
    {RT_DIALOG, RID_ABOUT_DLG},         {RT_DIALOG, RID_ASK_DLG},         {RT_DIALOG, RID_PRINT_PROGRESS_DLG},
    {RT_DIALOG, RID_STRING_PROMPT_DLG}, {RT_DIALOG, RID_PAGE_SETUP_DLG},  {RT_BITMAP, RID_BRUSH_BITMAP1},
    {RT_BITMAP, RID_BRUSH_BITMAP2},     {RT_POINTER, CURSOR_CROSS},       {RT_POINTER, CURSOR_PLUS},
    {RT_POINTER, RID_APP_FRAME},        {RT_ACCELTABLE, RID_APP_FRAME},   {RT_MENU, RID_STANDARD_MENU_BAR},
    {RT_RCDATA, RID_RESOURCE_FILE},     {RT_RCDATA, kStandardFirstBlock},
};

TEST_F(StandardResources, PlatformFindsEveryFixedIdUntilRemoved) {
  for (const FixedId& f : kFixedIds) EXPECT_FALSE(resource(f.type, f.id).empty()) << f.type << " " << f.id;
  // Without this step the second loop would prove nothing; it shows that the resources found above
  // came from the installation.
  app_remove_resources();
  for (const FixedId& f : kFixedIds) EXPECT_TRUE(resource(f.type, f.id).empty()) << f.type << " " << f.id;
}

TEST_F(StandardResources, StringsAreTheLibrarysDefaultsAndTheFaces) {
  // Walks the whole range of ids, including those with no string, so the three branches account
  // for every id between the two ends.
  for (ULONG id = STR_OK; id <= STR_FACE_TIMES; ++id) {
    const char* builtin = pm_res_builtin_text(static_cast<int32_t>(id));
    const std::string text = string_resource(id);
    if (builtin) {
      EXPECT_EQ(text, builtin) << id;
    } else if (id >= STR_FILE_OPEN_BUTTON) {
      EXPECT_FALSE(text.empty()) << id;  // the file buttons and the faces have no default
    } else {
      EXPECT_TRUE(text.empty()) << id;  // an id the library never reads
    }
  }
  // The loop asks only that a face name is not empty; this pins one of them down.
  EXPECT_EQ(string_resource(STR_FACE_TIMES), "Liberation Serif");
}

TEST_F(StandardResources, OwnResourcesLieOverTheStandardOnesAndLaterTablesOverEarlier) {
  // Not a dialog template at all. The lookup returns bytes without parsing them, and three odd
  // ones cannot be mistaken for the standard dialog.
  static const uint8_t kOwnDialog[] = {1, 2, 3};
  const ZEM_RESOURCE later[] = {{ZEM_RT_STRING, STR_OK, "Later", 0}};
  const ZEM_RESOURCE first[] = {
      {ZEM_RT_STRING, STR_OK, "Fine", 0},
      {ZEM_RT_STRING, STR_CANCEL, "Stop", 0},
      {ZEM_RT_DIALOG, RID_ABOUT_DLG, kOwnDialog, sizeof kOwnDialog},
  };
  // The tables form a list through their last member, and the head is the earliest. STR_OK is
  // "Fine" in the head and "Later" in the second table, so "Later" wins, while "Stop" has no rival
  // and stays.
  const ZEM_RESOURCES second{later, 1, nullptr};
  const ZEM_RESOURCES own{first, 3, &second};
  // Installs over what SetUp has already put in place, with no removal in between.
  ASSERT_TRUE(app_install_resources(&own));

  EXPECT_EQ(string_resource(STR_OK), "Later");
  EXPECT_EQ(string_resource(STR_CANCEL), "Stop");
  // In neither table, so the lookup falls through to the standard string; the same holds for the
  // ask dialog below.
  EXPECT_EQ(string_resource(STR_SYSTEM_ERROR), "System Error");
  EXPECT_EQ(resource(RT_DIALOG, RID_ABOUT_DLG), std::vector<uint8_t>(kOwnDialog, kOwnDialog + 3));
  EXPECT_FALSE(resource(RT_DIALOG, RID_ASK_DLG).empty());

  app_remove_resources();
  // One removal undoes both installations: neither "Later" nor the standard text is left.
  EXPECT_TRUE(string_resource(STR_OK).empty());
}

// ---- Dialog templates ----------------------------------------------------------------------------

struct DialogItem {
  uint16_t children;
  uint16_t class_index;
  uint32_t style;
  // Signed in the template, though Reader delivers unsigned values; hence the casts where they are
  // filled in.
  int16_t x, y, cx, cy;
  uint16_t id;
  // An offset from the start of the template, or 0 where the item has no data.
  uint16_t control_data;
  std::string text;
  bool visible() const { return style & WS_VISIBLE; }
};

// Walks a template byte by byte: the header, every item, and a data area that the items' texts and
// the dialog's frame flags cover exactly. The items, the dialog's first; empty after a failure.
std::vector<DialogItem> walk_dialog(Bytes bytes) {
  Reader r{bytes};
  std::vector<DialogItem> items;
  // The size field has to cover the whole resource, so no stray bytes can follow the template.
  EXPECT_EQ(r.u16(0), bytes.size()) << "cbTemplate";
  EXPECT_EQ(r.u16(2), 0) << "type";
  EXPECT_EQ(r.u16(6), PM_DLGTEMPLATE_HEADER_SIZE) << "offadlgti";
  EXPECT_EQ(r.u16(8), 1) << "fsTemplateStatus";
  // The dialog itself is the first item and holds the number of its children, so three controls
  // make four items.
  const size_t count = 1 + r.u16(PM_DLGTEMPLATE_HEADER_SIZE + 2);
  const size_t data_at = PM_DLGTEMPLATE_HEADER_SIZE + count * PM_DLGTITEM_SIZE;
  // Checked before any item is read, so a wrong count cannot send the loop past the template.
  if (!r.ok || data_at > bytes.size()) {
    ADD_FAILURE() << "items pass the end";
    return {};
  }
  // Counts for each byte how often it is claimed. In the data area the count must end at 1: 0 is a
  // gap, 2 is a byte that two owners share.
  std::vector<int> cover(bytes.size(), 0);
  const auto claim = [&](size_t offset, size_t n) {
    EXPECT_GE(offset, data_at) << "data inside the items";
    EXPECT_LE(offset + n, bytes.size()) << "data past the end";
    // Also stops at the end of the template, so a bad offset is reported above without writing
    // outside cover.
    for (size_t i = offset; i < offset + n && i < bytes.size(); ++i) ++cover[i];
  };
  for (size_t i = 0; i < count; ++i) {
    const size_t at = PM_DLGTEMPLATE_HEADER_SIZE + i * PM_DLGTITEM_SIZE;
    DialogItem item{r.u16(at + 2),
                    r.u16(at + 6),
                    r.u32(at + 12),
                    static_cast<int16_t>(r.u16(at + 16)),
                    static_cast<int16_t>(r.u16(at + 18)),
                    static_cast<int16_t>(r.u16(at + 20)),
                    static_cast<int16_t>(r.u16(at + 22)),
                    r.u16(at + 24),
                    r.u16(at + 28),
                    {}};
    EXPECT_EQ(r.u16(at), 0) << "fsItemStatus";
    EXPECT_EQ(r.u16(at + 4), 0) << "a built-in class";
    EXPECT_EQ(r.u16(at + 26), 0) << "no presentation parameters";
    // The length includes the NUL: "Help" has 5, and an item without text still has 1.
    const size_t length = r.u16(at + 8);
    const size_t text_at = r.u16(at + 10);
    EXPECT_GE(length, 1u);
    claim(text_at, length);
    if (length >= 1 && text_at + length <= bytes.size()) {
      const char* text = reinterpret_cast<const char*>(bytes.data() + text_at);
      EXPECT_EQ(std::strlen(text), length - 1) << "the text ends at its NUL";
      item.text = text;
    }
    // The tree is flat: the frame owns every other item, and those have neither children nor data.
    // Only the frame claims four bytes more than its text, for its creation flags.
    if (i == 0) {
      EXPECT_EQ(item.class_index, PM_CLASS_INDEX(WC_FRAME));
      EXPECT_EQ(item.children, count - 1);
      claim(item.control_data, 4);
      EXPECT_EQ(r.u32(item.control_data), FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER);
    } else {
      EXPECT_EQ(item.children, 0);
      EXPECT_EQ(item.control_data, 0);
    }
    items.push_back(item);
  }
  // Starts behind the items, as claim accepts nothing before that point.
  for (size_t i = data_at; i < bytes.size(); ++i) EXPECT_EQ(cover[i], 1) << "data byte " << i;
  if (!r.ok) ADD_FAILURE() << "a read passed the end";
  return items;
}

// Starts at 1 to skip the dialog itself, whose id could equal a control's. The result points into
// the vector and lasts only as long as it does.
const DialogItem* control(const std::vector<DialogItem>& items, uint16_t id) {
  for (size_t i = 1; i < items.size(); ++i) {
    if (items[i].id == id) return &items[i];
  }
  return nullptr;
}

// Edges that merely touch do not count: a control from 0 to 10 and one starting at 10 fail the
// test 10 < 10.
bool overlap(const DialogItem& a, const DialogItem& b) {
  return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

struct NamedControl {
  uint16_t id;
  // PM's class names are small numbers in pointer form, not readable text, so they are compared
  // through PM_CLASS_INDEX and the messages print the id instead.
  PCSZ cls;
  bool visible;
};

// The list names the controls that must be there; a template may hold others besides, and the
// layout checks cover those too.
struct DialogCase {
  ULONG id;
  std::vector<NamedControl> controls;
};

TEST_F(StandardResources, DialogsAreWholeTemplatesWithTheControlsTheLibraryAddresses) {
  using namespace dialog_control;
  const DialogCase cases[] = {
      {RID_ABOUT_DLG, {{kOk, WC_BUTTON, true}}},
      {RID_ASK_DLG,
       {{kOk, WC_BUTTON, true},
        {kSecondButton, WC_BUTTON, true},
        {kCancel, WC_BUTTON, true},
        {kMessage, WC_STATIC, true},
        {kIcon, WC_STATIC, true},
        {kHelp, WC_BUTTON, false},
        {kMeasure, WC_MLE, false}}},
      {RID_PRINT_PROGRESS_DLG,
       {{kCancel, WC_BUTTON, true}, {kDocumentTitle, WC_STATIC, true}, {kMessage, WC_STATIC, true}}},
      {RID_STRING_PROMPT_DLG,
       {{kOk, WC_BUTTON, true},
        {kCancel, WC_BUTTON, true},
        {kMessage, WC_STATIC, true},
        {kIcon, WC_STATIC, true},
        {kHelp, WC_BUTTON, false},
        {kAnswer, WC_ENTRYFIELD, true},
        {kMeasure, WC_MLE, false}}},
      {RID_PAGE_SETUP_DLG,
       {{kOk, WC_BUTTON, true},
        {kCancel, WC_BUTTON, true},
        {kJobProperties, WC_BUTTON, true},
        {kQueueList, WC_LISTBOX, true}}},
  };
  // In dialog units, like the template's own coordinates. In a dialog 200 wide, a control's right
  // edge may reach 192.
  constexpr int kMargin = 8;
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.id);
    const std::vector<uint8_t> bytes = resource(RT_DIALOG, c.id);
    const std::vector<DialogItem> items = walk_dialog(bytes);
    // walk_dialog reports its own failures; this stops the case before items[0] is used.
    ASSERT_FALSE(items.empty());
    for (const NamedControl& n : c.controls) {
      const DialogItem* item = control(items, n.id);
      ASSERT_TRUE(item) << "control " << n.id;
      EXPECT_EQ(item->class_index, PM_CLASS_INDEX(n.cls)) << "control " << n.id;
      EXPECT_EQ(item->visible(), n.visible) << "control " << n.id;
    }
    std::set<uint16_t> ids;
    // insert says false for an id already seen. Of two controls with one id, a lookup would find
    // only the first.
    for (size_t i = 1; i < items.size(); ++i) EXPECT_TRUE(ids.insert(items[i].id).second) << items[i].id;
    // Calm: every visible control keeps the margin and none overlaps another.
    const DialogItem& dialog = items[0];
    for (size_t i = 1; i < items.size(); ++i) {
      const DialogItem& a = items[i];
      // Hidden controls may lie anywhere, even over visible ones.
      if (!a.visible()) continue;
      EXPECT_GE(a.x, kMargin) << a.id;
      EXPECT_GE(a.y, kMargin) << a.id;
      EXPECT_LE(a.x + a.cx, dialog.cx - kMargin) << a.id;
      EXPECT_LE(a.y + a.cy, dialog.cy - kMargin) << a.id;
      // Starts behind i, so each pair is compared once and no control with itself.
      for (size_t j = i + 1; j < items.size(); ++j) {
        if (items[j].visible()) {
          EXPECT_FALSE(overlap(a, items[j])) << a.id << " and " << items[j].id;
        }
      }
    }
    // The measuring edit wraps the message as the message's own control does.
    if (const DialogItem* measure = control(items, kMeasure)) {
      // The message can be used unchecked here: both dialogs that list kMeasure also list
      // kMessage, which was asserted above.
      EXPECT_EQ(measure->cx, control(items, kMessage)->cx);
    }
  }
}

// ---- Bitmaps and pointers ------------------------------------------------------------------------

struct BitmapInfo {
  uint32_t cx, cy;
  // Bits per pixel.
  unsigned bits;
  size_t table_at;  // the colour table
  size_t rows_at;
  size_t end;  // 0 after a failure
};

// A bitmap resource's header at offset: cbFix 64, one plane, no compression, the colour table at
// byte 64, rows that fill cbImage and end inside the bytes.
BitmapInfo walk_bitmap(Bytes bytes, size_t offset) {
  Reader r{bytes};
  BitmapInfo info{r.u32(offset + 4), r.u32(offset + 8), r.u16(offset + 14), 0, 0, 0};
  EXPECT_EQ(r.u32(offset), 64u) << "cbFix";
  EXPECT_EQ(r.u16(offset + 12), 1) << "planes";
  EXPECT_EQ(r.u32(offset + 16), 0u) << "compression";
  EXPECT_TRUE(info.bits == 1 || info.bits == 4 || info.bits == 8 || info.bits == 24) << info.bits;
  EXPECT_GT(info.cx, 0u);
  EXPECT_GT(info.cy, 0u);
  // One bit needs 2 entries, four need 16 and eight need 256. At 24 bits the pixels hold the
  // colour themselves, so there is no table.
  const size_t colours = info.bits == 24 ? 0 : size_t{1} << info.bits;
  info.table_at = offset + PM_BITMAP_TABLE_OFFSET;
  info.rows_at = info.table_at + colours * sizeof(RGB2);
  // PM pads each row to four bytes, so 8 by 8 pixels at one bit take 4 * 8 = 32 bytes, not 8.
  const size_t image = PM_BITMAP_ROW_SIZE(info.cx, info.bits) * info.cy;
  EXPECT_EQ(r.u32(offset + 20), image) << "cbImage";
  // end stays 0 unless every read and all the rows fit, which callers use as the sign of failure.
  if (r.ok && info.rows_at + image <= bytes.size()) info.end = info.rows_at + image;
  return info;
}

// For 1, 4 and 8 bits only, where a pixel lies within one byte. The leftmost pixel has the highest
// bits: at one bit, x 10 is in byte 1 and is shifted down by 8 - 1 - 2 = 5. Rows are stored from
// the bottom up.
unsigned pixel(Bytes bytes, const BitmapInfo& b, uint32_t x, uint32_t y_from_bottom) {
  const uint8_t byte = bytes[b.rows_at + y_from_bottom * PM_BITMAP_ROW_SIZE(b.cx, b.bits) + x * b.bits / 8];
  return (byte >> (8 - b.bits - x * b.bits % 8)) & ((1u << b.bits) - 1);
}

TEST_F(StandardResources, BrushPatternsAreDistinctEightByEightPatterns) {
  std::vector<std::vector<uint8_t>> patterns;
  for (ULONG id : {RID_BRUSH_BITMAP1, RID_BRUSH_BITMAP2}) {
    SCOPED_TRACE(id);
    const std::vector<uint8_t> bytes = resource(RT_BITMAP, id);
    const BitmapInfo b = walk_bitmap(bytes, 0);
    ASSERT_EQ(b.end, bytes.size());
    EXPECT_EQ(b.cx, 8u);
    EXPECT_EQ(b.cy, 8u);
    EXPECT_EQ(b.bits, 1u);
    // The number of set bits among the 64 pixels.
    int ink = 0;
    for (uint32_t y = 0; y < 8; ++y)
      for (uint32_t x = 0; x < 8; ++x) ink += pixel(bytes, b, x, y);
    EXPECT_GT(ink, 0) << "a pattern, not a ground";
    EXPECT_LT(ink, 64) << "a pattern, not a fill";
    // Keeps only the rows, so two equal patterns with different colour tables would still count as
    // equal.
    patterns.emplace_back(bytes.begin() + static_cast<long>(b.rows_at), bytes.end());
  }
  EXPECT_NE(patterns[0], patterns[1]);
}

TEST_F(StandardResources, PointersHoldAnImageAndAMaskWithAnOpaqueHotSpot) {
  // The casts give the list a single element type, which the loop needs to deduce it.
  for (ULONG id : {ULONG{CURSOR_CROSS}, ULONG{CURSOR_PLUS}, ULONG{RID_APP_FRAME}}) {
    SCOPED_TRACE(id);
    const std::vector<uint8_t> bytes = resource(RT_POINTER, id);
    Reader r{bytes};
    // Two 32-bit values before the first bitmap, whose header therefore starts at byte 8.
    const uint32_t hot_x = r.u32(0);
    const uint32_t hot_y = r.u32(4);
    const BitmapInfo image = walk_bitmap(bytes, 8);
    // The mask starts where the image ends. After a failure that would be 0, and the hot spot
    // would be read as a bitmap header.
    ASSERT_NE(image.end, 0u);
    const BitmapInfo mask = walk_bitmap(bytes, image.end);
    ASSERT_EQ(mask.end, bytes.size());
    EXPECT_EQ(mask.bits, 1u);
    EXPECT_EQ(mask.cx, image.cx);
    EXPECT_EQ(mask.cy, image.cy);
    EXPECT_EQ(image.cx, 32u);
    EXPECT_EQ(image.cy, 32u);
    // Asserted because the coordinates go straight into pixel, which does no checking of its own.
    ASSERT_LT(hot_x, image.cx);
    ASSERT_LT(hot_y, image.cy);
    // In the mask 0 is opaque and 1 lets the screen show through. The hot spot's y counts from the
    // bottom, just as pixel expects it.
    EXPECT_EQ(pixel(bytes, mask, hot_x, hot_y), 0u) << "the hot spot shows";
    int clear = 0;
    for (uint32_t y = 0; y < mask.cy; ++y)
      for (uint32_t x = 0; x < mask.cx; ++x) clear += pixel(bytes, mask, x, y);
    EXPECT_GT(clear, 0);
    // With the check above this demands a shape: of the 1024 mask pixels, some are clear and some
    // are not.
    EXPECT_LT(clear, static_cast<int>(mask.cx * mask.cy));
  }
}

// ---- Menu bar and accelerators -------------------------------------------------------------------

struct MenuEntry {
  uint16_t style;
  uint16_t id;
  std::string text;
  // 0 for the entries of the bar itself, and one more for each template nested inside.
  int depth;
};

// Walks a menu template and the templates nested in it; the end of the template, 0 after a failure.
size_t walk_menu(Bytes bytes, size_t offset, int depth, std::vector<MenuEntry>* out) {
  Reader r{bytes};
  const size_t size = r.u32(offset);
  EXPECT_EQ(r.u16(offset + 4), PM_MENU_TEMPLATE_VERSION);
  EXPECT_EQ(r.u16(offset + 8), PM_MENU_TEMPLATE_FORM);
  const size_t count = r.u16(offset + 10);
  size_t at = offset + 12;
  // r.ok ends the loop at the first read past the end, however large the count claims to be.
  for (size_t i = 0; i < count && r.ok; ++i) {
    MenuEntry e{r.u16(at), r.u16(at + 4), {}, depth};
    at += 6;
    // Text follows the fixed six bytes only for these styles; a separator has none.
    if (e.style & MIS_TEXT || e.style == 0) {
      const auto* text = reinterpret_cast<const char*>(bytes.data() + std::min(at, bytes.size()));
      const size_t length = strnlen(text, bytes.size() - std::min(at, bytes.size()));
      // No NUL before the end of the resource. The comma makes the statement return 0 after
      // reporting.
      if (at + length >= bytes.size()) return ADD_FAILURE() << "text passes the end", 0;
      e.text.assign(text, length);
      // Skips the text and its NUL, rounded up to an even offset: "Cut" takes 4 bytes and "Copy"
      // takes 6.
      at += (length + 2) / 2 * 2;
    }
    // Added before going deeper, so a submenu's own entry comes ahead of its contents.
    out->push_back(e);
    if (e.style & MIS_SUBMENU) {
      // The nested template lies directly behind its item, and the walk goes on where it ends. 0
      // is free to mean failure, because a real end lies at least 12 bytes in.
      at = walk_menu(bytes, at, depth + 1, out);
      if (!at) return 0;
    }
  }
  // The size field covers the nested templates as well, so it must equal the whole distance
  // walked.
  if (!r.ok || at - offset != size)
    return ADD_FAILURE() << "template size " << size << " holds " << at - offset, 0;
  return at;
}

TEST_F(StandardResources, MenuBarHoldsEditFontAndHelpCommands) {
  const std::vector<uint8_t> bytes = resource(RT_MENU, RID_STANDARD_MENU_BAR);
  std::vector<MenuEntry> entries;
  ASSERT_EQ(walk_menu(bytes, 0, 0, &entries), bytes.size());
  std::vector<std::string> bar;
  std::set<uint16_t> tags;
  for (const MenuEntry& e : entries) {
    if (e.depth == 0) bar.push_back(e.text);
    // Separators stand for no command, so their ids need not differ.
    if (!(e.style & MIS_SEPARATOR)) {
      EXPECT_TRUE(tags.insert(e.id).second) << "tag " << e.id << " twice";
    }
  }
  EXPECT_EQ(bar, (std::vector<std::string>{"~Edit", "F~ont", "~Help"}));
  std::vector<uint16_t> wanted = {EDIT_CMD_CUT,   EDIT_CMD_COPY,   EDIT_CMD_PASTE,
                                  EDIT_CMD_CLEAR, FONT_CMD_DIALOG, HELP_ABOUT_CMD};
  // The font commands form one unbroken run of tags, and each must be in the menu.
  for (uint16_t tag = FONT_CMD_PLAIN; tag <= FONT_CMD_SIZE_LAST; ++tag) wanted.push_back(tag);
  for (uint16_t tag : wanted) EXPECT_TRUE(tags.count(tag)) << tag;
}

TEST_F(StandardResources, AcceleratorsGiveCommandsOfTheStandardMenuBar) {
  const std::vector<uint8_t> bytes = resource(RT_ACCELTABLE, RID_APP_FRAME);
  Reader r{bytes};
  const size_t count = r.u16(0);
  ASSERT_EQ(bytes.size(), PM_ACCELTABLE_SIZE(count));
  std::vector<MenuEntry> entries;
  const std::vector<uint8_t> menu = resource(RT_MENU, RID_STANDARD_MENU_BAR);
  // The result is not needed: a broken template is reported inside the walk.
  walk_menu(menu, 0, 0, &entries);
  for (size_t i = 0; i < count; ++i) {
    // The entries begin after a 4-byte header, and the command is the third 16-bit field of each.
    // With ACCEL at 6 bytes, entry 2 has its command at 4 + 12 + 4 = 20.
    const uint16_t command = r.u16(4 + i * sizeof(ACCEL) + 4);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const MenuEntry& e) {
      return e.id == command;
    })) << command;
  }
}

// ---- The resource file ---------------------------------------------------------------------------

TEST_F(StandardResources, ResourceFileIsTheWritersEmptyFileAndOpensEmpty) {
  ResourceBlocks blocks;
  // The writer has been given nothing, so this is the empty file built afresh, to compare with the
  // one stored among the standard resources. A change in the writer's format shows up here.
  ASSERT_TRUE(ResourceWriter().build_blocks(kStandardFirstBlock, kStandardBlockSize, &blocks));
  ASSERT_EQ(blocks.table.size(), kStandardResourceFile.size());
  for (size_t i = 0; i < blocks.table.size(); ++i) {
    const PM_RESOURCE& w = blocks.table[i];
    // Looked up by the writer's own type and id, so the order of the stored table does not matter.
    const std::vector<uint8_t> installed = resource(w.type, w.id);
    const auto* expected = static_cast<const uint8_t*>(w.data);
    EXPECT_EQ(installed, std::vector<uint8_t>(expected, expected + w.size)) << w.id;
  }

  ASSERT_TRUE(resfile_open());
  EXPECT_EQ(resfile_get_version(), kResfileVersion);
  EXPECT_EQ(resfile_get_entry_count(), 0);
  // The lookup in an empty file answers null.
  EXPECT_EQ(resfile_find_entry(RES_TYPE_MENU, 1), nullptr);
  // Closed before TearDown takes away the resources it was opened from.
  resfile_close();
}

TEST_F(StandardResources, ApplicationsResourceFileReplacesTheEmptyOne) {
  // The item with id 0 and no text ends the list, since add_menu is given no count.
  static const MENU_ITEM kMenu[] = {{1, const_cast<char*>("Open"), 0, MENU_ITEM_ENABLED, nullptr, 0, 0},
                                    {0, nullptr, 0, 0, nullptr, 0, 0}};
  ResourceWriter writer;
  ASSERT_TRUE(writer.add_menu(7, kMenu));
  ResourceBlocks blocks;
  // The blocks start at the same id as the standard file's, which is how these come to lie over
  // it. The block size is free to choose.
  ASSERT_TRUE(writer.build_blocks(kStandardFirstBlock, 16, &blocks));
  std::vector<ZEM_RESOURCE> table;
  // Copies the descriptions but not the bytes, which stay with blocks; it has to live while the
  // file is being read.
  for (const PM_RESOURCE& b : blocks.table) table.push_back({b.type, b.id, b.data, b.size});
  const ZEM_RESOURCES own{table.data(), static_cast<uint32_t>(table.size()), nullptr};
  ASSERT_TRUE(app_install_resources(&own));

  ASSERT_TRUE(resfile_open());
  // One entry where the standard file has none: the application's file has taken its place.
  EXPECT_EQ(resfile_get_entry_count(), 1);
  EXPECT_NE(resfile_find_entry(RES_TYPE_MENU, 7), nullptr);
  resfile_close();
}

}  // namespace
}  // namespace zem
