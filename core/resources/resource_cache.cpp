// A first-in, first-out cache of loaded resources under a byte limit.
#include "core/resources/resource_cache.h"

#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/resources/resource_file.h"
#include "zem/mem.h"

namespace zem {

namespace {

constexpr Unit kUnit{"vfrlin"};
constexpr Report kNoEntryMemory = kUnit.error(kNoHeapMemory, 1402);

enum class Kind : uint8_t { kMenu, kDefinition, kTable, kText, kExtension };

// What an entry answers to: the kind, the resource's type and id, and for extension texts the item
// and the tag.
struct Key {
  Kind kind;
  int32_t type;
  int32_t id;
  int32_t item;
  int32_t tag;

  bool operator==(const Key&) const = default;
};

// A loaded resource and the bytes of its allocations.
struct Loaded {
  void* value;
  int32_t bytes;
};

}  // namespace

struct ResCacheEntry {
  ResCacheEntry* next;  // the next younger entry
  Key key;
  Loaded loaded;
};

namespace {

int32_t text_bytes(const char* text) { return text ? static_cast<int32_t>(std::strlen(text) + 1) : 0; }

int32_t menu_bytes(const MENU_ITEM* tree) {
  if (!tree) return 0;
  int64_t bytes = 0;
  const MENU_ITEM* item = tree;
  for (; item->tag != 0; ++item) bytes += text_bytes(item->text) + int64_t{menu_bytes(item->submenu)};
  bytes += static_cast<int64_t>(item - tree + 1) * static_cast<int64_t>(sizeof(MENU_ITEM));
  return bytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
}

int32_t definition_bytes(const WIN_DEF* def) {
  int64_t bytes = 0;
  const WIN_DEF* item = def;
  for (; item->wtype != W_NONE; ++item) bytes += text_bytes(item->title);
  bytes += static_cast<int64_t>(item - def + 1) * static_cast<int64_t>(sizeof(WIN_DEF));
  return bytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
}

int32_t table_bytes(const ResTable* table) {
  return static_cast<int32_t>(sizeof(ResTable) + static_cast<size_t>(table->count) * sizeof(ResTableRow));
}

void free_value(Kind kind, void* value) {
  switch (kind) {
    case Kind::kMenu:
      zemv_res_free_menu_tree(static_cast<MENU_ITEM*>(value));
      break;
    case Kind::kDefinition:
      zemv_res_free_win_def(static_cast<WIN_DEF*>(value));
      break;
    case Kind::kTable:
    case Kind::kText:
    case Kind::kExtension:
      zemv_mem_free(value);
      break;
  }
}

void drop_oldest(RESFILE_STATE* state) {
  ResCacheEntry* oldest = state->cache_head;
  state->cache_head = oldest->next;
  if (!state->cache_head) state->cache_tail = nullptr;
  state->cache_bytes -= oldest->loaded.bytes;
  free_value(oldest->key.kind, oldest->loaded.value);
  zemv_mem_free(oldest);
}

void* find(const RESFILE_STATE* state, const Key& key) {
  for (const ResCacheEntry* e = state->cache_head; e; e = e->next) {
    if (e->key == key) return e->loaded.value;
  }
  return nullptr;
}

// Makes room for loaded and keeps it as the youngest entry; NULL, the resource freed, when no entry
// can be had.
void* keep(RESFILE_STATE* state, const Key& key, Loaded loaded) {
  Owned<ResCacheEntry> entry = allocate_zeroed<ResCacheEntry>();
  if (!entry) {
    free_value(key.kind, loaded.value);
    return fail(kNoEntryMemory);
  }
  while (state->cache_head && int64_t{state->cache_bytes} + loaded.bytes > state->cache_limit) {
    drop_oldest(state);
  }
  entry->key = key;
  entry->loaded = loaded;
  ResCacheEntry* kept = entry.release();
  if (state->cache_tail) {
    state->cache_tail->next = kept;
  } else {
    state->cache_head = kept;
  }
  state->cache_tail = kept;
  state->cache_bytes += loaded.bytes;
  return loaded.value;
}

template <class Load>
void* cached(const Key& key, Load load) {
  RESFILE_STATE* state = resfile_state();
  if (void* hit = find(state, key)) return hit;
  const Loaded loaded = load();
  if (!loaded.value) return nullptr;
  return keep(state, key, loaded);
}

Loaded text_loaded(char* text) { return {text, text_bytes(text)}; }

const char* cached_text(int32_t type, int32_t id) {
  return static_cast<const char*>(
      cached({Kind::kText, type, id, 0, 0}, [&] { return text_loaded(resfile_load_string(type, id)); }));
}

WIN_DEF* cached_definition(int32_t type, int32_t id) {
  return static_cast<WIN_DEF*>(cached({Kind::kDefinition, type, id, 0, 0}, [&] {
    WIN_DEF* def = type == RES_TYPE_WINDOW ? zemv_res_get_win_def(id) : zemv_res_get_dlg_def(id);
    return Loaded{def, def ? definition_bytes(def) : 0};
  }));
}

const char* cached_item_data(int32_t type, int32_t id, int32_t ctrl_id, int32_t tag) {
  return static_cast<const char*>(cached({Kind::kExtension, type, id, ctrl_id, tag}, [&] {
    return text_loaded(type == RES_TYPE_WINDOW ? zemv_res_get_win_data(id, ctrl_id, tag)
                                               : zemv_res_get_dlg_data(id, ctrl_id, tag));
  }));
}

}  // namespace

MENU_ITEM* res_cache_get_menu(int32_t menu_id) {
  return static_cast<MENU_ITEM*>(cached({Kind::kMenu, RES_TYPE_MENU, menu_id, 0, 0}, [&] {
    MENU_ITEM* tree = zemv_res_get_menu(menu_id);
    return Loaded{tree, menu_bytes(tree)};
  }));
}

WIN_DEF* res_cache_get_win_def(int32_t win_id) { return cached_definition(RES_TYPE_WINDOW, win_id); }
WIN_DEF* res_cache_get_dlg_def(int32_t dlg_id) { return cached_definition(RES_TYPE_DIALOG, dlg_id); }

ResTable* res_cache_get_table(int32_t table_id) {
  return static_cast<ResTable*>(cached({Kind::kTable, RES_TYPE_TABLE, table_id, 0, 0}, [&] {
    ResTable* table = resfile_load_table(table_id);
    return Loaded{table, table ? table_bytes(table) : 0};
  }));
}

const char* res_cache_get_string(int32_t string_id) { return cached_text(RES_TYPE_STRING, string_id); }
const char* res_cache_get_quiet_string(int32_t string_id) {
  return cached_text(RES_TYPE_STRING_QUIET, string_id);
}

const char* res_cache_get_menu_data(int32_t menu_id, int32_t item_tag, int32_t data_tag) {
  return static_cast<const char*>(cached({Kind::kExtension, RES_TYPE_MENU, menu_id, item_tag, data_tag}, [&] {
    return text_loaded(zemv_res_get_menu_data(menu_id, item_tag, data_tag));
  }));
}

const char* res_cache_get_win_data(int32_t win_id, int32_t ctrl_id, int32_t tag) {
  return cached_item_data(RES_TYPE_WINDOW, win_id, ctrl_id, tag);
}

const char* res_cache_get_dlg_data(int32_t dlg_id, int32_t ctrl_id, int32_t tag) {
  return cached_item_data(RES_TYPE_DIALOG, dlg_id, ctrl_id, tag);
}

const char* res_cache_get_image_data(int32_t image_id, int32_t tag) {
  return static_cast<const char*>(cached({Kind::kExtension, RES_TYPE_IMAGE, image_id, 0, tag}, [&] {
    return text_loaded(zemv_res_get_image_data(image_id, tag));
  }));
}

void res_cache_empty() {
  RESFILE_STATE* state = resfile_state();
  while (state->cache_head) drop_oldest(state);
  state->cache_bytes = 0;
}

}  // namespace zem
