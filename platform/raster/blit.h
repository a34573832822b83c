// Blits: a rectangle of a source copied into a rectangle of a surface through a raster operation,
// stretched or shrunk to the nearest pixel when the two differ in size. The source is a surface (the
// same one as the target too, for scrolling) or bits of 1, 4, 8, 24 or 32 bits a pixel with their
// colour table, as bitmaps hold them.
#pragma once

#include <cstdint>

#include "platform/raster/geometry.h"
#include "platform/raster/mix.h"
#include "platform/raster/paint.h"
#include "platform/raster/surface.h"

namespace pm::raster {

// Pixels in memory laid out as bitmaps keep them. 1 bit: the first pixel in the top bit of a byte;
// 4 bits: in the high half; 8 bits: a byte; 24 bits: blue, green, red; 32 bits: 0x00RRGGBB words. The
// pixels of 1, 4 and 8 bits are indexes into the colour table (0x00RRGGBB); an index past its end reads
// as black.
struct Bits {
  int width = 0;
  int height = 0;
  int bit_count = 32;
  int stride = 0;  // bytes from one row to the next
  uint8_t* data = nullptr;
  bool bottom_up = false;  // the first row in memory is the bottom row
  const uint32_t* colours = nullptr;
  int colour_count = 0;

  // Bytes a row of this width and depth takes, rounded up to whole 32-bit words.
  static int stride_for(int width, int bit_count) { return ((width * bit_count + 31) / 32) * 4; }
};

struct Blit {
  Rop rop = rops::kSrcCopy;
  // The pattern operand P: its foreground where the pattern's bit is set, its background elsewhere, its
  // foreground everywhere when it has no pattern. Null: P is black.
  const Paint* pattern = nullptr;
  // Mirrors the source in the target.
  bool flip_x = false;
  bool flip_y = false;
};

// Source pixels that lie outside the source leave their target pixels alone.
void blit(Surface& target, const Rect& to, const Surface& source, const Rect& from, const Blit& how = {});
void blit(Surface& target, const Rect& to, const Bits& source, const Rect& from, const Blit& how = {});
// A raster operation without source (pattern copy, destination invert ...).
void blit(Surface& target, const Rect& to, const Blit& how);

// Writes a rectangle of a surface into bits of the rectangle's size, converting the depth: for 1, 4 and 8
// bits each pixel becomes the index of the nearest colour of the table. False when the bits cannot hold
// the rectangle or have no colour table where they need one.
bool read_bits(const Surface& source, const Rect& from, const Bits& target);

// The pattern of a bitmap's top-left 8 × 8 pixels (a smaller bitmap repeats): a pixel sets its bit when
// it is index 1 of a one-bit bitmap, or, at other depths, when it is darker than middle grey, so that
// the dark parts take the foreground colour. An invalid bitmap gives the solid pattern.
Pattern pattern_from_bits(const Bits& bits);

// The index of the colour of the table nearest to a colour (by the sum of the squared differences of
// the channels); 0 for an empty table.
int nearest_colour(const uint32_t* colours, int count, uint32_t colour);

}  // namespace pm::raster
