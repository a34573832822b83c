/* ZEM images: portable rasters in memory, their colour tables, the copy between them, and the BMP, XBM
 * and XPM files they are read from and written to.
 *
 * An image is used by one thread at a time; different images may be used on different threads at
 * once. None of the functions checks its image handle: passing anything but a live image is the
 * caller's error. */
#ifndef ZEM_IMAGE_H
#define ZEM_IMAGE_H

#include <stdio.h>

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* The pixel formats. */
typedef int32_t IMAGE_FORMAT;
#define IMAGE_FMT_INDEXED8 1 /* one byte per pixel, an index into the image's colour table */
#define IMAGE_FMT_RGB32 2    /* one ZEM_COLOR per pixel, in the machine's byte order */
#define IMAGE_FMT_MONO1 3    /* one bit per pixel, the first in the top bit; set is white */

/* Colour-table entries. An entry that carries COLOR_UNUSED is skipped by every nearest-colour search. */
#define COLOR_UNUSED ((ZEM_COLOR)0x10000000u)
#define CTABLE_MAX_COLORS 256
#ifndef COLOR_BLACK
#define COLOR_BLACK ZEM_BLACK
#define COLOR_DARK_GRAY ZEM_DARK_GRAY
#define COLOR_GRAY ZEM_GRAY
#define COLOR_LIGHT_GRAY ZEM_LIGHT_GRAY
#define COLOR_WHITE ZEM_WHITE
#endif

/* An image. Row 0 is the top row; row y starts at pixels + y * stride. */
struct zem_image {
  IMAGE_FORMAT format;
  int16_t width;
  int16_t height;
  int32_t horizontal_resolution; /* kept for the caller; 0 at creation */
  int32_t vertical_resolution;
  int32_t stride;  /* bytes from one row to the next, a multiple of 4 */
  uint8_t* pixels; /* height * stride bytes */
  ZEM_COLOR* clut; /* 256 entries for formats 1 and 3, NULL for format 2 */
  int32_t ncolors; /* meaningful entries of clut; 2 at creation */
};

/* A new image of width x height pixels, all 0. The colour table (formats 1 and 3) holds black, white
 * and 254 unused entries. NULL for a negative size, or when memory cannot be had (nothing reported).
 * An unknown format is reported as fatal; the image is then made without colour table. Free with
 * zemv_image_destroy. reserved is not read. */
ZEM_API ZEM_IMAGE* zemv_image_create(IMAGE_FORMAT format, int16_t width, int16_t height, int32_t reserved);

/* Frees the image, its pixels and its colour table; NULL is harmless. */
ZEM_API void zemv_image_destroy(ZEM_IMAGE* image);

/* Sets every pixel of rect (clipped to the image) as zemv_image_set_pixel would. Format 1, 2 and 3. */
ZEM_API void zemv_image_fill_rect(ZEM_IMAGE* image, ZEM_COLOR colour, const ZEM_RECT* rect);

/* Colour-table entry index of a format-1 image; 0 for other formats and for an index outside the
 * table. */
ZEM_API ZEM_COLOR zemv_image_get_clut(ZEM_IMAGE* image, int16_t index);

/* Stores entry index of a format-1 image; other formats, and an index outside the table, are ignored. */
ZEM_API void zemv_image_set_clut(ZEM_IMAGE* image, int16_t index, ZEM_COLOR colour);

/* The colour count of a format-1 image; 0 for other formats. */
ZEM_API int16_t zemv_image_get_ncolors(ZEM_IMAGE* image);

/* Stores the colour count of a format-1 image; a count outside 0 to 256, and other formats, are
 * ignored. */
ZEM_API void zemv_image_set_ncolors(ZEM_IMAGE* image, int16_t count);

/* Writes the image's width and height. */
ZEM_API void zemv_image_get_dimensions(ZEM_IMAGE* image, int16_t* width, int16_t* height);

/* The image's format. */
ZEM_API IMAGE_FORMAT zemv_image_get_format(ZEM_IMAGE* image);

/* Writes and stores the two resolutions, which the library keeps and never uses. */
ZEM_API void zemv_image_get_resolution(ZEM_IMAGE* image, int32_t* horizontal, int32_t* vertical);
ZEM_API void zemv_image_set_resolution(ZEM_IMAGE* image, int32_t horizontal, int32_t vertical);

/* The address of row y; the caller keeps y within 0 to height - 1. */
ZEM_API uint8_t* zemv_image_get_scanline(ZEM_IMAGE* image, int16_t y);

/* The colour of a pixel: format 1 the colour-table entry of its index, format 2 the stored word,
 * format 3 COLOR_WHITE or COLOR_BLACK. An unknown format is reported as fatal and gives 0. The caller
 * keeps x and y inside the image. */
ZEM_API ZEM_COLOR zemv_image_get_pixel(ZEM_IMAGE* image, int16_t x, int16_t y);

/* Sets a pixel: format 1 the nearest colour-table entry, format 2 the colour as it is, format 3 white
 * when red + green + blue is above 384. An unknown format is reported as fatal. The caller keeps x and
 * y inside the image. */
ZEM_API void zemv_image_set_pixel(ZEM_IMAGE* image, int16_t x, int16_t y, ZEM_COLOR colour);

/* TRUE for a non-NULL image of format 1, 2 or 3. */
ZEM_API BOOLEAN zemv_image_is_valid(ZEM_IMAGE* image);

/* TRUE when image is non-NULL and (x, y) lies inside it. */
ZEM_API BOOLEAN zemv_image_is_valid_pos(ZEM_IMAGE* image, int16_t x, int16_t y);

/* Copies the pixels of source rectangle sr into destination rectangle dr, scaling and converting. A
 * rectangle given with two edges swapped mirrors the copy in that axis. What lies outside either image
 * is skipped. The rectangles are not changed. The calling thread's own transfer state is used. */
ZEM_API void zemv_image_transfer(ZEM_IMAGE* destination, ZEM_IMAGE* source, const ZEM_RECT* dr,
                                 const ZEM_RECT* sr);

/* Reads a BMP, XBM or XPM file, whichever it holds. NULL after a report when the file cannot be
 * opened ("Failed to find file") or holds none of them ("Failed to create"), or when its reader
 * fails. The caller destroys the image. */
ZEM_API ZEM_IMAGE* zemv_image_read(const char* name);

/* The readers of each format, from a stream, a file name or an open file. A _from_fn reader reports a
 * file that cannot be opened; a _from_fp reader leaves the file open wherever reading stopped. Each
 * gives NULL on failure; the BMP and XBM readers report nothing else (but a missing closing brace of
 * an XBM file, a warning with the image returned), the XPM reader reports every failure. */
ZEM_API ZEM_IMAGE* zemv_image_read_bmp(ZEM_IOSTR* stream);
ZEM_API ZEM_IMAGE* zemv_image_read_bmp_from_fn(const char* name);
ZEM_API ZEM_IMAGE* zemv_image_read_bmp_from_fp(FILE* file);
ZEM_API ZEM_IMAGE* zemv_image_read_xbm(ZEM_IOSTR* stream);
ZEM_API ZEM_IMAGE* zemv_image_read_xbm_from_fn(const char* name);
ZEM_API ZEM_IMAGE* zemv_image_read_xbm_from_fp(FILE* file);
ZEM_API ZEM_IMAGE* zemv_image_read_xpm(ZEM_IOSTR* stream);
ZEM_API ZEM_IMAGE* zemv_image_read_xpm_from_fn(const char* name);
ZEM_API ZEM_IMAGE* zemv_image_read_xpm_from_fp(FILE* file);

/* Macintosh pictures are not read or written: NULL and FALSE, with nothing touched or reported. */
ZEM_API ZEM_IMAGE* zemv_image_read_macpict(ZEM_IOSTR* stream);
ZEM_API ZEM_IMAGE* zemv_image_read_macpict_from_fn(const char* name);
ZEM_API ZEM_IMAGE* zemv_image_read_macpict_from_fp(FILE* file);
ZEM_API BOOLEAN zemv_image_write_macpict(ZEM_IMAGE* image, ZEM_IOSTR* stream);

/* Writes the image as an uncompressed bottom-up BMP file: 1 bit for format 3 and for two colours, 4 bits
 * for up to 16 colours, 8 bits for more, 24 bits for format 2. FALSE when any write falls short or
 * memory cannot be had; what was written stays in the stream. */
ZEM_API BOOLEAN zemv_image_write_winbmp(ZEM_IMAGE* image, ZEM_IOSTR* stream);

/* Copies the pixels of rectangle pr of a pixmap into rectangle ir of the image, scaling and converting;
 * either rectangle may be given reversed to mirror. Failures are reported; the image is then
 * unchanged. GUI thread. */
ZEM_API void zemk_image_get_from_pmap(ZEM_IMAGE* image, WINDOW pixmap, const ZEM_RECT* ir,
                                      const ZEM_RECT* pr);

ZEM_EXTERN_C_END

#endif
