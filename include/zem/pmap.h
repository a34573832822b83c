/* ZEM pixmaps: off-screen drawable windows in the display's own format.
 *
 * Everything that draws into windows draws into a pixmap the same way (tools, font, clip and pen
 * position). A pixmap is shown by copying it into a window with zemk_dwin_draw_pmap, read into an image
 * with zemk_image_get_from_pmap, and destroyed with zemk_vobj_destroy. It gets no events. GUI thread,
 * or the print thread for pixmaps of print windows. */
#ifndef ZEM_PMAP_H
#define ZEM_PMAP_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* A new white pixmap of width × height pixels, a child of parent, with the default drawing tools and a
 * font of its own; type is kept for the application and reserved is not read. Its client rectangle is
 * {0, 0, height, width}. NULL when memory or the bitmap cannot be had (reported). Destroy with
 * zemk_vobj_destroy. */
ZEM_API WINDOW zemk_pmap_create(WINDOW parent, int32_t type, int16_t width, int16_t height, int32_t reserved);

/* TRUE when object is a live pixmap; FALSE for NULL, for any other window and after its destruction. */
ZEM_API BOOLEAN zemk_pmap_is_valid(WINDOW object);

ZEM_EXTERN_C_END

#endif
