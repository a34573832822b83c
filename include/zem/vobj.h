/* ZEM objects and the kernel attributes: one process-wide table of numbered values through which the
 * application configures the system and installs its hooks. */
#ifndef ZEM_VOBJ_H
#define ZEM_VOBJ_H

#include "zem/base.h"
#include "zem/errmsg.h"

ZEM_EXTERN_C_BEGIN

/* Attributes. */
#define ATTR_DEBUG_FILE 700      /* the name of the debug trace file, default "debug" */
#define ATTR_MEM_FAIL_HOOK 701   /* a MEM_FAIL_HOOK, NULL by default */
#define ATTR_ERRMSG_NO_DEFER 704 /* nonzero: warnings and errors are shown at once, also during E_UPDATE */
#define ATTR_ERRMSG_HOOK 706     /* an ERRMSG_HANDLER, the application's handler on the base error frame */

/* Asked by the default allocator when an allocation of size bytes fails; TRUE: try once more. */
typedef BOOLEAN (*MEM_FAIL_HOOK)(int32_t size);

/* The value of attribute id; object is NULL except for the attributes computed from an object. An id
 * that is not an attribute is reported and gives 0. Pointers and functions come back as the value. */
ZEM_API intptr_t zemk_vobj_get_attr(WINDOW object, int32_t id);

/* Sets a stored attribute; object is NULL. An id that is not an attribute is reported and changes
 * nothing; setting a read-only attribute is a fatal report. */
ZEM_API void zemk_vobj_set_attr(WINDOW object, int32_t id, intptr_t value);

ZEM_EXTERN_C_END

#endif
