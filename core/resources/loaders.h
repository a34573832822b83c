// The resource loaders' shared parts: freeing items by count, the font record, and the calls that the
// start-up, the font map and the image reader make.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zem/base.h"
#include "zem/res.h"

// Opens the binary resource file; the name is not used. Called once by the start-up.
BOOLEAN res_open(const char* name);

// One new font for every font resource with a native descriptor, in index order, ending with NULL;
// NULL when there is none or memory runs out. The caller owns the array and the fonts.
ZEM_FONT** res_get_font_list();

// The block read of the stream over an image's stored BMP bytes: its context is the count of bytes
// left, which no read goes past. Gives the bytes read, 0 at their end.
int16_t res_image_stream_read(ZEM_IOSTR* s, uint16_t n, uint8_t* buf);

namespace zem {

// Frees the text and submenu of each of count items and clears them; the array stays.
void release_menu_items(MENU_ITEM* items, size_t count);
// Frees the titles, menu trees and fonts of count items and clears them; the array stays.
void release_def_items(WIN_DEF* items, size_t count);

// A font resource as the file holds it.
struct ResfileFontRec {
  uint16_t size;
  uint32_t style;
  char* family;
  char* native;
};

// Reads font resource id; FALSE when it is missing (nothing reported) or cut short.
BOOLEAN resfile_load_font_rec(int32_t id, ResfileFontRec* rec);
void resfile_free_font_rec(ResfileFontRec* rec);
// A new font with the record's family, style, size and native descriptor; NULL when memory runs out.
ZEM_FONT* font_from_rec(const ResfileFontRec& rec);

// A table resource: rows of two values and flags, the flags already turned into the interface's bits.
struct ResTableRow {
  uint16_t first;
  uint16_t second;
  uint16_t flags;
};
struct ResTable {
  int32_t count;
  ResTableRow* rows;  // count rows, in the same allocation as the table
};

// The id of the one table that is loaded outside the cache.
constexpr int32_t kFixedTableId = 9001;

// Table resource id (type 2) as a new table; free it with zemv_mem_free. NULL after "Failed to find
// resource" when it is missing, after "Failed to allocate heap memory", and when it is cut short.
ResTable* resfile_load_table(int32_t id);

// String resource id of type RES_TYPE_STRING or RES_TYPE_STRING_QUIET as a new text; free it with
// zemv_mem_free. NULL when it is missing (reported for RES_TYPE_STRING only), cut short, or memory runs out
// (reported).
char* resfile_load_string(int32_t type, int32_t id);

// Moves to the stored BMP bytes of image id; their count in *remaining. FALSE after a report when the
// image is missing, and when its record is cut short.
BOOLEAN resfile_seek_image_data(int32_t id, uint32_t* remaining);

}  // namespace zem

// The table with the fixed id kFixedTableId, loaded afresh; the caller frees it with zemv_mem_free.
zem::ResTable* res_get_fixed_table();
