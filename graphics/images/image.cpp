// Image objects: creation, pixels, colour tables, fill and the copy between images.
#include <algorithm>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "graphics/colors/colors.h"
#include "graphics/images/images.h"
#include "graphics/images/transfer.h"

namespace {

using namespace zem;

// Creates and frees images and gives access to their pixels, colours and sizes. Creation fixes the
// format, the padded stride and the buffers, and the other functions rely on these through the
// image's fields. Pixel reads and writes find their row with zemv_image_get_scanline, and both
// filling and setting a pixel prepare the value once and hand it to put. Copies between images are
// described here and carried out by the transfer engine.
constexpr Unit kUnit{"vimage"};
constexpr Report kCreateUnknownFormat = kUnit.fatal(0x34E774, 347);
constexpr Report kDestroyUnknownFormat = kUnit.fatal(0x34E775, 381);
constexpr Report kSetPixelUnknownFormat = kUnit.fatal(0x34E776, 750);
constexpr Report kGetPixelUnknownFormat = kUnit.fatal(0x34E777, 568);

// Creation and destruction share this test, so that the table one allocates is the table the other
// frees. A new format with a table must be added here.
bool has_clut(IMAGE_FORMAT format) { return format == IMAGE_FMT_INDEXED8 || format == IMAGE_FMT_MONO1; }

int32_t row_bytes(IMAGE_FORMAT format, int32_t width) {
  switch (format) {
    case IMAGE_FMT_INDEXED8:
      return width;
    case IMAGE_FMT_RGB32:
      return 4 * width;
    case IMAGE_FMT_MONO1:
      // Rounds up to whole bytes: width 8 gives 1 and width 9 gives 2.
      return (width - 1) / 8 + 1;
    default:
      return 0;
  }
}

// Ranges from 0 to 765 and ignores the top byte.
int32_t channel_sum(ZEM_COLOR c) {
  return static_cast<int32_t>((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF));
}

// Writes a prepared value into one pixel: the index (format 1), the colour (2) or the bit (3).
void put(ZEM_IMAGE* image, int32_t x, uint8_t* row, ZEM_COLOR colour, uint8_t index, bool white) {
  switch (image->format) {
    case IMAGE_FMT_INDEXED8:
      row[x] = index;
      break;
    case IMAGE_FMT_RGB32:
      // Stores all four bytes, top byte included, in the machine's order; zemv_image_get_pixel
      // reads them back the same way.
      std::memcpy(row + ptrdiff_t{4} * x, &colour, 4);
      break;
    case IMAGE_FMT_MONO1: {
      // The leftmost pixel is the highest bit: x = 10 falls in byte 1 with bit 0x80 >> 2 = 0x20.
      // The other seven pixels of the byte are kept.
      const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = static_cast<uint8_t>(white ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      break;
    }
    default:
      break;
  }
}

// Passes ncolors as the table's size, so entries at or above that count are not candidates.
uint8_t nearest_index(ZEM_IMAGE* image, ZEM_COLOR colour) {
  return color_nearest_index(colour, image->clut, image->ncolors);
}

}  // namespace

int32_t image_row_align(IMAGE_FORMAT) { return 4; }

// A one-bit image owns a table too, but it is not handed out: the getter and setter below treat
// such an image as having none.
ZEM_COLOR* image_get_clut_ptr(ZEM_IMAGE* image) {
  return image->format == IMAGE_FMT_INDEXED8 ? image->clut : nullptr;
}

int32_t image_get_row_bytes(ZEM_IMAGE* image) { return image ? image->stride : 0; }

ZEM_IMAGE* zemv_image_create(IMAGE_FORMAT format, int16_t width, int16_t height, int32_t) {
  if (width < 0 || height < 0) return nullptr;
  const bool known = format == IMAGE_FMT_INDEXED8 || format == IMAGE_FMT_RGB32 || format == IMAGE_FMT_MONO1;
  if (!known) report(kCreateUnknownFormat);
  const int32_t align = image_row_align(format);
  // Rounds the row up to the alignment: an indexed image 5 wide gets (5 - 1) / 4 + 1 = 2 units, or
  // 8 bytes. Width 0 still gives 4, because -1 / 4 is 0 in C++.
  const int32_t stride = ((row_bytes(format, width) - 1) / align + 1) * align;
  Owned<ZEM_IMAGE> image = allocate_zeroed<ZEM_IMAGE>();
  if (!image) return nullptr;
  image->format = format;
  image->width = width;
  image->height = height;
  image->stride = stride;
  // At least one row is allocated, so an image of height 0 still has a pixel buffer. Zeroed pixels
  // make a new image black.
  image->pixels =
      allocate_zeroed<uint8_t>(static_cast<size_t>(std::max<int32_t>(1, height)) * stride).release();
  if (!image->pixels) return nullptr;
  if (has_clut(format)) {
    image->clut = allocate_zeroed<ZEM_COLOR>(CTABLE_MAX_COLORS).release();
    // The owner covers the image structure alone; the pixels hang on a plain pointer and have to
    // be freed by hand on this path.
    if (!image->clut) {
      zemv_mem_free(image->pixels);
      return nullptr;
    }
    image->clut[0] = 0x000000;
    image->clut[1] = 0xFFFFFF;
    std::fill(image->clut + 2, image->clut + CTABLE_MAX_COLORS, COLOR_UNUSED);
    image->ncolors = 2;
  }
  return image.release();
}

// The buffers go before the structure, since their pointers are read from it. Null is accepted.
void zemv_image_destroy(ZEM_IMAGE* image) {
  if (!image) return;
  if (has_clut(image->format)) {
    zemv_mem_free(image->clut);
  } else if (image->format != IMAGE_FMT_RGB32) {
    report(kDestroyUnknownFormat);
  }
  zemv_mem_free(image->pixels);
  zemv_mem_free(image);
}

void zemv_image_fill_rect(ZEM_IMAGE* image, ZEM_COLOR colour, const ZEM_RECT* rect) {
  if (!rect) return;
  // Clips the rectangle to the image, with bottom and right excluded, so the loops touch existing
  // pixels only.
  const int32_t top = std::max<int32_t>(rect->top, 0),
                bottom = std::min<int32_t>(rect->bottom, image->height);
  const int32_t left = std::max<int32_t>(rect->left, 0), right = std::min<int32_t>(rect->right, image->width);
  const uint8_t index = image->format == IMAGE_FMT_INDEXED8 ? nearest_index(image, colour) : 0;
  // On a one-bit image a colour turns white above half brightness: 128, 128, 128 sums to 384 and
  // stays black, while 129, 128, 128 turns white. zemv_image_set_pixel uses the same limit, and
  // the two should stay equal.
  const bool white = channel_sum(colour) > 384;
  for (int32_t y = top; y < bottom; ++y) {
    uint8_t* row = zemv_image_get_scanline(image, static_cast<int16_t>(y));
    if (image->format == IMAGE_FMT_INDEXED8) {
      // A rectangle that is empty after clipping can have right below left; without the lower
      // bound of 0 the negative width would become a huge size.
      std::memset(row + left, index, static_cast<size_t>(std::max(0, right - left)));
      continue;
    }
    for (int32_t x = left; x < right; ++x) put(image, x, row, colour, index, white);
  }
}

// The limit is the whole table, not ncolors. The 0 returned for a bad index or another format
// equals black, so callers cannot tell the two apart.
ZEM_COLOR zemv_image_get_clut(ZEM_IMAGE* image, int16_t index) {
  const ZEM_COLOR* clut = image_get_clut_ptr(image);
  return clut && index >= 0 && index < CTABLE_MAX_COLORS ? clut[index] : 0;
}

// Does not raise ncolors: a colour put in entry 5 of a new image, whose count is 2, is not
// considered by nearest-colour searches until the count is at least 6.
void zemv_image_set_clut(ZEM_IMAGE* image, int16_t index, ZEM_COLOR colour) {
  ZEM_COLOR* clut = image_get_clut_ptr(image);
  if (clut && index >= 0 && index < CTABLE_MAX_COLORS) clut[index] = colour;
}

int16_t zemv_image_get_ncolors(ZEM_IMAGE* image) {
  return image->format == IMAGE_FMT_INDEXED8 ? static_cast<int16_t>(image->ncolors) : int16_t{0};
}

// Changes the count alone and leaves the entries as they are. Counts outside the range, and other
// formats, are ignored without a report.
void zemv_image_set_ncolors(ZEM_IMAGE* image, int16_t count) {
  if (image->format == IMAGE_FMT_INDEXED8 && count >= 0 && count <= CTABLE_MAX_COLORS) image->ncolors = count;
}

void zemv_image_get_dimensions(ZEM_IMAGE* image, int16_t* width, int16_t* height) {
  *width = image->width;
  *height = image->height;
}

IMAGE_FORMAT zemv_image_get_format(ZEM_IMAGE* image) { return image->format; }

void zemv_image_get_resolution(ZEM_IMAGE* image, int32_t* horizontal, int32_t* vertical) {
  *horizontal = image->horizontal_resolution;
  *vertical = image->vertical_resolution;
}

void zemv_image_set_resolution(ZEM_IMAGE* image, int32_t horizontal, int32_t vertical) {
  image->horizontal_resolution = horizontal;
  image->vertical_resolution = vertical;
}

// Does not check y; callers keep it between 0 and height - 1. The product is taken in ptrdiff_t so
// that large images do not overflow it.
uint8_t* zemv_image_get_scanline(ZEM_IMAGE* image, int16_t y) {
  return image->pixels + static_cast<ptrdiff_t>(y) * image->stride;
}

// The position must lie inside the image, which zemv_image_is_valid_pos can tell beforehand.
// One-bit pixels give fixed black or white whatever their table holds.
ZEM_COLOR zemv_image_get_pixel(ZEM_IMAGE* image, int16_t x, int16_t y) {
  const uint8_t* row = zemv_image_get_scanline(image, y);
  switch (image->format) {
    case IMAGE_FMT_INDEXED8:
      return image->clut[row[x]];
    case IMAGE_FMT_RGB32: {
      ZEM_COLOR c;
      std::memcpy(&c, row + ptrdiff_t{4} * x, 4);
      return c;
    }
    case IMAGE_FMT_MONO1:
      return (row[x >> 3] & (0x80 >> (x & 7))) ? COLOR_WHITE : COLOR_BLACK;
    default:
      report(kGetPixelUnknownFormat);
      return 0;
  }
}

void zemv_image_set_pixel(ZEM_IMAGE* image, int16_t x, int16_t y, ZEM_COLOR colour) {
  const bool known = image->format == IMAGE_FMT_INDEXED8 || image->format == IMAGE_FMT_RGB32 ||
                     image->format == IMAGE_FMT_MONO1;
  if (!known) {
    report(kSetPixelUnknownFormat);
    return;
  }
  // An indexed image keeps the nearest table entry, so reading the pixel back may give a different
  // colour from the one set.
  const uint8_t index = image->format == IMAGE_FMT_INDEXED8 ? nearest_index(image, colour) : 0;
  put(image, x, zemv_image_get_scanline(image, y), colour, index, channel_sum(colour) > 384);
}

BOOLEAN zemv_image_is_valid(ZEM_IMAGE* image) {
  return image && (image->format == IMAGE_FMT_INDEXED8 || image->format == IMAGE_FMT_RGB32 ||
                   image->format == IMAGE_FMT_MONO1);
}

BOOLEAN zemv_image_is_valid_pos(ZEM_IMAGE* image, int16_t x, int16_t y) {
  return image && x >= 0 && x < image->width && y >= 0 && y < image->height;
}

void zemv_image_transfer(ZEM_IMAGE* destination, ZEM_IMAGE* source, const ZEM_RECT* dr, const ZEM_RECT* sr) {
  // Preparation is given the addresses of both rectangles, so it works on copies and the caller's
  // stay unchanged.
  ZEM_RECT d = *dr, s = *sr;
  IMGXFER_DESC d_desc{}, s_desc{};
  ZEM_RECT d_bounds, s_bounds;
  // An image that cannot be described has been reported; nothing more is done with it.
  if (!imgxfer_prepare_image(destination, &d, &s, &d_desc, &d_bounds)) return;
  if (!imgxfer_prepare_image(source, &s, &d, &s_desc, &s_bounds)) return;
  imgxfer_transfer(&d, &d_bounds, &d_bounds, &d_desc, &s, &s_bounds, &s_desc);
}
