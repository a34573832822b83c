// Colour names and colour tables: the nearest-colour searches that images, pixel transfers, the XPM
// reader and drawing share. All caches are the calling thread's own.
#pragma once

#include <cstdint>

#include "zem/image.h"

// Red, green and blue (0 to 255) of a colour name, which may hold blanks and capitals; "gray50" and
// "grey50" are percentages of white (clamped at 100). FALSE when the name is not known; an empty name
// is reported as a warning and gives white.
BOOLEAN color_name_lookup(const char* name, int16_t* red, int16_t* green, int16_t* blue);

// The index of the first entry nearest to colour (largest channel difference), skipping unused
// entries; 0 when none qualifies.
uint8_t color_nearest_index(ZEM_COLOR colour, const ZEM_COLOR* table, int32_t count);

// One colour-table entry as the searches hold it.
struct PACKED_COLOR {
  uint8_t red, green, blue;
  uint8_t valid;
};

// The index of the last entry nearest to colour among the valid packed entries; 0 when none is valid.
uint8_t ctable_nearest_packed(ZEM_COLOR colour, const PACKED_COLOR* packed, int32_t count);

// For each source entry the index of the nearest destination entry (the last of equals); identity for
// two equal tables. Entries that are unused, and those from the source count on, map to 0.
void ctable_build_index_map(const ZEM_COLOR* source, int32_t source_count, const ZEM_COLOR* destination,
                            int32_t destination_count, uint8_t out[CTABLE_MAX_COLORS]);

constexpr int CTABLE_CUBE_CELLS = 4096;
constexpr uint8_t CTABLE_CELL_DIRECT = 1;
constexpr uint8_t CTABLE_CELL_LIST = 2;

struct CTABLE_LIST {
  PACKED_COLOR* packed;
  uint8_t* members;
  int16_t count;
  int16_t capacity;
};

struct CTABLE_CELL {
  uint8_t state;
  uint8_t value;
};

// The inverse colour map of one colour table: which entry answers a colour, by a cube of 16 cells per
// channel; a cell that several entries fall into holds the list of them.
struct CTABLE_MAP {
  ZEM_COLOR* colours;
  CTABLE_CELL* cube;
  CTABLE_LIST lists[CTABLE_MAX_COLORS];
  int32_t list_count;
  int32_t colour_count;
  int32_t references;
  ZEM_COLOR last_colour;
  uint8_t last_index;
};

// One holder of a map for the length of a transfer.
struct CTABLE_MAP_HANDLE {
  CTABLE_MAP* map;
};

// A handle to the inverse map of table, reusing the thread's cached map for the same table; NULL when
// no map can be made. Release it on the same thread.
CTABLE_MAP_HANDLE* ctable_map_acquire(const ZEM_COLOR* table, int32_t count, int32_t unused);

// The table index that the map gives for colour.
uint8_t ctable_map_lookup(ZEM_COLOR colour, CTABLE_MAP_HANDLE* handle);

// Drops the handle's reference and frees the handle.
void ctable_map_release(CTABLE_MAP_HANDLE* handle);

// Builds a map with one reference; NULL when memory fails.
CTABLE_MAP* ctable_map_build(const ZEM_COLOR* table, int32_t count);
void ctable_map_unref(CTABLE_MAP* map);
