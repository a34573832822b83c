// The pixel transfer engine: copies a rectangle of one pixel map into a rectangle of another with any
// scale and mirroring along each axis, converting between the kinds of pixel map, clipped to what
// exists on both sides. All working data is the calling thread's own.
#pragma once

#include <cstdint>

#include "graphics/colors/colors.h"
#include "zem/image.h"

constexpr int32_t XFER_KIND_INDEXED = 0;         // 1 to 8 bits a pixel, indexes into a colour table
constexpr int32_t XFER_KIND_PACKED = 1;          // 8 or 16 bits a pixel holding three colour fields
constexpr int32_t XFER_KIND_CHANNELS = 2;        // a byte for each channel at fixed offsets in the pixel
constexpr int32_t XFER_KIND_CHANNEL_TABLES = 3;  // as channels, through a table for each channel
constexpr int XFER_KIND_COUNT = 4;

constexpr int16_t XFER_UNSET = -9999;
// Transfers into a colour table of more pixels than this use an inverse colour map.
constexpr int32_t XFER_MAP_THRESHOLD = 48;

struct IMGXFER_DESC;
// The address of the first byte of a row; row 0 is the row at the top of the bounds.
using IMGXFER_ROW_GETTER = uint8_t* (*)(const IMGXFER_DESC* desc, int16_t row);

// The description of one pixel map, filled in by its owner. The words' meaning depends on the kind
// (word n is word[n - 1]):
// - indexed: 2 bit order (0: the first pixel in the top bits of a byte), 3 colour count, 4 colour table
//   (const ZEM_COLOR*).
// - channels: 1 red, 2 blue, 3 green byte offset within a pixel.
// - channel tables: 1 to 3 as channels; 4 to 6 read tables (const uint8_t[256], stored byte to
//   intensity) for red, green, blue; 7 to 9 write tables (const uint16_t[256], intensity to the stored
//   byte in the low byte).
// - packed: 1 byte order (1: low byte first); 2, 3 red field width and shift; 4, 5 green; 6, 7 blue; 8 to
//   10 read tables (const uint8_t*, field value to intensity); 11 to 13 write tables (const
//   uint16_t[256], intensity to the field's bits in place).
struct IMGXFER_DESC {
  int32_t kind;
  int16_t width;
  int16_t height;
  void* owner;
  void* data;
  IMGXFER_ROW_GETTER row;
  int32_t bits_per_pixel;
  intptr_t word[13];
};

// Where one column of a side lies in an indexed row.
struct IMGXFER_INDEXED_COLUMN {
  int32_t offset;
  int16_t shift;
  uint8_t clear;
};

// One side of a transfer.
struct IMGXFER_SIDE {
  ZEM_RECT rect;
  ZEM_RECT bounds;
  IMGXFER_DESC desc;
  int32_t column_start, column_end, column_step, column_length;
  // indexed
  int32_t pixels_per_byte;
  uint8_t pixel_mask;
  int16_t first_shift, shift_step;
  // packed
  int16_t eight_bit, swap;
  uint16_t red_mask, green_mask, blue_mask;
  // One entry for each column of the transfer: indexed sides use the first, all others the second.
  IMGXFER_INDEXED_COLUMN* indexed_columns;
  int32_t* offsets;
};

struct IMGXFER_STATE {
  int16_t columns_scaled;
  int16_t columns_source_major;
  int32_t column_major, column_minor;  // the lengths that the column steps divide
  int32_t column_count;
  int32_t first, end;  // the visible columns [first, end)
  ZEM_RECT clip;
  IMGXFER_SIDE source;
  IMGXFER_SIDE destination;
  // The converter's own: an index map, an inverse-map handle, or flags.
  alignas(8) uint8_t workspace[256];
  int16_t contiguous;
  int16_t byte_pixels;
  ZEM_COLOR mono[2];
  // The colours of an indexed source by pixel value; values beyond its colour count are 0.
  ZEM_COLOR source_colours[256];
};

struct IMGXFER_CONVERTER {
  int32_t source_kind;
  int32_t destination_kind;
  void (*setup)(IMGXFER_STATE& state);
  void (*row)(IMGXFER_STATE& state, uint8_t* destination, const uint8_t* source);
  void (*finish)(IMGXFER_STATE& state);
};

extern const IMGXFER_CONVERTER imgxfer_converters[16];

// Copies source rectangle s into destination rectangle d, skipping what lies outside either side's
// bounds or the clip. No result: nothing is copied when the kinds have no converter (reported) or
// memory fails.
void imgxfer_transfer(const ZEM_RECT* d, const ZEM_RECT* clip, const ZEM_RECT* d_bounds,
                      const IMGXFER_DESC* d_desc, const ZEM_RECT* s, const ZEM_RECT* s_bounds,
                      const IMGXFER_DESC* s_desc);

// Describes an image; an unknown format is reported, leaves the kind as it was and gives false.
bool imgxfer_describe_image(IMGXFER_DESC* desc, ZEM_IMAGE* image);

// Describes the image, sets bounds to the whole image and makes rect ascending in both axes, swapping
// the same edges of paired; false when the image could not be described.
bool imgxfer_prepare_image(ZEM_IMAGE* image, ZEM_RECT* paired, ZEM_RECT* rect, IMGXFER_DESC* desc,
                           ZEM_RECT* bounds);

// The row getter of image descriptors.
uint8_t* imgxfer_image_row(const IMGXFER_DESC* desc, int16_t row);

// Clips the span a0..a1 to [lo, hi), moving the paired span b0..b1 in proportion. FALSE when either
// span is or becomes empty, or a lies wholly outside the limits (then nothing is changed). An empty
// span comes back with both pairs made ascending when a was reversed.
BOOLEAN imgxfer_clip_span(int16_t* a0, int16_t* a1, int16_t lo, int16_t hi, int16_t* b0, int16_t* b1);

// Clips d and s in proportion to their limits; FALSE at the first span that comes out empty.
BOOLEAN imgxfer_clip_scaled_rects(ZEM_RECT* d, ZEM_RECT* s, const ZEM_RECT* d_limits,
                                  const ZEM_RECT* s_limits);

// An inverse colour map of the destination's colour table when the transfer is large, else NULL.
CTABLE_MAP_HANDLE* imgxfer_map_if_large(const IMGXFER_SIDE& source, const IMGXFER_SIDE& destination);

// The calling thread's transfer state; NULL when none can be had.
IMGXFER_STATE* imgxfer_state();
