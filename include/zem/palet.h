/* ZEM palettes: lists of up to 256 colours that windows draw with on displays that work with colour
 * indexes.
 *
 * A palette is attached to a window with zemk_vobj_set_palet and takes effect through zemv_palet_map_win;
 * the windows and pixmaps that use it count as references, and a palette destroyed while referenced goes
 * when the last of them lets go. One default palette, made on first use, is never destroyed. None of the
 * functions checks its palette argument: pass palettes for which zemv_palet_is_valid holds. GUI
 * thread. */
#ifndef ZEM_PALET_H
#define ZEM_PALET_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* What a palette holds at creation. Stored as a 32-bit value. */
typedef int32_t PALET_TYPE;
enum {
  PALET_SYSTEM_NOSELECT = 1, /* the display's logical colours; never selected for drawing */
  PALET_REAL_COLORS = 2,     /* the real colours of the screen, at most 256 */
  PALET_STD16 = 3,           /* the 16 standard colours */
  PALET_STD256 = 4,          /* the 256 standard colours */
  PALET_SYSTEM = 5           /* the display's logical colours */
};

#define PALET_MAGIC 0xFADEu
#define PALET_DEFAULT_TOLERANCE 5
#define PALET_CAPACITY 256

/* The platform's half of a palette. The library's own. */
typedef struct zem_palet_kernel PALET_KERNEL_DATA;

/* A palette, made by zemv_palet_create. Read it through the functions below. */
struct zem_palet {
  uint32_t magic;
  int32_t references;        /* windows and pixmaps that use it */
  BOOLEAN permanent;         /* TRUE for the default palette only */
  BOOLEAN destroy_requested; /* destroyed while still referenced */
  PALET_TYPE type;
  int16_t tolerance; /* a colour this close to one present is not added */
  int16_t size;      /* PALET_CAPACITY, or 0 when the display's colours could not be read */
  int16_t color_count;
  ZEM_COLOR colors[PALET_CAPACITY]; /* the first color_count in use, top byte 0 */
  PALET_KERNEL_DATA* kernel;
};

/* A new palette of type, with tolerance PALET_DEFAULT_TOLERANCE; reserved is not read. NULL when memory
 * cannot be had or the platform palette cannot be made, with 0x510000 "Failed to allocate memory"
 * reported. Free with zemv_palet_destroy. */
ZEM_API ZEM_PALET* zemv_palet_create(PALET_TYPE type, int32_t reserved);

/* Destroys palette now, or when the last window or pixmap that uses it lets go. The default palette is
 * left alone. */
ZEM_API void zemv_palet_destroy(ZEM_PALET* palette);

/* The default palette, made on first use with the type in kernel attribute ATTR_DEFAULT_PALET_TYPE
 * (PALET_SYSTEM_NOSELECT unless set). NULL, with 0x520000 "Failed to create" reported, when it cannot be
 * made; the next call tries again. Never destroy it. */
ZEM_API ZEM_PALET* zemv_palet_default(void);

/* TRUE when palette is not NULL and holds PALET_MAGIC. */
ZEM_API BOOLEAN zemv_palet_is_valid(const ZEM_PALET* palette);

ZEM_API PALET_TYPE zemv_palet_get_type(const ZEM_PALET* palette);

/* The number of entries: PALET_CAPACITY, or 0 when the display's colours could not be read. */
ZEM_API int16_t zemv_palet_get_size(const ZEM_PALET* palette);

/* The number of colours in use. */
ZEM_API int16_t zemv_palet_get_ncolors(const ZEM_PALET* palette);

/* The tolerance: a colour whose largest channel difference to a colour present is at most this is not
 * added. The setter gives the value it stored. */
ZEM_API int16_t zemv_palet_set_tolerance(ZEM_PALET* palette, int16_t tolerance);
ZEM_API int16_t zemv_palet_get_tolerance(const ZEM_PALET* palette);

/* Adds count colours in order, each unless it lies within the tolerance of a colour present (those added
 * by this call included), until the palette is full. Gives the number added. */
ZEM_API int16_t zemv_palet_add_colors(ZEM_PALET* palette, const ZEM_COLOR* colors, int16_t count);

/* Adds the colours of an image as zemv_palet_add_colors does: an indexed image's colour table, black and
 * white for a 1-bit image, the 256 standard colours for a true-colour image. Gives the number added. */
ZEM_API int16_t zemv_palet_add_colors_from_image(ZEM_PALET* palette, ZEM_IMAGE* image);

/* Copies the first min(max, colour count) colours into colors and gives that number. */
ZEM_API int16_t zemv_palet_get_colors(const ZEM_PALET* palette, ZEM_COLOR* colors, int16_t max);

/* Moves window's palette reference to palette (dropping the reference to the palette attached before,
 * which may destroy it) and lets the window's next drawing select it. FALSE only when the window's
 * drawing state could not be released. */
ZEM_API BOOLEAN zemv_palet_map_win(ZEM_PALET* palette, WINDOW window);

ZEM_EXTERN_C_END

#endif
