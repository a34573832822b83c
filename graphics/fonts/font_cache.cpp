// The font cache, the font-map table and the font mode: the process-wide state of the fonts. The cache
// and the table live in one static and are read and changed under its lock only.
#include <atomic>
#include <initializer_list>
#include <utility>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/resources/loaders.h"
#include "core/statics/statics.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/fonts/fonts.h"
#include "zem/vobj.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vfont"};
constexpr Report kNoCacheMemory = kUnit.error(kNoHeapMemory, 1680);
constexpr Report kNoSlots = kUnit.error(kUnexpectedState, 1706);
constexpr Report kAllSlotsHeld = kUnit.error(kUnexpectedState, 1721);
constexpr Report kNotCached = kUnit.error(kInvalidFont, 1783);

constexpr int32_t kMinSlots = 4;
constexpr int32_t kMaxSlots = 4096;

struct FontCache {
  ZEM_FONT** slots;  // capacity fonts, the cache's own
  int32_t* counts;   // references on each slot
  int32_t last;      // the slot filled last; -1 for none
  int32_t current;   // the slot found or filled last; -1 for none
  int32_t used;      // slots 0 to used - 1 form the ring
  int32_t capacity;
  ZEM_FONT** table;  // the font-map table, NULL-terminated, or NULL
  BOOLEAN table_loaded;
  uint32_t* stamps;  // changes whenever a slot gets another font
  uint32_t next_stamp;
};

void font_static_init(void* instance) {
  auto* cache = static_cast<FontCache*>(instance);
  *cache = FontCache{};
  cache->last = -1;
  cache->current = -1;
}

FontCache cache_storage;
ZEM_STATIC font_static = {nullptr, nullptr,        font_static_init,     nullptr,
                          nullptr, &cache_storage, sizeof cache_storage, 0};

std::atomic<int32_t> font_mode{1};

FontCache* cache() { return static_cast<FontCache*>(static_instance(&font_static)); }

bool in_ring(const FontCache* c, int32_t slot) { return slot >= 0 && slot < c->used; }

// The first slot that pick accepts, visiting the ring from the last slot filled backwards; -1 for none.
template <class Pick>
int32_t walk_back(const FontCache* c, Pick pick) {
  if (!in_ring(c, c->last)) return -1;
  int32_t slot = c->last;
  do {
    if (pick(c->slots[slot])) return slot;
    slot = slot == 0 ? c->used - 1 : slot - 1;
  } while (slot != c->last);
  return -1;
}

// The slot for a new font: the next unfilled one, else the first unreferenced one after the last slot
// filled; -1 when every slot is referenced.
int32_t free_slot(FontCache* c) {
  while (c->used < c->capacity) {
    const int32_t slot = c->used++;
    if (c->counts[slot] == 0) return slot;  // held by a thread since the cache was cleared
  }
  const int32_t start = (c->last + 1) % c->used;
  for (int32_t k = 0; k < c->used; ++k) {
    const int32_t slot = (start + k) % c->used;
    if (c->counts[slot] == 0) return slot;
  }
  return -1;
}

CachedFont take(FontCache* c, int32_t slot) {
  c->current = slot;
  ++c->counts[slot];
  return {c->slots[slot], c->stamps[slot]};
}

void destroy_slots(FontCache* c) {
  for (int32_t i = 0; c->slots && i < c->capacity; ++i) zemv_font_destroy(c->slots[i]);
  zemv_mem_free(c->slots);
  zemv_mem_free(c->counts);
  zemv_mem_free(c->stamps);
  c->slots = nullptr;
  c->counts = nullptr;
  c->stamps = nullptr;
  c->capacity = 0;
  c->used = 0;
  c->last = -1;
  c->current = -1;
}

void destroy_table(FontCache* c) {
  for (ZEM_FONT** f = c->table; f && *f; ++f) zemv_font_destroy(*f);
  zemv_mem_free(c->table);
  c->table = nullptr;
}

// Makes slot i findable no more. Its holder, if any, still selects its platform font.
void forget_slot(FontCache* c, int32_t i) {
  ZEM_FONT* slot = c->slots[i];
  if (c->counts[i] == 0) {
    zemv_font_set_native_desc(slot, nullptr);
  } else {
    slot->native_desc = 0;
    slot->desc_from_mapping = 0;
  }
  c->stamps[i] = ++c->next_stamp;
}

void swap_slots(FontCache* c, int32_t i, int32_t j) {
  std::swap(c->slots[i], c->slots[j]);
  std::swap(c->counts[i], c->counts[j]);
  std::swap(c->stamps[i], c->stamps[j]);
}

}  // namespace

void font_cache_init() {
  FontCache* c = cache();
  const StaticLock lock(&font_static);
  if (c->capacity > 0) return;
  const intptr_t wanted = zemk_vobj_get_attr(nullptr, ATTR_FONT_CACHE_SIZE);
  const int32_t n = wanted < kMinSlots   ? kMinSlots
                    : wanted > kMaxSlots ? kMaxSlots
                                         : static_cast<int32_t>(wanted);
  c->slots = allocate_zeroed<ZEM_FONT*>(n).release();
  c->counts = allocate_zeroed<int32_t>(n).release();
  c->stamps = allocate_zeroed<uint32_t>(n).release();
  c->capacity = n;
  bool ok = c->slots && c->counts && c->stamps;
  for (int32_t i = 0; ok && i < n; ++i) ok = (c->slots[i] = zemv_font_create()) != nullptr;
  if (!ok) {
    destroy_slots(c);
    report(kNoCacheMemory);
  }
}

CachedFont font_cache_find(const ZEM_FONT* font) {
  const uint16_t id = font->native_desc;
  if (id == 0) return {};
  FontCache* c = cache();
  const StaticLock lock(&font_static);
  // Text is measured and drawn in one font for long runs: the slot found last is asked first.
  if (in_ring(c, c->current) && c->slots[c->current]->native_desc == id) return take(c, c->current);
  const int32_t slot = walk_back(c, [id](const ZEM_FONT* f) { return f->native_desc == id; });
  return slot < 0 ? CachedFont{} : take(c, slot);
}

CachedFont font_cache_add(const ZEM_FONT* font) {
  FontCache* c = cache();
  const StaticLock lock(&font_static);
  if (c->capacity <= 0) return report(kNoSlots), CachedFont{};
  const int32_t slot = free_slot(c);
  // A slot that another thread holds is never overwritten under it.
  if (slot < 0) return report(kAllSlotsHeld), CachedFont{};
  zemv_font_copy(c->slots[slot], font, FONT_COPY_ALL);
  c->stamps[slot] = ++c->next_stamp;
  c->last = slot;
  return take(c, slot);
}

void font_cache_release(const ZEM_FONT* cached) {
  if (!cached) return;
  FontCache* c = cache();
  const StaticLock lock(&font_static);
  for (int32_t i = 0; i < c->capacity; ++i) {
    if (c->slots[i] != cached) continue;
    if (c->counts[i] > 0) --c->counts[i];
    return;
  }
  report(kNotCached);
}

void font_cache_clear() {
  FontCache* c = cache();
  const StaticLock lock(&font_static);
  for (int32_t i = 0; i < c->capacity; ++i) forget_slot(c, i);
  c->used = 0;
  c->last = -1;
  c->current = -1;
}

void font_cache_match(ZEM_FONT* font) {
  FontCache* c = cache();
  const StaticLock lock(&font_static);
  const bool by_desc = font->native_desc != 0;
  const int32_t slot = walk_back(c, [font, by_desc](const ZEM_FONT* f) {
    if (f->native_desc == 0 || f->print != font->print) return false;
    if (by_desc) return f->native_desc == font->native_desc;
    return f->family == font->family && f->size == font->size && f->style == font->style &&
           f->desc_from_mapping;
  });
  if (slot < 0) return;
  const ZEM_FONT* cached = c->slots[slot];
  if (!by_desc) {
    font->native_desc = cached->native_desc;
    font->desc_from_mapping = 1;
  }
  font->desc_valid = cached->desc_valid;
  font_kernel_copy(font, cached);
}

void font_cache_remove_print() {
  FontCache* c = cache();
  const StaticLock lock(&font_static);
  for (int32_t i = 0; i < c->used;) {
    if (!c->slots[i]->print) {
      ++i;
      continue;
    }
    forget_slot(c, i);
    const int32_t end = --c->used;
    swap_slots(c, i, end);
    for (int32_t* index : {&c->last, &c->current}) {
      if (*index == end) *index = i;
      if (*index >= c->used) *index = c->used - 1;
    }
  }
}

void font_cache_free() {
  FontCache* c = cache();
  const StaticLock lock(&font_static);
  destroy_slots(c);
}

ZEM_FONT* const* font_map_table() {
  FontCache* c = cache();
  const StaticLock lock(&font_static);
  if (!c->table_loaded) {
    c->table = res_get_font_list();
    c->table_loaded = TRUE;
  }
  return c->table;
}

void font_map_table_install(ZEM_FONT** table) {
  FontCache* c = cache();
  const StaticLock lock(&font_static);
  destroy_table(c);
  c->table = table;
  c->table_loaded = TRUE;
}

void font_map_table_reset() {
  FontCache* c = cache();
  const StaticLock lock(&font_static);
  destroy_table(c);
  c->table_loaded = FALSE;
}

}  // namespace zem

int32_t zemv_font_get_mode(void) { return zem::font_mode.load(std::memory_order_relaxed); }

void zemv_font_set_mode(int32_t mode) { zem::font_mode.store(mode, std::memory_order_relaxed); }
