/* ZEM application: the task, its end and the painting state. */
#ifndef ZEM_APP_H
#define ZEM_APP_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Ends the application by destroying the task object, which leaves the main loop. GUI thread. */
ZEM_API void zemv_app_destroy(void);

/* TRUE while an E_UPDATE handler runs. */
ZEM_API BOOLEAN zemv_app_is_update_in_progress(void);

/* TRUE while an E_UPDATE handler runs and the attribute ATTR_ERRMSG_NO_DEFER is 0: the default error
 * handler then defers warnings and errors until the repaint is over. */
ZEM_API BOOLEAN zemv_app_proc_update(void);

ZEM_EXTERN_C_END

#endif
