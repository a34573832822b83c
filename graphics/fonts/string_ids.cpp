// The string-id table: a hash from string to id, pages of 256 slots from id to string, and the strings
// packed into blocks of 4 KB. Nothing is ever removed, so the strings handed out never move.
#include "graphics/fonts/string_ids.h"

#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/statics/statics.h"
#include "zem/debug.h"
#include "zem/mem.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vidmap"};
constexpr uint32_t kAllocFailed = 0x510000;  // "Failed to allocate memory"
constexpr uint32_t kTargetInUse = 0x630000;  // "Operation target is in use"
constexpr Report kNoBuckets = kUnit.fatal(kAllocFailed, 148);
constexpr Report kNoBlockList = kUnit.fatal(kAllocFailed, 153);
constexpr Report kNoFirstBlock = kUnit.fatal(kAllocFailed, 158);
constexpr Report kNoLongerBlockList = kUnit.fatal(kAllocFailed, 263);
constexpr Report kNoBlock = kUnit.fatal(kAllocFailed, 270);
constexpr Report kNoPage = kUnit.fatal(kAllocFailed, 351);
constexpr Report kIdsUsedUp = kUnit.error(kValueTooHigh, 357);
constexpr Report kNoDefinedPage = kUnit.fatal(kAllocFailed, 439);
constexpr Report kIdHasOtherString = kUnit.fatal(kTargetInUse, 452);
constexpr Report kStringHasOtherId = kUnit.fatal(kTargetInUse, 484);

constexpr int32_t kBucketCount = 509;
constexpr int32_t kBlockSize = 4096;
constexpr int32_t kPageCount = 256;
constexpr int32_t kPageSlots = 256;
constexpr int32_t kFirstBlockCapacity = 4;
constexpr int32_t kBlockCapacityStep = 10;
constexpr uint32_t kLastId = 0xFFFF;

// An entry lives inside a block: this record, then the string and its NUL.
struct Entry {
  Entry* next;  // the next entry of the same bucket
  uint16_t id;
  char* text() { return reinterpret_cast<char*>(this + 1); }
};

// The bytes that an entry of a string of length n takes; -1 when that does not fit an i32.
int32_t entry_size(size_t n) {
  if (n > static_cast<size_t>(INT32_MAX) - sizeof(Entry) - 1) return -1;
  return static_cast<int32_t>(sizeof(Entry) + n + 1);
}

int32_t align_up(int32_t n) {
  constexpr int32_t a = alignof(Entry);
  return (n + a - 1) / a * a;
}

struct IdMap {
  Entry** buckets;
  int32_t bucket_count;
  Entry** pages[kPageCount];
  int32_t block_capacity;
  uint8_t** blocks;
  int32_t current_block;  // the block being filled
  int32_t used;           // bytes used in it
  uint32_t next_id;       // the next id to try; past kLastId when all are given out
  int32_t block_count;    // blocks in the list: those being filled and those of long strings
};

void idmap_static_init(void* instance);
void idmap_static_cleanup(void* instance);

IdMap idmap_storage;
ZEM_STATIC idmap_static = {nullptr, nullptr,        idmap_static_init,    idmap_static_cleanup,
                           nullptr, &idmap_storage, sizeof idmap_storage, 0};

void idmap_static_init(void* instance) {
  const StaticLock lock(&idmap_static);
  auto* map = static_cast<IdMap*>(instance);
  *map = IdMap{};
  map->next_id = 1;
  Owned<Entry*> buckets = allocate_zeroed<Entry*>(kBucketCount);
  if (!buckets) return report(kNoBuckets);
  Owned<uint8_t*> blocks = allocate_zeroed<uint8_t*>(kFirstBlockCapacity);
  if (!blocks) return report(kNoBlockList);
  blocks[0] = static_cast<uint8_t*>(zemv_mem_alloc(kBlockSize));
  if (!blocks[0]) return report(kNoFirstBlock);
  map->buckets = buckets.release();
  map->bucket_count = kBucketCount;
  map->blocks = blocks.release();
  map->block_capacity = kFirstBlockCapacity;
  map->block_count = 1;
}

void idmap_static_cleanup(void* instance) {
  const StaticLock lock(&idmap_static);
  auto* map = static_cast<IdMap*>(instance);
  zemv_mem_free(map->buckets);
  for (Entry** page : map->pages) zemv_mem_free(page);
  for (int32_t i = 0; i < map->block_count; ++i) zemv_mem_free(map->blocks[i]);
  zemv_mem_free(map->blocks);
  *map = IdMap{};
}

IdMap* table() { return static_cast<IdMap*>(static_instance(&idmap_static)); }

uint32_t string_hash(std::string_view s) {
  uint32_t h = 0;
  for (char c : s) h = 2 * h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
  return h;
}

bool same(Entry* e, std::string_view s) {
  return std::strlen(e->text()) == s.size() && std::memcmp(e->text(), s.data(), s.size()) == 0;
}

// Adds a block to the list; false after a report.
bool append_block(IdMap* map, uint8_t* block) {
  if (map->block_count == map->block_capacity) {
    const int32_t capacity = map->block_capacity + kBlockCapacityStep;
    const int32_t bytes = byte_count(static_cast<size_t>(capacity), sizeof(uint8_t*));
    void* grown = bytes < 0 ? nullptr : zemv_mem_realloc(map->blocks, bytes);
    if (!grown) {
      zemv_mem_free(block);
      report(kNoLongerBlockList);
      return false;
    }
    map->blocks = static_cast<uint8_t**>(grown);
    map->block_capacity = capacity;
  }
  map->blocks[map->block_count++] = block;
  return true;
}

// Room for an entry of size bytes: packed into the current block, a new block when it is full, or a
// block of its own for a string too long for any block.
void* entry_room(IdMap* map, int32_t size) {
  if (size > kBlockSize) {
    auto* own = static_cast<uint8_t*>(zemv_mem_alloc(size));
    if (!own) return report(kNoBlock), nullptr;
    return append_block(map, own) ? own : nullptr;
  }
  const int32_t at = align_up(map->used);
  if (at + size <= kBlockSize) {
    map->used = at + size;
    return map->blocks[map->current_block] + at;
  }
  auto* block = static_cast<uint8_t*>(zemv_mem_alloc(kBlockSize));
  if (!block) return report(kNoBlock), nullptr;
  if (!append_block(map, block)) return nullptr;
  map->current_block = map->block_count - 1;
  map->used = size;
  return block;
}

Entry* idmap_store(IdMap* map, uint16_t id, std::string_view s) {
  const int32_t size = entry_size(s.size());
  void* room = size < 0 ? (report(kNoBlock), nullptr) : entry_room(map, size);
  if (!room) return nullptr;
  auto* e = static_cast<Entry*>(room);
  e->next = nullptr;
  e->id = id;
  std::memcpy(e->text(), s.data(), s.size());
  e->text()[s.size()] = '\0';
  return e;
}

// The page that holds id, allocated on demand; NULL after a report.
Entry** page_of(IdMap* map, uint32_t id, const Report& no_memory) {
  Entry**& page = map->pages[id >> 8];
  if (!page) {
    page = allocate_zeroed<Entry*>(kPageSlots).release();
    if (!page) report(no_memory);
  }
  return page;
}

}  // namespace

uint32_t idmap_hash(uint32_t h) { return h % kBucketCount; }

uint16_t idmap_get_id(std::string_view s) {
  // A string ends at its first NUL, as it will when it is read back.
  if (const size_t nul = s.find('\0'); nul != std::string_view::npos) s = s.substr(0, nul);
  IdMap* map = table();
  const StaticLock lock(&idmap_static);
  if (!map || !map->buckets) return 0;
  Entry** link = &map->buckets[idmap_hash(string_hash(s))];
  for (; *link; link = &(*link)->next) {
    if (same(*link, s)) return (*link)->id;
  }
  uint32_t id = map->next_id;
  Entry** page = nullptr;
  for (; id <= kLastId; ++id) {
    page = page_of(map, id, kNoPage);
    if (!page) return 0;
    if (!page[id & 0xFF]) break;
  }
  if (id > kLastId) return report(kIdsUsedUp), 0;
  Entry* e = idmap_store(map, static_cast<uint16_t>(id), s);
  if (!e) return 0;
  *link = e;
  page[id & 0xFF] = e;
  map->next_id = id + 1;
  return static_cast<uint16_t>(id);
}

const char* idmap_get_str(uint16_t id) {
  if (id == 0) return nullptr;
  IdMap* map = table();
  const StaticLock lock(&idmap_static);
  Entry** page = map ? map->pages[id >> 8] : nullptr;
  Entry* e = page ? page[id & 0xFF] : nullptr;
  return e ? e->text() : nullptr;
}

void idmap_define(uint16_t id, const char* text) {
  if (id == 0 || !text) return;  // 0 stands for no string
  const std::string_view s(text);
  IdMap* map = table();
  const StaticLock lock(&idmap_static);
  if (!map || !map->buckets) return;
  Entry** page = page_of(map, id, kNoDefinedPage);
  if (!page) return;
  if (Entry* held = page[id & 0xFF]) {
    if (!same(held, s)) return report(kIdHasOtherString);
    zemv_debug_printf_va("Warning.  Defined string %s and id %d twice.\n", text, static_cast<int>(id));
    return;
  }
  Entry* e = idmap_store(map, id, s);
  if (!e) return;
  page[id & 0xFF] = e;
  Entry** link = &map->buckets[idmap_hash(string_hash(s))];
  for (; *link; link = &(*link)->next) {
    if (same(*link, s)) report(kStringHasOtherId);
  }
  *link = e;
}

}  // namespace zem
