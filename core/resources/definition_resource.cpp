// Window and dialog definitions and the extension texts of their items, from the binary resource file.
#include <cstddef>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/resources/loaders.h"
#include "core/resources/resource_file.h"
#include "zem/font.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vfrlin"};
constexpr Report kDataMissing = kUnit.error(kResourceNotFound, 1170);
constexpr Report kDefinitionMissing = kUnit.error(kResourceNotFound, 1256);
constexpr Report kNoDefinitionMemory = kUnit.error(kNoHeapMemory, 1267);

// One item as the file holds it, in the shape of version 4.
struct DefItem {
  uint16_t code;
  uint16_t id;
  uint16_t x;
  uint16_t y;
  uint16_t width;
  uint16_t height;
  uint16_t menu_or_icon;
  uint32_t flags;
  uint16_t flags16;  // version 3
  uint16_t units;
  uint16_t font_id;  // version 4
  char* title;
};

constexpr RESFILE_LAYOUT kItemLayoutV4[] = {
    {kOpU16, offsetof(DefItem, code)},
    {kOpU16, offsetof(DefItem, id)},
    {kOpU16, offsetof(DefItem, x)},
    {kOpU16, offsetof(DefItem, y)},
    {kOpU16, offsetof(DefItem, width)},
    {kOpU16, offsetof(DefItem, height)},
    {kOpU16, offsetof(DefItem, menu_or_icon)},
    {kOpU32, offsetof(DefItem, flags)},
    {kOpU16, offsetof(DefItem, units)},
    {kOpU16, offsetof(DefItem, font_id)},
    {kOpString, offsetof(DefItem, title)},
    {kOpSkipExtensions, 0},
    {kOpEnd, 0},
};

constexpr RESFILE_LAYOUT kItemLayoutV3[] = {
    {kOpU16, offsetof(DefItem, code)},
    {kOpU16, offsetof(DefItem, id)},
    {kOpU16, offsetof(DefItem, x)},
    {kOpU16, offsetof(DefItem, y)},
    {kOpU16, offsetof(DefItem, width)},
    {kOpU16, offsetof(DefItem, height)},
    {kOpU16, offsetof(DefItem, menu_or_icon)},
    {kOpU16, offsetof(DefItem, flags16)},
    {kOpU16, offsetof(DefItem, units)},
    {kOpString, offsetof(DefItem, title)},
    {kOpSkipExtensions, 0},
    {kOpEnd, 0},
};

struct TeBlock {
  uint32_t attributes;
  uint16_t family;  // version 3 from here to size
  uint16_t style;
  uint16_t size;
  uint16_t attributes16;
  uint16_t margin;
  uint16_t limit;
};

constexpr RESFILE_LAYOUT kTeLayoutV4[] = {
    {kOpU32, offsetof(TeBlock, attributes)},
    {kOpU16, offsetof(TeBlock, margin)},
    {kOpU16, offsetof(TeBlock, limit)},
    {kOpEnd, 0},
};

constexpr RESFILE_LAYOUT kTeLayoutV3[] = {
    {kOpU16, offsetof(TeBlock, family)},
    {kOpU16, offsetof(TeBlock, style)},
    {kOpU16, offsetof(TeBlock, size)},
    {kOpU16, offsetof(TeBlock, attributes16)},
    {kOpU16, offsetof(TeBlock, margin)},
    {kOpU16, offsetof(TeBlock, limit)},
    {kOpEnd, 0},
};

// The code, the id and nothing else of an item, for the search of extension texts.
constexpr RESFILE_LAYOUT kKeyLayoutV4[] = {
    {kOpU16, offsetof(DefItem, code)},
    {kOpU16, offsetof(DefItem, id)},
    {kOpSkip, 18},
    {kOpSkipString, 0},
    {kOpEnd, 0},
};
constexpr RESFILE_LAYOUT kKeyLayoutV3[] = {
    {kOpU16, offsetof(DefItem, code)},
    {kOpU16, offsetof(DefItem, id)},
    {kOpSkip, 14},
    {kOpSkipString, 0},
    {kOpEnd, 0},
};

// The fewest bytes an item takes: its fixed part, an empty title and an empty extension list.
int64_t min_item_bytes(bool v3) { return static_cast<int64_t>(v3 ? kDefItemBytesV3 : kDefItemBytesV4) + 4; }

// The bytes that follow an item's extension list.
uint32_t block_bytes(uint16_t code, bool v3) {
  if (code == kCodeTextEdit) return v3 ? kTeBlockBytesV3 : kTeBlockBytesV4;
  if (code == kCode19) return kCode19Bytes;
  return 0;
}

bool is_window(int32_t wtype) {
  return wtype == W_DOC || wtype == W_PLAIN || wtype == W_DBL || wtype == W_NO_BORDER;
}

// A version-3 text edit names its font by family, style and size.
bool make_v3_font(const TeBlock& block, ZEM_FONT** font) {
  *font = zemv_font_create();
  if (!*font) return fail(kNoDefinitionMemory);
  zemv_font_set_family(*font, resfile_family_name(block.family));
  zemv_font_set_style(*font, resfile_map_v3_font_style(block.style));
  zemv_font_set_size(*font, block.size);
  return true;
}

// Fills one item from its record and the block after it; false when the block is cut short, a value
// lies outside the format, or memory runs out.
bool fill_item(RESREAD_STREAM* s, bool v3, const DefItem& raw, WIN_DEF* item) {
  item->title = raw.title;
  const int32_t units = resfile_map_units(raw.units);
  if (units < 0) return false;
  item->wtype = resfile_map_item_code(raw.code);
  item->units = units;
  item->rect.left = static_cast<int16_t>(raw.x);
  item->rect.top = static_cast<int16_t>(raw.y);
  item->rect.right = static_cast<int16_t>(raw.x + raw.width);
  item->rect.bottom = static_cast<int16_t>(raw.y + raw.height);
  const uint32_t flags = v3 ? raw.flags16 : raw.flags;
  if (is_window(item->wtype)) {
    item->u.win.flags = resfile_map_win_flags(flags);
    item->u.win.menu_p = nullptr;
    item->u.win.menu_rid = static_cast<int16_t>(raw.menu_or_icon);
    return true;
  }
  if (item->wtype == WD_MODAL || item->wtype == WD_MODELESS) {
    item->u.dlg.flags = resfile_map_dlg_flags(flags);
    return true;
  }
  if (item->wtype == WO_TE) {
    TeBlock block{};
    if (!resfile_read_record(s, &block, v3 ? kTeLayoutV3 : kTeLayoutV4)) return false;
    if (v3) {
      if (!resfile_family_name(block.family) || !make_v3_font(block, &item->u.te.font)) return false;
      block.attributes = block.attributes16;
    }
    item->u.te.attrib = resfile_map_tx_attr(block.attributes);
    item->u.te.margin = static_cast<int16_t>(block.margin);
    item->u.te.limit = static_cast<int16_t>(block.limit);
    item->u.te.id = static_cast<int16_t>(raw.id);
    return true;
  }
  item->u.ctl.ctrl_id = static_cast<int16_t>(raw.id);
  item->u.ctl.flags = resfile_map_ctl_flags(flags);
  if (raw.code == kCode19) return resfile_skip(s, kCode19Bytes);
  if (item->wtype == WC_ICON || item->wtype == 25)
    item->u.ctl.icon_id = static_cast<int16_t>(raw.menu_or_icon);
  return true;
}

// An item of type W_NONE ends the array for everyone who reads it, so it and whatever follows are
// dropped; the text edits before it get their font resources.
void finish_definition(WIN_DEF* items, const uint16_t* font_ids, size_t count) {
  size_t end = 0;
  while (end < count && items[end].wtype != W_NONE) ++end;
  release_def_items(items + end, count - end);
  if (!font_ids) return;
  for (size_t i = 0; i < end; ++i) {
    if (items[i].wtype == WO_TE && font_ids[i] != 0) items[i].u.te.font = zemv_res_get_font(font_ids[i]);
  }
}

WIN_DEF* resfile_read_definition(int32_t type, int32_t id) {
  if (!resfile_seek(type, id)) return fail(kDefinitionMissing);
  RESREAD_STREAM* s = resfile_get_stream();
  const bool v3 = resfile_get_version() == kResfileOldVersion;
  uint16_t count;
  if (!resfile_read_u16(s, &count) || resfile_remaining(s) < count * min_item_bytes(v3)) return nullptr;
  Owned<WIN_DEF> items = allocate_zeroed<WIN_DEF>(size_t{count} + 1);
  // Version 4 names fonts by resource; they are loaded once the whole definition has been read, and the
  // ids wait here, never in the font field.
  Owned<uint16_t> font_ids = v3 ? Owned<uint16_t>() : allocate_zeroed<uint16_t>(count + size_t{1});
  if (!items || (!v3 && !font_ids)) return fail(kNoDefinitionMemory);
  for (size_t i = 0; i < count; ++i) {
    DefItem raw{};
    const bool ok = resfile_read_record(s, &raw, v3 ? kItemLayoutV3 : kItemLayoutV4);
    if (!ok || !fill_item(s, v3, raw, &items[i])) {
      if (!items[i].title) zemv_mem_free(raw.title);
      release_def_items(items.get(), i + 1);
      return nullptr;
    }
    if (!v3) font_ids[i] = raw.font_id;
  }
  finish_definition(items.get(), font_ids.get(), count);
  return items.release();
}

char* resfile_find_item_data(int32_t type, int32_t id, int32_t ctrl_id, int32_t tag) {
  if (!resfile_seek(type, id)) return fail(kDataMissing);
  RESREAD_STREAM* s = resfile_get_stream();
  const bool v3 = resfile_get_version() == kResfileOldVersion;
  uint16_t count;
  if (!resfile_read_u16(s, &count)) return nullptr;
  for (uint16_t i = 0; i < count; ++i) {
    DefItem raw{};
    if (!resfile_read_record(s, &raw, v3 ? kKeyLayoutV3 : kKeyLayoutV4)) return nullptr;
    if (ctrl_id == 0 || static_cast<uint16_t>(ctrl_id) == raw.id) {
      return resfile_find_extension(static_cast<uint16_t>(tag));
    }
    if (!resfile_skip_extensions(s) || !resfile_skip(s, block_bytes(raw.code, v3))) return nullptr;
  }
  return nullptr;
}

}  // namespace
}  // namespace zem

using namespace zem;

WIN_DEF* zemv_res_get_win_def(int32_t win_id) { return resfile_read_definition(RES_TYPE_WINDOW, win_id); }
WIN_DEF* zemv_res_get_dlg_def(int32_t dlg_id) { return resfile_read_definition(RES_TYPE_DIALOG, dlg_id); }

char* zemv_res_get_win_data(int32_t win_id, int32_t ctrl_id, int32_t tag) {
  return resfile_find_item_data(RES_TYPE_WINDOW, win_id, ctrl_id, tag);
}

char* zemv_res_get_dlg_data(int32_t dlg_id, int32_t ctrl_id, int32_t tag) {
  return resfile_find_item_data(RES_TYPE_DIALOG, dlg_id, ctrl_id, tag);
}
