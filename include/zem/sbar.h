/* ZEM scroll bars: the scroll bars of a window's frame and scroll-bar controls, in the application's
 * own numbers: a range from low to high, a thumb size, and a position from low to high minus the thumb
 * size. Values are 16-bit.
 *
 * GUI thread only. A wrong selector, a dead object, or a window without that frame scroll bar is a fatal
 * report; the call then has no effect and queries give 0. */
#ifndef ZEM_SBAR_H
#define ZEM_SBAR_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Which scroll bar of an object. */
#define SBAR_HORIZONTAL 0 /* the window frame's horizontal bar */
#define SBAR_VERTICAL 1   /* the window frame's vertical bar */
#define SBAR_CONTROL 2    /* the object is a WC_HSCROLL or WC_VSCROLL control */

/* Moves the thumb to position (kept inside the range); TRUE when PM did. */
ZEM_API BOOLEAN zemk_sbar_set_pos(WINDOW object, int32_t which, int32_t position);

/* The thumb's position. */
ZEM_API int32_t zemk_sbar_get_pos(WINDOW object, int32_t which);

/* Sets the range; the bar keeps its offset from low, so a new low moves the position. TRUE when PM did. */
ZEM_API BOOLEAN zemk_sbar_set_range(WINDOW object, int32_t which, int32_t low, int32_t high);

/* Stores the range in *low and *high (values of 32768 and more come back negative); gives high. */
ZEM_API int32_t zemk_sbar_get_range(WINDOW object, int32_t which, int32_t* low, int32_t* high);

/* Sets the thumb size, as a part of the range; TRUE when PM did. */
ZEM_API BOOLEAN zemk_sbar_set_proportion(WINDOW object, int32_t which, int32_t size);

/* The thumb size. */
ZEM_API int32_t zemk_sbar_get_proportion(WINDOW object, int32_t which);

ZEM_EXTERN_C_END

#endif
