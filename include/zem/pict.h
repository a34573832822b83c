/* ZEM pictures: recorded drawing that can be drawn again, put on the clipboard, or taken apart into a
 * memory block and rebuilt from one.
 *
 * A picture is recorded on a window between zemk_dwin_open_pict and zemk_dwin_close_pict and drawn with
 * zemk_dwin_draw_pict (declared in "zem/dwin.h"). Its memory form, PICT_BLOCK, is exchanged with
 * applications and the clipboard and keeps every byte. Pictures are used on the thread that draws the
 * window; only one picture is locked at a time in the whole process. */
#ifndef ZEM_PICT_H
#define ZEM_PICT_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* A picture (PICTURE, declared in base.h) is a handle of the platform's bitmaps, 0 for none. The
 * application owns it from zemk_dwin_close_pict or zemk_pict_create until zemk_pict_destroy. */

/* The memory form of a picture, one block: the 64-byte header below, then the colour table
 * (PICT_BLOCK_TABLE_SIZE bytes of PICT_RGB entries), then the pixel rows from the bottom row up, each
 * PICT_BLOCK_ROW_SIZE bytes, cy × cPlanes of them. Only the first 16 bytes of the header are meaningful
 * (cbFix says so), yet the colour table starts at byte 64. Fields are little-endian. */
typedef struct zem_pict_block {
  uint32_t cbFix; /* 16 */
  uint32_t cx;    /* width in pixels */
  uint32_t cy;    /* height in pixels */
  uint16_t cPlanes;
  uint16_t cBitCount;   /* bits per pixel and plane */
  uint8_t reserved[48]; /* 0 */
} PICT_BLOCK;

/* One entry of a block's colour table. */
typedef struct {
  uint8_t blue;
  uint8_t green;
  uint8_t red;
  uint8_t zero;
} PICT_RGB;

/* Where the colour table starts, and the sizes of the parts that follow the header. A block is
 * PICT_BLOCK_TABLE_OFFSET + the table size + cy × cPlanes × the row size bytes long. These take the
 * header's values as they stand: check them against the block's size before reading outside bytes. */
#define PICT_BLOCK_TABLE_OFFSET 64u
#define PICT_BLOCK_TABLE_SIZE(planes, bits) \
  ((uint32_t)(planes) * (uint32_t)(bits) < 16u ? 4u << ((uint32_t)(planes) * (uint32_t)(bits)) : 0u)
#define PICT_BLOCK_ROW_SIZE(cx, bits) ((((uint32_t)(cx) * (uint32_t)(bits) + 31u) / 32u) * 4u)

/* The picture's contents as a new block, its size in bytes stored through size (when not NULL). The block
 * stays valid until zemk_pict_unlock or zemk_pict_destroy, which free it: do not free it yourself. NULL
 * for picture 0 and when the bitmap cannot be read (reported). Locking while another picture is locked is
 * a fatal error. */
ZEM_API PICT_BLOCK* zemk_pict_lock(PICTURE picture, uint32_t* size);

/* Frees the locked block, if any. picture is not read. */
ZEM_API void zemk_pict_unlock(PICTURE picture);

/* A new picture made from block, which is size bytes long (as zemk_pict_lock gave it; 0 when the caller
 * does not know). When rect is not NULL it is set to {0, 0, cy, cx}. 0 when header, table or bits reach
 * beyond a given size, or when the bitmap cannot be made (reported). The block stays the caller's. Destroy
 * the picture with zemk_pict_destroy. */
ZEM_API PICTURE zemk_pict_create(const PICT_BLOCK* block, uint32_t size, ZEM_RECT* rect);

/* Destroys picture (0 is ignored). When a picture is still locked, the error box "Picture still locked."
 * is shown and the locked block freed first. */
ZEM_API void zemk_pict_destroy(PICTURE picture);

/* TRUE when picture names a bitmap that exists; FALSE for 0 and after zemk_pict_destroy. */
ZEM_API BOOLEAN zemk_pict_is_valid(PICTURE picture);

ZEM_EXTERN_C_END

#endif
