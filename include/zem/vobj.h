/* ZEM objects: windows, dialogs, controls and pixmaps as one family, and the kernel attributes. */
#ifndef ZEM_VOBJ_H
#define ZEM_VOBJ_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Kernel attributes. */
#define ATTR_PM_HAB 11000

/* The value of attribute id; object is NULL except for the attributes computed from an object.
 * Pointers and handles come back whole. */
ZEM_API intptr_t zemk_vobj_get_attr(WINDOW object, int32_t id);

ZEM_EXTERN_C_END

#endif
