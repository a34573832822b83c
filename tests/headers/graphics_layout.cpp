// The layouts of the graphics records that applications store or exchange byte for byte.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/palet.h"
#include "zem/pict.h"
#include "zem/print.h"
#include "zem/tx.h"

// A print record is stored and compared as 8192 bytes, its name length first.
static_assert(sizeof(PRINT_RECORD) == 8192);
static_assert(PRINT_RECORD_SIZE == 8192);
static_assert(offsetof(PRINT_RECORD, name_length) == 0);
static_assert(offsetof(PRINT_RECORD, data) == 2);

// A picture block: the 16 meaningful header bytes at the start, the colour table at 64.
static_assert(sizeof(PICT_BLOCK) == 64);
static_assert(PICT_BLOCK_TABLE_OFFSET == sizeof(PICT_BLOCK));
static_assert(offsetof(PICT_BLOCK, cbFix) == 0);
static_assert(offsetof(PICT_BLOCK, cx) == 4);
static_assert(offsetof(PICT_BLOCK, cy) == 8);
static_assert(offsetof(PICT_BLOCK, cPlanes) == 12);
static_assert(offsetof(PICT_BLOCK, cBitCount) == 14);
static_assert(offsetof(PICT_BLOCK, reserved) == 16);
static_assert(sizeof(PICT_RGB) == 4);
static_assert(offsetof(PICT_RGB, blue) == 0 && offsetof(PICT_RGB, green) == 1 &&
              offsetof(PICT_RGB, red) == 2);

// Values that applications keep in files and resources.
static_assert(sizeof(PAT_STYLE) == 4 && sizeof(PEN_STYLE) == 4 && sizeof(DRAW_MODE) == 4);
static_assert(sizeof(PALET_TYPE) == 4);
static_assert(sizeof(TX_HANDLE) == 2);

// Records keep their field order on 64 bits.
static_assert(offsetof(CPEN, width) < offsetof(CPEN, pattern) &&
              offsetof(CPEN, pattern) < offsetof(CPEN, style) &&
              offsetof(CPEN, style) < offsetof(CPEN, color));
static_assert(offsetof(DRAW_CTOOLS, pen) == 0 && offsetof(DRAW_CTOOLS, brush) < offsetof(DRAW_CTOOLS, mode) &&
              offsetof(DRAW_CTOOLS, back_color) < offsetof(DRAW_CTOOLS, opaque_text));
static_assert(offsetof(ZEM_FONT, kernel) == 0 && offsetof(ZEM_FONT, window) < offsetof(ZEM_FONT, size) &&
              offsetof(ZEM_FONT, app_data) < offsetof(ZEM_FONT, style) &&
              offsetof(ZEM_FONT, desc_valid) < offsetof(ZEM_FONT, desc_from_mapping));
static_assert(sizeof(ZEM_FONT::app_data) == sizeof(void*));
static_assert(offsetof(ZEM_PALET, magic) == 0 && offsetof(ZEM_PALET, colors) < offsetof(ZEM_PALET, kernel));

namespace {

// The size of a whole block of cx × cy pixels, as the header describes it.
uint32_t block_size(uint32_t cx, uint32_t cy, uint16_t planes, uint16_t bits) {
  return PICT_BLOCK_TABLE_OFFSET + PICT_BLOCK_TABLE_SIZE(planes, bits) +
         cy * planes * PICT_BLOCK_ROW_SIZE(cx, bits);
}

TEST(GraphicsLayout, PictureBlockSizesFollowTheHeader) {
  struct Case {
    uint32_t cx, cy;
    uint16_t planes, bits;
    uint32_t table, row, total;
  };
  const Case cases[] = {
      {10, 3, 1, 8, 1024, 12, 1124},  // indexed: a table of 256 entries, rows padded to 4 bytes
      {10, 3, 1, 24, 0, 32, 160},     // true colour: no table
      {1, 1, 1, 1, 8, 4, 76},         // 1 bit: two entries, one padded byte
      {33, 2, 1, 1, 8, 8, 88},        // 33 bits need a second 32-bit word
      {5, 2, 1, 16, 0, 12, 88},       // 16 bits and more carry no table
      {4, 1, 2, 4, 1024, 4, 1096},    // planes and bits together decide the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy << " planes " << c.planes << " bits " << c.bits);
    EXPECT_EQ(PICT_BLOCK_TABLE_SIZE(c.planes, c.bits), c.table);
    EXPECT_EQ(PICT_BLOCK_ROW_SIZE(c.cx, c.bits), c.row);
    EXPECT_EQ(block_size(c.cx, c.cy, c.planes, c.bits), c.total);
  }
}

}  // namespace
