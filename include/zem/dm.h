/* ZEM standard dialogs: message boxes and the fatal exit. */
#ifndef ZEM_DM_H
#define ZEM_DM_H

#include <stdarg.h>

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Show a warning or an error box with the text formatted from format and the arguments, and return
 * when the user closes it. GUI thread. */
ZEM_API void zemv_dm_post_warning_va(const char* format, ...) ZEM_PRINTF(1, 2);
ZEM_API void zemv_dm_post_error_va(const char* format, ...) ZEM_PRINTF(1, 2);

/* Shows the fatal box with the formatted text and ends the application: the task object is destroyed,
 * which leaves the main loop. A fatal exit during a fatal exit ends the process with exit code 1. */
ZEM_API void zemv_dm_post_fatal_exit_va(const char* format, ...) ZEM_PRINTF(1, 2);

ZEM_EXTERN_C_END

#endif
