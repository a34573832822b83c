/* ZEM window objects: the kernel attributes. */
#ifndef ZEM_VOBJ_H
#define ZEM_VOBJ_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* The colour class of the display: 5 above 256 colours, 4 above 16, 3 above 2, else 0. Read-only. */
#define ATTR_COLOR_CLASS 105

/* The value of kernel attribute id; object is NULL except for the attributes computed from an object.
 * An unknown id is reported and gives 0. GUI thread. */
ZEM_API intptr_t zemk_vobj_get_attr(WINDOW object, int32_t id);

ZEM_EXTERN_C_END

#endif
