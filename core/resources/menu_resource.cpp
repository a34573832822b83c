// Menu trees and the extension texts of menu items, from the binary resource file.
#include <cstddef>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/resources/loaders.h"
#include "core/resources/resource_file.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vfrlin"};
constexpr Report kMenuMissing = kUnit.error(kResourceNotFound, 1149);
constexpr Report kMenuDataMissing = kUnit.error(kResourceNotFound, 1064);
constexpr Report kNoMenuMemory = kUnit.error(kNoHeapMemory, 1098);

// The fewest bytes an entry takes: tag, mnemonic, flags, an empty text and an empty extension list.
constexpr int64_t kMinEntryBytes = 10;

struct MenuEntry {
  uint16_t tag;
  uint16_t mnemonic;
  uint16_t flags;
  char* text;
};

constexpr RESFILE_LAYOUT kEntryLayout[] = {
    {kOpU16, offsetof(MenuEntry, tag)},
    {kOpU16, offsetof(MenuEntry, mnemonic)},
    {kOpU16, offsetof(MenuEntry, flags)},
    {kOpString, offsetof(MenuEntry, text)},
    {kOpSkipExtensions, 0},
    {kOpEnd, 0},
};

constexpr RESFILE_LAYOUT kSearchLayout[] = {
    {kOpU16, offsetof(MenuEntry, tag)},
    {kOpSkip, 2},
    {kOpU16, offsetof(MenuEntry, flags)},
    {kOpSkipString, 0},
    {kOpEnd, 0},
};

uint16_t state_of(uint16_t flags) {
  uint16_t state = 0;
  if (!(flags & kMenuDisabled)) state |= MENU_ITEM_ENABLED;
  if (flags & kMenuCheckable) state |= MENU_ITEM_CHECKABLE;
  if (flags & kMenuChecked) state |= MENU_ITEM_CHECKED;
  if (flags & kMenuSeparator) state |= MENU_ITEM_SEPARATOR;
  return state;
}

// An item of tag 0 ends the array for everyone who reads it, so it and whatever follows are dropped.
void end_at_first_tag0(MENU_ITEM* items, size_t count) {
  size_t end = 0;
  while (end < count && items[end].tag != 0) ++end;
  release_menu_items(items + end, count - end);
}

// Reads one menu level and, through its items, the levels below it; NULL when it is cut short, nests
// deeper than kMaxMenuDepth or memory runs out.
MENU_ITEM* resfile_read_menu(RESREAD_STREAM* s, int depth) {
  uint16_t count;
  if (!resfile_read_u16(s, &count) || resfile_remaining(s) < count * kMinEntryBytes) return nullptr;
  Owned<MENU_ITEM> items = allocate_zeroed<MENU_ITEM>(size_t{count} + 1);
  if (!items) return fail(kNoMenuMemory);
  for (size_t i = 0; i < count; ++i) {
    MenuEntry entry{};
    const bool ok = resfile_read_record(s, &entry, kEntryLayout);
    MENU_ITEM& item = items[i];
    item.tag = static_cast<int16_t>(entry.tag);
    item.text = entry.text;
    item.mnemonic = static_cast<int16_t>(entry.mnemonic);
    item.state = state_of(entry.flags);
    if (ok && (entry.flags & kMenuSubmenu)) {
      item.submenu = depth < kMaxMenuDepth ? resfile_read_menu(s, depth + 1) : nullptr;
    }
    if (!ok || ((entry.flags & kMenuSubmenu) && !item.submenu)) {
      release_menu_items(items.get(), i + 1);
      return nullptr;
    }
  }
  end_at_first_tag0(items.get(), count);
  return items.release();
}

enum class Search { kFound, kNotFound, kFailed };

// Looks for the item tagged item_tag in the menu level at the position and in its submenus.
Search resfile_find_menu_item_data(RESREAD_STREAM* s, uint16_t item_tag, uint16_t data_tag, int depth,
                                   char** out) {
  uint16_t count;
  if (!resfile_read_u16(s, &count)) return Search::kFailed;
  for (uint16_t i = 0; i < count; ++i) {
    MenuEntry entry{};
    if (!resfile_read_record(s, &entry, kSearchLayout)) return Search::kFailed;
    if (entry.tag == item_tag) {
      *out = resfile_find_extension(data_tag);
      return Search::kFound;
    }
    if (!resfile_skip_extensions(s)) return Search::kFailed;
    if (entry.flags & kMenuSubmenu) {
      if (depth >= kMaxMenuDepth) return Search::kFailed;
      const Search below = resfile_find_menu_item_data(s, item_tag, data_tag, depth + 1, out);
      if (below != Search::kNotFound) return below;
    }
  }
  return Search::kNotFound;
}

}  // namespace
}  // namespace zem

using namespace zem;

MENU_ITEM* zemv_res_get_menu(int32_t menu_id) {
  if (!resfile_seek(RES_TYPE_MENU, menu_id)) return fail(kMenuMissing);
  return resfile_read_menu(resfile_get_stream(), 1);
}

char* zemv_res_get_menu_data(int32_t menu_id, int32_t item_tag, int32_t data_tag) {
  if (!resfile_seek(RES_TYPE_MENU, menu_id)) return fail(kMenuDataMissing);
  char* text = nullptr;
  resfile_find_menu_item_data(resfile_get_stream(), static_cast<uint16_t>(item_tag),
                              static_cast<uint16_t>(data_tag), 1, &text);
  return text;
}
