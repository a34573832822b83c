/* ZEM rectangles and points.
 *
 * A ZEM_RECT runs from top left (inclusive) to bottom right (exclusive), y growing downward; a
 * ZEM_POINT is a row v and a column h. Coordinates are 16-bit and wrap like their fields. None of
 * these functions keeps state; any thread. */
#ifndef ZEM_RECT_H
#define ZEM_RECT_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Sets the four edges. */
ZEM_API void zemv_rect_set(ZEM_RECT* r, int16_t left, int16_t top, int16_t right, int16_t bottom);

/* bottom - top. */
ZEM_API int16_t zemv_rect_get_height(const ZEM_RECT* r);

/* right - left. */
ZEM_API int16_t zemv_rect_get_width(const ZEM_RECT* r);

/* Stores the top left corner in *p; gives p. */
ZEM_API ZEM_POINT* zemv_rect_get_pos(const ZEM_RECT* r, ZEM_POINT* p);

/* Moves r so that its top left corner is p, keeping its size; TRUE. */
ZEM_API BOOLEAN zemv_rect_set_pos(ZEM_RECT* r, ZEM_POINT p);

/* bottom := top + height; TRUE. */
ZEM_API BOOLEAN zemv_rect_set_height(ZEM_RECT* r, int16_t height);

/* right := left + width; TRUE. */
ZEM_API BOOLEAN zemv_rect_set_width(ZEM_RECT* r, int16_t width);

/* bottom := top and right := left; TRUE. */
ZEM_API BOOLEAN zemv_rect_set_empty(ZEM_RECT* r);

/* TRUE when right equals left or bottom equals top (a rectangle turned inside out is not empty). */
ZEM_API BOOLEAN zemv_rect_is_empty(const ZEM_RECT* r);

/* TRUE when left <= h < right and top <= v < bottom. */
ZEM_API BOOLEAN zemv_rect_has_point(const ZEM_RECT* r, ZEM_POINT p);

/* Moves r by dh columns and dv rows. */
ZEM_API void zemv_rect_offset(ZEM_RECT* r, int16_t dh, int16_t dv);

/* The intersection of a and b into dst (NULL: only the answer is wanted); TRUE when it is not empty.
 * dst may be a or b. */
ZEM_API BOOLEAN zemv_rect_intersect(ZEM_RECT* dst, const ZEM_RECT* a, const ZEM_RECT* b);

/* Puts each pair of edges in order, then widens a zero width or height to 1. */
ZEM_API void zemv_rect_repair(ZEM_RECT* r);

/* dst := src, repaired; gives dst. */
ZEM_API ZEM_RECT* zemv_rect_repair_ptr(const ZEM_RECT* src, ZEM_RECT* dst);

/* Repairs the rectangles of a definition array (up to its W_NONE item) that do not suit their item's
 * kind, warning "Rectangle in invalid format" for each. The first max - 1 of them are saved first, the
 * old value in saved[k] and its address in where[k], and where ends with NULL; so saved has room for
 * max - 1 rectangles and where for max addresses. One that finds no room is reported as an error and
 * stays repaired. TRUE when any was repaired. */
ZEM_API BOOLEAN zemv_rect_repair_windef(WIN_DEF* defs, ZEM_RECT* saved, ZEM_RECT** where, int32_t max);

/* Puts back the rectangles that zemv_rect_repair_windef saved: *where[k] := saved[k] up to the NULL. */
ZEM_API void zemv_rect_restore(const ZEM_RECT* saved, ZEM_RECT** where);

ZEM_EXTERN_C_END

#endif
