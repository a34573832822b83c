/* ZEM standard dialogs: message boxes, questions, prompts and the fatal exit. GUI thread. */
#ifndef ZEM_DM_H
#define ZEM_DM_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Shows an error box with the text formatted from format and the arguments (at most 255 characters),
 * and returns when the user has closed it. */
ZEM_API void zemv_dm_post_error_va(const char* format, ...) ZEM_PRINTF(1, 2);

ZEM_EXTERN_C_END

#endif
