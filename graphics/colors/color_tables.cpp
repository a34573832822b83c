// Colour tables: nearest entries, index maps between two tables and inverse colour maps, with the
// calling thread's caches.
#include <algorithm>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/statics/statics.h"
#include "graphics/colors/colors.h"

namespace {

using namespace zem;

// Answers which table entry stands closest to a colour, by direct search or through a precomputed
// cube of 4096 cells. Each thread keeps one cache with the last index map between two tables and
// the last inverse map, and both are reused only when the table contents compare equal. An inverse
// map is acquired as a handle, asked colour by colour, then released; the cache and the handles
// share it by reference count. Building first gives each cell the entry nearest its centre, then
// adds the entries that no centre chose, so that they can still be found.
constexpr Unit kUnit{"vctable"};
constexpr Report kNoSourceCopy = kUnit.error(kNoHeapMemory, 147);
constexpr Report kNoDestinationCopy = kUnit.error(kNoHeapMemory, 152);
constexpr Report kNoIndexMap = kUnit.error(kNoHeapMemory, 157);
constexpr Report kBuildTooManyColors = kUnit.fatal(0x34DEC6, 346);
constexpr Report kAcquireTooManyColors = kUnit.fatal(0x34DED0, 670);

// Larger than the greatest possible distance, 255, so the first usable entry always replaces it.
constexpr int kFarAway = 10000;

// The three arrays belong to the cache and hold copies, so a caller may change its tables between
// calls. The cache also holds one reference to map.
struct CTABLE_CACHE {
  CTABLE_MAP* map;
  ZEM_COLOR* source;
  ZEM_COLOR* destination;
  int32_t source_count;
  int32_t destination_count;
  uint8_t* index_map;
};

void ctable_static_init(void* instance) {
  auto* cache = static_cast<CTABLE_CACHE*>(instance);
  std::memset(cache, 0, sizeof *cache);
  // A clamped count is never -1, so the first comparison misses instead of matching the zeroed
  // arrays.
  cache->source_count = -1;
  cache->source = allocate_zeroed<ZEM_COLOR>(CTABLE_MAX_COLORS).release();
  if (!cache->source) report(kNoSourceCopy);
  cache->destination = allocate_zeroed<ZEM_COLOR>(CTABLE_MAX_COLORS).release();
  if (!cache->destination) report(kNoDestinationCopy);
  cache->index_map = allocate_zeroed<uint8_t>(CTABLE_MAX_COLORS).release();
  if (!cache->index_map) report(kNoIndexMap);
}

// Frees the map whatever its reference count. It also serves half-built maps, because the zeroed
// allocation leaves list_count at 0 and the pointers null until they are filled.
void free_map(CTABLE_MAP* map) {
  for (int32_t i = 0; i < map->list_count; ++i) {
    zemv_mem_free(map->lists[i].packed);
    zemv_mem_free(map->lists[i].members);
  }
  zemv_mem_free(map->cube);
  zemv_mem_free(map->colours);
  zemv_mem_free(map);
}

void ctable_static_cleanup(void* instance) {
  auto* cache = static_cast<CTABLE_CACHE*>(instance);
  zemv_mem_free(cache->source);
  zemv_mem_free(cache->destination);
  zemv_mem_free(cache->index_map);
  if (cache->map) free_map(cache->map);
  cache->map = nullptr;
}

ZEM_STATIC ctable_static = {nullptr, nullptr, ctable_static_init,   ctable_static_cleanup,
                            nullptr, nullptr, sizeof(CTABLE_CACHE), 0};

CTABLE_CACHE* thread_cache() {
  return static_cast<CTABLE_CACHE*>(static_get_thread_instance(&ctable_static));
}

constexpr int red_of(ZEM_COLOR c) { return static_cast<int>(c >> 16 & 0xFF); }
constexpr int green_of(ZEM_COLOR c) { return static_cast<int>(c >> 8 & 0xFF); }
constexpr int blue_of(ZEM_COLOR c) { return static_cast<int>(c & 0xFF); }

// The largest channel difference, not a sum: (10, 20, 30) and (13, 15, 30) are 5 apart.
int distance(int r, int g, int b, int r2, int g2, int b2) {
  return std::max({std::abs(r - r2), std::abs(g - g2), std::abs(b - b2)});
}

PACKED_COLOR pack(ZEM_COLOR c) {
  return {static_cast<uint8_t>(red_of(c)), static_cast<uint8_t>(green_of(c)),
          static_cast<uint8_t>(blue_of(c)), static_cast<uint8_t>((c & COLOR_UNUSED) ? 0 : 1)};
}

// Keeps counts within the fixed arrays of CTABLE_MAX_COLORS entries; a negative count becomes an
// empty table.
int32_t clamp_count(int32_t count) { return std::clamp<int32_t>(count, 0, CTABLE_MAX_COLORS); }

bool same_table(const ZEM_COLOR* a, const ZEM_COLOR* b, int32_t count) {
  return std::memcmp(a, b, sizeof(ZEM_COLOR) * static_cast<size_t>(count)) == 0;
}

// The top four bits of each channel form a 12-bit index: 0x2060C0 gives 0x26C, cell 620.
constexpr int cell_of(ZEM_COLOR c) {
  return (red_of(c) >> 4) << 8 | (green_of(c) >> 4) << 4 | (blue_of(c) >> 4);
}

// The inverse of cell_of, up to the middle of the cell: cell 0x26C gives 0x2868C8.
constexpr ZEM_COLOR cell_centre(int i) {
  return static_cast<ZEM_COLOR>(((i >> 8 & 15) * 16 + 8) << 16 | ((i >> 4 & 15) * 16 + 8) << 8 |
                                ((i & 15) * 16 + 8));
}

// Grows by eight members at a time. The list changes only once the memory is there, so after a
// failure free_map can still release the old array.
bool list_append(CTABLE_LIST& list, uint8_t member) {
  if (list.count == list.capacity) {
    const int capacity = list.capacity + 8;
    auto* members = static_cast<uint8_t*>(zemv_mem_realloc(list.members, capacity));
    if (!members) return false;
    list.members = members;
    list.capacity = static_cast<int16_t>(capacity);
  }
  list.members[list.count++] = member;
  return true;
}

// Entries that no cell's centre chose are put in the list of their own cell.
bool add_unplaced(CTABLE_MAP* map, const bool* placed) {
  for (int32_t j = 0; j < map->colour_count; ++j) {
    if (placed[j]) continue;
    CTABLE_CELL& cell = map->cube[cell_of(map->colours[j])];
    if (cell.state == CTABLE_CELL_DIRECT) {
      CTABLE_LIST& list = map->lists[map->list_count];
      // Read before the cell is overwritten. The entry chosen by the centre becomes the first
      // member and stays a candidate: a cell that answered 7 and receives entry 9 ends with the
      // list {7, 9}.
      const uint8_t first = cell.value;
      cell = {CTABLE_CELL_LIST, static_cast<uint8_t>(map->list_count++)};
      if (!list_append(list, first)) return false;
    }
    if (!list_append(map->lists[cell.value], static_cast<uint8_t>(j))) return false;
  }
  // Packed only now that the counts are final. packed[k] describes members[k], which lets a lookup
  // turn a position in the list into a table index.
  for (int32_t i = 0; i < map->list_count; ++i) {
    CTABLE_LIST& list = map->lists[i];
    list.packed = allocate_zeroed<PACKED_COLOR>(static_cast<size_t>(list.count)).release();
    if (!list.packed) return false;
    for (int k = 0; k < list.count; ++k) list.packed[k] = pack(map->colours[list.members[k]]);
  }
  return true;
}

}  // namespace

uint8_t color_nearest_index(ZEM_COLOR colour, const ZEM_COLOR* table, int32_t count) {
  count = clamp_count(count);
  const int r = red_of(colour), g = green_of(colour), b = blue_of(colour);
  int best = kFarAway;
  int result = 0;
  for (int32_t i = 0; i < count; ++i) {
    const ZEM_COLOR entry = table[i];
    if (entry & COLOR_UNUSED) continue;
    const int d = distance(r, g, b, red_of(entry), green_of(entry), blue_of(entry));
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return static_cast<uint8_t>(result);
}

uint8_t ctable_nearest_packed(ZEM_COLOR colour, const PACKED_COLOR* packed, int32_t count) {
  const int r = red_of(colour), g = green_of(colour), b = blue_of(colour);
  int best = kFarAway;
  int result = 0;
  for (int32_t i = 0; i < count; ++i) {
    const PACKED_COLOR& p = packed[i];
    if (!p.valid) continue;
    const int d = distance(r, g, b, p.red, p.green, p.blue);
    // With <= a later equal entry wins: for black in {black, white, black} this gives 2, where
    // color_nearest_index gives 0.
    if (d <= best) {
      best = d;
      result = i;
    }
  }
  return static_cast<uint8_t>(result);
}

void ctable_build_index_map(const ZEM_COLOR* source, int32_t source_count, const ZEM_COLOR* destination,
                            int32_t destination_count, uint8_t out[CTABLE_MAX_COLORS]) {
  source_count = clamp_count(source_count);
  destination_count = clamp_count(destination_count);
  CTABLE_CACHE* cache = thread_cache();
  // False when one of the arrays could not be allocated; the map is then computed afresh and not
  // kept.
  const bool cached = cache && cache->source && cache->destination && cache->index_map;
  if (cached && cache->source_count == source_count && cache->destination_count == destination_count &&
      same_table(cache->source, source, source_count) &&
      same_table(cache->destination, destination, destination_count)) {
    std::memcpy(out, cache->index_map, CTABLE_MAX_COLORS);
    return;
  }
  std::memset(out, 0, CTABLE_MAX_COLORS);
  // Equal tables skip the search, which would send a duplicate to its last twin: with black at 0
  // and 3, entry 0 would map to 3.
  if (source_count == destination_count && same_table(source, destination, source_count)) {
    for (int32_t i = 0; i < source_count; ++i) out[i] = static_cast<uint8_t>(i);
  } else {
    PACKED_COLOR packed[CTABLE_MAX_COLORS];
    for (int32_t i = 0; i < destination_count; ++i) packed[i] = pack(destination[i]);
    for (int32_t i = 0; i < source_count; ++i) {
      if (!(source[i] & COLOR_UNUSED)) out[i] = ctable_nearest_packed(source[i], packed, destination_count);
    }
  }
  if (!cached) return;
  cache->source_count = source_count;
  cache->destination_count = destination_count;
  std::memcpy(cache->source, source, sizeof(ZEM_COLOR) * static_cast<size_t>(source_count));
  std::memcpy(cache->destination, destination, sizeof(ZEM_COLOR) * static_cast<size_t>(destination_count));
  std::memcpy(cache->index_map, out, CTABLE_MAX_COLORS);
}

CTABLE_MAP* ctable_map_build(const ZEM_COLOR* table, int32_t count) {
  if (count > CTABLE_MAX_COLORS) {
    report(kBuildTooManyColors);
    return nullptr;
  }
  count = clamp_count(count);
  CTABLE_MAP* map = allocate_zeroed<CTABLE_MAP>().release();
  if (!map) return nullptr;
  map->references = 1;
  map->colour_count = count;
  map->colours = allocate_zeroed<ZEM_COLOR>(static_cast<size_t>(count)).release();
  map->cube = allocate_zeroed<CTABLE_CELL>(CTABLE_CUBE_CELLS).release();
  if (!map->colours || !map->cube) {
    free_map(map);
    return nullptr;
  }
  std::memcpy(map->colours, table, sizeof(ZEM_COLOR) * static_cast<size_t>(count));
  PACKED_COLOR packed[CTABLE_MAX_COLORS];
  for (int32_t i = 0; i < count; ++i) packed[i] = pack(table[i]);
  bool placed[CTABLE_MAX_COLORS] = {};
  for (int i = 0; i < CTABLE_CUBE_CELLS; ++i) {
    const uint8_t nearest = ctable_nearest_packed(cell_centre(i), packed, count);
    map->cube[i] = {CTABLE_CELL_DIRECT, nearest};
    // For an empty table the search still returns 0, which is no entry to mark.
    if (nearest < count) placed[nearest] = true;
  }
  // A repeat of an earlier entry counts as placed, so that duplicates do not lengthen the lists.
  for (int32_t j = 1; j < count; ++j) {
    for (int32_t k = 0; k < j && !placed[j]; ++k) placed[j] = table[k] == table[j];
  }
  if (!add_unplaced(map, placed)) {
    free_map(map);
    return nullptr;
  }
  // Primes the one-colour memory with a true answer, since ctable_map_lookup trusts it from the
  // first call.
  map->last_colour = COLOR_WHITE;
  map->last_index = color_nearest_index(COLOR_WHITE, table, count);
  return map;
}

void ctable_map_unref(CTABLE_MAP* map) {
  if (map && --map->references <= 0) free_map(map);
}

CTABLE_MAP_HANDLE* ctable_map_acquire(const ZEM_COLOR* table, int32_t count, int32_t) {
  if (count > CTABLE_MAX_COLORS) {
    report(kAcquireTooManyColors);
    return nullptr;
  }
  count = clamp_count(count);
  CTABLE_CACHE* cache = thread_cache();
  if (!cache) return nullptr;
  // Allocated before the cached map is touched, so a failure here leaves the cache as it was.
  CTABLE_MAP_HANDLE* handle = allocate_zeroed<CTABLE_MAP_HANDLE>().release();
  if (!handle) return nullptr;
  CTABLE_MAP* cached = cache->map;
  if (!cached || cached->colour_count != count || !same_table(cached->colours, table, count)) {
    // Drops only the cache's reference; handles still out keep the old map alive until they are
    // released.
    ctable_map_unref(cached);
    cache->map = ctable_map_build(table, count);
    if (!cache->map) {
      zemv_mem_free(handle);
      return nullptr;
    }
  }
  handle->map = cache->map;
  // A new map now counts two: the cache's reference and this handle's.
  ++handle->map->references;
  return handle;
}

// A direct cell answers with the entry nearest its centre, which may not be the nearest to colour
// itself; only list cells measure the actual colour.
uint8_t ctable_map_lookup(ZEM_COLOR colour, CTABLE_MAP_HANDLE* handle) {
  CTABLE_MAP* map = handle->map;
  // Runs of one colour skip the cube. The memory lies in the map, so all handles to it share and
  // overwrite it.
  if (colour == map->last_colour) return map->last_index;
  const CTABLE_CELL cell = map->cube[cell_of(colour)];
  uint8_t index = cell.value;
  if (cell.state == CTABLE_CELL_LIST) {
    const CTABLE_LIST& list = map->lists[cell.value];
    // The search yields a position in the list, not a table index: position 1 in {7, 9} means
    // entry 9.
    index = list.members[ctable_nearest_packed(colour, list.packed, list.count)];
  }
  map->last_colour = colour;
  map->last_index = index;
  return index;
}

void ctable_map_release(CTABLE_MAP_HANDLE* handle) {
  if (!handle) return;
  ctable_map_unref(handle->map);
  zemv_mem_free(handle);
}
